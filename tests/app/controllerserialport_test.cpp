// How the controller's own serial port is used, chosen in the main window's
// options: the format word each kind sends, what OK and Cancel leave in the
// program, the SIM PIN's warning, and a model list whose file cannot be read.
#include "appstate/commandids.h"
#include "common/modaldialogs.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/testhome.h"
#include "common/userinput.h"
#include "programwindowtest.h"

#include "app/appshell.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/zntapp.h"
#include "model/fbddoc.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using kal::testfakes::ClickControl;
using kal::testfakes::Control;
using kal::testfakes::PickInList;
using kal::testfakes::PressOk;
using kal::testfakes::TypeOver;
using kal::testfakes::WhenDialogs;
using kal::testfakes::WhenDialog;
using kal::testfakes::WhenDialogs;

namespace {


QString serialIdc(int id) { return QStringLiteral("IDC_%1").arg(id); }

// Finds a control by number and class together: the result is null when the number belongs to a
// control of another class.
template <class T>
T* serialCtl(QDialog* d, int id)
{
    return d->findChild<T*>(serialIdc(id));
}

// These commands go into the model files and are compared again in the tests, so both sides stay
// alike.
const QByteArray kOmron = "ATE0S0=2Q1&D0S15=8&R1&H0&W";
const QByteArray k3Com = "ATE0Q1&B1&D0&H0&I0&R1&S0S0=2S15=8&W";
const QByteArray kAiwa = "ATE0S0=2Q1&D0&M5\\Q0\\J0&W";
const QByteArray kSiemens = "ATE0S0=2&S0;+IFC=0,0;+CMEE=1;+IPR=9600&W";

// The keys in the file start at 1 but the list's rows at 0: key 3, the OMRON, is row 2 and key 4,
// the AIWA, is row 3. The first entry has an empty command.
QByteArray modemModelsFile()
{
    return QByteArray("[Modem]\r\n") + "1=\"New\",\"\"\r\n2=\"3COM SP560V-P\",\"" + k3Com + "\"\r\n3=\"OMRON ME3314\",\"" + kOmron +
           "\"\r\n4=\"AIWA PV-AF3360\",\"" + kAiwa + "\"\r\n";
}

QByteArray gsmModelsFile() { return QByteArray("[Modem]\r\n") + "1=\"New\",\"\"\r\n2=\"SIEMENS M20T\",\"" + kSiemens + "\"\r\n"; }

class ControllerSerialPort : public ProgramWindowTest {
protected:
    ControllerSerialPort() : ProgramWindowTest(3) {}
    void SetUp() override
    {
        // The model files live in the base folder: one of this test's own.
        ASSERT_TRUE(home.isValid());
        // The shell starts only after the temporary home is known to be valid, since the model
        // files are looked for there.
        ProgramWindowTest::SetUp();
    }
    QString path(const char* name) const { return home.filePath(QString::fromLatin1(name)); }
    void writeFile(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Tests that need a missing or damaged file leave this call out and write their own.
    void defaults()
    {
        writeFile("Modem.ini", modemModelsFile());
        writeFile("GSM.ini", gsmModelsFile());
    }
    // The options command with `script` acting on the dialog; a dialog the
    // script leaves open is cancelled.
    void run(const std::function<void(QDialog*)>& script)
    {
        bool ran = false;
        // The script is handed over before the command is triggered, as trigger() returns only
        // once the dialog has closed. That is also why the lambda may hold its surroundings by
        // reference.
        WhenDialog([&](QDialog* d) {
            ran = true;
            d->activateWindow();
            // Keys and focus checks in the scripts need an active window, so the script waits
            // until the dialog is one.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            script(d);
            if (d->isVisible())
                d->reject();
        });
        QAction* a = shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::OptGsmSerial);
        ASSERT_TRUE(a);
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        // Without this check a dialog that did not open would let the expectations inside the
        // script pass unseen.
        EXPECT_TRUE(ran);
    }

    TestHome home;
    kal::testfakes::ScriptedMessages messages;
};

} // namespace

