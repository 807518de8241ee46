#pragma once
// The flicker timer: while its input is on, its output is on for the on
// time and off for the off time, without limit or for a number of cycles
// or a total time.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncFlicker : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncFlicker)
public:
    enum Option { Continuous = 0, CycleCount = 1, TimeCount = 2 };

    CZNTFuncFlicker();
    CZNTFuncFlicker(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::Flicker; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_SetTimeUnit(int unit) override { mui_TimeUnit = unsigned(unit); }
    // Set while a word block compares this timer's unit with another's.
    bool mfb_GetTimeUnitLock() const override { return mb_TimeUnitLock; }
    void mf_SetTimeUnitLock(bool lock) override { mb_TimeUnitLock = lock; }
    QByteArray mfC_GetParamString() const override;
    unsigned mfui_GetTimeUnit() const override { return mui_TimeUnit; }

    unsigned mfui_GetOnTime() const { return mui_OnTime; }
    unsigned mfui_GetOffTime() const { return mui_OffTime; }
    void mf_GetOption(unsigned& mode, unsigned& count) const
    {
        mode = mui_OptionMode;
        count = mui_OptionCount;
    }
    void mf_SetOnTime(unsigned value) { mui_OnTime = value; }
    void mf_SetOffTime(unsigned value) { mui_OffTime = value; }
    void mf_SetCurrentValues(unsigned& on, unsigned& off, unsigned& count);
    void mf_GetCurrentValues(unsigned& on, unsigned& off, unsigned& count) const;

    // Parameters as the dialogs see them: on, off, option mode, option
    // count, unit.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once.
    static kal::logic::ZNTParamFields<CZNTFuncFlicker> ParamFields();

private:
    void mf_Init();

    unsigned mui_OnTime = 1;
    unsigned mui_OffTime = 1;
    unsigned mui_OptionMode = 0;
    unsigned mui_OptionCount = 1;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<unsigned> mui_CurOnTime{0};
    std::atomic<unsigned> mui_CurOffTime{0};
    std::atomic<unsigned> mui_CurCount{0};
    unsigned mui_TimeUnit = 2;
    bool mb_TimeUnitLock = false;
};
