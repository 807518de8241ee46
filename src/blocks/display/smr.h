#pragma once
// The SMS remote-command block: takes commands from short messages sent from
// the number it names. In its bit-output kind two command texts switch its
// bit output off and on; in its text-output kind one command text sets its
// word output within a range. It also carries how long a message is kept.
// Password and time zone belong to the whole program (the FBD document).
#include "blocks/display/smsrules.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"


struct ZNTSmrEdit {
    int mi_Retentive = 0, mi_Acknowledge = 0, mi_Maintenance = 0;
    QByteArray mC_BitOff, mC_BitOn, mC_WordChange; // controller character set
    int mi_Min = -32768, mi_Max = 32767;
    QByteArray mC_Phone;
    kal::display::ZNTSmsPeriod mC_Period;
    int mi_OutputKind = 0; // 0 bit output, 1 text output
    QByteArray mC_Password; // "" none, else up to four digits
    int mi_TimeZone = 0;    // quarter hours
    QByteArray mC_Comment;
    int mb_ShowComment = 1, mb_ShowSigNum = 1, mb_ShowMonitor = 1;
};

class CZNTFnSMR : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFnSMR)
public:
    CZNTFnSMR();
    CZNTFnSMR(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::SMR; }
    void Serialize(kal::platform::Archive& ar) override;
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    QByteArray mfC_GetParamString() const override;

    void mf_Init();
    void mf_SetCurrentValues(const int& value) { mi_CurrentOutput = value; }
    void mf_SetCurrentOutput(int value) { mi_CurrentOutput = value; }
    int mf_GetCurrentOutput() const { return mi_CurrentOutput; }
    int mf_GetRetentive() const { return mi_Retentive; }
    int mf_GetAcknowledge() const { return mi_Acknowledge; }
    int mf_GetMaintenance() const { return mi_Maintenance; }
    int mf_GetBitOutputStatus() const { return mi_OutputKind; }
    int mf_GetMinValue() const { return mi_Min; }
    int mf_GetMaxValue() const { return mi_Max; }
    int mf_GetHourWeekValue() const { return mi_A; }
    int mf_GetMinDayValue() const { return mi_B; }
    int mf_GetSliderValue() const { return mi_Slider; }
    QByteArray mf_GetBitOff() const { return mC_BitOff; }
    QByteArray mf_GetBitOn() const { return mC_BitOn; }
    QByteArray mf_GetWordChange() const { return mC_WordChange; }
    QByteArray mf_GetPhoneNumber() const { return mC_Phone; }
    QByteArray mf_GetHourWeek() const { return mC_UnitA; }
    QByteArray mf_GetMinDay() const { return mC_UnitB; }
    // Password ("" none) and time zone of the block's program.
    QByteArray mf_GetPassword() const;
    int mf_GetTimeZone() const;
    // The validity code of the storage period; 0 for unknown unit texts.
    int mf_MessageToHex() const;
    bool mf_CheckRussianCode() const;
    bool mfb_HoldsNonLatinText() const override { return mf_CheckRussianCode(); }
    void mf_SetEdit(const ZNTSmrEdit& edit);
    void mf_FillEdit(ZNTSmrEdit& edit) const;

protected:
    bool mf_CheckDisplayCode() const;

private:
    qint32 mi_CurrentOutput = 0;
    qint32 mi_Retentive = 0;
    qint32 mi_Acknowledge = 0;
    qint32 mi_Maintenance = 0;
    QByteArray mC_BitOff;
    QByteArray mC_BitOn;
    qint32 mi_B = 0;
    qint32 mi_A = 24;
    qint32 mi_Min = -32768;
    qint32 mi_Max = 32767;
    QByteArray mC_Phone;
    QByteArray mC_WordChange;
    QByteArray mC_UnitA;
    QByteArray mC_UnitB;
    qint32 mi_Slider = 1430;
    qint32 mi_OutputKind = 0;
};
