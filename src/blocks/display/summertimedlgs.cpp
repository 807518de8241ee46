/*
 * Lets the user edit a daylight saving rule in a dialog that exists in two variants, the second
 * with an extra group for rules by Sunday. The constructor copies the CZNTSummerTime into members
 * and fills the controls from them. Radio buttons and the enable box decide which group can be
 * edited. On OK accept checks the entries and only then moves the controls into the members, and
 * EditSummerTime afterwards calls mf_ApplyTo to write them back. A cancelled dialog leaves the
 * caller's rule as it was.
 */
#include "blocks/display/summertimedlgs.h"

#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/timerkit.h"
#include "model/doc.h"
#include "model/spinrange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Radio index of a rule code, and back, by series.
int radioOf(int code, bool second)
{
    // This must stay the inverse of mfi_GetSpecialOpt: code 3 selects radio 0 and radio 0 is
    // stored as code 3. A code other than 0 to 3 selects the Sunday rule in the second series and
    // the fixed dates in the first.
    switch (code) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 2;
    case 3: return 0;
    default: return second ? 4 : 3;
    }
}

// February has 28 days because the dates hold for every year, so the 29th cannot be entered. A
// month outside 1 to 12 yields 31; callers test the month first.
int daysIn(int month) { return month == 2 ? 28 : month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31; }

kal::model::CZNTNumberBox* summerSpin(QWidget* parent, int id, int low, int high, int value)
{
    auto* box = new kal::model::CZNTNumberBox(low, high, parent);
    box->setObjectName(QStringLiteral("IDC_%1").arg(id));
    kal::model::ShowInRange(box, low, high, value);
    return box;
}

QComboBox* list(QWidget* parent, int id, const QStringList& items, int index)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("IDC_%1").arg(id));
    box->addItems(items);
    box->setCurrentIndex(index);
    return box;
}

} // namespace

