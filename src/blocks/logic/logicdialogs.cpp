/*
 * Runs the modal dialogs of the logic blocks. A dialog id is turned into a description, a generic
 * dialog is built from it, and the edited parameters and comment go back to the caller's data only
 * when the dialog is accepted. The Boolean block has a dialog class of its own, and a runner
 * registered for an id goes before both. The current-value dialogs are chosen by the block's class
 * instead, which yields a description with functions that read from and write to the block. Each
 * dialog built here is shown through ms_Exec, so replacing that function changes how all of them
 * run.
 */
#include "blocks/logic/logicdialogs.h"

#include "blocks/logic/blockdialog.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/curvaldialog.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/timerkit.h"
#include "blocks/logic/timeroptions.h"
#include "kinds/typecodes.h"
#include "platform/strings.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace kal::logic;

// The result is the dialog's own code, which callers compare with QDialog::Accepted. The present
// window flags are passed on to setParent because the form without flags clears them, and the
// dialog would become a child widget inside the window. With no active window the dialog runs
// without a parent.
int CZNTLogicParamDialogs::mfi_Exec(QDialog& dialog)
{
    // A block's dialog has no parent of its own: it stands over the window
    // the double click came from.
    if (!dialog.parentWidget())
        if (QWidget* window = QApplication::activeWindow())
            dialog.setParent(window, dialog.windowFlags());
    return dialog.exec();
}

std::function<int(QDialog&)> CZNTLogicParamDialogs::ms_Exec = &CZNTLogicParamDialogs::mfi_Exec;

namespace {

// The word blocks that can read a timer's or counter's values.
const std::vector<unsigned> kWordBlocks = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division, TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter, TypeCode::PWM, TypeCode::SpeedDetect, TypeCode::PID, TypeCode::AnalogOutput};
// The delayed alternate and random one-shot dialogs refresh fewer kinds: a
// block of another kind keeps the values it last fetched.
const std::vector<unsigned> kDelayAltDlgRefreshes = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division, TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter, TypeCode::PWM, TypeCode::Display, TypeCode::PID, TypeCode::AnalogOutput};
// The hour meter's dialog refreshes only the four arithmetic kinds, the PID
// and the analog output.
const std::vector<unsigned> kRetTimerDlgRefreshes = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division, TypeCode::Multiplication, TypeCode::PID, TypeCode::AnalogOutput};
// Unlike kWordBlocks this list has Display, but not SpeedDetect, PID or AnalogOutput.
const std::vector<unsigned> kRandomDlgRefreshes = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division, TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter, TypeCode::PWM, TypeCode::Display};

// ---------------------------------------------------------------- parameter dialogs

std::vector<ZNTCountFieldDesc> DelayFields(int onSlider, int onEdit, int onSpin, int offSlider, int offEdit, int offSpin)
{
    // The last number of each row is the slot in the parameter values: 0 holds the on delay and 1
    // the off delay, which leaves slot 2 for the unit code in the second series.
    return {{"Задержка операции Вкл.", onSlider, onEdit, onSpin, 0},
            {"Задержка операции Выкл.", offSlider, offEdit, offSpin, 1}};
}

