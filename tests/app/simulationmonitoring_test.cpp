// Simulation and online monitoring on the main window: what starting and
// stopping a mode does to the commands, menus, palettes, captions, the
// documents and the run-state window; which blocks are watched; and how the
// values of a pass reach the blocks of both documents.
#include "controllershell.h"
#include "sheetcontent.h"

#include "app/childframe.h"
#include "appstate/commandids.h"
#include "app/controllercommands.h"
#include "appstate/zntapp.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/singleresult.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/smr.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "editor/undobuffer.h"
#include "editor/zntview.h"
#include "kinds/typecodes.h"
#include "linkbox/monitorrecords.h"
#include "sim/scan.h"
#include "sim/simport.h"
#include "model/controldisplay.h"
#include "model/hmidoc.h"
#include "model/sig.h"
#include "model/speclcdimg.h"
#include "model/userfunc.h"
#include "online/monitorapply.h"
#include "online/runcontrol.h"
#include "online/runstatewnd.h"
#include "online/watchedblocks.h"
#include "platform/object.h"

#include <QAbstractButton>
#include <QTest>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

using namespace kal::app;

namespace {

const QString smtFbdTitle = QStringLiteral("FBD (функциональная блок-схема)");
const QString smtHmiTitle = QStringLiteral("Мониторинг в окне схематического представления");
const QString smtSimText = QStringLiteral("Режим моделирования");
// The blank at the end belongs to the expected text. Captions are compared whole, so trimming it
// here makes the monitoring caption checks fail.
const QString smtMonText = QStringLiteral("Режим мониторинга / проверки ");

// The accessors go through the shell on each call and keep no pointers, because some tests close
// the program and open another one halfway. After such a change fbd(), hmi() and the frames must
// be asked for again.
class RunModeShell : public ControllerShell {
protected:
    // Several tests end with a mode still running. It is stopped here while the program and its
    // documents still exist, and only then does the base class take the shell down.
    void TearDown() override
    {
        // The stop is called whether or not a mode runs; the condition only makes sure that there
        // is a run control and an open program whose diagram can be handed over.
        if (CZNTRunControl* rc = runControl(); rc && shell.mfb_IsProgramOpen())
            rc->mf_StopRunningMode(fbd());
        ControllerShell::TearDown();
    }
    CZNTRunControl* runControl() const { return shell.mfpC_ControllerCommands()->mfpC_RunControl(); }
    // The cast is unchecked: it relies on the program's schematic document being a CHMIDoc, and on
    // a program being open.
    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc()); }
    CZNTRunStateWnd* runStateWnd() const { return shell.mfpC_ControllerCommands()->mfpC_RunStateWnd(); }
    CMainFrame* frame() const { return shell.mfpC_MainFrame(); }
    // The command states are recomputed first. A QAction keeps the state it was last given, so
    // reading it directly after a start or stop could return the value from before.
    bool enabled(int id) const
    {
        frame()->mf_UpdateCommandStates();
        return action(id)->isEnabled();
    }
    bool checked(int id) const
    {
        frame()->mf_UpdateCommandStates();
        return action(id)->isChecked();
    }
    // Enabled state of the main menus by title.
    std::map<QString, bool> menuStates() const
    {
        // Keyed by title, so two snapshots compare with one ==, whatever the positions in the bar.
        // Entries of the bar that open no menu are left out.
        std::map<QString, bool> states;
        for (QAction* a : frame()->menuBar()->actions())
            if (a->menu())
                states[a->text()] = a->isEnabled();
        return states;
    }
    // The titles come out in the sorted order of the map, so the lists of two runs can be compared
    // directly.
    QStringList greyedMenus() const
    {
        QStringList out;
        for (const auto& [title, on] : menuStates())
            if (!on)
                out << title;
        return out;
    }
    // One enabled palette is enough here. This is not the opposite of palettesDisabled(): with one
    // palette enabled and one greyed this gives true and the other false, and with no palettes
    // both give false.
    bool palettesEnabled() const
    {
        const auto bars = frame()->findChildren<CZNTDialogBar*>();
        return std::any_of(bars.begin(), bars.end(), [](CZNTDialogBar* b) { return b->isEnabled(); });
    }
    bool palettesDisabled() const
    {
        const auto bars = frame()->findChildren<CZNTDialogBar*>();
        // The check for an empty list matters, since none_of is true on an empty range and a
        // window without palettes would pass as greyed.
        return !bars.empty() && std::none_of(bars.begin(), bars.end(), [](CZNTDialogBar* b) { return b->isEnabled(); });
    }
    QString fbdCaption() const { return shell.mfpC_FbdFrame(0)->windowTitle(); }
    QString hmiCaption() const { return shell.mfpC_SchematicFrame()->windowTitle(); }
    // The schematic window's close button and its system menu's Close.
    bool schematicClosable() const
    {
        // Both ways to close are looked at: the flag that puts the button on the title bar, then
        // the menu entry. The button missing is enough for false; if the menu has no entry with
        // the shortcut, the flag alone decides.
        QMdiSubWindow* sub = shell.mfpC_SchematicFrame();
        if (!(sub->windowFlags() & Qt::WindowCloseButtonHint))
            return false;
        // The entry is recognised by its Ctrl+F4 shortcut, so the test does not depend on the
        // language of the menu text. The conditional covers a window without a system menu, for
        // which the loop simply has nothing to visit.
        for (QAction* a : sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction*>())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4))
                return a->isVisible() && a->isEnabled();
        return true;
    }
    // Simulator slots a new link can still take (all given back at once).
    static int freeSimSlots()
    {
        // Opened links are kept in the vector so that each holds its slot while the next is tried;
        // closing them inside the loop would count the same slot again and again. The result is
        // the number of opens before the first refusal, and at most 40.
        std::vector<std::unique_ptr<CLinkbox>> links;
        for (int i = 0; i < 40; ++i) {
            auto link = std::make_unique<CLinkbox>();
            if (link->Open("SIM1") != 0)
                break;
            links.push_back(std::move(link));
        }
        const int n = int(links.size());
        for (auto& l : links)
            l->Close();
        return n;
    }
    QMdiSubWindow* activeFrame() const { return frame()->mfpC_MdiArea()->activeSubWindow(); }

    // Starts through the menu action, as a user would, and checks the mode afterwards. The ids of
    // the message boxes shown are added to the failure text, so a refused start tells why. An
    // ASSERT in a helper leaves only the helper: the calling test goes on after a failed start.
    void startSimulation()
    {
        action(cmd::SimulationStart)->trigger();
        QStringList ids;
        for (unsigned id : messages.ids())
            ids << QString::number(id);
        ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating()) << ids.join(' ').toStdString();
    }
    void startMonitoring()
    {
        action(cmd::MonitoringStart)->trigger();
        ASSERT_TRUE(RunStateOf(shell).mfb_IsMonitoring());
    }
};

// ---------------------------------------------------------------- simulation

