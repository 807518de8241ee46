/*
 * Builds the objects that stand for a decoded program's blocks, signals and connections, and
 * answers questions about their pins and values. Constant tables give each block kind its name and
 * pin shape, and turn a parameter code into a value kind. Signals derive their pins from the
 * device letter instead. mf_BondPin joins two items once their letters, numbers and pins are set.
 * The comparisons return 0 for a match, otherwise a code for the first difference found.
 */
#include "kinds/typecodes.h"
#include "forge/midobjects.h"

#include "forge/blockvalues.h"
#include "forge/decode.h"
#include "model/blockitem.h"
#include "model/sig.h"

namespace kal::forge {

namespace {
// The mask bit of pin a: P(1) | P(2) is 6, which marks pins 1 and 2.
constexpr unsigned P(int a) { return 1u << a; }

// After the name come the pin count, the mask of word pins, a bit output pin and a word output
// pin, with -1 for none. In each row the bit output lies outside the mask and the word output
// inside it. Delay, for example, has pins 0 to 3, its bit output on 2 and its word output on 3.
// Keep this when adding a row.
constexpr MidKind kMidKinds[] = {
    {TypeCode::Mid(TypeCode::FuncBool), "BOOLEAN", 5, 0, 4, -1},
    {TypeCode::Mid(TypeCode::SetReset), "SET RESET", 3, 0, 2, -1},
    {TypeCode::Mid(TypeCode::Delay), "DELAY", 4, P(3), 2, 3},
    {TypeCode::Mid(TypeCode::OneShot), "ONE SHOT", 4, P(3), 2, 3},
    {TypeCode::Mid(TypeCode::Pulse), "PULSE", 2, 0, 1, -1},
    {TypeCode::Mid(TypeCode::Alt), "ALT", 3, 0, 2, -1},
    {TypeCode::Mid(TypeCode::Flicker), "FLICKER", 3, P(2), 1, 2},
    {TypeCode::Mid(TypeCode::Counter), "COUNTER", 4, P(3), 2, 3},
    {TypeCode::Mid(TypeCode::Compare), "COMPARE", 4, P(1) | P(2), 3, -1},
    {TypeCode::Mid(TypeCode::RTC), "REAL TIME CLOCK", 2, P(1), 0, 1},
    {TypeCode::Mid(TypeCode::Gain), "GAIN", 3, P(1) | P(2), -1, 2},
    {TypeCode::Mid(TypeCode::Schmitt), "SCHMITT TRIGGER", 5, P(1) | P(2) | P(3), 4, -1},
    {TypeCode::Mid(TypeCode::ZoneCmp), "ZONE COMPARE", 5, P(1) | P(2) | P(3), 4, -1},
    {TypeCode::Mid(TypeCode::Display), "DISPLAY", 2, P(1), -1, 1},
    {TypeCode::Mid(TypeCode::And), "AND", 5, 0, 4, -1},
    {TypeCode::Mid(TypeCode::Nand), "NAND", 5, 0, 4, -1},
    {TypeCode::Mid(TypeCode::Or), "OR", 5, 0, 4, -1},
    {TypeCode::Mid(TypeCode::Nor), "NOR", 5, 0, 4, -1},
    {TypeCode::Mid(TypeCode::XOr), "XOR", 3, 0, 2, -1},
    {TypeCode::Mid(TypeCode::Not), "NOT", 2, 0, 1, -1},
    {TypeCode::Mid(TypeCode::RetTimer), "RETENTIVE TIMER", 4, P(3), 2, 3},
    {TypeCode::Mid(TypeCode::UDCounter), "UP DOWN COUNTER", 7, P(4) | P(6), 5, 6},
    {TypeCode::Mid(TypeCode::DelayAlt), "DELAYED ALTERNATE", 4, P(3), 2, 3},
    {TypeCode::Mid(TypeCode::DelayOneShot), "DELAYED ONE SHOT", 4, P(3), 2, 3},
    {TypeCode::Mid(TypeCode::RandomOneShot), "RANDOM ONE SHOT", 4, P(3), 2, 3},
    {TypeCode::Mid(TypeCode::SpeedDetect), "SPEED DETECT", 7, P(3) | P(4) | P(6), 5, 6},
    {TypeCode::Mid(TypeCode::PWM), "PULSE WIDTH MODULATION", 4, P(1) | P(3), 2, 3},
    {TypeCode::Mid(TypeCode::Addition), "ADDITION", 5, P(1) | P(2) | P(4), 3, 4},
    {TypeCode::Mid(TypeCode::Subtraction), "SUBTRACTION", 5, P(1) | P(2) | P(4), 3, 4},
    {TypeCode::Mid(TypeCode::Multiplication), "MULTIPLICATION", 5, P(1) | P(2) | P(4), 3, 4},
    {TypeCode::Mid(TypeCode::Division), "DIVISION", 5, P(1) | P(2) | P(4), 3, 4},
    {TypeCode::Mid(TypeCode::Shift), "SHIFT", 5, 0, 4, -1},
    {TypeCode::Mid(TypeCode::Calculation), "CALCULATION", 7, P(1) | P(2) | P(3) | P(4) | P(6), 5, 6},
    {TypeCode::Mid(TypeCode::GSMSMS), "GSMSMS", 3, P(2), 1, 2},
    {TypeCode::Mid(TypeCode::PID), "PID", 7, P(3) | P(4) | P(5), 6, 5},
    {TypeCode::Mid(TypeCode::AnalogOutput), "ANALOG OUTPUT", 3, P(0), -1, -1},
    {TypeCode::Mid(TypeCode::SMR), "SMR", 4, P(2), 3, 2},
    {TypeCode::Mid(TypeCode::CallDetect), "CD", 3, 0, 2, -1},
    {TypeCode::Mid(TypeCode::ControlDisplay), "CONTROL DISPLAY", 0, 0, -1, -1},
};

// One row maps a block kind and a parameter code to the value kind that InputParameterOf returns.
struct ParameterKind {
    unsigned typeCode;
    int code;
    int valueKind;
};
// Parameter codes of the blocks whose values other blocks read; code -1
// stands for every code of a kind with a single value.
constexpr ParameterKind kParameterKinds[] = {
    {TypeCode::Mid(TypeCode::Delay), 4, 9},
    {TypeCode::Mid(TypeCode::Delay), 5, 0},
    {TypeCode::Mid(TypeCode::Delay), 6, 10},
    {TypeCode::Mid(TypeCode::Delay), 7, 1},
    {TypeCode::Mid(TypeCode::OneShot), 4, 11},
    {TypeCode::Mid(TypeCode::OneShot), 5, 2},
    {TypeCode::Mid(TypeCode::Flicker), 3, 12},
    {TypeCode::Mid(TypeCode::Flicker), 4, 3},
    {TypeCode::Mid(TypeCode::Flicker), 5, 13},
    {TypeCode::Mid(TypeCode::Flicker), 6, 4},
    {TypeCode::Mid(TypeCode::Flicker), 7, 14},
    {TypeCode::Mid(TypeCode::Flicker), 8, 5},
    {TypeCode::Mid(TypeCode::Counter), 4, 15},
    {TypeCode::Mid(TypeCode::Counter), 5, 6},
    {TypeCode::Mid(TypeCode::RetTimer), 4, 18},
    {TypeCode::Mid(TypeCode::RetTimer), 5, 16},
    {TypeCode::Mid(TypeCode::RetTimer), 6, 19},
    {TypeCode::Mid(TypeCode::RetTimer), 7, 17},
    {TypeCode::Mid(TypeCode::UDCounter), 6, 20},
    {TypeCode::Mid(TypeCode::UDCounter), 7, 21},
    {TypeCode::Mid(TypeCode::DelayOneShot), 4, 22},
    {TypeCode::Mid(TypeCode::DelayOneShot), 5, 23},
    {TypeCode::Mid(TypeCode::DelayOneShot), 6, 24},
    {TypeCode::Mid(TypeCode::DelayOneShot), 7, 25},
    {TypeCode::Mid(TypeCode::RandomOneShot), 6, 26},
    {TypeCode::Mid(TypeCode::RandomOneShot), 7, 27},
    {TypeCode::Mid(TypeCode::DelayAlt), 4, 28},
    {TypeCode::Mid(TypeCode::DelayAlt), 5, 29},
    {TypeCode::Mid(TypeCode::SpeedDetect), 5, 30},
    {TypeCode::Mid(TypeCode::SpeedDetect), 6, 31},
    {TypeCode::Mid(TypeCode::SpeedDetect), 9, 32},
    {TypeCode::Mid(TypeCode::PWM), 3, 33},
    {TypeCode::Mid(TypeCode::PWM), 4, 34},
    {TypeCode::Mid(TypeCode::Division), 5, 41},
    {TypeCode::Mid(TypeCode::Division), 6, 40},
    {TypeCode::Mid(TypeCode::PID), 17, 47},
    {TypeCode::Mid(TypeCode::PID), 18, 48},
    {TypeCode::Mid(TypeCode::Gain), -1, 7},
    {TypeCode::Mid(TypeCode::Addition), -1, 35},
    {TypeCode::Mid(TypeCode::Subtraction), -1, 38},
    {TypeCode::Mid(TypeCode::Multiplication), -1, 39},
    {TypeCode::Mid(TypeCode::Calculation), -1, 43},
    {TypeCode::Mid(TypeCode::GSMSMS), -1, 45},
    {TypeCode::Mid(TypeCode::RTC), -1, 46},
    {TypeCode::Mid(TypeCode::SMR), -1, 51},
};

// Numbers count from 1, so marker 3 is kMarkers[2], "1 SECOND CLOCK". A number past a letter's
// range gives an empty name.
const char* SpecialName(unsigned letter, unsigned number)
{
    static const char* const kMarkers[] = {
        "CONTINUOUS ON", "CONTINUOUS OFF", "1 SECOND CLOCK", "TIME SWITCH ERROR", "SUMMER TIME STATUS",
        "ASI STATUS 1", "ASI STATUS 2", "INITIAL PULSE NORMAL OPEN", "INITIAL PULSE NORMAL CLOSE",
        "DCF77 DECODING ACTIVE", "DCF77 DECODING SUCCESSFUL", "CD ON", "GSM NETWORK REGISTRATION",
        "REMOTE ACCESS", "DCF77 DECODING UNSUCCESSFUL", "2DA POWER SUPPLY",
    };
    static const char* const kKeys[] = {"ENTER KEY", "ESC KEY", "+ KEY", "- KEY",
                                        "UP KEY", "DOWN KEY", "RIGHT KEY", "LEFT KEY"};
    static const char* const kOutputs[] = {"ASI CONTROL", "AUTO LCD LIGHT NOT ALLOWED", "LCD LIGHT CONTROLLER",
                                           "DISPLAY FB CONTROLLER"};
    // Must come first: number is unsigned, so number - 1 would wrap to a huge index while still
    // passing the upper bounds below.
    if (number == 0)
        return "";
    // Markers 17 to 24 share one name and have no entries in the table.
    if (letter == 'M')
        return number <= 16 ? kMarkers[number - 1] : number <= 24 ? "ANALOG INPUT ERROR FLAG" : "";
    if (letter == 'K')
        return number <= 8 ? kKeys[number - 1] : "";
    // Every letter other than M and K ends here; the CMidSig constructor calls this only for M, K
    // and N.
    return number <= 4 ? kOutputs[number - 1] : "";
}
} // namespace

// Returns a pointer into the constant table, valid for the whole run, or null for a type code with
// no row.
const MidKind* FindMidKind(unsigned typeCode)
{
    for (const MidKind& kind : kMidKinds) {
        if (kind.typeCode == typeCode)
            return &kind;
    }
    return nullptr;
}

// The first matching row wins, so a row with code -1 answers for every code of its kind: Gain
// gives 7 whatever the code. A pair with no row gives 0, which is also the value kind of Delay's
// code 5.
int InputParameterOf(unsigned typeCode, int code)
{
    for (const ParameterKind& p : kParameterKinds) {
        if (p.typeCode == typeCode && (p.code == code || p.code == -1))
            return p.valueKind;
    }
    return 0;
}

namespace {
// `found` in `out` unless it is empty.
template <class T> bool TakeUnlessEmpty(std::vector<T> found, std::vector<T>& out)
{
    // An empty result leaves out as the caller had it.
    if (found.empty())
        return false;
    out = std::move(found);
    return true;
}
} // namespace

bool ListedValuesOf(const CMidBlockItem* item, std::vector<qint64>& values)
{
    bool listed = false;
    // listed stays false if the visitor never calls the lambda, so an item it does not visit reads
    // as having no values.
    VisitDescribed(item, [&](const auto& layout, const auto& mid) {
        listed = TakeUnlessEmpty(ListedValues(layout, mid.mv), values);
    });
    return listed;
}

bool WordInputsOf(const CMidBlockItem* item, std::vector<_compareInput>& inputs)
{
    bool found = false;
    VisitDescribed(item, [&](const auto& layout, const auto& mid) {
        found = TakeUnlessEmpty(WordInputs(layout, mid.mv), inputs);
    });
    return found;
}


CZNTrtcRowInfo RowInfoOf(const TimeSwitchRow& row)
{
    CZNTrtcRowInfo info;
    // Any nonzero kind becomes 1, so that mfi_CompareTime has just two row types to tell apart.
    info.m_nRowType = row.kind == 0 ? 0 : 1;
    info.m_nOnOff = row.on;
    // Only the fields of the row's own type are filled; the others keep their initial values, and
    // mfi_CompareTime does not look at them.
    if (row.kind == 0) {
        std::copy(row.weekday.begin(), row.weekday.end(), info.m_nWeekDay.begin());
        std::copy(row.week.begin(), row.week.end(), info.m_nWeekOfMonth.begin());
    } else {
        info.m_nYear = row.year;
        info.m_nMonth = row.month;
        info.m_nDay = row.day;
    }
    info.m_nHour = row.hour;
    info.m_nMinute = row.minute;
    return info;
}

// Splits a one-byte GSM relative validity period into two amounts and a flag. With the flag false
// they are minutes and hours, with it true days and weeks.
SmsValidityParts DecodeSmsValidity(int code)
{
    // Keeps the low byte, so the ranges below cover every input.
    code &= 0xFF;
    // Steps of five minutes: code 0 is 5 minutes and code 143 is 720, left as minutes and not
    // carried into hours.
    if (code <= 143)
        return {(code + 1) * 5, 0, false};
    if (code <= 167) {
        // Half hours beyond twelve: code 144 gives d = 1, so 12 hours 30 minutes; code 145 gives
        // 13 hours and code 167 gives 24.
        const int d = code - 143;
        return {d % 2 == 1 ? 30 : 0, 12 + d / 2, false};
    }
    // Whole days, from 2 at code 168 to 30 at code 196.
    if (code <= 196)
        return {code - 166, 0, true};
    // Whole weeks, from 5 at code 197 to 63 at code 255.
    return {0, code - 192, true};
}

} // namespace kal::forge

