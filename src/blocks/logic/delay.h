#pragma once
// The on/off delay timer: set on-delay and off-delay in its time unit, the
// current values monitoring brings back, and an icon that tells which of
// the two delays is in use.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncDelay : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncDelay)
public:
    CZNTFuncDelay();
    CZNTFuncDelay(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::Delay; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_DrawIcon(ZNTPaintContext& dc) override;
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
    void mf_UpdateIconName() override;
    unsigned mfui_GetTimeUnit() const override { return mui_TimeUnit; }

    unsigned mfui_GetOnDelay() const { return mui_OnDelay; }
    unsigned mfui_GetOffDelay() const { return mui_OffDelay; }
    QByteArray mfC_GetIconLogicalName() const { return mC_LogicalName; }
    void mf_SetCurrentValues(unsigned onDelay, unsigned offDelay);
    void mf_GetCurrentValues(unsigned* onDelay, unsigned* offDelay) const;

    // Parameters as the parameter dialogs see them: on, off, unit.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once.
    static kal::logic::ZNTParamFields<CZNTFuncDelay> ParamFields();

private:
    void mf_InitParams();

    unsigned mui_OnDelay = 1;
    unsigned mui_OffDelay = 1;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<unsigned> mui_CurOnDelay{0};
    std::atomic<unsigned> mui_CurOffDelay{0};
    unsigned mui_TimeUnit = 2;
    QByteArray mC_LogicalName = "DELAY";
    bool mb_TimeUnitLock = false;
};
