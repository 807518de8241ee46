/*
 * Keeps the parameters of a call-detection block, gives it pins in an FBD document and lets the
 * user edit it on a double click. The flags and the phone number belong to the block and travel
 * through Serialize, while the ring count is read from and written to the document. Loading,
 * conversion and editing fill the same fields, the last two through mf_SetParams.
 */
#include "blocks/display/calldetect.h"

#include "blocks/display/decodedmessages.h"
#include "blocks/display/displayblockdialogs.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/services.h"
#include "platform/archive.h"

KAL_IMPLEMENT_SERIAL(CZNTFnCallDetect, CZNTBlockItem, 0)

CZNTFnCallDetect::CZNTFnCallDetect()
{
    // No pins are made here, since each pin is built with the block's document and this
    // constructor receives none.
    mC_IconName = "CD";
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 1;
}

CZNTFnCallDetect::CZNTFnCallDetect(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTBlockItem(position, 36, QByteArray("CD"), 36, doc)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mf_Init();
    mf_CreatePins();
}

void CZNTFnCallDetect::mf_Init()
{
    mi_Retentive = mi_Acknowledge = mi_Maintenance = 0;
    mC_Phone.clear();
    mC_Comment.clear();
    mb_ShowComment = mb_ShowSigNum = mb_ShowMonitor = 1;
}

void CZNTFnCallDetect::mf_CreatePins()
{
    // The old pins go first, so the method can be called again on a block that already has some.
    // Outside an FBD document the block ends with no pins.
    mf_DeletePins();
    if (!mfb_IsFbdDoc()) {
        mf_SetNoOfPins(0);
        return;
    }
    // Pins 0 and 1 are inputs on the left edge at heights 8 and 28; pin 2 is the output at 36,
    // with its height 18 midway between them.
    static const int kPins[3][4] = {{0, 8, 0, PIN_BIT_IN}, {0, 28, 0, PIN_BIT_IN}, {36, 18, 1, PIN_BIT_OUT}};
    mf_SetNoOfPins(3);
    for (int i = 0; i < 3; ++i) {
        auto* pin = new CZNTPin(mp_Doc);
        pin->mf_SetPinInfo(i, kPins[i][0], kPins[i][1], kPins[i][2], kPins[i][3]);
        mf_SetPinObj(i, pin);
    }
}

void CZNTFnCallDetect::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    // The archive holds bare values in sequence, so both branches must keep the same order;
    // changing it would misread saved programs.
    if (ar.IsStoring())
        ar << mi_Retentive << mi_Acknowledge << mi_Maintenance << mC_Phone;
    else
        ar >> mi_Retentive >> mi_Acknowledge >> mi_Maintenance >> mC_Phone;
}

void CZNTFnCallDetect::mf_Copy(const CZNTBlockItem* other)
{
    // The flags and the number stay: only the base part is mirrored.
    CZNTBlockItem::mf_Copy(other);
}

void CZNTFnCallDetect::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTDecodedCallDetect v;
    CZNTDecodedMessageReader* reader = kal::display::DecodedReaderOf(*this);
    // The parameters are replaced only when the reader decodes the item; otherwise they keep their
    // earlier values.
    if (item && reader && reader->mfb_ReadCallDetect(item, v))
        mf_SetParams(v.retentive, v.acknowledge, v.maintenance, v.phone);
}

int CZNTFnCallDetect::mf_GetRingNumber() const
{
    const CFBDDoc* fbd = mfpC_FbdDocOf(mp_Doc);
    return fbd ? fbd->mi_RingNumber : 3;
}

void CZNTFnCallDetect::mf_SetParams(int retentive, int acknowledge, int maintenance, const QByteArray& phone)
{
    mi_Retentive = retentive;
    mi_Acknowledge = acknowledge;
    mi_Maintenance = maintenance;
    // Surrounding blanks are dropped here, whichever way the number arrives.
    mC_Phone = phone.trimmed();
}

void CZNTFnCallDetect::OnLButtonDblClk(unsigned)
{
    CFBDDoc* fbd = mfpC_FbdDocOf(mp_Doc);
    CZNTDisplayDialogs* dialogs = fbd ? fbd->mfr_Services().mp_DisplayDialogs : nullptr;
    if (!dialogs)
        return;
    // The dialog works on a copy, so cancelling leaves block and document as they were.
    ZNTCallDetectEdit edit;
    edit.mi_Retentive = mi_Retentive;
    edit.mi_Maintenance = mi_Maintenance;
    // The dialog offers no acknowledge: confirming it always stores 0.
    edit.mi_Acknowledge = 0;
    edit.mi_RingNumber = fbd->mi_RingNumber;
    edit.mC_Phone = mC_Phone;
    edit.mC_Comment = mC_Comment;
    edit.mb_ShowComment = mb_ShowComment;
    edit.mb_ShowSigNum = mb_ShowSigNum;
    edit.mb_ShowMonitor = mb_ShowMonitor;
    if (!dialogs->mfb_EditCallDetect(this, edit))
        return;
    mf_SetParams(edit.mi_Retentive, edit.mi_Acknowledge, edit.mi_Maintenance, edit.mC_Phone);
    // This changes the count for every call-detection block of the program, not just this one.
    fbd->mi_RingNumber = edit.mi_RingNumber;
    mf_SetCommentInfo(edit.mC_Comment, edit.mb_ShowComment, edit.mb_ShowSigNum, edit.mb_ShowMonitor);
    // The refreshes come after the new values are stored, so that whatever redraws reads the new
    // state.
    mf_UpdatePartnerItem(0);
    mf_InvalidateAllViews();
    mp_Doc->SetModifiedFlag();
    // User functions wired to the block show its comment at their pins.
    mf_UpdateUserFuncComments();
}
