/*
 * Builds two small dialogs that share one OK button helper. The timed one starts its timer in the
 * constructor; the timer and the OK button both go through its accept override, which stops the
 * timer before the base class closes the dialog. The about box is filled once in its constructor
 * and runs no timer.
 */
#include "app/timedmsgdlg.h"

#include "app/pictureicon.h"
#include "platform/strings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// The single OK button both message dialogs close with.
QDialogButtonBox* okButtonBox(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    // accept is virtual, so this connection reaches the override in the timed dialog and OK stops
    // the timer there too.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}

} // namespace

CZNTTimedMsgDlg::CZNTTimedMsgDlg(QWidget* parent, int milliseconds) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_1341"));
    setWindowTitle(kal::platform::LoadString(33028));
    mp_Text = new QLabel(this);
    mp_Text->setObjectName(QStringLiteral("IDC_8273"));
    auto* buttons = okButtonBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mp_Text);
    layout->addWidget(buttons);
    // The time runs from construction, not from the moment the dialog is shown, so a delay before
    // showing it shortens the notice.
    mi_TimerId = startTimer(milliseconds);
}

void CZNTTimedMsgDlg::mf_SetText(const QString& text)
{
    mp_Text->setText(text);
}

QString CZNTTimedMsgDlg::mfC_Text() const
{
    return mp_Text->text();
}

void CZNTTimedMsgDlg::accept()
{
    // Clearing the id lets accept run again without killing a timer that is already gone.
    if (mi_TimerId) {
        killTimer(mi_TimerId);
        mi_TimerId = 0;
    }
    QDialog::accept();
}

void CZNTTimedMsgDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == mi_TimerId)
        accept();
}

CZNTAboutDlg::CZNTAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_2001"));
    const QString title = kal::platform::LoadString(3);
    setWindowTitle(kal::platform::LoadString(11) + QLatin1Char(' ') + title);
    auto* icon = new QLabel(this);
    icon->setPixmap(kal::app::RenderedPicture(QStringLiteral(":/icons/kal.svg"), {48, 48}));
    auto* text = new QLabel(
        title + QStringLiteral("\nВерсия ") + QCoreApplication::applicationVersion() +
            QStringLiteral("\n\nПрограмма для составления программ малых программируемых контроллеров.\n"
                           "Используйте её на свой страх и риск; программу контроллера проверяйте до пуска."),
        this);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    // The stretch of 1 gives spare width to the text, while the icon keeps its own.
    row->addWidget(text, 1);
    auto* buttons = okButtonBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
