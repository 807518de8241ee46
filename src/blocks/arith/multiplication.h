#pragma once
// The multiplication block: Y = A * B, limited to the word range.
#include "blocks/arith/singleresult.h"
#include "kinds/typecodes.h"

class CZNTFuncMultiplication : public CZNTSingleResultBlock {
    KAL_DECLARE_SERIAL(CZNTFuncMultiplication)
public:
    CZNTFuncMultiplication();
    CZNTFuncMultiplication(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Multiplication; }
    // The block's rule applied to values A and B.
    static qint32 mfi_Compute(qint32 a, qint32 b);

protected:
    void mf_RecomputeResult() override { mf_SetResult(mfi_Compute(mfi_GetValueA(), mfi_GetValueB())); }
    QList<_paramInfo> mfC_ReferableValues() const override { return {_paramInfo{5, "Product", 0, -1}}; }
    QString mfC_MonitorResultLines() const override;
    QString mfC_BuildParamString(const QStringList& inputTexts) const override;
};
