#include "model/onlineservices.h"

#include "model/dochost.h"

namespace {
CZNTOnlineServices* g_online = nullptr;
CZNTDocHost* g_host = nullptr;
} // namespace

CZNTOnlineServices* onlineServices() { return g_online; }
void setOnlineServices(CZNTOnlineServices* services) { g_online = services; }
CZNTDocHost* docHost() { return g_host; }
void setDocHost(CZNTDocHost* host) { g_host = host; }
