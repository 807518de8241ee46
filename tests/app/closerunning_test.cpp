// New, Open and Close of a program that is being simulated: the save
// question comes while the simulation still runs; Cancel leaves it running,
// any other answer ends it before the program closes.
#include "shellstart.h"

#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "model/doc.h"
#include "model/fbddoc.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace kal::app;
using kal::platform::IdCancel;
using kal::platform::IdNo;

// Records, for every message, whether the simulation ran when it came.
class RunStateMessages : public kal::testfakes::ScriptedMessages {
public:
    // The state is recorded before the base class is asked for its scripted answer, so both lists
    // hold how things stood when the question came, not what the answer led to.
    int show(const kal::platform::Message& m) override
    {
        // A message that comes before a run state is set counts as not simulating, and the null
        // pointer is not followed.
        simulatingAtMessage.push_back(runState && runState->mfb_IsSimulating());
        closingAtMessage.push_back(theApp().mb_ClosingProgram.load());
        return ScriptedMessages::show(m);
    }
    const CZNTRunState* runState = nullptr; // the shell's, once it runs
    std::vector<bool> simulatingAtMessage;
    std::vector<int> closingAtMessage;
};

enum class Command { New, Open, Close };

// Each test runs once per command. The fixture leaves a second, new program open, while the first
// one lies saved at path for Open to load.
class CloseWhileRunning : public ::testing::TestWithParam<Command> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        ASSERT_TRUE(NewTestProgram(shell, 0));
        path = QDir(dir.path()).filePath(QStringLiteral("other.kal"));
        // The hook answers the save-path question with the test's own path, whatever name is
        // suggested, so no file dialog waits for a user.
        shell.mfpC_MainFrame()->mfn_AskSavePath = [this](const QString&, const QString&) { return path; };
        ASSERT_TRUE(shell.OnFileSaveAs());
        // The file to open is another program than the one that runs.
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
    }
    void TearDown() override
    {
        // The same command starts and stops the simulation, so it is sent only while one runs;
        // otherwise it would start a new one.
        if (RunStateOf(shell).mfb_IsSimulating())
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::Simulation);
        // Clearing both documents' flags leaves the closing below no changes to ask about. After
        // the Close command there may be no program, hence the null check.
        if (ZNTProgram* program = shell.mfpC_Program())
            for (CZNTDoc* doc : {program->mfpC_FbdDoc(), program->mfpC_SchematicDoc()})
                doc->SetModifiedFlag(false);
        shell.OnFileClose();
        shell.ExitInstance();
    }
    void startEditedSimulation()
    {
        // The edit mark gives the command something to ask about; without it no save question
        // would be due.
        shell.mfpC_Program()->mfpC_FbdDoc()->SetModifiedFlag(true);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::Simulation);
        ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
        messages.runState = &RunStateOf(shell);
        // Starting the simulation may have brought messages of its own. Emptying the lists here
        // makes entry 0 the first message of the command under test.
        messages.simulatingAtMessage.clear();
        messages.closingAtMessage.clear();
    }
    void run(Command c)
    {
        switch (c) {
        case Command::New: shell.OnFileNew(); break;
        case Command::Open: shell.OpenDocumentFile(path); break;
        case Command::Close: shell.OnFileClose(); break;
        }
    }

    QTemporaryDir dir;
    QString path;
    RunStateMessages messages;
    // Members are destroyed in reverse order, so the shell goes before the messages and the
    // temporary folder it was used with.
    CZNTAppShell shell;
};

TEST_P(CloseWhileRunning, CancelAtTheSaveQuestionLeavesTheRunGoing)
{
    startEditedSimulation();
    ZNTProgram* before = shell.mfpC_Program();
    messages.answer(IdCancel);
    run(GetParam());
    ASSERT_EQ(messages.simulatingAtMessage.size(), 1u);
    EXPECT_TRUE(messages.simulatingAtMessage[0]);
    // The closing mark is already 1 while the question is up, and the check at the end wants it
    // back at 0 after Cancel.
    EXPECT_EQ(messages.closingAtMessage[0], 1);
    EXPECT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    // An unchanged pointer shows that New and Open did not put another program in place after the
    // Cancel.
    EXPECT_EQ(shell.mfpC_Program(), before);
    EXPECT_EQ(theApp().mb_ClosingProgram.load(), 0);
}

TEST_P(CloseWhileRunning, TheQuestionComesFirstThenTheRunEnds)
{
    startEditedSimulation();
    messages.answer(IdNo);
    run(GetParam());
    // The number of messages is left open here; what counts is that the first one came while the
    // run was still going.
    ASSERT_FALSE(messages.simulatingAtMessage.empty());
    EXPECT_TRUE(messages.simulatingAtMessage[0]);
    EXPECT_FALSE(RunStateOf(shell).mfb_IsSimulating());
    EXPECT_EQ(theApp().mb_ClosingProgram.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, CloseWhileRunning, ::testing::Values(Command::New, Command::Open, Command::Close),
                         [](const auto& info) {
                             // The suffix names the command in the test's name, as in
                             // Commands/CloseWhileRunning, instead of a bare index.
                             return std::string(info.param == Command::New    ? "New"
                                                : info.param == Command::Open ? "Open"
                                                                              : "Close");
                         });

} // namespace
