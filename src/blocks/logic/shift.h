#pragma once
// The shift block: a one-bit shift stage with data, shift pulse, set and
// reset inputs.
#include "kinds/typecodes.h"
#include "model/blockitem.h"

class CZNTFuncShift : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncShift)
public:
    CZNTFuncShift();
    CZNTFuncShift(QPoint position, unsigned blockNo, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Shift; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
};
