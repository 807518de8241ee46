#pragma once
// The delayed one-shot timer (second series only): a chosen edge of its
// input starts the delay; when it has run out the output is on for the
// one-shot time.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncDelayOneShot : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncDelayOneShot)
public:
    CZNTFuncDelayOneShot();
    CZNTFuncDelayOneShot(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::DelayOneShot; }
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
    unsigned mfui_GetOneShotTime() const { return mui_OneShotTime; }
    int mfi_GetDelayStart() const { return mi_DelayStart; }
    void mf_SetCurrentValues(const unsigned* delay, const unsigned* oneShot);
    void mf_GetCurrentValues(unsigned* delay, unsigned* oneShot) const;

    // Parameters as the dialog sees them: delay, one-shot, unit, delay start.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once.
    static kal::logic::ZNTParamFields<CZNTFuncDelayOneShot> ParamFields();

private:
    void mf_InitParams();

    unsigned mui_DelayTime = 1;
    unsigned mui_OneShotTime = 1;
    int mi_TimeUnit = 1;
    int mi_DelayStart = 0;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<unsigned> mui_CurDelay{0};
    std::atomic<unsigned> mui_CurOneShot{0};
    bool mb_TimeUnitLock = false;
};