using namespace kal::forge;

// Copies the identity of both ends, so letters and numbers must be final before the call; later
// changes to an item do not reach the connection. Both items must be non-null. A pin number that
// an item lacks is still recorded, but no pin is marked as connected.
void CMidConnect::mf_BondPin(CMidBlockItem* from, int fromPin, CMidBlockItem* to, int toPin)
{
    mui_FromLetter = from->mui_DevLetter;
    mui_FromNumber = from->mui_DevNumber;
    mi_FromBlockId = from->mi_ObjectId;
    mi_FromPin = fromPin;
    mui_ToLetter = to->mui_DevLetter;
    mui_ToNumber = to->mui_DevNumber;
    mi_ToBlockId = to->mi_ObjectId;
    mi_ToPin = toPin;
    if (CMidPin* pin = from->mfpC_GetPinObj(fromPin))
        pin->mf_SetPinConnect();
    if (CMidPin* pin = to->mfpC_GetPinObj(toPin))
        pin->mf_SetPinConnect();
}

void CMidConnect::mf_GetConnectDeviceInfo(unsigned letter, unsigned number, unsigned& otherLetter,
                                          unsigned& otherNumber) const
{
    // Any device that is not the from end gets the from end as its answer, even one that is on
    // neither end. The caller must therefore pass a device of this connection.
    const bool fromHere = letter == mui_FromLetter && number == mui_FromNumber;
    otherLetter = fromHere ? mui_ToLetter : mui_FromLetter;
    otherNumber = fromHere ? mui_ToNumber : mui_FromNumber;
}