// The word the controller gets, for each kind and the format the program holds.
TEST_F(ControllerSerialPort, FormatWordOfEachKind)
{
    defaults();
    struct Case {
        int kind, data, parity, stop, gsmBaud, otherBaud;
        quint16 word;
    };
    // The word can be read digit by digit. In 0x9D30, from kind 2, the 9 comes from GSM rate index
    // 1, the D from data, parity and stop indexes 0, 2, 1, and the 3 from the kind. The same
    // format under kind 3 with rate index 0 gives 0x3D10. Kinds 0 and 1 keep 0x8000 and 0x8020
    // although their rows hold that format too. A held -1 falls back to a default.
    const std::vector<Case> cases{
        {0, 0, 2, 1, 1, 0, 0x8000}, {1, 0, 2, 1, 1, 0, 0x8020}, {2, 0, 2, 1, 1, 0, 0x9D30},
        {2, 1, 1, 0, 0, 0, 0x8230}, {3, 0, 2, 1, 0, 0, 0x3D10}, {3, 1, 0, 0, 0, 1, 0x4010},
        {3, 1, 0, 0, 0, 2, 0x5010}, {3, 1, 0, 0, 0, 3, 0x6010}, {3, 1, 0, 0, 0, 4, 0x7010},
        {3, 1, 0, 0, 0, 5, 0x8010}, {3, 1, 0, 0, 0, 6, 0x9010}, {3, -1, -1, -1, 0, -1, 0x8010},
        {2, -1, -1, -1, -1, 0, 0x8030}, {2, 1, 0, 0, 5, 0, 0x0030},
    };
    for (const Case& c : cases) {
        fbd()->mi_LineSelection = c.kind;
        fbd()->mi_GSMModel = 0;
        fbd()->mi_DataBits = c.data;
        fbd()->mi_Parity = c.parity;
        fbd()->mi_StopBits = c.stop;
        fbd()->mi_ModemBaud = c.gsmBaud;
        fbd()->mi_OtherBaud = c.otherBaud;
        QStringList shown;
        run([&](QDialog* d) {
            // The lists are read before OK, so they show what the dialog made of the program's
            // values on opening.
            for (int id : {8467, 8468, 8469, 8470})
                shown << serialCtl<QComboBox>(d, id)->currentText();
            PressOk(*d);
        });
        EXPECT_EQ(fbd()->mw_ComFormat, c.word) << c.kind << " " << c.data << c.parity << c.stop << c.gsmBaud
                                               << c.otherBaud;
        EXPECT_EQ(fbd()->mf_GetSelection(), c.kind);
        // A value of -1 means nothing was chosen yet. The dialog then opens with 8 data bits, no
        // parity, 1 stop bit and 9600.
        if (c.data == -1) {
            EXPECT_EQ(shown, QStringList({"8", "Никакой", "1", "9600"})) << c.kind;
        }
        // OK stores the defaults shown as list indexes: 1, 0, 0 and rate 5. They give the same
        // 0x8010 as the row that holds these indexes outright.
        if (c.kind == 3 && c.data == -1) {
            EXPECT_EQ(fbd()->mi_DataBits, 1);
            EXPECT_EQ(fbd()->mi_Parity, 0);
            EXPECT_EQ(fbd()->mi_StopBits, 0);
            EXPECT_EQ(fbd()->mi_OtherBaud, 5);
        }
    }
}

// Picking a model writes its row and its command into the program at once. Cancel takes back the
// row but leaves the command, so the two are checked apart from each other.
TEST_F(ControllerSerialPort, ModemModelBringsItsCommandAndCancelKeepsIt)
{
    defaults();
    fbd()->mi_LineSelection = 1;
    fbd()->mi_ModemModel = -1;
    fbd()->mi_ModemDelay = 4;
    run([&](QDialog* d) {
        auto* list = serialCtl<QComboBox>(d, 8462);
        EXPECT_EQ(list->currentIndex(), 0);
        // The program already holds row 0 while the dialog is open, before any choice; the opening
        // itself replaced the -1.
        EXPECT_EQ(fbd()->mi_ModemModel, 0);
    });
    // The opening's index 0 became the program's.
    EXPECT_EQ(fbd()->mi_ModemModel, 0);
    run([&](QDialog* d) {
        PickInList(serialCtl<QComboBox>(d, 8462), 2);
        EXPECT_EQ(fbd()->mi_ModemModel, 2);
        EXPECT_EQ(fbd()->mfC_GetModemInitStr(), kOmron);
        EXPECT_EQ(fbd()->mC_CurInitStr, kOmron);
    });
    // The row is back at 0, its value when this dialog opened, while the OMRON's command picked in
    // between is still there.
    EXPECT_EQ(fbd()->mi_ModemModel, 0);
    EXPECT_EQ(fbd()->mfC_GetModemInitStr(), kOmron);
    EXPECT_EQ(fbd()->mf_GetSelection(), 1);
    run([&](QDialog* d) {
        PickInList(serialCtl<QComboBox>(d, 8462), 3);
        PressOk(*d);
    });
    EXPECT_EQ(fbd()->mi_ModemModel, 3);
    EXPECT_EQ(fbd()->mfC_GetModemInitStr(), kAiwa);
    EXPECT_EQ(fbd()->mi_ModemDelay, 4);
    EXPECT_EQ(fbd()->mi_CurDelay, 0); // stored as it stands, not through the setter
    // This is the word the format test expects for kind 1: the model chosen does not change it.
    EXPECT_EQ(fbd()->mw_ComFormat, 0x8020);
    // A later Cancel goes back to what this OK confirmed.
    run([&](QDialog* d) { PickInList(serialCtl<QComboBox>(d, 8462), 1); });
    EXPECT_EQ(fbd()->mi_ModemModel, 3);
}

