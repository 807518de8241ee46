#include "editor/wordinputs.h"

#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdhost.h"

#include <algorithm>
#include <vector>

namespace kal::editor {

void TellWordInputs(CZNTDoc* doc, CZNTConnect* wire, bool connected, std::vector<std::pair<int, int>>* told)
{
    if (!wire || !doc || !mfpC_FbdHostOf(doc))
        return;
    std::vector<CZNTConnect*> pending{wire};
    std::vector<int> seen;
    while (!pending.empty()) {
        CZNTConnect* w = pending.back();
        pending.pop_back();
        if (!w || std::find(seen.begin(), seen.end(), w->mfi_GetId()) != seen.end())
            continue;
        seen.push_back(w->mfi_GetId());
        if (CZNTBlockItem* to = doc->mfpC_GetBlockItem(w->mfi_GetToId())) {
            if (connected)
                to->mf_WireConnected(w->mfi_GetToPinNum());
            else
                to->mf_WireDeleted(w->mfi_GetToPinNum());
            if (told)
                told->emplace_back(to->mfi_GetId(), w->mfi_GetToPinNum());
        }
        for (int sub : w->mfC_GetSubWires())
            pending.push_back(doc->mfpC_GetConnectObj(sub));
    }
}

} // namespace kal::editor
