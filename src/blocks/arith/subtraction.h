#pragma once
// The subtraction block: Y = A - B, limited to the word range.
#include "blocks/arith/singleresult.h"
#include "kinds/typecodes.h"

class CZNTFuncSubtraction : public CZNTSingleResultBlock {
    KAL_DECLARE_SERIAL(CZNTFuncSubtraction)
public:
    CZNTFuncSubtraction();
    CZNTFuncSubtraction(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Subtraction; }
    // The block's rule applied to values A and B.
    static qint32 mfi_Compute(qint32 a, qint32 b);

protected:
    void mf_RecomputeResult() override { mf_SetResult(mfi_Compute(mfi_GetValueA(), mfi_GetValueB())); }
    QList<_paramInfo> mfC_ReferableValues() const override { return {_paramInfo{5, "Difference", 0, -1}}; }
    QString mfC_MonitorResultLines() const override { return mfC_LabelledResultLines(); }
    QString mfC_BuildParamString(const QStringList& inputTexts) const override
    {
        return mfC_LabelledParamString(inputTexts);
    }
};
