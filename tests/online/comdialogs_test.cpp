// The dial-up dialogs: dialling progress, the call dialog with its phone
// book, and the choice of port or modem.
#include "modemfixture.h"

#include "common/modaldialogs.h"

#include "online/commconfigdlg.h"
#include "online/dialingdlg.h"
#include "online/phonecalldlg.h"
#include "platform/messageservice.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

using kal::platform::IdCancel;
using kal::platform::IdNo;
using kal::platform::IdYes;
using kal::testfakes::Control;
using kal::testfakes::WhenDialog;

// Drives the real dialogs with key presses and mouse clicks against the fixture's fake modem, then
// checks the message ids, the phone book file and the values the dialogs hand back. A modal dialog
// blocks its caller, so a test arms its actions with WhenDialog before the call that runs the
// dialog. The phone call and port choice tests wrap this in a run helper that presets the dialog,
// executes it and keeps the outcome. The phone book and the saved port devices outlive a dialog,
// so tests set them up or clear them themselves.
void typeInto(QComboBox* combo, const QString& text)
{
    // Old text is removed first, so the keys replace it; typing an empty string therefore just
    // clears the field.
    combo->lineEdit()->selectAll();
    combo->lineEdit()->del();
    QTest::keyClicks(combo->lineEdit(), text);
}

QByteArray phoneBook()
{
    QFile f(kal::online::PhoneBookPath());
    // The marker tells a missing phone book from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void writePhoneBook(const QByteArray& bytes)
{
    QFile f(kal::online::PhoneBookPath());
    // Truncation matters when the new book is shorter than the old one, whose tail would otherwise
    // remain.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The frames swing between 1 and 4 instead of wrapping: from 1, eight ticks give 2, 3, 4, then 3,
// 2, 1, then 2, 3.
TEST_F(ModemTest, DialingDialogAnimatesAndOnlyHangUpEndsIt)
{
    CZNTDialingDlg dialog(line);
    std::vector<int> frames;
    bool stillOpen = false;
    WhenDialog([&](QDialog* d) {
        for (int i = 0; i < 8; ++i) {
            // The timer handler is called directly, so the sequence doesn't depend on real time.
            static_cast<CZNTDialingDlg*>(d)->mf_OnTimer();
            frames.push_back(static_cast<CZNTDialingDlg*>(d)->mfi_Frame());
        }
        // Escape, Enter and closing the window are the usual ways out of a dialog. Visibility is
        // read after all three and before the button click, which is the one that has to end it.
        QTest::keyClick(d, Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Return);
        d->close();
        stillOpen = d->isVisible();
        Control<QPushButton>(d, "IDC_8261")->click();
    });
    dialog.mf_RunDialing(QStringLiteral("+7 () 123"));
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 3, 2, 1, 2, 3}));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ModemTest, HangUpInTheDialingDialogEndsTheCall)
{
    CZNTDialingDlg dialog(line);
    // The dialog is attached before dialling so that the line has it when the call starts.
    line.mf_SetDialingUi(&dialog);
    modem.setDialAnswer({});
    ASSERT_TRUE(line.mfb_Dial(kModem, QStringLiteral("123"), 9600));
    // mfb_Dial has already returned here; the click is armed for the dialog that appears while
    // waitForEnd runs.
    WhenDialog([](QDialog* d) { Control<QPushButton>(d, "IDC_8261")->click(); });
    ASSERT_TRUE(waitForEnd());
    EXPECT_FALSE(dialog.isVisible());
    // Hanging up is the user's own choice, so the end of the call shows no message.
    EXPECT_TRUE(messages.ids().isEmpty());
}

// Each test starts without a phone book, and run() copies the number and speed into the fixture
// because its dialog is gone once it returns.
class PhoneCallTest : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        QFile::remove(kal::online::PhoneBookPath());
        // With no dialling dialog attached, a placed call doesn't put a second dialog over the one
        // being worked.
        line.mf_SetDialingUi(nullptr);
    }
    // Runs the call dialog preset with the modem; `act` works it.
    int run(const std::function<void(QDialog*)>& act, const QString& modemName = kModem)
    {
        CZNTPhoneCallDlg dialog(line);
        dialog.mf_SetModemName(modemName);
        dialog.mf_SetMaxSpeed(QStringLiteral("19200"));
        // An empty act arms nothing, which suits a dialog that ends by itself before it is shown.
        if (act)
            WhenDialog(act);
        const int result = dialog.exec();
        number = dialog.mf_GetPhoneNumber();
        speed = dialog.mf_GetMaxSpeed();
        return result;
    }
    static void fill(QDialog* d, const QString& name, const QString& number)
    {
        typeInto(Control<QComboBox>(d, "IDC_8428"), name);
        typeInto(Control<QComboBox>(d, "IDC_8429"), number);
    }
    QString number, speed;
};

