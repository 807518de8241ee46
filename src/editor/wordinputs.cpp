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

} // namespace kal::editor
