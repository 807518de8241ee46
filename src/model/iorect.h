#pragma once
// An input/output slot: a 24 x 24 square on the left (inputs) or right
// (outputs) edge of a sheet's frame, holding at most one signal item.
// This holds what the signal items need of a slot: its device and whether an
// icon sits in it.
#include "model/shape.h"

class CZNTFbdIoRect : public CZNTRect {
    KAL_DECLARE_DYNAMIC(CZNTFbdIoRect)
public:
    CZNTFbdIoRect() = default;
    CZNTFbdIoRect(const DocRect& rect, CZNTDoc* doc, unsigned letter, unsigned number)
        : CZNTRect(rect, doc), mui_Letter(letter), mui_Number(number) {}

    unsigned IsA() const override { return 505; }

    unsigned mfui_GetLetter() const { return mui_Letter; }
    unsigned mfui_GetNumber() const { return mui_Number; }
    bool mfb_IsIconPresent() const { return mb_IconPresent != 0; }
    void mf_SetIconPresent(bool on) { mb_IconPresent = on ? 1 : 0; }
    bool mfb_IsInputSlot() const { return mui_Letter == 'I' || mui_Letter == 'J'; }

protected:
    unsigned mui_Letter = 0;
    unsigned mui_Number = 0;
    int mb_IconPresent = 0;
};
