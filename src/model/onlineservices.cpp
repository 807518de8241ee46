/*
 * Keeps the program-wide hooks: a services pointer, held without ownership, and two callbacks that
 * start empty. The callback accessors return references, so they are set through the same
 * functions that read them. An empty asker counts as a refusal.
 */
#include "model/onlineservices.h"

namespace {
CZNTOnlineServices* g_online = nullptr;
} // namespace

bool CZNTOnlineServices::mfb_AskAnalogValue(CZNTBlockItem* item, int& value)
{
    const kal::model::AnalogValueAsker& ask = kal::model::AnalogValueDialog();
    return ask && ask(item, value);
}

namespace kal::model {

AnalogValueAsker& AnalogValueDialog()
{
    static AnalogValueAsker asker;
    return asker;
}

std::function<void(CZNTBlockItem* item)>& AnalogValueTaken()
{
    static std::function<void(CZNTBlockItem*)> taken;
    return taken;
}

} // namespace kal::model

CZNTOnlineServices* onlineServices() { return g_online; }
void setOnlineServices(CZNTOnlineServices* services) { g_online = services; }