TEST_F(PhoneCallTest, AKnownPairDialsWithoutAQuestionAndANewOneIsOffered)
{
    // The comma inside the quoted name checks that the book is not simply split at commas.
    writePhoneBook("1,\"Plant, north\",\"555\"\n");
    EXPECT_EQ(run([](QDialog* d) {
                  EXPECT_EQ(Control<QComboBox>(d, "IDC_8234")->currentText(), QStringLiteral("19200"));
                  // The trailing space must not make this a new pair: "555 " matches the stored
                  // 555, no question comes, and the number handed back is 555.
                  fill(d, QStringLiteral("Plant, north"), QStringLiteral("555 "));
                  Control<QPushButton>(d, "IDOK")->click();
              }),
              QDialog::Accepted);
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(number, QStringLiteral("555"));
    EXPECT_TRUE(line.mfb_InCall());
    // The first call is still up after the dialog closes, and the line has to be free for the next
    // run.
    line.mfb_HangUp();

    // A new pair: the call is placed, then the question; Cancel keeps the dialog.
    messages.answer(IdCancel);
    // Answers are taken in the order queued: Cancel for the first OK, Yes for the second.
    messages.answer(IdYes);
    EXPECT_EQ(run([this](QDialog* d) {
                  fill(d, QStringLiteral("Office"), QStringLiteral("777"));
                  Control<QPushButton>(d, "IDOK")->click();
                  EXPECT_TRUE(d->isVisible());
                  EXPECT_TRUE(Control<QPushButton>(d, "IDOK")->isEnabled());
                  // Cancel keeps the dialog open, but the call was already placed before the
                  // question, so it is hung up before OK is tried again.
                  line.mfb_HangUp();
                  Control<QPushButton>(d, "IDOK")->click();
              }),
              QDialog::Accepted);
    EXPECT_EQ(messages.ids(), (QList<unsigned>{61447, 61447}));
    // Only the Yes adds the pair, so Office appears once, with the next number, 2.
    EXPECT_EQ(phoneBook(), QByteArray("1,\"Plant, north\",\"555\"\n2,\"Office\",\"777\"\n"));
}

// A duplicate means the same name and number together. B with 2 is refused with 61448, while B
// with 22 is added as a fifth entry. Deleting the second entry leaves four, and the file numbers
// them 1 to 4 again without a gap.
TEST_F(PhoneCallTest, PhoneBookAddRefusesDuplicatesAndDeleteRenumbers)
{
    writePhoneBook("1,A,1\n2,B,2\n3,C,3\n4,D,4\n");
    run([](QDialog* d) {
        fill(d, QStringLiteral("B"), QStringLiteral("2"));
        Control<QPushButton>(d, "IDC_8235")->click();
        fill(d, QStringLiteral("B"), QStringLiteral("22"));
        Control<QPushButton>(d, "IDC_8235")->click();
        auto* names = Control<QComboBox>(d, "IDC_8428");
        // Both lists are set to the same entry, so the pair to delete is B with 2 and not the new
        // B with 22.
        names->setCurrentIndex(1);
        Control<QComboBox>(d, "IDC_8429")->setCurrentIndex(1);
        Control<QPushButton>(d, "IDC_8128")->click();
        EXPECT_EQ(names->count(), 4);
        // Adding and deleting are kept even though the dialog is cancelled.
        d->reject();
    });
    EXPECT_EQ(messages.ids(), (QList<unsigned>{61448}));
    EXPECT_EQ(phoneBook(), QByteArray("1,\"A\",\"1\"\n2,\"C\",\"3\"\n3,\"D\",\"4\"\n4,\"B\",\"22\"\n"));
}