TEST_F(RunModeShell, SimulationStartAndStopChangeCommandsMenusCaptionsAndTheDocuments)
{
    // Before: only the starts are offered.
    EXPECT_TRUE(enabled(cmd::SimulationStart));
    EXPECT_FALSE(enabled(cmd::SimulationStop));
    EXPECT_TRUE(enabled(cmd::MonitoringStart));
    EXPECT_TRUE(enabled(cmd::VerifyAndMonitor));
    EXPECT_FALSE(enabled(cmd::MonitoringStop));
    EXPECT_TRUE(enabled(cmd::Simulation));
    EXPECT_FALSE(checked(cmd::Simulation));
    EXPECT_TRUE(enabled(cmd::Monitoring));
    EXPECT_FALSE(checked(cmd::Monitoring));
    // Both snapshots are taken before the run and compared after the stop, so the test holds the
    // stop to restoring what was there and not to a fixed list.
    const auto menusBefore = menuStates();
    const int freeBefore = freeSimSlots();
    // Marker values: the start has to clear the page and the block list, and the checks for 0
    // after it would prove nothing if these were 0 already.
    theApp().mi_SimLCDPage = 5;
    theApp().mi_SimLCDBlocks[0] = 7;
    theApp().mi_SimLCDBlocks[9] = 8;
    startSimulation();

    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 0);
    EXPECT_EQ(theApp().mi_SimLCDBlocks[0].load(), 0);
    EXPECT_EQ(theApp().mi_SimLCDBlocks[9].load(), 0);
    EXPECT_FALSE(RunStateOf(shell).mfb_IsMonitoring());
    EXPECT_FALSE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_FALSE(enabled(cmd::SimulationStart));
    EXPECT_TRUE(enabled(cmd::SimulationStop));
    EXPECT_FALSE(enabled(cmd::MonitoringStart));
    EXPECT_FALSE(enabled(cmd::VerifyAndMonitor));
    EXPECT_FALSE(enabled(cmd::MonitoringStop));
    // The toggle of the running mode stays enabled and checked, since it is also a way to stop.
    // The toggle of the other mode is greyed, so one mode cannot be started on top of the other.
    EXPECT_TRUE(enabled(cmd::Simulation));
    EXPECT_TRUE(checked(cmd::Simulation));
    EXPECT_FALSE(enabled(cmd::Monitoring));
    EXPECT_FALSE(checked(cmd::Monitoring));
    // Edit, Insert and Tools (positions 1, 3 and 4) greyed, the rest as before.
    const QList<QAction*> bar = frame()->menuBar()->actions();
    // The loops below index the bar up to position 9, so a shorter bar has to end the test here.
    ASSERT_GE(bar.size(), 10);
    for (int pos : {1, 3, 4})
        EXPECT_FALSE(bar[pos]->isEnabled()) << pos;
    for (int pos : {0, 2, 5, 6, 7, 8, 9})
        EXPECT_TRUE(bar[pos]->isEnabled()) << pos;
    EXPECT_TRUE(palettesDisabled());
    EXPECT_EQ(fbdCaption(), smtFbdTitle + " - " + smtSimText);
    EXPECT_EQ(hmiCaption(), smtHmiTitle + " - " + smtSimText);
    EXPECT_EQ(activeFrame(), shell.mfpC_FbdFrame(0));
    EXPECT_NE(runControl()->mfpC_GetMonitorThread(), nullptr);
    EXPECT_TRUE(!runStateWnd() || !runStateWnd()->isVisible()) << "no run-state window while simulating";
    // The schematic window offers no Close while a mode runs.
    EXPECT_FALSE(schematicClosable());

    // Stop: the pending LCD key and the simulated screen are forgotten.
    hmi()->mi_PendingLCDKey = 3;
    theApp().mi_SimLCDPage = 4;
    theApp().mi_SimLCDBlocks[2] = 6;
    // O1 is put into state 1 and marked as updated, whatever the simulator has delivered so far.
    // The stop must bring it back to 2, the neutral state, and take the mark away.
    CZNTBlockItem* output = fbd()->mfpC_GetBlockItem('O', 1);
    output->mf_SetIconState(1);
    output->mf_SetMonitorUpdated(1);
    // The schematic gets a signal of its own, so the reset is checked in both documents. Its id
    // 5005 is 5000 plus the device number 5, the same numbering that make() uses below for devices
    // other than B.
    auto* shown = new CZNTSig(QPoint(50, 50), "SPECIAL BIT", 'M', 5, 0, 0, hmi());
    shown->mf_SetId(5005);
    ASSERT_TRUE(hmi()->mf_AddBlockItem(5005, shown));
    shown->mf_SetIconState(1);
    shown->mf_SetMonitorUpdated(1);
    action(cmd::SimulationStop)->trigger();

    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_EQ(hmi()->mi_PendingLCDKey, 0);
    EXPECT_EQ(theApp().mi_SimLCDPage.load(), 0);
    EXPECT_EQ(theApp().mi_SimLCDBlocks[2].load(), 0);
    EXPECT_EQ(runControl()->mfpC_GetMonitorThread(), nullptr);
    EXPECT_EQ(output->mfi_GetIconState(), 2) << "icon back to neutral";
    EXPECT_FALSE(output->mfb_IsMonitorUpdated());
    EXPECT_EQ(shown->mfi_GetIconState(), 2);
    EXPECT_FALSE(shown->mfb_IsMonitorUpdated());
    EXPECT_FALSE(fbd()->mfb_IsGeneratingCode());
    // Whole maps are compared: a menu left greyed, or one enabled that was greyed before, both
    // show up.
    EXPECT_EQ(menuStates(), menusBefore);
    EXPECT_TRUE(schematicClosable());
    EXPECT_TRUE(palettesEnabled());
    EXPECT_EQ(fbdCaption(), smtFbdTitle);
    EXPECT_EQ(hmiCaption(), smtHmiTitle);
    EXPECT_EQ(fbd()->GetTitle(), smtFbdTitle);
    EXPECT_EQ(hmi()->GetTitle(), smtHmiTitle);
    EXPECT_EQ(activeFrame(), shell.mfpC_FbdFrame(0));
    // The simulator has stopped and let the program go.
    EXPECT_EQ(SimEngine().mb_RunReq.load(), 0);
    EXPECT_EQ(SimEngine().mb_Running.load(), 0);
    EXPECT_TRUE(SimEngine().m_SimCode.empty());
    // The worker's link has let its simulator slot go; the end signals are reset.
    EXPECT_EQ(freeSimSlots(), freeBefore);
    // A wait of 0 only polls. False means that the end signal is not set, so the next run does not
    // find a signal left over from this one.
    EXPECT_FALSE(fbd()->mfb_WaitMonitorEnd(0));
    EXPECT_FALSE(hmi()->mfb_WaitMonitorEnd(0));
    EXPECT_TRUE(enabled(cmd::SimulationStart));
    EXPECT_FALSE(enabled(cmd::SimulationStop));
    EXPECT_TRUE(enabled(cmd::Monitoring));
}

