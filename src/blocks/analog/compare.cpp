/*
 * Keeps two word inputs, A and B, and an operator code, and shows them as a text of the form A,
 * operator, B. The inputs belong to the base class and are addressed as 1 and 2; this class adds
 * the operator. Setting up, loading and reading a wizard item each end by rebuilding the text,
 * because it is computed from those fields.
 */
#include "blocks/analog/compare.h"

#include "blocks/analog/analogpolicies.h"
#include "blocks/logic/logicsources.h"
#include "model/pin.h"
#include "platform/archive.h"

#include <array>

KAL_IMPLEMENT_SERIAL(CZNTFuncCompare, CZNTAnalogBlock, 0)

namespace {

constexpr std::array<ZNTArithPin, 4> kComparePins{{
    {0, 6, 0, PIN_BIT_IN},
    {0, 18, 0, PIN_WORD_IN},
    {0, 30, 0, PIN_WORD_IN},
    {36, 18, 1, PIN_BIT_OUT},
}};

const CZNTAnalogBlock::Identity kCompareIdentity{"COMPARE", 36, 36, 0};

} // namespace

// Sets the defaults but does not call mf_CreatePins, unlike the constructor that takes a position.
CZNTFuncCompare::CZNTFuncCompare() : CZNTAnalogBlock(kal::analog::ComparePolicy(2), 3, kCompareIdentity)
{
    mf_Init();
}

CZNTFuncCompare::CZNTFuncCompare(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, kal::analog::ComparePolicy(2), 3, kCompareIdentity)
{
    mf_CreatePins();
    mf_Init();
}

void CZNTFuncCompare::mf_Init()
{
    mf_ClearInputs();
    // Code 2 is "=" in mfC_GetOperatorStr.
    mui_Operator = 2;
    mf_PrepareMonitorStr(0);
}

void CZNTFuncCompare::mf_CreatePins()
{
    mf_CreatePinsFrom(kComparePins);
}

void CZNTFuncCompare::Serialize(kal::platform::Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    mf_SerializeInput(ar, 1);
    mf_SerializeInput(ar, 2);
    if (ar.IsStoring()) {
        ar << qint32(mui_Operator);
    } else {
        // The code travels as a signed 32-bit number and is not checked here; one outside 0 to 5
        // is kept and shown as an empty operator.
        qint32 code = 0;
        ar >> code;
        mui_Operator = unsigned(code);
        mf_PrepareMonitorStr(0);
    }
}

QString CZNTFuncCompare::mfC_GetOperatorStr(unsigned code)
{
    static const std::array<const char*, 6> texts{">", ">=", "=", "!=", "<=", "<"};
    return code < texts.size() ? QString::fromLatin1(texts[code]) : QString();
}

void CZNTFuncCompare::mf_PrepareMonitorStr(int)
{
    const QString a = mfC_DevicePrefix(1) + mfC_ValueText(1);
    const QString b = mfC_DevicePrefix(2) + mfC_ValueText(2);
    const QString op = mfC_GetOperatorStr(mui_Operator);
    // One wired input is enough to move B to a second line; with two constants everything stays on
    // one line.
    const bool wired = mfb_IsWired(1) || mfb_IsWired(2);
    mf_SetMonitorText(a + QLatin1Char(' ') + op + (wired ? QStringLiteral("\n") : QStringLiteral(" ")) + b);
}

void CZNTFuncCompare::mf_Copy(const CZNTBlockItem* other)
{
    CZNTWordBlock::mf_Copy(other);
    if (const auto* same = dynamic_cast<const CZNTFuncCompare*>(other))
        mui_Operator = same->mui_Operator;
}

void CZNTFuncCompare::mf_CopyFromWiz(const CWizBlockItem* item)
{
    CZNTBlockItem::mf_CopyFromWiz(item);
    // The item lists A's three integers, B's three, then the operator.
    ZNTSourceValues v;
    // Seven values are needed: indexes 0 to 2 for A, 3 to 5 for B and 6 for the operator. If they
    // cannot be read, the inputs and the operator are not assigned here.
    if (!kal::logic::ReadWiz(*this, item, v, 7))
        return;
    *mfs_GetInputA() = {qint32(v.values[0]), qint32(v.values[1]), qint32(v.values[2])};
    *mfs_GetInputB() = {qint32(v.values[3]), qint32(v.values[4]), qint32(v.values[5])};
    mui_Operator = unsigned(v.values[6]);
    mf_PrepareMonitorStr(0);
}

bool CZNTFuncCompare::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* same = dynamic_cast<const CZNTFuncCompare*>(other);
    // The cast yields null for a null pointer or another block type, so the comparison ends as
    // false before any field is read.
    return same && CZNTWordBlock::mfb_IsEqual(other, flag) && same->mui_Operator == mui_Operator;
}
