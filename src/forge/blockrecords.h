#pragma once
// The values each kind of block record carries, as plain structs, and one
// pure encoder per kind that writes the record into a buffer. The structs are
// filled from the diagram's blocks (blockvalues.cpp) and read by the simulator
// builders as well, so both see one description of a block.
#include "forge/devicerefs.h"
#include "model/compareinput.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace kal::forge {

// Error codes of code generation.
enum CodeError : int {
    kErrFbdData = 100,
    kErrTooLarge = 101,
    kErrBlockNumber = 102,
    kErrBoolExpr = 103,
    kErrTooManyRows = 104,
    kErrDisplayText = 105,
    kErrAnalogSignal = 106,
    kErrGainInput = 109,
    kErrFormula = 110,
};

// What every encoder needs to know besides the block: the controller type of
// the image, the open program's type (expansion numbering) and the error
// raised by the encoder, 0 for none.
struct EncodeContext {
    int plcType = 0;
    int targetType = 0;
    int error = 0;
};

// The far end of the wire on one pin.
struct PinSource {
    unsigned letter = 0;
    unsigned number = 0;
    int sourceId = -1; // object id of the device there
    bool wired = false;
};

// The block itself.
struct RecordHead {
    int objectId = 0;
    unsigned letter = 0;
    unsigned number = 0;
    int windowId = 0;
};

struct SignalValues {
    RecordHead head;
    bool outputSide = false; // pin 0 is an input pin: the signal is driven from the diagram
    PinSource source{};      // pin 0
    bool pin1Wired = false;
    bool analog = false;
    QByteArray iconName{};
};

// Blocks whose record holds only pin references: AND, NAND, OR, NOR, XOR,
// NOT, shift, and the toggle with its keep-state option.
struct PinsValues {
    RecordHead head;
    std::array<PinSource, 4> in{};
    int keepState = 0; // toggle only
};

struct BoolValues {
    RecordHead head;
    std::array<PinSource, 4> in{};
    QByteArray expression;
};

struct SetResetValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int priority = 0;
    int retentive = 0;
};

struct DelayValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    unsigned timeUnit = 2;
    unsigned onDelay = 0;
    unsigned offDelay = 0;
};

struct RetTimerValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int mode = 0; // 0 hour:minute, else minute:second
    unsigned hour = 0, minute = 0, minute2 = 0, second = 0;
};

struct OneShotValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int resetOption = 0;
    unsigned timeUnit = 2;
    unsigned time = 0;
};

struct PulseValues {
    RecordHead head;
    PinSource in;
    unsigned option = 0;
};

struct FlickerValues {
    RecordHead head;
    PinSource in;
    unsigned timeUnit = 2;
    unsigned onTime = 0, offTime = 0;
    unsigned mode = 0, count = 0;
};

struct CounterValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    unsigned count = 0;
};

struct DelayAltValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int timeUnit = 1;
    unsigned delay = 0;
};

struct DelayOneShotValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int timeUnit = 1;
    unsigned delay = 0, oneShot = 0;
    int delayStart = 0;
};

struct RandomOneShotValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int timeUnit = 1;
    unsigned upper = 0, lower = 0;
    int storedOneShot = 0;
};

// One time-switch row: weekly (kind 0) or dated; year 2054 repeats.
struct TimeSwitchRow {
    int kind = 0;
    int on = 0;
    int year = 2054, month = 0, day = 0;
    std::array<int, 7> weekday{}; // Sunday first
    std::array<int, 5> week{};
    int hour = 0, minute = 0;
};

struct TimeSwitchValues {
    RecordHead head;
    int maintenance = 0;
    std::vector<TimeSwitchRow> rows{};
};

struct CompareValues {
    RecordHead head;
    std::array<PinSource, 3> in{}; // bit input, then the pins of A and B
    unsigned op = 0;
    _compareInput a{}, b{};
};

// Zone compare (with its output mode) and Schmitt trigger.
struct Compare3Values {
    RecordHead head;
    std::array<PinSource, 4> in{}; // bit input, then the pins of A, B, C
    unsigned option = 0;
    _compareInput a, b, c;
};

struct UDCounterValues {
    RecordHead head;
    std::array<PinSource, 5> in{}; // four bit inputs, the set count's pin
    _compareInput setCount;
};

struct SpeedDetectValues {
    RecordHead head;
    std::array<PinSource, 3> in{};
    unsigned period = 0;
    unsigned currentSpeed = 0;
    _compareInput a, b;
};

struct PwmValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    unsigned period = 0;
    _compareInput a;
};

// Addition, subtraction, multiplication and division.
struct ArithValues {
    RecordHead head;
    std::array<PinSource, 3> in{}; // bit input, then the pins of A and B
    _compareInput a, b;
    int result = 0, remainder = 0;
};

struct FormulaValues {
    RecordHead head;
    std::array<PinSource, 5> in{};
    std::array<_compareInput, 4> inputs{};
    QByteArray formula{};
    QByteArray postfix{};
    int stackTop = 0;
};

struct GainValues {
    RecordHead head;
    std::array<PinSource, 2> in{}; // bit input, analog input
    int numerator = 1, denominator = 1, offset = 0, negativeClamp = 0, positiveClamp = 0;
};

struct AnalogOutputValues {
    RecordHead head;
    std::array<PinSource, 3> in{}; // the value's pin, then two bit inputs
    _compareInput a;
    int channel = 0;
};

