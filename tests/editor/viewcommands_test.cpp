// The FBD view's own commands through the real window: the parameter
// dialog of the selected object, the pins of a sub-sheet's user function,
// the sheets' base colour, and what the context menu offers while running.
#include "scriptedviewdialogs.h"
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "model/fbdbaserect.h"
#include "model/onlineservices.h"
#include "common/testservices.h"
#include "model/userfunc.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

class ViewCommands : public EditorShell {
protected:
    bool enabled(int id) const
    {
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
        QAction* a = shell.mfpC_MainFrame()->mfpC_Action(id);
        return a && a->isEnabled();
    }
    // A command only the context menu carries, as the view answers for it.
    bool viewEnabled(int id) const
    {
        bool checked = false;
        return view()->mfb_IsCommandEnabled(id, checked);
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    // The object name of the next modal dialog, which is cancelled.
    QString nextDialogOf(const std::function<void()>& act)
    {
        QString name;
        whenDialog([&name](QDialog* d) {
            name = d->objectName();
            d->reject();
        });
        act();
        return name;
    }
    // The context menu's item `id` at a document point: enabled or not.
    bool offeredAt(QPoint doc, int id)
    {
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(doc)));
        auto* action = menu ? menu->findChild<QAction*>(QStringLiteral("ID_%1").arg(id)) : nullptr;
        return action && action->isEnabled();
    }
    QPoint centre(const CZNTBlockItem* b) const
    {
        const DocRect r = b->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(ViewCommands, TheParameterDialogOpensForOneSelectedObjectButNotForAWire)
{
    auto* delay = addBlock<CZNTFuncDelay>({300, 150});
    auto* counter = addBlock<CZNTFuncCounter>({300, 300});
    CZNTConnect* wire = kal::testfakes::AddWire(*fbd(), delay, 3, counter, 0);
    view()->mfi_SelectObj(delay, false);
    ASSERT_TRUE(viewEnabled(cmd::OpenParams));
    EXPECT_FALSE(nextDialogOf([&] { command(cmd::OpenParams); }).isEmpty());
    view()->mfi_SelectObj(wire, false);
    EXPECT_FALSE(viewEnabled(cmd::OpenParams));
    view()->mfi_SelectObj(delay, true);
    EXPECT_FALSE(viewEnabled(cmd::OpenParams)) << "two objects";
}

// While running the context menu says what the object under it offers.
TEST_F(ViewCommands, WhileRunningTheMenuOffersWhatTheObjectHas)
{
    auto* counter = addBlock<CZNTFuncCounter>({300, 300});
    RunStateOf(shell).mf_SetSimulating(1);
    const bool counterValue = offeredAt(centre(counter), cmd::ChangeCurrentValue);
    const bool counterParams = offeredAt(centre(counter), cmd::OpenParams);
    const bool signalValue = offeredAt(slotCentre('I', 1), cmd::ChangeCurrentValue);
    const bool signalParams = offeredAt(slotCentre('I', 1), cmd::OpenParams);
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_TRUE(counterValue);
    EXPECT_TRUE(counterParams);
    EXPECT_FALSE(signalValue);
    EXPECT_FALSE(signalParams);
}

// While running, a right click where no menu opens (beyond the frame) still
// leaves the value and parameter commands to the point clicked: nothing of
// the block under the last menu stays lit.
TEST_F(ViewCommands, WhileRunningAClickBeyondTheFrameForgetsTheLastMenusObject)
{
    auto* counter = addBlock<CZNTFuncCounter>({300, 300});
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    RunStateOf(shell).mf_SetSimulating(1);
    const bool onCounter = offeredAt(centre(counter), cmd::ChangeCurrentValue);
    std::unique_ptr<QMenu> beyond(view()->mfpC_PrepareContextMenu(client({base.right + 40, base.top + 100})));
    const bool value = viewEnabled(cmd::ChangeCurrentValue), params = viewEnabled(cmd::OpenParams);
    RunStateOf(shell).mf_SetSimulating(0);
    ASSERT_TRUE(onCounter);
    EXPECT_FALSE(beyond);
    EXPECT_FALSE(value);
    EXPECT_FALSE(params);
}

// A double click asks a monitored second-series controller whether its data
// are write-protected; otherwise the flag is cleared.
TEST_F(ViewCommands, ADoubleClickReadsTheWriteProtectionOfAMonitoredSecondSeriesController)
{
    struct Controller : CZNTOnlineServices {
        int reads = 0;
        int readType = -1;
        int mfi_WriteOwnDevice(CZNTBlockItem*, int) override { return -1; }
        bool mfb_MonitoringRealController() const override { return true; }
        void mf_ReadWriteProtection(const CZNTDoc& program) override
        {
            ++reads;
            readType = program.mfi_ControllerType();
            program.mfr_ProgramData().mi_PLCWriteProtect = 1;
        }
    } controller;
    TestServices program({fbd()});
    program.services.mp_Online = &controller;
    const QPoint ground = client({250, 200});
    fbd()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    RunStateOf(shell).mf_SetMonitoring(1);
    QTest::mouseDClick(port(), Qt::LeftButton, {}, ground);
    const int reads = controller.reads;
    const int afterMonitored = fbd()->mfr_ProgramData().mi_PLCWriteProtect.load();
    RunStateOf(shell).mf_SetMonitoring(0);
    QTest::mouseDClick(port(), Qt::LeftButton, {}, ground);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(controller.readType, fbd()->mfi_ControllerType()) << "the monitored program's controller is asked";
    EXPECT_EQ(afterMonitored, 1);
    EXPECT_EQ(controller.reads, 1);
    EXPECT_EQ(fbd()->mfr_ProgramData().mi_PLCWriteProtect.load(), 0);
}

// While running, the value item and its command belong to the object under
// the menu: a block found and selected before does not light the item on
// empty ground or on a block without current values.
TEST_F(ViewCommands, WhileRunningTheValueItemIgnoresTheSelection)
{
    auto* counter = addBlock<CZNTFuncCounter>({300, 300});
    auto* delay = addBlock<CZNTFuncDelay>({300, 150});
    const QPoint ground(400, 230);
    RunStateOf(shell).mf_SetSimulating(1);
    // Find by number works while the program runs and selects the counter.
    whenDialog([counter](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("IDC_8161"))->setText(QStringLiteral("B%1").arg(counter->mfui_GetDeviceNo()));
        d->findChild<QPushButton*>(QStringLiteral("IDC_8158"))->click();
        if (d->isVisible())
            d->reject();
    });
    command(cmd::FindByNumber);
    const std::vector<CZNTDrawObj*> found = view()->mfC_Selection();
    const bool onGround = offeredAt(ground, cmd::ChangeCurrentValue);
    QString fromGround;
    whenDialog([&fromGround](QDialog* d) {
        fromGround = d->objectName();
        d->reject();
    });
    command(cmd::ChangeCurrentValue);
    QApplication::processEvents(); // the dialog watch ends here, dialog or not
    const bool onSignal = offeredAt(slotCentre('I', 1), cmd::ChangeCurrentValue);
    const bool onDelay = offeredAt(centre(delay), cmd::ChangeCurrentValue);
    RunStateOf(shell).mf_SetSimulating(0);
    ASSERT_EQ(found, std::vector<CZNTDrawObj*>{counter});
    EXPECT_FALSE(onGround);
    EXPECT_TRUE(fromGround.isEmpty()) << fromGround.toStdString();
    EXPECT_FALSE(onSignal);
    EXPECT_TRUE(onDelay);
}

