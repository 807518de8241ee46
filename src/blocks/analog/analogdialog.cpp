/*
 * Builds the parameter dialogs of the analog, comparison, PID, pulse-width, speed and counter
 * blocks from one table of specifications, and registers them by block type. A registered function
 * creates the dialog on the stack, and the constructor lays out inputs, radio groups and number
 * entries from the table and fills them from a copy of the block's parameters. accept checks the
 * entries, writes them into that copy, lets the dialog check the whole and refreshes dependent
 * word blocks. runDialog then moves the accepted values into the edit state; a cancelled dialog
 * leaves that state untouched.
 */
#include "blocks/analog/analogdialog.h"

#include "blocks/analog/analogblock.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/wordedit.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "platform/messageservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>
#include <span>

using kal::logic::ControlName;
using kal::logic::CZNTCountEntry;

namespace {

// The word blocks refreshed after OK, so they read the values chosen here.
const unsigned kWordBlocks[] = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division,
                                 TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter, TypeCode::PWM,
                                 TypeCode::SpeedDetect, TypeCode::Display, TypeCode::PID, TypeCode::AnalogOutput};
// The gain, pulse-width and up/down counter dialogs each refresh only the
// kinds that read their blocks' values; a block of another kind keeps the
// values it last fetched.
const unsigned kGainDlgRefreshes[] = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division,
                                      TypeCode::Multiplication, TypeCode::Calculation, TypeCode::PID,
                                      TypeCode::AnalogOutput};
// Compared with kWordBlocks this leaves out PID and the analog output.
const unsigned kPwmDlgRefreshes[] = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division,
                                     TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter,
                                     TypeCode::PWM, TypeCode::SpeedDetect, TypeCode::Display};
// Compared with kWordBlocks only the display is left out.
const unsigned kUpDownDlgRefreshes[] = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division,
                                        TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter,
                                        TypeCode::PWM, TypeCode::SpeedDetect, TypeCode::AnalogOutput, TypeCode::PID};

// The analog output and the three comparisons offer no value to another
// block, so their OK leaves every word block as it stands.
std::span<const unsigned> RefreshedAfterOk(int dialogId)
{
    switch (dialogId) {
    case 2018:
        return kGainDlgRefreshes;
    case 2043:
        return kPwmDlgRefreshes;
    case 1340:
        return kUpDownDlgRefreshes;
    case 1522: // PID
    case 1418: // speed detection
        return kWordBlocks;
    default:
        return {};
    }
}

// The zone compare and the up/down counter take a comment of any length.
bool CommentUnlimited(int dialogId)
{
    return dialogId == 2038 || dialogId == 1340;
}

const ZNTInputIds kInputA{1109, 1100, 8549, 8273, 1101, 1121, 8495, "A:"};
// Both inputs stand in one dialog, and controls are looked up by object names made from their ids,
// so no id here may repeat one of kInputA.
const ZNTInputIds kInputB{1108, 1103, 8550, 8274, 1102, 1120, 8496, "B:"};
// The zone compare names its inputs by their part in the zone.
const ZNTInputIds kZoneValue{1109, 1100, 8549, 8273, 1101, 1121, 8495, "Изменяемая величина"};
const ZNTInputIds kZoneLower{1108, 1103, 8550, 8274, 1102, 1120, 8496, "Нижнее значение зоны"};
const ZNTInputIds kZoneUpper{1110, 8205, 8552, 8275, 8202, 8204, 8497, "Верхнее значение зоны"};
// The Schmitt trigger watches the same changing value and turns at its two.
const ZNTInputIds kSchmittOff{1108, 1103, 8550, 8274, 1102, 1120, 8496, "Изменение величины от Вкл к Откл"};
// The ids are those of the zone compare's upper limit; that works because the two inputs stand in
// different dialogs.
const ZNTInputIds kSchmittOn{1110, 8205, 8552, 8275, 8202, 8204, 8497, "Изменение величины от Откл к Вкл"};

// The gain's two groups: the formula's numbers and the clamps.
const char* const kGainFormula = "Коэффициент усиления:  y = (A/B) x + C";
const char* const kGainClamps = "Значения ограничителей";

