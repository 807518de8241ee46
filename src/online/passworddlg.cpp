/*
 * Asks for a numeric password and hands it back as a number, with 0xFFFF for none. The caller sets
 * the mode and starting values before the dialog is shown, because the first showEvent arranges
 * the controls from them. OK stores the text only once mfui_CheckEntry has passed it, while Delete
 * stores an empty entry unchecked. Both end in an accepted dialog, after which the caller reads
 * the getters.
 */
#include "online/passworddlg.h"

#include "kinds/programheader.h"
#include "model/helpbutton.h"
#include "model/typinglimit.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CZNTPasswordDlg::CZNTPasswordDlg(int series, QWidget* parent) : QDialog(parent), mi_Series(series)
{
    setObjectName(QStringLiteral("IDD_1299"));
    setWindowTitle(QStringLiteral("Пароль"));
    mp_Prompt = new QLabel(QStringLiteral("Программа в контроллере \nзащищена паролем.\n\nВведите пароль: \n"), this);
    mp_Prompt->setObjectName(QStringLiteral("IDC_8217"));
    mp_Edit = new QLineEdit(this);
    mp_Edit->setObjectName(QStringLiteral("IDC_8218"));
    mp_Edit->setEchoMode(QLineEdit::Password);
    kal::model::LimitTyping(mp_Edit, 5);
    mp_CopyProtect = new QCheckBox(QStringLiteral("Защита от копирования на кассетную память"), this);
    mp_CopyProtect->setObjectName(QStringLiteral("IDC_8590"));
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("IDOK"));
    auto* cancel = buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    mp_Delete = buttons->addButton(QStringLiteral("Удалить"), QDialogButtonBox::ActionRole);
    mp_Delete->setObjectName(QStringLiteral("IDC_4"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_5"), 0x20000 + 1299);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTPasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mp_Delete, &QPushButton::clicked, this, &CZNTPasswordDlg::OnDelete);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mp_Prompt);
    layout->addWidget(mp_Edit);
    layout->addWidget(mp_CopyProtect);
    layout->addWidget(buttons);
}

void CZNTPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show fills the controls; a later one must not wipe what the user has typed.
    if (mb_Started)
        return;
    mb_Started = true;
    const int series = mi_Series;
    mp_CopyProtect->setVisible(series != 0);
    mp_CopyProtect->setChecked(mi_CopyProtect != 0);
    mp_Edit->clear();
    switch (mi_Mode) {
    case 0:
        mp_Prompt->setText(kal::platform::LoadString(13232));
        // Only this mode shows the password passed in; the unlock modes start with an empty field.
        // Delete is offered only when there is a password to remove.
        if (mui_Password != 0xFFFF)
            mp_Edit->setText(QString::number(mui_Password));
        mp_Delete->setEnabled(mui_Password != 0xFFFF);
        mp_CopyProtect->setEnabled(true);
        break;
    case 1:
        mp_Prompt->setText(kal::platform::LoadString(13233));
        mp_Delete->setEnabled(false);
        mp_CopyProtect->setEnabled(false);
        break;
    default:
        mp_Prompt->setText(kal::platform::LoadString(13234));
        mp_Delete->setEnabled(false);
        mp_CopyProtect->setEnabled(true);
        break;
    }
    // The limit cuts no text already shown: a stored password longer than the
    // series takes (set under another controller type) stays whole, so OK
    // refuses it instead of keeping its first digits. Typing keeps to it.
    mi_Limit = series == 0 ? 4 : 5;
    kal::model::LimitTyping(mp_Edit, mi_Limit);
    mp_Edit->setFocus();
}

unsigned CZNTPasswordDlg::mfui_GetPassword() const
{
    // Empty text means none, while "0" is a real password of 0. An accepted entry is at most
    // 19999, so it cannot be mistaken for 0xFFFF.
    return mC_Entered.isEmpty() ? 0xFFFF : mC_Entered.toUInt();
}

unsigned CZNTPasswordDlg::mfui_CheckEntry(const QString& text, int series, bool& notice)
{
    notice = false;
    const unsigned refusal = series == 0 ? 13235 : 61982;
    if (text.isEmpty())
        return refusal;
    // Checked digit by digit because toUInt alone would let surrounding spaces through.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return refusal;
    const unsigned value = text.toUInt();
    if (value > kal::HighestPassword(series != 0))
        return refusal;
    // With a nonzero series, 9999 passes without notice, 10000 passes with it and 20000 is refused
    // above. With series 0, 10000 is already refused and the notice is never set.
    notice = series != 0 && value >= kal::kReadProtectingPassword;
    return 0;
}

void CZNTPasswordDlg::accept()
{
    const int series = mi_Series;
    const QString text = mp_Edit->text();
    bool notice = false;
    // The message number doubles as the flag: 0 lets the entry through, anything else is shown and
    // the dialog stays open with the earlier stored entry unchanged.
    if (const unsigned refusal = mfui_CheckEntry(text, series, notice)) {
        kal::platform::ShowMessage(refusal, kal::platform::MessageIcon::Information);
        if (!text.isEmpty()) {
            mp_Edit->setFocus();
            mp_Edit->selectAll();
        }
        return;
    }
    // This only informs; the entry is taken whatever the answer.
    if (notice)
        kal::platform::ShowMessage(61980, kal::platform::MessageIcon::Information);
    mC_Entered = text;
    mi_CopyProtect = mp_CopyProtect->isChecked() ? 1 : 0;
    QDialog::accept();
}

void CZNTPasswordDlg::OnDelete()
{
    // No password: closes through the plain OK path, without the checks.
    mp_Edit->clear();
    // The empty entry makes mfui_GetPassword return 0xFFFF. This class's own accept would refuse
    // the empty field, hence the base class call below.
    mC_Entered.clear();
    mi_CopyProtect = mp_CopyProtect->isChecked() ? 1 : 0;
    QDialog::accept();
}
