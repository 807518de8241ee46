#pragma once
// The division block: quotient Q = A / B and remainder R = A % B. A divisor
// of 0 gives 0 and 0. Only the dialog's OK keeps a quotient beyond the word
// range (-32768 / -1) at Q = 32767, R = 0; a wire or a value updation gives
// Q = 32768.
#include "blocks/arith/arithblock.h"
#include "kinds/typecodes.h"

#include <atomic>

class CZNTFuncDivision : public CZNTArithBlock {
    KAL_DECLARE_SERIAL(CZNTFuncDivision)
public:
    CZNTFuncDivision();
    CZNTFuncDivision(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Division; }
    void mf_InitValues() override;
    void mfi_GetResult(qint32& quotient, qint32& remainder) const
    {
        quotient = mi_Quotient.load(std::memory_order_relaxed);
        remainder = mi_Remainder.load(std::memory_order_relaxed);
    }
    // Stores both as they come (the controller's values while monitoring).
    void mf_SetResult(qint32 quotient, qint32 remainder)
    {
        mi_Quotient.store(quotient, std::memory_order_relaxed);
        mi_Remainder.store(remainder, std::memory_order_relaxed);
    }
    // The block's own rule: 32-bit division, no limit.
    static void mf_Compute(qint32 a, qint32 b, qint32& quotient, qint32& remainder);
    // The rule of the dialog's OK: a quotient above 32767 gives 32767 and 0.
    static void mf_ComputeConfirmed(qint32 a, qint32 b, qint32& quotient, qint32& remainder);

protected:
    // A pasted divisor divides by 1.
    qint32 mfi_PastedConstant(int n) const override { return n == 2 ? 1 : 0; }
    void mf_RecomputeResult() override;
    void mf_SerializeResults(kal::platform::Archive& ar) override;
    QList<_paramInfo> mfC_ReferableValues() const override
    {
        return {_paramInfo{5, "Quotient", 0, -1}, _paramInfo{6, "Remainder", 0, -1}};
    }
    void mf_ClearResults() override { mf_SetResult(0, 0); }
    QString mfC_MonitorResultLines() const override;
    QString mfC_BuildParamString(const QStringList& inputTexts) const override;

private:
    // Written by the monitoring thread without a lock.
    std::atomic<qint32> mi_Quotient{0};
    std::atomic<qint32> mi_Remainder{0};
};
