#include "blocks/arith/addition.h"

KAL_IMPLEMENT_SERIAL(CZNTFuncAddition, CZNTArithBlock, 0)

// The addition block's refresh skips an input whose wire leads nowhere.
CZNTFuncAddition::CZNTFuncAddition() : CZNTSingleResultBlock(true)
{
    mf_SetupIdentity("ADDITION", 1);
}

CZNTFuncAddition::CZNTFuncAddition(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTSingleResultBlock(position, number, doc, "ADDITION", true)
{
    mf_InitValues();
    mf_CreatePins();
}

qint32 CZNTFuncAddition::mfi_Compute(qint32 a, qint32 b)
{
    return kal::arith::ClampToWord(qint64(a) + b);
}
