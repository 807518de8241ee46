// The wizard on the real main window: a first run on a new program from the
// Tools menu to Finish (output, function, condition, drive signal,
// parameters, trial run), the diagram it leaves and its file; a time switch
// made on the drive page; and a diagram the wizard cannot take over.
#include "app/appshell.h"
#include "appstate/commandids.h"
#include "app/controllertype.h"
#include "app/controllertypedlg.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "blocks/display/rtcrowdlgs.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/savereopen.h"
#include "common/userinput.h"
#include "sim/scan.h"
#include "sim/simport.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/services.h"
#include "platform/strings.h"
#include "shellstart.h"
#include "wizard/model/blockset.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizservices.h"
#include "wizard/trial/monitorworker.h"
#include "wizard/ui/autowizarddlg.h"
#include "wizard/ui/functionpages.h"
#include "wizard/ui/settingpage.h"
#include "wizard/ui/signalpages.h"
#include "wizard/ui/signaltabs.h"
#include "wizard/ui/simulatepage.h"
#include "wizard/ui/timeswitchtab.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>

using namespace kal::app;

namespace {

// Simulated time in milliseconds. It stands still until a test adds to it, however long the test
// really takes, and it is atomic so that a reader on another thread sees a whole value.
std::atomic<std::uint64_t> g_Clock{9'000'000};

// The Set Rule dialog has its own tests: here it answers "I01 on gives the
// output on".
struct ScriptedRules : CWizRuleEditing {
    // No dialog opens: the expression goes straight into the item, and the count lets a test check
    // how often the wizard asked for rules.
    bool mfb_EditRules(CWizBool* item, CWizCircuitMap*, QWidget*, bool& byLogic) override
    {
        byLogic = false;
        item->SetLogicalExp("4=0");
        ++runs;
        return true;
    }
    int runs = 0;
};

// Runs the event loop until the condition holds or the time is up. The condition is tested before
// the deadline, so one that already holds succeeds at once, even with no time left.
bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The text must match exactly and the first match wins; -1 means no such row.
int RowWithText(QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

class WizardRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so the tests can
        // rely on a started shell.
        ASSERT_TRUE(mfb_StartTestShell(shell));
        shell.mfpC_MainFrame()->resize(1024, 768);
        AnswerControllerType(shell, 0);
        // The wizard's rule editing now reaches the fixture's own object, whose count can still be
        // read after the wizard has closed.
        shell.mfr_Services().mp_RuleEditing = &rules;
        // The trial run's controller runs on the test's clock, and its
        // states come at the next poll: a short period keeps the waits for
        // them short.
        DestroySim();
        // The function reads the clock afresh at each call, so a test moves simulated time just by
        // adding to g_Clock.
        SimEngine().mf_SetTickSource([] { return g_Clock.load(); });
        CWizMonitorWorker::msi_PollMs = 10;
    }
    void TearDown() override
    {
        // The tick source and the poll period are set outside the fixture's own members, so they
        // are put back here; otherwise later tests in the same process would inherit them.
        DestroySim();
        SimEngine().mf_SetTickSource(nullptr);
        CWizMonitorWorker::msi_PollMs = CWizMonitorWorker::kPollMs;
    }
    // The document is looked up at each call, because closing and reopening a program leaves
    // earlier pointers stale. The result is null if the program's document is of another type.
    CFBDDoc* fbd() const { return dynamic_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    // The command creates the wizard itself, so the test finds it among the top-level windows.
    // Hidden ones are passed over: null means that no wizard is open.
    static CAutoWizardDlg* wizard()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<CAutoWizardDlg*>(w); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // This is a real click, so a disabled Next button ignores it and the wizard stays on its page.
    static void next(CAutoWizardDlg* w) { QTest::mouseClick(w->Button(CZNTWizardSheet::kNext), Qt::LeftButton); }
    // Runs the wizard command with `script` driving the open wizard.
    void runWizard(std::function<void(CAutoWizardDlg*)> script)
    {
        // The wizard runs inside the command, so code after trigger() would come too late to drive
        // it. The timer is started first and ticks in the wizard's own event loop, where it finds
        // the dialog and hands it to the script.
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CAutoWizardDlg* w = wizard();
            if (!w || ran)
                return;
            // The flag is set before the script starts, because the script runs the event loop
            // itself: a tick that comes during the script or after it returns without starting it
            // again.
            ran = true;
            script(w);
            // A failed assertion leaves the script early with the wizard still open. Rejecting it
            // lets the command return, so the test fails instead of hanging. The wizard is looked
            // up again because the script may have closed it.
            if (wizard())
                wizard()->reject();
        });
        poll.start();
        // Tools > the wizard, as the menu offers it on the first series.
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
        QAction* command = shell.mfpC_MainFrame()->mfpC_Action(cmd::FbdWizard);
        ASSERT_TRUE(command->isVisible());
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        // If no wizard came up, none of the script's checks ran, and this line is what reports it.
        EXPECT_TRUE(ran);
    }
    // On a terminal tab: the icon `icon` (empty: none) onto terminal `name`.
    static void putIcon(CTerminalTab* tab, const QString& icon, const QString& name)
    {
        // The icon is picked first, since the click on the terminal is what applies it. Without an
        // icon name only the terminal is chosen.
        if (!icon.isEmpty())
            kal::testfakes::ClickCell(tab->IconList(), RowWithText(tab->IconList(), icon));
        kal::testfakes::ClickCell(tab->TerminalList(), tab->RowOf(name));
        // Pending events are run so that the page and the wizard's buttons are up to date when the
        // caller checks them.
        QApplication::processEvents();
    }

    // Page 1: O01; page 2: the delay; its condition: to the SET page.
    static CDriveSignalPage* toSetPage(CAutoWizardDlg* w)
    {
        // Each page is checked by its type before it is used, and an unexpected one gives null,
        // which the caller must test.
        auto* first = dynamic_cast<COutputSignalPage*>(w->GetCurrentPage());
        if (!first)
            return nullptr;
        putIcon(dynamic_cast<CTerminalTab*>(first->Tab(0)), QString(), QStringLiteral("O01"));
        next(w);
        auto* functions = dynamic_cast<CSelectFunctionPage*>(w->GetCurrentPage());
        if (!functions)
            return nullptr;
        // A check box reacts only on its mark and text, not on empty space to their right. The
        // click therefore goes 6 pixels from the left edge, at half height.
        QTest::mouseClick(functions->Box(3), Qt::LeftButton, {}, QPoint(6, functions->Box(3)->height() / 2));
        // Three steps follow: from the functions to page 3, from there to the condition page, as
        // the order page is passed over for a single function, and then to the SET page.
        next(w);
        next(w);
        next(w);
        return dynamic_cast<CDriveSignalPage*>(w->GetCurrentPage());
    }
    // Page 7: every function the arrow marks double-clicked in turn.
    static void setEveryFunction(CAutoWizardDlg* w)
    {
        auto* setting = dynamic_cast<CSettingFunctionPage*>(w->GetCurrentPage());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(setting, nullptr);
        CWizCircuitMap* circuit = w->GetDesignSet()->GetCircuitMap();
        // A double click that sets its function moves the arrow on, and no target is left at the
        // end. The guard stops after eight rounds, so an arrow that never moves fails the check
        // below instead of looping forever.
        for (int guard = 0; setting->Target() && guard < 8; ++guard) {
            CWizCircuitNode* node = nullptr;
            ASSERT_TRUE(circuit->FindNode(setting->Target(), node));
            QTest::mouseDClick(setting, Qt::LeftButton, {}, setting->Target()->GetItemRect(node->GetRect()).toQRect().center());
        }
        EXPECT_TRUE(w->Button(CZNTWizardSheet::kNext)->isEnabled());
    }

    CZNTAppShell shell;
    // Records the numbers of the messages shown, which the last test compares.
    kal::testfakes::ScriptedMessages messages;
    ScriptedRules rules;
};