TEST_F(PhoneCallTest, LengthsEmptyNumbersAndAMissingModem)
{
    // Typing stops at 30 characters; 31 from the phone book are refused, 30 are dialled.
    writePhoneBook("1,N," + QByteArray(31, '1') + "\n");
    messages.answer(IdNo);
    EXPECT_EQ(run([this](QDialog* d) {
                  auto* numbers = Control<QComboBox>(d, "IDC_8429");
                  // Of the 31 digits typed the field keeps 30, so typing alone cannot produce a
                  // number that is too long.
                  fill(d, QStringLiteral("N"), QString(31, QLatin1Char('1')));
                  EXPECT_EQ(numbers->currentText().size(), 30);
                  numbers->setFocus();
                  // Picking from the list gets round the typing limit: F4 opens it, Home goes to
                  // the first entry and Return takes its 31 digits. OK must then refuse the number
                  // itself, without placing a call.
                  QTest::keyClick(numbers, Qt::Key_F4);
                  EXPECT_TRUE(QTest::qWaitFor([numbers] { return numbers->view()->isVisible(); }, 2000));
                  QTest::keyClick(numbers->view(), Qt::Key_Home);
                  QTest::keyClick(numbers->view(), Qt::Key_Return);
                  EXPECT_EQ(numbers->currentText().size(), 31);
                  Control<QPushButton>(d, "IDOK")->click();
                  EXPECT_TRUE(d->isVisible());
                  EXPECT_FALSE(line.mfb_InCall());
                  fill(d, QStringLiteral("N"), QString());
                  Control<QPushButton>(d, "IDOK")->click();
                  fill(d, QStringLiteral("N"), QString(30, QLatin1Char('1')));
                  Control<QPushButton>(d, "IDOK")->click();
              }),
              QDialog::Accepted);
    // The ids follow the three OK clicks: too long, empty, then the offer to save the new pair.
    // Answering No to that offer still accepts the dialog.
    EXPECT_EQ(messages.ids(), (QList<unsigned>{0, 32983, 61447})); // 0: the length message
    EXPECT_EQ(number.size(), 30);
    line.mfb_HangUp();

    messages.clear();
    // The result is Accepted although nothing was dialled, so the message is what tells the
    // missing modem apart.
    EXPECT_EQ(run({}, QStringLiteral("Gone Modem")), QDialog::Accepted); // ends before it shows
    EXPECT_EQ(messages.ids(), QList<unsigned>{32970});
}

// The dialog is held by the fixture so that its choices can be read after exec() returns. The
// reference run() gives is valid only until the next run(), which replaces the dialog.
class CommConfigTest : public ModemTest {
protected:
    // Runs the dialog preset as the main window does; `act` works it.
    CZNTCommConfigDlg& run(const QString& modemName, const QString& port, const std::function<void(QDialog*)>& act)
    {
        dialog = std::make_unique<CZNTCommConfigDlg>(line);
        // An empty modem name means a port is preset, any other name a modem.
        dialog->mf_SetModemFlag(!modemName.isEmpty());
        dialog->mf_SetModemName(modemName);
        dialog->mf_SetPortName(port);
        WhenDialog(act);
        result = dialog->exec();
        return *dialog;
    }
    std::unique_ptr<CZNTCommConfigDlg> dialog;
    int result = 0;
};