// Turns a dialog id into the description the generic dialog is built from. The paired ids of a
// first and a second series share a case and differ in control ids and in how the unit is given.
// The refresh list starts as kWordBlocks, and a case that needs another one replaces it.
ZNTBlockDlgDesc DescOf(int dialogId)
{
    ZNTBlockDlgDesc d;
    d.dialogId = dialogId;
    d.refreshTypes = kWordBlocks;
    // Describes a selectable time unit: three consecutive control ids, the code of the first unit
    // and the slot that keeps the code. For example, units(8463, 1, 2) gives the ids 8463, 8464
    // and 8465, codes counting from 1, and slot 2. It also turns on storesOnOk, so a case that
    // calls it need not do so itself.
    auto units = [&d](int first, int base, int param) {
        d.unitIds[0] = first;
        d.unitIds[1] = first + 1;
        d.unitIds[2] = first + 2;
        d.unitBase = base;
        d.unitParam = param;
        d.storesOnOk = true;
    };
    switch (dialogId) {
    case 2021: // delay, first series
    case 2083: // delay, second series
        d.caption = "Задержка";
        d.isA = dialogId == 2021 ? 804 : 904;
        d.helpContext = 0x20000 + 2021;
        d.sigNumId = 8057;
        d.monitorId = 8062;
        // The first series has a fixed unit of 100 ms and does not go through units(), so
        // storesOnOk keeps its default here.
        if (dialogId == 2021) {
            d.fields = DelayFields(1077, 1078, 8577, 1079, 1080, 8578);
            d.fixedUnit = "x 100ms";
            d.curValButton = 1105;
        } else {
            d.fields = DelayFields(8456, 8457, 8561, 8460, 8461, 8562);
            units(8463, 1, 2);
            d.curValButton = 8466;
            d.helpId = 3;
        }
        break;
    case 2049: // delayed alternate
        d.caption = "Задержка замены";
        d.refreshTypes = kDelayAltDlgRefreshes;
        d.isA = 818;
        d.fields = {{"Время задержки", 1072, 1069, 8555, 0, 32767, false}};
        units(8455, 0, 1);
        d.curValButton = 1105;
        break;
    case 2061: // delayed one-shot
        d.caption = "Задержанное однократное исполнение";
        d.isA = 818;
        d.choices = {{"Задержка пуска", {8477, 8478}, {"От Откл к Вкл", "От Вкл к Откл"}, 3}};
        d.fields = {{"Время задержки", 1072, 1069, 8555, 0, 32767, false},
                    {"Время однократного исполнения", 1074, 1076, 8557, 1, 32767, false}};
        units(8455, 0, 2);
        d.curValButton = 1105;
        break;
    case 2015: // one-shot, first series
    case 1422: // one-shot, second series
        d.caption = "Однократный";
        d.helpContext = 0x20000 + 2015;
        d.isA = dialogId == 2015 ? 805 : 905;
        d.sigNumId = 8057;
        d.monitorId = 8062;
        d.fields = {{"Время управления", 1095, 1096, 8565, 0}};
        if (dialogId == 2015) {
            d.fixedUnit = "x 100ms";
            d.okGuardsWriteProtect = false;
        } else {
            units(8468, 1, 2);
        }
        d.curValButton = 1111;
        d.detailsButton = 1097;
        break;
    case 2063: // random one-shot
        d.caption = "Текущее значение произвольного по времени однократного исполнения";
        d.refreshTypes = kRandomDlgRefreshes;
        d.isA = 819;
        d.sharedGroup = "Пороговые значения";
        d.fields = {{"Верхний", 8485, 8483, 8546, 0}, {"Нижний", 8486, 8484, 8548, 1}};
        units(8455, 0, 2);
        d.curValButton = 1105;
        break;
    case 2014: // flicker, first series
    case 1423: // flicker, second series
        d.caption = dialogId == 2014 ? "Flicker" : "Мерцание";
        d.helpContext = 0x20000 + 2014;
        d.isA = dialogId == 2014 ? 808 : 906;
        d.fields = {{"Вкл.", 1072, 1069, 8555, 0}, {"Откл.", 1074, 1076, 8557, 1}};
        if (dialogId == 2014) {
            d.fixedUnit = "x 100ms";
            d.okGuardsWriteProtect = false;
        } else {
            units(8463, 1, 4);
        }
        d.curValButton = 1105;
        d.detailsButton = 1070;
        d.detailsTakesEntries = true;
        break;
    case 2017: // counter
        d.caption = "Счетчик";
        d.isA = 809;
        d.fields = {{"Число подсчетов", 1075, 1074, 8568, 0}};
        d.curValButton = 1105;
        // A count has no time unit, so units() is not called and the flag has to be set here.
        d.storesOnOk = true;
        break;
    case 1300: // retentive timer, first series
    case 2081: // retentive timer, second series
        d.caption = dialogId == 1300 ? "Hour Meter" : "Счетчик моточасов";
        d.refreshTypes = kRetTimerDlgRefreshes;
        d.helpContext = 0x20000 + 1300;
        d.isA = 816;
        d.sigNumId = 8057;
        d.monitorId = 8062;
        d.curValButton = 1111;
        if (dialogId == 1300) {
            d.sharedGroup = "Установка времени";
            d.curValText = "Измененить текущие значения"; // this template's caption has no trailing blank
            d.fields = {{"Час", 0, 8010, 8009, 0}, {"Минута", 0, 8080, 8221, 1, 59}};
            d.okGuardsWriteProtect = false;
        } else {
            // The choice kept in slot 4 decides which pair of fields applies, and the last number
            // of each field row names that choice: 0 for hours and minutes, 1 for minutes and
            // seconds. Each pair has slots of its own, 0 and 1 or 2 and 3. The smaller part is
            // limited to 59, the larger to 32767.
            d.choices = {{"Установка времени", {1000, 1001}, {"Час/Минута", "Минута/Секунда"}, 4, true, true}};
            d.fields = {{"Час", 0, 8010, 8009, 0, 32767, true, 0},
                        {"Минута", 0, 8362, 8363, 1, 59, true, 0},
                        {"Минута", 0, 8309, 8315, 2, 32767, true, 1},
                        {"Секунда", 0, 8463, 8464, 3, 59, true, 1}};
            d.storesOnOk = true;
        }
        break;
    case 2022: // pulse
        d.caption = "Импульс";
        d.isA = 806;
        d.sigNumId = 8057;
        d.monitorId = 8062;
        d.choices = {{"Импульсные режимы", {8101, 8105, 8108},
                      {"С вкл. в откл.", "С откл. в вкл. ", "С вкл. в откл. и с откл. в вкл."}, 0}};
        break;
    case 2006: // set/reset
        d.caption = "Установка/Сброс";
        d.isA = 803;
        d.sigNumId = 8114;
        d.monitorId = 8117;
        d.choices = {{"Приоритет", {8027, 8029}, {"Установить приоритет ", "Сбросить приоритет"}, 0}};
        d.retainId = 8454;
        d.retainParam = 1;
        break;
    case 2020: // alternate
        d.caption = "Замена";
        d.isA = 807;
        d.sigNumId = 8057;
        d.monitorId = 0;
        d.retainId = 8454;
        d.retainParam = 0;
        break;
    case 2080: // shift
        d.caption = "Сдвиг";
        d.isA = 827;
        d.sigNumId = 8057;
        d.monitorId = 0;
        break;
    default:
        // The id was already copied into the description before the switch, so it has to be
        // cleared again: mfb_RunParamDialog takes the 0 as the sign that no dialog exists for this
        // id.
        d.dialogId = 0;
    }
    return d;
}