TEST_F(WizardRun, FirstRunBuildsADelayedLampFromAPushSwitch)
{
    shell.OnFileNew();
    kal::testfakes::ScriptedDialogs dialogs;
    // This answers the delay's parameter dialog: 5 goes into the time field and Return accepts it.
    // The unit is a tenth of a second, so the delay is 0.5 s.
    dialogs.always = [](QDialog& d) {
        kal::testfakes::TypeInto(d, 1078, "5");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    // The numbers are taken from the wizard's items while it is open; after it has closed they
    // find the matching blocks in the diagram.
    int boolNumber = 0, delayNumber = 0;
    runWizard([&](CAutoWizardDlg* w) {
        using kal::platform::LoadString;
        // Page 1: the LIGHT icon onto O01.
        auto* first = dynamic_cast<COutputSignalPage*>(w->GetCurrentPage());
        ASSERT_NE(first, nullptr);
        // Next stays locked until an output is chosen, and the first page has nothing to go back
        // to.
        EXPECT_FALSE(w->Button(CZNTWizardSheet::kNext)->isEnabled());
        EXPECT_FALSE(w->Button(CZNTWizardSheet::kBack)->isEnabled());
        putIcon(dynamic_cast<CTerminalTab*>(first->Tab(0)), LoadString(13015), QStringLiteral("O01"));
        ASSERT_TRUE(w->Button(CZNTWizardSheet::kNext)->isEnabled());
        next(w);

        // Page 2: the delay.
        auto* functions = dynamic_cast<CSelectFunctionPage*>(w->GetCurrentPage());
        ASSERT_NE(functions, nullptr);
        QTest::mouseClick(functions->Box(3), Qt::LeftButton, {}, QPoint(6, functions->Box(3)->height() / 2));
        next(w);
        next(w); // page 3: nothing more

        // The order page has one function only; page 5: the delay's input
        // needs a condition.
        auto* condition = dynamic_cast<CLogicConditionPage*>(w->GetCurrentPage());
        ASSERT_NE(condition, nullptr);
        // The box is ticked and locked: the condition cannot be declined, so the page needs no
        // click before Next.
        EXPECT_FALSE(condition->Box(0)->isEnabled());
        EXPECT_TRUE(condition->Box(0)->isChecked());
        next(w);

        // The SET page of a one-input chain: PUSH SWITCH onto I01.
        auto* set = dynamic_cast<CDriveSignalPage*>(w->GetCurrentPage());
        ASSERT_NE(set, nullptr);
        // The index is 5 here and 7 on the settings page, so exactly one page is passed over
        // between them.
        EXPECT_EQ(w->GetCurrentIndex(), 5);
        EXPECT_EQ(w->windowTitle(), LoadString(32711));
        EXPECT_EQ(set->GuidanceLabel()->text(), LoadString(30280));
        putIcon(dynamic_cast<CTerminalTab*>(set->Tab(0)), LoadString(13004), QStringLiteral("I01"));
        ASSERT_TRUE(w->Button(CZNTWizardSheet::kNext)->isEnabled());
        next(w);

        // Page 7 (the RESET page skipped): the arrow on the delay, then on
        // the Boolean item.
        auto* setting = dynamic_cast<CSettingFunctionPage*>(w->GetCurrentPage());
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(w->GetCurrentIndex(), 7);
        CWizBlockSet* design = w->GetDesignSet();
        CWizBlockItem* delay = design->GetChain()->FindFunction(2004);
        CWizBlockItem* logic = design->GetCondition(0);
        ASSERT_TRUE(delay && logic);
        delayNumber = int(delay->GetDeviceNumber());
        boolNumber = int(logic->GetDeviceNumber());
        // The order matters: the arrow marks the delay first and the Boolean item second. The
        // scripted dialog answers the first double click and ScriptedRules the second, and Next
        // stays locked until both are set.
        for (CWizBlockItem* target : {delay, logic}) {
            ASSERT_EQ(setting->Target(), target);
            EXPECT_TRUE(setting->IsMarkShown());
            EXPECT_FALSE(w->Button(CZNTWizardSheet::kNext)->isEnabled());
            CWizCircuitNode* node = nullptr;
            ASSERT_TRUE(design->GetCircuitMap()->FindNode(target, node));
            // The node holds the item's place in the circuit and the item works out its own
            // rectangle from it; the click goes to the middle of that.
            const QRect r = target->GetItemRect(node->GetRect()).toQRect();
            QTest::mouseDClick(setting, Qt::LeftButton, {}, r.center());
        }
        EXPECT_EQ(setting->Target(), nullptr);
        EXPECT_FALSE(setting->IsMarkShown());
        EXPECT_TRUE(w->Button(CZNTWizardSheet::kNext)->isEnabled());
        next(w);

        // Page 8: I01 clicked on turns O01 on 0.5 s of simulated time later.
        auto* simulate = dynamic_cast<CSimulateSettingsPage*>(w->GetCurrentPage());
        ASSERT_NE(simulate, nullptr);
        CWizCircuitMap* circuit = design->GetCircuitMap();
        CWizBlockItem* in = design->FindItem('I', 1);
        CWizBlockItem* out = design->FindItem('O', 1);
        // State 4 is off and 3 is on. Waiting for the first off state makes sure that the trial
        // run is delivering states before the input is clicked.
        ASSERT_TRUE(WaitFor([&] { return circuit->GetItemState(in) == 4; }));
        CWizCircuitNode* node = nullptr;
        ASSERT_TRUE(circuit->FindNode(in, node));
        QTest::mouseClick(simulate, Qt::LeftButton, {}, in->GetItemRect(node->GetRect()).toQRect().center());
        ASSERT_TRUE(WaitFor([&] { return circuit->GetItemState(in) == 3; }));
        EXPECT_TRUE(WaitFor([&] { return circuit->GetItemState(logic) == 3; }));
        // The condition is on but the output is still off: the simulated clock has not moved, so
        // the delay has not run out, whatever real time the waits took.
        EXPECT_EQ(circuit->GetItemState(out), 4);
        // 600 ms is past the delay's 500 ms, so the output may turn on at the next scan.
        g_Clock += 600;
        EXPECT_TRUE(WaitFor([&] { return circuit->GetItemState(out) == 3; }));
        // Finish leaves the design in the diagram. A wizard still open after the script would be
        // rejected by runWizard.
        QTest::mouseClick(w->Button(CZNTWizardSheet::kFinish), Qt::LeftButton);
    });
    ASSERT_EQ(rules.runs, 1);

    CFBDDoc* doc = fbd();
    // 10001 and 11001 are the ids of I01 and O01. The function blocks are found by the letter B
    // and the number noted in the wizard.
    CZNTBlockItem* in = doc->mfpC_GetBlockItem(10001);
    CZNTBlockItem* logic = doc->mfpC_GetBlockItem('B', unsigned(boolNumber));
    CZNTBlockItem* delay = doc->mfpC_GetBlockItem('B', unsigned(delayNumber));
    CZNTBlockItem* out = doc->mfpC_GetBlockItem(11001);
    ASSERT_TRUE(in && logic && delay && out);
    EXPECT_EQ(in->mfC_GetIconName(), QByteArray("PUSH SWITCH"));
    EXPECT_EQ(out->mfC_GetIconName(), QByteArray("LIGHT"));
    EXPECT_EQ(static_cast<CZNTFuncBool*>(logic)->mfC_GetLogicalExp(), QByteArray("4=0"));
    EXPECT_EQ(static_cast<CZNTFuncDelay*>(delay)->mfui_GetOnDelay(), 5u);
    EXPECT_EQ(logic->mfC_GetRect().TopLeft(), QPoint(100, 70));
    EXPECT_EQ(delay->mfC_GetRect().TopLeft(), QPoint(200, 70));
    // The chain is followed from each block's input 0 back to its source: I01, Boolean item,
    // delay, O01.
    EXPECT_EQ(logic->mfpC_GetConnectBlk(0), in);
    EXPECT_EQ(delay->mfpC_GetConnectBlk(0), logic);
    EXPECT_EQ(out->mfpC_GetConnectBlk(0), delay);
    const DocRect frame = doc->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
    EXPECT_GT(doc->mfpC_GetFBDWindow(0)->mfpC_GetIoRect('O', 1)->mfC_GetRect().right, frame.right);

    // Saved and opened again.
    QTemporaryDir dir;
    const QString path = dir.path() + "/wizard.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    // The pointers taken above belong to the closed document, so the document and its blocks are
    // fetched again, the delay by its number.
    CFBDDoc* read = fbd();
    ASSERT_NE(read, nullptr);
    CZNTBlockItem* readDelay = read->mfpC_GetBlockItem('B', unsigned(delayNumber));
    ASSERT_NE(readDelay, nullptr);
    EXPECT_EQ(readDelay->mfC_GetRect().TopLeft(), QPoint(200, 70));
    EXPECT_EQ(read->mfpC_GetBlockItem(11001)->mfpC_GetConnectBlk(0), readDelay);
}

TEST_F(WizardRun, TimeSwitchTabDrivesTheChainWithANewTimeSwitch)
{
    shell.OnFileNew();
    kal::testfakes::ScriptedDialogs dialogs;
    // The time switch's dialog: one weekly row, Monday at 7:05.
    dialogs.next([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_2031"));
        for (int id : {CZNTFuncRTCDlg::IDC_SUMMER_TIME, CZNTFuncRTCDlg::IDC_CUR_TIME})
            EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(id))->isEnabled()) << id;
        // This click opens the dialog for a new row, which the second queued script answers; OK
        // follows once that row is done.
        kal::testfakes::ClickControl(d, CZNTFuncRTCDlg::IDC_OPEN_NEW);
        kal::testfakes::ClickControl(d, CZNTFuncRTCDlg::IDC_OK);
    });
    dialogs.next([](QDialog& d) {
        kal::testfakes::ClickControl(d, CZNTWeekDlg::kDayIds[0]);
        for (auto [id, value] : {std::pair{int(CZNTWeekDlg::IDC_HOUR), 7}, {int(CZNTWeekDlg::IDC_MINUTE), 5}}) {
            kal::testfakes::TypeOver(kal::testfakes::ControlOfId<QSpinBox>(d, id), QString::number(value));
        }
        kal::testfakes::ClickControl(d, CZNTWeekDlg::IDC_ON);
        d.findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    });
    // The two queued scripts serve the time switch. Any other dialog, such as the delay's
    // parameters, gets this answer.
    dialogs.always = [](QDialog& d) {
        kal::testfakes::TypeInto(d, 1078, "5");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    unsigned clockNumber = 0;
    runWizard([&](CAutoWizardDlg* w) {
        using kal::platform::LoadString;
        CDriveSignalPage* set = toSetPage(w);
        ASSERT_NE(set, nullptr);
        QTabBar* bar = set->Tabs()->tabBar();
        ASSERT_EQ(bar->count(), 4);
        EXPECT_EQ(bar->tabText(3), LoadString(24653));
        kal::testfakes::ClickTab(bar, 3);
        EXPECT_EQ(set->GuidanceLabel()->text(), LoadString(30376));
        auto* tab = dynamic_cast<CTimeSwitchTab*>(set->Tab(3));
        ASSERT_NE(tab, nullptr);
        // There is nothing to set until the check box has made a time switch.
        EXPECT_FALSE(tab->SetButton()->isEnabled());
        QTest::mouseClick(tab->CreateCheck(), Qt::LeftButton, {}, QPoint(6, tab->CreateCheck()->height() / 2));
        QApplication::processEvents();
        ASSERT_NE(tab->Item(), nullptr);
        EXPECT_TRUE(w->Button(CZNTWizardSheet::kNext)->isEnabled()) << "the time switch drives the input";
        // Both queued scripts run within this click, so the new row can be checked right after it.
        QTest::mouseClick(tab->SetButton(), Qt::LeftButton);
        auto* clock = dynamic_cast<CWizRTC*>(tab->Item());
        ASSERT_NE(clock, nullptr);
        ASSERT_EQ(clock->GetRowArray().size(), 1u);
        EXPECT_TRUE(clock->IsEdited());
        clockNumber = clock->GetDeviceNumber();
        next(w);

        // Back on the SET page the time switch stands in a slot of the
        // internal signals; the time-switch tab makes a new one only.
        EXPECT_NE(dynamic_cast<CSettingFunctionPage*>(w->GetCurrentPage()), nullptr);
        QTest::mouseClick(w->Button(CZNTWizardSheet::kBack), Qt::LeftButton);
        QApplication::processEvents();
        // Going back shows the same page object as before, so the pointers to its tabs still hold.
        ASSERT_EQ(w->GetCurrentPage(), set);
        auto* internal = dynamic_cast<CInternalSignalTab*>(set->Tab(2));
        ASSERT_NE(internal, nullptr);
        // The slot holds the very item made on the other tab, not a second one.
        EXPECT_EQ(internal->Selected(), std::vector<CWizBlockItem*>{clock});
        EXPECT_FALSE(tab->CreateCheck()->isChecked());
        EXPECT_TRUE(w->Button(CZNTWizardSheet::kNext)->isEnabled());
        next(w);

        setEveryFunction(w);
        next(w);
        ASSERT_NE(dynamic_cast<CSimulateSettingsPage*>(w->GetCurrentPage()), nullptr);
        QTest::mouseClick(w->Button(CZNTWizardSheet::kFinish), Qt::LeftButton);
    });
    // The checks inside a queued script count only if its dialog opened, which is confirmed here.
    EXPECT_TRUE(dialogs.opened.contains(QStringLiteral("IDD_2031")));

    CFBDDoc* doc = fbd();
    // The wizard's CWizRTC has become a CZNTFuncRTC block in the diagram under the same device
    // number.
    auto* clock = dynamic_cast<CZNTFuncRTC*>(doc->mfpC_GetBlockItem('B', clockNumber));
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(clock->mfpC_GetRowArray().size(), 1u);
    const CZNTrtcRowInfo& row = *clock->mfpC_GetRowArray().front();
    EXPECT_EQ(row.m_nRowType, 0);
    EXPECT_EQ(row.m_nOnOff, 1);
    // The first day button, kDayIds[0], lands in element 1 of the row, and element 0 stays clear.
    EXPECT_EQ(row.m_nWeekDay[1], 1) << "Monday";
    EXPECT_EQ(row.m_nWeekDay[0], 0);
    EXPECT_EQ(row.m_nHour, 7);
    EXPECT_EQ(row.m_nMinute, 5);
    // The time switch feeds the condition in front of the delay and O01.
    CZNTBlockItem* out = doc->mfpC_GetBlockItem(11001);
    // The diagram is walked backwards from O01 through input 0 of each block, so no other block
    // can stand between them unnoticed.
    CZNTBlockItem* delay = out->mfpC_GetConnectBlk(0);
    ASSERT_TRUE(delay);
    EXPECT_EQ(int(delay->IsA()), TypeCode::Delay);
    CZNTBlockItem* logic = delay->mfpC_GetConnectBlk(0);
    ASSERT_TRUE(logic);
    EXPECT_EQ(logic->mfpC_GetConnectBlk(0), clock);
}

