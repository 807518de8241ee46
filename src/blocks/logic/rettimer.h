#pragma once
// The retentive timer (hour meter): adds up the time its input is on and
// switches its output on when the sum reaches the set time, given as hours
// and minutes or as minutes and seconds (the display mode).
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncRetTimer : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncRetTimer)
public:
    CZNTFuncRetTimer();
    CZNTFuncRetTimer(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::RetTimer; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    // The display mode stands in for the time unit: 1 for any non-zero code.
    void mf_SetTimeUnit(int unit) override { mi_Mode = unit != 0 ? 1 : 0; }
    // Set while a word block compares this timer's unit with another's.
    bool mfb_GetTimeUnitLock() const override { return mb_TimeUnitLock; }
    void mf_SetTimeUnitLock(bool lock) override { mb_TimeUnitLock = lock; }
    int mfi_GetTimeUnit() const override { return mi_Mode; }

    unsigned mfui_GetHour() const { return mui_Hour; }
    unsigned mfui_GetMinute() const { return mui_Minute; }
    unsigned mfui_GetMinute2() const { return mui_Minute2; }
    unsigned mfui_GetSecond() const { return mui_Second; }
    int mfb_WhichRadio() const { return mi_Mode; }
    void mf_SetCurrentValues(unsigned first, unsigned second)
    {
        mui_CurFirst = first;
        mui_CurSecond = second;
    }
    void mf_GetCurrentValues(unsigned& first, unsigned& second) const
    {
        first = mui_CurFirst;
        second = mui_CurSecond;
    }

    // Parameters as the dialogs see them: hours, minutes, minutes (m:s),
    // seconds, display mode.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once. The decoded
    // pair and the word values depend on the display mode, so those two
    // are read by hand.
    static kal::logic::ZNTParamFields<CZNTFuncRetTimer> ParamFields();

private:
    void mf_Init();
    void mf_NameValuesForMode();

    unsigned mui_Hour = 1;
    unsigned mui_Minute = 0;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<unsigned> mui_CurFirst{0};
    std::atomic<unsigned> mui_CurSecond{0};
    unsigned mui_Minute2 = 1;
    unsigned mui_Second = 0;
    int mi_Mode = 0;
    bool mb_TimeUnitLock = false;
};
