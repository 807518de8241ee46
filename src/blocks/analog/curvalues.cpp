// The current-value dialogs of the PID (manipulated value), the pulse-width
// modulation (current period), the speed detection (current speed) and the
// up/down counter (current count). Each block takes the entered value as it
// is written and keeps it when the controller refuses.
#include "blocks/analog/analogdialog.h"

#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/logic/curvaldialog.h"
#include "blocks/logic/logicdialogs.h"
#include "kinds/typecodes.h"

using kal::logic::CZNTCurValDlg;
using kal::logic::ZNTCurValDesc;

namespace {

// Runs the current-value dialog for one block type. The accessors get and set deal in a single
// number, which is wrapped here into the one-element lists the dialog works with; that fits
// because describe() creates exactly one field.
template <class Block>
void runCurVal(CZNTBlockItem* item, const ZNTCurValDesc& desc, const QString& unit,
               std::function<qint64(Block&)> get, std::function<void(Block&, qint64)> set)
{
    auto* block = dynamic_cast<Block*>(item);
    // A null item or one of another type opens no dialog.
    if (!block)
        return;
    // Both callbacks hold the bare block pointer, so the block has to outlive the dialog, which
    // ends with this function.
    CZNTCurValDlg dialog(
        block, desc, [block, get] { return std::vector<qint64>{get(*block)}; },
        [block, set](const std::vector<qint64>& values) {
            set(*block, values[0]);
            // The text is rebuilt before the views are invalidated, so that the redraw finds the
            // new value in it.
            block->mf_PrepareMonitorStr(0);
            block->mf_InvalidateAllViews();
        },
        unit);
    CZNTLogicParamDialogs::ms_Exec(dialog);
}

ZNTCurValDesc describe(int dialogId, const char* caption, const char* group, std::array<int, 5> ids, int kind,
                       int minimum, int maximum, int help, int helpButton)
{
    ZNTCurValDesc desc;
    desc.dialogId = dialogId;
    desc.caption = caption;
    // The field takes maximum before minimum, the reverse of this function's parameters. The
    // period dialog passes 1, 32767 and the field receives 32767, 1.
    kal::logic::ZNTCurFieldDesc field{group, ids[0], ids[1], ids[2], ids[3], ids[4], kind, maximum, minimum};
    desc.fields = {field};
    desc.helpContext = help;
    desc.helpId = helpButton;
    return desc;
}

} // namespace

namespace kal::analog {

// Fills the runner table by type code; calling it again assigns the same entries anew. Each runner
// pairs a description with the accessors of its own block class.
void RegisterCurrentValueDialogs()
{
    auto& runners = CZNTLogicParamDialogs::ms_CurValRunners();
    runners[TypeCode::PID] = [](CZNTBlockItem* item) {
        // Built on first use and shared by all later calls, so nothing that belongs to a
        // particular block may go into it; the unit and the accessors are passed separately.
        static const ZNTCurValDesc desc = [] {
            ZNTCurValDesc d = describe(2091, "Текущее управляемое значение", "Текущее управляемое значение",
                                       {8593, 8591, 8592, 0, 8473}, 47, -32768, 32767, 0x2006F, 8113);
            d.writeIsDefault = true;
            d.closeId = 2;
            return d;
        }();
        // The manipulated value is signed, so negative entries down to -32768 pass through to the
        // setter as int.
        runCurVal<CZNTFuncPID>(
            item, desc, {}, [](CZNTFuncPID& b) { return qint64(b.mfi_GetManipulatedValue()); },
            [](CZNTFuncPID& b, qint64 v) { b.mf_SetManipulatedValue(int(v)); });
    };
    runners[TypeCode::PWM] = [](CZNTBlockItem* item) {
        static const ZNTCurValDesc desc = [] {
            ZNTCurValDesc d = describe(2076, "Текущее значение периода", "Текущий период",
                                       {8459, 8460, 8546, 8547, 8473}, 34, 1, 32767, 0x2006F, 8113);
            d.emptyKeepsSlider = true;
            d.checkTyping = true;
            d.writeIsDefault = true;
            d.closeId = 2;
            return d;
        }();
        // The number counts steps of 100 ms: an entry of 25 means 2.5 seconds. The range starts at
        // 1, so a value within it converts to unsigned unchanged.
        runCurVal<CZNTFuncPWM>(
            item, desc, QStringLiteral("x 100ms"), [](CZNTFuncPWM& b) { return qint64(b.mfui_GetCurrentPeriod()); },
            [](CZNTFuncPWM& b, qint64 v) { b.mf_SetCurrentPeriod(unsigned(v)); });
    };
    runners[TypeCode::SpeedDetect] = [](CZNTBlockItem* item) {
        static const ZNTCurValDesc desc = [] {
            ZNTCurValDesc d = describe(2075, "Текущее значение скорости", "Текущая скорость",
                                       {8469, 8472, 8545, 0, 8473}, 32, 0, 32767, 0x2006F, 8113);
            d.emptyKeepsSlider = true;
            d.checkTyping = true;
            d.writeIsDefault = true;
            return d;
        }();
        // Zero is allowed here, unlike for the period, and the range has no negative part that the
        // cast to unsigned could distort.
        runCurVal<CZNTFuncSpeedDetect>(
            item, desc, {}, [](CZNTFuncSpeedDetect& b) { return qint64(b.mfui_GetCurrentSpeedValue()); },
            [](CZNTFuncSpeedDetect& b, qint64 v) { b.mf_SetCurrentSpeedValue(unsigned(v)); });
    };
    runners[TypeCode::UDCounter] = [](CZNTBlockItem* item) {
        static const ZNTCurValDesc desc = [] {
            ZNTCurValDesc d = describe(1354, "Текущее значение реверсивного счетчикаe", "Текущий счет",
                                       {8398, 8310, 8570, 0, 8379}, 21, -32768, 32767, 0x2006F, 8130);
            // describe() has no parameter for this id, so it is set on the one field afterwards.
            d.fields[0].rangeId = 8375;
            return d;
        }();
        runCurVal<CZNTFuncUDCounter>(
            item, desc, {},
            [](CZNTFuncUDCounter& b) {
                // The counter hands its count back through an argument; this adapts it to the
                // returned number runCurVal expects.
                int count = 0;
                b.mf_GetCurrentValues(count);
                return qint64(count);
            },
            [](CZNTFuncUDCounter& b, qint64 v) { b.mf_SetCurrentValues(int(v)); });
    };
}

} // namespace kal::analog
