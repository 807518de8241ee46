#pragma once
// The intermediate form of a program read back from a controller: one object
// per decoded block or signal and one per wire. Each mirrors its diagram
// counterpart (icon name, device, pins in the same order) and carries the
// values its record holds in the same struct the encoder writes from, so a
// block and its decoded object compare through one description.
#include "kinds/typecodes.h"
#include "forge/blockrecords.h"
#include "forge/recordlayout.h"
#include "model/rtcrowinfo.h"

#include <QByteArray>

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

class CZNTBlockItem;

namespace kal::forge {

// Device letters that exist only while decoding.
inline constexpr unsigned kLetterAnalog = 0x4149;    // 'A','I': an input's analog value
inline constexpr unsigned kLetterParameter = 0x4944; // 'I','D': a parameter of a block
inline constexpr int kMidUnknownType = TypeCode::MidUnknown;

} // namespace kal::forge

class CMidPin {
public:
    unsigned IsA() const { return TypeCode::Mid(TypeCode::Pin); }
    void mf_SetPinConnect() { mb_Connected = 1; }
    void mf_SetDependDevice(unsigned letter, unsigned number)
    {
        mui_DependLetter = letter;
        mui_DependNumber = number;
    }
    bool mfb_GetDependDevice(unsigned& letter, unsigned& number) const
    {
        letter = mui_DependLetter;
        number = mui_DependNumber;
        return letter != 0;
    }
    void mf_AXtoX()
    {
        if (mui_DependLetter == kal::forge::kLetterAnalog)
            mui_DependLetter = 'I';
    }
    bool mfb_IsWordPin() const { return mb_WordPin != 0; }
    void mf_SetWordBit(int word) { mb_WordPin = word; }

    int mb_Connected = 0;
    unsigned mui_DependLetter = 0;
    unsigned mui_DependNumber = 0;
    int mb_WordPin = 0;
};

class CMidBlockItem;

class CMidConnect {
public:
    CMidConnect() = default;
    explicit CMidConnect(int id) : mi_ConnectId(id) {}
    unsigned IsA() const { return TypeCode::Mid(TypeCode::Connect); }
    void mf_BondPin(CMidBlockItem* from, int fromPin, CMidBlockItem* to, int toPin);
    // The far end of the wire seen from the device given; the source end for
    // a device on neither end.
    void mf_GetConnectDeviceInfo(unsigned letter, unsigned number, unsigned& otherLetter, unsigned& otherNumber) const;

    int mi_ConnectId = -1;
    unsigned mui_FromLetter = 0, mui_FromNumber = 0;
    int mi_FromPin = 0;
    unsigned mui_ToLetter = 0, mui_ToNumber = 0;
    int mi_ToPin = 0;
    int mi_FromBlockId = -1;
    int mi_ToBlockId = -1;
};

class CMidBlockItem {
public:
    explicit CMidBlockItem(int id) : mi_ObjectId(id) {}
    virtual ~CMidBlockItem() = default;
    CMidBlockItem(const CMidBlockItem&) = delete;
    CMidBlockItem& operator=(const CMidBlockItem&) = delete;

    virtual unsigned IsA() const { return TypeCode::Mid(TypeCode::BlockItem); }
    // The value kind a controller parameter code of this block stands for.
    virtual int mfi_GetInputParameter(int /*code*/) const { return 0; }
    virtual int mfi_GetOutputPinNumber() const { return -1; }
    virtual int mfi_GetWordOutputPinNumber() const { return -1; }
    // 0 when the diagram block holds what this object holds, else the code of
    // the first difference.
    virtual int mfi_Compare(CZNTBlockItem* block);

    void mf_SetNoOfPins(int count);
    void mf_AddPin(int index, CMidPin* pin);
    int mfi_GetNoOfPins() const { return int(mC_PinArray.size()); }
    CMidPin* mfpC_GetPinObj(int index) const;
    CMidPin* mfpC_GetOutputPinObj() const { return mfpC_GetPinObj(mfi_GetOutputPinNumber()); }

