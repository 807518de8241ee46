/*
 * Edits the command and power-on delay of a controller's modem and checks the model file from
 * which a command can be picked. The derived constructors fill the shared base dialog from the
 * document, and accept() moves the two edits into the stored values once both pass their checks.
 * Nothing here writes back to the document: the caller reads the getters after an accepted result.
 * CheckModelFile() turns the outcome of reading a model file into messages and, if the user
 * agrees, a new default file.
 */
#include "online/modeminitdlgs.h"

#include "model/fbddoc.h"
#include "model/filemessages.h"
#include "model/helpbutton.h"
#include "model/typinglimit.h"
#include "online/modeminitcmddlg.h"
#include "online/modelfiles.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/toolongmessage.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using kal::online::CZNTModelFile;
using kal::online::ModelFileKind;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace kal::online {

// Reads `file` itself, so the caller need not have done so. `read` is filled before any message
// appears and keeps the first finding, even when a default file is written afterwards.
bool CheckModelFile(CZNTModelFile& file, bool writeOnYes, CZNTModelFile::ReadResult* read, bool announceNew)
{
    const bool modem = file.mfe_Kind() == ModelFileKind::Modem;
    const QString path = file.mfs_Path();
    const CZNTModelFile::ReadResult result = file.mfe_Read();
    if (read)
        *read = result;
    switch (result) {
    case CZNTModelFile::ReadResult::Read:
        return true;
    case CZNTModelFile::ReadResult::NoEntries:
        // A file without entries counts as usable: the user is told, and the result is still TRUE.
        ShowMessage(modem ? 13254 : 13327, MessageIcon::Information, MessageButtons::Ok, path);
        return true;
    case CZNTModelFile::ReadResult::NotFound:
        // A file that is there but cannot be opened is not damaged: it gets
        // the reason and is left as it is.
        if (QFile::exists(path)) {
            kal::model::ShowOpenFailure(path);
            return false;
        }
        // Only a file that does not exist gets this far, and it shares the question and the
        // rewriting with a damaged one.
        [[fallthrough]];
    case CZNTModelFile::ReadResult::Damaged: {
        // Tells the two cases apart again, since both arrive here. A missing modem file asks with
        // 13238, a damaged one of either kind with 13252.
        const bool missing = !QFile::exists(path);
        const unsigned ask = missing ? (modem ? 13238 : 13329) : 13252;
        if (ShowMessage(ask, MessageIcon::Question, MessageButtons::YesNo, path) != kal::platform::IdYes)
            return false;
        // Without `writeOnYes` the answer "yes" is only reported as TRUE, and the file on disk
        // stays as it is.
        if (!writeOnYes)
            return true;
        // The defaults are written from a separate object, and `file` takes them over only after
        // the write succeeded. On failure it keeps what the reading left in it.
        CZNTModelFile fresh(file.mfe_Kind());
        if (!fresh.mfb_Write()) {
            kal::platform::ShowMessageText(QStringLiteral("Файл %1 не удалось записать.").arg(path), MessageIcon::Error);
            return false;
        }
        file = fresh;
        if (announceNew)
            ShowMessage(modem ? 13253 : 13326, MessageIcon::Information, MessageButtons::Ok, path);
        return true;
    }
    }
    return false;
}

} // namespace kal::online

// The numbers become object names and the help id: dialog 1305 is named "IDD_1305" and asks for
// help 0x20000 + 1305.
CZNTInitCommandDlg::CZNTInitCommandDlg(int dialogId, const QString& caption, int commandId, int delayId, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_%1").arg(dialogId));
    setWindowTitle(caption);
    auto* commandBox = new QGroupBox(QStringLiteral("Команда инициализации "), this);
    mp_Command = new QLineEdit(commandBox);
    mp_Command->setObjectName(QStringLiteral("IDC_%1").arg(commandId));
    // One more, so OK can refuse it; a stored or chosen command is shown whole.
    kal::model::LimitTyping(mp_Command, kCommandMax + 1);
    (new QHBoxLayout(commandBox))->addWidget(mp_Command);
    auto* delayBox = new QGroupBox(QStringLiteral("Задержка включения "), this);
    mp_Delay = new QLineEdit(delayBox);
    mp_Delay->setObjectName(QStringLiteral("IDC_%1").arg(delayId));
    auto* delayRow = new QHBoxLayout(delayBox);
    delayRow->addWidget(mp_Delay);
    delayRow->addWidget(new QLabel(QStringLiteral("сек"), delayBox));
    delayRow->addWidget(new QLabel(QStringLiteral("(от 0 до 10)"), delayBox));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8130"), 0x20000 + dialogId);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTInitCommandDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited comes from the user's typing only, so filling the field with setText() raises no
    // message.
    connect(mp_Delay, &QLineEdit::textEdited, this, &CZNTInitCommandDlg::mf_OnDelayEdited);
    auto* grid = new QGridLayout(this);
    grid->addWidget(commandBox, 0, 0);
    grid->addWidget(delayBox, 1, 0);
    grid->addWidget(buttons, 0, 1, 2, 1);
}

