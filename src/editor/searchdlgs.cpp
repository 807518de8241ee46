/*
 * Builds two small entry dialogs on one shared layout and checks what was typed before they close.
 * The helper creates the controls and wires the cancel button, and each constructor connects the
 * search button to its own OnFind. OnFind stores the entry in members and either shows a message
 * and stays open or accepts, so the getters are meant to be read after acceptance.
 */
#include "editor/searchdlgs.h"

#include "model/helpbutton.h"
#include "platform/messageservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Label, edit and the three buttons (search, cancel, help) of both dialogs.
QLineEdit* buildSearchDialog(QDialog* dlg, int dialogId, const QString& caption, const QString& label, int editId,
                             int findId, int helpId, QPushButton*& find)
{
    dlg->setObjectName(QStringLiteral("IDD_%1").arg(dialogId));
    dlg->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(dlg);
    layout->addWidget(new QLabel(label, dlg));
    auto* edit = new QLineEdit(dlg);
    edit->setObjectName(QStringLiteral("IDC_%1").arg(editId));
    layout->addWidget(edit);
    auto* buttons = new QHBoxLayout;
    // Handed back through the reference and not connected here, because each dialog has its own
    // check to run. As the default button it also answers the Enter key.
    find = new QPushButton(QStringLiteral("Искать"), dlg);
    find->setObjectName(QStringLiteral("IDC_%1").arg(findId));
    find->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отменить"), dlg);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    auto* help = new QPushButton(dlg);
    help->setObjectName(QStringLiteral("IDC_%1").arg(helpId));
    kal::model::SetHelpButton(help, 0x20000 + dialogId);
    buttons->addWidget(find);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    return edit;
}

} // namespace

CZNTCommentSearchDlg::CZNTCommentSearchDlg(QWidget* parent) : QDialog(parent)
{
    QPushButton* find = nullptr;
    mp_Edit = buildSearchDialog(this, 2028, QStringLiteral("Поиск в соответствии с комментарием"),
                                QStringLiteral("Введите комментарий для поиска:"), 8151, 8155, 8148, find);
    connect(find, &QPushButton::clicked, this, &CZNTCommentSearchDlg::OnFind);
}

void CZNTCommentSearchDlg::OnFind()
{
    mC_Comment = mp_Edit->text();
    // Trimming serves the test only: an entry of nothing but blanks is refused, while blanks
    // around a real comment stay in the stored text.
    if (mC_Comment.trimmed().isEmpty()) {
        kal::platform::ShowMessage(13080, kal::platform::MessageIcon::None, kal::platform::MessageButtons::Ok);
        mp_Edit->setFocus();
        return;
    }
    accept();
}

CZNTSignalSearchDlg::CZNTSignalSearchDlg(QWidget* parent) : QDialog(parent)
{
    QPushButton* find = nullptr;
    mp_Edit = buildSearchDialog(this, 2029, QStringLiteral("Поиск по номеру сигнала"),
                                QStringLiteral("Введите номер сигнала, по которому будет "), 8161, 8158, 8153, find);
    mp_Edit->setMaxLength(4);
    connect(find, &QPushButton::clicked, this, &CZNTSignalSearchDlg::OnFind);
}

// Splits an entry into letter and number, ignoring blanks around and between them and whatever
// follows the digits: "b 12x" gives B and 12. Both outputs may be written even when the result is
// false.
bool CZNTSignalSearchDlg::mfb_Parse(const QString& entered, unsigned& letter, int& number)
{
    const QString text = entered.trimmed();
    if (text.isEmpty())
        return false;
    // The number is the leading integer after the letter; without digits
    // the number stays as it was.
    const QString rest = text.mid(1).trimmed();
    int end = 0;
    if (end < rest.size() && (rest[end] == u'-' || rest[end] == u'+'))
        ++end;
    while (end < rest.size() && rest[end].isDigit())
        ++end;
    bool ok = false;
    // The conversion also fails on a sign without digits or on a value too large for int, and
    // number then keeps what the caller passed in.
    const int value = rest.left(end).toInt(&ok);
    if (ok)
        number = value;
    letter = text[0].toUpper().unicode();
    if (QStringLiteral("BEFIJKMNOP").contains(QChar(letter)))
        return true;
    // A has a limit of its own. The cast turns a negative number into a very large one, so a
    // single comparison refuses both ends: A64 passes, A65 and A-1 do not.
    return letter == 'A' && unsigned(number) <= 64;
}

void CZNTSignalSearchDlg::OnFind()
{
    // Only a truly empty field ends here; blanks alone go on to mfb_Parse, which refuses them with
    // the other message.
    if (mp_Edit->text().isEmpty()) {
        kal::platform::ShowMessage(13091, kal::platform::MessageIcon::Information, kal::platform::MessageButtons::Ok);
        mp_Edit->setFocus();
        return;
    }
    // Parses straight into the members, so an entry without digits keeps the number of an earlier
    // attempt, or 0 at first.
    if (!mfb_Parse(mp_Edit->text(), mui_Letter, mi_Number)) {
        kal::platform::ShowMessage(13092, kal::platform::MessageIcon::Error, kal::platform::MessageButtons::Ok);
        return;
    }
    accept();
}