// Built on the first call and constant from then on, so pointers into it stay valid for the
// program's life. The param of a number or radio group is an index into the list the block returns
// from mfC_GetOwnParams: both must agree on the order, and the list must reach the highest index.
// For PID that index is 11, so the block has to list at least twelve values.
const std::vector<ZNTAnalogDialogSpec>& specs()
{
    static const std::vector<ZNTAnalogDialogSpec> table{
        {531, 810, "Сравнить", "Сравнить", {kInputA, kInputB}, {}, {}},
        {2038,
         814,
         "Сравнение зон",
         "",
         {kZoneValue, kZoneLower, kZoneUpper},
         {{"", {8199, 8200}, {"вкл. в зоне", "откл. в зоне"}, {0, 1}, 0, -1, true}},
         {}},
        {1283,
         813,
         "Триггер Шмидта",
         "",
         {kZoneValue, kSchmittOff, kSchmittOn},
         {},
         {}},
        {2018,
         812,
         "Коэффициент усиления",
         "",
         {},
         {},
         {{8002, 8552, "Числитель коэффициента усиления (A) =", -32768, 32767, 0, 0, false, false, nullptr, nullptr,
           kGainFormula},
          {8003, 8553, "Знаменатель коэффициента усиления (B) =", -32768, 32767, 1, 0, false, false, nullptr, nullptr,
           kGainFormula},
          {8004, 8554, "Смещение (C) =", -32768, 32767, 2, 0, false, false, nullptr, nullptr, kGainFormula},
          {8005, 8555, "Верхний ограничитель =", -32768, 32767, 3, 0, false, false, nullptr, nullptr, kGainClamps},
          {8007, 8556, "Нижний ограничитель =", -32768, 32767, 4, 0, false, false, nullptr, nullptr, kGainClamps}}},
        {2090,
         833,
         "Аналоговый выход",
         "Входные величины",
         {{8591, 8457, 8547, 8589, 8458, 8455, 0, ""}},
         {{"Канал", {8582, 8583}, {"Канал 1", "Канал 2"}, {0, 1}, 0}},
         {},
         8587,
         8062},
        {1522,
         832,
         "PID",
         "Входные величины",
         {{8590, 1100, 8549, 1101, 8464, 1121, 0, "Установите"},
          {8591, 1103, 8550, 1102, 8585, 1120, 0, "Значение"}},
         {{"Реакция на управляющее\nвоздействие", {8031, 8032, 8033}, {"быстро", "нормально", "Медленно"}, {0, 1, 2}, 0},
          {"Направление", {8583, 8584}, {"Вперед", "Реверс"}, {1, 0}, 1, 0},
          {"PID управление после\nавтонастройки", {8034, 8035, 8036}, {"P", "PI", "PID"}, {0, 1, 2}, 2}},
         {{.edit = 8471, .spin = 8564, .label = "", .minimum = 1, .maximum = 32767, .param = 6, .unit = "%",
           .group = "Коэффициент пропорциональности",
           .note = "x 0.1%: °C (TC,PT100), FB выход, аналоговый вход\nx 0.01%: °F(TC,PT100)"},
          {.edit = 8474, .spin = 8565, .label = "", .minimum = 0, .maximum = 32767, .param = 8, .unit = "x  100ms",
           .group = "Время интегрирования"},
          {.edit = 8477, .spin = 8566, .label = "Коэффициент усиления", .minimum = 0, .maximum = 100, .param = 9,
           .unit = "%", .group = "Производная"},
          {.edit = 8480, .spin = 8567, .label = "Время", .minimum = 0, .maximum = 32767, .param = 4, .unit = "x  10ms",
           .group = "Производная"},
          {.edit = 8481, .spin = 8568, .label = "Нижний", .minimum = 0, .maximum = 4000, .param = 11,
           .range = "(от 0 до Верхний)", .group = "Предельное значение выходного сигнала"},
          {.edit = 8485, .spin = 8569, .label = "Верхний", .minimum = 0, .maximum = 4000, .param = 3,
           .range = "(от Нижний до 4000)", .group = "Предельное значение выходного сигнала"},
          {.edit = 8462, .spin = 8582, .label = "", .minimum = 1, .maximum = 32767, .param = 5, .unit = "x 10ms",
           .group = "Время выборки"},
          {.edit = 8465, .spin = 8562, .label = "", .minimum = 0, .maximum = 99, .param = 7, .unit = "%",
           .group = "Противопомеховый фильтр"},
          {.edit = 8468, .spin = 8563, .label = "", .minimum = -32768, .maximum = 32767, .param = 10,
           .group = "Отклонение автонастройки"}},
         CZNTParamSet::IDC_SHOW_SIGNUM,
         CZNTParamSet::IDC_SHOW_MONITOR,
         1105,
         8130,
         {8481, 8485, 8480, 8462, 8471, 8465, 8474, 8477, 8468, 1103, 1100}},
        {2043,
         822,
         "Модуляция ширины импульса",
         "Режим работы",
         {{8523, 8454, 8473, 8458, 8455, 8456, 8524, "%", 0, 100, 0, true}},
         {},
         {{8457, 8472, "", 1, 32767, 0, 8464, true, true, "x 100ms", nullptr, "Период"}},
         8114,
         8117,
         8466,
         8113},
        {1418,
         821,
         "Выделение скорости",
         "Порог",
         {{8497, 8483, 8546, 8460, 8459, 8462, 8495, "Верхний"},
          {8498, 8484, 8548, 8461, 8458, 8463, 8496, "Нижний"}},
         {},
         {{8465, 8560, "", 1, 32767, 0, 8464, true, true, "x 10ms", nullptr, "Период"}},
         8114,
         8117,
         8466,
         8113},
        {1340, 817, "Реверсивный счетчик", "Число подсчетов",
         {{8273, 8272, 8569, 8276, 8270, 8271, 0, "", -32768, 32767, 33020}}, {}, {}, CZNTParamSet::IDC_SHOW_SIGNUM,
         CZNTParamSet::IDC_SHOW_MONITOR, 1105},
    };
    return table;
}