int CMidBlockItem::mfi_Compare(CZNTBlockItem* block) { return mfi_BaseCheck(*block); }

// Only the device type is checked here; derived comparisons start with this and add their own
// codes.
int CMidBlockItem::mfi_BaseCheck(const CZNTBlockItem& block) const
{
    return block.mfb_GetDeviceType() != mi_DevType ? 1 : 0;
}

// Shrinking destroys the pins past the new count, growing adds empty slots, and a negative count
// is taken as 0.
void CMidBlockItem::mf_SetNoOfPins(int count) { mC_PinArray.resize(size_t(std::max(count, 0))); }

// Takes ownership of pin in every case: a negative index deletes it, and a pin already in the slot
// is destroyed when the new one replaces it. Slots skipped when the array grows stay null.
void CMidBlockItem::mf_AddPin(int index, CMidPin* pin)
{
    if (index < 0) {
        delete pin;
        return;
    }
    if (size_t(index) >= mC_PinArray.size())
        mC_PinArray.resize(size_t(index) + 1);
    mC_PinArray[size_t(index)].reset(pin);
}

// Null means either an index out of range or an empty slot, so callers test the result.
CMidPin* CMidBlockItem::mfpC_GetPinObj(int index) const
{
    return index >= 0 && size_t(index) < mC_PinArray.size() ? mC_PinArray[size_t(index)].get() : nullptr;
}

