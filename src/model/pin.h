#pragma once
// One connection point of a block in the FBD document: number, place on the
// icon, side, type and the wire that ends on it. Pins decide which
// connections are legal.
#include "platform/archive.h"

#include <QPoint>

class CZNTDoc;
class CZNTConnect;

enum ZNTPinType { PIN_BIT_OUT = 0, PIN_WORD_OUT = 1, PIN_BIT_IN = 2, PIN_WORD_IN = 3, PIN_BIT_IN2 = 4 };

class CZNTPin : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZNTPin)
public:
    CZNTPin() = default;
    explicit CZNTPin(CZNTDoc* doc) : mp_Doc(doc) {}

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const { return 700; }

    void mf_SetPinInfo(int number, int x, int y, int side, int type);
    void mf_SetPinType(int type) { mi_PinType = type; }
    int mfi_GetPinType() const { return mi_PinType; }
    int mfi_GetPinNo() const { return mi_PinNo; }
    QPoint mfC_GetPosition() const { return mC_Position; }
    int mfi_GetSide() const { return mi_Side; }
    // Stores a wire id; outside the rebuilding states an id without a wire
    // is refused (the pin becomes unconnected, result -1).
    int mf_SetPinConnect(int wireId);
    void mf_ResetPinConnect(int wireId);
    void mf_SetWireId() { mi_WireId = -1; }
    int mfi_GetWireId();
    bool mfb_IsPinVacant();
    bool mfb_IsInputPin() const { return mi_PinType == PIN_BIT_IN || mi_PinType == PIN_WORD_IN || mi_PinType == PIN_BIT_IN2; }
    bool mfb_IsBitPin() const { return mi_PinType == PIN_BIT_OUT || mi_PinType == PIN_BIT_IN || mi_PinType == PIN_BIT_IN2; }
    bool mfb_GetConnectDeviceInfo(unsigned ownLetter, unsigned ownNumber, unsigned& letter, unsigned& number);
    bool mfb_GetConnectDeviceId(int ownBlockId, int& id);
    int mfi_GetConnectedPin(int ownBlockId);
    // Connection rules; FALSE after the message.
    bool mfb_IsValidConnection(int otherType);
    void mf_RedrawWiring();
    void mf_ChangeInIORect();
    bool mfb_IsValidDoc(const CZNTDoc* doc) const { return mp_Doc == doc; }
    CZNTDoc* mfpC_GetDocument() const { return mp_Doc; }
    void mf_SetDocument(CZNTDoc* doc) { mp_Doc = doc; }
    // The wire id as stored, without any test.
    int mfi_GetRawWireId() const { return mi_WireId; }

    // Message id the connection rules give for (this type, other type); 0 allowed
    // when this pin is vacant.
    static unsigned mfui_ConnectionRule(int thisType, int otherType);

private:
    CZNTConnect* mfpC_LiveWire();

    qint32 mi_PinNo = 0;
    QPoint mC_Position;
    qint32 mi_Side = 0;
    qint32 mi_PinType = 0;
    qint32 mi_WireId = -1;
    CZNTDoc* mp_Doc = nullptr;
};
