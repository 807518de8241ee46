/*
 * Offers two radio buttons and keeps the answer in mi_Choice for the caller. OK runs accept(),
 * which stores the choice before closing; the cancel button goes straight to QDialog::reject and
 * leaves mi_Choice as it was, 0 in a new dialog.
 */
#include "online/relinfodlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CZNTRelInfoDlg::CZNTRelInfoDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_1014"));
    setWindowTitle(QStringLiteral("Информация перемещаемого файла "));
    mp_Automatic = new QRadioButton(QStringLiteral("Автоматическое отображение данных "), this);
    mp_Automatic->setObjectName(QStringLiteral("IDC_8185"));
    // Radio buttons under one parent exclude each other, so with this one set at the start OK
    // finds exactly one checked.
    mp_Automatic->setChecked(true);
    mp_UserFile = new QRadioButton(QStringLiteral("Отображение данных из указанного пользователем файла"), this);
    mp_UserFile->setObjectName(QStringLiteral("IDC_8186"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTRelInfoDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Для данного контроллера файл перемещаемой \nинформации не найден."), this));
    layout->addWidget(new QLabel(QStringLiteral("Выберите одно из следующего:"), this));
    layout->addWidget(mp_Automatic);
    layout->addWidget(mp_UserFile);
    layout->addWidget(buttons);
}

void CZNTRelInfoDlg::accept()
{
    // Stored before the base call, which ends the dialog and emits accepted(): whoever reacts to
    // that already reads the new value.
    mi_Choice = mp_UserFile->isChecked() ? 1 : 0;
    QDialog::accept();
}