// A picture of an operator's text for the operator buttons.
QPixmap operatorPicture(const QString& text)
{
    // The same 24 by 24 as the icon size set on the operator buttons.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// The row layout, anywhere below `layout`, that holds `widget`.
QBoxLayout* BoxHolding(QLayout* layout, QWidget* widget)
{
    // This ends the recursion, since a layout item that holds a widget or a spacer has no layout
    // of its own.
    if (!layout)
        return nullptr;
    // indexOf sees direct children only, so the box returned is the one that holds the widget
    // itself, not an outer one.
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = BoxHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- the generic dialog

CZNTAnalogParamDlg::CZNTAnalogParamDlg(CZNTAnalogBlock* block, const ZNTAnalogDialogSpec& spec)
    : CZNTParamSet(block, spec.dialogId), mp_Block(block), mi_Params(block->mfC_GetOwnParams()), m_Spec(spec)
{
    setWindowTitle(QString::fromUtf8(spec.caption));
    if (CommentUnlimited(spec.dialogId))
        mf_UnlimitComment();
    kal::logic::AddHelpButton(mp_Buttons, spec.helpButton, mfi_GetHelpId());
    // The base class has already made both check boxes under its fixed ids; here they take the
    // names this dialog uses.
    mf_RenameCheckBox(IDC_SHOW_SIGNUM, spec.sigNumBox);
    mf_RenameCheckBox(IDC_SHOW_MONITOR, spec.monitorBox);
    if (!spec.inputs.empty()) {
        auto* box = new QGroupBox(QString::fromUtf8(spec.inputGroup), this);
        auto* grid = new QGridLayout(box);
        for (int n = 1; n <= int(spec.inputs.size()); ++n) {
            // Inputs count from 1, while the vectors and the grid rows count from 0: input 2 uses
            // spec.inputs[1] and row 1. The block must have an input for each one the
            // specification lists.
            m_Records.push_back(*block->mfps_GetInput(n));
            mp_Inputs.push_back(new CZNTWordInputSection(spec.inputs[size_t(n - 1)], block, n, m_Records.back(),
                                                         mC_ComnInput, box, grid, n - 1));
        }
        mfp_GetBodyLayout()->addWidget(box);
    }
    for (const ZNTAnalogRadios& radios : spec.radios)
        mf_BuildRadios(radios);
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
    const char* group = nullptr;
    int row = 0;
    for (const ZNTAnalogNumber& number : spec.numbers) {
        // Neighbouring numbers with the same title share a box. Equal pointers, two nulls
        // included, settle it first, and strcmp runs only when neither is null. The gain's five
        // numbers thus make two boxes, with three rows for the formula and two for the clamps.
        // Numbers of one group must stand together in the table, or the box would appear twice.
        const bool sameGroup = box && (group == number.group || (group && number.group && !std::strcmp(group, number.group)));
        if (!sameGroup) {
            group = number.group;
            box = new QGroupBox(group ? QString::fromUtf8(group) : QString(), this);
            grid = new QGridLayout(box);
            row = 0;
            mfp_GetBodyLayout()->addWidget(box);
        }
        // The entry takes its maximum before its minimum, the reverse of the table's order.
        kal::logic::ZNTCountEntrySpec entry{number.slider, number.edit, number.spin, number.maximum, number.minimum,
                                            true, 6};
        auto* count = new CZNTCountEntry(entry, box);
        count->mf_SetCheckWhileTyping(number.checkWhileTyping);
        count->mf_SetEmptyKeepsSlider(number.emptyKeepsSlider);
        count->mf_AddTo(grid, row, QString::fromUtf8(number.label),
                        number.unit ? QString::fromUtf8(number.unit) : QString());
        if (number.range)
            count->mfp_RangeLabel()->setText(QString::fromUtf8(number.range));
        count->mf_SetValue(mi_Params[size_t(number.param)]);
        // An entry with a slider takes two grid rows, otherwise one, and a note takes one more.
        // The first PID number has no slider: it stands in row 0, its note in row 1, and the next
        // number of the box would go to row 2.
        row += number.slider ? 2 : 1;
        if (number.note)
            grid->addWidget(new QLabel(QString::fromUtf8(number.note), box), row++, 0);
        mp_Numbers.emplace_back(number.param, count);
    }
    if (spec.curValButton) {
        // Current values exist only while a simulation or monitoring runs.
        auto* change = new QPushButton(QStringLiteral("Измененить текущие значения "), this);
        change->setObjectName(ControlName(spec.curValButton));
        change->setAutoDefault(false);
        change->setEnabled(!mfb_IsEditMode());
        connect(change, &QPushButton::clicked, this, [block] {
            // The runner is looked up at the click by the block's type; a type with none
            // registered leaves the click without effect.
            const auto& runners = CZNTLogicParamDialogs::ms_CurValRunners();
            if (const auto it = runners.find(block->IsA()); it != runners.end())
                it->second(block);
        });
        mfp_GetBodyLayout()->addWidget(change);
    }
    // This has to follow the building of the controls, as the order is taken from the finished
    // layout.
    kal::logic::SetTabOrderByLayout(this);
    // The first entry takes the focus with its text selected.
    QWidget* first = !mp_Inputs.empty()   ? mp_Inputs.front()->mfp_FirstControl()
                     : !mp_Numbers.empty() ? static_cast<QWidget*>(mp_Numbers.front().second->mfp_Edit())
                                           : nullptr;
    if (first) {
        first->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(first))
            edit->selectAll();
    }
}

void CZNTAnalogParamDlg::mf_RenameCheckBox(int fixedId, int ownId)
{
    if (fixedId == ownId)
        return;
    // The box is found under its fixed name and only that name changes, so a later search by the
    // fixed id no longer finds it. The pulse-width dialog, for example, gives its signal number
    // box the id 8114.
    if (auto* box = findChild<QCheckBox*>(mfC_ControlName(fixedId)))
        box->setObjectName(mfC_ControlName(ownId));
}

void CZNTAnalogParamDlg::mf_BuildRadios(const ZNTAnalogRadios& radios)
{
    // A title of two lines stands inside the group, above its buttons.
    const QString title = QString::fromUtf8(radios.group);
    const bool twoLines = title.contains(QLatin1Char('\n'));
    auto* box = new QGroupBox(twoLines ? QString() : title, this);
    auto* column = new QVBoxLayout(box);
    if (twoLines)
        column->addWidget(new QLabel(title, box));
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    auto* group = new QButtonGroup(box);
    for (size_t i = 0; i < radios.ids.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(radios.labels[i]), box);
        radio->setObjectName(ControlName(radios.ids[i]));
        // The button's id in the group is its position, which accept uses to pick the code to
        // store.
        group->addButton(radio, int(i));
        row->addWidget(radio);
        // Codes need not follow the positions. The PID direction has the codes 1 and 0, so a
        // stored 1 checks the first button, and choosing the second stores 0.
        if (radios.codes[i] == mi_Params[size_t(radios.param)])
            radio->setChecked(true);
    }
    // When no code matches the stored value, the position in otherwise is checked. With -1 the
    // group stays without a choice, and accept then leaves that parameter as it was.
    if (group->checkedId() < 0 && radios.otherwise >= 0)
        group->button(radios.otherwise)->setChecked(true);
    // The pointer leads into the specification passed to the constructor, so that must outlive the
    // dialog. The static table does.
    mp_Radios.emplace_back(&radios, group);
    if (radios.besideFirstInput && !mp_Inputs.empty()) {
        QWidget* inputs = mp_Inputs.front()->mfp_FirstControl()->parentWidget();
        if (auto* grid = qobject_cast<QGridLayout*>(inputs->layout())) {
            box->setParent(inputs);
            // columnCount is the first column to the right of everything in the grid, so the group
            // stands beside the first input without covering a control.
            grid->addWidget(box, 0, grid->columnCount());
            inputs->updateGeometry();
            return;
        }
    }
    // Also reached when the group was meant to stand beside an input but there is none, or its
    // parent has no grid.
    mfp_GetBodyLayout()->addWidget(box);
}

