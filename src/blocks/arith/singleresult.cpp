/*
 * Stores and loads the one result of a block and builds its labelled texts.
 */
#include "blocks/arith/singleresult.h"

#include "platform/archive.h"

void CZNTSingleResultBlock::mf_SerializeResults(kal::platform::Archive& ar)
{
    // The archive works on a plain local because the result itself is atomic; loading overwrites
    // the local before it is stored.
    qint32 result = mfi_GetResult();
    if (ar.IsStoring()) {
        ar << result;
    } else {
        ar >> result;
        mf_SetResult(result);
    }
}

QString CZNTSingleResultBlock::mfC_LabelledResultLines() const
{
    return kal::arith::LabelledResult(mfi_GetResult());
}

QString CZNTSingleResultBlock::mfC_LabelledParamString(const QStringList& inputTexts) const
{
    return kal::arith::LabelledParams({61830, 61831}, inputTexts, mfi_GetResult());
}
