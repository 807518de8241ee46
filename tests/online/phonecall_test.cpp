// The phone-call dialog: the modem and speed the user picks, and the phone
// book as it keeps it (a new pair goes at the end and every line already
// there stays as the user wrote it, a damaged line included).
#include "online/lineclock.h"
#include "online/modemdevices.h"
#include "online/phonebook.h"
#include "online/phonecalldlg.h"
#include "online/tapiline.h"

#include "linkbox/portmap.h"
#include "online/dialingrules.h"

#include "common/appstateguard.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/testhome.h"
#include "fakemodem.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>

using kal::testfakes::Control;
using kal::testfakes::ScriptedMessages;
using kal::testfakes::WhenDialog;

namespace phonecall {

// Drives the phone-call dialog against a fake modem and judges it by the book's bytes on disk, the
// message ids shown and the commands the modem received. Each test writes the book with PutBook
// and then gives Run a function that works in the dialog while exec() blocks, so checks inside it
// see the open dialog and checks after it see what was left behind. The line object borrows its
// clock, dialing window and messages link from the fixture. SetUp remembers the stored modem list
// and dialing rules before replacing anything, and TearDown writes them back.
class PhoneCallClock : public CZNTLineClock {
public:
    qint64 mfi_NowMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool mfb_WaitReadable(int fd, int ms) override
    {
        // A timeout (0) and a poll error (-1) both count as not readable; a hang-up on the
        // descriptor makes poll return 1 and so counts as readable.
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    // Pauses end at once to keep the tests quick, while mfb_WaitReadable still waits in real time
    // for the modem.
    void mf_Pause(int) override {}
};

class SilentDialing : public CZNTDialingUi {
public:
    void mf_RunDialing(const QString&) override {}
    void mf_Close() override {}
};

// Notes whether a call was on its way when each message came.
class MessagesAfterDial : public ScriptedMessages {
public:
    int show(const kal::platform::Message& message) override
    {
        // Noted before the base class answers, so entry n belongs to message n; without a line the
        // entry is false.
        dialledBefore << (line && line->mfb_InCall());
        return ScriptedMessages::show(message);
    }
    const CZNTTapiLine* line = nullptr;
    QList<bool> dialledBefore;
};

const QString kModem = QStringLiteral("Office modem");

class PhoneCallDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        // Both loads must come before SaveModemDevices below, or TearDown would write the test's
        // own modem back.
        m_Devices = LoadModemDevices();
        m_Rules = LoadDialingRules();
        SaveModemDevices({{kModem, "COM3", 57600, 33600}});
        // Port index 2 belongs to COM3 of the modem saved above, counting from zero, so dialing
        // through that modem reaches the fake.
        kal::link::SavePortDevicePath(2, m_Modem.devicePath());
        m_Line.mf_SetClock(&m_Clock);
        m_Line.mf_SetDialingUi(&m_Dialing);
        m_Messages.line = &m_Line;
        m_Dialog.mf_SetModemName(kModem);
    }
    void TearDown() override
    {
        // The call is ended and the line shut down while the clock, dialing window and modem it
        // uses still exist.
        m_Line.mfb_HangUp();
        m_Line.mfb_Shutdown();
        SaveModemDevices(m_Devices);
        SaveDialingRules(m_Rules);
        kal::link::SavePortDevicePath(2, QString());
    }
    void PutBook(const QByteArray& bytes)
    {
        // WriteOnly alone truncates the file, so the book holds just these bytes; the QFile
        // destructor flushes them before the dialog reads.
        QFile f(kal::online::PhoneBookPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Book() const
    {
        QFile f(kal::online::PhoneBookPath());
        // A book that cannot be opened reads as empty, the same as one with no lines.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool AnyDial() const
    {
        for (const QByteArray& c : m_Modem.commands())
            if (c.toUpper().startsWith("ATD"))
                return true;
        return false;
    }
    bool WaitForDial() const
    {
        return QTest::qWaitFor([this] { return AnyDial(); }, 5000);
    }
    int Run(std::function<void(QDialog*)> act)
    {
        // Has to be set up before exec(), which returns only when the dialog closes; that is why
        // the functions passed in end by closing it.
        WhenDialog(act);
        return m_Dialog.exec();
    }

    // Members are destroyed from last to first: the dialog goes before the line it refers to, and
    // the line before the objects it was given pointers to. Keep this order when adding members.
    AppStateGuard m_Guard;
    TestHome m_Home;
    std::vector<ZNTModemDevice> m_Devices;
    ZNTDialingRules m_Rules;
    FakeModem m_Modem;
    PhoneCallClock m_Clock;
    SilentDialing m_Dialing;
    MessagesAfterDial m_Messages;
    CZNTTapiLine m_Line;
    CZNTPhoneCallDlg m_Dialog{m_Line};
};

QComboBox* Box(QDialog* d, int id)
{
    return Control<QComboBox>(d, QStringLiteral("IDC_%1").arg(id).toLatin1().constData());
}
QStringList BoxItems(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
void Click(QDialog* d, const char* name)
{
    if (auto* b = Control<QAbstractButton>(d, name))
        b->click();
}
void PickItem(QComboBox* box, int index)
{
    box->setFocus();
    // Real key presses make the box report a user's choice, which setCurrentIndex would not. Going
    // from index 0 to 2 takes two Down presses; the guard ends the loop after twenty if the key
    // moves nothing.
    for (int guard = 0; box->currentIndex() < index && guard < 20; ++guard)
        QTest::keyClick(box, Qt::Key_Down);
    for (int guard = 0; box->currentIndex() > index && guard < 20; ++guard)
        QTest::keyClick(box, Qt::Key_Up);
}

// The question comes once the call is on its way; Cancel leaves the dialog
// open, Yes appends the pair.
TEST_F(PhoneCallDialog, NewPairIsOfferedOnceTheCallIsPlaced)
{
    PutBook("1,Office,1234567\n");
    m_Dialog.mf_SetConnectionName("Home");
    m_Dialog.mf_SetPhoneNumber("555");
    // Answers are used in order: Cancel meets the first OK, Yes the second.
    m_Messages.answer(kal::platform::IdCancel);
    m_Messages.answer(kal::platform::IdYes);
    bool okEnabledAfterCancel = false;
    bool stayedOpen = false;
    const int result = Run([&](QDialog* d) {
        Click(d, "IDOK");
        stayedOpen = d->isVisible();
        okEnabledAfterCancel = Control<QAbstractButton>(d, "IDOK")->isEnabled();
        // The first call is still on its way after Cancel, so it is ended before OK places
        // another.
        m_Line.mfb_HangUp();
        Click(d, "IDOK");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_EQ(m_Messages.ids(), QList<unsigned>({61447, 61447}));
    EXPECT_EQ(m_Messages.shown()[0].buttons, kal::platform::MessageButtons::YesNoCancel);
    EXPECT_TRUE(m_Messages.dialledBefore.value(0));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(okEnabledAfterCancel);
    EXPECT_EQ(Book(), QByteArray("1,Office,1234567\n2,\"Home\",\"555\"\n"));
}

TEST_F(PhoneCallDialog, AddAndDeleteKeepTheBook)
{
    PutBook("1,Office,1234567\n2,Home,555\n3,Shop,777\n");
    Run([this](QDialog* d) {
        Box(d, 8428)->setEditText("Office");
        // The spaces around the number do not make it a new pair: Office with 1234567 is already
        // in the book, so Add answers with a message.
        Box(d, 8429)->setEditText(" 1234567 ");
        Click(d, "IDC_8235");
        EXPECT_EQ(m_Messages.ids(), QList<unsigned>({61448}));
        // A known name with another number is a new pair, so Office may stand in the book twice.
        Box(d, 8429)->setEditText("7654321");
        Click(d, "IDC_8235");
        EXPECT_EQ(Book(), QByteArray("1,Office,1234567\n2,Home,555\n3,Shop,777\n4,\"Office\",\"7654321\"\n"));
        EXPECT_EQ(Box(d, 8428)->count(), 4);
        PickItem(Box(d, 8428), 1); // Home, and its number with it
        Click(d, "IDC_8128");
        // Unlike Add, Delete writes the whole book anew: the entries left are renumbered from 1
        // and every field gets quotes.
        EXPECT_EQ(Book(), QByteArray("1,\"Office\",\"1234567\"\n2,\"Shop\",\"777\"\n3,\"Office\",\"7654321\"\n"));
        Click(d, "IDCANCEL");
    });
    EXPECT_FALSE(AnyDial());
}

// With both lists chosen apart, Delete takes out one entry whole: the name
// list's choice, with its own number, so no name is left with another's number.
TEST_F(PhoneCallDialog, DeleteKeepsEveryNameWithItsNumber)
{
    PutBook("1,Office,1234567\n2,Home,555\n3,Shop,777\n");
    Run([this](QDialog* d) {
        PickItem(Box(d, 8428), 1);
        // Moves the number list alone: the name stays Home while the number shown is now Shop's.
        PickItem(Box(d, 8429), 2);
        EXPECT_EQ(Box(d, 8428)->currentText(), "Home");
        EXPECT_EQ(Box(d, 8429)->currentText(), "777");
        Click(d, "IDC_8128");
        // Index 1 leaves both lists, taking 555 with Home; 777 stays with Shop although it was the
        // number on show.
        EXPECT_EQ(BoxItems(Box(d, 8428)), QStringList({"Office", "Shop"}));
        EXPECT_EQ(BoxItems(Box(d, 8429)), QStringList({"1234567", "777"}));
        EXPECT_EQ(Book(), QByteArray("1,\"Office\",\"1234567\"\n2,\"Shop\",\"777\"\n"));
        Click(d, "IDCANCEL");
    });
}

// Nothing is added behind a line the reading stops at: it could never be
// read, and nothing after it is lost.
TEST_F(PhoneCallDialog, DamagedLineKeepsTheBookAsItIs)
{
    // The second line has a name but no number, so reading ends there and the intact Shop line
    // behind it is not listed either.
    const QByteArray damaged = "1,Office,1234567\n2,Broken\n3,Shop,777\n";
    PutBook(damaged);
    Run([&](QDialog* d) {
        EXPECT_EQ(BoxItems(Box(d, 8428)), QStringList({"Office"}));
        Box(d, 8428)->setEditText("Home");
        Box(d, 8429)->setEditText("555");
        Click(d, "IDC_8235");
        EXPECT_EQ(Book(), damaged);
        Click(d, "IDOK"); // dials; nothing to offer behind the damaged line
        EXPECT_TRUE(d->isVisible());
        Click(d, "IDCANCEL");
    });
    EXPECT_TRUE(m_Messages.ids().isEmpty());
    EXPECT_EQ(Book(), damaged);
    // Cancel closes the dialog without stopping the call, so the dial command may reach the modem
    // only now.
    EXPECT_TRUE(WaitForDial());

    PutBook("1,Office,1234567"); // written by hand, no newline at the end
    CZNTPhoneCallDlg again(m_Line);
    again.mf_SetModemName(kModem);
    WhenDialog([](QDialog* d) {
        Box(d, 8428)->setEditText("Home");
        Box(d, 8429)->setEditText("555");
        Click(d, "IDC_8235");
        Click(d, "IDCANCEL");
    });
    again.exec();
    // A newline is put in front of the new entry first; otherwise it would run on from 1234567 and
    // spoil both entries.
    EXPECT_EQ(Book(), QByteArray("1,Office,1234567\n2,\"Home\",\"555\"\n"));
}

// Another modem and speed can be chosen (the modem's port goes to the links)
// but not typed.
TEST_F(PhoneCallDialog, AnotherModemAndSpeedCanBeChosen)
{
    SaveModemDevices({{kModem, "COM3", 57600, 33600}, {"Shop modem", "COM4", 9600, 19200}});
    PutBook("");
    QStringList ports;
    int properties = 0;
    // Both hooks only record their calls, so the test can count them without a stored port
    // changing or a window opening.
    m_Dialog.mfn_StorePort = [&](const QString& port) { ports << port; };
    m_Dialog.mfn_DialingProperties = [&](QWidget*) { ++properties; };
    Run([&](QDialog* d) {
        Click(d, "IDC_8232");
        EXPECT_EQ(properties, 1);
        QComboBox* modems = Box(d, 8230);
        PickItem(modems, modems->findText("Shop modem"));
        EXPECT_EQ(ports, QStringList({"COM4"}));
        EXPECT_EQ(Box(d, 8234)->count(), 6);
        PickItem(Box(d, 8234), Box(d, 8234)->findText("4800"));
        if (modems->isEditable()) {
            modems->lineEdit()->selectAll();
            QTest::keyClicks(modems->lineEdit(), "x");
            EXPECT_EQ(modems->currentText(), "Shop modem");
        }
        Click(d, "IDCANCEL");
    });
    // The choices outlast Cancel: modem and speed are still the ones picked in the dialog.
    EXPECT_EQ(m_Dialog.mf_GetModemName(), "Shop modem");
    EXPECT_EQ(m_Dialog.mf_GetMaxSpeed(), "4800");
}

} // namespace phonecall