// Pairs each check with the id of its edit field, then puts the checks in the order in which
// accept runs them. Without a checkOrder the inputs come first and the numbers after them, as in
// the table.
std::vector<std::function<bool()>> CZNTAnalogParamDlg::mf_EntryChecks() const
{
    std::vector<std::pair<int, std::function<bool()>>> byEdit;
    for (size_t i = 0; i < mp_Inputs.size(); ++i)
        byEdit.emplace_back(m_Spec.inputs[i].edit, [this, i] { return mfb_ValidateInput(int(i) + 1); });
    // The same index fits both lists, because the constructor adds one entry to mp_Numbers for
    // each number, in table order.
    for (size_t i = 0; i < mp_Numbers.size(); ++i)
        byEdit.emplace_back(m_Spec.numbers[i].edit, [entry = mp_Numbers[i].second] { return entry->mfb_Validate(); });
    std::vector<std::function<bool()>> checks;
    if (m_Spec.checkOrder.empty()) {
        for (auto& [edit, check] : byEdit)
            checks.push_back(std::move(check));
        return checks;
    }
    // Only the ids listed are checked, so a new entry in such a dialog must be added to checkOrder
    // as well. PID lists all eleven of its fields, beginning with the lower limit 8481 and ending
    // with the second input, then the first.
    for (int edit : m_Spec.checkOrder)
        for (auto& [id, check] : byEdit)
            if (id == edit)
                checks.push_back(check);
    return checks;
}