// Replaces every pin up to count with a fresh, unconnected-by-this-call one, so it belongs before
// bonding. With count 4 and mask 8, pins 0 to 2 carry bits and pin 3 a word. The count may not
// exceed the 32 bits of the mask.
void CMidBlockItem::mf_BuildPins(int count, unsigned wordMask)
{
    mf_SetNoOfPins(count);
    for (int i = 0; i < count; ++i) {
        auto* pin = new CMidPin;
        pin->mf_SetWordBit(wordMask & (1u << i) ? 1 : 0);
        mf_AddPin(i, pin);
    }
}

CMidSig::CMidSig(int id, unsigned letter, unsigned number, int outputFlag, int inputType) : CMidBlockItem(id)
{
    mui_DevLetter = letter;
    mui_DevNumber = number;
    int pins = 1;
    switch (letter) {
    case kLetterAnalog:
        // An analog input is stored under the same letter as a binary one. From then on its device
        // type and the word bit of pin 0 tell them apart.
        mui_DevLetter = 'I';
        mi_DevType = 1;
        mC_IconName = "ANALOG INPUT DC";
        mf_BuildPins(1, 1);
        // Leaving the switch normally would rebuild the pins with mask 0 and turn the word pin
        // into a bit pin.
        return;
    case 'I':
    case 'J':
        mC_IconName = inputType == 1 ? "BINARY INPUT DC" : "BINARY INPUT AC";
        break;
    case 'M':
    case 'K':
        mC_IconName = SpecialName(letter, number);
        break;
    case 'E': mC_IconName = "ASI INPUT"; break;
    case 'O':
    case 'P':
        mC_IconName = "BINARY OUTPUT";
        pins = 2;
        break;
    case 'A':
        mC_IconName = "ASI OUTPUT";
        pins = 2;
        break;
    case 'N':
        mC_IconName = SpecialName(letter, number);
        pins = 2;
        break;
    case 'B':
        // The letter B serves both directions, so the flag decides the name and the pin count.
        mC_IconName = outputFlag ? "OUTPUT S" : "INPUT S";
        pins = outputFlag ? 2 : 1;
        break;
    // An unlisted letter gives a signal without pins or a name.
    default: pins = 0; break;
    }
    // Two pins mean an output signal, whose pin 1 is the one mfi_GetOutputPinNumber reports.
    mb_OutputSignal = pins == 2 ? 1 : 0;
    mf_BuildPins(pins, 0);
}

