/*
 * Builds two read-only dialogs of memory counters and one that edits a document's temperature
 * scale. A memory dialog lays out its rows in the constructor and takes its numbers from public
 * members, which the caller fills before showing it. The show event copies them into the fields
 * through a virtual method, so the derived dialog can correct one figure and add its own. The
 * temperature dialog reads the scale while being built and writes it back on OK.
 */
#include "app/memorydlgs.h"

#include "model/fbddoc.h"
#include "model/helpbutton.h"
#include "platform/controlname.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using kal::platform::controlName;

namespace {

QLineEdit* readOnlyField(int id, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(controlName(id));
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

// ---------------------------------------------------------------- memory

CZNTMemInfoDlg::CZNTMemInfoDlg(QWidget* parent)
    : CZNTMemInfoDlg(parent, 1307, QStringLiteral("Информация о распределении аамяти контроллера"), QStringLiteral("Отменить"))
{
}

CZNTMemInfoDlg::CZNTMemInfoDlg(QWidget* parent, int dialogId, const QString& title, const QString& closeText) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_%1").arg(dialogId));
    setWindowTitle(title);
    // Both memory dialogs share one help page.
    setProperty("helpContext", 0x20000 + 1307);
    mp_Grid = new QGridLayout;
    mp_Used = mfpC_AddRow(0, QStringLiteral("Используемая память"), 8243, 8246);
    // mfpC_AddRow returns the left field, so the right one is looked up by the object name
    // readOnlyField gave it. This works before the grid joins a layout because the fields are
    // already children of the dialog.
    mp_Capacity = findChild<QLineEdit*>(controlName(8246));
    mp_Blocks = mfpC_AddRow(1, QStringLiteral("Использованные блоки"), 8244, 8248);
    mp_Limit = findChild<QLineEdit*>(controlName(8248));
    mp_Inputs = mfpC_AddRow(2, QStringLiteral("Входной сигнал (ы)"), 8245, 0);
    mp_Buttons = new QDialogButtonBox(this);
    QPushButton* close = mp_Buttons->addButton(closeText, QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("IDOK"));
    kal::model::AddHelpButton(mp_Buttons, controlName(8265), 0x20000 + 1307);
    connect(mp_Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mp_Grid);
    layout->addWidget(mp_Buttons);
}

// A capacityId of 0 leaves out the slash and the right-hand field, so columns 2 and 3 of that row
// stay free.
QLineEdit* CZNTMemInfoDlg::mfpC_AddRow(int row, const QString& label, int editId, int capacityId)
{
    mp_Grid->addWidget(new QLabel(label, this), row, 0);
    QLineEdit* used = readOnlyField(editId, this);
    mp_Grid->addWidget(used, row, 1);
    if (capacityId) {
        mp_Grid->addWidget(new QLabel(QStringLiteral("/"), this), row, 2);
        mp_Grid->addWidget(readOnlyField(capacityId, this), row, 3);
    }
    return used;
}

void CZNTMemInfoDlg::showEvent(QShowEvent* event)
{
    // Filled on each show event, so counters set after construction appear; a change made while
    // the dialog is open waits for the next one. The virtual call reaches the derived version.
    mf_ShowCounters();
    QDialog::showEvent(event);
}

void CZNTMemInfoDlg::mf_ShowCounters()
{
    mp_Used->setText(QString::number(mi_UsedMemory));
    mp_Capacity->setText(QString::number(mi_MemoryCapacity));
    mp_Blocks->setText(QString::number(mi_UsedBlocks));
    mp_Limit->setText(QString::number(mi_BlockLimit));
    mp_Inputs->setText(QString::number(mi_InputSignals));
}

CZNTUsedMemoryDlg::CZNTUsedMemoryDlg(QWidget* parent)
    : CZNTMemInfoDlg(parent, 1428, QStringLiteral("Конфигурация использованной памяти"), QStringLiteral("Закрыть"))
{
    mp_Link = mfpC_AddRow(3, QStringLiteral("Память взаимодействия"), 8524, 0);
    // Row 3 has no capacity field, so the unit label spans its two free columns.
    mp_Grid->addWidget(new QLabel(QStringLiteral("Байт "), this), 3, 2, 1, 2);
}

void CZNTUsedMemoryDlg::mf_ShowCounters()
{
    // The base must run first: it writes the full capacity, which the next line replaces. With a
    // capacity of 8000 and a link memory of 1000 the field ends at 7000; the used figure is not
    // reduced.
    CZNTMemInfoDlg::mf_ShowCounters();
    mp_Capacity->setText(QString::number(mi_MemoryCapacity - mi_LinkMemory));
    mp_Link->setText(QString::number(mi_LinkMemory));
}

// ---------------------------------------------------------------- analog input

CZNTAnalogInputDlg::CZNTAnalogInputDlg(CFBDDoc* doc, QWidget* parent) : QDialog(parent), mp_Doc(doc)
{
    // Read before mf_Build, which presets the radio button from it; without a document the scale
    // starts at 0, Celsius.
    mi_TempScale = doc ? doc->mi_TempScale : 0;
    mf_Build();
}

CZNTAnalogInputDlg::CZNTAnalogInputDlg(QWidget* parent) : QDialog(parent)
{
    mf_Build();
}

void CZNTAnalogInputDlg::mf_Build()
{
    setObjectName(QStringLiteral("IDD_1523"));
    setWindowTitle(QStringLiteral("Аналоговый вход"));
    setProperty("helpContext", 0x20000 + 1523);
    auto* group = new QGroupBox(QStringLiteral("Температурная шкала"), this);
    mp_Celsius = new QRadioButton(QStringLiteral("Цельсий"), group);
    mp_Celsius->setObjectName(controlName(8584));
    mp_Fahrenheit = new QRadioButton(QStringLiteral("Фаренгейт"), group);
    mp_Fahrenheit->setObjectName(controlName(8585));
    (mi_TempScale == 1 ? mp_Fahrenheit : mp_Celsius)->setChecked(true);
    auto* column = new QVBoxLayout(group);
    column->addWidget(mp_Celsius);
    column->addWidget(mp_Fahrenheit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, controlName(8130), 0x20000 + 1523);
    // accept is virtual, so this reaches the override that stores the scale; Cancel goes to reject
    // and leaves the document and mi_TempScale as they were.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CZNTAnalogInputDlg::accept()
{
    // Set even without a document, so the caller can read the choice from the member.
    mi_TempScale = mp_Fahrenheit->isChecked() ? 1 : 0;
    // The scale travels with the program: a change marks it modified, so
    // closing it asks before the change is lost.
    if (mp_Doc && mp_Doc->mi_TempScale != mi_TempScale) {
        mp_Doc->mi_TempScale = mi_TempScale;
        mp_Doc->SetModifiedFlag();
    }
    QDialog::accept();
}
