/*
 * Shows two check boxes with accept, cancel and help buttons, and hands the answers back through
 * two public integers. The constructor fills the boxes from those integers, and only accepting
 * copies the boxes back.
 */
#include "online/writeoptdlg.h"

#include "model/helpbutton.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CZNTWriteOptDlg::CZNTWriteOptDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_1282"));
    setWindowTitle(QStringLiteral("Запись а еонтроллер"));
    mp_Relocation = new QCheckBox(QStringLiteral("Создать файл перемещаемой информации"), this);
    mp_Relocation->setObjectName(QStringLiteral("IDC_8196"));
    // Reads the member's initial value, 1, so this box starts ticked while the other starts clear;
    // assigning the members after construction does not move the boxes.
    mp_Relocation->setChecked(mi_Relocation != 0);
    mp_Start = new QCheckBox(QStringLiteral("Включите в работу и начните мониторинг"), this);
    mp_Start->setObjectName(QStringLiteral("IDC_8197"));
    mp_Start->setChecked(mi_Start != 0);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8200"), 0x20000 + 1282);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTWriteOptDlg::accept);
    // Rejecting bypasses the copy in accept(), so both members keep their earlier values.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Перезапись программы FBD в контроллер"), this));
    layout->addWidget(mp_Relocation);
    layout->addWidget(mp_Start);
    layout->addWidget(buttons);
}

void CZNTWriteOptDlg::accept()
{
    // Stored before the base call, which closes the dialog and emits accepted, so whoever reacts
    // to that finds the new answers.
    mi_Relocation = mp_Relocation->isChecked() ? 1 : 0;
    mi_Start = mp_Start->isChecked() ? 1 : 0;
    QDialog::accept();
}