// Taking up the wire tool puts the user-function placing down: its button
// on the user-function bar comes up.
TEST_F(ViewCommands, TheWireToolReleasesTheNewUserFunctionButton)
{
    auto* button = shell.mfpC_MainFrame()->findChild<QToolButton*>(QStringLiteral("IDC_8448"));
    ASSERT_TRUE(button);
    command(cmd::NewUserFunc);
    ASSERT_TRUE(button->isChecked());
    command(cmd::InsertWire);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Wire);
    command(cmd::InsertWire);
}

TEST_F(ViewCommands, ASubSheetChangesThePinsOfItsUserFunction)
{
    whenDialog([](QDialog* d) { d->accept(); });
    arm(cmd::UserFuncPalette);
    click({300, 150});
    auto* uf = dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900));
    ASSERT_TRUE(uf);
    QMdiSubWindow* subSheet = shell.mfpC_FbdFrame(1);
    ASSERT_TRUE(subSheet);
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(subSheet);
    ASSERT_TRUE(enabled(cmd::OptSubSheetPins));
    whenDialog([](QDialog* d) {
        d->findChild<QSpinBox*>("IDC_8433")->setValue(3);
        d->accept();
    });
    command(cmd::OptSubSheetPins);
    EXPECT_EQ(uf->mfi_GetBitInputCount(), 3);
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    EXPECT_FALSE(enabled(cmd::OptSubSheetPins)) << "the main sheet has no user function of its own";
}