// The list is in numeric order, so an index is the port number less one: 1 is COM2, 9 is COM10,
// and picking 2 gives COM3.
TEST_F(CommConfigTest, PortsListComTenNinthAndAPortIsChosen)
{
    CZNTCommConfigDlg& d = run({}, QStringLiteral("COM1"), [](QDialog* d) {
        auto* ports = Control<QComboBox>(d, "IDC_8545");
        ASSERT_EQ(ports->count(), 10);
        EXPECT_EQ(ports->itemText(9), QStringLiteral("COM10"));
        EXPECT_EQ(ports->itemText(1), QStringLiteral("COM2"));
        EXPECT_FALSE(Control<QComboBox>(d, "IDC_8230")->isEnabled());
        ports->setCurrentIndex(2);
        // Qt sends activated only for a user's pick, not for setCurrentIndex, so the test emits
        // it.
        Q_EMIT ports->activated(2);
        Control<QPushButton>(d, "IDOK")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(d.mfb_GetModemFlag());
    EXPECT_EQ(d.mf_GetPortName(), QStringLiteral("COM3"));
}

TEST_F(CommConfigTest, AModemIsChosenWithItsPortAndCannotBeTypedOver)
{
    CZNTCommConfigDlg& d = run({}, QStringLiteral("COM1"), [](QDialog* d) {
        // The point lies near the left edge, on the radio button's mark; the default, the widget's
        // centre, may miss the clickable part of a wide button.
        QTest::mouseClick(Control<QRadioButton>(d, "IDC_8229"), Qt::LeftButton, {}, QPoint(6, 6));
        auto* modems = Control<QComboBox>(d, "IDC_8230");
        QTest::keyClicks(modems->lineEdit(), QStringLiteral("xyz"));
        // The field shows at most 14 characters of the name, while mf_GetModemName below gives the
        // whole name.
        EXPECT_EQ(modems->currentText(), kModem.left(14));
        EXPECT_EQ(Control<QComboBox>(d, "IDC_8545")->currentText(), QStringLiteral("COM3"));
        Control<QPushButton>(d, "IDOK")->click(); // the modem answers the line check
    });
    EXPECT_EQ(result, QDialog::Accepted);
    QString name;
    d.mf_GetModemName(name);
    EXPECT_EQ(name, kModem);
    EXPECT_EQ(d.mf_GetPortName(), QStringLiteral("COM3"));
}

TEST_F(CommConfigTest, AMissingPresetModemFallsBackToComOne)
{
    CZNTCommConfigDlg& d = run(QStringLiteral("Gone Modem"), QStringLiteral("COM4"),
                               [](QDialog* d) { Control<QPushButton>(d, "IDOK")->click(); });
    // The missing modem drops the preset port too: OK gives COM1, not COM4.
    EXPECT_EQ(messages.ids(), QList<unsigned>{32970});
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    EXPECT_FALSE(d.mfb_GetModemFlag());
    EXPECT_EQ(d.mf_GetPortName(), QStringLiteral("COM1"));
}

// The device typed for the modem's port is the one the modem Test checks,
// as the port Test does; Cancel then puts the old device back.
TEST_F(CommConfigTest, ModemTestChecksTheDeviceTypedForItsPort)
{
    kal::link::SetPortSettingLookup({}); // the settings the dialog writes
    // Device paths are stored by zero-based port index, so 2 is COM3. The old path names no real
    // device, so an OK from Test can only come from the typed one.
    kal::link::SavePortDevicePath(2, QStringLiteral("/nonexistent/ttyOLD"));
    run({}, QStringLiteral("COM3"), [this](QDialog* d) {
        typeInto(Control<QComboBox>(d, "IDC_PORTDEVICE"), modem.devicePath());
        QTest::mouseClick(Control<QRadioButton>(d, "IDC_8229"), Qt::LeftButton, {}, QPoint(6, 6));
        Control<QPushButton>(d, "IDC_8291")->click();
        Control<QPushButton>(d, "IDCANCEL")->click();
    });
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, kModem + QStringLiteral(": OK"));
    // A single AT is all that Test sends to the modem.
    EXPECT_EQ(modem.commands(), std::vector<QByteArray>{"AT"});
    EXPECT_EQ(kal::link::PortNameDevicePath(QStringLiteral("COM3")), QStringLiteral("/nonexistent/ttyOLD"));
    kal::link::SavePortDevicePath(2, {});
}

// The device typed for a port is kept however its field loses the focus:
// by Tab or by a click on "Модем" at once.
TEST_F(CommConfigTest, ATypedDeviceIsKeptHoweverTheFieldIsLeft)
{
    kal::link::SetPortSettingLookup({}); // the settings the dialog writes
    const std::function<void(QDialog*)> leaves[] = {
        [](QDialog* d) { QTest::keyClick(Control<QComboBox>(d, "IDC_PORTDEVICE")->lineEdit(), Qt::Key_Tab); },
        [](QDialog*) {},
    };
    for (const auto& leave : leaves) {
        // The old path is put back for each way, so a device saved in the first pass cannot make
        // the second one succeed.
        kal::link::SavePortDevicePath(2, QStringLiteral("/nonexistent/ttyOLD"));
        run({}, QStringLiteral("COM3"), [&](QDialog* d) {
            auto* device = Control<QComboBox>(d, "IDC_PORTDEVICE");
            // The field needs the focus first, or there would be none to lose.
            device->setFocus();
            typeInto(device, modem.devicePath());
            leave(d);
            QTest::mouseClick(Control<QRadioButton>(d, "IDC_8229"), Qt::LeftButton, {}, QPoint(6, 6));
            EXPECT_EQ(device->currentText(), modem.devicePath());
            Control<QPushButton>(d, "IDOK")->click(); // the modem answers the line check
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(kal::link::PortNameDevicePath(QStringLiteral("COM3")), modem.devicePath());
    }
    kal::link::SavePortDevicePath(2, {});
}

// Opens the list's popup from the keyboard and clicks the item with the mouse.
void clickInPopup(QComboBox* combo, int index)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible()) << "the popup opens";
    // The item's rectangle is in viewport coordinates, so the mouse events go to the viewport and
    // not to the view.
    const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
    // The pointer moves onto the item before the click, as a real one would, so the popup makes it
    // the current item.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(view->isVisible()) << "the popup closes on the pick";
}

// A second modem, sorted in front of the fake one, on a port with no device.
const QString kOtherModem = QStringLiteral("Aaa Modem");

// Each modem of the list can be picked, with the mouse or the keys; its port
// comes along and the Test checks the modem picked.
TEST_F(CommConfigTest, AnyModemOfTheListCanBePicked)
{
    SaveModemDevices({{kOtherModem, QStringLiteral("COM5"), 57600, 33600}, {kModem, QStringLiteral("COM3"), 57600, 33600}});
    // The run starts on the other modem and ends on the fake one, because only the fake one has a
    // device that can answer Test and OK.
    CZNTCommConfigDlg& d = run(kOtherModem, QStringLiteral("COM5"), [](QDialog* d) {
        auto* modems = Control<QComboBox>(d, "IDC_8230");
        auto* ports = Control<QComboBox>(d, "IDC_8545");
        ASSERT_EQ(modems->count(), 2);
        EXPECT_EQ(modems->currentText(), kOtherModem);
        clickInPopup(modems, 1);
        EXPECT_EQ(modems->currentText(), kModem.left(14));
        EXPECT_EQ(ports->currentText(), QStringLiteral("COM3"));
        QTest::keyClick(modems, Qt::Key_Up);
        EXPECT_EQ(modems->currentText(), kOtherModem);
        EXPECT_EQ(ports->currentText(), QStringLiteral("COM5"));
        QTest::keyClick(modems, Qt::Key_Down);
        EXPECT_EQ(modems->currentText(), kModem.left(14));
        EXPECT_EQ(ports->currentText(), QStringLiteral("COM3"));
        Control<QPushButton>(d, "IDC_8291")->click(); // Test: the fake modem answers
        Control<QPushButton>(d, "IDOK")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The one message is Test's result; a successful check on OK adds none.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, kModem + QStringLiteral(": OK"));
    QString name;
    d.mf_GetModemName(name);
    EXPECT_EQ(name, kModem);
    EXPECT_EQ(d.mf_GetPortName(), QStringLiteral("COM3"));
}

// Once the set modem is gone (and its name with it) the user can take
// another one: "Модем" takes the first, a pick the one picked.
TEST_F(CommConfigTest, AfterTheSetModemIsGoneAnotherCanBePicked)
{
    SaveModemDevices({{kOtherModem, QStringLiteral("COM5"), 57600, 33600}, {kModem, QStringLiteral("COM3"), 57600, 33600}});
    CZNTCommConfigDlg& d = run(QStringLiteral("Gone Modem"), QStringLiteral("COM4"), [](QDialog* d) {
        auto* modems = Control<QComboBox>(d, "IDC_8230");
        // No modem is selected after the failed preset, so this click takes the first in the list,
        // and COM5 comes with it.
        QTest::mouseClick(Control<QRadioButton>(d, "IDC_8229"), Qt::LeftButton, {}, QPoint(6, 6));
        EXPECT_EQ(modems->currentText(), kOtherModem);
        EXPECT_EQ(Control<QComboBox>(d, "IDC_8545")->currentText(), QStringLiteral("COM5"));
        clickInPopup(modems, 1);
        EXPECT_EQ(modems->currentText(), kModem.left(14));
        Control<QPushButton>(d, "IDOK")->click();
    });
    EXPECT_EQ(messages.ids(), QList<unsigned>{32970}) << "only the opening tells the modem is gone";
    EXPECT_EQ(result, QDialog::Accepted);
    QString name;
    d.mf_GetModemName(name);
    EXPECT_EQ(name, kModem);
    EXPECT_EQ(d.mf_GetPortName(), QStringLiteral("COM3"));
}

// Names match with their case. For a port, an unknown name falls back to index 0, COM1; for a
// modem it gives -1 and an empty name, since a modem may have no port.
TEST(CommConfigPorts, OnlyExactPortNamesAreTaken)
{
    CZNTTapiLine line;
    CZNTCommConfigDlg d(line);
    struct Case {
        bool modem;
        const char* port;
        int index;
        const char* back;
    } cases[] = {{false, "COM10", 9, "COM10"}, {false, "com3", 0, "COM1"}, {true, "com3", -1, ""}, {true, "COM2", 1, "COM2"}};
    // One dialog serves all rows, so each must replace the last: com3 after COM10 gives 0, not the
    // 9 left before.
    for (const Case& c : cases) {
        d.mf_SetModemFlag(c.modem);
        d.mf_SetPortName(QLatin1String(c.port));
        EXPECT_EQ(d.mfi_PortIndex(), c.index) << c.port;
        EXPECT_EQ(d.mf_GetPortName(), QLatin1String(c.back)) << c.port;
    }
}

} // namespace
