// Reading a program out of the controller and verifying the open program
// against it: what the user is asked, what is shown, and what is left.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "app/readcommand.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "forge/decode.h"
#include "model/summertime.h"
#include "online/plcaccess.h"
#include "online/plcreader.h"
#include "platform/settings.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace {

namespace cmd = kal::app::cmd;
using kal::platform::MessageIcon;

// The online ui that also records the password dialog's mode.
class ReadOutUi : public ScriptedOnlineUi {
public:
    // Starts at a value no dialog passes in these tests, so the mode 1 expected after a read has
    // to come from a real call.
    int lastMode = -1;
    bool mfb_AskPassword(int mode, int series, unsigned& password) override
    {
        // The mode is stored before the scripted answer is taken, so it is known for a cancelled
        // dialog too.
        lastMode = mode;
        return ScriptedOnlineUi::mfb_AskPassword(mode, series, password);
    }
};

// Adds to the controller shell a written delay program and a second online ui. The cursor has to
// be cleaned up as well, because Qt keeps override cursors for the whole application and not for
// one shell.
class ReadOutVerify : public ControllerShell {
protected:
    void TearDown() override
    {
        // Override cursors form a stack, and each restore pops one entry. The loop runs until the
        // stack is empty; an entry left here would break a later test that expects no override
        // cursor.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        ControllerShell::TearDown();
    }

    // A delay on I01 written to the controller with the relocation option.
    CZNTFuncDelay* writeDelayProgram(unsigned password = 0xFFFF)
    {
        // The block is number 1, and the pointer is returned so that a test can change the delay
        // after the write. The open program then differs from what the controller holds.
        auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 200), 1, fbd()), 1);
        // The first value, 12, is the one the verify tests later raise to 13.
        delay->mf_SetParams({{12, 0, 3}, {}});
        kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, delay, 0);
        // The password has to be in the program before the write is triggered. The default 0xFFFF
        // stands for no password.
        fbd()->mf_SetUserPassword(password);
        ui.relocation = 1;
        action(cmd::WriteToController)->trigger();
        EXPECT_TRUE(messages.ids().isEmpty()) << "written without a message";
        // Tests compare the whole list of message ids, so each starts from an empty one.
        messages.clear();
        return delay;
    }
    // Kept apart from the inherited ui, which serves the write, so that its count of password
    // dialogs covers only the read-out.
    ReadOutUi readUi;
};

// ---- read-out

