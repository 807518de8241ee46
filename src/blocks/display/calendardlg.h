#pragma once
// A month calendar to pick a date from, for the time-switch date row and
// the controller clock. It takes only dates from 1998 to 2053; a double
// click on a day is OK.
#include <QDialog>

class CZNTCurTimeDlg;
class CZNTTimeDataDlg;
class QCalendarWidget;

class CZNTCalendarDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTCalendarDlg(const CZNTTimeDataDlg* rowDialog);
    explicit CZNTCalendarDlg(const CZNTCurTimeDlg* clockDialog);

    int mi_Day = 1, mi_Month = 1, mi_Year = 2000;

    QCalendarWidget* mfp_Calendar() const { return mp_Calendar; }
    void accept() override;

private:
    CZNTCalendarDlg(int day, int month, int year, QWidget* parent);

    QCalendarWidget* mp_Calendar = nullptr;
};

namespace kal::display {

// The clock dialog's calendar: TRUE on OK with the picked date.
bool RunClockCalendar(QWidget* parent, int& year, int& month, int& day);

} // namespace kal::display