// While a mode runs the schematic window stays: a click on its title bar's
// close button, or a close from its window menu, leaves it shown as it was.
// After the stop the same click hides it again (the diagram's window is
// shown, so the program stays open).
TEST_F(RunModeShell, TheSchematicWindowStaysWhileAModeRuns)
{
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    // A child window counts as visible only when its parents are shown, so the main window has to
    // be shown for the isVisible() checks. The normal state gives the schematic a title bar of its
    // own with a close button to click on.
    frame()->show();
    schematic->showNormal();
    shell.mfpC_FbdFrame(0)->showNormal();
    // The title bar's close button.
    QStyleOptionTitleBar opt;
    // Rebuilds the option from which the style lays out the title bar, in order to learn where the
    // close button is drawn. The flags and the state matter because they decide which buttons
    // there are.
    opt.initFrom(schematic);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = schematic->windowFlags();
    opt.titleBarState = schematic->windowState();
    const int border = schematic->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, schematic) ? 0 : 4;
    // The title bar lies inside the frame: with a border of 4, a window 300 wide gives a bar
    // starting at 4 and 292 wide. With a style that draws no border both insets are 0.
    opt.rect = QRect(border, border, schematic->width() - 2 * border,
                     schematic->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, schematic) - border);
    const QPoint closeButton =
        schematic->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, schematic).center();
    // The pointer is moved first because the window learns from mouse moves which title bar
    // control lies under it. Events are then processed so that whatever the click has queued has
    // happened before the checks.
    auto clickClose = [&] {
        QTest::mouseMove(schematic, closeButton);
        QTest::mouseClick(schematic, Qt::LeftButton, {}, closeButton);
        QApplication::processEvents();
    };
    // Each pass starts and stops one mode and ends with the schematic hidden by the last click. It
    // is shown again at the end of the pass, as the next one needs it visible.
    for (bool monitoring : {false, true}) {
        monitoring ? startMonitoring() : startSimulation();
        ASSERT_TRUE(schematic->isVisible());
        clickClose();
        EXPECT_TRUE(schematic->isVisible()) << monitoring;
        // A click that landed on the minimise or maximise button beside it would also leave the
        // window visible. The window state rules that out.
        EXPECT_FALSE(schematic->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) << monitoring;
        ASSERT_TRUE(schematic->mfpC_CloseAction());
        EXPECT_FALSE(schematic->mfpC_CloseAction()->isEnabled()) << monitoring;
        // This asks for the close without the title bar or the menu, so the refusal has to come
        // from the window itself and not just from a greyed button.
        schematic->close(); // as the close keys ask
        EXPECT_TRUE(schematic->isVisible()) << monitoring;
        action(monitoring ? cmd::MonitoringStop : cmd::SimulationStop)->trigger();
        ASSERT_TRUE(RunStateOf(shell).mfb_IsEditMode());
        EXPECT_TRUE(schematic->mfpC_CloseAction()->isEnabled()) << monitoring;
        // The same click at the same point now hides the window. This also proves that the point
        // really is the close button, and so gives the checks during the run their weight.
        clickClose();
        EXPECT_FALSE(schematic->isVisible()) << monitoring;
        EXPECT_TRUE(shell.mfb_IsProgramOpen());
        schematic->showNormal();
    }
}

// A run started from the schematic window leaves that window in front, and
// the function's sheet opened last above the main sheet; one started from
// the function's sheet brings the main sheet forward.
TEST_F(RunModeShell, TheWindowARunStartsFromDecidesWhichComesForward)
{
    frame()->show();
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    CChildFrame* mainSheet = shell.mfpC_FbdFrame(0);
    schematic->showNormal();
    mainSheet->showNormal();
    CChildFrame* function = shell.mfpC_FbdFrame(PutUserFunc(shell, *fbd(), {200, 100}));
    ASSERT_TRUE(function);
    function->showNormal();
    // The start and stop commands of a mode, or its toggle, which has the same id for both. All of
    // them must treat the windows alike.
    struct Case {
        int start, stop;
        bool monitoring;
    };
    const Case commands[] = {
        {cmd::SimulationStart, cmd::SimulationStop, false},
        {cmd::Simulation, cmd::Simulation, false},
        {cmd::MonitoringStart, cmd::MonitoringStop, true},
        {cmd::Monitoring, cmd::Monitoring, true},
    };
    for (const Case& c : commands) {
        for (CChildFrame* from : {schematic, function}) {
            SCOPED_TRACE(testing::Message() << c.start << (from == schematic ? " from the schematic" : " from the function's sheet"));
            // The function's sheet is activated first in every case, so when the run starts from
            // the schematic it is the sheet used last, lying above the main sheet. Without this
            // step the stacking check below would depend on the case before.
            frame()->mfpC_MdiArea()->setActiveSubWindow(function);
            frame()->mfpC_MdiArea()->setActiveSubWindow(from);
            ASSERT_EQ(activeFrame(), from);
            frame()->mf_OnCommand(c.start);
            ASSERT_TRUE(c.monitoring ? RunStateOf(shell).mfb_IsMonitoring() : RunStateOf(shell).mfb_IsSimulating());
            EXPECT_EQ(activeFrame(), from == schematic ? static_cast<QMdiSubWindow*>(schematic) : mainSheet);
            if (from == schematic) {
                // Nor does the main sheet come up over the function's sheet.
                const QList<QMdiSubWindow*> stack = frame()->mfpC_MdiArea()->subWindowList(QMdiArea::StackingOrder);
                // The stacking order lists the windows from the bottom up, so the larger index is
                // the one in front.
                EXPECT_GT(stack.indexOf(function), stack.indexOf(mainSheet));
            }
            frame()->mf_OnCommand(c.stop);
            ASSERT_TRUE(RunStateOf(shell).mfb_IsEditMode());
        }
    }
}

// I01 -> NOT B001 -> a user function's first input: the function's sheet
// shows the input's state on its input pin.
TEST_F(RunModeShell, AUserFunctionsPinsShowTheirStates)
{
    // With I01 at 0 the gate gives 1. The 1 expected at the far end is thus a value that was
    // computed and passed on, and cannot be mistaken for an input at rest.
    auto* gate = kal::testfakes::AddBlock(*fbd(), new CZNTFuncNot(QPoint(300, 150), 1, fbd()), 1);
    gate->mf_CreatePins();
    kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, gate, 0);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(400, 150));
    // The pin is looked up by type and not by a fixed position. The check after it stops the test
    // before a wire is attached to a pin that was not found.
    const int bitIn = kal::testfakes::PinOfType(uf, 2);
    ASSERT_GE(bitIn, 0);
    // The output is the last pin of the gate, hence the pin count minus 1.
    kal::testfakes::AddWire(*fbd(), gate, gate->mfi_GetNoOfPins() - 1, uf, bitIn);
    // The sheet of a user function is derived from its block id: an id of 9900 would give sheet 1.
    const int sheet = uf->mfi_GetId() - 9899;
    CZNTBlockItem* pinSignal = nullptr;
    // The main sheet has an I1 too, so letter and number alone are not enough to name the pin. The
    // window id tells the two apart, which is why the map is searched instead of asking for the
    // device.
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (e.value->mfi_GetWndId() == sheet && e.value->mfui_GetDeviceLetter() == 'I'
            && e.value->mfui_GetDeviceNo() == 1)
            pinSignal = e.value;
    ASSERT_TRUE(pinSignal);
    startSimulation();
    // The values come from a worker while the test goes on, so they are waited for. The gate is
    // checked first: if it passes and the pin fails, the value was lost on the way into the
    // function's sheet.
    EXPECT_TRUE(waitFor([&] { return gate->mfi_GetIconState() == 1; }));
    EXPECT_TRUE(waitFor([&] { return pinSignal->mfi_GetIconState() == 1; })) << pinSignal->mfi_GetIconState();
}

