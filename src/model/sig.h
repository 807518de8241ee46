#pragma once
// The signal item: a controller input or output, a special signal or a
// sub-sheet connection. It sits in an I/O slot of a sheet or, taken out of
// its slot, lies free on the sheet as a 'B' item.
#include "kinds/typecodes.h"
#include "model/blockitem.h"

// Results of placing a signal into an I/O slot at the end of a move.
enum ZNTPlaceResult {
    PLACE_NO_SLOT = 0,      // no slot met
    PLACE_REFUSED = 1,      // refused with a message
    PLACE_DONE = 2,         // placed into the slot
    PLACE_MULTI_SELECT = 3, // several objects selected, another slot
    PLACE_WIRES = 4,        // wires on both sides, or a wired input pin
    PLACE_VACANT_WIRED = 5, // a vacant item may not take a wired vacant item
    PLACE_SAME_SLOT = 6,    // dropped on its own slot
    PLACE_ANALOG = 7,       // analog signal and a slot it may not take
};

class CZNTSig : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTSig)
public:
    CZNTSig();
    CZNTSig(QPoint position, const QByteArray& iconName, unsigned letter, unsigned number, int deviceType, int kind,
            CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::Sig; }
    void mf_CreatePins() override;
    int mfi_GetAnalogValue() const override { return mi_AnalogValue; }
    void mf_SetAnalogValue(int value) override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    QByteArray mfC_GetParamString() const override { return {}; }
    void mf_DrawIcon(ZNTPaintContext& dc) override;
    void mf_TestDevice() override;
    int mfb_IsInIoRect(CZNTViewServices* view) override;
    void mf_EndMoveFbd(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends) override;

    bool mfb_IsInputSignal() const { return mi_Kind == 0; }
    bool mfb_IsOutputSignal() const { return mi_Kind == 1; }
    int mfi_GetKind() const { return mi_Kind; }
    bool mfb_IsAnalog() const { return mi_DeviceType == 1; }
    bool mfb_HasConnectedPin();
    // Takes the signal out of its slot under a free number of its own:
    // `freeId` when no block holds it (the number a move out of the slot
    // gave it before, played again), else the next free one.
    int mfb_DetachFromIoRect(int freeId = 0);
    void mf_TakeOverWires(CZNTSig* other);
    void mf_ChangePinLayout();
    void mf_ChangePinLayoutForPaste();
    int mfi_PlaceIntoIoRect(bool pinsReady, CZNTViewServices* view = nullptr);
    void mf_ClearDisplayRefs(int oldId);

    static bool mfb_IsSpecialLetter(unsigned letter);

private:
    int mfi_Place(CZNTFbdIoRect* slot, CZNTViewServices* view, bool paste);
    void mf_BuildPins(bool twoPins, bool bitPins);
    CZNTBlockItem* mfpC_SlotItem(const CZNTFbdIoRect* slot) const;
    // A slot the icon lies on: whether it takes this signal (its kind fits,
    // or an earlier slot's did) and whether another signal holds it.
    struct SlotUnderIcon {
        CZNTFbdIoRect* slot;
        bool fits;
        bool occupied;
    };
    std::vector<SlotUnderIcon> mfC_SlotsUnderIcon(const CZNTDoc& fbd) const;

    qint32 mi_AnalogValue = 0;
    qint32 mi_Kind = 0; // 0 input, 1 output
};
