/*
 * Carries one time-switch row between the owner's fields and the widgets of two dialogs. Each
 * constructor fills its widgets from the owner's current row if that row is of the dialog's own
 * kind, otherwise from defaults. Nothing goes back until OK has passed its checks: then freshRow
 * prepares the row, and the numbers and the owner's display texts are written together before the
 * dialog closes as accepted. Cancelling and switching to the other dialog both close as rejected
 * and leave the row alone; a public flag tells the two apart.
 */
#include "blocks/display/rtcrowdlgs.h"

#include "blocks/display/calendardlg.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/rtctexts.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/timerkit.h"
#include "model/doc.h"
#include "model/spinrange.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using kal::platform::LoadString;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;
using kal::display::kFlagOfDay;

namespace {

// Day words of a row's text, Monday first; the row's flags are Sunday first.
constexpr unsigned kMondayFirstDayWords[7] = {32850, 32851, 32859, 32863, 32864, 32866, 32876};
const char* const kDayNames[7] = {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};
// The weeks are fixed blocks counted from the first of the month, not calendar weeks: day 8
// belongs to the second block whatever weekday it is.
const char* const kWeekNames[5] = {"1- 7 дней (с 1 по 7)", "2- 7 дней (с 8 по 14)", "3- 7 дней (с 15 по 21)",
                                   "4- 7 дней (с 22 по 28)", "5- 7 дней (с 29 до Окончания)"};

// Widgets are named after their numeric id, so 8010 becomes IDC_8010; renumbering a control also
// changes the name it can be found by.
QString name(int id) { return QStringLiteral("IDC_%1").arg(id); }

// The limits given here are repeated in the CheckSpinRange calls of accept and OnOk, so a changed
// range has to be changed in both places.
kal::model::CZNTNumberBox* rowSpin(QWidget* parent, int id, int low, int high, int value)
{
    auto* box = new kal::model::CZNTNumberBox(low, high, parent);
    box->setObjectName(name(id));
    kal::model::ShowInRange(box, low, high, value);
    return box;
}

// The help button of a row dialog, with its context.
QDialogButtonBox* helpBox(QWidget* parent, int dialogId)
{
    auto* box = new QDialogButtonBox(parent);
    // The help context is the sum of the base and the dialog number: dialog 2005 gives 0x207D5 and
    // dialog 2034 gives 0x207F2.
    kal::logic::AddHelpButton(box, 8130, 0x20000 + dialogId);
    return box;
}

QPushButton* pushButton(QWidget* parent, int id, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id == 1 ? QStringLiteral("IDOK") : id == 2 ? QStringLiteral("IDCANCEL") : name(id));
    // Qt makes buttons in a dialog auto-default, which lets Enter press them. With this off, Enter
    // presses one of these buttons only if it is made the default, as the weekly dialog does with
    // OK.
    b->setAutoDefault(false);
    return b;
}

// The on/off radios and the time of a row dialog.
QHBoxLayout* onOffAndTime(QWidget* parent, QRadioButton*& on, QRadioButton*& off, kal::model::CZNTNumberBox*& hour, kal::model::CZNTNumberBox*& minute,
                          const CZNTrtcRowInfo* row)
{
    // Without a row the widgets start at On and 0:00; with one, an on/off value other than 1
    // selects Off. The widgets return through the reference parameters, which fills the caller's
    // members.
    on = new QRadioButton(QStringLiteral("Вкл."), parent);
    on->setObjectName(name(8014));
    off = new QRadioButton(QStringLiteral("Откл."), parent);
    off->setObjectName(name(8165));
    auto* group = new QButtonGroup(parent);
    group->addButton(on);
    group->addButton(off);
    (row && row->m_nOnOff != 1 ? off : on)->setChecked(true);
    hour = rowSpin(parent, 8010, 0, 23, row ? row->m_nHour : 0);
    minute = rowSpin(parent, 8011, 0, 59, row ? row->m_nMinute : 0);
    // The layout has no parent yet; the caller's addLayout takes ownership of it.
    auto* line = new QHBoxLayout;
    line->addWidget(on);
    line->addWidget(off);
    line->addStretch();
    line->addWidget(new QLabel(QStringLiteral("Час"), parent));
    line->addWidget(hour);
    line->addWidget(new QLabel(QStringLiteral("Минута"), parent));
    line->addWidget(minute);
    return line;
}