TEST_F(RunModeShell, WithMaximisedWindowsTheSameMenusAreGreyed)
{
    // The first run, with windows that are not maximised, gives the reference for the second.
    // Titles are compared, not positions in the menu bar, so the result does not depend on where
    // an entry stands.
    startSimulation();
    const QStringList normal = greyedMenus();
    action(cmd::SimulationStop)->trigger();
    shell.mfpC_FbdFrame(0)->showMaximized();
    QApplication::processEvents();
    startSimulation();
    EXPECT_EQ(greyedMenus(), normal);
    EXPECT_EQ(normal.size(), 3);
}

TEST_F(RunModeShell, ARefusedSimulationLoadChangesNothing)
{
    // Every simulator slot taken: the load cannot attach.
    std::vector<std::unique_ptr<CLinkbox>> links;
    // Links are opened until one is refused; the refused one is dropped, so the vector holds just
    // those that occupy a slot. The limit of 40 only keeps the loop finite.
    for (int i = 0; i < 40; ++i) {
        links.push_back(std::make_unique<CLinkbox>());
        if (links.back()->Open("SIM1") != 0) {
            links.pop_back();
            break;
        }
    }
    // Taken with the slots already occupied, right before the start, so any difference afterwards
    // comes from the refused start alone. The messages are cleared for the same reason: the last
    // one must be its own.
    const auto menus = menuStates();
    const QString fbdBefore = fbdCaption();
    messages.clear();
    action(cmd::SimulationStart)->trigger();
    // The slots are given back before the first check, because a failing ASSERT leaves the test at
    // once and would skip a later release.
    for (auto& l : links)
        l->Close();
    links.clear();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.last().stringId, 13185u);
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    EXPECT_EQ(menuStates(), menus);
    EXPECT_TRUE(palettesEnabled());
    EXPECT_EQ(fbdCaption(), fbdBefore);
    EXPECT_EQ(runControl()->mfpC_GetMonitorThread(), nullptr);
    DestroySim();
}

// ----------------------------------------------------------- online monitoring

TEST_F(RunModeShell, MonitoringStartAndStopWithTheRunStateWindow)
{
    const auto menusBefore = menuStates();
    startMonitoring();
    EXPECT_FALSE(enabled(cmd::SimulationStart));
    EXPECT_FALSE(enabled(cmd::MonitoringStart));
    EXPECT_FALSE(enabled(cmd::VerifyAndMonitor));
    EXPECT_TRUE(enabled(cmd::MonitoringStop));
    EXPECT_FALSE(enabled(cmd::SimulationStop));
    EXPECT_TRUE(checked(cmd::Monitoring));
    EXPECT_FALSE(enabled(cmd::Simulation));
    EXPECT_EQ(greyedMenus().size(), 3);
    EXPECT_TRUE(palettesDisabled());
    EXPECT_EQ(fbdCaption(), smtFbdTitle + " - " + smtMonText);
    EXPECT_EQ(hmiCaption(), smtHmiTitle + " - " + smtMonText);
    EXPECT_NE(runControl()->mfpC_GetMonitorThread(), nullptr);

    CZNTRunStateWnd* wnd = runStateWnd();
    ASSERT_TRUE(wnd);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(wnd->windowTitle(), QStringLiteral("Контроллер"));
    EXPECT_FALSE(wnd->windowFlags() & Qt::WindowCloseButtonHint);
    // 5 pixels in from the main window's right edge, 100 below its top.
    const QRect main = frame()->frameGeometry();
    const QRect own = wnd->frameGeometry();
    // Both edges come from right(), which counts the last pixel inside the rectangle, so the
    // distance is exact: a main window ending at 1023 puts this one's edge at 1018.
    EXPECT_EQ(own.right(), main.right() - 5);
    EXPECT_EQ(own.top(), main.top() + 100);

    // A stopped controller (R8 0), then a running one (R8 2).
    EXPECT_TRUE(waitFor([&] { return wnd->mfi_GetRunState() == 0; }));
    // The window does not show the raw word: 2 in R8 becomes run state 1, and 0 stays 0. Going
    // back to 0 afterwards shows that the state is followed in both directions and not just set
    // once.
    controller->setWord(8, 2);
    EXPECT_TRUE(waitFor([&] { return wnd->mfi_GetRunState() == 1; }));
    controller->setWord(8, 0);
    EXPECT_TRUE(waitFor([&] { return wnd->mfi_GetRunState() == 0; }));

    action(cmd::MonitoringStop)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_EQ(runControl()->mfpC_GetMonitorThread(), nullptr);
    // Either outcome is accepted, a window that is gone or one that is hidden. The pointer in wnd
    // may therefore be stale after the stop, and the window is asked for anew from here on.
    EXPECT_TRUE(!runStateWnd() || !runStateWnd()->isVisible());
    EXPECT_EQ(menuStates(), menusBefore);
    EXPECT_TRUE(palettesEnabled());
    EXPECT_EQ(fbdCaption(), smtFbdTitle);
    EXPECT_EQ(hmiCaption(), smtHmiTitle);

    // The toggle starts it again, with a blank run-state window of its own.
    action(cmd::Monitoring)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsMonitoring());
    ASSERT_TRUE(runStateWnd());
    EXPECT_TRUE(runStateWnd()->isVisible());
    action(cmd::Monitoring)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_TRUE(!runStateWnd() || !runStateWnd()->isVisible());
}

TEST_F(RunModeShell, VerifyAndMonitorStartsOnlyOnAMatchingProgram)
{
    // I01, a delay and O1 make up a small program, so that there is something to write to the
    // controller and to compare with it.
    auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 200), 1, fbd()), 1);
    delay->mf_CreatePins();
    kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, delay, 0);
    kal::testfakes::AddWire(*fbd(), delay, delay->mfi_GetNoOfPins() - 1, fbd()->mfpC_GetBlockItem('O', 1), 0);
    // The controller holds no program yet: the comparison fails.
    action(cmd::VerifyAndMonitor)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_EQ(runControl()->mfpC_GetMonitorThread(), nullptr);
    // Contrast with a normal stop, after which the same poll gives false: here no worker was
    // started and the signal stays set.
    EXPECT_TRUE(fbd()->mfb_WaitMonitorEnd(0)) << "a failed verification sets the end signal";

    // Writes the program, so that the controller now holds what the diagram holds and the second
    // comparison can succeed. The counter confirms that the write got as far as asking for its
    // options, once.
    ui.relocation = 0;
    action(cmd::WriteToController)->trigger();
    ASSERT_EQ(ui.optionAsks, 1);
    // Drops what the failed comparison and the write have shown, so that the count printed on a
    // failure belongs to the second attempt alone.
    messages.clear();
    action(cmd::VerifyAndMonitor)->trigger();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsMonitoring()) << messages.ids().size();
}

