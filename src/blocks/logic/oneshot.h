#pragma once
// The one-shot timer: its output is on for the set time when its input
// turns on; an option resets the output when the input turns off.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncOneShot : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncOneShot)
public:
    CZNTFuncOneShot();
    CZNTFuncOneShot(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::OneShot; }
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
    unsigned mfui_GetTimeUnit() const override { return unsigned(mi_TimeUnit); }

    unsigned mfui_GetOneShot() const { return mui_OneShot; }
    int mfb_GetOneShotOpt() const { return mi_Option; }
    void mf_SetOneShot(unsigned time) { mui_OneShot = time; }
    void mf_SetCurrentValues(int current) { mi_Current = current; }
    void mf_GetCurrentValues(int& current) const { current = mi_Current; }

    // Parameters as the dialogs see them: time, option, unit.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once.
    static kal::logic::ZNTParamFields<CZNTFuncOneShot> ParamFields();

private:
    void mf_InitParams();

    unsigned mui_OneShot = 1;
    int mi_Option = 0;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<int> mi_Current{0};
    int mi_TimeUnit = 2;
    bool mb_TimeUnitLock = false;
};
