// The code size of a program estimated from its blocks alone: it runs after
// every edit, so it reads each block once and builds nothing.
#include "forge/encode.h"

#include "appstate/zntapp.h"
#include "blocks/arith/calculation.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "blocks/logic/funcbool.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/controldisplay.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/virtualdevice.h"

namespace {
// Record lengths that do not depend on a block's settings.
int FixedEstimate(unsigned typeCode)
{
    // A kind missing from this list adds nothing to the total, so a new kind with a
    // settings-independent record needs its length entered here.
    switch (typeCode) {
    case TypeCode::SetReset: return 14;
    case TypeCode::Delay: case TypeCode::Flicker: case TypeCode::Schmitt: case TypeCode::And: case TypeCode::Nand:
    case TypeCode::Or: case TypeCode::Nor: case TypeCode::RetTimer: case TypeCode::RandomOneShot: case TypeCode::Shift:
    return 19;
    case TypeCode::OneShot: case TypeCode::Compare: case TypeCode::AnalogOutput: return 17;
    case TypeCode::Pulse: return 11;
    case TypeCode::Alt: case TypeCode::XOr: return 13;
    case TypeCode::Counter: case TypeCode::DelayAlt: case TypeCode::PWM: return 16;
    case TypeCode::Gain: return 28;
    case TypeCode::ZoneCmp: case TypeCode::DelayOneShot: case TypeCode::Addition: case TypeCode::Subtraction:
    case TypeCode::Multiplication: case TypeCode::Division: return 20;
    case TypeCode::Not: return 10;
    case TypeCode::UDCounter: return 22;
    case TypeCode::SpeedDetect: return 25;
    case TypeCode::PID: return 52;
    case TypeCode::CallDetect: return 30;
    default: return 0;
    }
}

bool IsWired(const CZNTBlockItem& block, int pin)
{
    // The letter and number are dropped; the answer is just whether a device is connected to the
    // pin.
    unsigned letter = 0, number = 0;
    return block.mfb_GetConnectDeviceInfo(pin, letter, number);
}

// A signal's record, and whether it counts as an input signal.
int SignalEstimate(const CZNTBlockItem& signal, bool& input)
{
    const unsigned letter = signal.mfui_GetDeviceLetter();
    // Signals outside window 0 take no code, except those with letter B, which follow the rules
    // below wherever they lie.
    if (signal.mfi_GetWndId() != 0 && letter != 'B')
        return 0;
    const CZNTPin* pin0 = signal.mfpC_GetPinObj(0);
    // An input on pin 0 means the signal receives a value. A wire on pin 0 or 1 then costs a
    // record of 10; unwired, the letters O and P cost nothing while other letters still cost 10.
    if (pin0 && pin0->mfb_IsInputPin()) {
        if (IsWired(signal, 0) || IsWired(signal, 1))
            return 10;
        return letter == 'O' || letter == 'P' ? 0 : 10;
    }
    if (letter == 'B')
        return 10;
    // Reached without an input on pin 0 and with a letter other than B: the signal costs no code,
    // and the caller counts it through this flag instead.
    input = true;
    return 0;
}

QByteArray RightTrimmed(QByteArray text)
{
    // Spaces go from the end alone; leading spaces stay and count towards the record.
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// A display's record: a value, a text or a date or time, by series and by
// where the display lies (a sheet or a screen of the display manager).
int DisplayEstimate(CZNTFuncDisplay& display, int type)
{
    const bool option = display.mfui_GetTextDateTimeOpt() != 0;
    const int text = int(RightTrimmed(display.mfC_GetText()).size());
    // For types 0 to 2 a wired pin 1 gives a flat 16, whatever the text. Otherwise the trimmed
    // text adds its length unless a date or time option is set: a two-character text followed by
    // spaces gives 15.
    if (type >= 0 && type <= 2) {
        if (IsWired(display, 1))
            return 16;
        return option ? 13 : 13 + text;
    }
    if (type < 3 || type > 9)
        return 0;
    const _compareInput& input = *display.mfps_GetWordInput();
    // On the display manager's window the word input's source type, B or I, tells that a value is
    // shown; elsewhere a wire on pin 1 tells it.
    const bool value = display.mfi_GetWndId() == CFBDDoc::kDispManagerWndId ? input.mi_SourceType == 'B' || input.mi_SourceType == 'I'
                                                     : IsWired(display, 1);
    // A value's record ignores the text: it is 23 when the second check option is set and mi_Value
    // is not 46, else 17.
    if (value)
        return input.mi_Value == 46 ? 17 : display.mfb_GetCheckOption2() ? 23 : 17;
    // The text base is 16 here, not 13: five characters give 21.
    return option ? 14 : 16 + text;
}

// A remote command's record carries the command texts of its output kind.
int RemoteCommandEstimate(const CZNTFnSMR& smr)
{
    // Status 1 carries the word-change text alone; another status carries the on and off texts
    // together, so 6 and 7 bytes give 37 + 13 = 50. Spaces in them count.
    const QByteArray commands = smr.mf_GetBitOutputStatus() == 1 ? smr.mf_GetWordChange()
                                                                 : smr.mf_GetBitOn() + smr.mf_GetBitOff();
    return 37 + int(commands.size());
}

int Estimate(CZNTBlockItem& block, bool& input, int type)
{
    switch (block.IsA()) {
    case TypeCode::Sig:
        return SignalEstimate(block, input);
    case TypeCode::FuncBool:
        // Spaces around the expression are not counted: an expression of three characters gives 22
        // however it is padded.
        return 19 + int(static_cast<const CZNTFuncBool&>(block).mfC_GetLogicalExp().trimmed().size());
    case TypeCode::Calculation:
        return 30 + int(static_cast<const CZNTFuncCalculation&>(block).mfs_GetFormula().trimmed().size());
    case TypeCode::ControlDisplay:
        // The cast is checked, so a block with this type code but another class counts 0 instead
        // of being misread. A DP count of 4 gives 32 + 12 = 44.
        if (auto* cd = dynamic_cast<CZNTControlDisplay*>(&block))
            return 32 + 3 * cd->mfi_GetDPCountFromDlg(int(cd->mfui_GetDeviceNo()));
        return 0;
    case TypeCode::Display:
        if (auto* display = dynamic_cast<CZNTFuncDisplay*>(&block))
            return DisplayEstimate(*display, type);
        return 0;
    case TypeCode::GSMSMS:
        if (const auto* sms = dynamic_cast<const CZNTFuncGSMSMS*>(&block))
            return 12 + int(sms->mfC_GetEMail().trimmed().size());
        return 0;
    case TypeCode::SMR:
        if (const auto* smr = dynamic_cast<const CZNTFnSMR*>(&block))
            return RemoteCommandEstimate(*smr);
        return 0;
    case TypeCode::RTC:
        // Three rows give 8 + 12 = 20.
        if (const auto* rtc = dynamic_cast<const CZNTFuncRTC*>(&block))
            return 8 + 4 * rtc->mfi_GetRowCount();
        return 0;
    default:
        return FixedEstimate(block.IsA());
    }
}
} // namespace

// Sums the estimates in one pass and clears codeInfo first, so nothing carries over from an
// earlier call. The total is both stored and returned, and mb_CodeFits keeps the verdict in the
// encoder. Both program and codeInfo must be non-null.
int CEncode::mfi_CalcCodeSize(const __UserProgramInfo* program, CZNTBlockMap& blocks, CZNTConnectMap&, __CodeInfo* codeInfo)
{
    *codeInfo = __CodeInfo{};
    const int type = program->mi_TargetPLC;
    for (const auto& entry : blocks) {
        CZNTBlockItem& block = *entry.value;
        if (block.mfui_GetDeviceLetter() == 'B')
            ++codeInfo->mi_BlockCount;
        bool input = false;
        codeInfo->mi_CodeSize += Estimate(block, input, type);
        if (input && block.mfi_GetWndId() == 0)
            ++codeInfo->mi_InputSignals;
    }
    const bool second = CZNTApp::seriesOfType(type) == 1;
    codeInfo->mi_CodeCapacity = second ? 5000 : 1500;
    codeInfo->mi_BlockLimit = second ? 200 : 64;
    bool fits = true;
    // Types 3 to 9 may hold link tables in the same code area, ending at kLinkTableEnd. The code
    // may reach at most that end less the memory the tables take; without a virtual device nothing
    // is held back.
    if (type >= 3 && type <= 9) {
        const int links = mpC_Virtual ? mpC_Virtual->mfi_GetLinkProgMemory() : 0;
        fits = codeInfo->mi_CodeSize <= kLinkTableEnd - links;
    }
    mb_CodeFits = fits;
    return codeInfo->mi_CodeSize;
}