TEST_F(ReadOutVerify, ReadOutAsksTheControllersPasswordForReading)
{
    writeDelayProgram(321);
    // The known password is static and shared by all online objects. It is dropped here so that
    // the first read has to ask.
    CZNTPLCAccess::mf_ClearPassword();
    struct Case {
        const char* what;
        // The answers given to the dialog in order; an empty queue acts as a cancelled dialog. The
        // right password comes last in the table because it leaves 321 as the known password, and
        // a case after it would not start from none.
        std::deque<unsigned> entered;
        int result;
        QList<unsigned> shown;
    } cases[] = {
        {"cancelled", {}, 0, {}},
        {"wrong", {999}, 0, {13239}},
        {"right", {321}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        readUi.passwords = c.entered;
        readUi.passwordAsks = 0;
        CZNTPLCReader reader;
        EXPECT_EQ(reader.mfi_ReadFromPLC("COM1", &readUi, fbd()->mfi_ControllerType()), c.result);
        EXPECT_EQ(messages.ids(), c.shown);
        // One dialog in each case: after the wrong 999 the read ends with 13239 instead of asking
        // again.
        EXPECT_EQ(readUi.passwordAsks, 1);
        EXPECT_EQ(readUi.lastMode, 1);
        if (c.result == 1) {
            EXPECT_EQ(CLinkbox::mui_PLCPassword, 321);
            EXPECT_EQ(reader.mfr_GetInfo().mw_Password, 321);
        } else {
            // A refused password is not kept: after 999 the known password is still 0xFFFF, so the
            // next read asks again.
            EXPECT_EQ(CLinkbox::mui_PLCPassword, 0xFFFF);
        }
        // The reader is used here without the read command around it, so a cursor it leaves is
        // popped before the next case.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

TEST_F(ReadOutVerify, ReadCommandKeepsTheWaitCursorWhileItTakesTheProgram)
{
    writeDelayProgram();
    CZNTReadCommand command(shell.mfpC_MainFrame(), shell.mfr_Services());
    int closed = 0;
    // Empty until the hook has run. An empty optional is unequal to any cursor shape, so a hook
    // that is not called fails the test just as a wrong cursor does.
    std::optional<Qt::CursorShape> whileOpening, whileTaking;
    // The count is at least 1 after the increment, so the close is agreed to and the command goes
    // on.
    command.mfn_CloseProgram = [&] { return ++closed > 0; };
    // Only samples the cursor and reports success. Nothing is opened, so the program handed over
    // by the next hook is still the one written above.
    command.mfn_OpenRelocationCopy = [&](const QString&) {
        const QCursor* c = QGuiApplication::overrideCursor();
        whileOpening = c ? c->shape() : Qt::ArrowCursor;
        return true;
    };
    command.mfn_CurrentFbd = [&] {
        const QCursor* c = QGuiApplication::overrideCursor();
        whileTaking = c ? c->shape() : Qt::ArrowCursor;
        return fbd();
    };
    command.mf_Run();
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(whileOpening, Qt::WaitCursor);
    EXPECT_EQ(whileTaking, Qt::WaitCursor);
    // A null cursor means the whole stack is empty, so what was set during the run has been taken
    // back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow is back at the end";
}

// ---- read errors

// ---- verify

TEST_F(ReadOutVerify, VerifyForMonitoringComparesOnlyTheDiagram)
{
    auto* delay = writeDelayProgram();
    // Three settings outside the diagram are changed after the write, so the controller still
    // holds the old ones while the block and its wire agree.
    fbd()->mf_SetGSMInitStr("AT+OTHER");
    fbd()->mfpC_GetSummerTime()->mi_Enabled = !fbd()->mfpC_GetSummerTime()->mi_Enabled;
    fbd()->mf_SetUserCopyToMemProt(1);
    {
        CZNTPLCAccess access("COM1", &ui, fbd()->mfi_ControllerType());
        EXPECT_EQ(access.mfi_VerifyForMonitor(fbd()), 1);
        EXPECT_TRUE(messages.ids().isEmpty());
        CZNTPLCAccess full("COM1", &ui, fbd()->mfi_ControllerType());
        // The same program and controller as in the check above: the full verify sees the changed
        // settings and reports 13182, while the one for monitoring returned 1 without a message.
        EXPECT_EQ(full.mfi_VerifyPLCData(fbd(), 1), 0);
        EXPECT_EQ(messages.ids(), QList<unsigned>{13182});
    }
    // Only the open program gets 13; the controller still holds 12. Now the diagram itself
    // differs, and the verify for monitoring has to fail as well.
    delay->mf_SetParams({{13, 0, 3}, {}});
    messages.clear();
    CZNTPLCAccess access("COM1", &ui, fbd()->mfi_ControllerType());
    EXPECT_EQ(access.mfi_VerifyForMonitor(fbd()), 0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13182});
}

TEST_F(ReadOutVerify, ReadProtectedSecondSeriesProgramIsNeitherReadNorVerified)
{
    fbd()->mf_SetTargetPLC(3);
    // The series counts from zero, so 1 is the second series, which type 3 belongs to.
    ASSERT_EQ(fbd()->mfi_Series(), 1);
    controller->setType(3);
    setPassword(12345);
    fbd()->mf_SetUserPassword(12345);
    // Controller, program and known password all hold 12345, so the refusal cannot come from a
    // password that does not match, and no dialog is expected.
    CLinkbox::mui_PLCPassword = 12345;
    {
        CZNTPLCReader reader;
        EXPECT_EQ(reader.mfi_ReadFromPLC("COM1", &readUi, fbd()->mfi_ControllerType()), 0);
        EXPECT_EQ(messages.ids(), QList<unsigned>{61981});
        EXPECT_EQ(messages.last().icon, MessageIcon::Information);
        EXPECT_EQ(readUi.passwordAsks, 0);
    }
    CZNTPLCAccess access("COM1", &ui, fbd()->mfi_ControllerType());
    // The connection itself has to succeed; otherwise the 0 below could just mean that the port
    // did not open.
    ASSERT_TRUE(access.mfb_IsOpened());
    messages.clear();
    EXPECT_EQ(access.mfi_VerifyPLCData(fbd(), 1), 0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61981});
    EXPECT_EQ(ui.passwordAsks, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- settings comparison

TEST_F(ReadOutVerify, VerifyComparesTheLinkAndSecondSeriesSettings)
{
    CFBDDoc& doc = *fbd();
    CZNTSummerTime& summer = *doc.mfpC_GetSummerTime();
    // The summer time belongs to the document and is changed by each round, so a copy taken before
    // the loop serves to put it back.
    const CZNTSummerTime summerStart = summer;
    struct Case {
        const char* what;
        int series;
        int kind;
        std::function<void()> setup;  // before the record is made
        std::function<void(__UserProgramInfo&)> change; // after
        bool same;
    };
    // Wraps a change to the document as a change to the record. It runs after the record is made,
    // so the record keeps the old value and the two sides differ.
    auto doc_ = [](std::function<void()> f) { return [f](__UserProgramInfo&) { f(); }; };
    // Many rows come in pairs, one where a setting counts and one where it is ignored. Modem text
    // ATZ against ATX differs for kind 1, while a changed modem text is ignored for kind 2. Letter
    // case does not count: AT+A equals at+a. The negative offset row changes nothing and checks
    // that -1.5 matches its own record.
    const Case cases[] = {
        {"GSM text", 0, 2, [&] { doc.mf_SetGSMInitStr("AT+A"); }, doc_([&] { doc.mf_SetGSMInitStr("AT+B"); }), false},
        {"GSM text case", 0, 2, [&] { doc.mf_SetGSMInitStr("AT+A"); }, doc_([&] { doc.mf_SetGSMInitStr("at+a"); }), true},
        {"GSM delay", 0, 2, [] {}, doc_([&] { doc.mf_SetGSMDelay(7); }), false},
        {"GSM: remote access", 0, 2, [] {}, [](__UserProgramInfo& r) { r.mby_GsmPreset ^= 1; }, false},
        {"GSM: PIN in quotes", 0, 2, [] {}, [](__UserProgramInfo& r) { r.mi_OptionFlag0 ^= 1; }, false},
        {"GSM: PIN byte 5", 0, 2, [] {}, [](__UserProgramInfo& r) { r.mB_GsmPresets[4] ^= 0x11; }, false},
        {"GSM: modem text", 0, 2, [] {}, doc_([&] { doc.mf_SetModemInitStr("ATZ9"); }), true},
        {"modem text", 0, 1, [&] { doc.mf_SetModemInitStr("ATZ"); }, doc_([&] { doc.mf_SetModemInitStr("ATX"); }), false},
        {"modem text case", 0, 1, [&] { doc.mf_SetModemInitStr("ATZ"); }, doc_([&] { doc.mf_SetModemInitStr("atz"); }), true},
        {"modem delay", 0, 1, [] {}, doc_([&] { doc.mf_SetModemDelay(5); }), false},
        {"modem: GSM text", 0, 1, [] {}, doc_([&] { doc.mf_SetGSMInitStr("AT+Q"); }), true},
        {"modem: remote access", 0, 1, [] {}, [](__UserProgramInfo& r) { r.mby_GsmPreset ^= 1; }, true},
        {"no modem: init text", 0, 0, [] {}, [](__UserProgramInfo& r) { r.mC_ModemInit = "ATQ"; r.mi_ModemDelay = 9; }, true},
        {"other device: init text", 0, 3, [] {}, [](__UserProgramInfo& r) { r.mC_ModemInit = "ATQ"; }, true},
        {"format word", 1, 0, [] {}, [](__UserProgramInfo& r) { r.mw_PortSettings ^= 0x1000; }, false},
        {"format word, first series", 0, 0, [] {}, [](__UserProgramInfo& r) { r.mw_PortSettings ^= 0x1000; }, true},
        {"DCF77", 1, 0, [] {}, doc_([&] { doc.mb_UseDCF77 = !doc.mb_UseDCF77; }), false},
        {"offset", 1, 0, [&] { doc.md_RadioClockOffset = 1.5; }, doc_([&] { doc.md_RadioClockOffset = 2.0; }), false},
        {"negative offset", 1, 0, [&] { doc.md_RadioClockOffset = -1.5; }, [](auto&) {}, true},
        {"radio clock, first series", 0, 0, [] {}, doc_([&] { doc.mi_AntennaInput = 3; doc.mb_UseDCF77 = 1; }), true},
        {"analog inputs", 1, 0, [] {},
         doc_([&] { kal::testfakes::PutInputSignal(doc, 3, "ANALOG INPUT PT100"); }), false},
        {"temperature scale", 1, 0, [] {}, [](__UserProgramInfo& r) { r.mB_AnalogInputType[4] ^= 1; }, false},
        {"analog inputs, first series", 0, 0, [] {}, [](__UserProgramInfo& r) { r.mB_AnalogInputType[1] = 0x12; }, true},
        {"ring count", 1, 0, [] {}, doc_([&] { doc.mi_RingNumber = 5; }), false},
        {"SMS time zone", 1, 0, [] {}, doc_([&] { doc.mi_SMSTimeZone = 4; }), false},
        {"SMS password", 1, 0, [] {}, doc_([&] { doc.mui_SMSPassword = 1234; }), false},
        {"menu keys", 1, 0, [] {}, doc_([&] { doc.mi_MenuKeys = 0; }), false},
        {"language", 1, 0, [] {}, doc_([&] { doc.mi_DisplayLanguage = 6; }), false},
        {"first series: ring, keys, language, protection", 0, 0, [] {},
         doc_([&] {
             // All are changed in one row, which passes only if the first series ignores every one
             // of them.
             doc.mi_RingNumber = 5;
             doc.mi_MenuKeys = 0;
             doc.mi_DisplayLanguage = 6;
             doc.mf_SetUserCopyToMemProt(1);
             doc.mi_SMSTimeZone = 4;
             doc.mui_SMSPassword = 1234;
         }),
         true},
        {"not compared: type, stamp, name, date format", 1, 2, [] {},
         [](__UserProgramInfo& r) {
             // The row has the second series and GSM together, so that both groups of settings
             // tested above apply while these fields differ.
             r.mi_TargetPLC = 7;
             r.mB_TimeStamp[2] ^= 0xFF;
             r.mC_ProgramName = "other";
             r.mi_DateFormat = 2;
         },
         true},
        {"not compared: station, link memory, link tables, GSM addresses", 1, 2, [] {},
         [](__UserProgramInfo& r) {
             r.mi_StationNumber = 5;
             r.mi_LinkMemory = 2;
             r.mw_BitLinkDevices[3] = 9;
             r.mw_WordLinkDevices[3] = 9;
             r.mB_GsmAddress[1][2] = 0x55;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The document is shared by all rows, so each round first sets everything a row may have
        // changed back to a common start.
        summer = summerStart;
        summer.mi_Enabled = 1;
        doc.mf_SetTargetPLC(c.series == 1 ? 3 : 0);
        // Kind codes of the format word's bits 4-5: 0x10 other device, 0x20 modem, 0x30 GSM.
        static const quint16 kindBits[4] = {0x00, 0x20, 0x30, 0x10};
        // Kind 1 gives 0x8000 | 0x20 = 0x8020 and kind 2 gives 0x8030. The 0x1000 flipped by the
        // format word rows lies outside the kind bits, so the kind stays the same there.
        doc.mw_ComFormat = quint16(0x8000 | kindBits[c.kind]);
        doc.mf_SetUserPassword(100);
        doc.mf_SetGSMInitStr("AT+CMGF=1");
        doc.mf_SetGSMDelay(2);
        doc.mf_SetModemInitStr("ATZ0");
        doc.mf_SetModemDelay(1);
        doc.mb_RemoteAccess = 1;
        doc.mb_PinInQuotes = 1;
        doc.mC_PinCodeBCD = {4, 0x21, 0x43, 0, 0, 0};
        doc.mb_UseDCF77 = 0;
        doc.mi_AntennaInput = 0;
        doc.md_RadioClockOffset = 0;
        doc.mf_SetUserCopyToMemProt(0);
        doc.mi_RingNumber = 3;
        doc.mi_SMSTimeZone = 0;
        doc.mui_SMSPassword = 0xFFFF;
        doc.mi_MenuKeys = 1;
        doc.mi_DisplayLanguage = 0;
        // Runs after the common start, which would otherwise overwrite it, and before the record
        // is made, so that both sides get the value.
        c.setup();
        __UserProgramInfo record;
        CZNTPLCAccess::mf_MakeUserProgramInfo(record, doc);
        // What the write puts into the header besides the record.
        record.mw_PortSettings = doc.mw_ComFormat;
        const ZNTGsmHeaderBytes gsm = GsmHeaderBytes(doc);
        record.mby_GsmPreset = gsm.remoteAccess;
        record.mi_OptionFlag0 = gsm.pinInQuotes;
        std::copy(gsm.packedPin.begin(), gsm.packedPin.end(), record.mB_GsmPresets.begin());
        // Has to come last: the assignments above would undo a change to the same field of the
        // record.
        c.change(record);
        EXPECT_EQ(CZNTPLCAccess::mfb_CompareProgramInfo(doc, record), c.same);
    }
}

// ---- the program's own type

// The controller's type is not part of the comparison: a first-series
// controller of another size that holds the program's code holds the
// program, and the code is still compared parameter by parameter there.
TEST_F(ReadOutVerify, VerifyOnAnotherFirstSeriesTypeComparesTheCodeNotTheType)
{
    auto* delay = writeDelayProgram();
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0);
    const struct {
        int type, inputs, outputs;
    } controllers[] = {{1, 6, 4}, {2, 12, 8}};
    for (const auto& plc : controllers) {
        SCOPED_TRACE(plc.type);
        // Words 3 and 5 give the numbers of inputs and outputs, by which the controller passes for
        // another type. The program written to it stays in place.
        controller->setWord(3, plc.inputs);
        controller->setWord(5, plc.outputs);
        const struct {
            const char* what;
            int delay;
            unsigned shown;
        } cases[] = {{"the same code", 12, 13181}, {"a changed delay", 13, 13182}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Set in each case, since the round for the previous controller left the delay at 13,
            // while the controller still holds 12.
            delay->mf_SetParams({{c.delay, 0, 3}, {}});
            messages.clear();
            controller->clearLog();
            action(cmd::VerifyController)->trigger();
            // The log was cleared just before, so frames found here belong to this verify, and its
            // message is not one given without reading.
            ASSERT_FALSE(controller->frames().empty()) << "the verify read the controller";
            EXPECT_EQ(messages.ids(), QList<unsigned>{c.shown});
            EXPECT_EQ(messages.last().icon, MessageIcon::Information);
        }
    }
    EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 0);
}

// A verify against a controller of another type leaves the program its
// own type. Saving and closing the program leave the program's type as the
// one the main window speaks to and the one the next program starts from.
TEST_F(ReadOutVerify, SavingOrClosingAfterAVerifyAgainstAnotherTypeKeepsTheProgramsType)
{
    writeDelayProgram();
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0);
    QTemporaryDir dir;
    shell.mfpC_MainFrame()->mfn_AskSavePath = [&dir](const QString&, const QString&) { return dir.path() + "/pump.kal"; };
    // The order matters: closing leaves no program, and each round needs an open one to verify.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"save as", [this] { EXPECT_TRUE(shell.OnFileSaveAs()); }},
        {"close", [this] { shell.OnFileClose(); }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        controller->setWord(3, 6); // a controller of type 1 (6 inputs, 4 outputs)
        controller->setWord(5, 4);
        controller->clearLog();
        action(cmd::VerifyController)->trigger();
        ASSERT_FALSE(controller->frames().empty()) << "the verify read the controller";
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0) << "the verify leaves the program its type";
        step();
        EXPECT_EQ(shell.mfpC_MainFrame()->mfi_FrontControllerType(), 0);
        // Starts at -1 so that the 0 expected below cannot be the variable's own start value.
        int stored = -1;
        kal::platform::SettingsStore().ReadInt(QStringLiteral("LastOrlanControllerType"), stored);
        EXPECT_EQ(stored, 0);
    }
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
}

} // namespace
