#pragma once
// An input/output slot: a 24 x 24 square on the left (inputs, expansion
// inputs) or right (outputs, expansion outputs) edge of a sheet's frame,
// holding at most one signal item, drawn around it, and a text label. A
// slot can be dragged up and down between its neighbours.
#include "model/shape.h"

#include <QByteArray>

class CZNTBlockItem;

class CZNTFbdIoRect : public CZNTRect {
    KAL_DECLARE_SERIAL(CZNTFbdIoRect)
public:
    static constexpr int kSize = 24;
    static constexpr int kItemMargin = 15; // the item around a slot: 54 x 54
    static constexpr int kGap = 30;         // between slots; pitch 54

    CZNTFbdIoRect();
    CZNTFbdIoRect(unsigned letter, unsigned number, const DocRect& rect, CZNTDoc* doc);
    CZNTFbdIoRect(const DocRect& rect, CZNTDoc* doc, unsigned letter, unsigned number)
        : CZNTFbdIoRect(letter, number, rect, doc) {}
    ~CZNTFbdIoRect() override;

    void Serialize(kal::platform::Archive& ar) override;

    unsigned IsA() const override { return 505; }
    int mfi_GetHandleCount() const override { return 1; }
    QPoint mfC_GetHandle(int n) const override;
    ZNTCursor mfps_GetHandleCursor(int n) const override;
    DocRect mfC_GetHandleRect(int n, CZNTViewServices* view) const override;
    void mf_Draw(ZNTPaintContext& dc) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags) override;
    // Empties the slot: its item goes out of the document and is deleted.
    void mf_Remove() override;

    void mf_GetDeviceInfo(unsigned& letter, unsigned& number) const { letter = mui_Letter; number = mui_Number; }
    unsigned mfui_GetLetter() const { return mui_Letter; }
    unsigned mfui_GetNumber() const { return mui_Number; }
    void mf_SetNumber(unsigned number) { mui_Number = number; }
    bool mb_IsIconPresent() const { return mb_IconPresent != 0; }
    bool mfb_IsIconPresent() const { return mb_IconPresent != 0; }
    void mf_SetIconPresent(bool on) { mb_IconPresent = on ? 1 : 0; }
    bool mfb_IsInputSlot() const { return mui_Letter == 'I' || mui_Letter == 'J'; }

    // The item sitting in the slot (same id), or NULL.
    CZNTBlockItem* mfpC_GetItem() const;
    // Rectangle of an item in this slot.
    DocRect mfC_GetItemRect() const { return mC_Rect.Inflated(kItemMargin, kItemMargin); }
    // The label: "I 03", "Ip03" on a sub-sheet, "EI 02" for an expansion slot.
    QByteArray mfC_GetLabel(bool subSheet, int inputTotal, int outputTotal) const;
    // Where the label is drawn.
    QPoint mfC_GetLabelPos() const;

private:
    void mf_DrawLabel(ZNTPaintContext& dc);

    unsigned mui_Letter = 0;
    unsigned mui_Number = 0;
    int mb_IconPresent = 0;
};
