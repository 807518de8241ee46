/*
 * Builds the two option dialogs in code and turns their radio buttons into option numbers and
 * back. The button group id of each radio serves as the selection index, so checkedId() is the
 * state the getters translate. Each constructor fills a group box, adds the OK and Cancel row and
 * sets the tab order last, when the controls are in place. The flicker dialog also keeps two
 * counts, which its accept() copies from the entries after both pass their check, so a cancelled
 * dialog still reports the counts it was opened with.
 */
#include "blocks/logic/timeroptions.h"

#include "blocks/logic/timerkit.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kal::logic {

namespace {

// The help topic is 0x20000 plus the dialog's number: 2016 (0x7E0) gives 0x207E0. The dialog is
// parent of the button box and so deletes it.
QDialogButtonBox* OkCancel(QDialog* dialog, int dialogId)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    AddHelpButton(buttons, 8130, 0x20000 + dialogId);
    // accept() is virtual, so this connection also reaches the override of the flicker dialog and
    // its range checks.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The index becomes the button's id in the group. Ids start at 0 because checkedId() gives -1 when
// nothing is checked.
QRadioButton* AddRadio(QButtonGroup* group, QWidget* parent, int id, const QString& text, int index)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(ControlName(id));
    group->addButton(radio, index);
    return radio;
}

} // namespace

CZNTOneShotOptDlg::CZNTOneShotOptDlg(int option, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_2016"));
    setWindowTitle(QStringLiteral("Параметры однократного исполнения"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Условие сброса выхода"), this);
    auto* inner = new QVBoxLayout(box);
    mp_Group = new QButtonGroup(this);
    inner->addWidget(AddRadio(mp_Group, box, 8131, QStringLiteral("Ни один"), 0));
    inner->addWidget(AddRadio(mp_Group, box, 8133, QStringLiteral("Если вход выключен"), 1));
    // An option other than 1 falls back to the first radio, so one radio is checked from the
    // start.
    mp_Group->button(option == 1 ? 1 : 0)->setChecked(true);
    layout->addWidget(box);
    layout->addWidget(OkCancel(this, 2016));
    SetTabOrderByLayout(this);
}

int CZNTOneShotOptDlg::mfi_GetOption() const
{
    return mp_Group->checkedId() == 1 ? 1 : 0;
}

CZNTFlkOptDlg::CZNTFlkOptDlg(int mode, int count, const QString& unitText, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_2019"));
    setWindowTitle(QStringLiteral("Параметры мерцания"));
    // Mode 2 with count 50 gives selection 1: the time count becomes 50 and the cycle count keeps
    // its default of 1. A mode other than 1 or 2 selects the continuous radio and leaves both
    // counts at 1.
    const int selection = mode == 1 ? 0 : mode == 2 ? 1 : 2;
    if (selection == 0)
        mi_Cycles = count;
    else if (selection == 1)
        mi_Time = count;
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Выход"), this);
    auto* grid = new QGridLayout(box);
    mp_Group = new QButtonGroup(this);
    grid->addWidget(AddRadio(mp_Group, box, 8072, QStringLiteral("Счетчик циклов"), 0), 0, 0);
    mp_Cycles = new CZNTCountEntry({8077, 8081, 8575, 32767, 0, true}, box);
    // The entry fills two grid rows, 1 and 2 here, which is why the next radio goes to row 3.
    mp_Cycles->mf_AddTo(grid, 1, QString());
    grid->addWidget(AddRadio(mp_Group, box, 8083, QStringLiteral("Счетчик времени"), 1), 3, 0);
    mp_Time = new CZNTCountEntry({8088, 8095, 8576, 32767, 0, true}, box);
    mp_Time->mf_AddTo(grid, 4, QString(), unitText);
    grid->addWidget(AddRadio(mp_Group, box, 8091, QStringLiteral("Непрерывный"), 2), 6, 0);
    mp_Cycles->mf_SetValue(mi_Cycles);
    mp_Time->mf_SetValue(mi_Time);
    mp_Group->button(selection)->setChecked(true);
    // idClicked reports clicks, not setChecked(), so the first enabling has to be done by hand.
    mf_Enable(selection);
    connect(mp_Group, &QButtonGroup::idClicked, this, &CZNTFlkOptDlg::mf_Enable);
    layout->addWidget(box);
    layout->addWidget(OkCancel(this, 2019));
    SetTabOrderByLayout(this);
}

void CZNTFlkOptDlg::mf_Enable(int selection)
{
    mp_Cycles->mf_SetEnabled(selection == 0);
    mp_Time->mf_SetEnabled(selection == 1);
}

unsigned CZNTFlkOptDlg::mfui_GetRadioOption() const
{
    switch (mp_Group->checkedId()) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

void CZNTFlkOptDlg::accept()
{
    // Both counts are checked, whichever radio is chosen, because both are dereferenced below. The
    // first one refused keeps the dialog open and the stored counts unchanged.
    for (CZNTCountEntry* entry : {mp_Cycles, mp_Time})
        if (!entry->mfb_Validate())
            return;
    mi_Cycles = *mp_Cycles->mfo_Value();
    mi_Time = *mp_Time->mfo_Value();
    QDialog::accept();
}

} // namespace kal::logic
