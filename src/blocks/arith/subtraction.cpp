#include "blocks/arith/subtraction.h"

#include "platform/archive.h"
#include "platform/strings.h"

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncSubtraction, CZNTArithBlock, 0)

// The loading constructor leaves the list of referable values to the record.
CZNTFuncSubtraction::CZNTFuncSubtraction() : CZNTArithBlock(false)
{
    mf_SetupIdentity("SUBTRACTION", 1);
}

CZNTFuncSubtraction::CZNTFuncSubtraction(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTArithBlock(position, number, doc, "SUBTRACTION", false)
{
    mf_InitValues();
    mf_CreatePins();
}

qint32 CZNTFuncSubtraction::mfi_Compute(qint32 a, qint32 b)
{
    return kal::arith::ClampToWord(qint64(a) - b);
}

void CZNTFuncSubtraction::mf_SerializeResults(kal::platform::Archive& ar)
{
    qint32 result = mfi_GetResult();
    if (ar.IsStoring()) {
        ar << result;
    } else {
        ar >> result;
        mf_SetResult(result);
    }
}

QString CZNTFuncSubtraction::mfC_MonitorResultLines() const
{
    return kal::arith::ArgText("%s %d", {LoadString(61832)}, {mfi_GetResult()});
}

QString CZNTFuncSubtraction::mfC_BuildParamString(const QStringList& t) const
{
    return kal::arith::ArgText("%s %s\n%s %s\n%s %d",
                               {LoadString(61830), t.value(0), LoadString(61831), t.value(1), LoadString(61832)},
                               {mfi_GetResult()});
}