// Stores parameters in a block of the kind that has mf_SetParams.
template <class Block>
std::function<void(const ZNTBlockParams&)> StoreIn(CZNTBlockItem* block)
{
    // The returned function keeps the plain pointer, so it must not be called after the block is
    // gone. A block of another class gives an empty function.
    auto* typed = dynamic_cast<Block*>(block);
    if (!typed)
        return {};
    return [typed](const ZNTBlockParams& p) { typed->mf_SetParams(p); };
}

// Picks the store function by type code. A null block counts as code 0 and, like a kind that is
// not listed, gets an empty function. A new block whose description sets storesOnOk needs a case
// here, or its dialog is given nothing to store with.
std::function<void(const ZNTBlockParams&)> StoreFor(CZNTBlockItem* block)
{
    switch (block ? block->IsA() : 0) {
    case TypeCode::Delay:
        return StoreIn<CZNTFuncDelay>(block);
    case TypeCode::OneShot:
        return StoreIn<CZNTFuncOneShot>(block);
    case TypeCode::Flicker:
        return StoreIn<CZNTFuncFlicker>(block);
    case TypeCode::Counter:
        return StoreIn<CZNTFuncCounter>(block);
    case TypeCode::RetTimer:
        return StoreIn<CZNTFuncRetTimer>(block);
    case TypeCode::DelayAlt:
        return StoreIn<CZNTFuncDelayAlt>(block);
    case TypeCode::DelayOneShot:
        return StoreIn<CZNTFuncDelayOneShot>(block);
    case TypeCode::RandomOneShot:
        return StoreIn<CZNTFuncRandomOneShot>(block);
    default:
        return {};
    }
}

// ---------------------------------------------------------------- current values

