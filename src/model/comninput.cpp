/*
 * Translates between a value kind, the number a word input stores for its source, and what is
 * shown for it: a place in a selection list, a name, a display format. One constant table with the
 * kind as its subscript holds the facts; questions about a kind read its row directly, questions
 * about a type and list place search the rows. The selection lists and the monitor texts take
 * their names through mfC_GetKindName. The methods change no members, so the time mode and the
 * digit flag have to be set before names or formats are asked for.
 */
#include "model/comninput.h"

#include "kinds/blockkinds.h"
#include "model/blockitem.h"
#include "platform/strings.h"

#include <array>

namespace {

struct KindInfo {
    int sourceType; // 0: not assigned
    int index;
    unsigned nameId;
    unsigned minSecNameId; // retentive timer in minutes-and-seconds mode, else 0
};

// The row number is the stored value kind, so a row must keep its place and an unused kind stays
// as a row of zeros. List order is separate: the Delay rows 0, 1, 9 and 10 carry the indexes 1, 3,
// 0 and 2, so their list runs 9, 0, 10, 1.
constexpr std::array<KindInfo, 52> kKinds{{
    {TypeCode::Delay, 1, 32999, 0}, {TypeCode::Delay, 3, 33000, 0}, {TypeCode::OneShot, 1, 33001, 0}, {TypeCode::Flicker, 1, 33002, 0},
    {TypeCode::Flicker, 3, 33003, 0}, {TypeCode::Flicker, 5, 33004, 0}, {TypeCode::Counter, 1, 33005, 0}, {TypeCode::Gain, 0, 33006, 0},
    {TypeCode::Sig, 0, 33007, 0}, {TypeCode::Delay, 0, 33008, 0}, {TypeCode::Delay, 2, 33009, 0}, {TypeCode::OneShot, 0, 33010, 0},
    {TypeCode::Flicker, 0, 33011, 0}, {TypeCode::Flicker, 2, 33012, 0}, {TypeCode::Flicker, 4, 33013, 0}, {TypeCode::Counter, 0, 33014, 0},
    {TypeCode::RetTimer, 1, 33015, 33016}, {TypeCode::RetTimer, 3, 33016, 61523}, {TypeCode::RetTimer, 0, 33017, 33018}, {TypeCode::RetTimer, 2, 33018, 61522},
    {TypeCode::UDCounter, 1, 33019, 0}, {TypeCode::UDCounter, 0, 33020, 0}, {TypeCode::DelayOneShot, 0, 61665, 0}, {TypeCode::DelayOneShot, 1, 61744, 0},
    {TypeCode::DelayOneShot, 2, 61743, 0}, {TypeCode::DelayOneShot, 3, 61509, 0}, {TypeCode::RandomOneShot, 0, 61510, 0}, {TypeCode::RandomOneShot, 1, 61511, 0},
    {TypeCode::DelayAlt, 0, 61512, 0}, {TypeCode::DelayAlt, 1, 61513, 0}, {TypeCode::SpeedDetect, 0, 61482, 0}, {TypeCode::SpeedDetect, 1, 61483, 0},
    {TypeCode::SpeedDetect, 2, 61502, 0}, {TypeCode::PWM, 0, 61487, 0}, {TypeCode::PWM, 1, 61485, 0}, {TypeCode::Addition, 0, 61503, 0},
    {0, 0, 0, 0}, {0, 0, 0, 0}, {TypeCode::Subtraction, 0, 61515, 0}, {TypeCode::Multiplication, 0, 61517, 0},
    {TypeCode::Division, 1, 61531, 0}, {TypeCode::Division, 0, 61532, 0}, {0, 0, 0, 0}, {TypeCode::Calculation, 0, 61524, 0},
    {0, 0, 0, 0}, {TypeCode::GSMSMS, 0, 61542, 0}, {TypeCode::RTC, 0, 61525, 0}, {TypeCode::PID, 0, 61963, 0},
    {TypeCode::PID, 1, 61964, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {TypeCode::SMR, 0, 61543, 0},
}};

// The time switch offers its value only on the second series.
bool kindOffered(const KindInfo& info, int series)
{
    return info.sourceType != 0 && (info.sourceType != TypeCode::RTC || series == 1);
}

} // namespace

int CZNTComnInput::mfi_GetSourceType(int kind)
{
    return kind >= 0 && kind < int(kKinds.size()) ? kKinds[size_t(kind)].sourceType : 0;
}

int CZNTComnInput::mfi_GetListIndex(int kind)
{
    // Only a kind outside the table gives -1. A row of zeros such as 36 gives 0, so ask
    // mfi_GetSourceType whether a kind is assigned.
    return kind >= 0 && kind < int(kKinds.size()) ? kKinds[size_t(kind)].index : -1;
}

QString CZNTComnInput::mfC_RemoveAmpersand(const QString& text)
{
    QString result = text;
    const qsizetype at = result.indexOf(QLatin1Char('&'));
    if (at >= 0)
        result.remove(at, 1);
    return result;
}

QString CZNTComnInput::mfC_GetKindName(int kind, int series) const
{
    if (kind < 0 || kind >= int(kKinds.size()) || kKinds[size_t(kind)].sourceType == 0)
        return {};
    const KindInfo& info = kKinds[size_t(kind)];
    // On the first series the retentive timer always names hours and minutes.
    unsigned id = info.nameId;
    // Kind 16 changes from 33015 to 33016 here and kind 17 from 33016 to 61523, so one id can name
    // different kinds in the two modes.
    if (info.minSecNameId != 0 && mi_TimeDispMode != 0 && series == 1)
        id = info.minSecNameId;
    return mfC_RemoveAmpersand(kal::platform::LoadString(id));
}

QStringList CZNTComnInput::mf_GetComboNames(int sourceType, int series) const
{
    QStringList names;
    for (int index = 0;; ++index) {
        int found = -1;
        for (size_t kind = 0; kind < kKinds.size(); ++kind)
            if (kKinds[kind].sourceType == sourceType && kKinds[kind].index == index && kindOffered(kKinds[kind], series))
                found = int(kind);
        // The first index without an offered row ends the list, so a type's indexes must run from
        // 0 without a gap. An unknown type, or the RTC type on the first series, gives an empty
        // list.
        if (found < 0)
            break;
        names << mfC_GetKindName(found, series);
    }
    return names;
}

bool CZNTComnInput::mf_PrepareComboStrs(int sourceType, int kind, int series, QString& text, int& index) const
{
    // This check also keeps the subscript below within the table. On FALSE the caller's text and
    // index stay as they were.
    if (mfi_GetSourceType(kind) == 0)
        return false;
    Q_UNUSED(sourceType);
    text = mfC_GetKindName(kind, series);
    index = kKinds[size_t(kind)].index;
    return true;
}

void CZNTComnInput::mf_LoadValue(int& kind, int sourceType, int index, int series) const
{
    // These two types have a single row each, so the list index is not looked at.
    if (sourceType == TypeCode::Sig) {
        kind = 8;
        return;
    }
    if (sourceType == TypeCode::Gain) {
        kind = 7;
        return;
    }
    for (size_t k = 0; k < kKinds.size(); ++k)
        if (kKinds[k].sourceType == sourceType && kKinds[k].index == index && kindOffered(kKinds[k], series)) {
            kind = int(k);
            return;
        }
}

int CZNTComnInput::mfi_GetDefaultIValOfType(int sourceType)
{
    return BlockKindDefaultValueKind(sourceType);
}

int CZNTComnInput::mfi_GetDefaultIVal(const CZNTBlockItem* block)
{
    return block ? mfi_GetDefaultIValOfType(int(block->IsA())) : 0;
}

QString CZNTComnInput::mfC_GetMntrStr(const _compareInput& input, int series) const
{
    // A constant is printed as the number itself; for a source the same field holds a value kind
    // and is turned into its name.
    if (input.mi_SourceType == 0)
        return QString::number(input.mi_Value);
    return mfC_GetKindName(input.mi_Value, series);
}

QString CZNTComnInput::mfC_GetDispFormatStr(int kind, int decimalScale, int series, int option) const
{
    Q_UNUSED(option);
    const bool second = series == 1;
    auto scaled = [decimalScale] {
        switch (decimalScale) {
        case 10: return QStringLiteral("####.#");
        case 100: return QStringLiteral("###.##");
        case 1000: return QStringLiteral("##.###");
        default: return QStringLiteral("#####");
        }
    };
    // One more place before the point than the formats above: scale 100 gives "####.##" here and
    // "###.##" there.
    auto wide = [decimalScale] {
        switch (decimalScale) {
        case 10: return QStringLiteral("#####.#");
        case 100: return QStringLiteral("####.##");
        case 1000: return QStringLiteral("###.###");
        default: return QStringLiteral("######");
        }
    };
    // The first series ignores the scale for these kinds. With scale 100, kind 0 shows as "###.##"
    // on the second series and "####.#" on the first.
    if ((kind >= 0 && kind <= 5) || (kind >= 9 && kind <= 14))
        return second ? scaled() : QStringLiteral("####.#");
    if (kind >= 22 && kind <= 34)
        return scaled();
    if (kind == 6 || kind == 15 || (kind >= 16 && kind <= 19))
        return second ? scaled() : QStringLiteral("#####");
    if (kind == 7 || kind == 35 || (kind >= 38 && kind <= 41) || kind == 43 || kind == 45)
        return wide();
    if (kind == 20 || kind == 21 || kind == 47 || kind == 51)
        return second ? wide() : QStringLiteral("######");
    if (kind == 8 || kind == 48)
        return mb_FourDigits == 1 ? QStringLiteral("####") : QStringLiteral("###");
    // Unassigned kinds end here, and so does kind 46, the RTC row, which has a name but no number
    // format.
    return {};
}