// Starts the row the owner edits afresh (making it when there is none).
CZNTrtcRowInfo* freshRow(CZNTFuncRTCDlg* owner)
{
    // The owner keeps the new row in m_NewRow and m_pCurRow merely points at it, so the row
    // outlives the dialog. When a current row exists, it is edited in place.
    if (!owner->m_pCurRow) {
        owner->m_NewRow = std::make_unique<CZNTrtcRowInfo>();
        owner->m_pCurRow = owner->m_NewRow.get();
    }
    owner->mf_RefreshRowInfo();
    // The texts must start empty because the weekly dialog builds m_strDate and m_strWeek by
    // appending; leftovers would stay in front of the new words.
    owner->m_strOnOff.clear();
    owner->m_strTime.clear();
    owner->m_strDate.clear();
    owner->m_strWeek.clear();
    return owner->m_pCurRow;
}

// Call this after freshRow, which clears the two texts set here. Number and text are stored side
// by side so that they describe the same state.
void takeOnOffAndTime(CZNTFuncRTCDlg* owner, CZNTrtcRowInfo* row, bool on, int hour, int minute)
{
    row->m_nOnOff = on ? 1 : 0;
    owner->m_strOnOff = kal::display::RtcOnOffText(row->m_nOnOff);
    row->m_nHour = hour;
    row->m_nMinute = minute;
    owner->m_strTime = kal::display::RtcTimeText(hour, minute);
}

} // namespace

// ---------------------------------------------------------------- weekly row