TEST_F(WizardRun, AnOutputFedByAGateEndsTheWizardWithOneMessage)
{
    shell.OnFileNew();
    CFBDDoc* doc = fbd();
    auto* gate = new CZNTFuncAnd(QPoint(100, 100), 1, doc);
    // The id comes first, because the document enters the block under it.
    gate->mf_SetId(doc->mfi_CreateBlockItemsId('B', 0));
    doc->mf_AddBlockItem(gate->mfi_GetId(), gate);
    kal::testfakes::AddWire(*doc, doc->mfpC_GetBlockItem(10001), 0, gate, 0);
    // I01 feeds the gate's pin 0, and the gate's pin 4 feeds O01: an output driven by a gate,
    // which the wizard cannot take over.
    kal::testfakes::AddWire(*doc, gate, 4, doc->mfpC_GetBlockItem(11001), 0);
    // Building the diagram counts as a change. With the flag cleared here, a set flag at the end
    // could come only from the wizard.
    doc->SetModifiedFlag(false);
    const int wires = doc->mf_GetConnectItemsMap().GetCount();
    runWizard([&](CAutoWizardDlg* w) {
        auto* first = dynamic_cast<COutputSignalPage*>(w->GetCurrentPage());
        ASSERT_NE(first, nullptr);
        putIcon(dynamic_cast<CTerminalTab*>(first->Tab(0)), QString(), QStringLiteral("O01"));
        next(w);
        // Next itself closes the wizard here, so runWizard finds none left to reject.
        EXPECT_FALSE(w->isVisible()) << "the wizard closes";
    });
    // The whole list is compared, so a second message fails the test as well as a wrong one.
    EXPECT_EQ(messages.ids(), QList<unsigned>{24670});
    EXPECT_FALSE(doc->IsModified());
    // The same number of wires and the gate still at O01's input show that the diagram was left as
    // it was.
    EXPECT_EQ(doc->mf_GetConnectItemsMap().GetCount(), wires);
    EXPECT_EQ(doc->mfpC_GetBlockItem(11001)->mfpC_GetConnectBlk(0), gate);
}

} // namespace