TEST_F(ViewCommands, TheBaseColourGoesToEverySheet)
{
    whenDialog([](QDialog* d) { d->accept(); });
    arm(cmd::UserFuncPalette);
    click({300, 150});
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    unsigned offered = 0;
    {
        ScriptedViewDialogs dialogs(shell.mfr_Services());
        dialogs.color = [&offered](unsigned& color) {
            offered = color;
            color = 0x00FF00;
            return true;
        };
        command(cmd::BaseRectColor);
    }
    EXPECT_EQ(offered, 0x80FFFFu);
    for (int wnd : {0, 1}) {
        ASSERT_TRUE(fbd()->mfpC_GetFBDWindow(wnd));
        EXPECT_EQ(fbd()->mfpC_GetFBDWindow(wnd)->mfui_GetBaseRectColor(), 0x00FF00u) << wnd;
    }
}

} // namespace

TEST_F(ViewCommands, IconSetsAreChosenFromTheViewMenuAndRedrawThePalettesOnlyOnAChange)
{
    CMainFrame* frame = shell.mfpC_MainFrame();
    auto logicPicture = [frame] { return frame->mfC_LogicButtons().front()->icon().cacheKey(); };
    for (auto [id, set] : {std::pair{cmd::IconSetTechnical, 0}, {cmd::IconSetShaped, 1}, {cmd::IconSetUserTechnical, 2}, {cmd::IconSetUserShaped, 3}, {cmd::IconSetDisplay, 4}}) {
        const qint64 picture = logicPicture();
        frame->mfpC_Action(id)->trigger();
        EXPECT_EQ(fbd()->mfi_GetIconSet(), set);
        // The program's set, whichever of its documents is asked.
        EXPECT_EQ(fbd()->mfpC_GetPartnerDoc()->mfi_GetIconSet(), set);
        EXPECT_NE(logicPicture(), picture) << id;
        frame->mf_UpdateCommandStates();
        EXPECT_TRUE(frame->mfpC_Action(id)->isChecked()) << id;
        EXPECT_FALSE(frame->mfpC_Action(id == cmd::IconSetTechnical ? cmd::IconSetShaped : cmd::IconSetTechnical)->isChecked()) << id;
    }
    // The set already chosen: nothing is drawn again.
    const qint64 picture = logicPicture();
    frame->mfpC_Action(cmd::IconSetDisplay)->trigger();
    EXPECT_EQ(logicPicture(), picture);
}

namespace {

// The Window menu lists the open windows after its own commands, the
// active one ticked; choosing one brings it forward, a minimised one
// restored.
TEST_F(ViewCommands, TheWindowMenuListsTheOpenWindowsAndBringsOneForward)
{
    CMainFrame* main = shell.mfpC_MainFrame();
    QMenu* window = nullptr;
    for (QAction* top : main->menuBar()->actions())
        if (top->text() == QStringLiteral("Ок&но"))
            window = top->menu();
    ASSERT_TRUE(window);
    QMdiArea* area = main->mfpC_MdiArea();
    CChildFrame* sheetFrame = shell.mfpC_FbdFrame(0);
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    area->setActiveSubWindow(sheetFrame);
    auto listed = [window] {
        Q_EMIT window->aboutToShow();
        std::vector<QAction*> entries;
        for (QAction* a : window->actions())
            if (!a->isSeparator() && a->text().startsWith(QLatin1Char('&')) && a->text().at(1).isDigit())
                entries.push_back(a);
        return entries;
    };
    // Listed in the order the windows were opened, each once.
    auto entryOf = [](const std::vector<QAction*>& entries, QWidget* frame) -> QAction* {
        for (QAction* a : entries)
            if (a->text().mid(3) == frame->windowTitle())
                return a;
        return nullptr;
    };
    std::vector<QAction*> entries = listed();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->text().left(3), QStringLiteral("&1 "));
    EXPECT_EQ(entries[1]->text().left(3), QStringLiteral("&2 "));
    ASSERT_TRUE(entryOf(entries, sheetFrame) && entryOf(entries, schematic));
    EXPECT_TRUE(entryOf(entries, sheetFrame)->isChecked());
    EXPECT_FALSE(entryOf(entries, schematic)->isChecked());

    schematic->showMinimized();
    entries = listed();
    ASSERT_EQ(entries.size(), 2u) << "showing the menu again lists each window once";
    entryOf(entries, schematic)->trigger();
    EXPECT_EQ(area->activeSubWindow(), schematic);
    EXPECT_FALSE(schematic->isMinimized());
    entries = listed();
    EXPECT_FALSE(entryOf(entries, sheetFrame)->isChecked());
    EXPECT_TRUE(entryOf(entries, schematic)->isChecked());
}

} // namespace
