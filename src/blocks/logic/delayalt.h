#pragma once
// The delayed alternate timer (second series only): each time its input has
// been on for the delay time its output changes state.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncDelayAlt : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncDelayAlt)
public:
    CZNTFuncDelayAlt();
    CZNTFuncDelayAlt(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::DelayAlt; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_SetTimeUnit(int unit) override { mi_TimeUnit = unit; }
    // Set while a word block compares this timer's unit with another's.
    bool mfb_GetTimeUnitLock() const override { return mb_TimeUnitLock; }
    void mf_SetTimeUnitLock(bool lock) override { mb_TimeUnitLock = lock; }
    QByteArray mfC_GetParamString() const override;
    int mfi_GetTimeUnit() const override { return mi_TimeUnit; }

    unsigned mfui_GetDelayTime() const { return mui_DelayTime; }
    void mf_SetCurrentValues(const unsigned* delay);
    void mf_GetCurrentValues(unsigned* delay) const;

    // Parameters as the dialog sees them: delay, unit.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once.
    static kal::logic::ZNTParamFields<CZNTFuncDelayAlt> ParamFields();

private:
    void mf_InitParams();

    unsigned mui_DelayTime = 1;
    int mi_TimeUnit = 1;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<unsigned> mui_CurDelay{0};
    bool mb_TimeUnitLock = false;
};