TEST_F(RunModeShell, StoppingWhileTheWorkerWaitsForTheControllerWaitsForIt)
{
    startMonitoring();
    // A run state of 0 has arrived, so the link works and at least one answer has been handled
    // before the timing part begins.
    ASSERT_TRUE(waitFor([&] { return runStateWnd() && runStateWnd()->mfi_GetRunState() == 0; }));
    // The worker asks the controller pass after pass once the windows have
    // named what to watch; until then a pass may ask nothing.
    const auto exchanges = [&] { return controller->frames().size() + size_t(controller->repeatCount()); };
    const size_t before = exchanges();
    // At least two more exchanges: from 10 the sum has to reach 12. By then the worker is polling
    // steadily and will soon run into the held answer.
    ASSERT_TRUE(waitFor([&] { return exchanges() > before + 1; }));
    // The order matters: answers are held first, then one held answer is queued, and the test goes
    // on only when a request is really waiting for it. From that point the worker is in the middle
    // of an exchange when the stop arrives.
    controller->holdAnswers();
    controller->queueFault(FakeController::Fault::Held, 1);
    ASSERT_TRUE(controller->waitForHeldAnswer());
    // The held answer goes out once the stop has cleared the mode.
    std::thread releaser([c = controller.get(), &run = RunStateOf(shell)] {
        // After 10 seconds the answer is released in any case. If the stop never cleared the mode,
        // the test would then fail in its checks and not hang in the join.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (run.mfb_IsMonitoring() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        c->releaseAnswers();
    });
    action(cmd::MonitoringStop)->trigger();
    // Joined before the checks, as the thread refers to the shell's run state and must not outlive
    // this scope.
    releaser.join();
    EXPECT_TRUE(RunStateOf(shell).mfb_IsEditMode());
    EXPECT_EQ(runControl()->mfpC_GetMonitorThread(), nullptr);
    // The late answer must not turn into a message about a failed connection.
    EXPECT_TRUE(messages.shown().empty());
}

// -------------------------------------------------------- values into blocks

class MonitorResults : public RunModeShell {
protected:
    // A block of class `name` as B<number> in the FBD document and its twin
    // under the same id in the schematic.
    CZNTBlockItem* pair(const char* name, unsigned number, unsigned letter = 'B')
    {
        // Both blocks get the same id, because make() derives it from letter and number. That
        // shared id is what links a block to its twin. The FBD block is returned, and twinOf()
        // leads from it to the other.
        CZNTBlockItem* block = make(name, letter, number, fbd());
        CZNTBlockItem* twin = make(name, letter, number, hmi());
        EXPECT_TRUE(fbd()->mf_AddBlockItem(block->mfi_GetId(), block));
        EXPECT_TRUE(hmi()->mf_AddBlockItem(twin->mfi_GetId(), twin));
        return block;
    }
    CZNTBlockItem* make(const char* name, unsigned letter, unsigned number, CZNTDoc* doc)
    {
        // The class is looked up by name in the run-time class registry, so the table below can
        // name its classes as plain text. The block gets only its document, device, id and sheet;
        // no pins are made, since these tests just write values into it.
        const kal::platform::ClassInfo* info = kal::platform::findClass(name);
        EXPECT_TRUE(info) << name;
        auto* block = dynamic_cast<CZNTBlockItem*>(info->create());
        block->mf_SetDocument(doc);
        block->mf_SetDeviceInfo(letter, number);
        // B blocks use their number as id, other devices 5000 plus the number: B7 becomes 7 and O2
        // becomes 5002, so the two groups stay apart.
        block->mf_SetId(letter == 'B' ? int(number) : 5000 + int(number));
        block->mf_SetWndId(0);
        return block;
    }
    CZNTBlockItem* twinOf(CZNTBlockItem* b) const { return hmi()->mfpC_GetBlockItem(b->mfi_GetId()); }
    std::unique_ptr<CMonSignal> record(int kind, unsigned letter, unsigned number, int state,
                                       std::initializer_list<int> values)
    {
        // The kind decides which record class is made, and with it how many values fit. Kinds for
        // which nothing is returned get a plain signal record.
        auto r = kal::link::MonitorCreateRecord(kind);
        if (!r)
            r = std::make_unique<CMonSignal>();
        r->mi_Kind = kind;
        r->mi_DeviceLetter = int(letter);
        r->mi_DeviceNo = int(number);
        r->mi_State = state;
        // The values go in from index 0 without a look at the record's size, so a caller may pass
        // no more than the kind holds. The table test passes none here and fills them in itself
        // against the value count.
        int i = 0;
        for (int v : values)
            r->mfri_Value(i++) = v;
        return r;
    }
};

struct SmtApplyCase {
    int kind;
    const char* cls;
    std::vector<int> values;
    // 0 common end, 1 state end, 2 updated and partner only
    int end;
    // May be empty, for kinds where only the icon state and the update mark are of interest.
    std::function<void(CZNTBlockItem*)> check;
};

