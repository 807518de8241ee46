// The messaging blocks' dialogs as a person uses them: the SMS remote
// command's checks, time zone and password, its current-value dialog, and
// the GSM SMS block with the program's SMS settings.
#include "blocks/display/calldetect.h"
#include "blocks/display/calldetectdlg.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/gsmsmsdlg.h"
#include "blocks/display/smr.h"
#include "blocks/display/smrdlg.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/logicdialogs.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "common/testservices.h"
#include "common/scriptedmessages.h"
#include "common/savereopen.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using kal::testfakes::ScriptedDialogs;
using kal::testfakes::ScriptedMessages;

// A dialog blocks the test while it is open, so its handler is queued with dialogs.next before the
// double click or button that opens it. The handler must close the dialog, or the call that opened
// it does not return.
class SmsDialogs : public EditorShell {
protected:
    // Arms the palette tool, clicks inside the sheet's base rectangle and then searches the
    // program for a block of the wanted type. It returns the first match, so it suits a sheet with
    // only one block of that type, and gives null if the click placed none.
    template <class Block>
    Block* place(int paletteId)
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        arm(paletteId);
        click({base.left + 120, base.top + 80});
        for (const auto& entry : *fbd()->mf_GetBlockItemsMap())
            if (auto* b = dynamic_cast<Block*>(entry.value))
                return b;
        return nullptr;
    }
    static QLineEdit* edit(QDialog& d, int id) { return d.findChild<QLineEdit*>(CZNTParamSet::mfC_ControlName(id)); }
    static void press(QDialog& d, const QString& name) { d.findChild<QPushButton*>(name)->click(); }
    // An entry OK refuses: the field, what is typed, the message OK gives and
    // what the field is put right to afterwards.
    struct Refusal {
        int id;
        const char* entry;
        unsigned message;
        const char* fix;
    };
    // Each row must leave the dialog valid again: the fix is typed after the check, so the next OK
    // meets only the next row's fault. Clearing the messages before OK makes the list hold that
    // press alone, and the dialog has to stay open after the refusal.
    static void expectRefusals(QDialog& d, ScriptedMessages& messages, std::initializer_list<Refusal> refusals)
    {
        for (const Refusal& r : refusals) {
            kal::testfakes::TypeInto(d, r.id, QString::fromLatin1(r.entry));
            messages.clear();
            press(d, QStringLiteral("IDOK"));
            EXPECT_EQ(messages.ids(), QList<unsigned>{r.message}) << r.entry;
            EXPECT_TRUE(d.isVisible());
            kal::testfakes::TypeInto(d, r.id, QString::fromLatin1(r.fix));
        }
    }
};