struct CurValSetup {
    ZNTCurValDesc desc;
    // Values travel as one vector with an element for each row of the description, in the same
    // order. The setters below read them by index, so the rows, the getter and the setter have to
    // change together.
    CZNTCurValDlg::Getter get;
    CZNTCurValDlg::Setter store;
    // Stays empty for the counter and the hour meter, whose setups assign no unit.
    QString unit;
};

// The unit text of a timer whose unit code counts from `base`.
QString UnitText(int code, int base)
{
    // CurrentValueUnitText is given codes that count from 1, so the base is shifted out: code 0
    // with base 0 becomes 1, and code 2 with base 1 stays 2.
    return CurrentValueUnitText(code - base + 1);
}

// The second-series-only timers label their current values without the
// leading blank of the delay timer's texts: "x 10ms", "x 100ms", "x 1s".
QString PlainUnitText(int codeFrom0)
{
    return UnitText(codeFrom0, 0).trimmed();
}

// Tries the delay kinds in turn and returns false with the setup untouched when none fits, so that
// RunCurVal can go on to the next group. The unitCode argument counts from 0 and serves the
// delayed alternate and the delayed one-shot; the delay timer ignores it and asks the block for
// its unit. The functions capture the block by pointer, so the block has to outlive the dialog.
bool SetupDelayFamily(CZNTBlockItem* block, int unitCode, CurValSetup& s)
{
    if (auto* delay = dynamic_cast<CZNTFuncDelay*>(block)) {
        s.desc = {1355, "Текущие значения задержек",
                  {{"Задержка операции Вкл.", 8406, 8411, 8563, 8325, 8404, 0},
                   {"Задержка операции Выкл.", 8410, 8407, 8564, 8412, 8405, 1}}};
        s.get = [delay] {
            unsigned on = 0, off = 0;
            delay->mf_GetCurrentValues(&on, &off);
            return std::vector<qint64>{on, off};
        };
        s.store = [delay](const std::vector<qint64>& v) { delay->mf_SetCurrentValues(unsigned(v[0]), unsigned(v[1])); };
        // The delay's edits take any length (the write checks the range),
        // and a unit code it does not know keeps the template's text.
        s.desc.limitLength = false;
        s.unit = UnitText(int(delay->mfui_GetTimeUnit()), 1);
        if (s.unit.isEmpty())
            s.unit = QStringLiteral("x100ms");
        return true;
    }
    if (auto* alt = dynamic_cast<CZNTFuncDelayAlt*>(block)) {
        s.desc = {2074, "Текущее значение замены с задержкой ",
                  {{"Текущее время задержки", 1080, 1106, 8556, 8479, 1107, 29}}, "Запись а еонтроллер"};
        s.get = [alt] {
            unsigned delay = 0;
            alt->mf_GetCurrentValues(&delay);
            return std::vector<qint64>{delay};
        };
        s.store = [alt](const std::vector<qint64>& v) {
            const unsigned delay = unsigned(v[0]);
            alt->mf_SetCurrentValues(&delay);
        };
        s.desc.checkTyping = true;
        s.unit = PlainUnitText(unitCode);
        return true;
    }
    if (auto* dos = dynamic_cast<CZNTFuncDelayOneShot*>(block)) {
        s.desc = {2065, "Текущее значение задержанного однократного исполнения",
                  {{"Текущее значение времени задержки", 8487, 8489, 8558, 8244, 8404, 23},
                   {"Текущее значение времени однократного исполнения", 8488, 8490, 8559, 8245, 8405, 25}}};
        s.get = [dos] {
            unsigned delay = 0, shot = 0;
            dos->mf_GetCurrentValues(&delay, &shot);
            return std::vector<qint64>{delay, shot};
        };
        s.store = [dos](const std::vector<qint64>& v) {
            const unsigned delay = unsigned(v[0]), shot = unsigned(v[1]);
            dos->mf_SetCurrentValues(&delay, &shot);
        };
        s.desc.checkTyping = true;
        s.unit = PlainUnitText(unitCode);
        return true;
    }
    return false;
}

