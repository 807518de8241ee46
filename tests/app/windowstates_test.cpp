// The program's windows keep how they show and where they lie when restored
// over File > Save, File > Save As, the stored copy a write makes, File >
// Open and a read that takes the stored copy: the schematic's, the main
// sheet's and the user functions' sheets' windows, each normal, minimised,
// maximised or closed.
#include "readbackshell.h"
#include "sheetcontent.h"

#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "common/savereopen.h"
#include "model/hmidoc.h"
#include "online/relfileinfo.h"

#include <QMdiArea>
#include <QTemporaryDir>

#include <array>
#include <vector>

using namespace kal::app;

// Rectangles in failures read as the user sees them.
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << '(' << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

namespace {

enum Shown { Max = 0, Min = 1, Normal = 2, Closed = 3 };

// The schematic's window, the main sheet's, a user function's sheet's and a
// registered user function's sheet's.
constexpr int kWindows = 4;
using States = std::array<int, kWindows>;

struct Arrangement {
    const char* name;
    States left;   // as the user leaves them
    States opened; // as an opening shows them
};

// The main sheet's window always opens shown: maximised when a sheet's
// window was saved maximised, else normal. Closing it closes the sub-sheets'
// windows with it.
const Arrangement kArrangements[] = {
    {"main maximised, a sub-sheet closed", {Normal, Max, Closed, Normal}, {Normal, Max, Closed, Normal}},
    {"sub-sheet maximised", {Normal, Normal, Max, Closed}, {Normal, Normal, Max, Closed}},
    {"registered function's sheet maximised", {Closed, Normal, Normal, Max}, {Closed, Normal, Normal, Max}},
    {"schematic maximised", {Max, Normal, Closed, Normal}, {Max, Normal, Closed, Normal}},
    {"minimised", {Min, Normal, Min, Closed}, {Min, Normal, Min, Closed}},
    {"main minimised", {Normal, Min, Normal, Closed}, {Normal, Normal, Normal, Closed}},
    {"all normal", {Normal, Normal, Normal, Normal}, {Normal, Normal, Normal, Normal}},
    {"schematic maximised, diagram closed", {Max, Closed, Closed, Closed}, {Max, Normal, Closed, Closed}},
};

// Each window's own place when shown normal.
const std::array<QRect, kWindows> kPlaces{QRect(10, 15, 420, 300), QRect(60, 40, 480, 330), QRect(130, 90, 400, 260),
                                          QRect(200, 120, 380, 280)};

class WindowStates : public ReadBackShell {
protected:
    void SetUp() override
    {
        ReadBackShell::SetUp();
        shell.mfpC_MainFrame()->show();
        sub = PutUserFunc(shell, *fbd(), QPoint(300, 100));
        registered = PutUserFunc(shell, *fbd(), QPoint(300, 250), 0, "PUMP");
    }
    CChildFrame* frame(int window) const
    {
        switch (window) {
        case 0: return shell.mfpC_SchematicFrame();
        case 1: return shell.mfpC_FbdFrame(0);
        case 2: return shell.mfpC_FbdFrame(sub);
        default: return shell.mfpC_FbdFrame(registered);
        }
    }
    QMdiArea* area() const { return shell.mfpC_MainFrame()->mfpC_MdiArea(); }
    // The user places every window, then closes, minimises and maximises
    // them as the arrangement says; the maximised one is the one in front.
    void arrange(const States& states)
    {
        for (int w = 0; w < kWindows; ++w) {
            frame(w)->showNormal();
            frame(w)->setGeometry(kPlaces[size_t(w)]);
        }
        QApplication::processEvents();
        for (int s : {Closed, Min, Max})
            for (int w = 0; w < kWindows; ++w)
                if (states[size_t(w)] == s) {
                    if (s == Closed)
                        frame(w)->close();
                    else if (s == Min)
                        frame(w)->showMinimized();
                    else {
                        frame(w)->showMaximized();
                        area()->setActiveSubWindow(frame(w));
                    }
                }
        QApplication::processEvents();
    }
    States shownStates() const
    {
        States shown{};
        for (int w = 0; w < kWindows; ++w)
            shown[size_t(w)] = frame(w) ? frame(w)->mfi_ShowState() : -1;
        return shown;
    }
    // The window in front shows maximised when one does.
    void expectShown(const States& states)
    {
        QApplication::processEvents();
        EXPECT_EQ(shownStates(), states);
        for (int w = 0; w < kWindows; ++w)
            if (states[size_t(w)] == Max) {
                EXPECT_EQ(area()->activeSubWindow(), frame(w)) << w;
            }
    }
    // Every window, shown normal, lies where the user placed it. The
    // maximised one is restored first: a window shown while it is in front
    // would take its place maximised.
    void expectPlaces()
    {
        for (int w = 0; w < kWindows; ++w)
            if (frame(w)->isMaximized())
                frame(w)->showNormal();
        for (int w = 0; w < kWindows; ++w) {
            frame(w)->showNormal();
            QApplication::processEvents();
            EXPECT_EQ(frame(w)->geometry(), kPlaces[size_t(w)]) << w;
        }
    }
    void command(int id)
    {
        messages.clear();
        action(id)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().first();
    }
    QString copyPath() const
    {
        quint8 stamp[6];
        fbd()->mf_GetTimeStamp(stamp);
        return kal::platform::relDir() + QLatin1Char('/') + RelocationName(stamp);
    }
    void closeUnasked()
    {
        for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
            doc->SetModifiedFlag(false);
        shell.OnFileClose();
    }

