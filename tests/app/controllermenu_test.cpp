// The controller commands chosen from the main window's Controller menu, with
// the real password, option and diagnosis dialogs answered by mouse and keys.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/testservices.h"
#include "model/messages.h"
#include "online/onlineuiimpl.h"
#include "online/relfileinfo.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace kal::app;

namespace {

class ControllerMenu : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        // The folder of kept copies is emptied first, so that counts and file lists start from
        // nothing in each test.
        QDir(kal::platform::relDir()).removeRecursively();
        dialogs = std::make_unique<CZNTOnlineUiImpl>(shell.mfpC_MainFrame());
        shell.mfr_Services().mp_OnlineUi = dialogs.get();
        collected.emplace(shell.mfr_Services(), notices);
        exec = CZNTOnlineUiImpl::ms_Exec;
        // Takes over from the function that runs a dialog. It shows the dialog, fills in the
        // password if it is the one asking, and clicks OK once. The click is handled before
        // mouseClick returns, so the result can be read straight away.
        CZNTOnlineUiImpl::ms_Exec = [this](QDialog& d) {
            shown << d.objectName();
            d.show();
            if (d.objectName() == "IDD_1299")
                QTest::keyClicks(d.findChild<QLineEdit*>("IDC_8218"), typedPassword);
            if (d.objectName() == "IDD_1278")
                diagnosisVersion = d.findChild<QLabel*>("IDC_8191")->text();
            QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return d.result();
        };
    }
    void TearDown() override
    {
        // The hook is static and holds this fixture, so the earlier one must come back before the
        // fixture goes. The services are likewise pointed away from `dialogs` before it is
        // destroyed.
        CZNTOnlineUiImpl::ms_Exec = exec;
        shell.mfr_Services().mp_OnlineUi = &ui;
        collected.reset();
        ControllerShell::TearDown();
    }

    // Opens the Controller menu on the menu bar and chooses the command's item.
    void choose(int id)
    {
        QMenuBar* bar = shell.mfpC_MainFrame()->menuBar();
        QAction* item = action(id);
        QMenu* menu = nullptr;
        // The menu is found by the item it contains, not by its title, so the test does not depend
        // on the menu's text or place.
        for (QAction* top : bar->actions())
            if (top->menu() && top->menu()->actions().contains(item))
                menu = top->menu();
        ASSERT_TRUE(menu) << id;
        // The item's state is brought up to date before it is checked, because Return on a
        // disabled item would choose nothing.
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
        ASSERT_TRUE(item->isEnabled()) << id;
        menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
        ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }));
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    QString relName() const
    {
        // The name is worked out from the program's six-byte time stamp at the moment of the call,
        // so it follows the program as it then stands.
        quint8 stamp[6];
        fbd()->mf_GetTimeStamp(stamp);
        return RelocationName(stamp);
    }
    int count(const QString& name) const
    {
        // Starting at -1 keeps a count that was not filled in from passing for a real 0.
        int n = -1;
        CZNTRelFileInfo(kal::platform::relDir()).mfb_ReadCount(name, n);
        return n;
    }

    std::unique_ptr<CZNTOnlineUiImpl> dialogs;
    std::function<int(QDialog&)> exec;
    QStringList shown;
    QStringList notices;
    std::optional<CollectedNotices> collected;
    QString typedPassword = QStringLiteral("77");
    QString diagnosisVersion;
};

} // namespace

TEST_F(ControllerMenu, WriteAsksThePasswordThenTheOptionsAndKeepsOneCopy)
{
    // The controller's password equals the default in typedPassword, so the hook's answer is the
    // right one.
    setPassword(77);
    choose(cmd::WriteToController);
    EXPECT_EQ(shown, (QStringList{"IDD_1299", "IDD_1282"})) << "the controller's password first";
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(notices, QStringList{kal::platform::LoadString(13195)}) << "the success notice";
    const QString name = relName();
    const QString dir = kal::platform::relDir() + QLatin1Char('/');
    EXPECT_TRUE(QFile::exists(dir + name));
    EXPECT_TRUE(QFile::exists(dir + RelocationMapName(name)));
    EXPECT_EQ(count(name), 1);

    shown.clear();
    choose(cmd::WriteToController);
    EXPECT_EQ(shown, QStringList{"IDD_1282"}) << "the link remembers the password";
    // Writing the same program again leaves the count at 1: one controller holds it, however often
    // it was written.
    EXPECT_EQ(count(name), 1);

    // Clearing takes the count from 1 to 0, and with that the kept file is deleted as well.
    choose(cmd::ClearController);
    EXPECT_EQ(count(name), 0);
    EXPECT_FALSE(QFile::exists(dir + name));
}

TEST_F(ControllerMenu, AWrongPasswordWritesNothing)
{
    setPassword(77);
    typedPassword = QStringLiteral("78");
    choose(cmd::WriteToController);
    // The options dialog is missing from the list: the command stops at the refused password, and
    // no copy is kept.
    EXPECT_EQ(shown, QStringList{"IDD_1299"});
    EXPECT_EQ(messages.ids(), QList<unsigned>{13239});
    EXPECT_TRUE(QDir(kal::platform::relDir()).entryList(QDir::Files).isEmpty());
}

TEST_F(ControllerMenu, DiagnosisShowsWhatTheControllerReports)
{
    choose(cmd::Diagnosis);
    EXPECT_EQ(shown, QStringList{"IDD_1278"});
    EXPECT_EQ(diagnosisVersion, QStringLiteral(" 1.35"));
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(ControllerMenu, VerifySaysWhetherTheControllerHoldsTheProgram)
{
    // A delay wired to input 1 gives the program a parameter that can be changed without touching
    // its structure.
    auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 200), 1, fbd()), 1);
    delay->mf_SetParams({{12, 0, 3}, {}});
    kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, delay, 0);
    fbd()->mf_SetUserPassword(321);
    choose(cmd::WriteToController);
    ASSERT_EQ(notices.size(), 1) << "written";

    // The changes act on one program, one after the other, while the controller keeps what was
    // written above. Each case therefore starts from what the case before left behind.
    struct Case {
        const char* what;
        std::function<void()> change;
        unsigned shown;
    } cases[] = {
        {"the same program", [] {}, 13181},
        {"a changed delay", [&] { delay->mf_SetParams({{13, 0, 3}, {}}); }, 13182},
        {"another password", [&] {
             // The delay goes back from 13 to the written 12 first. The password, now 654 instead
             // of 321, is then the one difference left to find.
             delay->mf_SetParams({{12, 0, 3}, {}});
             fbd()->mf_SetUserPassword(654);
         }, 13228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        messages.clear();
        choose(cmd::VerifyController);
        EXPECT_EQ(messages.ids(), QList<unsigned>{c.shown});
    }
}