    int mi_ObjectId;
    int mi_LinkedId = -1;
    QByteArray mC_IconName;
    unsigned mui_DevLetter = 0;
    unsigned mui_DevNumber = 0;
    int mi_DevType = 0;
    // The controller type of the image the object was decoded from (raised
    // to the expansion variant where the image has expansion devices): its
    // comparisons follow that type's series.
    int mi_ImageType = 0;
    std::vector<std::unique_ptr<CMidPin>> mC_PinArray;

protected:
    // Pins 0..count-1, the word pins by bit in wordMask.
    void mf_BuildPins(int count, unsigned wordMask);
    int mfi_BaseCheck(const CZNTBlockItem& block) const;
};

class CMidSig : public CMidBlockItem {
public:
    CMidSig(int id, unsigned letter, unsigned number, int outputFlag, int inputType);
    unsigned IsA() const override { return TypeCode::Mid(TypeCode::Sig); }
    int mfi_GetOutputPinNumber() const override;
    int mfi_GetWordOutputPinNumber() const override;
    int mfi_Compare(CZNTBlockItem* block) override;
    void mf_SetAnalogSignalType(int type);

    int mb_OutputSignal = 0;
};

// A record of a kind this program does not know, kept as its bytes.
class CMidUnknown : public CMidBlockItem {
public:
    CMidUnknown(int id, unsigned letter, unsigned number, int length, const std::uint8_t* bytes);
    unsigned IsA() const override { return kal::forge::kMidUnknownType; }
    int mfi_Compare(CZNTBlockItem*) override { return 0; }

    QByteArray mpB_RawRecord;
};

namespace kal::forge {

// What a decoded block kind looks like from outside: its type code, icon
// name, pins and output pins.
struct MidKind {
    unsigned typeCode;
    const char* iconName;
    int pins;
    unsigned wordPins; // bit i set: pin i is a word pin
    int bitOut;
    int wordOut;
};

const MidKind* FindMidKind(unsigned typeCode);
// The value kind that parameter `code` of a block kind stands for; 0 none.
// The inverse, per kind, of GetWordParameter.
int InputParameterOf(unsigned typeCode, int code);

// A decoded kind's values against a diagram block's, in the order the
// controller keeps them: 0 when equal, else the code of the first
// difference. `plcType` is the controller type of the image read back.
template <Described V> int CompareMid(const V& mid, const V& block, unsigned typeCode, int plcType)
{
    return CompareRecord(mid, block, typeCode, plcType);
}
// The item a difference in the first display password reports, the next two
// following it; 0 when the comparison of the display has no passwords: only
// a second-series display whose value, date or time is behind the key
// combination has them, after its key level and a value's ratio.
int DisplayPasswordItem(const DisplayValues& mid, int plcType);

// The values of a diagram block of the kind V, read as the encoder reads
// them; false when the block is not of a kind code generation reads so.
// Every described kind has its own: a kind without one does not compile,
// rather than verify taking each of its blocks for a different one.
bool DiagramValues(CZNTBlockItem& block, PinsValues& out);
bool DiagramValues(CZNTBlockItem& block, BoolValues& out);
bool DiagramValues(CZNTBlockItem& block, SetResetValues& out);
bool DiagramValues(CZNTBlockItem& block, DelayValues& out);
bool DiagramValues(CZNTBlockItem& block, RetTimerValues& out);
bool DiagramValues(CZNTBlockItem& block, OneShotValues& out);
bool DiagramValues(CZNTBlockItem& block, PulseValues& out);
bool DiagramValues(CZNTBlockItem& block, FlickerValues& out);
bool DiagramValues(CZNTBlockItem& block, CounterValues& out);
bool DiagramValues(CZNTBlockItem& block, DelayAltValues& out);
bool DiagramValues(CZNTBlockItem& block, DelayOneShotValues& out);
bool DiagramValues(CZNTBlockItem& block, RandomOneShotValues& out);
bool DiagramValues(CZNTBlockItem& block, ArithValues& out);
bool DiagramValues(CZNTBlockItem& block, FormulaValues& out);
bool DiagramValues(CZNTBlockItem& block, CompareValues& out);
bool DiagramValues(CZNTBlockItem& block, Compare3Values& out);
bool DiagramValues(CZNTBlockItem& block, GainValues& out);
bool DiagramValues(CZNTBlockItem& block, AnalogOutputValues& out);
bool DiagramValues(CZNTBlockItem& block, PidValues& out);
bool DiagramValues(CZNTBlockItem& block, PwmValues& out);
bool DiagramValues(CZNTBlockItem& block, SpeedDetectValues& out);
bool DiagramValues(CZNTBlockItem& block, UDCounterValues& out);
bool DiagramValues(CZNTBlockItem& block, DisplayValues& out);
bool DiagramValues(CZNTBlockItem& block, ControlDisplayValues& out);
bool DiagramValues(CZNTBlockItem& block, CallDetectValues& out);
bool DiagramValues(CZNTBlockItem& block, SmrValues& out);
bool DiagramValues(CZNTBlockItem& block, SmsValues& out);
bool DiagramValues(CZNTBlockItem& block, TimeSwitchValues& out);

// The values a block takes over from a decoded object of a described kind,
// in the order the block lists them; false for any other object and for a
// kind that lists none.
bool ListedValuesOf(const CMidBlockItem* item, std::vector<qint64>& values);
// The word inputs of a decoded object of a described kind, in its table's
// order; false for any other object and for a kind that has none.
bool WordInputsOf(const CMidBlockItem* item, std::vector<_compareInput>& inputs);

// A row of a record as the block keeps it; a date row keeps the week flags
// of a new row.
CZNTrtcRowInfo RowInfoOf(const TimeSwitchRow& row);

// A relative SMS validity code as the dialog shows it: minutes or days, and
// hours or weeks (`longUnits`: days and weeks).
struct SmsValidityParts {
    int minDay = 0;
    int hourWeek = 0;
    bool longUnits = false;
};
SmsValidityParts DecodeSmsValidity(int code);

} // namespace kal::forge