bool CZNTAnalogParamDlg::mfb_ValidateInput(int n) const
{
    return mfp_Input(n)->mfb_Validate();
}

// Finds an entry by its parameter index, not by its place in the table. A parameter set by radio
// buttons, or absent from the dialog, gives null.
CZNTCountEntry* CZNTAnalogParamDlg::mfp_Number(int param) const
{
    for (const auto& [index, entry] : mp_Numbers)
        if (index == param)
            return entry;
    return nullptr;
}

void CZNTAnalogParamDlg::accept()
{
    if (kal::logic::RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    // The first check that fails ends the attempt and the dialog stays open; nothing has been
    // written to mi_Params yet.
    for (const auto& check : mf_EntryChecks())
        if (!check())
            return;
    if (!mfb_CheckEntries())
        return;
    // The new values go into mi_Params before mfb_CheckParams, which compares them with each other
    // there. The old list is kept so that a refusal can put it back while the dialog remains open.
    std::vector<qint32> before = mi_Params;
    // An entry that yields no value is stored as 0.
    for (const auto& [index, entry] : mp_Numbers)
        mi_Params[size_t(index)] = entry->mfo_Value().value_or(0);
    for (const auto& [radios, group] : mp_Radios)
        if (group->checkedId() >= 0)
            mi_Params[size_t(radios->param)] = radios->codes[size_t(group->checkedId())];
    if (!mfb_CheckParams()) {
        mi_Params = before;
        return;
    }
    // The dialog works on copies: the block takes the records' third fields
    // afterwards, and keeps the values and value names its inputs last took
    // from their sources.
    for (size_t i = 0; i < mp_Inputs.size(); ++i)
        m_Records[i] = mp_Inputs[i]->mfC_Record();
    // Runs once the checks have passed, and before the base class closes the dialog.
    kal::arith::RefreshWordBlocksUntilSettled(mp_Block->mfpC_GetDocument(), RefreshedAfterOk(m_Spec.dialogId));
    CZNTParamSet::accept();
}

// ---------------------------------------------------------------- compare

CZNTFuncCompareDlg::CZNTFuncCompareDlg(CZNTAnalogBlock* block)
    : CZNTAnalogParamDlg(block, *kal::analog::DialogSpecOf(TypeCode::Compare))
{
    // Buttons in the order > >= = != <= < (codes 0..5), ids 1104..1109.
    static const char* const kTexts[] = {">", ">=", "=", "!=", "<=", "<"};
    auto* box = new QGroupBox(QStringLiteral("Сравнить"), this);
    auto* row = new QHBoxLayout(box);
    // One number serves three purposes: the index of the text, the offset from id 1104 and the
    // value stored in parameter 0. Code 3 is !=, on the button with id 1107.
    for (unsigned code = 0; code < 6; ++code) {
        auto* button = new QPushButton(box);
        button->setObjectName(ControlName(int(1104 + code)));
        button->setIcon(operatorPicture(QString::fromLatin1(kTexts[code])));
        button->setIconSize(QSize(24, 24));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, code] {
            // The choice goes straight into the dialog's copy of the parameters, so accept has no
            // operator to collect, and cancelling leaves the block's own value alone.
            mi_Params[0] = qint32(code);
            mf_LoadBitmap();
        });
        row->addWidget(button);
        mp_Operators.push_back(button);
    }
    mfp_GetBodyLayout()->insertWidget(0, box);
    // Below them the inputs read as "A <operator> B": input B moves to the
    // right of input A and the chosen operator stands between them.
    QWidget* inputs = mfp_Input(1)->mfp_FirstControl()->parentWidget();
    auto* grid = qobject_cast<QGridLayout*>(inputs->layout());
    mp_Chosen = new QPushButton(grid ? inputs : box);
    mp_Chosen->setObjectName(ControlName(1110));
    mp_Chosen->setIconSize(QSize(24, 24));
    mp_Chosen->setAutoDefault(false);
    // The button only displays the chosen operator: it has no click handler, and the keyboard
    // focus passes it by.
    mp_Chosen->setFocusPolicy(Qt::NoFocus);
    if (grid) {
        // Input B's column 0 becomes column 6 and the operator takes column 5, so input A has to
        // keep to columns 0..4 of the row.
        constexpr int kBColumn = 6;
        std::vector<std::pair<QLayoutItem*, int>> inputB;
        // Goes backwards because takeAt closes the gap: taking item 4 moves item 5 to 4, while the
        // indexes still to be visited stay as they are.
        for (int i = grid->count() - 1; i >= 0; --i) {
            int line = 0, column = 0, lines = 0, columns = 0;
            grid->getItemPosition(i, &line, &column, &lines, &columns);
            // Row 1 is input B, since the base constructor puts input n in row n - 1.
            if (line == 1)
                inputB.emplace_back(grid->takeAt(i), column);
        }
        for (const auto& [item, column] : inputB) {
            // takeAt hands over the item, and each kind is treated in its own way. A layout is its
            // own item and moves as it is; for a widget addWidget makes a new item, so the old
            // wrapper must be deleted; a spacer item is handed on to the grid.
            if (QLayout* line = item->layout()) {
                grid->addLayout(line, 0, kBColumn + column);
            } else if (QWidget* widget = item->widget()) {
                grid->addWidget(widget, 0, kBColumn + column);
                delete item;
            } else {
                grid->addItem(item, 0, kBColumn + column);
            }
        }
        grid->addWidget(mp_Chosen, 0, kBColumn - 1);
        inputs->updateGeometry();
    } else {
        row->addWidget(mp_Chosen);
    }
    mf_LoadBitmap();
    // The base constructor set the tab order before the operator buttons existed and input B
    // moved, so it is worked out again.
    kal::logic::SetTabOrderByLayout(this);
    adjustSize();
}

