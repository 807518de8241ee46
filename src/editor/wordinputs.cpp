/*
 * Starts a fresh word walk for each wire, so no notes carry over between calls, and does nothing
 * without a wire, a document and a host for it; rehung branches are told as connected.
 */
#include "editor/wordinputs.h"

#include "editor/wordwalk.h"

#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"


namespace kal::editor {

void TellWordInputs(CZNTDoc* doc, CZNTConnect* wire, bool connected, std::vector<std::pair<int, int>>* told)
{
    if (wire && doc && mfpC_FbdHostOf(doc))
        CZNTWordWalk(doc, connected, told).mf_StartFromWire(wire);
}

void TellRehungBranches(CZNTDoc* doc, const QList<int>& branches)
{
    for (int id : branches)
        if (CZNTConnect* branch = doc ? doc->mfpC_GetConnectObj(id) : nullptr)
            TellWordInputs(doc, branch, true);
}

} // namespace kal::editor