// A decoded block: letter 'B', its kind's pins, and the values of its record.
template <class V>
class CMidFunc : public CMidBlockItem {
public:
    CMidFunc(int id, unsigned number, const kal::forge::MidKind& kind) : CMidBlockItem(id), m_kind(&kind)
    {
        mui_DevLetter = 'B';
        mui_DevNumber = number;
        mi_DevType = kind.typeCode == TypeCode::Mid(TypeCode::Gain) ? 1 : 0;
        mC_IconName = kind.iconName;
        mf_BuildPins(kind.pins, kind.wordPins);
        mv.head = {id, 'B', number, 0};
    }
    unsigned IsA() const override { return m_kind->typeCode; }
    int mfi_GetInputParameter(int code) const override { return kal::forge::InputParameterOf(IsA(), code); }
    int mfi_GetOutputPinNumber() const override { return m_kind->bitOut; }
    int mfi_GetWordOutputPinNumber() const override { return m_kind->wordOut; }
    int mfi_Compare(CZNTBlockItem* block) override
    {
        if (const int base = mfi_BaseCheck(*block))
            return base;
        V diagram;
        if (!kal::forge::DiagramValues(*block, diagram))
            return 1;
        return mfi_CompareValues(diagram);
    }
    // Against the values of a block read elsewhere (kinds without a block class).
    int mfi_CompareValues(const V& diagram) const
    {
        return kal::forge::CompareMid(mv, diagram, IsA(), mi_ImageType);
    }

    V mv;

protected:
    const kal::forge::MidKind* m_kind;
};

namespace kal::forge {

// Calls `f(layout, mid)` with the decoded object `item` of a described kind
// and its kind's layout; false, and no call, for any other object.
template <class Item, class F> bool VisitDescribed(Item* item, F&& f)
{
    return [&]<class... V>(std::tuple<V...>*) {
        const auto visit = [&]<class W>(W*) {
            using Mid = std::conditional_t<std::is_const_v<Item>, const CMidFunc<W>, CMidFunc<W>>;
            auto* mid = dynamic_cast<Mid*>(item);
            const RecordLayout<W>* layout = mid ? LayoutOfType<W>(mid->IsA() - TypeCode::MidOffset) : nullptr;
            if (layout)
                f(*layout, *mid);
            return layout != nullptr;
        };
        return (visit(static_cast<V*>(nullptr)) || ...);
    }(static_cast<DescribedValues*>(nullptr));
}

} // namespace kal::forge

