#pragma once
// The addition block: Y = A + B, limited to the word range.
#include "blocks/arith/singleresult.h"
#include "kinds/typecodes.h"

class CZNTFuncAddition : public CZNTSingleResultBlock {
    KAL_DECLARE_SERIAL(CZNTFuncAddition)
public:
    CZNTFuncAddition();
    CZNTFuncAddition(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Addition; }
    // The block's rule applied to values A and B.
    static qint32 mfi_Compute(qint32 a, qint32 b);
    bool mfb_SkipsUnchangedOnline() const override { return true; }

protected:
    void mf_RecomputeResult() override { mf_SetResult(mfi_Compute(mfi_GetValueA(), mfi_GetValueB())); }
    QList<_paramInfo> mfC_ReferableValues() const override { return {_paramInfo{5, "Sum", 0, -1}}; }
    QString mfC_MonitorResultLines() const override { return mfC_LabelledResultLines(); }
    QString mfC_BuildParamString(const QStringList& inputTexts) const override
    {
        return mfC_LabelledParamString(inputTexts);
    }
};