int CMidSig::mfi_GetOutputPinNumber() const
{
    switch (mui_DevLetter) {
    case 'A': case 'N': case 'O': case 'P': return 1;
    case 'B': return mb_OutputSignal ? 1 : 0;
    case 'E': case 'K': case 'M': return 0;
    case 'I':
    case 'J': {
        // Only a binary input has a bit output; an analog one, whose pin 0 is a word pin, answers
        // -1 here and 0 in mfi_GetWordOutputPinNumber.
        const CMidPin* pin = mfpC_GetPinObj(0);
        return pin && !pin->mfb_IsWordPin() ? 0 : -1;
    }
    default: return -1;
    }
}

int CMidSig::mfi_GetWordOutputPinNumber() const
{
    if (mui_DevLetter != 'I' && mui_DevLetter != 'J')
        return -1;
    const CMidPin* pin = mfpC_GetPinObj(0);
    return pin && pin->mfb_IsWordPin() ? 0 : -1;
}

int CMidSig::mfi_Compare(CZNTBlockItem* block)
{
    if (const int base = mfi_BaseCheck(*block))
        return base;
    const auto* sig = dynamic_cast<const CZNTSig*>(block);
    if (!sig)
        return 2;
    // An input signal on the diagram matches on the device type alone, while an output signal also
    // needs this object to have been built as an output.
    if (sig->mfb_IsInputSignal() || (sig->mfb_IsOutputSignal() && mb_OutputSignal == 1))
        return 0;
    return 2;
}