// Covers the remaining kinds except the flicker, with the same contract as SetupDelayFamily. Only
// the hour meter looks at mode, and only the random one-shot uses unitCode.
bool SetupOthers(CZNTBlockItem* block, int unitCode, int mode, CurValSetup& s)
{
    if (auto* shot = dynamic_cast<CZNTFuncOneShot*>(block)) {
        s.desc = {1352, "Текущее значение однократного исполнения",
                  {{"Продолжительность однократного исполнения", 8376, 8390, 8566, 8380, 8379, 2}}};
        s.get = [shot] {
            int current = 0;
            shot->mf_GetCurrentValues(current);
            return std::vector<qint64>{current};
        };
        s.store = [shot](const std::vector<qint64>& v) { shot->mf_SetCurrentValues(int(v[0])); };
        // A unit code it does not know keeps the template's text.
        s.unit = UnitText(int(shot->mfui_GetTimeUnit()), 1);
        if (s.unit.isEmpty())
            s.unit = QStringLiteral("x 100ms");
        return true;
    }
    if (auto* rnd = dynamic_cast<CZNTFuncRandomOneShot*>(block)) {
        s.desc = {2064, "Текущее значение произвольного по времени однократного исполнения",
                  {{"Текущее время", 8482, 8481, 8554, 8480, 8404, 27}}, "Запись а еонтроллер"};
        s.get = [rnd] {
            int current = 0;
            rnd->mf_GetCurrentValues(current);
            return std::vector<qint64>{current};
        };
        // The dialog edits one value but the block's setter takes two, so the drawn time is read
        // from the block at the moment of writing and passed back beside the new current time.
        s.store = [rnd](const std::vector<qint64>& v) {
            int current = int(v[0]);
            int drawn = rnd->mfi_GetDrawnTime();
            rnd->mf_SetCurrentValues(current, drawn);
        };
        s.desc.checkTyping = true;
        s.unit = PlainUnitText(unitCode);
        return true;
    }
    if (auto* counter = dynamic_cast<CZNTFuncCounter*>(block)) {
        s.desc = {1353, "Текущее значение счетчика", {{"Текущий счет", 8392, 8397, 8567, 0, 8379, 6}}};
        s.get = [counter] {
            int count = 0;
            counter->mf_GetCurrentValues(count);
            return std::vector<qint64>{count};
        };
        s.store = [counter](const std::vector<qint64>& v) {
            int count = int(v[0]);
            counter->mf_SetCurrentValues(count);
        };
        return true;
    }
    if (auto* ret = dynamic_cast<CZNTFuncRetTimer*>(block)) {
        // Mode 1 labels the pair as minutes and seconds, any other mode as hours and minutes. The
        // controls and the limit of 59 on the second value are the same in both forms.
        const bool minutes = mode == 1;
        s.desc = {1302, "Счетчик моточасов текущие значения ",
                  {{minutes ? "Минута" : "Час", 0, 8223, 8224, 0, 8227, 16},
                   {minutes ? "Секунда" : "минута", 0, 8225, 8226, 0, 8228, 17, 59}},
                  "Запись а еонтроллер",
                  0x20000 + 1302};
        s.get = [ret] {
            unsigned first = 0, second = 0;
            ret->mf_GetCurrentValues(first, second);
            return std::vector<qint64>{first, second};
        };
        // In minutes:seconds form the value is sent; monitoring brings the pair.
        if (!minutes)
            s.store = [ret](const std::vector<qint64>& v) { ret->mf_SetCurrentValues(unsigned(v[0]), unsigned(v[1])); };
        return true;
    }
    return false;
}

bool SetupFlicker(CZNTBlockItem* block, CurValSetup& s)
{
    auto* flicker = dynamic_cast<CZNTFuncFlicker*>(block);
    if (!flicker)
        return false;
    // The third row has no caption because its meaning depends on the flicker's option;
    // AdjustFlickerCount sets the title once the dialog exists.
    s.desc = {524, "Текущие значения мерцания",
              {{"Текущее время включения", 1080, 1106, 8556, 8244, 1107, 3},
               {"Текущее время выключеня", 1077, 1083, 8571, 8245, 1100, 4},
               {"", 1078, 1084, 8572, 8246, 1103, 5}}};
    s.get = [flicker] {
        unsigned on = 0, off = 0, count = 0;
        flicker->mf_GetCurrentValues(on, off, count);
        return std::vector<qint64>{on, off, count};
    };
    s.store = [flicker](const std::vector<qint64>& v) {
        unsigned on = unsigned(v[0]), off = unsigned(v[1]), count = unsigned(v[2]);
        flicker->mf_SetCurrentValues(on, off, count);
    };
    const int unit = int(flicker->mfui_GetTimeUnit());
    // Codes other than 1 and 2 are read as 3, so a stored 0 or 7 shows the text of code 3. This
    // replaces the test for an empty text that the delay and the one-shot use.
    s.unit = CurrentValueUnitText(unit == 1 || unit == 2 ? unit : 3);
    return true;
}