TEST_F(MonitorResults, EveryRecordKindWritesItsValuesAndEnd)
{
    // The values in a row differ from each other wherever one is read back, so a value taken from
    // the wrong index cannot pass. In the row of kind 36 the number 0x10011 must arrive as 0x11:
    // the bit above is not part of the status.
    const std::vector<SmtApplyCase> cases = {
        {1, "CZNTFuncBool", {}, 0, {}},
        {2, "CZNTFuncSetReset", {}, 0, {}},
        {3, "CZNTFuncPulse", {}, 0, {}},
        {4, "CZNTFuncAlt", {}, 0, {}},
        {6, "CZNTFuncDelay", {1, 2, 33, 44}, 0,
         [](CZNTBlockItem* b) {
             // The current times are the third and fourth values. The leading 1 and 2 must not
             // turn up in either of them.
             unsigned on = 0, off = 0;
             static_cast<CZNTFuncDelay*>(b)->mf_GetCurrentValues(&on, &off);
             EXPECT_EQ(on, 33u);
             EXPECT_EQ(off, 44u);
         }},
        {7, "CZNTFuncOneShot", {5, 55}, 0,
         [](CZNTBlockItem* b) {
             int cur = 0;
             static_cast<CZNTFuncOneShot*>(b)->mf_GetCurrentValues(cur);
             EXPECT_EQ(cur, 55);
         }},
        {8, "CZNTFuncFlicker", {1, 2, 3, 41, 51, 61}, 0,
         [](CZNTBlockItem* b) {
             // The second half of the record holds the current values, in the order on, off,
             // count: 41, 51 and 61.
             unsigned on = 0, off = 0, count = 0;
             static_cast<CZNTFuncFlicker*>(b)->mf_GetCurrentValues(on, off, count);
             EXPECT_EQ(on, 41u);
             EXPECT_EQ(off, 51u);
             EXPECT_EQ(count, 61u);
         }},
        {9, "CZNTFuncCounter", {9, 7}, 0,
         [](CZNTBlockItem* b) {
             int count = 0;
             static_cast<CZNTFuncCounter*>(b)->mf_GetCurrentValues(count);
             EXPECT_EQ(count, 7);
         }},
        {10, "CZNTFuncCompare", {1, 2}, 0, {}},
        {11, "CZNTFuncGain", {321, 1, 1, 0, 1000, 0}, 1,
         [](CZNTBlockItem* b) { EXPECT_EQ(b->mfi_GetAnalogValue(), 321); }},
        {13, "CZNTFuncDisplay", {}, 0, {}},
        {14, "CZNTFuncZoneCmp", {1, 2, 3}, 1, {}},
        {15, "CZNTFuncSchmitt", {1, 2, 3}, 1, {}},
        {16, "CZNTFuncAnd", {}, 1, {}},
        {17, "CZNTFuncNand", {}, 1, {}},
        {18, "CZNTFuncOr", {}, 1, {}},
        {19, "CZNTFuncNor", {}, 1, {}},
        {20, "CZNTFuncXOr", {}, 1, {}},
        {21, "CZNTFuncNot", {}, 1, {}},
        {22, "CZNTFuncRetTimer", {1, 2, 13, 14}, 0,
         [](CZNTBlockItem* b) {
             unsigned first = 0, second = 0;
             static_cast<CZNTFuncRetTimer*>(b)->mf_GetCurrentValues(first, second);
             EXPECT_EQ(first, 13u);
             EXPECT_EQ(second, 14u);
         }},
        {23, "CZNTFuncUDCounter", {9, 17}, 0,
         [](CZNTBlockItem* b) {
             int count = 0;
             static_cast<CZNTFuncUDCounter*>(b)->mf_GetCurrentValues(count);
             EXPECT_EQ(count, 17);
         }},
        {24, "CZNTFuncSpeedDetect", {1, 2, 3, 444, 555}, 0,
         [](CZNTBlockItem* b) {
             // The last value is the speed and the one before it the period, so 555 and 444 must
             // not be swapped.
             auto* s = static_cast<CZNTFuncSpeedDetect*>(b);
             EXPECT_EQ(s->mfui_GetCurrentSpeedValue(), 555u);
             EXPECT_EQ(s->mfui_GetCurrentPeriod(), 444u);
         }},
        {25, "CZNTFuncPWM", {10, 66}, 0,
         [](CZNTBlockItem* b) { EXPECT_EQ(static_cast<CZNTFuncPWM*>(b)->mfui_GetCurrentPeriod(), 66u); }},
        {26, "CZNTFuncAddition", {1, 2, 303}, 0,
         [](CZNTBlockItem* b) { EXPECT_EQ(static_cast<CZNTSingleResultBlock*>(b)->mfi_GetResult(), 303); }},
        {27, "CZNTFuncSubtraction", {1, 2, -304}, 0,
         [](CZNTBlockItem* b) { EXPECT_EQ(static_cast<CZNTSingleResultBlock*>(b)->mfi_GetResult(), -304); }},
        {28, "CZNTFuncMultiplication", {1, 2, 305}, 0,
         [](CZNTBlockItem* b) { EXPECT_EQ(static_cast<CZNTSingleResultBlock*>(b)->mfi_GetResult(), 305); }},
        {29, "CZNTFuncDivision", {7, 2, -3, -1}, 0,
         [](CZNTBlockItem* b) {
             // Quotient and remainder follow the two operands. Both are negative here, which shows
             // that the sign survives the way through the record.
             qint32 q = 0, r = 0;
             static_cast<CZNTFuncDivision*>(b)->mfi_GetResult(q, r);
             EXPECT_EQ(q, -3);
             EXPECT_EQ(r, -1);
         }},
        {30, "CZNTFuncCalculation", {11, -12, 13, -14, -15}, 0,
         [](CZNTBlockItem* b) {
             // The four inputs are numbered from 1 while the record counts from 0: input 1 is the
             // first value, 11, and the result is the fifth, -15.
             auto* c = static_cast<CZNTFuncCalculation*>(b);
             EXPECT_EQ(c->mfi_GetValue(1), 11);
             EXPECT_EQ(c->mfi_GetValue(2), -12);
             EXPECT_EQ(c->mfi_GetValue(3), 13);
             EXPECT_EQ(c->mfi_GetValue(4), -14);
             EXPECT_EQ(c->mfi_GetResult(), -15);
         }},
        {31, "CZNTFuncShift", {}, 1, {}},
        {32, "CZNTFuncRandomOneShot", {8, 88}, 0,
         [](CZNTBlockItem* b) {
             int cur = 0;
             static_cast<CZNTFuncRandomOneShot*>(b)->mf_GetCurrentValues(cur);
             EXPECT_EQ(cur, 88);
         }},
        {33, "CZNTFuncDelayOneShot", {1, 21, 3, 41}, 0,
         [](CZNTBlockItem* b) {
             // The current values stand at the second and fourth places here, 21 and 41, unlike
             // the plain delay, which has them together at the end.
             unsigned delay = 0, shot = 0;
             static_cast<CZNTFuncDelayOneShot*>(b)->mf_GetCurrentValues(&delay, &shot);
             EXPECT_EQ(delay, 21u);
             EXPECT_EQ(shot, 41u);
         }},
        {34, "CZNTFuncDelayAlt", {71, 9}, 0,
         [](CZNTBlockItem* b) {
             // The current value comes first in this record, so 71 is expected and not the 9 after
             // it.
             unsigned delay = 0;
             static_cast<CZNTFuncDelayAlt*>(b)->mf_GetCurrentValues(&delay);
             EXPECT_EQ(delay, 71u);
         }},
        {36, "CZNTFuncGSMSMS", {0x10011}, 1,
         [](CZNTBlockItem* b) { EXPECT_EQ(static_cast<CZNTFuncGSMSMS*>(b)->mfui_GetCurStatus(), 0x11u); }},
        {37, "CZNTFuncAnalogOutput", {1, 1234, 5}, 0,
         [](CZNTBlockItem* b) { EXPECT_EQ(static_cast<CZNTFuncAnalogOutput*>(b)->mfi_GetOutputMode(), 1); }},
        {38, "CZNTFuncPID", {1, 2, 345, 6}, 1,
         [](CZNTBlockItem* b) {
             // The manipulated value and the error are the last two of the four values, 345 and 6.
             int manipulated = 0, error = 0;
             static_cast<CZNTFuncPID*>(b)->mf_GetCurrentValues(manipulated, error);
             EXPECT_EQ(manipulated, 345);
             EXPECT_EQ(error, 6);
         }},
        {39, "CZNTFnSMR", {3}, 0,
         [](CZNTBlockItem* b) { EXPECT_EQ(static_cast<CZNTFnSMR*>(b)->mf_GetCurrentOutput(), 3); }},
        {40, "CZNTFnCallDetect", {}, 0, {}},
        {41, "CZNTFuncAnd", {}, 2, {}},
    };
    // Each case has a device number of its own. The blocks of earlier cases stay in the documents,
    // but no later record addresses them.
    unsigned number = 1;
    for (const SmtApplyCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CZNTBlockItem* block = pair(c.cls, number);
        auto rec = record(c.kind, 'B', number, 1, {});
        // Two limits apply, the length of the row and the size of the record, so a row longer than
        // its record cannot write past the end.
        for (size_t i = 0; i < c.values.size() && int(i) < rec->mfi_GetValueCount(); ++i)
            rec->mfri_Value(int(i)) = c.values[i];
        // Only the FBD document is passed in. The state checked on the twin below must therefore
        // have been carried over by the call itself.
        kal::online::ApplyMonitorResult(*fbd(), *rec);
        EXPECT_TRUE(block->mfb_IsMonitorUpdated());
        // The record carries state 1 here too, so finding the neutral 2 shows that this kind
        // leaves the icon alone while still marking the block as updated.
        if (c.end == 2) {
            EXPECT_EQ(block->mfi_GetIconState(), 2) << "no icon state";
        } else {
            EXPECT_EQ(block->mfi_GetIconState(), 1);
            EXPECT_EQ(twinOf(block)->mfi_GetIconState(), 1) << "copied to the schematic";
        }
        if (c.check)
            c.check(block);
        ++number;
    }
}