void CMidSig::mf_SetAnalogSignalType(int type)
{
    // Types other than 1 and 2 give the DC name that the constructor also sets.
    mC_IconName = type == 1 ? "ANALOG INPUT TC" : type == 2 ? "ANALOG INPUT PT100" : "ANALOG INPUT DC";
}

CMidUnknown::CMidUnknown(int id, unsigned letter, unsigned number, int length, const std::uint8_t* bytes)
    : CMidBlockItem(id)
{
    mui_DevLetter = letter;
    mui_DevNumber = number;
    // QByteArray copies the bytes, so the caller's buffer need not outlive this object. A null
    // pointer or a length of 0 or less leaves the record empty.
    if (length > 0 && bytes)
        mpB_RawRecord = QByteArray(reinterpret_cast<const char*>(bytes), length);
}

// Numbers above 1000 mark items of a control display: 1005 becomes number 5 with the special setup
// below, while 1000 itself stays an ordinary number. The lookup result is dereferenced unchecked,
// so the Display row must stay in kMidKinds.
CMidFuncDisplay::CMidFuncDisplay(int id, unsigned number)
    : CMidFunc<DisplayValues>(id, number > 1000 ? number - 1000 : number, *FindMidKind(TypeCode::Mid(TypeCode::Display)))
{
    if (number > 1000) {
        // Such an item has no pin objects, although mw_NoPins is set to 1.
        mC_PinArray.clear();
        mw_NoPins = mw_CDPItem = 1;
        mv.head.windowId = -12; // an item of a control-display screen
    }
}

CMidFuncRTC::CMidFuncRTC(int id, unsigned number, int imageType)
    : CMidFunc<TimeSwitchValues>(id, number, *FindMidKind(TypeCode::Mid(TypeCode::RTC)))
{
    mi_ImageType = imageType;
    // Image types 0 to 2 leave a single pin slot, so the word pin 1 of the kind's row is dropped.
    if (imageType >= 0 && imageType <= 2)
        mC_PinArray.resize(1);
}

// Keeps the rows in two forms, as row objects for mfi_CompareTime and as plain values in mv. Both
// are replaced together so that they stay in step.
void CMidFuncRTC::mf_SetRows(std::vector<TimeSwitchRow> rows)
{
    mC_RowArray.clear();
    for (const TimeSwitchRow& row : rows)
        mC_RowArray.push_back(std::make_unique<CZNTrtcRowInfo>(RowInfoOf(row)));
    // Has to follow the loop, since the move empties rows.
    mv.rows = std::move(rows);
}

// Returns the code of the first difference, in the order type, day or date, on/off, hour, minute.
// Two weekly rows that differ only in 7:30 against 7:45 give 9; if their weekdays differ too, the
// result is 3.
int CMidFuncRTC::mfi_CompareTime(const CZNTrtcRowInfo& block, const CZNTrtcRowInfo& mid)
{
    if (block.m_nRowType != mid.m_nRowType)
        return 1;
    // The types are equal by now, so testing one row is enough to choose which fields count.
    if (block.m_nRowType == 0) {
        if (block.m_nWeekOfMonth != mid.m_nWeekOfMonth)
            return 2;
        if (block.m_nWeekDay != mid.m_nWeekDay)
            return 3;
    } else {
        if (block.m_nYear != mid.m_nYear)
            return 4;
        if (block.m_nMonth != mid.m_nMonth)
            return 5;
        if (block.m_nDay != mid.m_nDay)
            return 6;
    }
    if (block.m_nOnOff != mid.m_nOnOff)
        return 7;
    return block.m_nHour != mid.m_nHour ? 8 : block.m_nMinute != mid.m_nMinute ? 9 : 0;
}
