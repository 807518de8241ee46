#include "blocks/arith/addition.h"

#include "platform/archive.h"
#include "platform/strings.h"

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncAddition, CZNTArithBlock, 0)

// The addition block's refresh skips an input whose wire leads nowhere.
CZNTFuncAddition::CZNTFuncAddition() : CZNTArithBlock(true)
{
    mf_SetupIdentity("ADDITION", 1);
}

CZNTFuncAddition::CZNTFuncAddition(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTArithBlock(position, number, doc, "ADDITION", true)
{
    mf_InitValues();
    mf_CreatePins();
}

qint32 CZNTFuncAddition::mfi_Compute(qint32 a, qint32 b)
{
    return kal::arith::ClampToWord(qint64(a) + b);
}

void CZNTFuncAddition::mf_SerializeResults(kal::platform::Archive& ar)
{
    qint32 result = mfi_GetResult();
    if (ar.IsStoring()) {
        ar << result;
    } else {
        ar >> result;
        mf_SetResult(result);
    }
}

QString CZNTFuncAddition::mfC_MonitorResultLines() const
{
    return kal::arith::ArgText("%s %d", {LoadString(61832)}, {mfi_GetResult()});
}

QString CZNTFuncAddition::mfC_BuildParamString(const QStringList& t) const
{
    return kal::arith::ArgText("%s %s\n%s %s\n%s %d",
                               {LoadString(61830), t.value(0), LoadString(61831), t.value(1), LoadString(61832)},
                               {mfi_GetResult()});
}
