#include "platform/missingservice.h"

#include "platform/messageservice.h"

#include <QDebug>

#include <mutex>
#include <set>
#include <string>

namespace kal::platform {

namespace {
std::mutex g_lock;
MissingServiceHandler g_handler;
std::set<std::string> g_reported;
} // namespace

void ReportMissingService(const char* service)
{
    MissingServiceHandler handler;
    bool first = false;
    {
        std::lock_guard lock(g_lock);
        handler = g_handler;
        first = g_reported.insert(service).second;
    }
    if (handler) {
        handler(service);
        return;
    }
    // Some callers run on every edit: the user is told once per service.
    if (!first)
        return;
    qWarning("service not installed: %s", service);
    ShowMessage(kFunctionNotAvailableMessage, MessageIcon::Information);
}

void setMissingServiceHandler(MissingServiceHandler handler)
{
    // The message box tells each service once from the moment it is back.
    std::lock_guard lock(g_lock);
    g_handler = std::move(handler);
    g_reported.clear();
}

} // namespace kal::platform