TEST_F(SmsDialogs, RemoteCommandChecksItsEntriesAndKeepsTheProgramsZoneAndPassword)
{
    auto* block = place<CZNTFnSMR>(20330);
    ASSERT_TRUE(block);
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.next([&](QDialog& d) {
        using D = CZNTFuncSMRDlg;
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_1537"));
        // The zone counts quarters of an hour: -5 is -75 minutes, shown as -1 hour 15 minutes. The
        // limits of -48 and 48 tested further down are thus 12 hours either way.
        kal::testfakes::TypeInto(d, D::IDC_TIME_ZONE, QStringLiteral("-5"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("IDC_8588"))->text(), QStringLiteral("(-1 часы 15 минуты)"));
        // The limits are tried at the ends of the 16-bit range: a minimum of 32767 and a maximum
        // of -32768 are refused, then each is put back to the opposite end.
        expectRefusals(d, messages,
                       {
                           {D::IDC_PHONE, "12-3a", 61986, "+12(345)678-90"},
                           {D::IDC_TIME_ZONE, "+0", 61990, "-5"},
                           {D::IDC_TIME_ZONE, "12a", 61990, "-5"},
                           {D::IDC_MIN, "32767", 61710, "-32768"},
                           {D::IDC_MAX, "-32768", 61710, "32767"},
                           {D::IDC_BIT_ON, "ON.", 61988, ""},
                       });
        messages.clear();
        press(d, QStringLiteral("IDOK"));
        EXPECT_EQ(messages.ids(), QList<unsigned>{61987}); // both commands empty
        kal::testfakes::TypeInto(d, D::IDC_TIME_ZONE, QStringLiteral("49"));
        messages.clear();
        press(d, QStringLiteral("IDOK"));
        // The list is asserted first because the next line reads its last message, which needs at
        // least one to be there.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("(-48 - 48)")));
        kal::testfakes::TypeInto(d, D::IDC_TIME_ZONE, QStringLiteral("-5"));
        // The other output kind brings its own check: an empty change command gives 61992, and
        // "SET" satisfies it.
        d.findChild<QRadioButton*>(QStringLiteral("IDC_8536"))->click();
        messages.clear();
        press(d, QStringLiteral("IDOK"));
        EXPECT_EQ(messages.ids(), QList<unsigned>{61992});
        kal::testfakes::TypeInto(d, D::IDC_WORD_CHANGE, QStringLiteral("SET"));

        // The password: none refused, then four digits.
        dialogs.next([&](QDialog& p) {
            EXPECT_EQ(p.objectName(), QStringLiteral("IDD_1538"));
            messages.clear();
            press(p, QStringLiteral("IDOK"));
            EXPECT_EQ(messages.ids(), QList<unsigned>{13235});
            // The password is kept as a number, so "0042" becomes 42 and the leading zeros are
            // gone when the dialog shows it again.
            QTest::keyClicks(edit(p, CZNTSMRPasswordDlg::IDC_PASSWORD), QStringLiteral("0042"));
            press(p, QStringLiteral("IDOK"));
        });
        // This press opens the password dialog inside the handler of the first one, so the nested
        // handler had to be queued before it.
        press(d, QStringLiteral("IDC_8487"));
        // "+" from 24 hours: two days.
        press(d, QStringLiteral("IDC_8478"));
        EXPECT_EQ(edit(d, 8481)->text(), QStringLiteral("2"));
        press(d, QStringLiteral("IDOK"));
    });
    doubleClick(block);
    EXPECT_EQ(dialogs.opened, (QStringList{QStringLiteral("IDD_1537"), QStringLiteral("IDD_1538")}));
    EXPECT_EQ(block->mf_GetWordChange(), "SET");
    EXPECT_EQ(block->mf_GetBitOutputStatus(), 1);
    EXPECT_EQ(block->mf_GetPhoneNumber(), "+12(345)678-90");
    EXPECT_EQ(block->mf_MessageToHex(), 168);
    // Zone and password are read from the program and not from the block, unlike the command and
    // phone number above.
    EXPECT_EQ(fbd()->mi_SMSTimeZone, -5);
    EXPECT_EQ(fbd()->mui_SMSPassword, 42);

    // Delete in the password dialog: no password, kept as 0xFFFF.
    dialogs.next([&](QDialog& d) {
        dialogs.next([&](QDialog& p) {
            EXPECT_EQ(edit(p, CZNTSMRPasswordDlg::IDC_PASSWORD)->text(), QStringLiteral("42"));
            press(p, QStringLiteral("IDC_8478"));
        });
        press(d, QStringLiteral("IDC_8487"));
        // The entries accepted in the first round are still in the block, so OK passes here
        // without typing anything.
        press(d, QStringLiteral("IDOK"));
    });
    doubleClick(block);
    EXPECT_EQ(fbd()->mui_SMSPassword, 0xFFFF);
}

