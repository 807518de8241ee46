// Saving a program as a user does: the format a program read from an earlier
// file keeps, whether saved by the save question or by File Save, and what
// Save As offers and remembers.
#include "appstate/zntapp.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "shellstart.h"

#include "app/appshell.h"
#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "app/programdocs.h"
#include "editor/fbdview.h"
#include "editor/hmiview.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/sig.h"
#include "platform/compoundfile.h"
#include "platform/messageservice.h"
#include "platform/settings.h"
#include "platform/strings.h"

#include <QDir>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <set>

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
        answerSaveDialog();
    }
    void answerSaveDialog()
    {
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
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    void newProgram(int type) { ASSERT_TRUE(NewTestProgram(shell, type)); }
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
    CFBDView* view() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()); }
    CHMIView* schematicView() const { return qobject_cast<CHMIView*>(shell.mfpC_SchematicFrame()->widget()); }
    // A click on the main sheet's free space, as a hand makes it.
    void clickSheet(QPoint offset)
    {
        const DocRect base = fbd()->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
        QPoint at(base.left + offset.x(), base.top + offset.y());
        view()->mf_DocToClient(at);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    }
    void clickSchematic(QPoint offset)
    {
        CChildFrame* schematic = shell.mfpC_SchematicFrame();
        schematic->showNormal();
        frame()->mfpC_MdiArea()->setActiveSubWindow(schematic);
        const DocRect base = hmi()->mfpC_GetBaseRect()->mfC_GetRect();
        QPoint at(base.left + offset.x(), base.top + offset.y());
        schematicView()->mf_DocToClient(at);
        QTest::mouseClick(schematicView()->viewport(), Qt::LeftButton, {}, at);
    }
    // Arms a palette id through the main window's command routing, as its
    // button does.
    void arm(int paletteId) { frame()->mf_OnCommand(paletteId); }
    // The new items of `doc` that `act` made.
    std::vector<CZNTBlockItem*> madeBy(CZNTDoc* doc, const std::function<void()>& act)
    {
        std::set<int> before;
        for (const auto& e : *doc->mf_GetBlockItemsMap())
            before.insert(e.key);
        act();
        std::vector<CZNTBlockItem*> made;
        for (const auto& e : *doc->mf_GetBlockItemsMap())
            if (!before.count(e.key))
                made.push_back(e.value);
        return made;
    }
    // Save As into `path` with the file type `type`.
    bool saveAs(const QString& path, int type)
    {
        nextPath = path;
        nextType = type;
        return shell.OnFileSaveAs();
    }
    // A signal put straight into the main sheet.
    CZNTBlockItem* addSignal(unsigned letter, unsigned number)
    {
        auto* sig = new CZNTSig(QPoint(200, 300), "INPUT S", letter, number, 0, 0, fbd());
        const int id = fbd()->mfi_CreateBlockItemsId(letter, number, nullptr);
        sig->mf_SetId(id);
        sig->mf_SetWndId(0);
        sig->mf_CreatePins();
        EXPECT_TRUE(fbd()->mf_AddBlockItem(id, sig));
        return sig;
    }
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

