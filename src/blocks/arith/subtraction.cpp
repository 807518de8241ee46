#include "blocks/arith/subtraction.h"

KAL_IMPLEMENT_SERIAL(CZNTFuncSubtraction, CZNTArithBlock, 0)

// The loading constructor leaves the list of referable values to the record.
CZNTFuncSubtraction::CZNTFuncSubtraction() : CZNTSingleResultBlock(false)
{
    mf_SetupIdentity("SUBTRACTION", 1);
}

CZNTFuncSubtraction::CZNTFuncSubtraction(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTSingleResultBlock(position, number, doc, "SUBTRACTION", false)
{
    mf_InitValues();
    mf_CreatePins();
}

qint32 CZNTFuncSubtraction::mfi_Compute(qint32 a, qint32 b)
{
    return kal::arith::ClampToWord(qint64(a) - b);
}