TEST_F(SmsDialogs, CallDetectionChecksItsEntriesAndTheProgramKeepsThemThroughSaving)
{
    using D = CZNTFnCallDetectDlg;
    auto* block = place<CZNTFnCallDetect>(20331);
    ASSERT_TRUE(block);
    // The number is noted now because saving and reopening replaces the document. The old block
    // pointer must not be used after that, and the block is found again by its letter and number.
    const unsigned number = block->mfui_GetDeviceNo();
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    // Escape leaves the block and the program's ring count as they were.
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_1546"));
        kal::testfakes::TypeInto(d, D::IDC_PHONE, QStringLiteral("0171"));
        kal::testfakes::TypeInto(d, D::IDC_RINGS, QStringLiteral("7"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // The handler above runs only at the double click, so this still reads the count from before
    // the dialog.
    const int rings = fbd()->mi_RingNumber;
    doubleClick(block);
    EXPECT_TRUE(block->mf_GetPhoneNumber().isEmpty());
    EXPECT_EQ(fbd()->mi_RingNumber, rings);

    dialogs.next([&](QDialog& d) {
        // 21 and 0 rings are both refused and 5 passes. After the last row every field holds its
        // fix, so the OK below goes through without a message.
        expectRefusals(d, messages,
                       {
                           {D::IDC_PHONE, "12 3", 61986, "+12(345)678-90"},
                           {D::IDC_RINGS, "21", 61985, "5"},
                           {D::IDC_RINGS, "0", 61985, "5"},
                       });
        d.findChild<QCheckBox*>(CZNTParamSet::mfC_ControlName(D::IDC_MAINTENANCE))->click();
        messages.clear();
        press(d, QStringLiteral("IDOK"));
        EXPECT_TRUE(messages.ids().isEmpty());
    });
    doubleClick(block);
    EXPECT_EQ(block->mf_GetPhoneNumber(), "+12(345)678-90");
    // The ring count belongs to the program while the phone number belongs to the block, so the
    // reopened file has to bring back both.
    EXPECT_EQ(fbd()->mi_RingNumber, 5);
    EXPECT_TRUE(fbd()->IsModified());

    const QString path = home.path() + "/calls.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    auto* read = dynamic_cast<CZNTFnCallDetect*>(fbd()->mfpC_GetBlockItem('B', number));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mf_GetPhoneNumber(), "+12(345)678-90");
    EXPECT_EQ(fbd()->mi_RingNumber, 5);
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(edit(d, D::IDC_PHONE)->text(), QStringLiteral("+12(345)678-90"));
        EXPECT_EQ(edit(d, D::IDC_RINGS)->text(), QStringLiteral("5"));
        EXPECT_TRUE(d.findChild<QCheckBox*>(CZNTParamSet::mfC_ControlName(D::IDC_MAINTENANCE))->isChecked());
        press(d, QStringLiteral("IDCANCEL"));
    });
    doubleClick(read);
    // The three dialogs are the one left with Escape, the one confirmed with OK and the one on the
    // reopened block.
    EXPECT_EQ(dialogs.opened.size(), 3);
}

TEST_F(SmsDialogs, TheCurrentOutputWaitsForTheController)
{
    auto* block = place<CZNTFnSMR>(20330);
    block->mf_SetCurrentOutput(7);
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    // With write protection on, the new value is answered with message 13347 and the block keeps
    // its 7. The flag is taken back right after the dialog.
    block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(edit(d, 8615)->text(), QStringLiteral("7"));
        QLineEdit* value = edit(d, 8615);
        // Selecting the shown 7 first makes the typed "-12" replace it instead of being added to
        // it.
        value->selectAll();
        QTest::keyClicks(value, QStringLiteral("-12"));
        press(d, QStringLiteral("IDC_8478"));
    });
    // The current-value dialog is opened through its handler, since a double click on the block
    // opens the parameter dialog.
    CZNTLogicParamDialogs().mf_CallCurrValHandler(block, 0);
    block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    EXPECT_EQ(dialogs.opened, QStringList{QStringLiteral("IDD_1539")});
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
    EXPECT_EQ(block->mf_GetCurrentOutput(), 7);
}

