// A program file with nothing in it opens as a new program under that name;
// a damaged copy of the written program stops Controller > Read with its
// message.
#include "controllershell.h"


#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "blocks/logic/delay.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "online/onlineuiimpl.h"
#include "platform/compoundfile.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/settingsnames.h"
#include "shellstart.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kal::app;

namespace {

// ---- a file with no program in it
class EmptyProgramFile : public ::testing::Test {
protected:
    // The type question is answered with type 0 and counted. The test stores type 5, so an
    // unwanted question would show twice: in the count and in the type of the opened program.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The stored type and series outlive a test, so they are read before the shell starts and
        // can be put back afterwards.
        kal::platform::SettingsStore s;
        s.ReadInt(kal::platform::settings::LastOrlanControllerType, savedType);
        s.ReadInt(kal::platform::settings::LastControllerSeriesType, savedSeries);
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfn_AskControllerType = [this](int, ZNTControllerChoice& c) {
            ++asked;
            c = mfs_ChoiceOfType(0);
            return true;
        };
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
        // Written last, once the program is closed and the shell has exited, so that nothing
        // stored by those steps replaces the restored values.
        kal::platform::SettingsStore s;
        s.WriteInt(kal::platform::settings::LastOrlanControllerType, quint32(savedType));
        s.WriteInt(kal::platform::settings::LastControllerSeriesType, quint32(savedSeries));
    }
    // Members are destroyed in reverse order, so the folder is removed after the shell that worked
    // on a file in it is gone.
    QTemporaryDir dir;
    CZNTAppShell shell;
    kal::testfakes::ScriptedMessages messages;
    int asked = 0;
    int savedType = 0, savedSeries = 0;
};

TEST_F(EmptyProgramFile, OpensAsANewProgramOfTheStoredTypeUnderItsName)
{
    {
        // The shell is already running when these values are stored, so the open has to take type
        // and series from the settings as they are at that moment.
        kal::platform::SettingsStore s;
        s.WriteInt(kal::platform::settings::LastOrlanControllerType, 5);
        s.WriteInt(kal::platform::settings::LastControllerSeriesType, 1);
    }
    // A compound file whose "Contents" stream is empty: nothing of a
    // program is read from it.
    const QString path = dir.path() + "/blank.kal";
    {
        kal::platform::CompoundFile file;
        ASSERT_TRUE(file.setStream("Contents", QByteArray()));
        ASSERT_TRUE(file.Save(path));
    }
    // The hook returns the path in place of a file dialog, so the menu command runs through
    // without a user.
    shell.mfpC_MainFrame()->mfn_AskOpenPath = [path](const QString&) { return path; };
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FileOpen);

    // On failure the output names the last message's string id, or 0 if the open failed without a
    // message.
    ASSERT_TRUE(shell.mfb_IsProgramOpen()) << (messages.shown().empty() ? 0u : messages.last().stringId);
    EXPECT_EQ(asked, 0);
    ZNTProgram* program = shell.mfpC_Program();
    EXPECT_EQ(program->mfpC_FbdDoc()->mfi_ControllerType(), 5);
    EXPECT_EQ(program->mfpC_FbdDoc()->mfi_Series(), 1);
    EXPECT_EQ(theApp().mb_AskControllerType.load(), 1);
    // Schematic and sheet are two documents of one program, and both have to carry the file's name
    // even though neither was read from it.
    EXPECT_EQ(QFileInfo(program->mfpC_SchematicDoc()->GetPathName()).fileName(), QString("blank.kal"));
    EXPECT_EQ(QFileInfo(program->mfpC_FbdDoc()->GetPathName()).fileName(), QString("blank.kal"));
    EXPECT_EQ(shell.mfpC_MainFrame()->windowTitle(), QStringLiteral("MORVIK KALDOR - Software - blank.kal"));
    auto* hmi = dynamic_cast<CHMIDoc*>(program->mfpC_SchematicDoc());
    ASSERT_TRUE(hmi);
    // The blank file counts as the program's origin although it held no contents.
    EXPECT_EQ(hmi->mb_OpenedFromFile, 1);

    // File Save writes the program into that file, asking no name.
    int askedPath = 0;
    // The hook counts its calls and returns an empty path, so a save that asked for a name would
    // show in the counter.
    shell.mfpC_MainFrame()->mfn_AskSavePath = [&askedPath](const QString&, const QString&) {
        ++askedPath;
        return QString();
    };
    // Nothing has been edited since the open, so the change is marked by hand before the save.
    program->mfpC_SchematicDoc()->SetModifiedFlag(true);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FileSave);
    EXPECT_EQ(askedPath, 0);
    EXPECT_GT(QFileInfo(path).size(), 0);
    CloseTestProgram(shell);
    // The program is closed first, so the type checked next belongs to a program opened from the
    // saved file and not to the one that wrote it.
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    EXPECT_EQ(shell.mfpC_Program()->mfpC_FbdDoc()->mfi_ControllerType(), 5);
}

// ---- Controller > Read with the stored copy damaged
class DamagedRelocationCopy : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        // The folder is emptied before and after each test, so the copies found in it come from
        // the test's own write and none is left for the next one.
        QDir(kal::platform::relDir()).removeRecursively();
        // The hook is static and outlives the fixture. It has to be put back in TearDown, since
        // the replacement captures this and would otherwise be called on a destroyed object.
        exec = CZNTOnlineUiImpl::ms_Exec;
        // Dialogs that come through this hook are not run: their object names are noted and they
        // count as accepted.
        CZNTOnlineUiImpl::ms_Exec = [this](QDialog& d) {
            shown << d.objectName();
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        CZNTOnlineUiImpl::ms_Exec = exec;
        ControllerShell::TearDown();
        QDir(kal::platform::relDir()).removeRecursively();
    }
    std::function<int(QDialog&)> exec;
    QStringList shown;
};

TEST_F(DamagedRelocationCopy, ReadShowsThatTheCopyCannotBeOpened)
{
    // The smallest useful program is built: input 1 feeds the delay's pin 0, and the delay's last
    // pin, at index count - 1, feeds output 1.
    auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 200), 1, fbd()), 1);
    delay->mf_SetParams({{12, 0, 3}, {}});
    kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, delay, 0);
    kal::testfakes::AddWire(*fbd(), delay, delay->mfi_GetNoOfPins() - 1, fbd()->mfpC_GetBlockItem('O', 1), 0);
    action(cmd::WriteToController)->trigger();
    ASSERT_EQ(ui.optionAsks, 1);
    // Both documents are marked unchanged, so that the read further down is not held up by a
    // question about saving.
    fbd()->SetModifiedFlag(false);
    shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);

    const QDir rel(kal::platform::relDir());
    const QStringList copies = rel.entryList(QDir::Files);
    // Without a copy the loop below would damage nothing, and the read would not be put to the
    // test.
    ASSERT_FALSE(copies.isEmpty());
    for (const QString& name : copies) {
        QFile f(rel.filePath(name));
        // Each file in the folder is overwritten, so the test does not depend on the name the copy
        // is stored under.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("this is no compound file at all, only some text");
    }
    messages.clear();
    action(cmd::ReadFromController)->trigger();
    bool seen = false;
    // The whole list is searched because the read may show other messages before or after this
    // one.
    for (const auto& m : messages.shown())
        if (m.stringId == 13196) {
            seen = true;
            EXPECT_EQ(m.icon, kal::platform::MessageIcon::Error);
        }
    EXPECT_TRUE(seen) << messages.ids().size();
}

} // namespace
