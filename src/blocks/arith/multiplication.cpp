/*
 * Multiplies two word inputs, limits the product to the word range and renders it for the monitor
 * and parameter texts.
 */
#include "blocks/arith/multiplication.h"

KAL_IMPLEMENT_SERIAL(CZNTFuncMultiplication, CZNTArithBlock, 0)

CZNTFuncMultiplication::CZNTFuncMultiplication() : CZNTSingleResultBlock(false)
{
    mf_SetupIdentity("MULTIPLICATION", 1);
    mf_InitValues();
}

CZNTFuncMultiplication::CZNTFuncMultiplication(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTSingleResultBlock(position, number, doc, "MULTIPLICATION", false)
{
    mf_CreatePins();
    mf_InitValues();
}

qint32 CZNTFuncMultiplication::mfi_Compute(qint32 a, qint32 b)
{
    // The product is formed in 64 bits, so 100000 * 100000 reaches the clamp as 10000000000
    // instead of overflowing 32 bits first.
    return kal::arith::ClampToWord(qint64(a) * b);
}

QString CZNTFuncMultiplication::mfC_MonitorResultLines() const
{
    return QStringLiteral("Y= %1").arg(mfi_GetResult());
}

QString CZNTFuncMultiplication::mfC_BuildParamString(const QStringList& t) const
{
    return kal::arith::ArgText("Input A = %s\nInput B = %s\nY = %d", {t.value(0), t.value(1)}, {mfi_GetResult()});
}
