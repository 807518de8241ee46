#include "blocks/arith/singleresult.h"

#include "platform/archive.h"
#include "platform/strings.h"

using kal::platform::LoadString;

void CZNTSingleResultBlock::mf_SerializeResults(kal::platform::Archive& ar)
{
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
    return kal::arith::ArgText("%s %d", {LoadString(61832)}, {mfi_GetResult()});
}

QString CZNTSingleResultBlock::mfC_LabelledParamString(const QStringList& t) const
{
    return kal::arith::ArgText("%s %s\n%s %s\n%s %d",
                               {LoadString(61830), t.value(0), LoadString(61831), t.value(1), LoadString(61832)},
                               {mfi_GetResult()});
}
