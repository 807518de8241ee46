/*
 * Lets the user pick a modem initialization command from a two-column table of the modem model
 * file: names in column 0, commands in column 1. exec() reads the file again on each run and
 * selects the row that matches the command set beforehand. accept() takes the command back out of
 * the selected row, and the caller fetches it with the getter once the dialog has closed. The path
 * is worked out once, in the constructor.
 */
#include "online/modeminitcmddlg.h"

#include "model/helpbutton.h"
#include "online/modelfiles.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The text between the quotes number `first` and `first` + 1 of `line` (0-based).
QByteArray quotedField(const QByteArray& line, int first)
{
    // For the line "A"="B", `first` 0 stops at the quote before A and gives A, while `first` 2
    // passes two more quotes and gives B. A missing opening or closing quote gives an empty
    // result.
    qsizetype at = -1;
    for (int i = 0; i <= first; ++i)
        if ((at = line.indexOf('"', at + 1)) < 0)
            return {};
    const qsizetype end = line.indexOf('"', at + 1);
    return end < 0 ? QByteArray() : line.mid(at + 1, end - at - 1);
}

} // namespace

CZNTModemInitCmdDlg::CZNTModemInitCmdDlg(QWidget* parent)
    : QDialog(parent)
    , mC_Path(kal::online::CZNTModelFile(kal::online::ModelFileKind::Modem).mfs_Path())
{
    setObjectName(QStringLiteral("IDD_1306"));
    setWindowTitle(QStringLiteral("Выбрать команду инициализации модема "));
    mp_List = new QTreeWidget(this);
    mp_List->setObjectName(QStringLiteral("IDC_8242"));
    mp_List->setRootIsDecorated(false);
    mp_List->setSelectionMode(QAbstractItemView::SingleSelection);
    mp_List->setHeaderLabels({kal::platform::LoadString(13270), kal::platform::LoadString(13268)});
    mp_List->header()->setSectionsClickable(false);
    mp_List->setColumnWidth(0, 200);
    mp_List->setColumnWidth(1, 400);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8130"), 0x20000 + 1306);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTModemInitCmdDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mp_List, &QTreeWidget::itemDoubleClicked, this, &CZNTModemInitCmdDlg::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mp_List);
    layout->addWidget(buttons);
    resize(640, 300);
}

int CZNTModemInitCmdDlg::exec()
{
    mp_List->clear();
    QFile file(mC_Path);
    if (file.open(QIODevice::ReadOnly)) {
        bool inSection = false;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            // Trimming also removes the CR of a CRLF line end, which would otherwise spoil the
            // exact comparison with the section header.
            const QByteArray line = raw.trimmed();
            if (!inSection) {
                inSection = line == "[Modem]";
                continue;
            }
            // A line with two or three quotes still gets a row, with an empty command, because
            // quotedField() finds no complete second pair.
            if (line.count('"') < 2)
                continue;
            mp_List->addTopLevelItem(new QTreeWidgetItem(
                {kal::platform::fromCp1251(quotedField(line, 0)), kal::platform::fromCp1251(quotedField(line, 2))}));
        }
    }
    // The first row is the fallback, and the pointer is null when nothing was listed. An empty
    // command skips the search, since it would match the first row that has no command.
    QTreeWidgetItem* chosen = mp_List->topLevelItem(0);
    if (!mC_Command.isEmpty())
        for (int i = 0; i < mp_List->topLevelItemCount(); ++i)
            if (mp_List->topLevelItem(i)->text(1).compare(mC_Command, Qt::CaseInsensitive) == 0) {
                chosen = mp_List->topLevelItem(i);
                break;
            }
    if (chosen) {
        mp_List->setCurrentItem(chosen);
        mp_List->scrollToItem(chosen);
    }
    return QDialog::exec();
}

void CZNTModemInitCmdDlg::accept()
{
    // The selected row: the focused one may have been un-selected.
    const QList<QTreeWidgetItem*> selected = mp_List->selectedItems();
    const QString command = selected.isEmpty() ? QString() : selected.first()->text(1);
    // With no row selected the command becomes empty. One that is too long leaves mC_Command as it
    // was, and the dialog still closes as accepted, so the caller then gets the earlier command
    // back.
    if (command.size() <= kal::online::CZNTModelFile::kCommandMax)
        mC_Command = command;
    else
        kal::platform::ShowMessageText(kal::platform::LoadString(13256)
                                           .replace(QLatin1String("%1"), QString::number(kal::online::CZNTModelFile::kCommandMax))
                                           .replace(QLatin1String("%2"), mC_Path),
                                       kal::platform::MessageIcon::Information);
    QDialog::accept();
}
