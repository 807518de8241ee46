// The user-function palette loads the library catalogue when the User
// button is pressed: which functions get a button and the command ids they
// take, and a later load forgets the functions that left the catalogue but
// keeps the program's user signals.
#include "common/testshell.h"

#include "app/appshell.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "app/userfunccatalog.h"
#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "common/stateguard.h"
#include "common/testhome.h"
#include "common/userinput.h"
#include "model/accusiginfo.h"
#include "model/doc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One button of the catalogue to be written. The name serves twice, as the ButtonN value and as
// the base name of the function's file; with ruf false the catalogue lists a function that gets no
// file.
struct CatalogEntry {
    QByteArray name;
    bool ruf = true;
    QByteArray off = "NULL", on = "NULL";
    // Zero and above are written out as the controller type; a negative value leaves the whole
    // line out of the catalogue.
    int controllerType = -1; // -1: no key
};

class UserFuncPaletteLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(StartPlainTestShell(shell));
        shell.mfpC_MainFrame()->resize(1200, 900);
        // QFile does not create missing folders, so without this the files writeCatalog opens for
        // writing would fail.
        QDir().mkpath(theApp().userFuncDir());
        QDir().mkpath(theApp().bitmapDir());
    }
    void TearDown() override
    {
        CloseTestProgram(shell);
        shell.ExitInstance();
    }
    // Writes the catalogue and the function files it names. A count of -1 takes the number of
    // entries; another value lets the header disagree with the list. Files from an earlier call
    // are not removed, so a test that drops a function deletes its file itself. A failed ASSERT
    // leaves only this helper, not the test.
    void writeCatalog(const std::vector<CatalogEntry>& entries, int count = -1)
    {
        QByteArray text = "[Button Info]\r\n";
        text += "Button Count=" + QByteArray::number(count < 0 ? int(entries.size()) : count) + "\r\n";
        int n = 0;
        for (const CatalogEntry& e : entries) {
            // Keys count from 1: the first entry gives Button1, BitmapOff1 and BitmapOn1.
            ++n;
            const QByteArray N = QByteArray::number(n);
            text += "Button" + N + "=" + e.name + "\r\n";
            text += "BitmapOff" + N + "=" + e.off + "\r\n";
            text += "BitmapOn" + N + "=" + e.on + "\r\n";
            if (e.controllerType >= 0)
                text += "Controller Type" + N + "=" + QByteArray::number(e.controllerType) + "\r\n";
            if (e.ruf && !e.name.isEmpty()) {
                QFile f(theApp().userFuncDir() + QStringLiteral("/") + QString::fromLatin1(e.name) + QStringLiteral(".ruf"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("x");
            }
        }
        QFile f(theApp().userFuncDir() + QStringLiteral("/UserFunc.inf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    void pressUser()
    {
        kal::testfakes::Click(shell.mfpC_MainFrame()->mfpC_SelectorButton(kal::app::cmd::SelectUser));
        // Lets events queued by the click run before the test looks at the result.
        QApplication::processEvents();
    }
    // The palette's items as key to (command id, name), so that a whole load compares in one step;
    // each item's kind is checked on the way.
    std::map<int, std::pair<int, QByteArray>> items() const
    {
        std::map<int, std::pair<int, QByteArray>> out;
        for (const auto& [key, e] : shell.mfpC_MainFrame()->mfC_UserFuncItems()) {
            EXPECT_EQ(e.mi_Kind, 0);
            out[key] = {e.mw_CommandId, e.mC_Name};
        }
        return out;
    }
    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }
    CZNTDoc* program() const { return shell.mfpC_Program()->mfpC_FbdDoc(); }

    StateGuard guard;
    TestHome home;
    CZNTAppShell shell;
};

} // namespace

TEST_F(UserFuncPaletteLoad, AFunctionWithoutItsFileUsesUpAnIdButGetsNoButton)
{
    // BETA is second and has no file: its id 20502 is passed over, so GAMMA takes 20503 while its
    // item key is still 2.
    writeCatalog({{"ALPHA"}, {"BETA", false}, {"GAMMA"}});
    ASSERT_TRUE(NewTestProgram(shell, 3));
    pressUser();
    EXPECT_EQ(frame()->mb_UserPaletteActive, 1);
    EXPECT_EQ(frame()->mb_UserPaletteLoaded, 1);
    EXPECT_EQ(frame()->mb_ScrollToEnd, 1);
    const std::map<int, std::pair<int, QByteArray>> expected{{1, {20501, "ALPHA"}}, {2, {20503, "GAMMA"}}};
    EXPECT_EQ(items(), expected);
    EXPECT_EQ(frame()->mfr_PaletteRanges().mi_UserFuncCount, 2);
    EXPECT_EQ(frame()->mfr_PaletteRanges().mi_UserFuncBarFirst, 0);
    // Each function with a button also has an entry in the program under the same id.
    for (auto [id, name] : {std::pair{20501, "ALPHA"}, std::pair{20503, "GAMMA"}}) {
        CZNTAccUSigInfo* info = program()->mfpC_GetAccUSigInfo(quint16(id));
        ASSERT_TRUE(info) << id;
        EXPECT_EQ(info->mC_Name, QByteArray(name));
        EXPECT_EQ(info->mi_Kind, 3);
        EXPECT_EQ(info->mi_Flag, 1);
    }
    EXPECT_FALSE(program()->mfpC_GetAccUSigInfo(20502));
    EXPECT_EQ(frame()->mfC_PageButtons(ZNTPaletteBar::UserFunction).size(), 2u);
    // Two functions fit one page: the scroller is off.
    EXPECT_FALSE(frame()->mfpC_Trackbar()->isEnabled());

    // The catalogue changes (GAMMA unregistered): the next load forgets it.
    writeCatalog({{"ALPHA"}});
    // The shorter catalogue left GAMMA's file in place, so it goes by hand.
    QFile::remove(theApp().userFuncDir() + QStringLiteral("/GAMMA.ruf"));
    // With the flag still set the press would count the palette as loaded; clearing it asks for a
    // new read.
    frame()->mb_UserPaletteLoaded = 0;
    pressUser();
    EXPECT_EQ(items(), (std::map<int, std::pair<int, QByteArray>>{{1, {20501, "ALPHA"}}}));
    EXPECT_FALSE(program()->mfpC_GetAccUSigInfo(20503));
    EXPECT_EQ(frame()->mfr_PaletteRanges().mi_UserFuncCount, 1);

    // Another program: the catalogue is read again at the next User.
    CloseTestProgram(shell);
    ASSERT_TRUE(NewTestProgram(shell, 3));
    EXPECT_EQ(frame()->mb_UserPaletteLoaded, 0);
}

TEST_F(UserFuncPaletteLoad, AUserSignalsEntryStaysAndFunctionsNumberAfterIt)
{
    ASSERT_TRUE(NewTestProgram(shell, 3));
    // The signal holds 20504, so ALPHA gets 20505: numbering goes on after the signal's id and
    // does not fill the free 20501 to 20503.
    ASSERT_TRUE(program()->mfb_AddAccUSigInfo(20504, 0, 0, "MYSIG"));
    writeCatalog({{"ALPHA"}, {"BETA"}});
    pressUser();
    const std::map<int, std::pair<int, QByteArray>> expected{{1, {20505, "ALPHA"}}, {2, {20506, "BETA"}}};
    EXPECT_EQ(items(), expected);
    // The second load must give the same ids, which shows that the functions of the first one do
    // not push the numbers further up.
    frame()->mb_UserPaletteLoaded = 0;
    pressUser();
    ASSERT_TRUE(program()->mfpC_GetAccUSigInfo(20504));
    EXPECT_EQ(program()->mfpC_GetAccUSigInfo(20504)->mC_Name, QByteArray("MYSIG"));
    EXPECT_EQ(items(), expected);
}