TEST_F(MonitorResults, TheControllerClockIsKeptOnlyInItsYears)
{
    pair("CZNTFuncRTC", 1);
    // The values run year, month, day, hour, minute, second: 4 March 2021, 05:06. The 7 for the
    // seconds must come out as 0.
    auto rec = record(5, 'B', 1, 1, {2021, 3, 4, 5, 6, 7});
    kal::online::ApplyMonitorResult(*fbd(), *rec);
    const QDateTime kept = fbd()->mfC_GetCurrentTime();
    EXPECT_EQ(kept.date(), QDate(2021, 3, 4));
    EXPECT_EQ(kept.time().hour(), 5);
    EXPECT_EQ(kept.time().minute(), 6);
    EXPECT_EQ(kept.time().second(), 0) << "the seconds are not taken";
    EXPECT_EQ(fbd()->mfpC_GetBlockItem('B', 1)->mfi_GetIconState(), 1);
    // One year on either side, 2055 and 1969. Both dates are valid in themselves, so they are
    // refused for their year alone, and the time kept before must stay as it was.
    auto late = record(5, 'B', 1, 1, {2055, 1, 1, 0, 0, 0});
    kal::online::ApplyMonitorResult(*fbd(), *late);
    EXPECT_EQ(fbd()->mfC_GetCurrentTime(), kept);
    auto early = record(5, 'B', 1, 1, {1969, 1, 1, 0, 0, 0});
    kal::online::ApplyMonitorResult(*fbd(), *early);
    EXPECT_EQ(fbd()->mfC_GetCurrentTime(), kept);
}

TEST_F(MonitorResults, SignalRecordsAndRecordsWithoutABlock)
{
    // An analog signal takes its value without an icon state.
    CZNTBlockItem* analog = fbd()->mfpC_GetBlockItem('I', 1);
    ASSERT_TRUE(analog);
    // Compared with the state found before and not with a fixed number. The record carries state
    // 1, which an analog value must not pass on to the icon.
    const int stateBefore = analog->mfi_GetIconState();
    auto a = record(12, 'I', 1, 1, {765});
    kal::online::ApplyMonitorResult(*fbd(), *a);
    EXPECT_EQ(analog->mfi_GetIconState(), stateBefore);
    EXPECT_TRUE(analog->mfb_IsMonitorUpdated());

    // A bit signal of another device takes the state.
    CZNTBlockItem* out = fbd()->mfpC_GetBlockItem('O', 2);
    ASSERT_TRUE(out);
    auto o = record(0, 'O', 2, 1, {});
    kal::online::ApplyMonitorResult(*fbd(), *o);
    EXPECT_EQ(out->mfi_GetIconState(), 1);
    EXPECT_TRUE(out->mfb_IsMonitorUpdated());

    // No block with the device: nothing happens (and nothing breaks).
    auto none = record(6, 'B', 150, 1, {1, 2, 3, 4});
    kal::online::ApplyMonitorResult(*fbd(), *none);
}

// ------------------------------------------------------------ the watched set

// Paints the FBD and schematic views (into a picture: the offscreen
// windows paint only then), which marks what a run can see.
void smtPaintViews(CZNTAppShell& shell)
{
    // Grabbing a viewport makes it paint at once, also when no window is on the screen. The
    // picture is thrown away; what counts is that painting marks the blocks and wires in view.
    for (QWidget* w : {shell.mfpC_FbdFrame(0)->widget(), shell.mfpC_SchematicFrame()->widget()})
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            area->viewport()->grab();
}

TEST_F(MonitorResults, OnlyBlocksWhoseValuesCanBeSeenAreWatched)
{
    // Control displays belong to the second series.
    CloseTestProgram(shell);
    ASSERT_TRUE(NewTestProgram(shell, 3));
    // Two positions are used throughout: 120 down the sheet is in view, 2400 is far below it. The
    // pairs of blocks differ in little else, so visibility decides.
    auto* near = kal::testfakes::AddBlock(*fbd(), new CZNTFuncAnd(QPoint(200, 120), 1, fbd()), 1);
    near->mf_CreatePins();
    auto* far = kal::testfakes::AddBlock(*fbd(), new CZNTFuncOr(QPoint(200, 2400), 2, fbd()), 2);
    far->mf_CreatePins();
    // A visible wire from an unseen block brings its source in.
    auto* source = kal::testfakes::AddBlock(*fbd(), new CZNTFuncOr(QPoint(400, 2400), 3, fbd()), 3);
    source->mf_CreatePins();
    auto* fed = kal::testfakes::AddBlock(*fbd(), new CZNTFuncAnd(QPoint(400, 120), 4, fbd()), 4);
    fed->mf_CreatePins();
    CZNTConnect* wire = kal::testfakes::AddWire(*fbd(), source, source->mfi_GetNoOfPins() - 1, fed, 0);
    // A control display and a display-manager display block, on no sheet.
    const int cdId = 150;
    auto* cd = new CZNTControlDisplay(QPoint(0, 0), unsigned(cdId), fbd());
    cd->mf_SetId(cdId);
    cd->mf_SetWndId(-12);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(cd->mfi_GetId(), cd));
    auto* dm = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(0, 0), 5, fbd()), 5);
    dm->mf_SetWndId(-12);
    hmi()->mf_InsertSpecLCDImg(); // no question about the LCD picture
    // Out of sight on the diagram, in sight on the schematic.
    auto* pictured = kal::testfakes::AddBlock(*fbd(), new CZNTFuncOr(QPoint(800, 2400), 9, fbd()), 9);
    // The twin carries the id of the block on the diagram. Seen here, it must bring in that block
    // although the diagram shows nothing of it.
    auto* twin = new CZNTFuncOr(QPoint(300, 120), 9, hmi());
    twin->mf_SetId(pictured->mfi_GetId());
    ASSERT_TRUE(hmi()->mf_AddBlockItem(twin->mfi_GetId(), twin));
    // The run comes first and the painting second, since the marks describe what is seen during a
    // run; the list is asked for only after both.
    startSimulation();
    smtPaintViews(shell);
    // These are conditions for the test, not its result. If the view were tall enough to show the
    // far block, the checks of the list would say nothing about visibility.
    ASSERT_TRUE(near->mfb_IsShownForMonitor());
    ASSERT_FALSE(far->mfb_IsShownForMonitor());
    ASSERT_TRUE(wire->mfb_IsVisible());

    const std::vector<int> ids = kal::online::WatchedBlockIds(*fbd());
    auto has = [&](CZNTBlockItem* b) { return std::find(ids.begin(), ids.end(), b->mfi_GetId()) != ids.end(); };
    EXPECT_TRUE(has(near));
    EXPECT_FALSE(has(far));
    EXPECT_TRUE(has(cd));
    EXPECT_TRUE(has(dm));
    ASSERT_TRUE(twin->mfb_IsShownForMonitor());
    EXPECT_TRUE(has(pictured)) << "shown on the schematic";
    // The block itself lies out of view. It counts because the wire that leaves it can be seen,
    // and a wire is drawn with the state of its source.
    EXPECT_TRUE(has(source)) << "source of a visible wire";
}

