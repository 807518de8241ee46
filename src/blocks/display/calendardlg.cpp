/*
 * Lets the user pick a date and hands it back in the dialog's public day, month and year fields.
 * Both public constructors seed those fields from the dialog that opens the calendar and make it
 * the parent. The fields change only when accept passes its checks, so a caller reads them after
 * an accepted run, as RunClockCalendar does.
 */
#include "blocks/display/calendardlg.h"

#include "blocks/display/rtcrowdlgs.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/display/clockdlgs.h"
#include "platform/messageservice.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

CZNTCalendarDlg::CZNTCalendarDlg(const CZNTTimeDataDlg* rowDialog)
    : CZNTCalendarDlg(rowDialog->mi_Day, rowDialog->mi_Month, rowDialog->mi_Year, const_cast<CZNTTimeDataDlg*>(rowDialog))
{
}

CZNTCalendarDlg::CZNTCalendarDlg(const CZNTCurTimeDlg* clockDialog)
    : CZNTCalendarDlg(clockDialog->mi_Day, clockDialog->mi_Month, clockDialog->mi_Year,
                      const_cast<CZNTCurTimeDlg*>(clockDialog))
{
}

CZNTCalendarDlg::CZNTCalendarDlg(int day, int month, int year, QWidget* parent)
    : QDialog(parent), mi_Day(day), mi_Month(month), mi_Year(year)
{
    setObjectName(QStringLiteral("IDD_2032"));
    setWindowTitle(QStringLiteral("Календарь"));
    mp_Calendar = new QCalendarWidget(this);
    mp_Calendar->setObjectName(QStringLiteral("IDC_8142"));
    mp_Calendar->setSelectedDate(QDate(year, month, day));
    // A double-clicked day is the choice.
    connect(mp_Calendar, &QCalendarWidget::activated, this, &CZNTCalendarDlg::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    // OK and the double click share the overridden accept, so neither can bypass the date checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTCalendarDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZNTCalendarDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mp_Calendar);
    layout->addWidget(buttons);
}

void CZNTCalendarDlg::accept()
{
    const QDate picked = mp_Calendar->selectedDate();
    if (!picked.isValid()) {
        ShowMessage(13167);
        return;
    }
    // Both limits are included: 1 January 1998 passes, 31 December 1997 is refused. A refusal
    // returns before the fields are written and leaves the dialog open with the earlier date in
    // them.
    if (picked.year() < 1998 || picked.year() > 2053) {
        ShowMessage(13140, MessageIcon::Error);
        return;
    }
    mi_Day = picked.day();
    mi_Month = picked.month();
    mi_Year = picked.year();
    QDialog::accept();
}

namespace kal::display {

bool RunClockCalendar(QWidget* parent, int& year, int& month, int& day)
{
    // A parent that is not a clock dialog gives false, as cancelling does, and in both cases the
    // caller's year, month and day keep their values.
    auto* clock = qobject_cast<CZNTCurTimeDlg*>(parent);
    if (!clock)
        return false;
    CZNTCalendarDlg calendar(clock);
    if (CZNTLogicParamDialogs::ms_Exec(calendar) != QDialog::Accepted)
        return false;
    year = calendar.mi_Year;
    month = calendar.mi_Month;
    day = calendar.mi_Day;
    return true;
}

} // namespace kal::display