    int sub = 0;
    int registered = 0;
};

// Saved and opened again, round after round: the windows stay as they are
// while saving and come back as they were, each in its own place.
TEST_F(WindowStates, SavingAndOpeningKeepEveryWindowAsItWas)
{
    QTemporaryDir dir;
    shell.mfpC_MainFrame()->mfn_AskSaveType = [] { return 1; };
    const QString path = dir.filePath(QStringLiteral("pump.kal"));
    shell.mfpC_MainFrame()->mfn_AskSavePath = [path](const QString&, const QString&) { return path; };
    for (const Arrangement& a : kArrangements) {
        SCOPED_TRACE(a.name);
        arrange(a.left);
        command(cmd::FileSaveAs);
        expectShown(a.left);
        command(cmd::FileSave);
        expectShown(a.left);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            shell.OnFileClose();
            ASSERT_TRUE(shell.OpenDocumentFile(path));
            expectShown(a.opened);
            EXPECT_EQ(shell.mfpC_MainFrame()->windowTitle().toStdString(), "MORVIK KALDOR - Software - pump.kal");
            command(cmd::FileSave);
            expectShown(a.opened);
        }
        expectPlaces();
        closeUnasked();
        ASSERT_TRUE(NewTestProgram(shell, 0));
        sub = PutUserFunc(shell, *fbd(), QPoint(300, 100));
        registered = PutUserFunc(shell, *fbd(), QPoint(300, 250), 0, "PUMP");
    }
}

// Written with its stored copy: the windows stay as they are while the copy
// is written, and a read that takes the copy, or File > Open of it, shows
// them as they were.
TEST_F(WindowStates, TheStoredCopyKeepsEveryWindowAsItWas)
{
    for (const Arrangement& a : kArrangements) {
        SCOPED_TRACE(a.name);
        arrange(a.left);
        command(cmd::WriteToController);
        expectShown(a.left);
        const QString copy = copyPath();
        ASSERT_TRUE(QFile::exists(copy));
        closeUnasked();

        command(cmd::ReadFromController);
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
        EXPECT_TRUE(shown.isEmpty()) << "read with the stored copy";
        expectShown(a.opened);
        expectPlaces();
        closeUnasked();

        ASSERT_TRUE(shell.OpenDocumentFile(copy));
        expectShown(a.opened);
        expectPlaces();
        closeUnasked();
        QDir(kal::platform::relDir()).removeRecursively();
        ASSERT_TRUE(NewTestProgram(shell, 0));
        sub = PutUserFunc(shell, *fbd(), QPoint(300, 100));
        registered = PutUserFunc(shell, *fbd(), QPoint(300, 250), 0, "PUMP");
    }
}

// Saved as "Version V1.50", the windows stay as they are too.
TEST_F(WindowStates, SavingInAnEarlierFormatKeepsEveryWindowAsItIs)
{
    QTemporaryDir dir;
    const States left{Normal, Max, Closed, Normal};
    arrange(left);
    ASSERT_TRUE(SaveAsVersion(shell, dir.filePath(QStringLiteral("v150.kal")), 3));
    expectShown(left);
}

} // namespace
