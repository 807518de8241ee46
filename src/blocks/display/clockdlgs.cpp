/*
 * Offers two dialogs that send settings to the controller: one for the clock's date and time, one
 * for the date format. Neither talks to the controller itself; each calls the writer function it
 * was given and closes as accepted or rejected by the writer's answer. The clock dialog keeps the
 * date in its fields, changed through the calendar, and reads the time from its boxes just before
 * writing. Both hold the program by reference, so it must outlive them.
 */
#include "blocks/display/clockdlgs.h"

#include "blocks/display/calendardlg.h"
#include "blocks/logic/onlinechange.h"
#include "model/doc.h"
#include "model/helpbutton.h"
#include "model/messages.h"
#include "model/spinrange.h"
#include "platform/strings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The lower limit is 0 for each box, so the maximum alone sets the range: 23 for hours, 59 for
// minutes and seconds.
kal::model::CZNTNumberBox* timeBox(QWidget* parent, const char* name, int maximum, int value)
{
    auto* box = new kal::model::CZNTNumberBox(0, maximum, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->mf_Show(value);
    return box;
}

} // namespace

CZNTCurTimeDlg::CZNTCurTimeDlg(QWidget* parent, const CZNTDoc& program, Writer write)
    : QDialog(parent), mr_Program(program), mfn_Write(std::move(write))
{
    setObjectName(QStringLiteral("IDD_1008"));
    setWindowTitle(QStringLiteral("Текущее время в часах"));
    // The time is taken once and split, so all six parts belong to the same moment; separate
    // readings around midnight could pair the old date with the new time. The boxes do not run on
    // while the dialog is open.
    const QDateTime now = program.mfC_GetCurrentTime();
    mi_Year = now.date().year();
    mi_Month = now.date().month();
    mi_Day = now.date().day();
    mi_Hour = now.time().hour();
    mi_Minute = now.time().minute();
    mi_Second = now.time().second();

    auto* dateGroup = new QGroupBox(QStringLiteral("Дата"), this);
    mp_Date = new QLineEdit(dateGroup);
    mp_Date->setObjectName(QStringLiteral("IDC_8171"));
    mp_Date->setReadOnly(true);
    auto* calendar = new QPushButton(QStringLiteral("Вычисление..."), dateGroup);
    calendar->setObjectName(QStringLiteral("IDC_8185"));
    // Qt makes buttons in a dialog auto-default, so Enter on this one would open the calendar
    // rather than trigger the default write button.
    calendar->setAutoDefault(false);
    connect(calendar, &QPushButton::clicked, this, &CZNTCurTimeDlg::OnBtnCalendar);
    auto* dateRow = new QHBoxLayout(dateGroup);
    dateRow->addWidget(mp_Date);
    dateRow->addWidget(calendar);

    auto* timeGroup = new QGroupBox(QStringLiteral("Время"), this);
    mp_Hour = timeBox(timeGroup, "IDC_8186", 23, mi_Hour);
    mp_Minute = timeBox(timeGroup, "IDC_8188", 59, mi_Minute);
    mp_Second = timeBox(timeGroup, "IDC_8190", 59, mi_Second);
    auto* timeForm = new QFormLayout(timeGroup);
    timeForm->addRow(QStringLiteral("Часы"), mp_Hour);
    timeForm->addRow(QStringLiteral("Минуты"), mp_Minute);
    timeForm->addRow(QStringLiteral("Секунды"), mp_Second);

    auto* buttons = new QDialogButtonBox(this);
    // The accept role makes the button box emit accepted, which leads through accept to
    // OnWriteToPlc.
    QPushButton* writeButton = buttons->addButton(QStringLiteral("Запись в контроллер"), QDialogButtonBox::AcceptRole);
    writeButton->setObjectName(QStringLiteral("IDC_8193"));
    writeButton->setDefault(true);
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8130"), 0x20000 + 1008);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTCurTimeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dateGroup);
    layout->addWidget(timeGroup);
    layout->addWidget(buttons);
    // The date edit is read-only and gets its text only from mf_ShowDate, here and after each
    // calendar choice.
    mf_ShowDate();
}

void CZNTCurTimeDlg::mf_ShowDate()
{
    mp_Date->setText(mr_Program.mfC_FormatDate(mi_Day, mi_Month, mi_Year));
}