CZNTSummerTimeDlgBase::CZNTSummerTimeDlgBase(const CZNTSummerTime& rule, bool secondSeries, int dialogId)
    : QDialog(nullptr), mb_Second(secondSeries)
{
    setObjectName(QStringLiteral("IDD_%1").arg(dialogId));
    setWindowTitle(QStringLiteral("Настройка летнего времени / Летнее время"));
    // The same stored fields feed both groups, since mi_StartDay and mi_EndDay hold a day of the
    // month or the number of a Sunday depending on the rule. Each group then has its own members,
    // so editing one does not disturb the other, and mf_ApplyTo picks the one to store.
    mi_Enabled = rule.mi_Enabled;
    mi_Radio = radioOf(rule.mi_Rule, secondSeries);
    mi_StartMonth = rule.mi_StartMonth, mi_StartDay = rule.mi_StartDay;
    mi_EndMonth = rule.mi_EndMonth, mi_EndDay = rule.mi_EndDay, mi_Adjustment = rule.mi_Adjustment;
    mi_SunStartMonth = rule.mi_StartMonth, mi_SunEndMonth = rule.mi_EndMonth, mi_SunAdjustment = rule.mi_Adjustment;
    mi_StartSunday = rule.mi_StartDay, mi_EndSunday = rule.mi_EndDay, mi_ChangeHour = rule.mi_ChangeHour;

    auto* layout = new QVBoxLayout(this);
    mp_Enabled = new QCheckBox(QStringLiteral("Ввести режим летнего времени"), this);
    mp_Enabled->setObjectName(QStringLiteral("IDC_%1").arg(IDC_ENABLED));
    mp_Enabled->setChecked(mi_Enabled != 0);
    layout->addWidget(mp_Enabled);
    const int ids[5] = {IDC_EU, IDC_UK, IDC_US, IDC_FIXED, IDC_SUNDAYS};
    const QString texts[5] = {
        QStringLiteral("ЕС (Последнее воскресенье марта до 4-ого воскресенья октября)"),
        QStringLiteral("Великобритания (Последнее воскресенье марта до последнего воскресенья октября)"),
        QStringLiteral("США (С первого воскресенье апреля до последнего  воскресенья октября)"),
        secondSeries ? QStringLiteral("Заданное значение для каждого года по дате")
                     : QStringLiteral("Установленное ниже значение для каждого года"),
        QStringLiteral("Исходное заданное значение для каждого  года по воскресеньям")};
    auto* radios = new QButtonGroup(this);
    // The Sunday button is built for the second series only, so loops over mp_Radios have to test
    // for null. The button's id equals its index, which is what OnRadio receives.
    for (int i = 0; i < (secondSeries ? 5 : 4); ++i) {
        mp_Radios[i] = new QRadioButton(texts[i], this);
        mp_Radios[i]->setObjectName(QStringLiteral("IDC_%1").arg(ids[i]));
        radios->addButton(mp_Radios[i], i);
        layout->addWidget(mp_Radios[i]);
    }
    // setChecked does not emit idClicked, so OnRadio does not run here; the groups get their first
    // state at the end of the constructor.
    mp_Radios[std::clamp(mi_Radio, 0, secondSeries ? 4 : 3)]->setChecked(true);
    connect(radios, &QButtonGroup::idClicked, this, &CZNTSummerTimeDlgBase::OnRadio);

    auto* dates = new QGroupBox(this);
    auto* grid = new QGridLayout(dates);
    grid->addWidget(new QLabel(QStringLiteral("День"), dates), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Месяц"), dates), 0, 2);
    // The second series words the date group as its Sunday group.
    grid->addWidget(new QLabel(secondSeries ? QStringLiteral("Начало летнего времени ")
                                            : QStringLiteral("Начальная дата летнего времени"), dates), 1, 0);
    grid->addWidget(new QLabel(secondSeries ? QStringLiteral("Окончание летнего времени ")
                                            : QStringLiteral("Дата окончания летнего времени"), dates), 2, 0);
    grid->addWidget(new QLabel(secondSeries ? QStringLiteral("Регулировать время")
                                            : QStringLiteral("Корректировка времени"), dates), 3, 0);
    mp_StartMonth = summerSpin(dates, IDC_START_MONTH, 1, 12, mi_StartMonth);
    mp_StartDay = summerSpin(dates, IDC_START_DAY, 1, 31, mi_StartDay);
    mp_EndMonth = summerSpin(dates, IDC_END_MONTH, 1, 12, mi_EndMonth);
    mp_EndDay = summerSpin(dates, IDC_END_DAY, 1, 31, mi_EndDay);
    mp_Adjust = summerSpin(dates, IDC_ADJUST, 0, 180, mi_Adjustment);
    grid->addWidget(mp_StartDay, 1, 1);
    grid->addWidget(mp_StartMonth, 1, 2);
    grid->addWidget(mp_EndDay, 2, 1);
    grid->addWidget(mp_EndMonth, 2, 2);
    grid->addWidget(mp_Adjust, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("минуты"), dates), 3, 2);
    layout->addWidget(dates);
    // Connected after the boxes have their values, so opening the dialog does not run
    // OnUpdateMonth. A stored day too long for its month is therefore not cut by it at this point
    // and is caught by the checks of OK.
    connect(mp_StartMonth, &QSpinBox::valueChanged, this, [this] { OnUpdateMonth(mp_StartMonth, mp_StartDay); });
    connect(mp_EndMonth, &QSpinBox::valueChanged, this, [this] { OnUpdateMonth(mp_EndMonth, mp_EndDay); });

    if (secondSeries) {
        const QStringList sundays{QStringLiteral("1st"), QStringLiteral("2nd"), QStringLiteral("3rd"),
                                  QStringLiteral("4th"), QStringLiteral("Last")};
        const QStringList hours{QStringLiteral("00:00am"), QStringLiteral("01:00am"), QStringLiteral("02:00am"),
                                QStringLiteral("03:00am")};
        // Sundays are stored as 1 to 5 and listed from 0. Any other number, such as a day of the
        // month 31 left by a date rule, is shown as "Last".
        const auto sundayIndex = [](int n) { return n >= 1 && n <= 5 ? n - 1 : 4; };
        auto* group = new QGroupBox(this);
        auto* g = new QGridLayout(group);
        g->addWidget(new QLabel(QStringLiteral("Воскресенье"), group), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Месяц"), group), 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Начало летнего времени "), group), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("Окончание летнего времени "), group), 2, 0);
        g->addWidget(new QLabel(QStringLiteral("Регулировать время"), group), 3, 0);
        g->addWidget(new QLabel(QStringLiteral("Момент изменения времени"), group), 4, 0);
        mp_StartSunday = list(group, IDC_START_SUNDAY, sundays, sundayIndex(mi_StartSunday));
        mp_EndSunday = list(group, IDC_END_SUNDAY, sundays, sundayIndex(mi_EndSunday));
        // An hour outside 0 to 3 is shown as 02:00am, while mi_ChangeHour keeps the stored value
        // for now.
        mp_Hour = list(group, IDC_HOUR, hours, mi_ChangeHour >= 0 && mi_ChangeHour <= 3 ? mi_ChangeHour : 2);
        mp_SunStartMonth = summerSpin(group, IDC_SUN_START_MONTH, 1, 12, mi_SunStartMonth);
        mp_SunEndMonth = summerSpin(group, IDC_SUN_END_MONTH, 1, 12, mi_SunEndMonth);
        mp_SunAdjust = summerSpin(group, IDC_SUN_ADJUST, 0, 180, mi_SunAdjustment);
        g->addWidget(mp_StartSunday, 1, 1);
        g->addWidget(mp_SunStartMonth, 1, 2);
        g->addWidget(mp_EndSunday, 2, 1);
        g->addWidget(mp_SunEndMonth, 2, 2);
        g->addWidget(mp_SunAdjust, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("минуты"), group), 3, 2);
        g->addWidget(mp_Hour, 4, 1);
        layout->addWidget(group);
        // A list read gives the member; the stored value stays until then.
        connect(mp_StartSunday, &QComboBox::activated, this, [this](int i) { mi_StartSunday = i + 1; });
        // activated reports only a choice by the user, unlike currentIndexChanged, so values set
        // by the program do not reach the member.
        connect(mp_EndSunday, &QComboBox::activated, this, [this](int i) { mi_EndSunday = i + 1; });
        connect(mp_Hour, &QComboBox::activated, this, [this](int i) { mi_ChangeHour = i; });
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::logic::AddHelpButton(buttons, IDC_HELP, 0x20000 + 2035);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTSummerTimeDlgBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZNTSummerTimeDlgBase::reject);
    layout->addWidget(buttons);
    // Switching on first enables everything and then narrows it to the group of the chosen rule;
    // the order cannot be swapped, since mf_EnableAllCtrls would open both groups again. The
    // enable box itself is not among the controls switched off, so the user can always get back.
    connect(mp_Enabled, &QCheckBox::clicked, this, [this] {
        mf_EnableAllCtrls(mp_Enabled->isChecked());
        if (mp_Enabled->isChecked())
            mf_EnableGroupsOfRule();
    });
    mf_EnableAllCtrls(mi_Enabled != 0);
    // With the mode off this returns at once and everything stays disabled.
    mf_EnableGroupsOfRule();
}