void CZNTFuncCompareDlg::mf_LoadBitmap()
{
    static const char* const kTexts[] = {">", ">=", "=", "!=", "<=", "<"};
    const unsigned code = mfui_GetOperator();
    // A code of 6 or more has no text and leaves the button without a picture.
    mp_Chosen->setIcon(code < 6 ? QIcon(operatorPicture(QString::fromLatin1(kTexts[code]))) : QIcon());
}

// ---------------------------------------------------------------- analog output

CZNTFuncAnalogOutputDlg::CZNTFuncAnalogOutputDlg(CZNTAnalogBlock* block)
    : CZNTAnalogParamDlg(block, *kal::analog::DialogSpecOf(TypeCode::AnalogOutput))
{
    // The channel cannot change in a running controller.
    if (!mfb_IsEditMode())
        for (int id : {8582, 8583})
            if (auto* radio = findChild<QRadioButton*>(ControlName(id)))
                radio->setEnabled(false);
    // The up-down buttons stay within what the voltage mode takes; OK
    // checks the constant against the mode's own limit.
    if (auto* spin = findChild<kal::logic::CZNTSpinButtons*>(ControlName(8547)))
        spin->mf_SetRange(0, 4040);
    mf_ShowModeRanges();
}

// Beside a constant stand the ranges of both output modes, the voltage
// mode's in place of the plain range.
void CZNTFuncAnalogOutputDlg::mf_ShowModeRanges()
{
    // Without the range label of the constant there is no place for the two ranges, and the dialog
    // stays as it was built.
    auto* voltage = findChild<QLabel*>(ControlName(8589));
    if (!voltage)
        return;
    voltage->setText(QStringLiteral("Режим источника напряжения:\n              от 0 до 4040"));
    auto* current = new QLabel(QStringLiteral("Режим источника тока:\n              от 0 до 2020"), voltage->parentWidget());
    current->setObjectName(ControlName(8590));
    // The range of the current mode concerns a typed constant, so it is hidden when a wire feeds
    // the input.
    current->setVisible(mfp_Input(1)->mfb_IsPinEmpty());
    // The constant's line lies in the layout of the inputs' group. The
    // dialog measured its layouts while it was built, so each of them, up to
    // the dialog's own, measures the longer line again.
    if (QBoxLayout* line = BoxHolding(voltage->parentWidget()->layout(), voltage)) {
        line->insertWidget(line->indexOf(voltage) + 1, current);
        // The parent of a nested layout is the layout around it, and that of the outermost is a
        // widget. There the cast gives null and the loop ends.
        for (QObject* up = line; auto* l = qobject_cast<QLayout*>(up); up = l->parent())
            l->invalidate();
    }
    voltage->parentWidget()->updateGeometry();
    mfp_GetBodyLayout()->invalidate();
    layout()->invalidate();
}