CZNTWeekDlg::CZNTWeekDlg(CZNTFuncRTCDlg* owner) : QDialog(owner), mp_Owner(owner)
{
    setObjectName(QStringLiteral("IDD_2005"));
    setWindowTitle(QStringLiteral("Установка реле времени в течение недели"));
    // A current date row counts as no row, so the dialog then opens with its defaults: On, 0:00,
    // no day ticked and every week ticked.
    const CZNTrtcRowInfo* row = owner->m_pCurRow && owner->m_pCurRow->m_nRowType == 0 ? owner->m_pCurRow : nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(onOffAndTime(this, mp_On, mp_Off, mp_Hour, mp_Minute, row));

    auto* days = new QGroupBox(QStringLiteral("День недели"), this);
    auto* dayGrid = new QGridLayout(days);
    for (int d = 0; d < 7; ++d) {
        mp_Days[d] = new QCheckBox(QString::fromUtf8(kDayNames[d]), days);
        mp_Days[d]->setObjectName(name(kDayIds[d]));
        // Boxes run Monday first and flags Sunday first, so kFlagOfDay translates the index: the
        // Sunday box is number 6, its flag number 0.
        mp_Days[d]->setChecked(row && row->m_nWeekDay[size_t(kFlagOfDay[d])] == 1);
        // The clicked signal comes from the user and not from setChecked, so the handlers can tick
        // each other's boxes without setting off a chain of calls.
        connect(mp_Days[d], &QCheckBox::clicked, this, &CZNTWeekDlg::mf_SetDailyStatus);
        dayGrid->addWidget(mp_Days[d], d / 4, d % 4);
    }
    mp_EveryDay = new QCheckBox(QStringLiteral("Ежедневно"), days);
    mp_EveryDay->setObjectName(name(IDC_EVERY_DAY));
    mp_EveryDay->setChecked(row && owner->mfb_IsEveryDayChecked());
    connect(mp_EveryDay, &QCheckBox::clicked, this, &CZNTWeekDlg::OnCheckDaily);
    // Seven day boxes in rows of four fill the first row and three cells of the second, which
    // leaves cell 1,3 free for this one.
    dayGrid->addWidget(mp_EveryDay, 1, 3);
    layout->addWidget(days);

    auto* weeks = new QGroupBox(QStringLiteral("Неделя месяца"), this);
    auto* weekBox = new QVBoxLayout(weeks);
    mp_EveryWeek = new QCheckBox(QStringLiteral("Каждую неделю"), weeks);
    mp_EveryWeek->setObjectName(name(IDC_EVERY_WEEK));
    mp_EveryWeek->setChecked(!row || owner->mfb_IsEveryWeekChecked());
    connect(mp_EveryWeek, &QCheckBox::clicked, this, &CZNTWeekDlg::OnCheckEveryWeek);
    weekBox->addWidget(mp_EveryWeek);
    for (int w = 0; w < 5; ++w) {
        mp_Weeks[w] = new QCheckBox(QString::fromUtf8(kWeekNames[w]), weeks);
        mp_Weeks[w]->setObjectName(name(IDC_WEEK1 + w));
        mp_Weeks[w]->setChecked(!row || row->m_nWeekOfMonth[size_t(w)] == 1);
        connect(mp_Weeks[w], &QCheckBox::clicked, this, &CZNTWeekDlg::mf_SetEveryWeekStatus);
        weekBox->addWidget(mp_Weeks[w]);
    }
    layout->addWidget(weeks);
    // The opening state has to match what the handlers keep up: while an "every" box is ticked,
    // its single boxes are disabled. Both calls walk the box arrays, so they come after all boxes
    // exist.
    mf_EnableWeekChkBoxes(!mp_EveryWeek->isChecked());
    mf_EnableDayChkBoxes(!mp_EveryDay->isChecked());

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = pushButton(this, 1, QStringLiteral("OK"));
    QPushButton* cancel = pushButton(this, 2, QStringLiteral("Отменить"));
    QPushButton* byDate = pushButton(this, IDC_BY_DATE, QStringLiteral("По времени..."));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CZNTWeekDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CZNTWeekDlg::reject);
    connect(byDate, &QPushButton::clicked, this, [this] {
        // Cancel also ends in reject, so this flag is all that tells the caller to go on with the
        // date dialog. It is set first so that it already holds when the dialog closes.
        mb_OpenDate = true;
        reject();
    });
    for (QPushButton* b : {ok, cancel, byDate})
        buttons->addWidget(b);
    buttons->addWidget(helpBox(this, 2005));
    layout->addLayout(buttons);
}

bool CZNTWeekDlg::mf_IsEveryDayChecked() const
{
    // Looks at the seven single boxes, not at mp_EveryDay; a disabled box still counts by its
    // tick.
    return std::all_of(std::begin(mp_Days), std::end(mp_Days), [](QCheckBox* b) { return b->isChecked(); });
}

bool CZNTWeekDlg::mf_IsEveryWeekChecked() const
{
    return std::all_of(std::begin(mp_Weeks), std::end(mp_Weeks), [](QCheckBox* b) { return b->isChecked(); });
}

void CZNTWeekDlg::mf_EnableDayChkBoxes(bool on)
{
    for (QCheckBox* b : mp_Days)
        b->setEnabled(on);
}

void CZNTWeekDlg::mf_EnableWeekChkBoxes(bool on)
{
    for (QCheckBox* b : mp_Weeks)
        b->setEnabled(on);
}

void CZNTWeekDlg::OnCheckEveryWeek()
{
    const bool every = mp_EveryWeek->isChecked();
    // Unticking clears all five weeks as well as unlocking them, so the user then chooses from an
    // empty set.
    for (QCheckBox* b : mp_Weeks)
        b->setChecked(every);
    mf_EnableWeekChkBoxes(!every);
}

void CZNTWeekDlg::OnCheckDaily()
{
    const bool every = mp_EveryDay->isChecked();
    for (QCheckBox* b : mp_Days)
        b->setChecked(every);
    mf_EnableDayChkBoxes(!every);
}

