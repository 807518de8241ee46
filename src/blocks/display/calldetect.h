#pragma once
// The call-detection block: reacts to a telephone call to the controller
// from the number it names. How many rings make a call is a setting of the
// whole program, kept in the FBD document.
#include "kinds/typecodes.h"
#include "model/blockitem.h"


struct ZNTCallDetectEdit {
    int mi_Retentive = 0;
    int mi_Acknowledge = 0;
    int mi_Maintenance = 0;
    int mi_RingNumber = 3;
    QByteArray mC_Phone;
    QByteArray mC_Comment;
    int mb_ShowComment = 1, mb_ShowSigNum = 1, mb_ShowMonitor = 1;
};

class CZNTFnCallDetect : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFnCallDetect)
public:
    CZNTFnCallDetect();
    CZNTFnCallDetect(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::CallDetect; }
    void Serialize(kal::platform::Archive& ar) override;
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;

    void mf_Init();
    int mf_GetRetentive() const { return mi_Retentive; }
    int mf_GetAcknowledge() const { return mi_Acknowledge; }
    int mf_GetMaintenance() const { return mi_Maintenance; }
    QByteArray mf_GetPhoneNumber() const { return mC_Phone; }
    // The ring count of the block's program (3 without a document).
    int mf_GetRingNumber() const;
    void mf_SetParams(int retentive, int acknowledge, int maintenance, const QByteArray& phone);

private:
    qint32 mi_Retentive = 0;
    qint32 mi_Acknowledge = 0;
    qint32 mi_Maintenance = 0;
    QByteArray mC_Phone;
};