// Tells a typed 0 from no number at all: empty text, text that is no integer, one too large for 64
// bits, or a missing edit field gives no value.
std::optional<qint64> CZNTFuncAnalogOutputDlg::mfo_TypedConstant() const
{
    const auto* edit = findChild<QLineEdit*>(ControlName(8457));
    bool ok = false;
    const qint64 value = edit ? edit->text().toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool CZNTFuncAnalogOutputDlg::mfb_ValidateInput(int n) const
{
    // Any integer passes here: OK holds it to the output mode's limit.
    if (mfp_Input(n)->mfb_IsPinEmpty() && mfo_TypedConstant())
        return true;
    // A wired input, or text that is not an integer, still gets the ordinary check.
    return CZNTAnalogParamDlg::mfb_ValidateInput(n);
}

bool CZNTFuncAnalogOutputDlg::mfb_CheckParams()
{
    CZNTWordInputSection* input = mfp_Input(1);
    // The limits apply to a typed constant; a value that comes over a wire is not known here.
    if (!input->mfb_IsPinEmpty())
        return true;
    // Current output (mA) takes 0..2020, voltage output (V) 0..4040.
    const auto* output = dynamic_cast<const CZNTFuncAnalogOutput*>(mp_Block);
    // The block's output mode counts only while a simulation or monitoring runs; in edit mode the
    // limit is 4040. A constant of 3000 therefore passes while editing and is refused when the
    // mode is 1 during a run.
    const bool current = !mfb_IsEditMode() && output && output->mfi_GetOutputMode() == 1;
    const int limit = current ? 2020 : 4040;
    // -1 stands for no number and fails the range test below, so empty text ends in the same
    // message as a value out of range.
    const qint64 constant = mfo_TypedConstant().value_or(-1);
    if (constant >= 0 && constant <= limit)
        return true;
    kal::platform::ShowMessageText(QStringLiteral("Please enter an integer between 0 and %1").arg(limit));
    if (auto* edit = findChild<QLineEdit*>(ControlName(8457))) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

// ---------------------------------------------------------------- PID

CZNTFuncPIDDlg::CZNTFuncPIDDlg(CZNTAnalogBlock* block)
    : CZNTAnalogParamDlg(block, *kal::analog::DialogSpecOf(TypeCode::PID))
{
}

bool CZNTFuncPIDDlg::mfb_CheckParams()
{
    // Parameter 11 is the lower limit and 3 the upper one. Equal limits pass; a lower limit of
    // 1000 with an upper one of 500 is refused, and the focus goes back to the lower entry.
    if (mi_Params[11] <= mi_Params[3])
        return true;
    kal::platform::ShowMessageText(QStringLiteral("Lower limit should be less than or equal to Upper limit"));
    if (CZNTCountEntry* lower = mfp_Number(11)) {
        lower->mfp_Edit()->setFocus();
        lower->mfp_Edit()->selectAll();
    }
    return false;
}

// ---------------------------------------------------------------- registration

namespace kal::analog {

// Goes from block type to dialog id and from there to the table entry. Null means a type without a
// dialog here; the constructors in this file use the result directly, so a type they pass must be
// in the map and its id in the table.
const ZNTAnalogDialogSpec* DialogSpecOf(unsigned typeCode)
{
    static const std::map<unsigned, int> dialogOfType{
        {TypeCode::Compare, 531},  {TypeCode::ZoneCmp, 2038},      {TypeCode::Schmitt, 1283},
        {TypeCode::Gain, 2018},    {TypeCode::AnalogOutput, 2090}, {TypeCode::PID, 1522},
        {TypeCode::PWM, 2043},     {TypeCode::SpeedDetect, 1418},  {TypeCode::UDCounter, 1340}};
    const auto it = dialogOfType.find(typeCode);
    if (it == dialogOfType.end())
        return nullptr;
    for (const ZNTAnalogDialogSpec& spec : specs())
        if (spec.dialogId == it->second)
            return &spec;
    return nullptr;
}

namespace {

template <class Dialog>
bool runDialog(Dialog& dialog, ZNTWordEditState& state)
{
    // The edit state is written only after OK, so a caller that gets false finds it as it was.
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    // Emptied first, so that place 0 belongs to the first input whatever the state held before.
    state.mi_ThirdFields.clear();
    for (const _compareInput& record : dialog.mfC_GetInputs())
        state.mi_ThirdFields.push_back(record.mi_Value);
    // The list keeps the order and length of mfC_GetOwnParams; the block ignores a list of another
    // length.
    state.mi_Params = dialog.mfC_GetParams();
    state.mC_Comment = {dialog.mfC_GetComment(), dialog.mfb_GetCmntDspFlag(), dialog.mfb_GetSigNumDspFlag(),
                        dialog.mfb_GetMntrInfoDspFlag()};
    return true;
}

} // namespace

void RegisterAnalogDialogs()
{
    RegisterCurrentValueDialogs();
    // The cast is not checked at run time, so only types whose blocks derive from CZNTAnalogBlock
    // may be registered through it.
    auto analog = [](CZNTWordBlock* block) { return static_cast<CZNTAnalogBlock*>(block); };
    kal::arith::RegisterWordDialog(TypeCode::Compare, [analog](CZNTWordBlock* block, ZNTWordEditState& state) {
        CZNTFuncCompareDlg dialog(analog(block));
        return runDialog(dialog, state);
    });
    kal::arith::RegisterWordDialog(TypeCode::PID, [analog](CZNTWordBlock* block, ZNTWordEditState& state) {
        CZNTFuncPIDDlg dialog(analog(block));
        return runDialog(dialog, state);
    });
    kal::arith::RegisterWordDialog(TypeCode::Gain, [analog](CZNTWordBlock* block, ZNTWordEditState& state) {
        CZNTFuncGainDlg dialog(analog(block));
        return runDialog(dialog, state);
    });
    kal::arith::RegisterWordDialog(TypeCode::AnalogOutput, [analog](CZNTWordBlock* block, ZNTWordEditState& state) {
        CZNTFuncAnalogOutputDlg dialog(analog(block));
        return runDialog(dialog, state);
    });
    // These types need no checks of their own and share the generic dialog. Each number must be
    // known to DialogSpecOf, and the type is captured by value because the function runs long
    // after the loop has ended.
    for (unsigned type : {314u, 313u, 330u, 329u, 323u})
        kal::arith::RegisterWordDialog(type, [analog, type](CZNTWordBlock* block, ZNTWordEditState& state) {
            CZNTAnalogParamDlg dialog(analog(block), *DialogSpecOf(type));
            return runDialog(dialog, state);
        });
}

} // namespace kal::analog