// The count group of the flicker's dialog names the option's count.
void AdjustFlickerCount(CZNTCurValDlg& dialog, CZNTFuncFlicker* flicker)
{
    // The option comes from the block's own parameters, slot 2, the same slot RunFlickerDetails
    // fills. A choice not yet stored in the block therefore does not show here.
    const unsigned mode = unsigned(flicker->mf_GetParams().values[2]);
    QGroupBox* group = dialog.mfp_Group(2);
    CZNTCountEntry* entry = dialog.mfp_Entry(2);
    // Mode 1 counts cycles, so the time unit beside the entry is hidden. Mode 2 counts time and
    // keeps it.
    if (mode == 1) {
        group->setTitle(kal::platform::LoadString(33021));
        entry->mfp_UnitLabel()->hide();
    } else if (mode == 2) {
        group->setTitle(kal::platform::LoadString(33022));
    } else {
        // Continuous flicker counts nothing: the whole count group is greyed.
        group->setEnabled(false);
        entry->mf_SetEnabled(false);
        entry->mfp_UnitLabel()->setEnabled(false);
        dialog.mfp_WriteButton(2)->setEnabled(false);
    }
}

// Shows the current-value dialog of a block. The three setups are tried until one recognises the
// block; if none does, nothing is shown. That covers a null block too, since a dynamic_cast of
// null gives null. The flicker's adjustments must come between building and running the dialog, as
// they change its finished widgets. The result of the run is not used.
void RunCurVal(CZNTBlockItem* block, int unitCode, int mode, QWidget* parent)
{
    CurValSetup s;
    if (!SetupDelayFamily(block, unitCode, s) && !SetupOthers(block, unitCode, mode, s) && !SetupFlicker(block, s))
        return;
    CZNTCurValDlg dialog(block, s.desc, s.get, s.store, s.unit, parent);
    if (auto* flicker = dynamic_cast<CZNTFuncFlicker*>(block))
        AdjustFlickerCount(dialog, flicker);
    CZNTLogicParamDialogs::ms_Exec(dialog);
}

// ---------------------------------------------------------------- options dialogs

bool RunOneShotDetails(ZNTBlockParams& params, int, QWidget* parent)
{
    // Slot 1 of the one-shot's parameters holds the option. Only the passed parameters are
    // changed, and a cancelled dialog leaves them as they were. The unnamed unit argument keeps
    // the signature equal to that of RunFlickerDetails, so that either can be assigned to
    // mfn_RunDetails.
    CZNTOneShotOptDlg dialog(int(params.values[1]), parent);
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    params.values[1] = dialog.mfi_GetOption();
    return true;
}

bool RunFlickerDetails(ZNTBlockParams& params, int unitCode, QWidget* parent)
{
    // A negative code gives the fixed text for 100 ms. Codes 1 and 2 keep their own text and the
    // rest, 0 included, fall to 3, as in SetupFlicker.
    const QString unit = unitCode < 0 ? QStringLiteral("x100ms") : CurrentValueUnitText(unitCode == 1 || unitCode == 2 ? unitCode : 3);
    CZNTFlkOptDlg dialog(int(params.values[2]), int(params.values[3]), unit, parent);
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    const unsigned mode = dialog.mfui_GetRadioOption();
    // Both limits share slot 3, so the mode has to be stored with the count: a 5 there means five
    // cycles in mode 1 but a time of 5 units in mode 2.
    params.values[2] = mode;
    // Continuous keeps the old count.
    if (mode == 1)
        params.values[3] = dialog.mfi_GetCycleCount();
    else if (mode == 2)
        params.values[3] = dialog.mfi_GetTimeCount();
    return true;
}

} // namespace

