// Saving a program as a user does: the format a program read from an earlier
// file keeps, whether saved by the save question or by File Save, and what
// Save As offers and remembers.
#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "shellstart.h"

#include "app/appshell.h"
#include "app/mainframe.h"
#include "app/programdocs.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "platform/compoundfile.h"
#include "platform/messageservice.h"
#include "platform/settings.h"
#include "platform/strings.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using kal::platform::CompoundFile;
using kal::testfakes::ScriptedMessages;

namespace {

QByteArray mfC_SavedContents(const QString& path)
{
    CompoundFile file;
    if (!file.Open(path))
        return {};
    return file.stream(QStringLiteral("Contents"));
}

// The file's version and writer version.
std::pair<int, int> mfC_SavedVersions(const QString& path)
{
    const QByteArray bytes = mfC_SavedContents(path);
    if (bytes.size() < 8)
        return {-1, -1};
    return {qFromLittleEndian<qint32>(bytes.constData()), qFromLittleEndian<qint32>(bytes.constData() + 4)};
}

// Rewrites the file's stream with `edit` applied.
bool mfb_EditSavedContents(const QString& path, const std::function<void(QByteArray&)>& edit)
{
    CompoundFile file;
    if (!file.Open(path))
        return false;
    QByteArray bytes = file.stream(QStringLiteral("Contents"));
    edit(bytes);
    return file.setStream(QStringLiteral("Contents"), bytes) && file.Save(path);
}

void mf_PatchSavedVersion(QByteArray& bytes, qint32 version) { qToLittleEndian(version, bytes.data()); }

class ProgramSavingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(mfb_StartTestShell(shell));
        frame()->mfn_AskSavePath = [this](const QString& folder, const QString& name) {
            ++pathQuestions;
            offeredFolder = folder;
            offeredName = name;
            return nextPath;
        };
        frame()->mfn_AskSaveType = [this] { return nextType; };
    }
    void TearDown() override
    {
        mf_CloseTestProgram(shell);
        shell.ExitInstance();
    }
    void newProgram(int type) { ASSERT_TRUE(mfb_NewTestProgram(shell, type)); }
    // A program file of version `version` in the version-200 layout.
    QString version200File(const QString& name, qint32 version)
    {
        newProgram(0);
        const QString path = dir.filePath(name);
        nextPath = path;
        nextType = 3;
        EXPECT_TRUE(shell.OnFileSaveAs());
        shell.OnFileClose();
        EXPECT_EQ(mfC_SavedVersions(path), std::make_pair(200, 200));
        EXPECT_TRUE(mfb_EditSavedContents(path, [version](QByteArray& b) { mf_PatchSavedVersion(b, version); }));
        return path;
    }
    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc()); }

    StateGuard guard;
    ScriptedMessages messages;
    QTemporaryDir dir;
    CZNTAppShell shell;
    QString nextPath;
    int nextType = 1;
    int pathQuestions = 0;
    QString offeredFolder, offeredName;
};

TEST_F(ProgramSavingTest, YesToTheSaveQuestionKeepsTheFormatTheProgramWasReadIn)
{
    const QString path = version200File(QStringLiteral("old.kal"), 250);
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    EXPECT_TRUE(hmi()->mfb_GetLoadedV200());
    fbd()->SetModifiedFlag(true);
    messages.clear();
    messages.answer(kal::platform::IdYes);
    shell.OnFileClose();
    EXPECT_TRUE(messages.ids().contains(61699u));
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(pathQuestions, 1); // only the file that made it
    EXPECT_EQ(mfC_SavedVersions(path), std::make_pair(200, 200));
}

TEST_F(ProgramSavingTest, SaveKeepsTheEarlierFormat)
{
    const QString path = version200File(QStringLiteral("old.kal"), 250);
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    fbd()->SetModifiedFlag(true);
    ASSERT_TRUE(shell.OnFileSave());
    EXPECT_EQ(pathQuestions, 1);
    EXPECT_EQ(mfC_SavedVersions(path), std::make_pair(200, 200));
}

TEST_F(ProgramSavingTest, SaveTitlesAndRemembersTheType)
{
    newProgram(4);
    kal::platform::SettingsStore().WriteInt(QStringLiteral("LastOrlanControllerType"), 9);
    const QString path = dir.filePath(QStringLiteral("plant.v2.kal"));
    nextPath = path;
    ASSERT_TRUE(shell.OnFileSaveAs());
    EXPECT_EQ(frame()->windowTitle(), kal::platform::LoadString(3) + QStringLiteral(" - plant.v2.kal"));
    EXPECT_EQ(fbd()->GetTitle(), kal::platform::LoadString(13132));
    EXPECT_EQ(hmi()->GetTitle(), kal::platform::LoadString(13133));
    quint32 last = 99;
    EXPECT_TRUE(kal::platform::SettingsStore().ReadInt(QStringLiteral("LastOrlanControllerType"), last));
    EXPECT_EQ(last, 4u);
    EXPECT_EQ(mfC_SavedVersions(path), std::make_pair(350, 350));

    // Save As asks again and offers the name up to its first dot.
    ASSERT_TRUE(shell.OnFileSaveAs());
    EXPECT_EQ(pathQuestions, 2);
    EXPECT_EQ(offeredName, QStringLiteral("plant"));
    EXPECT_EQ(QDir(offeredFolder), QDir(dir.path()));
    // Save onto the program's own file does not.
    ASSERT_TRUE(shell.OnFileSave());
    EXPECT_EQ(pathQuestions, 2);
}

} // namespace