void CZNTWeekDlg::mf_SetDailyStatus()
{
    // Ticking the seventh day by hand has the same result as ticking the daily box: it turns on
    // and the days lock. No unlocking is needed here, since a day box can be clicked only while it
    // is enabled.
    mp_EveryDay->setChecked(mf_IsEveryDayChecked());
    if (mp_EveryDay->isChecked())
        mf_EnableDayChkBoxes(false);
}

void CZNTWeekDlg::mf_SetEveryWeekStatus()
{
    mp_EveryWeek->setChecked(mf_IsEveryWeekChecked());
    if (mp_EveryWeek->isChecked())
        mf_EnableWeekChkBoxes(false);
}

void CZNTWeekDlg::accept()
{
    // Every refusal returns before freshRow is called, so a failed check keeps the dialog open and
    // the row as it was.
    if (!kal::model::CheckSpinRange(mp_Hour, 0, 23) || !kal::model::CheckSpinRange(mp_Minute, 0, 59))
        return;
    const bool anyDay = std::any_of(std::begin(mp_Days), std::end(mp_Days), [](QCheckBox* b) { return b->isChecked(); });
    const bool anyWeek = std::any_of(std::begin(mp_Weeks), std::end(mp_Weeks), [](QCheckBox* b) { return b->isChecked(); });
    if (!anyDay) {
        ShowMessage(13167);
        return;
    }
    if (!anyWeek && !mp_EveryWeek->isChecked()) {
        ShowMessage(13225);
        return;
    }
    CZNTrtcRowInfo* row = freshRow(mp_Owner);
    row->m_nRowType = 0;
    takeOnOffAndTime(mp_Owner, row, mp_On->isChecked(), mp_Hour->value(), mp_Minute->value());
    if (mf_IsEveryDayChecked()) {
        mp_Owner->m_strDate = LoadString(32886);
        row->m_nWeekDay.fill(1);
    } else {
        // Only ones are written, so the flags of unticked days rely on the refresh in freshRow.
        // With Monday and Sunday ticked, flags 1 and 0 are set and the Monday word comes first in
        // the text.
        for (int d = 0; d < 7; ++d)
            if (mp_Days[d]->isChecked()) {
                row->m_nWeekDay[size_t(kFlagOfDay[d])] = 1;
                mp_Owner->m_strDate += LoadString(kMondayFirstDayWords[d]);
            }
    }
    if (mp_EveryWeek->isChecked() || mf_IsEveryWeekChecked()) {
        mp_Owner->m_strWeek = LoadString(32878);
        row->m_nWeekOfMonth.fill(1);
    } else {
        for (int w = 0; w < 5; ++w)
            if (mp_Weeks[w]->isChecked()) {
                row->m_nWeekOfMonth[size_t(w)] = 1;
                // Weeks 1, 3 and 5 give "1,3,5 " and weeks 1 and 2 give "1,2,"; the closing word
                // 32877 follows in both cases.
                mp_Owner->m_strWeek += w == 4 ? QStringLiteral("5 ") : QStringLiteral("%1,").arg(w + 1);
            }
        mp_Owner->m_strWeek += LoadString(32877);
    }
    // The base version is named explicitly because this class overrides accept; a plain call would
    // run the checks again without end.
    QDialog::accept();
}

// ---------------------------------------------------------------- date row

