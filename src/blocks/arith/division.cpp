/*
 * Divides input A by input B and keeps quotient and remainder as a pair. Recomputation goes
 * through mf_Compute; mf_ComputeConfirmed builds on it and adds an upper limit. Both results are
 * written together by mf_SetResult, also when an archive is read.
 */
#include "blocks/arith/division.h"

#include "platform/archive.h"

KAL_IMPLEMENT_SERIAL(CZNTFuncDivision, CZNTArithBlock, 0)

namespace {

// A new block divides by 1 until its dialog or a wire says otherwise.
void setDivisorOne(CZNTWordBlock& block)
{
    block.mfs_GetInput(2)->mi_Value = 1;
}

} // namespace

CZNTFuncDivision::CZNTFuncDivision() : CZNTArithBlock(false)
{
    mf_SetupIdentity("DIVISION", 1);
    // Called in the constructor body because a virtual call made while the base is constructed
    // would not reach this class's override.
    mf_InitValues();
}

CZNTFuncDivision::CZNTFuncDivision(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTArithBlock(position, number, doc, "DIVISION", false)
{
    mf_CreatePins();
    mf_InitValues();
}

void CZNTFuncDivision::mf_InitValues()
{
    CZNTArithBlock::mf_InitValues();
    // Set after the base's initialisation, so that the divisor 1 is what remains.
    setDivisorOne(*this);
    mf_PrepareMonitorStr(0);
}

void CZNTFuncDivision::mf_Compute(qint32 a, qint32 b, qint32& quotient, qint32& remainder)
{
    if (b == 0) {
        quotient = remainder = 0;
        return;
    }
    // In 64 bits: the lowest 32-bit value over -1 must not trap; its
    // quotient keeps the 32 bits it has.
    quotient = qint32(quint32(qint64(a) / b));
    // The remainder takes the sign of the dividend: -7 and 2 give quotient -3 and remainder -1.
    remainder = qint32(qint64(a) % b);
}

void CZNTFuncDivision::mf_ComputeConfirmed(qint32 a, qint32 b, qint32& quotient, qint32& remainder)
{
    mf_Compute(a, b, quotient, remainder);
    // Divides again in 64 bits because the stored quotient may have wrapped: -2147483648 / -1
    // comes back from mf_Compute as -2147483648, yet must count as too large. There is no lower
    // limit, so -40000 / 1 stays -40000.
    if (b != 0 && qint64(a) / b > 32767) {
        quotient = 32767;
        remainder = 0;
    }
}

void CZNTFuncDivision::mf_RecomputeResult()
{
    qint32 quotient = 0, remainder = 0;
    mf_Compute(mfi_GetValueA(), mfi_GetValueB(), quotient, remainder);
    mf_SetResult(quotient, remainder);
}

void CZNTFuncDivision::mf_SerializeResults(kal::platform::Archive& ar)
{
    // The record holds the remainder before the quotient.
    qint32 quotient = 0, remainder = 0;
    mfi_GetResult(quotient, remainder);
    if (ar.IsStoring()) {
        ar << remainder << quotient;
    } else {
        ar >> remainder >> quotient;
        mf_SetResult(quotient, remainder);
    }
}

QString CZNTFuncDivision::mfC_MonitorResultLines() const
{
    qint32 quotient = 0, remainder = 0;
    mfi_GetResult(quotient, remainder);
    return kal::arith::ArgText("Q= %d\n R= %d", {}, {quotient, remainder});
}

QString CZNTFuncDivision::mfC_BuildParamString(const QStringList& t) const
{
    qint32 quotient = 0, remainder = 0;
    mfi_GetResult(quotient, remainder);
    return kal::arith::ArgText("Input A = %s\nInput B = %s\nQ = %d\nR = %d", {t.value(0), t.value(1)},
                               {quotient, remainder});
}