int CZNTSummerTimeDlgBase::mfi_GetSpecialOpt() const
{
    // Translates the radio index into the stored code, the reverse of radioOf. It reads mi_Radio
    // and not the buttons, so it gives the new choice only after mf_TakeControls has run.
    switch (mi_Radio) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 2;
    case 3: return 0;
    default: return mb_Second ? 4 : 0;
    }
}

void CZNTSummerTimeDlgBase::mf_EnableSpinEditCtrls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{mp_StartDay, mp_StartMonth, mp_EndDay, mp_EndMonth, mp_Adjust})
        w->setEnabled(on);
}

void CZNTSummerTimeDlgBase::mf_EnableComboSpinEditCtrls(bool on)
{
    // The controls below are created for the second series alone; without this return the loop
    // would use boxes that were not built.
    if (!mb_Second)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{mp_StartSunday, mp_EndSunday, mp_Hour, mp_SunStartMonth,
                                                      mp_SunEndMonth, mp_SunAdjust})
        w->setEnabled(on);
}

void CZNTSummerTimeDlgBase::mf_EnableAllCtrls(bool on)
{
    for (QRadioButton* radio : mp_Radios)
        if (radio)
            radio->setEnabled(on);
    mf_EnableSpinEditCtrls(on);
    mf_EnableComboSpinEditCtrls(on);
}