TEST_F(MonitorResults, WhatAUserFunctionHoldsAndWhatFeedsItAreWatched)
{
    CloseTestProgram(shell);
    ASSERT_TRUE(NewTestProgram(shell, 3));
    // A user function out of sight, fed from an unseen block, holding a delay
    // and a user function of its own with a gate.
    auto* feeder = kal::testfakes::AddBlock(*fbd(), new CZNTFuncAnd(QPoint(600, 2400), 6, fbd()), 6);
    feeder->mf_CreatePins();
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(600, 2200));
    kal::testfakes::AddWire(*fbd(), feeder, feeder->mfi_GetNoOfPins() - 1, uf, 0);
    const int sheet = uf->mfi_GetId() - 9899;
    auto* inner = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(200, 100), 7, fbd()), 7);
    // Moving the delay to the function's sheet by its window id is what puts it inside the
    // function. The gate further down goes one level deeper in the same way, through the id of the
    // nested function.
    inner->mf_SetWndId(sheet);
    CZNTUserFunc* nested = kal::testfakes::AddUserFunction(*fbd(), QPoint(300, 200), sheet);
    auto* deep = kal::testfakes::AddBlock(*fbd(), new CZNTFuncNot(QPoint(200, 100), 8, fbd()), 8);
    deep->mf_SetWndId(nested->mfi_GetId() - 9899);

    startSimulation();
    smtPaintViews(shell);
    // The function must be out of view, so that its contents can be in the list only because a
    // function holds them.
    ASSERT_FALSE(uf->mfb_IsShownForMonitor());
    const std::vector<int> ids = kal::online::WatchedBlockIds(*fbd());
    auto has = [&](CZNTBlockItem* b) { return std::find(ids.begin(), ids.end(), b->mfi_GetId()) != ids.end(); };
    EXPECT_TRUE(has(feeder)) << "what feeds a user function";
    EXPECT_TRUE(has(inner)) << "what a user function holds";
    EXPECT_TRUE(has(deep)) << "what a nested user function holds";
    // Each listed id has to lead to a block of the diagram. User functions are searched for their
    // contents but not listed, and the pins of the sheet are left out as well.
    for (int id : ids) {
        CZNTBlockItem* b = fbd()->mfpC_GetBlockItem(id);
        ASSERT_TRUE(b);
        EXPECT_NE(b->IsA(), unsigned(TypeCode::UserFunc)) << "user functions themselves have no record";
        if (b->mfi_GetWndId() == sheet) {
            EXPECT_FALSE(b->mfui_GetDeviceLetter() == 'I' || b->mfui_GetDeviceLetter() == 'O')
                << "the sheet's own pins";
        }
    }
}

TEST_F(MonitorResults, TheLcdTextOfTheControllerReachesThePicture)
{
    CZNTSpecLCDImg* lcd = hmi()->mf_InsertSpecLCDImg();
    ASSERT_TRUE(lcd);
    // The schematic is made active and painted once before the run, so that the picture is in view
    // when monitoring starts.
    frame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
    shell.mfpC_SchematicFrame()->widget()->update();
    QApplication::processEvents();
    // Nothing of the diagram in sight: no block is registered, and the LCD
    // text is read all the same.
    shell.mfpC_FbdFrame(0)->showMinimized();
    QApplication::processEvents();
    // A controller of the first series sends 40 characters.
    const QByteArray sent = QByteArray("HELLO").leftJustified(40, 'x');
    controller->setLcd(sent);
    startMonitoring();
    // Waits for the start of the text only; the exact content is checked afterwards on one copy,
    // so a further pass cannot change it between the checks.
    EXPECT_TRUE(waitFor([&] { return lcd->mfC_GetLCDText().startsWith("HELLO"); }));
    const QByteArray text = lcd->mfC_GetLCDText();
    // The picture holds 70 characters, more than this controller sends: 40 from the link and 30
    // blanks.
    EXPECT_EQ(text.size(), 70) << text.constData();
    EXPECT_EQ(text.left(40), sent);
    EXPECT_EQ(text.mid(40), QByteArray(30, ' ')) << "spaces where the link wrote nothing";
    // Set to a value other than 0 so that the reset by the stop can be seen.
    lcd->mi_StartLoaded = 2;
    action(cmd::MonitoringStop)->trigger();
    EXPECT_TRUE(lcd->mfC_GetLCDText().trimmed().isEmpty()) << "the end clears the picture's text";
    EXPECT_EQ(lcd->mi_StartLoaded, 0);
}

// The LCD picture is selected on the schematic when it is inserted, by the
// menu or at a run's start on the user's Yes; what could be undone there
// before is forgotten.
TEST_F(RunModeShell, TheLcdPictureTakenAtTheStartIsSelectedAndTheUndoForgotten)
{
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    auto* view = qobject_cast<CZNTView*>(schematic->widget());
    ASSERT_TRUE(view);
    // Commands go to the active window, so the schematic has to be in front for the insert and the
    // delete to reach its view.
    frame()->mfpC_MdiArea()->setActiveSubWindow(schematic);
    // An edit on the schematic that Undo could take back: a picture deleted.
    frame()->mf_OnCommand(cmd::InsertLcdImage);
    CZNTSpecLCDImg* first = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(first);
    EXPECT_EQ(view->mfC_Selection(), std::vector<CZNTDrawObj*>{first}) << "Insert > LCD picture selects it";
    view->mfi_SelectObj(first, false);
    frame()->mf_OnCommand(cmd::EditDelete);
    ASSERT_FALSE(hmi()->mfpC_GetSpecLCDImg());
    // Makes sure that there is something to forget; with an empty undo buffer the last check would
    // pass without the start having done anything.
    ASSERT_TRUE(view->mfpC_GetUndoBuffer()->mfb_CanUndo());
    // A display block makes the start offer the picture; Yes.
    auto* display = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(0, 0), 5, fbd()), 5);
    display->mf_SetWndId(-12);
    // The answer has to be arranged before the start, which does not return while the dialog is
    // open. The handler is run for that dialog and presses its button with a real click.
    kal::testfakes::WhenDialogs({{"IDD_1284", [](QDialog* d) {
        if (auto* yes = kal::testfakes::Control<QAbstractButton>(d, "IDOK"))
            QTest::mouseClick(yes, Qt::LeftButton);
    }}});
    startSimulation();
    CZNTSpecLCDImg* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    // The picture inserted at the start is a new one, as the first was deleted above, and it must
    // be the only thing selected.
    EXPECT_EQ(view->mfC_Selection(), std::vector<CZNTDrawObj*>{lcd});
    // Neither the earlier delete nor the insertion just made can be undone.
    EXPECT_FALSE(view->mfpC_GetUndoBuffer()->mfb_CanUndo());
}

} // namespace

