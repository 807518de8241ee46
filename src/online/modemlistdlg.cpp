/*
 * Edits the user's modem list and the dialling properties. Each dialog loads its settings in the
 * constructor and saves them in accept(), so Cancel leaves the saved settings alone. The list
 * dialog works on its own vector, whose order is also the order of the rows: a chosen row number
 * is used directly as an index, and the rows are rebuilt after each change. One modem is edited in
 * a nested dialog that changes the device only when its entries pass the check.
 */
#include "online/modemlistdlg.h"

#include "model/typinglimit.h"
#include "platform/messageservice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Fastest first, as the port speed box shows them. Each has its own case in speedOf() in
// modemport.cpp, so a rate added here needs one there, or that function falls back to 9600.
const QStringList kRates{"115200", "57600", "38400", "19200", "9600", "4800", "2400", "1200", "300", "110"};

QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    // accept() is virtual, so this connection reaches the overrides that save. For the plain
    // QDialog in mfb_EditDevice() it merely closes the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLineEdit* field(QFormLayout* form, const char* name, const QString& label, const QString& value, int max)
{
    // Created without a parent: addRow() hands the edit to the form's dialog, which then owns it.
    // The object name is what CZNTDialingPropsDlg::accept() later finds it by.
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QLatin1String(name));
    kal::model::LimitTyping(edit, max);
    form->addRow(label, edit);
    return edit;
}

} // namespace

CZNTModemListDlg::CZNTModemListDlg(QWidget* parent) : QDialog(parent), mC_Devices(LoadModemDevices())
{
    setObjectName(QStringLiteral("IDD_MODEMS"));
    setWindowTitle(QStringLiteral("Модемы"));
    mp_List = new QListWidget(this);
    mp_List->setObjectName(QStringLiteral("IDC_MODEMLIST"));
    auto* add = new QPushButton(QStringLiteral("Добавить..."), this);
    add->setObjectName(QStringLiteral("IDC_ADD"));
    auto* edit = new QPushButton(QStringLiteral("Изменить..."), this);
    edit->setObjectName(QStringLiteral("IDC_EDIT"));
    auto* remove = new QPushButton(QStringLiteral("Удалить"), this);
    remove->setObjectName(QStringLiteral("IDC_REMOVE"));
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, edit, remove}) {
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(mp_List);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
    connect(add, &QPushButton::clicked, this, [this] {
        // Starts from the structure's defaults (COM1, 57600, 33600) and joins the list only after
        // OK.
        ZNTModemDevice device;
        if (mfb_EditDevice(device, this)) {
            mC_Devices.push_back(device);
            mf_Refill();
        }
    });
    // Edit and Remove take the modem the user chose; with none, nothing.
    auto editChosen = [this] {
        const int row = mfi_Chosen();
        // The element is edited in place through a reference, which holds because the vector does
        // not change while the nested dialog runs. Cancel leaves the element untouched, and OK
        // keeps the row chosen.
        if (row >= 0 && mfb_EditDevice(mC_Devices[size_t(row)], this))
            mf_Refill(row);
    };
    connect(edit, &QPushButton::clicked, this, editChosen);
    connect(mp_List, &QListWidget::itemDoubleClicked, this, editChosen);
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = mfi_Chosen();
        if (row >= 0) {
            mC_Devices.erase(mC_Devices.begin() + row);
            // Nothing is chosen afterwards, so another click on Remove does not take the next
            // modem as well.
            mf_Refill();
        }
    });
    mf_Refill();
}

void CZNTModemListDlg::mf_Refill(int selected)
{
    mp_List->clear();
    // Row i must stand for mC_Devices[i], so the rows are added in vector order without sorting.
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name is shown as it
    // is.
    for (const ZNTModemDevice& d : mC_Devices)
        mp_List->addItem(QStringLiteral("%1 (%2)").arg(d.name, d.port));
    if (selected >= 0 && selected < mp_List->count())
        mp_List->setCurrentRow(selected);
}

int CZNTModemListDlg::mfi_Chosen() const
{
    // Not the current row: the list makes its first row current when it
    // gets the focus, though nobody chose it.
    const QList<QListWidgetItem*> chosen = mp_List->selectedItems();
    return chosen.isEmpty() ? -1 : mp_List->row(chosen.first());
}

void CZNTModemListDlg::accept()
{
    SaveModemDevices(mC_Devices);
    QDialog::accept();
}