namespace {

// Takes the base class, so the Boolean dialog and the generic one can both use it. The result is
// filled by position: the three flags must stay in this order, because swapping two of them would
// still compile.
ZNTCommentInfo CommentOf(const CZNTParamSet& dialog)
{
    return {dialog.mfC_GetComment(), dialog.mfb_GetCmntDspFlag(), dialog.mfb_GetSigNumDspFlag(),
            dialog.mfb_GetMntrInfoDspFlag()};
}

// The operator style is set before mfb_Open. If opening fails, the dialog is never run and the
// result is the same as for a cancel. The caller's data is written only after acceptance, so until
// then it holds the old expression, style and comment.
bool RunBoolDialog(CZNTFuncBool* block, ZNTParamDialogData& data)
{
    CZNTFuncBoolDlg dialog(block);
    dialog.mf_SetBoolOperator(data.boolOperator);
    if (!dialog.mfb_Open() || CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    data.params.text = dialog.mfC_GetLogicalExpr();
    data.boolOperator = dialog.mfb_GetBoolOperator();
    data.comment = CommentOf(dialog);
    return true;
}

} // namespace

// Looks for a registered runner first, so an entry in ms_ParamRunners can replace a built-in
// dialog as well as add a new one. Then come the Boolean block's dialog and the described ones.
// False means cancelled, an unknown id or, for 2008, a block of the wrong class; on the built-in
// paths data is then unchanged.
bool CZNTLogicParamDialogs::mfb_RunParamDialog(CZNTBlockItem* block, int dialogId, ZNTParamDialogData& data)
{
    if (const auto it = ms_ParamRunners().find(dialogId); it != ms_ParamRunners().end())
        return it->second(block, data);
    if (dialogId == 2008) {
        auto* boolBlock = dynamic_cast<CZNTFuncBool*>(block);
        return boolBlock && RunBoolDialog(boolBlock, data);
    }
    const ZNTBlockDlgDesc desc = DescOf(dialogId);
    if (desc.dialogId == 0)
        return false;
    CZNTBlockParamDlg dialog(block, desc, data.params);
    dialog.mfn_RunCurVal = RunCurVal;
    if (dialogId == 2015 || dialogId == 1422)
        dialog.mfn_RunDetails = RunOneShotDetails;
    else if (dialogId == 2014 || dialogId == 1423)
        dialog.mfn_RunDetails = RunFlickerDetails;
    // The callback has to be in place before the dialog runs. StoreFor may still return an empty
    // function, for instance when the block is null.
    if (desc.storesOnOk)
        dialog.mfn_StoreInBlock = StoreFor(block);
    if (ms_Exec(dialog) != QDialog::Accepted)
        return false;
    data.params = dialog.mfC_GetParams();
    data.comment = CommentOf(dialog);
    return true;
}

// The map is a static inside the function, so it is built on first use and can be filled even from
// another file's static initialiser. It is returned by reference, and entries added by a caller
// stay for later calls.
std::map<int, std::function<bool(CZNTBlockItem*, ZNTParamDialogData&)>>& CZNTLogicParamDialogs::ms_ParamRunners()
{
    static std::map<int, std::function<bool(CZNTBlockItem*, ZNTParamDialogData&)>> runners;
    return runners;
}

// Built on first use like ms_ParamRunners, but keyed by the block's type code and not by a dialog
// id.
std::map<unsigned, std::function<void(CZNTBlockItem*)>>& CZNTLogicParamDialogs::ms_CurValRunners()
{
    static std::map<unsigned, std::function<void(CZNTBlockItem*)>> runners;
    return runners;
}

// A runner registered for the block's type takes over completely. Otherwise the built-in dialog
// opens without a parent and with mode 0, so an hour meter is shown here in hours and minutes. A
// null block skips the lookup and no setup recognises it, so nothing opens. The second argument is
// not used.
void CZNTLogicParamDialogs::mf_CallCurrValHandler(CZNTBlockItem* block, int)
{
    if (block)
        if (const auto it = ms_CurValRunners().find(block->IsA()); it != ms_CurValRunners().end()) {
            it->second(block);
            return;
        }
    // The unit of the block's own coding, as its plain dialog would show.
    RunCurVal(block, block ? block->mfi_GetTimeUnit() : 1, 0, nullptr);
}
