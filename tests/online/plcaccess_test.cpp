// The access object: model check, password prompt, run-state questions and
// the messages of the write results.
#include "onlinefixture.h"

#include "model/fbddoc.h"
#include "online/plcaccess.h"
#include "sim/scan.h"
#include "sim/simport.h"

using kal::platform::IdNo;
using kal::platform::IdYes;

// Checks the access object against a simulated controller on COM1 and the simulator SIM1, then two
// helpers that pack settings into bytes. Most tests walk a table: a case sets the controller's
// words, opens a new access object, gives one command and compares the result, the words and the
// message ids. Word 1 holds the model and word 8 the run state, where 0 is stopped, 1 edit mode
// and 2 running. The controller, messages and remembered password outlive a case, so what a case
// depends on is set again at its start.
TEST_F(OnlineTest, OpeningChecksTheControllerModel)
{
    struct Case {
        const char* what;
        int modelWord; // R1: 1 foreign, 2 first series, 3 second series
        int series;
        int programOpen;
        bool opened;
        unsigned message;
        const char* argument;
    } cases[] = {
        {"first series", 2, 0, 1, true, 0, ""},
        {"foreign model", 1, 0, 0, false, 13210, ""},
        {"second series while a first-series program is open", 3, 0, 1, false, 6, "Morvik Kaldor"},
        {"second series with no program open", 3, 0, 0, true, 0, ""},
        {"first series while a second-series program is open", 2, 1, 1, false, 6, "Morvik Kaldor2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        controller->setWord(1, c.modelWord);
        theApp().mb_ProgramOpen = c.programOpen;
        // Type 3 stands for a second-series program and 0 for a first-series one. Model word 3
        // against type 0 is refused while a program is open, yet accepted when none is.
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, c.series == 1 ? 3 : 0);
        EXPECT_EQ(access.mfb_IsOpened(), c.opened);
        if (c.message == 0) {
            EXPECT_TRUE(messages.ids().isEmpty());
        } else {
            ASSERT_EQ(messages.ids(), QList<unsigned>{c.message});
            // The argument names the series of the open program, not that of the controller found.
            EXPECT_EQ(messages.last().argument, QString::fromUtf8(c.argument));
        }
    }
}

TEST_F(OnlineTest, SimulatorNameIsExactAndSkipsTheModelCheck)
{
    {
        CZNTPLCAccess access(QStringLiteral("SIM1"), &ui, 0);
        EXPECT_TRUE(access.mfb_IsOpened());
        EXPECT_TRUE(messages.ids().isEmpty());
    }
    {
        // Another spelling reaches the simulated controller too, but is
        // checked as a real one, and the simulated one names no model.
        CZNTPLCAccess access(QStringLiteral("sim1"), &ui, 0);
        EXPECT_FALSE(access.mfb_IsOpened());
        EXPECT_EQ(messages.ids(), QList<unsigned>{13210});
    }
    EXPECT_TRUE(controller->frames().empty()) << "the controller on COM1 was never asked";
}

// A temperature input watches the range of the scale its program was made
// with, whatever the program written before it or the dialog last chose.
TEST_F(OnlineTest, TheSimulatorTakesTheTemperatureScaleOfTheProgramWrittenToIt)
{
    RegisterStoredBlockClasses();
    // Going 1, 0, 1 changes the scale in both directions, so a value left over from the previous
    // write would fail the check.
    for (int scale : {1, 0, 1}) {
        SCOPED_TRACE(scale);
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        program.mp_Fbd->mi_TempScale = scale;
        CZNTPLCAccess access(QStringLiteral("SIM1"), &ui, 3);
        ASSERT_TRUE(access.mfb_IsOpened());
        ASSERT_EQ(access.mfi_WriteToSimulator(program.mp_Fbd.get()), 1);
        EXPECT_EQ(SimEngine().mfb_Fahrenheit(), scale == 1);
        ASSERT_TRUE(access.mfb_SetRunStop(0)); // the next write finds it stopped
        program.mf_Close();
    }
}

TEST_F(OnlineTest, PasswordPromptCases)
{
    struct Case {
        const char* what;
        // What the user types at each prompt, in order; an empty queue acts as Cancel.
        std::deque<unsigned> entries;
        bool ran;
        QList<unsigned> shown;
    } cases[] = {
        {"right password", {1234}, true, {}},
        {"cancel", {}, false, {}},
        {"wrong password", {4321}, false, {13239}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // 0xFFFF means no password is remembered, as mf_ClearPassword leaves it. Without this,
        // 1234 from the first case would let the later ones run with no prompt.
        CLinkbox::mui_PLCPassword = 0xFFFF;
        setPassword(1234);
        controller->setWord(8, 0);
        ui.passwords = c.entries;
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, 0);
        ASSERT_TRUE(access.mfb_IsOpened());
        EXPECT_EQ(access.mfb_RunPLC(1), c.ran);
        EXPECT_EQ(controller->word(8), c.ran ? 2 : 0);
        EXPECT_EQ(messages.ids(), c.shown);
    }
    // The password entered last serves the next commands without a prompt.
    ui.passwordAsks = 0;
    CZNTPLCAccess again(QStringLiteral("COM1"), &ui, 0);
    controller->setWord(8, 0);
    // One entry for two commands: the second RunPLC can succeed only with the password remembered
    // from the first.
    ui.passwords = {1234};
    EXPECT_TRUE(again.mfb_RunPLC(1));
    // Reset between the commands, so that the check below counts the prompts of the second one
    // alone.
    ui.passwordAsks = 0;
    controller->setWord(8, 0);
    EXPECT_TRUE(again.mfb_RunPLC(1));
    EXPECT_EQ(ui.passwordAsks, 0);
    CZNTPLCAccess::mf_ClearPassword();
    EXPECT_EQ(CLinkbox::mui_PLCPassword, 0xFFFF);
}