// A program saved in an earlier format and opened again has its title block
// over its frame's left edge where it stood, whichever series it was made
// for (a second-series one becomes one for the first series).
TEST_F(ProgramSavingTest, AProgramSavedInAnEarlierFormatKeepsItsTitleBlockOverItsFrame)
{
    const auto main = [this] { return fbd()->mfpC_GetFBDWindow(0); };
    for (const int type : {0, 3})
        for (const int format : {3, 2}) {
            SCOPED_TRACE(testing::Message() << "controller type " << type << ", file type " << format);
            newProgram(type);
            const QString path = dir.filePath(QStringLiteral("old%1%2.kal").arg(type).arg(format));
            nextPath = path;
            nextType = format;
            ASSERT_TRUE(shell.OnFileSaveAs());
            const DocRect saved = main()->mfpC_GetTitleRect()->mfC_GetRect();
            shell.OnFileClose();
            ASSERT_TRUE(shell.OpenDocumentFile(path));
            const DocRect title = main()->mfpC_GetTitleRect()->mfC_GetRect();
            EXPECT_EQ(title.left, main()->mfpC_GetBaseRect()->mfC_GetRect().left);
            EXPECT_EQ(title.left, saved.left);
            EXPECT_EQ(title.top, saved.top);
            EXPECT_EQ(title.bottom, saved.bottom);
            CloseTestProgram(shell);
        }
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

// Opening another program asks about the edited one; Yes writes it onto its
// own file, in the format it was read in, without asking where: however the
// program had been opened and whichever version wrote its file.
TEST_F(ProgramSavingTest, YesBeforeAnotherProgramOpensWritesTheEditedOneWhereItCameFrom)
{
    struct Case {
        const char* how;
        qint32 version; // of the edited program's file
        std::function<void(CZNTAppShell&, CMainFrame*, const QString&)> open;
    };
    const Case cases[] = {
        {"File Open", 350,
         [](CZNTAppShell&, CMainFrame* f, const QString& path) {
             f->mfn_AskOpenPath = [path](const QString&) { return path; };
             f->mf_OnCommand(kal::app::cmd::FileOpen);
         }},
        {"File Open, a file of an earlier version", 250,
         [](CZNTAppShell&, CMainFrame* f, const QString& path) {
             f->mfn_AskOpenPath = [path](const QString&) { return path; };
             f->mf_OnCommand(kal::app::cmd::FileOpen);
         }},
        {"the recent-file list", 350,
         [](CZNTAppShell&, CMainFrame* f, const QString&) { f->mf_OnCommand(kal::app::cmd::FileMru1); }},
        // Start-up makes the base folder current once the named file is open.
        {"the command line, a name in the file's folder", 350,
         [this](CZNTAppShell& s, CMainFrame*, const QString& path) {
             s.ExitInstance();
             QDir::setCurrent(QFileInfo(path).absolutePath());
             CZNTAppShell::Options options;
             options.showSplash = false;
             options.showMaximized = false;
             ASSERT_TRUE(s.InitInstance({QFileInfo(path).fileName()}, options));
             answerSaveDialog();
         }},
    };
    const QString other = dir.filePath(QStringLiteral("other.kal"));
    newProgram(0);
    ASSERT_TRUE(saveAs(other, 1));
    shell.OnFileClose();
    const QString home = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString edited = c.version == 350 ? dir.filePath(QStringLiteral("edited.kal"))
                                                : version200File(QStringLiteral("earlier.kal"), c.version);
        if (c.version == 350) {
            newProgram(0);
            ASSERT_TRUE(saveAs(edited, 1));
            shell.OnFileClose();
        }
        // The recent-file list names the edited program's file first.
        ASSERT_TRUE(shell.OpenDocumentFile(other));
        shell.OnFileClose();
        ASSERT_TRUE(shell.OpenDocumentFile(edited));
        shell.OnFileClose();
        c.open(shell, frame(), edited);
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        // An edit by hand: a gate placed on the main sheet.
        arm(20400);
        clickSheet({150, 80});
        ASSERT_TRUE(fbd()->mfpC_GetBlockItem('B', 1));
        const QByteArray before = mfC_SavedContents(edited);
        const int dialogs = pathQuestions;
        messages.clear();
        messages.answer(kal::platform::IdYes);
        frame()->mfn_AskOpenPath = [other](const QString&) { return other; };
        frame()->mf_OnCommand(kal::app::cmd::FileOpen);
        QDir::setCurrent(home);
        EXPECT_EQ(messages.ids().value(0), 61699u);
        EXPECT_EQ(pathQuestions, dialogs) << "no Save As";
        EXPECT_NE(mfC_SavedContents(edited), before) << "the edited program went to its file";
        EXPECT_EQ(mfC_SavedVersions(edited).first, c.version == 350 ? 350 : 200);
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        EXPECT_EQ(QDir(QFileInfo(shell.mfC_ProgramPath()).absolutePath()), QDir(dir.path()));
        EXPECT_EQ(QFileInfo(shell.mfC_ProgramPath()).fileName(), QStringLiteral("other.kal"));
        shell.OnFileClose();
    }
}

// The special signals of the 12-input, 8-output controller cannot stay in an
// earlier format: taking them out makes the program one for the smallest
// controller, in memory and in the file, by Save As and by a plain Save.
TEST_F(ProgramSavingTest, DroppingThe12x8SpecialSignalsMakesTheProgramOneForTheSmallestController)
{
    for (const int type : {1, 2}) {
        for (const bool plainSave : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (plainSave ? ", plain Save" : ", Save As"));
            newProgram(type);
            const QString path = dir.filePath(QStringLiteral("m6-%1-%2.kal").arg(type).arg(plainSave));
            if (plainSave) {
                // Written as "Version V1.50" while nothing had to go.
                ASSERT_TRUE(saveAs(path, 3));
                ASSERT_EQ(fbd()->mfui_GetTargetPLC(), type);
            }
            addSignal('M', 6);
            fbd()->SetModifiedFlag(true);
            messages.clear();
            messages.answer(kal::platform::IdYes);
            messages.answer(kal::platform::IdYes);
            ASSERT_TRUE(plainSave ? shell.OnFileSave() : saveAs(path, 3));
            EXPECT_EQ(messages.ids(), (QList<unsigned>{61534, 33052}));
            EXPECT_FALSE(fbd()->mfpC_GetBlockItem('M', 6));
            EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 0) << "the document";
            EXPECT_EQ(frame()->mfi_FrontControllerType(), 0) << "the main window";
            EXPECT_EQ(frame()->mfi_PaletteSeries(), 0);
            shell.OnFileClose();
            ASSERT_TRUE(shell.OpenDocumentFile(path));
            EXPECT_EQ(fbd()->mfr_ProgramData().mi_FileVersion, 200);
            EXPECT_EQ(fbd()->mfui_GetTargetPLC(), 0) << "the file";
            EXPECT_EQ(frame()->mfi_FrontControllerType(), 0) << "the main window";
            shell.OnFileClose();
        }
    }
}

