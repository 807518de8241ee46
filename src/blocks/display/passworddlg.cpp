/*
 * Shows the three display passwords of a document in one edit each and writes them back when the
 * dialog is accepted. Typing is checked in mf_TextEdited, while the event filter follows the
 * focus: entering an edit records its level in mi_CurrentLevel, and leaving it lets mf_Left pad a
 * short entry. The delete button clears the edit of the recorded level. The document is not
 * touched before accept(), so Cancel drops every change.
 */
#include "blocks/display/passworddlg.h"

#include "appstate/zntapp.h"
#include "blocks/logic/timerkit.h"
#include "model/fbddoc.h"
#include "model/typinglimit.h"
#include "platform/messageservice.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

CZNTFuncDisplayPasswordDlg::CZNTFuncDisplayPasswordDlg(CFBDDoc* doc, int level, QWidget* parent)
    : QDialog(parent), mp_Doc(doc), mi_InitialLevel(level)
{
    setWindowTitle(QStringLiteral("Пароль"));
    setObjectName(QStringLiteral("IDD_2087"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Введите пароль для защиты вашего функционального блока"), this);
    prompt->setObjectName(QStringLiteral("IDC_8217"));
    layout->addWidget(prompt);
    auto* group = new QGroupBox(QStringLiteral("Уровень"), this);
    auto* form = new QFormLayout(group);
    // Index i stands for level i + 1 here and in mp_Edits; the ids do not rise with the level, so
    // they are looked up.
    static const int kIds[3] = {IDC_LEVEL1, IDC_LEVEL2, IDC_LEVEL3};
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("IDC_%1").arg(kIds[i]));
        kal::model::LimitTyping(edit, 4);
        kal::model::SetWholeText(edit, QString::fromLatin1(doc ? doc->mfC_GetDisplayPassword(i + 1) : QByteArray()));
        edit->installEventFilter(this);
        // textEdited comes from the user's typing only; setText() and clear() do not emit it, so
        // code that changes the text must call the check itself.
        connect(edit, &QLineEdit::textEdited, this, [this, i] { mf_TextEdited(i + 1); });
        form->addRow(QStringLiteral("%1:").arg(i + 1), edit);
        mp_Edits[size_t(i)] = edit;
    }
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    mp_Delete = buttons->addButton(QStringLiteral("Удалить"), QDialogButtonBox::ActionRole);
    mp_Delete->setObjectName(QStringLiteral("IDC_%1").arg(IDC_DELETE));
    // Keeps Enter from making the delete button the dialog's default.
    mp_Delete->setAutoDefault(false);
    kal::logic::AddHelpButton(buttons, IDC_HELP, 0x20000 + 1277);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mp_Delete, &QPushButton::clicked, this, [this] { mf_Delete(); });
    layout->addWidget(buttons);
    // While the program runs the passwords can only be looked at.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!mp_Doc || mp_Doc->mfb_IsEditMode());
}

void CZNTFuncDisplayPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Levels 0 and 1 give the first edit, 2 the second, any other number the third.
    QLineEdit* edit = mp_Edits[size_t(mi_InitialLevel == 1 || mi_InitialLevel == 0 ? 0 : mi_InitialLevel == 2 ? 1 : 2)];
    edit->setFocus();
    if (mi_InitialLevel != 0) {
        edit->selectAll();
        return;
    }
    // Showing the dialog hands the focus on as if by Tab, which selects the
    // whole text: the caret is put at the start once that has happened.
    QTimer::singleShot(0, edit, [edit] { edit->setCursorPosition(0); });
}

bool CZNTFuncDisplayPasswordDlg::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched != mp_Edits[size_t(i)])
            continue;
        if (event->type() == QEvent::FocusIn)
            mi_CurrentLevel = i + 1;
        else if (event->type() == QEvent::FocusOut)
            mf_Left(i + 1);
    }
    // Focus events are only observed; they are passed on, or the edits would lose their own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

void CZNTFuncDisplayPasswordDlg::mf_TextEdited(int level)
{
    QLineEdit* edit = mp_Edits[size_t(level - 1)];
    const QString text = edit->text();
    if (text == QStringLiteral("0000")) {
        // Cleared before the message appears: if the message takes the focus, mf_Left then finds
        // an empty entry and pads nothing.
        edit->clear();
        kal::platform::ShowMessage(61535, MessageIcon::None, MessageButtons::Ok);
        return;
    }
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            edit->clear();
            kal::platform::ShowMessage(61535, MessageIcon::Information, MessageButtons::Ok);
            return;
        }
    }
    mi_CurrentLevel = level;
}

void CZNTFuncDisplayPasswordDlg::mf_Left(int level)
{
    QLineEdit* edit = mp_Edits[size_t(level - 1)];
    const QString text = edit->text();
    if (!text.isEmpty() && text.size() < 4) {
        // Filled by hand: a formatted width would pad with blanks.
        edit->setText(QString(4 - text.size(), u'0') + text);
        // "7" becomes "0007" and stays; "0" becomes "0000" and is refused here.
        mf_TextEdited(level);
    }
    // By the time FocusOut arrives the focus widget is already the new one. Moving from level 3 to
    // the delete button keeps the level, so that edit can still be cleared; another edit sets its
    // own level on FocusIn.
    if (level == 3 && QApplication::focusWidget() != mp_Delete)
        mi_CurrentLevel = 0;
}

void CZNTFuncDisplayPasswordDlg::mf_Delete()
{
    if (mi_CurrentLevel >= 1 && mi_CurrentLevel <= 3)
        mp_Edits[size_t(mi_CurrentLevel - 1)]->clear();
}

void CZNTFuncDisplayPasswordDlg::accept()
{
    // All three levels are written and the document marked as modified, even when no text changed.
    if (mp_Doc) {
        for (int i = 0; i < 3; ++i)
            mp_Doc->mf_SetDisplayPassword(i + 1, mp_Edits[size_t(i)]->text().toLatin1());
        mp_Doc->SetModifiedFlag();
    }
    QDialog::accept();
}
