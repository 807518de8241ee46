#pragma once
// The addition block: Y = A + B, limited to the word range.
#include "blocks/arith/arithblock.h"

#include <atomic>

class CZNTFuncAddition : public CZNTArithBlock {
    KAL_DECLARE_SERIAL(CZNTFuncAddition)
public:
    CZNTFuncAddition();
    CZNTFuncAddition(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return 331; }
    qint32 mfi_GetResult() const { return mi_Result.load(std::memory_order_relaxed); }
    // Stores the value as it comes (the controller's value while monitoring).
    void mf_SetResult(qint32 value) { mi_Result.store(value, std::memory_order_relaxed); }
    // The block's rule applied to values A and B.
    static qint32 mfi_Compute(qint32 a, qint32 b);
    bool mfb_SkipsUnchangedOnline() const override { return true; }

protected:
    void mf_RecomputeResult() override { mf_SetResult(mfi_Compute(mfi_GetValueA(), mfi_GetValueB())); }
    void mf_SerializeResults(kal::platform::Archive& ar) override;
    QList<_paramInfo> mfC_ReferableValues() const override { return {_paramInfo{5, "Sum", 0, -1}}; }
    void mf_ClearResults() override { mf_SetResult(0); }
    QString mfC_MonitorResultLines() const override;
    QString mfC_BuildParamString(const QStringList& inputTexts) const override;

private:
    // Written by the monitoring thread without a lock.
    std::atomic<qint32> mi_Result{0};
};