// The two ASI status bits are the controller's system markers M06 and M07,
// whether placed on the main sheet or on the schematic; as such an earlier
// format asks about them before they go.
TEST_F(ProgramSavingTest, TheAsiStatusButtonsPlaceMarkersThatAnEarlierFormatAsksAbout)
{
    newProgram(2);
    arm(20221);
    const auto onSheet = madeBy(fbd(), [this] { clickSheet({200, 100}); });
    ASSERT_EQ(onSheet.size(), 1u);
    EXPECT_EQ(onSheet[0]->mfC_GetIconName(), QByteArray("ASI STATUS 1"));
    EXPECT_EQ(onSheet[0]->mfui_GetDeviceLetter(), unsigned('M'));
    EXPECT_EQ(onSheet[0]->mfui_GetDeviceNo(), 6u);
    arm(20222);
    const auto onSchematic = madeBy(hmi(), [this] { clickSchematic({150, 100}); });
    ASSERT_EQ(onSchematic.size(), 1u);
    EXPECT_EQ(onSchematic[0]->mfui_GetDeviceLetter(), unsigned('M'));
    EXPECT_EQ(onSchematic[0]->mfui_GetDeviceNo(), 7u);

    const QString path = dir.filePath(QStringLiteral("asi.kal"));
    messages.clear();
    messages.answer(kal::platform::IdYes);
    messages.answer(kal::platform::IdNo);
    EXPECT_FALSE(saveAs(path, 3));
    EXPECT_EQ(messages.ids(), (QList<unsigned>{61534, 33052}));
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem('M', 6)) << "No keeps them";
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace

namespace {

// A new program saved by Yes to the save question goes where the save dialog
// says, and the recent-file list names it as after Save As.
TEST_F(ProgramSavingTest, ANewProgramSavedByTheSaveQuestionJoinsTheRecentList)
{
    newProgram(0);
    arm(20400);
    clickSheet({150, 80});
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem('B', 1));
    nextPath = dir.filePath(QStringLiteral("closed.kal"));
    nextType = 1;
    messages.clear();
    messages.answer(kal::platform::IdYes);
    shell.OnFileClose();
    EXPECT_EQ(messages.ids().value(0), 61699u);
    EXPECT_EQ(pathQuestions, 1);
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(mfC_SavedVersions(nextPath).first, 350);
    ASSERT_FALSE(shell.mfC_RecentFiles().files().isEmpty());
    EXPECT_EQ(shell.mfC_RecentFiles().at(0), QFileInfo(nextPath).absoluteFilePath());
}

} // namespace

namespace {

// A plain Save that is refused at the question about the 12-input, 8-output
// controller's special signals leaves the format the program was saved in:
// once they are gone, the next Save writes "Version V1.**" again.
TEST_F(ProgramSavingTest, ANoToTheSpecialSignalsKeepsTheChosenEarlierFormat)
{
    newProgram(1);
    const QString path = dir.filePath(QStringLiteral("v1.kal"));
    ASSERT_TRUE(saveAs(path, 2));
    ASSERT_EQ(mfC_SavedVersions(path).first, 101);
    CZNTBlockItem* m6 = addSignal('M', 6);
    fbd()->SetModifiedFlag(true);
    messages.clear();
    messages.answer(kal::platform::IdYes);
    messages.answer(kal::platform::IdNo);
    EXPECT_FALSE(shell.OnFileSave());
    EXPECT_EQ(messages.ids(), (QList<unsigned>{61534, 33052}));
    ASSERT_EQ(fbd()->mfpC_GetBlockItem('M', 6), m6) << "No keeps them";
    fbd()->mf_RemoveBlockItem(m6->mfi_GetId());
    delete m6;
    messages.clear();
    ASSERT_TRUE(shell.OnFileSave());
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(mfC_SavedVersions(path).first, 101);
}

} // namespace

namespace {

// The save dialog offers a new program's name without its extension, from
// Save As and from the save question alike.
TEST_F(ProgramSavingTest, ANewProgramIsOfferedItsNameWithoutTheExtension)
{
    const QString untitled = kal::platform::LoadString(13160);
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "the save question" : "Save As");
        newProgram(0);
        fbd()->SetModifiedFlag(true);
        offeredName.clear();
        nextPath.clear(); // the dialog is cancelled
        messages.clear();
        messages.answer(kal::platform::IdYes);
        if (question)
            shell.OnFileClose();
        else
            EXPECT_FALSE(shell.OnFileSaveAs());
        EXPECT_EQ(offeredName, untitled);
        ASSERT_TRUE(shell.mfb_IsProgramOpen()) << "a cancelled dialog keeps the program";
        fbd()->SetModifiedFlag(false);
        hmi()->SetModifiedFlag(false);
        shell.OnFileClose();
    }
}

} // namespace
