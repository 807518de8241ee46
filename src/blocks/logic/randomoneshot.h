#pragma once
// The random one-shot timer (second series only): a one-shot whose on-time
// is drawn between a lower and an upper threshold at every start.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncRandomOneShot : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncRandomOneShot)
public:
    CZNTFuncRandomOneShot();
    CZNTFuncRandomOneShot(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::RandomOneShot; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_SetTimeUnit(int unit) override { mi_TimeUnit = unit; }
    // Set while a word block compares this timer's unit with another's.
    bool mfb_GetTimeUnitLock() const override { return mb_TimeUnitLock; }
    void mf_SetTimeUnitLock(bool lock) override { mb_TimeUnitLock = lock; }
    QByteArray mfC_GetParamString() const override;
    int mfi_GetTimeUnit() const override { return mi_TimeUnit; }

    unsigned mfui_GetUpperThreshold() const { return mui_Upper; }
    unsigned mfui_GetLowerThreshold() const { return mui_Lower; }
    void mf_SetCurrentValues(int& current, int& drawn)
    {
        mi_Current = current;
        mi_Drawn = drawn;
    }
    void mf_GetCurrentValues(int& current) const { current = mi_Current; }
    int mfi_GetDrawnTime() const { return mi_Drawn; }

    // Parameters as the dialog sees them: upper, lower, unit.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once.
    static kal::logic::ZNTParamFields<CZNTFuncRandomOneShot> ParamFields();

private:
    void mf_InitParams();

    unsigned mui_Upper = 1;
    unsigned mui_Lower = 1;
    int mi_TimeUnit = 1;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<int> mi_Current{0};
    std::atomic<int> mi_Drawn{0};
    bool mb_TimeUnitLock = false;
};