bool CZNTModemListDlg::mfb_EditDevice(ZNTModemDevice& device, QWidget* parent)
{
    // The dialog and its fields live outside the loop below, so a refused entry comes back with
    // everything the user typed.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("IDD_MODEM"));
    dialog.setWindowTitle(QStringLiteral("Модем"));
    auto* form = new QFormLayout(&dialog);
    QLineEdit* name = field(form, "IDC_NAME", QStringLiteral("Имя модема"), device.name, 99);
    auto* port = new QComboBox(&dialog);
    port->setObjectName(QStringLiteral("IDC_PORT"));
    for (int i = 1; i <= 10; ++i)
        port->addItem(QStringLiteral("COM%1").arg(i));
    // The box is not editable, so a port outside COM1 to COM10 matches nothing and leaves COM1
    // selected. OK then stores COM1.
    port->setCurrentText(device.port);
    form->addRow(QStringLiteral("Порт"), port);
    auto* first = new QComboBox(&dialog);
    first->setObjectName(QStringLiteral("IDC_FIRSTRATE"));
    first->addItems(kRates);
    // In the same way, a rate that is not in kRates leaves the first entry, 115200, selected.
    first->setCurrentText(QString::number(device.firstRate));
    form->addRow(QStringLiteral("Скорость порта"), first);
    QLineEdit* second = field(form, "IDC_SECONDRATE", QStringLiteral("Скорость линии"), QString::number(device.secondRate), 6);
    form->addRow(okCancel(&dialog));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // toUInt() gives 0 for an empty text and for letters, so this one comparison refuses those
        // as well as a typed 0.
        if (name->text().trimmed().isEmpty() || second->text().toUInt() == 0) {
            kal::platform::ShowMessageText(QStringLiteral("Введите имя модема и скорость линии."),
                                           kal::platform::MessageIcon::Error);
            continue;
        }
        // The values go in by position, so their order must follow the members of ZNTModemDevice:
        // name, port, first rate, second rate.
        device = {name->text().trimmed(), port->currentText(), first->currentText().toUInt(), second->text().toUInt()};
        return true;
    }
}

CZNTDialingPropsDlg::CZNTDialingPropsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_DIALING"));
    setWindowTitle(QStringLiteral("Свойства набора номера"));
    const ZNTDialingRules r = LoadDialingRules();
    auto* form = new QFormLayout(this);
    field(form, "IDC_COUNTRY", QStringLiteral("Код страны"), r.countryCode, 7);
    field(form, "IDC_AREA", QStringLiteral("Код города"), r.areaCode, 11);
    field(form, "IDC_OUTSIDE", QStringLiteral("Выход на внешнюю линию"), r.outsideLine, 11);
    field(form, "IDC_LONGDISTANCE", QStringLiteral("Выход на междугороднюю связь"), r.longDistance, 11);
    field(form, "IDC_INTERNATIONAL", QStringLiteral("Выход на международную связь"), r.international, 11);
    // Both radio buttons have the dialog as parent, which makes them exclude each other.
    auto* tone = new QRadioButton(QStringLiteral("Тоновый набор"), this);
    tone->setObjectName(QStringLiteral("IDC_TONE"));
    auto* pulse = new QRadioButton(QStringLiteral("Импульсный набор"), this);
    pulse->setObjectName(QStringLiteral("IDC_PULSE"));
    (r.pulse ? pulse : tone)->setChecked(true);
    form->addRow(tone);
    form->addRow(pulse);
    form->addRow(okCancel(this));
}

void CZNTDialingPropsDlg::accept()
{
    // The result of findChild() is used without a null check, so each name here must match one
    // given in the constructor.
    auto text = [this](const char* name) { return findChild<QLineEdit*>(QLatin1String(name))->text().trimmed(); };
    ZNTDialingRules r;
    r.countryCode = text("IDC_COUNTRY");
    r.areaCode = text("IDC_AREA");
    r.outsideLine = text("IDC_OUTSIDE");
    r.longDistance = text("IDC_LONGDISTANCE");
    r.international = text("IDC_INTERNATIONAL");
    // Reading one button is enough: tone dialling is simply pulse not being checked.
    r.pulse = findChild<QRadioButton*>(QStringLiteral("IDC_PULSE"))->isChecked();
    SaveDialingRules(r);
    QDialog::accept();
}