// OK stores the chosen kind's results and keeps what the run changed of the others.
TEST_F(ControllerSerialPort, OkKeepsWhatTheRunChangedOfTheOtherKinds)
{
    defaults();
    fbd()->mi_LineSelection = 2;
    fbd()->mi_GSMModel = 0;
    run([&](QDialog* d) {
        // The GSM model is picked first, under kind 2. The click on 8460 then turns to the modem
        // kind, so OK is given for kind 1 with a changed GSM row behind it.
        PickInList(serialCtl<QComboBox>(d, 8463), 1);
        ClickControl(*d, 8460);
        PickInList(serialCtl<QComboBox>(d, 8462), 2);
        PressOk(*d);
    });
    EXPECT_EQ(fbd()->mf_GetSelection(), 1);
    EXPECT_EQ(fbd()->mi_ModemModel, 2);
    EXPECT_EQ(fbd()->mi_GSMModel, 1);
    EXPECT_EQ(fbd()->mfC_GetGSMInitStr(), kSiemens);
    // A later Cancel goes back to these.
    run([&](QDialog* d) {
        // The dialog now opens on the modem kind, so 8461 is clicked before the GSM list is used.
        // Cancel must bring back row 1 and its command, although they were confirmed under another
        // kind.
        ClickControl(*d, 8461);
        PickInList(serialCtl<QComboBox>(d, 8463), 0);
    });
    EXPECT_EQ(fbd()->mi_GSMModel, 1);
    EXPECT_EQ(fbd()->mfC_GetGSMInitStr(), kSiemens);
}