CZNTTimeDataDlg::CZNTTimeDataDlg(CZNTFuncRTCDlg* owner) : QDialog(owner), mp_Owner(owner)
{
    setObjectName(QStringLiteral("IDD_2034"));
    setWindowTitle(QStringLiteral("Справка"));
    const CZNTrtcRowInfo* row = owner->m_pCurRow && owner->m_pCurRow->m_nRowType == 1 ? owner->m_pCurRow : nullptr;
    const QDate today = QDate::currentDate();
    int mode = 0, monthDay = today.day(), yearDay = today.day(), month = today.month();
    mi_Day = today.day(), mi_Month = today.month(), mi_Year = today.year();
    // Only the inputs of the row's own mode take its values; those of the other modes stay at
    // today. A row with day 15, month 3 and the repeat year opens in mode 1 with 15 and March,
    // while the monthly day shows today's. Month 0 is tested first and means monthly whatever the
    // year holds.
    if (row) {
        monthDay = yearDay = row->m_nDay;
        if (row->m_nMonth == 0) {
            mode = 2;
            yearDay = today.day();
        } else if (row->m_nYear == CZNTrtcRowInfo::kRepeatYear) {
            mode = 1;
            month = row->m_nMonth;
            monthDay = today.day();
        } else {
            mi_Day = row->m_nDay, mi_Month = row->m_nMonth, mi_Year = row->m_nYear;
            monthDay = yearDay = today.day();
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(onOffAndTime(this, mp_On, mp_Off, mp_Hour, mp_Minute, row));

    auto* modes = new QGroupBox(this);
    auto* grid = new QGridLayout(modes);
    auto* modeGroup = new QButtonGroup(this);
    const int modeIds[3] = {IDC_MODE_DATE, IDC_MODE_YEAR, IDC_MODE_MONTH};
    const char* const modeTexts[3] = {"Дата", "Каждый год", "Каждый месяц"};
    for (int m = 0; m < 3; ++m) {
        mp_Modes[m] = new QRadioButton(QString::fromUtf8(modeTexts[m]), modes);
        mp_Modes[m]->setObjectName(name(modeIds[m]));
        // The button ids equal the mode numbers, so idClicked can hand its argument straight to
        // mf_DisableControls.
        modeGroup->addButton(mp_Modes[m], m);
        grid->addWidget(mp_Modes[m], m, 0);
    }
    mp_Modes[mode]->setChecked(true);
    connect(modeGroup, &QButtonGroup::idClicked, this, &CZNTTimeDataDlg::mf_DisableControls);
    mp_Date = new QLineEdit(modes);
    mp_Date->setObjectName(name(IDC_DATE_TEXT));
    // The date changes only through the calendar, which keeps this text in step with mi_Day,
    // mi_Month and mi_Year.
    mp_Date->setReadOnly(true);
    mp_Calendar = pushButton(modes, IDC_CALENDAR, QStringLiteral("Календарь"));
    connect(mp_Calendar, &QPushButton::clicked, this, &CZNTTimeDataDlg::OnButtonCalendar);
    grid->addWidget(mp_Date, 0, 1);
    grid->addWidget(mp_Calendar, 0, 2);
    mp_YearDay = rowSpin(modes, IDC_YEAR_DAY, 1, 31, yearDay);
    // A list, not an editable box: a typed text would make an every-month row.
    mp_Month = new QComboBox(modes);
    mp_Month->setObjectName(name(IDC_MONTH));
    // Months are added in order, so the list index is the month less one: March is at index 2.
    for (int m = 1; m <= 12; ++m)
        mp_Month->addItem(kal::display::RtcMonthName(m));
    mp_Month->setCurrentIndex(month - 1);
    grid->addWidget(mp_YearDay, 1, 1);
    grid->addWidget(mp_Month, 1, 2);
    mp_MonthDay = rowSpin(modes, IDC_MONTH_DAY, 1, 31, monthDay);
    grid->addWidget(mp_MonthDay, 2, 1);
    layout->addWidget(modes);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = pushButton(this, IDC_OK, QStringLiteral("OK"));
    QPushButton* cancel = pushButton(this, IDC_CANCEL, QStringLiteral("Отменить"));
    QPushButton* weekly = pushButton(this, IDC_WEEKLY, QStringLiteral("На неделе..."));
    connect(ok, &QPushButton::clicked, this, &CZNTTimeDataDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &CZNTTimeDataDlg::reject);
    connect(weekly, &QPushButton::clicked, this, [this] {
        mb_OpenWeekly = true;
        reject();
    });
    for (QPushButton* b : {ok, cancel, weekly})
        buttons->addWidget(b);
    buttons->addWidget(helpBox(this, 2034));
    layout->addLayout(buttons);
    // Checking a mode button from code sends no idClicked, so the matching inputs are enabled by
    // hand, once all of them exist.
    mf_DisableControls(mode);
    mf_ShowDate();
}

int CZNTTimeDataDlg::mfi_Mode() const
{
    for (int m = 0; m < 3; ++m)
        if (mp_Modes[m]->isChecked())
            return m;
    return 0;
}

// Each mode enables only its own inputs. Disabled boxes keep their values, and OnOk still checks
// the range of both day boxes.
void CZNTTimeDataDlg::mf_DisableControls(int mode)
{
    mp_Calendar->setEnabled(mode == 0);
    mp_Date->setEnabled(mode == 0);
    mp_YearDay->setEnabled(mode == 1);
    mp_Month->setEnabled(mode == 1);
    mp_MonthDay->setEnabled(mode == 2);
}

int CZNTTimeDataDlg::mf_GetComboStr() const
{
    // Finds the month by comparing names, so the list must be filled from RtcMonthName too. A
    // result of 0 would read as "every month" in a row.
    for (int m = 1; m <= 12; ++m)
        if (mp_Month->currentText() == kal::display::RtcMonthName(m))
            return m;
    return 0;
}

void CZNTTimeDataDlg::mf_ShowDate()
{
    mp_Date->setText(CZNTDoc::mfC_FormatDate(mi_Day, mi_Month, mi_Year, mp_Owner->mfi_GetDateFormat()));
}

void CZNTTimeDataDlg::OnButtonCalendar()
{
    CZNTCalendarDlg calendar(this);
    // Leaving the calendar without accepting keeps the date chosen before.
    if (CZNTLogicParamDialogs::ms_Exec(calendar) != QDialog::Accepted)
        return;
    mi_Day = calendar.mi_Day;
    mi_Month = calendar.mi_Month;
    mi_Year = calendar.mi_Year;
    mf_ShowDate();
}

void CZNTTimeDataDlg::OnOk()
{
    using kal::model::CheckSpinRange;
    if (!CheckSpinRange(mp_Hour, 0, 23) || !CheckSpinRange(mp_Minute, 0, 59) || !CheckSpinRange(mp_YearDay, 1, 31)
        || !CheckSpinRange(mp_MonthDay, 1, 31))
        return;
    const int mode = mfi_Mode();
    // These values serve mode 0 as they stand; the two repeating modes replace all three below.
    int day = mi_Day, month = mi_Month, year = mi_Year;
    if (mode == 1) {
        month = mf_GetComboStr();
        day = mp_YearDay->value();
        // 31 April is refused with message 33045 and 30 February with 33044, while 29 February
        // passes. RtcDayFitsMonth holds the same limits, so the two have to change together.
        const unsigned refusal = (month == 4 || month == 6 || month == 9 || month == 11) && day > 30 ? 33045
            : month == 2 && day > 29                                                               ? 33044
                                                                                                   : 0;
        if (refusal) {
            ShowMessage(refusal, MessageIcon::Error);
            mp_YearDay->setFocus();
            return;
        }
        year = CZNTrtcRowInfo::kRepeatYear;
    } else if (mode == 2) {
        day = mp_MonthDay->value();
        // Month 0 is what marks the row as monthly, so the day is not compared with any month's
        // length and 31 is accepted.
        month = 0;
        year = CZNTrtcRowInfo::kRepeatYear;
    }
    CZNTrtcRowInfo* row = freshRow(mp_Owner);
    row->m_nRowType = 1;
    takeOnOffAndTime(mp_Owner, row, mp_On->isChecked(), mp_Hour->value(), mp_Minute->value());
    row->m_nDay = day;
    row->m_nMonth = month;
    row->m_nYear = year;
    // The text is made from the row itself, so the day, month and year must be stored before this
    // call.
    mp_Owner->m_strDate = kal::display::RtcDateText(*row, mp_Owner->mfi_GetDateFormat());
    mp_Owner->m_strWeek = LoadString(32887);
    QDialog::accept();
}

void CZNTTimeDataDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter closes the dialog as it stands, without touching the row.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    // Other keys keep QDialog's handling, so Escape still rejects.
    QDialog::keyPressEvent(event);
}
