#pragma once
// The counter: counts the rising edges of its input and switches its output
// on when the count reaches the set count.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <atomic>

class CZNTFuncCounter : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncCounter)
public:
    CZNTFuncCounter();
    CZNTFuncCounter(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::Counter; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    QByteArray mfC_GetParamString() const override;

    unsigned mfui_GetCount() const { return mui_Count; }
    void mf_SetCount(unsigned count) { mui_Count = count; }
    void mf_SetCurrentValues(int& count) { mi_CurCount = count; }
    void mf_GetCurrentValues(int& count) const { count = mi_CurCount; }

    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter and current-value fields, described once.
    static kal::logic::ZNTParamFields<CZNTFuncCounter> ParamFields();

private:
    void mf_InitParams();

    unsigned mui_Count = 1;
    // Current values: the monitoring thread writes them while the UI reads.
    std::atomic<int> mi_CurCount{0};
};
