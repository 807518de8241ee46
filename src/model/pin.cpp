/*
 * Keeps a pin's place, type and wire id, and decides which connections are legal. The pin holds no
 * wire pointer: each lookup goes through the document, and -1 means no wire. An id whose wire is
 * gone is cleared on lookup, so even plain queries may change the pin. While the document
 * rebuilds, ids are kept as they stand.
 */
#include "model/pin.h"

#include "model/archivedoc.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/messages.h"

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTPin, kal::platform::Object, 0)

void CZNTPin::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        // Loading must read these fields in this same order. The document pointer is not stored;
        // it is taken from the archive on loading, and without it no wire can be looked up.
        ar << mi_PinNo << qint32(mC_Position.x()) << qint32(mC_Position.y()) << mi_Side << mi_PinType << mi_WireId;
        return;
    }
    qint32 x = 0, y = 0;
    ar >> mi_PinNo >> x >> y >> mi_Side >> mi_PinType >> mi_WireId;
    mC_Position = QPoint(x, y);
    mp_Doc = mfpC_ArchiveDoc(ar);
}

void CZNTPin::mf_SetPinInfo(int number, int x, int y, int side, int type)
{
    mi_PinNo = number;
    mC_Position = QPoint(x, y);
    mi_Side = side;
    mi_PinType = type;
}

// The wire the pin carries, dropping an id whose wire is gone (except while
// the document rebuilds, when wires are missing from its map for a while).
CZNTConnect* CZNTPin::mfpC_LiveWire()
{
    if (mi_WireId == -1 || !mp_Doc)
        return nullptr;
    CZNTConnect* connect = mp_Doc->mfpC_GetConnectObj(mi_WireId);
    if (!connect && !mp_Doc->mfb_IsRebuilding())
        mi_WireId = -1;
    return connect;
}

int CZNTPin::mf_SetPinConnect(int wireId)
{
    mi_WireId = wireId;
    // The wire must already be in the document's map when its id is set here. During a rebuild, or
    // with no document, the id is kept untested and the result is 0.
    if (wireId != -1 && mp_Doc && !mp_Doc->mfb_IsRebuilding() && !mp_Doc->mfpC_GetConnectObj(wireId)) {
        mi_WireId = -1;
        return -1;
    }
    return 0;
}

void CZNTPin::mf_ResetPinConnect(int wireId)
{
    // Another wire's id is left alone, so a late reset for an old wire does not disconnect a new
    // one.
    if (mi_WireId == wireId)
        mi_WireId = -1;
}

int CZNTPin::mfi_GetWireId()
{
    if (mp_Doc && !mp_Doc->mfb_IsRebuilding())
        mfpC_LiveWire();
    return mi_WireId;
}

bool CZNTPin::mfb_IsPinVacant()
{
    if (mp_Doc && mp_Doc->mfb_IsRebuilding())
        return mi_WireId == -1;
    return mfpC_LiveWire() == nullptr;
}

bool CZNTPin::mfb_GetConnectDeviceInfo(unsigned ownLetter, unsigned ownNumber, unsigned& letter, unsigned& number)
{
    CZNTConnect* connect = mfpC_LiveWire();
    // Without a wire the result is false and the output arguments keep their values.
    return connect && connect->mfb_GetConnectDeviceInfo(ownLetter, ownNumber, letter, number);
}

bool CZNTPin::mfb_GetConnectDeviceId(int ownBlockId, int& id)
{
    CZNTConnect* connect = mfpC_LiveWire();
    return connect && connect->mfb_GetConnectDeviceId(ownBlockId, id);
}

int CZNTPin::mfi_GetConnectedPin(int ownBlockId)
{
    CZNTConnect* connect = mfpC_LiveWire();
    return connect ? connect->mfi_GetConnectedPin(ownBlockId) : -1;
}

unsigned CZNTPin::mfui_ConnectionRule(int thisType, int otherType)
{
    // Both bit input types follow the same rules. A bit input against a word output gives 13057
    // from either side, a word input against a bit output 13081. Two outputs give 13058, two
    // inputs 13051.
    const bool otherBitIn = otherType == PIN_BIT_IN || otherType == PIN_BIT_IN2;
    switch (thisType) {
    case PIN_BIT_IN:
    case PIN_BIT_IN2:
        if (otherType == PIN_BIT_OUT) return 0;
        if (otherType == PIN_WORD_OUT) return 13057;
        return 13051;
    case PIN_WORD_IN:
        if (otherType == PIN_BIT_OUT) return 13081;
        if (otherType == PIN_WORD_OUT) return 0;
        return 13051;
    case PIN_BIT_OUT:
        if (otherType == PIN_BIT_OUT || otherType == PIN_WORD_OUT) return 13058;
        if (otherBitIn) return 0;
        return 13081;
    case PIN_WORD_OUT:
        if (otherType == PIN_BIT_OUT || otherType == PIN_WORD_OUT) return 13058;
        if (otherBitIn) return 13057;
        return 0;
    default:
        return 13051;
    }
}

bool CZNTPin::mfb_IsValidConnection(int otherType)
{
    // The type rule comes first, so its message wins over 13056 for an occupied input. Only this
    // pin's vacancy is tested, not the other end's.
    unsigned message = mfui_ConnectionRule(mi_PinType, otherType);
    // An input takes one wire; an output feeds any number.
    if (message == 0 && mfb_IsInputPin() && !mfb_IsPinVacant())
        message = 13056;
    if (message == 0)
        return true;
    kal::model::ShowError(message);
    return false;
}

void CZNTPin::mf_RedrawWiring()
{
    CZNTConnect* connect = mfpC_LiveWire();
    if (!connect)
        return;
    connect->mf_SetMovedFlag(true);
    connect->mf_Redraw();
    connect->mf_SetMovedFlag(false);
}

void CZNTPin::mf_ChangeInIORect()
{
    if (CZNTConnect* connect = mfpC_LiveWire())
        connect->mf_ChangeInIORect();
}