TEST_F(OnlineTest, RunAndStopFollowTheRunState)
{
    struct Case {
        const char* what;
        bool run;
        int state;
        std::vector<int> answers;
        bool result;
        int endState;
        // Run commands the controller gets. Starting from edit mode takes two, 1 to 0 and then 0
        // to 2, while stopping from it takes one.
        int commandsSent;
        QList<unsigned> shown;
    } cases[] = {
        {"run when running sends nothing", true, 2, {}, true, 2, 0, {}},
        {"stop when stopped sends nothing", false, 0, {}, true, 0, 0, {}},
        {"run when stopped", true, 0, {}, true, 2, 1, {}},
        {"run in edit mode, Yes: leave editing, then start", true, 1, {IdYes}, true, 2, 2, {13263}},
        {"run in edit mode, No", true, 1, {IdNo}, false, 1, 0, {13263}},
        {"stop in edit mode, Yes", false, 1, {IdYes}, true, 0, 1, {13262}},
        {"stop in edit mode, No", false, 1, {IdNo}, false, 1, 0, {13262}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // Queued before the command, because the question is asked while it runs.
        for (int a : c.answers)
            messages.answer(a);
        controller->setWord(8, c.state);
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, 0);
        // Opening already exchanges frames with the controller; clearing the log here leaves only
        // those of the command to be counted.
        controller->clearLog();
        EXPECT_EQ(c.run ? access.mfb_RunPLC(1) : access.mfb_StopPLCChecked(1), c.result);
        EXPECT_EQ(controller->word(8), c.endState);
        EXPECT_EQ(runCommands(), c.commandsSent);
        EXPECT_EQ(messages.ids(), c.shown);
    }
}

TEST_F(OnlineTest, WriteResultsShowTheirMessages)
{
    // 0 and the first code past the table, -10, show nothing; an id of 0 marks such cases.
    const std::pair<int, unsigned> cases[] = {{0, 0},      {-2, 13200}, {-3, 13201}, {-4, 13202}, {-5, 13217},
                                              {-6, 13227}, {-7, 13236}, {-8, 13346}, {-9, 13347}, {-10, 0}};
    for (const auto& [code, id] : cases) {
        messages.clear();
        CZNTPLCAccess::mf_ShowWriteError(code);
        EXPECT_EQ(messages.ids(), id ? QList<unsigned>{id} : QList<unsigned>{}) << code;
    }
}

TEST_F(OnlineTest, ReadResultsShowTheirMessages)
{
    // Read codes have meanings of their own: -2 gives 13229 here but 13200 for a write, and -3 is
    // silent.
    const std::pair<int, unsigned> cases[] = {{0, 0},      {-2, 13229}, {-3, 0},     {-4, 13230},
                                              {-5, 13228}, {-6, 13346}, {-7, 61981}, {-8, 0}};
    CZNTPLCAccess access(QStringLiteral("COM1"), &ui, 0);
    for (const auto& [code, id] : cases) {
        messages.clear();
        access.mf_ShowReadError(code);
        EXPECT_EQ(messages.ids(), id ? QList<unsigned>{id} : QList<unsigned>{}) << code;
    }
}

// The first byte counts the bytes after it, with 0x80 added for the flag; then come the type, 0x91
// after a "+" and 0x81 otherwise, and the digits two to a byte, low half first. "12345" gives 21
// 43 F5, with F filling the odd half: three bytes and the type make 4, or 0x84 with the flag. "-",
// "(" and ")" become A, B and C.
TEST(ProgramInfo, GsmAddressPacking)
{
    struct Case {
        const char* number;
        int flag;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"", 0, {}},
        {"+4912", 0, {0x03, 0x91, 0x94, 0x21}},
        {" 12345 ", 1, {0x84, 0x81, 0x21, 0x43, 0xF5}},
        {"1-(2)", 0, {0x04, 0x81, 0xA1, 0x2B, 0xFC}},
    };
    for (const Case& c : cases) {
        std::uint8_t field[16];
        // The 0xEE filling shows up any byte the packing leaves unwritten, since the rest of the
        // field must be zero.
        std::memset(field, 0xEE, sizeof field);
        PackGSMAddress(QByteArray(c.number), field, c.flag);
        std::vector<std::uint8_t> expected = c.expected;
        expected.resize(16, 0);
        EXPECT_EQ(std::vector<std::uint8_t>(field, field + 16), expected) << c.number;
    }
    std::uint8_t field[16];
    PackGSMAddress(QByteArray(40, '9'), field, 0);
    // 28 digits take 14 bytes and the type one more; with the count byte in front, that fills all
    // 16.
    EXPECT_EQ(field[0], 15) << "a number too long for the field is cut to 28 digits";
}

TEST(ProgramInfo, AnalogInputsPackTwoToAByte)
{
    std::uint8_t field[5];
    // The even input takes the low half of a byte: inputs 2 and 3 with values 2 and 1 give 0x12,
    // inputs 6 and 7 with 0 and 2 give 0x20. The separate last value has the fifth byte to itself.
    kal::PackAnalogInputs({{0, 0, 2, 1, 0, 0, 0, 2}, 1}, field);
    EXPECT_EQ(std::vector<std::uint8_t>(field, field + 5), (std::vector<std::uint8_t>{0x00, 0x12, 0x00, 0x20, 0x01}));
}
