/*
 * Runs a modal dialog that picks either a modem or one of ten COM ports and ties each port to a
 * device path. mb_UseModem, mi_PortIndex and mC_ModemName hold the choice: the widgets' signals
 * write them, and mf_ApplyModemFlag and mf_ShowMembers bring the widgets back in line with them.
 * exec loads the lists and the paths before the dialog shows. Edited paths stay in mC_Device until
 * Ok or the test button stores them, while mC_FoundDevice keeps those found at the start so that
 * Cancel can restore them.
 */
#include "online/commconfigdlg.h"

#include "online/errormessages.h"
#include "linkbox/linkbox.h"
#include "linkbox/plcdiagnosis.h"
#include "linkbox/portmap.h"
#include "model/helpbutton.h"
#include "online/tapiline.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {
// "COM1".."COM9" come in sorted; "COM10" goes in after them as item 9.
constexpr unsigned kPortStrings[] = {61938, 61940, 61942, 61943, 61944, 61945, 61946, 61947, 61948};
constexpr unsigned kPort10String = 61949;
} // namespace

// Only builds the widgets and connects them; the lists stay empty and the radio buttons unset
// until exec fills them.
CZNTCommConfigDlg::CZNTCommConfigDlg(CZNTTapiLine& line, QWidget* parent) : QDialog(parent), mr_Line(line)
{
    setObjectName(QStringLiteral("IDD_2027"));
    setWindowTitle(QStringLiteral("Конфигурация"));
    mp_Modem = new QRadioButton(QStringLiteral("Модем"), this);
    mp_Modem->setObjectName(QStringLiteral("IDC_8229"));
    mp_Port = new QRadioButton(QStringLiteral("ComPort  (Связной порт)"), this);
    mp_Port->setObjectName(QStringLiteral("IDC_8228"));
    mp_Modems = new QComboBox(this);
    mp_Modems->setObjectName(QStringLiteral("IDC_8230"));
    mp_Modems->setEditable(true);
    // Without NoInsert, Enter in the editable field would add the typed text to the list as a new
    // item.
    mp_Modems->setInsertPolicy(QComboBox::NoInsert);
    mp_Ports = new QComboBox(this);
    mp_Ports->setObjectName(QStringLiteral("IDC_8545"));
    mp_Device = new QComboBox(this);
    mp_Device->setObjectName(QStringLiteral("IDC_PORTDEVICE"));
    mp_Device->setEditable(true);
    mp_Device->setInsertPolicy(QComboBox::NoInsert);
    mp_Device->setMinimumContentsLength(24);
    auto* deviceLabel = new QLabel(QStringLiteral("Устройство:"), this);
    deviceLabel->setBuddy(mp_Device);
    auto* modems = new QPushButton(QStringLiteral("Модемы..."), this);
    modems->setObjectName(QStringLiteral("IDC_MODEMS"));
    // Push buttons in a dialog are auto-default, so without this Enter could press this one
    // instead of Ok.
    modems->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("IDOK"));
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    auto* test = buttons->addButton(QStringLiteral("Тест"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("IDC_8291"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8141"), 0x20000 + 2027);
    auto* grid = new QGridLayout(this);
    grid->addWidget(mp_Modem, 0, 0);
    grid->addWidget(mp_Modems, 0, 1);
    grid->addWidget(modems, 0, 2);
    grid->addWidget(mp_Port, 1, 0);
    grid->addWidget(mp_Ports, 1, 1);
    grid->addWidget(deviceLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(mp_Device, 2, 1, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTCommConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, &CZNTCommConfigDlg::mf_OnTest);
    connect(modems, &QPushButton::clicked, this, [this] {
        if (!mfn_EditModems)
            return;
        mfn_EditModems(this);
        mr_Line.mfb_Shutdown(); // the list changed: read it again
        mf_InitDialog();
    });
    connect(mp_Port, &QRadioButton::clicked, this, [this] {
        // A negative index means that no listed port was known for the modem; port mode needs a
        // real one, so COM1 is taken.
        if (mi_PortIndex < 0)
            mi_PortIndex = 0;
        mb_UseModem = false;
        mf_ApplyModemFlag();
        mf_ShowMembers();
    });
    connect(mp_Modem, &QRadioButton::clicked, this, [this] {
        // Set before mf_OnModemSelected, because mf_SetPortName reads the flag to choose between
        // -1 and 0 for a port it does not find.
        mb_UseModem = true;
        mf_ApplyModemFlag();
        mf_OnModemSelected();
    });
    connect(mp_Modems, &QComboBox::activated, this, &CZNTCommConfigDlg::mf_OnModemSelected);
    // Only the list's names can be chosen: typed text gives way to the chosen
    // item (the modem name while none is chosen). A pick puts its item's text
    // into the field before it is reported, so that text must stay.
    connect(mp_Modems, &QComboBox::editTextChanged, this, [this](const QString& text) {
        const int index = mp_Modems->currentIndex();
        const QString chosen = index >= 0 ? mp_Modems->itemText(index) : mC_ModemName.left(kNameShown);
        // Setting the text emits this signal again, but then the text equals the chosen one and
        // the recursion stops.
        if (text != chosen)
            mp_Modems->setEditText(chosen);
    });
    // activated comes only from the user's pick, so indexes set by code do not reach mi_PortIndex
    // here; currentIndexChanged below fires for both, which keeps the device field on the port
    // shown.
    connect(mp_Ports, &QComboBox::activated, this, [this](int index) { mi_PortIndex = index; });
    connect(mp_Ports, &QComboBox::currentIndexChanged, this, &CZNTCommConfigDlg::mf_ShowPortDevice);
    connect(mp_Device, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (const int port = mp_Ports->currentIndex(); port >= 0 && port < 10)
            mC_Device[size_t(port)] = text.trimmed();
    });
}

// Turns "COM1".."COM10" into 0..9, so "COM3" gives 2. The match is exact; any other name gives -1
// (no port shown) in modem mode and 0 (COM1) in port mode.
void CZNTCommConfigDlg::mf_SetPortName(const QString& port)
{
    for (int i = 0; i < 10; ++i)
        if (port == QStringLiteral("COM%1").arg(i + 1)) {
            mi_PortIndex = i;
            return;
        }
    mi_PortIndex = mb_UseModem ? -1 : 0;
}

QString CZNTCommConfigDlg::mf_GetPortName() const
{
    if (mi_PortIndex >= 0 && mi_PortIndex < 10)
        return QStringLiteral("COM%1").arg(mi_PortIndex + 1);
    return mb_UseModem ? QString() : QStringLiteral("COM1");
}

// Leaves `name` as it was when the line is not found or has no name; otherwise hands over at most
// 99 characters.
void CZNTCommConfigDlg::mf_GetModemName(QString& name)
{
    const int index = mr_Line.mfi_FindLine(mC_ModemName);
    if (index >= 0 && !mr_Line.mfC_GetLineName(index).isEmpty())
        name = mr_Line.mfC_GetLineName(index).left(99);
}

int CZNTCommConfigDlg::exec()
{
    mp_Ports->clear();
    for (unsigned id : kPortStrings)
        mp_Ports->addItem(kal::platform::LoadString(id));
    // Sorted as text, "COM10" would land right after "COM1" and break the rule that item i is
    // COM(i+1); hence it is inserted after the sort.
    mp_Ports->model()->sort(0);
    mp_Ports->insertItem(9, kal::platform::LoadString(kPort10String));
    const auto lookup = kal::link::CurrentPortSettingLookup();
    // Both arrays start equal: mC_Device takes the edits, mC_FoundDevice stays as the state to
    // return to.
    for (int i = 0; i < 10; ++i)
        mC_FoundDevice[size_t(i)] = mC_Device[size_t(i)] = kal::link::PortDevicePath(i, lookup);
    {
        // Filling the empty list selects its first item, and the unblocked signal would write that
        // item's text over the path of the current port.
        const QSignalBlocker block(mp_Device);
        mp_Device->clear();
        mp_Device->addItems(kal::link::SerialDevices());
    }
    mf_InitDialog();
    // Needed even after mf_InitDialog: when the port index does not change there, no signal comes
    // and the device field would stay unfilled.
    mf_ShowPortDevice();
    return QDialog::exec();
}

void CZNTCommConfigDlg::mf_InitDialog()
{
    // Done before the line is initialized, so that the widgets already match the flag if that
    // fails and the method returns early.
    mf_ApplyModemFlag();
    mp_Ports->setCurrentIndex(mi_PortIndex);
    if (!mr_Line.mfb_Initialize()) {
        mp_Modem->setEnabled(false);
        return;
    }
    mf_FillModems();
    // Applied again because mf_FillModems may have dropped modem mode.
    mf_ApplyModemFlag();
    mf_ShowMembers();
}

// Rebuilds the modem list and fits the stored choice to it. Unnamed lines are skipped and the rest
// sorted, so an item's position is not the line's index; modems are therefore looked up by name.
void CZNTCommConfigDlg::mf_FillModems()
{
    const QSignalBlocker block(mp_Modems);
    mp_Modems->clear();
    for (int i = 0; i < mr_Line.mfi_DeviceCount(); ++i)
        if (const QString name = mr_Line.mfC_GetLineName(i); !name.isEmpty())
            mp_Modems->addItem(name.left(kNameShown));
    mp_Modems->model()->sort(0);
    mp_Modem->setEnabled(mp_Modems->count() > 0);
    if (mp_Modems->count() == 0) {
        if (!mC_ModemName.isEmpty())
            ShowMessage(32970, MessageIcon::Error);
        mC_ModemName.clear();
        // A port chosen in port mode survives an empty modem list; one that belonged to a modem,
        // or none at all, becomes COM1.
        if (mb_UseModem || mi_PortIndex < 0)
            mi_PortIndex = 0;
        mb_UseModem = false;
        return;
    }
    if (mC_ModemName.isEmpty()) {
        mC_ModemName = mp_Modems->itemText(0);
    } else {
        // MatchFixedString ignores case, and the name is cut to the length the items were cut to;
        // on a match the list's spelling replaces the stored one.
        const int found = mp_Modems->findText(mC_ModemName.left(kNameShown), Qt::MatchFixedString);
        if (found >= 0) {
            mC_ModemName = mp_Modems->itemText(found);
        } else {
            ShowMessage(32970, MessageIcon::Error);
            mC_ModemName.clear();
            mb_UseModem = false;
            mi_PortIndex = 0;
        }
    }
    QString port;
    // Only in modem mode does the port follow the modem; in port mode the user's own port must
    // stay.
    if (mb_UseModem && mr_Line.mfb_GetModemPort(mC_ModemName, port))
        mf_SetPortName(port);
}

// setChecked does not emit clicked, so the radio buttons' handlers do not run from here and the
// stored choice is untouched.
void CZNTCommConfigDlg::mf_ApplyModemFlag()
{
    mp_Modems->setEnabled(mb_UseModem);
    mp_Modem->setChecked(mb_UseModem);
    mp_Port->setChecked(!mb_UseModem);
    mp_Ports->setEnabled(!mb_UseModem);
    mp_Device->setEnabled(!mb_UseModem);
}

void CZNTCommConfigDlg::mf_ShowPortDevice()
{
    const int port = mp_Ports->currentIndex();
    const QString device = port >= 0 && port < 10 ? mC_Device[size_t(port)] : QString();
    // For a path outside the list findText gives -1, which clears the field before the text is
    // set; unblocked, such passing states would be written into mC_Device.
    const QSignalBlocker block(mp_Device);
    mp_Device->setCurrentIndex(mp_Device->findText(device));
    mp_Device->setEditText(device);
}

// Stores only paths that differ from what the settings give now, so untouched ports are not
// written. With currentOnly just the port shown is considered, and nothing is stored if none is
// selected.
void CZNTCommConfigDlg::mf_SaveDevices(bool currentOnly)
{
    const int current = mp_Ports->currentIndex();
    const auto lookup = kal::link::CurrentPortSettingLookup();
    for (int i = 0; i < 10; ++i)
        if ((!currentOnly || i == current) && mC_Device[size_t(i)] != kal::link::PortDevicePath(i, lookup))
            kal::link::SavePortDevicePath(i, mC_Device[size_t(i)]);
}

void CZNTCommConfigDlg::mf_ShowMembers()
{
    mp_Modem->setChecked(mb_UseModem);
    mp_Port->setChecked(!mb_UseModem);
    // Only the modem box is blocked: its text handler must not step in between the index and the
    // text. The port box still signals, so the device field follows a changed port.
    const QSignalBlocker block(mp_Modems);
    const int index = mp_Modems->findText(mC_ModemName.left(kNameShown), Qt::MatchFixedString);
    mp_Modems->setCurrentIndex(index);
    mp_Modems->setEditText(mC_ModemName.left(kNameShown));
    mp_Ports->setCurrentIndex(mi_PortIndex);
}

void CZNTCommConfigDlg::mf_OnModemSelected()
{
    if (mp_Modems->count() == 0)
        return;
    // Entering modem mode with nothing selected takes the first modem, so that a name is there for
    // the port lookup.
    if (mp_Modems->currentIndex() < 0)
        mp_Modems->setCurrentIndex(0);
    mC_ModemName = mp_Modems->currentText();
    QString port;
    // If the modem's port cannot be told, the previous port index stays.
    if (mr_Line.mfb_GetModemPort(mC_ModemName, port))
        mf_SetPortName(port);
    mf_ShowMembers();
}

void CZNTCommConfigDlg::accept()
{
    mi_PortIndex = mp_Ports->currentIndex();
    // Stored before the modem check, so when an unusable modem keeps the dialog open the paths are
    // already saved; Cancel can still put them back.
    mf_SaveDevices(false);
    if (mb_UseModem && !mr_Line.mfb_CheckLineUsable(mC_ModemName))
        return;
    QDialog::accept();
}

// A device the Test button stored goes back to what it was.
void CZNTCommConfigDlg::reject()
{
    // Escape and closing the window also end up in reject, so they restore the paths just as
    // Cancel does.
    mC_Device = mC_FoundDevice;
    mf_SaveDevices(false);
    QDialog::reject();
}

// A modem answers the line check; a port shows the controller behind it.
void CZNTCommConfigDlg::mf_OnTest()
{
    // The test opens the devices as typed; Cancel puts them back. A modem's
    // port is the one it was set up on, not necessarily the one shown.
    mf_SaveDevices(!mb_UseModem);
    if (mb_UseModem) {
        if (mr_Line.mfb_CheckLineUsable(mC_ModemName))
            kal::platform::ShowMessageText(mC_ModemName + QStringLiteral(": OK"), MessageIcon::Information);
        return;
    }
    // The controller's answer can take the link's retries: the user sees the wait.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CLinkbox link;
    int error = link.Open(mp_Ports->currentText());
    CPLCDiagnosis diagnosis;
    if (error == 0) {
        // The link's own communication error is preferred as the more specific one; if it is 0,
        // the result of the read is reported instead.
        if (const int result = link.ReadDiagnosis(&diagnosis); result != 0)
            error = link.GetCommError() ? link.GetCommError() : result;
        link.Close();
    }
    // Restored before either message appears, so that the message box does not show the wait
    // cursor; each override needs exactly one restore.
    QApplication::restoreOverrideCursor();
    if (error != 0)
        ShowCommError(error, kal::link::PortDeviceLabel(mp_Ports->currentText()));
    else
        kal::platform::ShowMessageText(diagnosis.mC_Model, MessageIcon::Information);
}
