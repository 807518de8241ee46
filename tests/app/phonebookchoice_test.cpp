// The phone book in the call dialog as the Com menu's Connect opens it, with
// the last call's name and number shown: Delete takes only the entry the user
// chose from a list, and OK and Add take the name and number shown, never an
// entry that merely reads the same.
#include "callshell.h"

#include "appstate/commandids.h"
#include "common/modaldialogs.h"
#include "common/userinput.h"
#include "online/phonebook.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kal::app;
using kal::testfakes::Control;
using kal::testfakes::PickInList;
using kal::testfakes::Press;
using kal::testfakes::TypeOver;
using kal::testfakes::WhenDialogs;

namespace {

// Written without quotes, while the program writes its fields with quotes. A book that still
// equals this text byte for byte was not rewritten, which is a stricter check than comparing the
// entries.
const QByteArray kBook = "1,Office,111\n2,Home,222\n3,Shop,777\n";

class PhoneBookChoice : public CallShellTest {
protected:
    void SetUp() override
    {
        CallShellTest::SetUp();
        chooseModem();
    }
    // Truncates, so nothing of the previous row's book survives. The bytes reach the disk when `f`
    // is closed on leaving the function.
    static void putBook(const QByteArray& bytes)
    {
        QFile f(kal::online::PhoneBookPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray book()
    {
        QFile f(kal::online::PhoneBookPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The number dialled since the modem's `from`th command, or nothing.
    QByteArray dialled(size_t from) const
    {
        // `from` is the command count taken before the call, so numbers dialled by earlier rows
        // are passed over.
        const std::vector<QByteArray> commands = modem.commands();
        for (size_t i = from; i < commands.size(); ++i)
            if (commands[i].startsWith("ATD"))
                return commands[i].mid(4);
        return {};
    }
};

QComboBox* names(QDialog* d) { return Control<QComboBox>(d, "IDC_8428"); }
QComboBox* numbers(QDialog* d) { return Control<QComboBox>(d, "IDC_8429"); }
void remove(QDialog* d) { Press(*d, QStringLiteral("IDC_8128")); }

TEST_F(PhoneBookChoice, ButtonsTakeOnlyWhatTheUserChose)
{
    // Each row names what the last call left, what the user does in the dialog, and then the book
    // and the dialled number expected afterwards. An empty number means that nothing may be
    // dialled.
    const struct {
        const char* what;
        QByteArray name, number; // as the last call left them
        std::function<void(QDialog*)> act;
        QByteArray book;
        QByteArray dialled;
    } rows[] = {
        {"nothing chosen, Delete", "Home", "222", remove, kBook, {}},
        {"nothing chosen and no name kept, Delete", "", "", remove, kBook, {}},
        {"an entry typed, not chosen, Delete", "", "",
         [](QDialog* d) {
             // Both fields now read exactly like entry 3, yet nothing was picked from a list, so
             // Delete must leave the book as it is.
             TypeOver(names(d)->lineEdit(), "Shop");
             TypeOver(numbers(d)->lineEdit(), "777");
             remove(d);
         },
         kBook, {}},
        {"a name chosen, Delete", "Home", "222",
         [](QDialog* d) {
             // List index 2 is the third entry, Shop. The fields showed Home before, so the
             // expected book also proves that Delete follows the choice and not the last call's
             // name.
             PickInList(names(d), 2);
             remove(d);
         },
         "1,\"Office\",\"111\"\n2,\"Home\",\"222\"\n", {}},
        {"a number chosen, Delete", "Home", "222",
         [](QDialog* d) {
             // Picking from the number list counts as choosing too. Index 0 is 111, so Office
             // goes, and the two entries left are renumbered 1 and 2.
             PickInList(numbers(d), 0);
             remove(d);
         },
         "1,\"Home\",\"222\"\n2,\"Shop\",\"777\"\n", {}},
        {"a name chosen, then both typed over, Delete", "", "",
         [](QDialog* d) {
             // Typing over both fields drops the choice of Office. The new text reads like entry
             // 2, but Delete takes neither entry.
             PickInList(names(d), 0);
             TypeOver(names(d)->lineEdit(), "Home");
             TypeOver(numbers(d)->lineEdit(), "222");
             remove(d);
         },
         kBook, {}},
        {"a name chosen, Delete twice", "Home", "222",
         [](QDialog* d) {
             // The first Delete uses up the choice, so the second finds nothing chosen; Home,
             // which would be next, must stay.
             PickInList(names(d), 2);
             remove(d);
             remove(d);
         },
         "1,\"Office\",\"111\"\n2,\"Home\",\"222\"\n", {}},
        {"a new number for a listed name, the name clicked, Add", "Home", "999",
         [](QDialog* d) {
             // A click into the name field is not a choice from the list. Add must therefore take
             // 999 as shown, not Home's listed 222, and append it as entry 4 beside the old Home.
             QTest::mouseClick(names(d)->lineEdit(), Qt::LeftButton);
             Press(*d, QStringLiteral("IDC_8235"));
         },
         kBook + "4,\"Home\",\"999\"\n", {}},
        {"a new number for a listed name, the name clicked, OK", "Home", "999",
         [](QDialog* d) {
             // The same trap for OK: the modem must dial 999, and the book stays as it was because
             // the offer to store the new pair is answered with No.
             QTest::mouseClick(names(d)->lineEdit(), Qt::LeftButton);
             kal::testfakes::PressOk(*d);
         },
         kBook, "999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        putBook(kBook);
        const size_t commandsBefore = modem.commands().size();
        messages.clear();
        messages.answer(kal::platform::IdNo); // a new pair dialled: not into the book
        frame()->mf_SetConnectionName(row.name);
        frame()->mf_SetPhoneNumber(row.number);
        const auto act = row.act;
        // `act` is captured by copy, so the handler does not depend on the loop's row. It is set
        // before Connect is triggered, since the dialog runs inside that call.
        WhenDialogs({{QStringLiteral("IDD_1303"), [act](QDialog* d) {
            act(d);
            // Delete and Add leave the dialog open, so it is cancelled here; after OK it is
            // already closed.
            if (d->isVisible())
                QTest::mouseClick(Control<QPushButton>(d, "IDCANCEL"), Qt::LeftButton);
        }}});
        frame()->mfpC_Action(cmd::ComConnect)->trigger();
        EXPECT_EQ(book(), row.book);
        // Waits up to five seconds, and only in rows that expect a number; the others compare at
        // once.
        if (!row.dialled.isEmpty()) // the modem hears the number on its own thread
            (void)QTest::qWaitFor([&] { return !dialled(commandsBefore).isEmpty(); }, 5000);
        EXPECT_EQ(dialled(commandsBefore), row.dialled);
        // Ends any call this row started, so the next row's Connect finds the line free.
        theTapiLine().mfb_HangUp();
    }
}

} // namespace
