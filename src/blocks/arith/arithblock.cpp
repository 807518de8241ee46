/*
 * Provides the common base of the two-input arithmetic blocks, together with the text and clamping
 * helpers they share. The base fixes the pins, the identity and the order of the stored record,
 * and leaves the results to virtual methods of the derived block. A derived block calls
 * mf_InitValues and mf_CreatePins from its own constructor. The helpers in kal::arith turn labels,
 * input texts and results into display lines.
 */
#include "blocks/arith/arithblock.h"

#include "model/pin.h"
#include "platform/archive.h"
#include "platform/strings.h"

#include <array>

using kal::platform::Archive;
using kal::platform::LoadString;

KAL_IMPLEMENT_DYNAMIC(CZNTArithBlock, CZNTWordBlock)

namespace {

constexpr std::array<ZNTArithPin, 5> kArithPins{{
    {0, 6, 0, PIN_BIT_IN},
    {0, 18, 0, PIN_WORD_IN},
    {0, 30, 0, PIN_WORD_IN},
    {36, 18, 1, PIN_BIT_OUT},
    {36, 4, 1, PIN_WORD_OUT},
}};

// One argument drives two settings: a block that skips an unresolved input also renames its inputs
// on refresh.
ZNTWordPolicy policyOf(bool skipsUnresolvedInput)
{
    ZNTWordPolicy policy;
    policy.inputs = 2;
    policy.skipsUnresolvedInput = skipsUnresolvedInput;
    policy.refreshRenamesInputs = skipsUnresolvedInput;
    return policy;
}

} // namespace

CZNTArithBlock::CZNTArithBlock(bool skipsUnresolvedInput) : CZNTWordBlock(policyOf(skipsUnresolvedInput), 3) {}

CZNTArithBlock::CZNTArithBlock(QPoint position, unsigned number, CZNTDoc* doc, const QByteArray& iconName,
                               bool skipsUnresolvedInput)
    : CZNTWordBlock(position, kIconSize, kIconSize, doc, policyOf(skipsUnresolvedInput), 3)
{
    mf_SetupIdentity(iconName, number);
}

void CZNTArithBlock::mf_SetupIdentity(const QByteArray& iconName, unsigned number)
{
    mC_IconName = iconName;
    mui_DeviceLetter = 'B';
    mui_DeviceNo = number;
    mi_DeviceType = 0;
}

void CZNTArithBlock::mf_CreatePins()
{
    mf_CreatePinsFrom(kArithPins);
}

// Calls methods that are pure virtual in this class, so it must run from the derived constructor's
// body and not from a constructor here. The references are cleared before the monitor text is
// built from them.
void CZNTArithBlock::mf_InitValues()
{
    m_Inputs.mf_Clear();
    mf_ClearResults();
    mf_PrepareMonitorStr(0);
    mC_ParamInfo = mfC_ReferableValues();
    mi_ParamCount = int(mC_ParamInfo.size());
}

void CZNTArithBlock::Serialize(Archive& ar)
{
    CZNTBlockItem::Serialize(ar);
    m_Inputs.mf_SerializeRecord(ar, 1);
    m_Inputs.mf_SerializeRecord(ar, 2);
    // The values are reached through a getter and a setter, so locals carry them in both
    // directions.
    qint32 a = mfi_GetValue(1), b = mfi_GetValue(2);
    if (ar.IsStoring()) {
        ar << a << b;
    } else {
        ar >> a >> b;
        mf_SetValue(1, a);
        mf_SetValue(2, b);
    }
    // The derived block writes its result words here, between the two values and the three time
    // slots; a change in their number would shift the slots in the record.
    mf_SerializeResults(ar);
    for (int slot = 0; slot < 3; ++slot) {
        if (ar.IsStoring())
            ar << m_Inputs.mfi_TimeSlot(slot);
        else
            ar >> m_Inputs.mfi_TimeSlot(slot);
    }
}

namespace kal::arith {

// Takes 64 bits so that the caller's sum cannot wrap first: 30000 + 10000 arrives as 40000 and
// becomes 32767.
qint32 ClampToWord(qint64 value)
{
    return qint32(std::clamp<qint64>(value, -32768, 32767));
}

QString ArgText(const char* format, const QStringList& texts, std::initializer_list<qint32> numbers)
{
    // Formats with "%s" for the texts in order, then "%d" for the numbers.
    QString result;
    int nextText = 0;
    auto nextNumber = numbers.begin();
    // A placeholder without an argument left gives an empty text, and other characters, a lone
    // percent sign included, are copied as they are. Inserted texts are not scanned again, so a
    // "%d" inside one stays as text.
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            result += nextText < texts.size() ? texts[nextText++] : QString();
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            result += nextNumber != numbers.end() ? QString::number(*nextNumber++) : QString();
            ++p;
        } else {
            result += QLatin1Char(*p);
        }
    }
    return result;
}

QString LabelledResult(qint32 result)
{
    return ArgText("%s %d", {LoadString(61832)}, {result});
}

QString LabelledParams(std::initializer_list<unsigned> inputLabels, const QStringList& inputTexts, qint32 result)
{
    QString text;
    int input = 0;
    // Labels and texts are paired by position; QStringList::value gives an empty text when there
    // are fewer texts than labels.
    for (unsigned label : inputLabels)
        text += ArgText("%s %s\n", {LoadString(label), inputTexts.value(input++)}, {});
    return text + LabelledResult(result);
}

} // namespace kal::arith