int CZNTSummerTimeDlgBase::mfi_CheckedRadio() const
{
    // Reads the buttons directly because mi_Radio is not updated until OK. If none is checked the
    // answer is 0, the EU rule.
    for (int i = 0; i < 5; ++i)
        if (mp_Radios[i] && mp_Radios[i]->isChecked())
            return i;
    return 0;
}

void CZNTSummerTimeDlgBase::mf_EnableGroupsOfRule()
{
    // The value is a radio index, not a rule code: 3 stands for the fixed dates, whose stored code
    // is 0.
    const int code = mfi_CheckedRadio();
    if (!mp_Enabled->isChecked())
        return;
    // At most one group is open. The EU, UK and US rules have indexes 0 to 2 and close both, as
    // their dates are not entered.
    mf_EnableSpinEditCtrls(code == 3);
    mf_EnableComboSpinEditCtrls(code == 4);
}

void CZNTSummerTimeDlgBase::OnRadio(int index)
{
    mf_EnableGroupsOfRule();
    // From here on the members have to match what the lists show. A stored day 31 appears as
    // "Last" but remains 31 in mi_StartSunday until this turns it into 5. Index 4 can come only
    // from the second series, where the lists exist.
    if (index == 4) {
        mi_StartSunday = mp_StartSunday->currentIndex() + 1;
        mi_EndSunday = mp_EndSunday->currentIndex() + 1;
        mi_ChangeHour = mp_Hour->currentIndex();
    }
}

void CZNTSummerTimeDlgBase::OnUpdateMonth(kal::model::CZNTNumberBox* month, kal::model::CZNTNumberBox* day)
{
    // The day follows the month's length at once.
    if (month->value() < 1 || month->value() > 12)
        return;
    // Going from March to April with day 31 leaves 30, and on to February 28. Returning to March
    // does not bring the 31 back.
    const int last = daysIn(month->value());
    // The value is lowered first, so that it already fits when the day box gets its new range.
    if (day->value() > last)
        day->setValue(last);
    kal::model::KeepToRange(day, 1, last);
}

void CZNTSummerTimeDlgBase::mf_TakeControls()
{
    // The Sunday lists and the hour are not read here: their members already follow the user's
    // choices through the activated handlers and OnRadio.
    mi_Enabled = mp_Enabled->isChecked() ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        if (mp_Radios[i] && mp_Radios[i]->isChecked())
            mi_Radio = i;
    mi_StartMonth = mp_StartMonth->value(), mi_StartDay = mp_StartDay->value();
    mi_EndMonth = mp_EndMonth->value(), mi_EndDay = mp_EndDay->value(), mi_Adjustment = mp_Adjust->value();
    if (mb_Second) {
        mi_SunStartMonth = mp_SunStartMonth->value();
        mi_SunEndMonth = mp_SunEndMonth->value();
        mi_SunAdjustment = mp_SunAdjust->value();
    }
}