// Sets the stored values along with the edits, so the getters match the fields before anything is
// typed.
void CZNTInitCommandDlg::mf_Show(const QString& command, int delay)
{
    mC_Command = command;
    mi_Delay = delay;
    kal::model::SetWholeText(mp_Command, command);
    mp_Delay->setText(QString::number(delay));
}

// The getter returns this command at once, before OK. A caller must therefore take the values only
// when the dialog was accepted.
void CZNTInitCommandDlg::mf_SetCommandText(const QString& command)
{
    mC_Command = command;
    kal::model::SetWholeText(mp_Command, command);
}

void CZNTInitCommandDlg::mf_OnDelayEdited(const QString& text)
{
    // Only the last character is looked at; accept() judges the whole text. After "5x" the message
    // appears and the "x" is selected.
    if (text.isEmpty() || (text.back() >= QLatin1Char('0') && text.back() <= QLatin1Char('9')))
        return;
    ShowMessage(13257, MessageIcon::Information);
    mp_Delay->setSelection(int(text.size()) - 1, 1); // the next key replaces it
}

void CZNTInitCommandDlg::accept()
{
    // The command is checked first, then the delay, as the fields stand.
    if (mp_Command->text().size() > kCommandMax) {
        kal::platform::ShowTooLong(kCommandMax);
        mp_Command->setFocus();
        mp_Command->selectAll();
        return;
    }
    bool number = false;
    // An empty field or "1.5" fails the conversion and is refused like 11, while " 7 " is read as
    // 7.
    const int delay = mp_Delay->text().trimmed().toInt(&number);
    if (!number || delay < 0 || delay > kDelayMax) {
        kal::platform::ShowMessageText(QStringLiteral("Введите целое число от 0 до 10."), MessageIcon::Warning);
        mp_Delay->setFocus();
        mp_Delay->selectAll();
        return;
    }
    // Both values are stored together after both checks, so a refused OK changes neither.
    mC_Command = mp_Command->text();
    mi_Delay = delay;
    QDialog::accept();
}

CZNTModemInitDlg::CZNTModemInitDlg(CFBDDoc& doc, QWidget* parent)
    : CZNTInitCommandDlg(1305, QStringLiteral("Инициализировать модем контроллера"), 8238, 8240, parent)
{
    auto* choose = new QPushButton(QStringLiteral("Выбрать..."), this);
    choose->setObjectName(QStringLiteral("IDC_8239"));
    // Keeps Enter in the edits from pressing this button.
    choose->setAutoDefault(false);
    // The cast relies on the base constructor having installed a QGridLayout. Its rows 0 and 1
    // hold the two group boxes, so the button goes below them.
    static_cast<QGridLayout*>(layout())->addWidget(choose, 2, 0);
    connect(choose, &QPushButton::clicked, this, &CZNTModemInitDlg::OnChooseInitCommand);
    mf_Show(kal::platform::fromCp1251(doc.mfC_GetModemInitStr()), doc.mfi_GetModemDelay());
}

bool CZNTModemInitDlg::mf_WriteDefaultModemIni(const QString& path)
{
    QFile file(path);
    // Truncate empties a file that is already there, so nothing of the old contents remains behind
    // the defaults.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(CZNTModelFile::mfC_DefaultContents(ModelFileKind::Modem)) >= 0;
}

void CZNTModemInitDlg::OnChooseInitCommand()
{
    // This first reading only decides whether the list opens. For any other result
    // CheckModelFile() reads the file once more to choose its message.
    CZNTModelFile file(ModelFileKind::Modem);
    const CZNTModelFile::ReadResult read = file.mfe_Read();
    if (read != CZNTModelFile::ReadResult::Read) {
        // Only a good file offers its commands; the others get their message.
        // A new file written here is not announced: the choice ends with it.
        kal::online::CheckModelFile(file, true, nullptr, false);
        return;
    }
    CZNTModemInitCmdDlg choice(this);
    // Passes the text as it stands in the edit, so a command typed but not yet confirmed is the
    // one looked up in the list.
    choice.mf_SetInitCommand(mp_Command->text());
    if (choice.exec() == QDialog::Accepted)
        mf_SetCommandText(choice.mfC_GetInitCommand());
}

CZNTGSMModemInitDlg::CZNTGSMModemInitDlg(CFBDDoc& doc, QWidget* parent)
    : CZNTInitCommandDlg(1620, QStringLiteral("Инициализировать модем GSM "), 8455, 8456, parent)
{
    // The base constructor asked for 65 characters; this dialog asks for exactly 64, before the
    // stored command is shown.
    kal::model::LimitTyping(mp_Command, kCommandMax);
    mf_Show(kal::platform::fromCp1251(doc.mfC_GetGSMInitStr()), doc.mfi_GetGSMDelay());
}
