#pragma once
// The editor's word-wire and display-table rules as the diagram document
// asks for them.
#include "model/services.h"

class CZNTEditorDiagramRules : public CZNTDiagramRules {
public:
    bool mfb_RemoveInvalidDPs(CFBDDoc& doc) override;
    bool mfb_TraceWords(CFBDDoc& doc, CZNTSig* sig, std::vector<std::pair<CZNTBlockItem*, int>>& reached) override;
    void mf_WordWireRemoved(CFBDDoc& doc, CZNTConnect* wire) override;
    bool mfb_WordWireAllowed(CZNTDoc& doc, CZNTConnect* wire) override;
};
