#pragma once
// The alternate block: its output toggles on each rising edge of its first
// input and is cleared by its second. Its retentive option is the block
// base's retentive word.
#include "kinds/typecodes.h"
#include "model/blockitem.h"

class CZNTFuncAlt : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncAlt)
public:
    CZNTFuncAlt();
    CZNTFuncAlt(QPoint position, unsigned blockNo, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Alt; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
};