TEST_F(SmsDialogs, GsmSettingsCheckTheirNumbersAndTheBlockFollowsItsDestination)
{
    auto* block = place<CZNTFuncGSMSMS>(20324);
    ASSERT_TRUE(block);
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.next([&](QDialog& d) {
        using D = CZNTFuncGSMSMSDlg;
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2085"));
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("IDC_8490"));
        // The list shows the program's destination numbers, so it is empty until the settings
        // dialog has been filled in. Without a chosen destination the e-mail field stays disabled.
        EXPECT_EQ(list->topLevelItemCount(), 0);
        EXPECT_FALSE(edit(d, D::IDC_EMAIL)->isEnabled());
        dialogs.next([&](QDialog& s) {
            using S = CZNTSMSSettingDlg;
            struct Case { int id; const char* entry; unsigned message; };
            // A blank inside any number is named before every other fault.
            const Case cases[] = {
                {S::IDC_GATEWAY, "+", 61722},     {S::IDC_GATEWAY, "-", 61725}, {S::IDC_GATEWAY, "()", 61726},
                {S::IDC_GATEWAY, "--", 61724},    {S::IDC_MOBILE, "1+2", 61720}, {S::kNumberIds[0], "12 3", 61727},
            };
            // The field is emptied after each case, so an earlier fault cannot be the one that the
            // next OK reports.
            for (const Case& c : cases) {
                kal::testfakes::TypeInto(s, c.id, QString::fromLatin1(c.entry));
                messages.clear();
                press(s, QStringLiteral("IDOK"));
                EXPECT_EQ(messages.ids(), QList<unsigned>{c.message}) << c.entry;
                kal::testfakes::TypeInto(s, c.id, QString());
            }
            kal::testfakes::TypeInto(s, S::IDC_GATEWAY, QStringLiteral("+491"));
            kal::testfakes::TypeInto(s, S::kNumberIds[0], QStringLiteral("0171"));
            kal::testfakes::TypeInto(s, S::kNumberIds[1], QStringLiteral("12-3"));
            s.findChild<QRadioButton*>(QStringLiteral("IDC_8457"))->click(); // number 2 through the gateway
            press(s, QStringLiteral("IDOK"));
        });
        // Only this button opens the settings dialog whose handler was queued above. The two
        // numbers entered there come back as two rows in the list.
        press(d, QStringLiteral("IDC_8460"));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_FALSE(edit(d, D::IDC_EMAIL)->isEnabled());
        // Rows count from 0, so this picks the second number, "12-3". Filling the list alone did
        // not enable the e-mail field; checking a destination does.
        static_cast<D&>(d).mf_CheckItem(1);
        EXPECT_TRUE(edit(d, D::IDC_EMAIL)->isEnabled());
        QTest::keyClicks(edit(d, D::IDC_EMAIL), QStringLiteral("a@b.c"));
        press(d, QStringLiteral("IDOK"));
    });
    doubleClick(block);
    EXPECT_EQ(block->mfC_GetEMail(), "a@b.c");
    EXPECT_EQ(block->mfC_GetDestPhone(), "12-3");
    const ZNTSmsSettings& s = fbd()->mfC_GetSmsSettings();
    EXPECT_EQ(s.mC_Gateway, "+491");
    // Destinations count from 0 as well: index 1 is number 2, the one sent through the gateway.
    EXPECT_EQ(s.mC_Dest[1].mi_Gateway, 1);
    block->mf_EncodeAddresses();
    const auto& gateway = block->mfC_GetAddresses()[1];
    // The gateway "+491" in the GSM address form: 03 for three digits, 91 for an international
    // number, then the digits in pairs with their halves swapped. "49" becomes 94, and the single
    // "1" is filled up with F to F1.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(gateway.data()), 4), QByteArray("\x03\x91\x94\xF1", 4));
}

} // namespace