struct PidValues {
    RecordHead head;
    std::array<PinSource, 3> in{};
    int direction = 0, response = 0, afterAutoTuning = 0;
    _compareInput sv, pv;
    int sampling = 0, proportionalGain = 0, integration = 0, derivative = 0, derivativeGain = 0;
    int noiseFilter = 0, upperLimit = 0, lowerLimit = 0, autoTuning = 0;
};

struct DisplayValues {
    RecordHead head;
    PinSource in{};        // pin 0
    bool wordWired = false; // pin 1
    int wordSourceId = -1;
    _compareInput word{};
    unsigned x = 0, y = 0, length = 0, barLength = 0;
    unsigned textDateTime = 0, fixedFlickerScroll = 0, flickerVal = 0, scrollVal = 0;
    unsigned ratio = 1, level = 1, stime = 1;
    int gmax = 0, gmin = 0;
    int option = 0, keyCombination = 0, barGraph = 0;
    int displayFlag = 1;
    unsigned controlDisplay = 0;
    QByteArray text{};
    bool inDisplayManager() const { return head.windowId == -12; }
};

struct ControlDisplayValues {
    RecordHead head;
    std::array<int, 4> keys{166, 166, 166, 166};
    std::array<int, 4> targets{};
    int firstScreen = 0;
    int displayCount = 0;
    // Display-block numbers with their copy flags, ended by a zero number.
    std::vector<std::pair<int, int>> displays{};
};

struct SmsValues {
    RecordHead head;
    PinSource in{};
    int destination = 1;
    QByteArray email{};
};

struct CallDetectValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int maintenance = 0, retentive = 0;
    int ringNumber = 0;
    QByteArray phone{};
};

struct SmrValues {
    RecordHead head;
    std::array<PinSource, 2> in{};
    int maintenance = 0, retentive = 0, acknowledge = 0, wordOutput = 0;
    QByteArray phone{};
    int maxValue = 0, minValue = 0;
    int validity = 0;
    int currentOutput = 0;
    QByteArray wordChange{}, bitOn{}, bitOff{};
    QByteArray commandText() const { return wordOutput == 1 ? wordChange : bitOn + bitOff; }
};

// The text a record carries: without trailing blanks (tabs are kept). The
// comparison with a diagram trims the same way, so that a diagram always
// equals its own image.
QByteArray RightTrimmed(QByteArray text);
// An expression as a record carries it: without any blank.
QByteArray Squeezed(QByteArray text);

// The record kind of a signal, which no layout describes.
inline constexpr int kSignalRecordKind = 15;

// ---- encoders: each writes the record at `dest` and returns its length, or
// 0 for no record (ctx.error tells whether that is a failure).
int EncSIG(const SignalValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncBOOL(const BoolValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncSETRESET(const SetResetValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncDELAY(const DelayValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncRetTimer(const RetTimerValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncONESHOT(const OneShotValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncPULSE(const PulseValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncALT(const PinsValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncFLICKER(const FlickerValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncCOUNTER(const CounterValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncDELAYEDALT(const DelayAltValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncDELAYEDONESHOT(const DelayOneShotValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncRANDOMONESHOT(const RandomOneShotValues& v, EncodeContext& ctx, std::uint8_t* dest);
// AND, NAND, OR, NOR, XOR, NOT and shift by their type code.
int EncGATE(unsigned typeCode, const PinsValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncRTC(const TimeSwitchValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncCOMPARE(const CompareValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncZONECMP(const Compare3Values& v, EncodeContext& ctx, std::uint8_t* dest);
int EncSCHMITT(const Compare3Values& v, EncodeContext& ctx, std::uint8_t* dest);
int EncUDCounter(const UDCounterValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncSPEEDDETECT(const SpeedDetectValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncPULSEWIDMOD(const PwmValues& v, EncodeContext& ctx, std::uint8_t* dest);
// Addition, subtraction, multiplication and division by their type code.
int EncARITH(unsigned typeCode, const ArithValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncCALCULATION(const FormulaValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncGAIN(const GainValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncANALOGOUTPUT(const AnalogOutputValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncPID(const PidValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncDISPLAY(const DisplayValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncCONTROLDISPLAY(const ControlDisplayValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncGSMSMS(const SmsValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncCD(const CallDetectValues& v, EncodeContext& ctx, std::uint8_t* dest);
int EncSMR(const SmrValues& v, EncodeContext& ctx, std::uint8_t* dest);

// Time-switch row words; 0 when a field is out of range.
int SetBinaryWeek(const TimeSwitchRow& row, std::uint8_t dest[4]);
int SetBinaryDate(const TimeSwitchRow& row, std::uint8_t dest[4]);

// The 16-byte telephone-number field; false when the number has more
// digits than the field holds.
bool EncodePhoneNumber(const QByteArray& text, std::uint8_t dest[16]);
int mf_ChartoInt(char c);

// Expression checks: trim the caller's text; 0 and the error in ctx when
// the text is refused.
int mfi_CheckBOOLexp(QByteArray& text, EncodeContext& ctx);
int mfi_CheckCalcformula(QByteArray& text, EncodeContext& ctx);

} // namespace kal::forge