// The checks of OK, in the order of the boxes. The first series checks the
// dates whatever the rule; the second only the group of the chosen rule.
bool CZNTSummerTimeDlgBase::mfb_CheckEntries()
{
    using kal::model::CheckSpinRange;
    // A day is checked against its month's length when the month is one.
    const auto dateOk = [](kal::model::CZNTNumberBox* month, kal::model::CZNTNumberBox* day) {
        // The month comes first because the length of the month is needed for the day. With April
        // a day of 31 is then checked against 30 and refused.
        if (!CheckSpinRange(month, 1, 12))
            return false;
        return CheckSpinRange(day, 1, daysIn(month->value()));
    };
    // The live button counts, as mi_Radio still holds the choice from before OK. The && chains
    // below stop at the first box that fails, so one fault is handled at a time.
    const int radio = mfi_CheckedRadio();
    if (!mb_Second || radio == 3)
        return dateOk(mp_StartMonth, mp_StartDay) && dateOk(mp_EndMonth, mp_EndDay)
               && CheckSpinRange(mp_Adjust, 0, 180);
    // The two Sunday lists and the hour list need no check, since a list offers valid entries
    // only.
    if (radio == 4)
        return CheckSpinRange(mp_SunStartMonth, 1, 12) && CheckSpinRange(mp_SunEndMonth, 1, 12)
               && CheckSpinRange(mp_SunAdjust, 0, 180);
    // The second series reaches this with the EU, UK or US rule, whose closed boxes are not stored
    // either.
    return true;
}

void CZNTSummerTimeDlgBase::accept()
{
    // On a fault the dialog stays open and the members are untouched, so a later Cancel or a
    // corrected OK starts from consistent values.
    if (!mfb_CheckEntries())
        return;
    // The controls must be read before the dialog closes, because mf_ApplyTo works from the
    // members alone.
    mf_TakeControls();
    QDialog::accept();
}

void CZNTSummerTimeDlgBase::mf_ApplyTo(CZNTSummerTime& rule) const
{
    rule.mi_Enabled = mi_Enabled;
    // Written before the branches because they test the new code, not the one the rule came with.
    rule.mi_Rule = mfi_GetSpecialOpt();
    // In the second series the codes 1 to 3 match neither branch, so the rule keeps its earlier
    // dates, adjustment and hour. Code 0 stores dates but leaves mi_ChangeHour alone.
    if (!mb_Second || rule.mi_Rule == 0) {
        // The first series stores the date fields whatever rule was chosen.
        rule.mi_StartMonth = mi_StartMonth, rule.mi_StartDay = mi_StartDay;
        rule.mi_EndMonth = mi_EndMonth, rule.mi_EndDay = mi_EndDay, rule.mi_Adjustment = mi_Adjustment;
    } else if (rule.mi_Rule == 4) {
        // For the Sunday rule the day fields carry the number of the Sunday: 1 is the first, 5 the
        // last. This is also the one case that stores the hour.
        rule.mi_StartMonth = mi_SunStartMonth, rule.mi_StartDay = mi_StartSunday;
        rule.mi_EndMonth = mi_SunEndMonth, rule.mi_EndDay = mi_EndSunday;
        rule.mi_Adjustment = mi_SunAdjustment, rule.mi_ChangeHour = mi_ChangeHour;
    }
}

namespace kal::display {

bool EditSummerTime(int series, CZNTSummerTime& rule)
{
    std::unique_ptr<CZNTSummerTimeDlgBase> dialog;
    // Series 0 opens the four-rule dialog; any other number opens the one for the second series.
    if (series == 0)
        dialog = std::make_unique<CZNTrtcSummerTimeDlg>(rule);
    else
        dialog = std::make_unique<CZNTrtcSummerTimeRk2Dlg>(rule);
    // The rule is changed only after OK. True means that the user confirmed, not that a value
    // differs from before.
    if (CZNTLogicParamDialogs::ms_Exec(*dialog) != QDialog::Accepted)
        return false;
    dialog->mf_ApplyTo(rule);
    return true;
}

} // namespace kal::display
