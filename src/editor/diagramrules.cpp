/*
 * Forwards the diagram document's questions about word wires and display blocks to the editor code
 * that answers them, keeping no state of its own.
 */
#include "editor/diagramrules.h"

#include "editor/dispmgrrepair.h"
#include "editor/fbdview.h"
#include "model/fbdhost.h"
#include "editor/wordwalk.h"
#include "model/fbddoc.h"
#include "model/sig.h"

bool CZNTEditorDiagramRules::mfb_RemoveInvalidDPs(CFBDDoc& doc)
{
    return kal::editor::mfb_RemoveInvalidDPs(&doc);
}

bool CZNTEditorDiagramRules::mfb_TraceWords(CFBDDoc& doc, CZNTSig* sig,
                                            std::vector<std::pair<CZNTBlockItem*, int>>& reached)
{
    return CZNTWordWalk::mfb_TraceFromSignal(&doc, sig, reached);
}

void CZNTEditorDiagramRules::mf_WordWireRemoved(CFBDDoc& doc, CZNTConnect* wire)
{
    // A null wire, or a document without an FBD host, is passed over before a walk is set up.
    if (wire && mfpC_FbdHostOf(&doc))
        CZNTWordWalk(&doc, false).mf_StartFromRemovedBlocksWire(wire);
}

bool CZNTEditorDiagramRules::mfb_WordWireAllowed(CZNTDoc& doc, CZNTConnect* wire)
{
    return CFBDView::mfb_WordWireAllowed(&doc, wire);
}
