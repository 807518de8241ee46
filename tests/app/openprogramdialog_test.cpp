// The main window's open-program dialog: program files first, in the
// program folder (made when missing), a name typed without its extension
// taken as a program file, and the folder the user ended in remembered.
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"

#include "app/appshell.h"
#include "app/mainframe.h"
#include "appstate/commandids.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/settingsnames.h"
#include "shellstart.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace names = kal::platform::settings;

namespace {

class OpenProgramDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mfb_StartTestShell(shell));
        frame()->resize(1024, 768);
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }
    CZNTAppShell shell;
    kal::testfakes::ScriptedMessages messages;
    QTemporaryDir dir;
};

} // namespace

TEST_F(OpenProgramDialog, OffersProgramFilesInTheProgramFolder)
{
    kal::platform::SettingsStore().Remove(names::SerializeFileDir);
    QDir(kal::platform::progDir()).removeRecursively();
    const QString before = QDir::currentPath();
    QStringList filters;
    QString suffix, folder;
    kal::testfakes::WhenDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        filters = fd->nameFilters();
        suffix = fd->defaultSuffix();
        folder = fd->directory().absolutePath();
        d->reject();
    });
    EXPECT_TRUE(frame()->mfC_AskProgramFile(QString()).isEmpty());
    ASSERT_GE(filters.size(), 2);
    // The file dialog shows its filters with their blanks simplified.
    EXPECT_EQ(filters[0].simplified(), QString::fromUtf8("Файлы программы (*.kal)"));
    EXPECT_TRUE(filters[1].contains("*.*") || filters[1].contains("(*)"));
    EXPECT_EQ(suffix, "kal");
    EXPECT_EQ(folder, QDir(kal::platform::progDir()).absolutePath());
    EXPECT_TRUE(QDir(kal::platform::progDir()).exists()) << "made when missing";
    EXPECT_EQ(QDir::currentPath(), before);

    // A name typed without its extension: the program file of that name
    // opens and its folder is remembered.
    ASSERT_TRUE(NewTestProgram(shell, 0));
    const QString path = dir.filePath("Chosen.kal");
    ASSERT_TRUE(shell.mfpC_Program()->mfb_Write(path));
    CloseTestProgram(shell);
    kal::testfakes::WhenDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        fd->setDirectory(dir.path());
        fd->selectFile("Chosen");
        QMetaObject::invokeMethod(fd, "accept");
    });
    frame()->mf_OnCommand(kal::app::cmd::FileOpen);
    QApplication::processEvents();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(QFileInfo(shell.mfC_ProgramPath()).fileName(), "Chosen.kal");
    QString stored;
    EXPECT_TRUE(kal::platform::SettingsStore().ReadString(names::SerializeFileDir, stored, 260));
    EXPECT_EQ(QDir(stored).absolutePath(), QDir(dir.path()).absolutePath());
}

// The read-back offers the controller's program name in the folder where the
// user keeps program files.
TEST_F(OpenProgramDialog, AnOfferedNameStandsInTheRememberedProgramFolder)
{
    ASSERT_TRUE(kal::platform::SettingsStore().WriteString(names::SerializeFileDir, dir.path()));
    QString folder;
    QStringList selected;
    kal::testfakes::WhenDialog([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        folder = fd->directory().absolutePath();
        selected = fd->selectedFiles();
        d->reject();
    });
    EXPECT_TRUE(frame()->mfC_AskProgramFile(QStringLiteral("Pump.kal")).isEmpty());
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(QFileInfo(selected.front()).fileName(), QStringLiteral("Pump.kal"));
}