TEST_F(ControllerSerialPort, ShortOrLongPinIsRefused)
{
    defaults();
    fbd()->mi_LineSelection = 2;
    // Known digits are set beforehand, so that the last check can tell an untouched PIN from one
    // that was cleared or overwritten.
    fbd()->mC_PinCodeBCD = {1, 2, 3, 4, 5, 6};
    run([&](QDialog* d) {
        auto* pin = serialCtl<QLineEdit>(d, 8473);
        // Two digits are too few. Leaving the field with Tab starts the check, which shows the
        // message, empties the field and takes the focus back.
        TypeOver(*d, 8473, "12");
        QTest::keyClick(pin, Qt::Key_Tab);
        EXPECT_EQ(messages.ids(), QList<unsigned>({61678}));
        EXPECT_EQ(pin->text(), "");
        EXPECT_TRUE(pin->hasFocus());
        EXPECT_EQ(fbd()->mC_PinCode, "");
        // A second short PIN must be refused like the first, so the message is now listed twice.
        TypeOver(*d, 8473, "3");
        QTest::keyClick(pin, Qt::Key_Tab);
        EXPECT_EQ(messages.ids(), QList<unsigned>({61678, 61678}));
        // OK by the Enter key, the PIN still being typed.
        messages.clear();
        // Nine digits are too many. Enter would press OK, but the refusal comes first and the
        // dialog stays open.
        TypeOver(*d, 8473, "123456789");
        QTest::keyClick(pin, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.ids(), QList<unsigned>({61678}));
        EXPECT_EQ(pin->text(), "");
        // Empty passes.
        PressOk(*d);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(fbd()->mf_GetSelection(), 2);
    EXPECT_EQ(fbd()->mC_PinCodeBCD, (std::array<quint8, 6>{1, 2, 3, 4, 5, 6}));
}

// Remote access is written when its box is clicked; a Cancel puts it back,
// and a later Cancel that changed nothing leaves it as it is.
TEST_F(ControllerSerialPort, RemoteAccessComesBackOnCancelAndStaysBack)
{
    defaults();
    fbd()->mi_LineSelection = 2;
    run([&](QDialog* d) {
        ClickControl(*d, 8472);
        // The program has the change while the dialog is still open, which is why Cancel has
        // something to undo.
        EXPECT_TRUE(fbd()->mfb_RemoteAccess());
    });
    EXPECT_FALSE(fbd()->mfb_RemoteAccess());
    // This run changes nothing and is cancelled. It must not bring back the setting that the run
    // before had taken back.
    run([&](QDialog* d) { EXPECT_FALSE(serialCtl<QAbstractButton>(d, 8472)->isChecked()); });
    EXPECT_FALSE(fbd()->mfb_RemoteAccess());
    run([&](QDialog* d) {
        ClickControl(*d, 8472);
        PressOk(*d);
    });
    EXPECT_TRUE(fbd()->mfb_RemoteAccess());
    // An empty script ends in Cancel. The access confirmed by the OK above has to survive it, so
    // Cancel goes back to the state at this opening and not to an older one.
    run([](QDialog*) {});
    EXPECT_TRUE(fbd()->mfb_RemoteAccess());
}

TEST_F(ControllerSerialPort, InitialiseButtonDoesNothingWhenTheUserKeepsNoFile)
{
    fbd()->mi_LineSelection = 1;
    writeFile("Modem.ini", modemModelsFile());
    bool initOpened = false;
    run([&](QDialog* d) {
        // The file is removed only after the dialog has opened and filled its list, so the missing
        // file is first met by the button.
        QFile::remove(path("Modem.ini"));
        messages.clear();
        messages.answer(kal::platform::IdNo);
        // This act is there to notice a dialog that should not come. If it did open, the flag
        // would be set and the dialog closed, so the test would fail and not hang.
        WhenDialogs({{"IDD_1305", [&](QDialog* init) {
                          initOpened = true;
                          init->reject();
                      }}});
        ClickControl(*d, 8465);
        EXPECT_EQ(messages.ids(), QList<unsigned>({13238}));
        // The list keeps the four models it read on opening, with the first still chosen.
        EXPECT_EQ(serialCtl<QComboBox>(d, 8462)->count(), 4);
        EXPECT_EQ(serialCtl<QComboBox>(d, 8462)->currentIndex(), 0);
    });
    EXPECT_FALSE(initOpened);
    EXPECT_FALSE(QFile::exists(path("Modem.ini")));
}

TEST_F(ControllerSerialPort, UnreadableModelFileLeavesTheListAsItWas)
{
    // A folder with the file's name stands in the way: it exists, but it cannot be opened and read
    // as a file.
    QDir(home.path()).mkdir("Modem.ini");
    fbd()->mi_LineSelection = 1;
    run([&](QDialog* d) {
        EXPECT_EQ(serialCtl<QComboBox>(d, 8462)->count(), 4);
        EXPECT_EQ(serialCtl<QComboBox>(d, 8462)->currentIndex(), 0);
    });
}

// A damaged file the user keeps lists the models up to its bad line; that
// line's model has no command to give, and choosing it says why.
TEST_F(ControllerSerialPort, DamagedModelLineChosenSaysTheFileIsDamaged)
{
    // The second line lacks the comma between name and command. B can still be listed by its name,
    // but no command can be taken from that line.
    writeFile("Modem.ini", "[Modem]\n1=\"A\",\"ATA\"\n2=\"B\" \"ATB\"\n");
    fbd()->mi_LineSelection = 1;
    fbd()->mi_ModemModel = 0;
    // The answers are queued before the dialog opens, because messages may come during the
    // opening. No keeps the damaged file.
    for (int i = 0; i < 4; ++i)
        messages.answer(kal::platform::IdNo);
    run([&](QDialog* d) {
        EXPECT_EQ(fbd()->mfC_GetModemInitStr(), "ATA");
        messages.clear();
        for (int i = 0; i < 6; ++i)
            messages.answer(kal::platform::IdNo);
        // Row 1 is B, from the bad line. The program keeps ATA, the command of row 0 that was read
        // on opening, and does not get an empty or half-read one.
        PickInList(serialCtl<QComboBox>(d, 8462), 1);
        EXPECT_EQ(fbd()->mfC_GetModemInitStr(), "ATA");
        // The order counts as well: the message about the damage comes twice, and then the one
        // whose argument is the file's path.
        EXPECT_EQ(messages.ids(), QList<unsigned>({13252, 13252, 61716}));
        EXPECT_EQ(messages.last().argument, path("Modem.ini"));
    });
}