// Displays keep a few header words and the mode word besides their values.
class CMidFuncDisplay : public CMidFunc<kal::forge::DisplayValues> {
public:
    // Numbers above 1000 build a pinless item of a control-display screen.
    CMidFuncDisplay(int id, unsigned number);
    // The values, then the program's display passwords where the display is
    // behind the key combination.
    int mfi_Compare(CZNTBlockItem* block) override;
    std::uint16_t mw_Mode = 0;
    std::uint16_t mw_NoPins = 0;
    std::uint16_t mw_CDPItem = 0;
    std::array<std::uint16_t, 3> mw_Password{0xFFFF, 0xFFFF, 0xFFFF};
    unsigned mui_Ratio1 = 0;
    int mi_FormatBits = 0;
};

// The time switch has a word output even where it has no word pin.
class CMidFuncRTC : public CMidFunc<kal::forge::TimeSwitchValues> {
public:
    // A first-series image's time switch has no word output pin.
    CMidFuncRTC(int id, unsigned number, int imageType);
    // The decoded rows as the block keeps them.
    void mf_SetRows(std::vector<kal::forge::TimeSwitchRow> rows);
    // One row of the diagram against one decoded: 0 equal, else 1..9 naming
    // the first difference (type, weeks, days, year, month, day, action,
    // hour, minute).
    static int mfi_CompareTime(const CZNTrtcRowInfo& block, const CZNTrtcRowInfo& mid);

    std::vector<std::unique_ptr<CZNTrtcRowInfo>> mC_RowArray;
};

// The SMS block also carries the program's SMS settings as read: the five
// address fields (SMS centre, gateway, destinations 1 to 3) and the validity.
class CMidFuncGSMSMS : public CMidFunc<kal::forge::SmsValues> {
public:
    CMidFuncGSMSMS(int id, unsigned number)
        : CMidFunc(id, number, *kal::forge::FindMidKind(TypeCode::Mid(TypeCode::GSMSMS)))
    {
    }
    // The values, then the program's SMS settings: the five address fields
    // (20) and the validity code (21).
    int mfi_Compare(CZNTBlockItem* block) override;
    unsigned mui_ValidVal = 0;
    std::array<std::array<std::uint8_t, 16>, 5> mB_Address{};
};

using CMidFuncBool = CMidFunc<kal::forge::BoolValues>;
using CMidFuncSetReset = CMidFunc<kal::forge::SetResetValues>;
using CMidFuncDelay = CMidFunc<kal::forge::DelayValues>;
using CMidFuncOneShot = CMidFunc<kal::forge::OneShotValues>;
using CMidFuncPulse = CMidFunc<kal::forge::PulseValues>;
using CMidFuncFlicker = CMidFunc<kal::forge::FlickerValues>;
using CMidFuncCounter = CMidFunc<kal::forge::CounterValues>;
using CMidFuncCompare = CMidFunc<kal::forge::CompareValues>;
using CMidFuncGain = CMidFunc<kal::forge::GainValues>;
using CMidFuncSchmitt = CMidFunc<kal::forge::Compare3Values>; // the zone compare too
using CMidFuncGate = CMidFunc<kal::forge::PinsValues>;        // AND .. NOT, shift, toggle
using CMidFuncRetTimer = CMidFunc<kal::forge::RetTimerValues>;
using CMidFuncUDCounter = CMidFunc<kal::forge::UDCounterValues>;
using CMidFuncDelayedAlt = CMidFunc<kal::forge::DelayAltValues>;
using CMidFuncDelayedOneShot = CMidFunc<kal::forge::DelayOneShotValues>;
using CMidFuncRandomOneShot = CMidFunc<kal::forge::RandomOneShotValues>;
using CMidFuncSpeedDetect = CMidFunc<kal::forge::SpeedDetectValues>;
using CMidFuncPulseWidMod = CMidFunc<kal::forge::PwmValues>;
using CMidFuncArith = CMidFunc<kal::forge::ArithValues>; // addition .. division
using CMidFuncCalculation = CMidFunc<kal::forge::FormulaValues>;
using CMidFuncPID = CMidFunc<kal::forge::PidValues>;
using CMidFuncAnalogOutput = CMidFunc<kal::forge::AnalogOutputValues>;
using CMidFuncSMR = CMidFunc<kal::forge::SmrValues>;
using CMidFnCallDetect = CMidFunc<kal::forge::CallDetectValues>;
using CMidFuncControlDisplay = CMidFunc<kal::forge::ControlDisplayValues>;