void CZNTCurTimeDlg::OnBtnCalendar()
{
    // The calendar works on copies, so the fields and the shown date change together, and only
    // after a confirmed choice.
    int year = mi_Year, month = mi_Month, day = mi_Day;
    if (!kal::display::RunClockCalendar(this, year, month, day))
        return;
    mi_Year = year;
    mi_Month = month;
    mi_Day = day;
    mf_ShowDate();
}

// Confirming means writing: the dialog does not close here, OnWriteToPlc decides whether and how
// it does.
void CZNTCurTimeDlg::accept()
{
    OnWriteToPlc();
}

void CZNTCurTimeDlg::OnWriteToPlc()
{
    // Protection is checked before the ranges, so a protected program is refused without
    // complaints about the numbers, and the dialog stays open.
    if (kal::logic::RefusedForWriteProtection(mr_Program))
        return;
    // A time out of its range keeps the dialog open, nothing written.
    for (kal::model::CZNTNumberBox* box : {mp_Hour, mp_Minute, mp_Second})
        if (!kal::model::CheckSpinRange(box))
            return;
    // The fields take the time only once all three boxes have passed, so a refusal never leaves
    // them half updated.
    mi_Hour = mp_Hour->value();
    mi_Minute = mp_Minute->value();
    mi_Second = mp_Second->value();
    if (mfn_Write && mfn_Write(mi_Year, mi_Month, mi_Day, mi_Hour, mi_Minute, mi_Second)) {
        mr_Program.mf_ShowTimedMessage(kal::platform::LoadString(13172));
        // The base version is named explicitly because the dialog's own accept would call this
        // method again and write a second time.
        QDialog::accept();
    } else {
        // A failed write, like a missing writer, closes the dialog as cancelled, without the
        // success message.
        reject();
    }
}

CZNTDateFormatDlg::CZNTDateFormatDlg(QWidget* parent, const CZNTDoc& program, int format, std::function<bool(int)> write)
    : QDialog(parent), mi_DateFormat(format), mr_Program(program), mfn_Write(std::move(write))
{
    setObjectName(QStringLiteral("IDD_1015"));
    setWindowTitle(QStringLiteral("Формат даты"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выберите одно из следующего:"), this));
    // The row index is the format number kept in mi_DateFormat: 0 starts with the year, 1 with the
    // day, 2 with the month. The control numbers do not follow that order, so rows must not be
    // sorted by them.
    static const struct {
        const char* id;
        const char* text;
    } kFormats[3] = {{"IDC_8188", "yyyy/mm/dd"}, {"IDC_8189", "dd/mm/yyyy"}, {"IDC_8187", "mm/dd/yyyy"}};
    for (int i = 0; i < 3; ++i) {
        mp_Formats[i] = new QRadioButton(QString::fromLatin1(kFormats[i].text), this);
        mp_Formats[i]->setObjectName(QString::fromLatin1(kFormats[i].id));
        // A format outside 0 to 2 leaves all three buttons unchecked, and mi_DateFormat keeps that
        // number until one is chosen.
        mp_Formats[i]->setChecked(i == format);
        // A change toggles two buttons, and only the one switched on counts: going from 0 to 2,
        // the signal from button 0 is ignored and button 2 stores 2.
        connect(mp_Formats[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                mi_DateFormat = i;
        });
        layout->addWidget(mp_Formats[i]);
    }
    layout->addWidget(new QLabel(QStringLiteral("dd = день,  mm = месяц,  yyyy = год."), this));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    // An action-role button emits neither accepted nor rejected, so OnOKAndWrite alone decides how
    // the dialog closes. Plain OK accepts without writing and leaves the choice in mi_DateFormat.
    QPushButton* okAndWrite = buttons->addButton(QStringLiteral("OK и запись в контроллер"), QDialogButtonBox::ActionRole);
    okAndWrite->setObjectName(QStringLiteral("IDC_8420"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8130"), 0x20000 + 1015);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(okAndWrite, &QPushButton::clicked, this, &CZNTDateFormatDlg::OnOKAndWrite);
    layout->addWidget(buttons);
}

void CZNTDateFormatDlg::OnOKAndWrite()
{
    // The dialog is accepted only if the controller write succeeds; otherwise it closes as
    // rejected, even though mi_DateFormat already holds the new choice.
    if (mfn_Write && mfn_Write(mi_DateFormat)) {
        mr_Program.mf_ShowTimedMessage(kal::platform::LoadString(33050));
        accept();
    } else {
        reject();
    }
}