namespace {

TEST_F(SmsDialogs, ATextThePcCannotShowAsksBeforeTheDialogOpens)
{
    auto* smr = place<CZNTFnSMR>(20330);
    ZNTSmrEdit values;
    // Filling the values from the block first means that setting them back changes the one command
    // and leaves the other entries as they were.
    smr->mf_FillEdit(values);
    values.mC_BitOn = "\xC5";
    smr->mf_SetEdit(values);
    auto* display = addBlock<CZNTFuncDisplay>({400, 300});
    display->mfC_SetText("\xC5");
    // The list names the base type because the two pointers have different types and none could be
    // deduced from them.
    for (CZNTBlockItem* block : std::initializer_list<CZNTBlockItem*>{smr, display}) {
        ScriptedDialogs dialogs;
        ScriptedMessages messages;
        // Answering No must keep the dialog from opening at all, and the check after the loop
        // shows that the block's text is left alone.
        messages.answer(kal::platform::IdNo);
        doubleClick(block);
        EXPECT_EQ(messages.ids(), QList<unsigned>{62050});
        EXPECT_TRUE(dialogs.opened.isEmpty());
    }
    EXPECT_EQ(smr->mf_GetBitOn(), "\xC5");
    // The program's checks before a run ask the same.
    ScriptedMessages messages;
    // Yes lets the check of the whole program succeed. The question comes once, although two
    // blocks hold such a text.
    messages.answer(kal::platform::IdYes);
    EXPECT_TRUE(fbd()->mf_CheckDisplayCode());
    EXPECT_EQ(messages.ids(), QList<unsigned>{62050});
}

} // namespace

namespace {

// The memory check counts the commands of the output kind the dialog opened
// with: a longer change command is refused even when the bit output is
// chosen before OK.
TEST_F(SmsDialogs, RemoteCommandMemoryCheckCountsTheKindItOpenedWith)
{
    auto* smr = place<CZNTFnSMR>(20330);
    ASSERT_TRUE(smr);
    ZNTSmrEdit values;
    smr->mf_FillEdit(values);
    // The block starts out with the word output and a command of three characters. Both are what
    // the memory check compares with later.
    values.mi_OutputKind = 1;
    values.mC_WordChange = "SET";
    smr->mf_SetEdit(values);
    ScriptedCodeSize codeSize;
    // The two sizes are 4 apart. From "SET", "SETABCD" adds 4 characters and fits, while
    // "SETABCDE" adds 5 and is refused.
    codeSize.size = [](CZNTDoc&) { return ZNTCodeSize{100, 96, 0}; };
    TestServices withCodeSize({smr->mfpC_GetDocument()});
    // Only the address is handed over, so the fake has to outlive the services. Declared before
    // them, it is destroyed after them.
    withCodeSize.services.mp_CodeSize = &codeSize;
    using D = CZNTFuncSMRDlg;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    // Goes to the word output to type the change command, then back to the bit output before OK.
    // The "X" is needed because a bit output with both commands empty is refused.
    auto chooseBitOutputAndOk = [&](QDialog& d, const char* change) {
        d.findChild<QRadioButton*>(CZNTParamSet::mfC_ControlName(D::IDC_WORD_OUTPUT))->click();
        kal::testfakes::TypeInto(d, D::IDC_WORD_CHANGE, QString::fromLatin1(change));
        d.findChild<QRadioButton*>(CZNTParamSet::mfC_ControlName(D::IDC_BIT_OUTPUT))->click();
        kal::testfakes::TypeInto(d, D::IDC_BIT_OFF, QStringLiteral("X"));
        messages.clear();
        press(d, QStringLiteral("IDOK"));
    };
    dialogs.next([&](QDialog& d) {
        chooseBitOutputAndOk(d, "SETABCDE");
        EXPECT_EQ(messages.ids(), QList<unsigned>{13325});
        EXPECT_TRUE(d.isVisible());
        // The same dialog is still open after the refusal, so this is a second try. It passes
        // although "X" is a further character, which shows that the bit commands are not counted.
        chooseBitOutputAndOk(d, "SETABCD");
        EXPECT_TRUE(messages.ids().isEmpty());
    });
    doubleClick(smr);
    // The kind at opening matters for the memory check only: what is stored is the bit output
    // chosen last, with its command.
    EXPECT_EQ(smr->mf_GetBitOutputStatus(), 0);
    EXPECT_EQ(smr->mf_GetBitOff(), "X");
}

} // namespace
