/*
 * Keeps the wizard's abort flag and the one handler that ends it, and finds the item dialogs
 * through an item's document. The flag is raised before the handler runs, so code called from the
 * handler already sees the wizard as aborted.
 */
#include "wizard/model/wizservices.h"

#include "model/doc.h"
#include "model/services.h"
#include "platform/messageservice.h"
#include "wizard/model/wizblockitem.h"

#include <atomic>

namespace kal::wizard {
namespace {
std::atomic<bool> g_aborted{false};
std::function<void(bool)> g_abortHandler;
} // namespace

// The first abort of a run says why; later ones show nothing.
void AbortWizard(bool silent)
{
    // exchange returns the old flag, so one caller per run gets false here. A silent first abort
    // uses up the message too.
    if (!g_aborted.exchange(true) && !silent)
        kal::platform::ShowMessage(24670, kal::platform::MessageIcon::Warning);
    if (g_abortHandler)
        g_abortHandler(silent);
}

bool IsWizardAborted() { return g_aborted; }
void ClearWizardAborted() { g_aborted = false; }
void SetAbortHandler(std::function<void(bool)> handler) { g_abortHandler = std::move(handler); }

CWizItemDialogs* ItemDialogs(const CWizBlockItem* item)
{
    const CZNTDoc* doc = item ? item->GetDocument() : nullptr;
    return doc ? doc->mfr_Services().mp_ItemDialogs : nullptr;
}

} // namespace kal::wizard
