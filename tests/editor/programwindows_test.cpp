// The windows of one program on the real main window: which sheet has the
// focus, what closing the main sheet's window does, and the status bar after
// the program has gone.
#include "editorshell.h"

#include "appstate/zntapp.h"
#include "appstate/commandids.h"
#include "model/fbdbaserect.h"
#include "blocks/logic/gates.h"
#include "model/userfunc.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QSpinBox>

namespace {

// A first-series program: the wizard is offered there.
class ProgramWindows : public EditorShellOfType<0> {
protected:
    void TearDown() override
    {
        if (RunStateOf(shell).mfb_IsSimulating())
            action(kal::app::cmd::Simulation)->trigger();
        EditorShellOfType::TearDown();
    }
    QAction* action(int id) const { return shell.mfpC_MainFrame()->mfpC_Action(id); }
    QMdiArea* area() const { return shell.mfpC_MainFrame()->mfpC_MdiArea(); }

    // A new user function placed with the bar's button; its sheet's window
    // opened by a double click, as a person opens it.
    CChildFrame* openSubSheet()
    {
        whenDialog([](QDialog* d) {
            d->findChild<QSpinBox*>("IDC_8433")->setValue(2);
            d->findChild<QSpinBox*>("IDC_8436")->setValue(1);
            d->accept();
        });
        shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::NewUserFunc);
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        click({base.left + 150, base.top + 100});
        CZNTUserFunc* uf = nullptr;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (auto* found = dynamic_cast<CZNTUserFunc*>(e.value))
                uf = found;
        if (!uf)
            return nullptr;
        area()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        editState().mf_SetTool(ZNTEditTool::Select);
        whenDialog([](QDialog* d) { d->reject(); }); // the function's properties, left as they are
        doubleClick(uf);
        return shell.mfpC_FbdFrame(int(uf->mfui_GetDeviceNo()));
    }
};

} // namespace

TEST_F(ProgramWindows, TheFocusedSheetDecidesTheWizardAndARunStartsOnTheMainSheet)
{
    CChildFrame* sub = openSubSheet();
    ASSERT_TRUE(sub);
    ASSERT_TRUE(sub->isVisible());
    area()->setActiveSubWindow(sub);
    EXPECT_EQ(fbd()->mfi_GetActiveWndId(), sub->mfi_GetWndId());
    EXPECT_FALSE(action(kal::app::cmd::FbdWizard)->isEnabled()) << "the wizard works on the main sheet only";

    area()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    EXPECT_EQ(fbd()->mfi_GetActiveWndId(), 0);
    EXPECT_TRUE(action(kal::app::cmd::FbdWizard)->isEnabled());

    // A simulation started from the sub-sheet shows the main sheet.
    area()->setActiveSubWindow(sub);
    action(kal::app::cmd::Simulation)->trigger();
    ASSERT_TRUE(RunStateOf(shell).mfb_IsSimulating());
    EXPECT_EQ(area()->activeSubWindow(), shell.mfpC_FbdFrame(0));
    EXPECT_EQ(fbd()->mfi_GetActiveWndId(), 0);
}

TEST_F(ProgramWindows, ClosingTheMainSheetsWindowTakesItsSubSheetsAndWithoutTheSchematicTheProgram)
{
    CChildFrame* sub = openSubSheet();
    ASSERT_TRUE(sub && sub->isVisible());
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    CChildFrame* schematic = shell.mfpC_SchematicFrame();
    ASSERT_TRUE(schematic->isVisible());

    // With the schematic window shown the program stays, with its sheets hidden.
    main->close();
    EXPECT_TRUE(shell.mfb_IsProgramOpen());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(sub->isVisible()) << "a sub-sheet's window goes with the main sheet's";
    EXPECT_EQ(area()->activeSubWindow(), schematic);

    // The FBD window back, the schematic window closed (it only hides), then
    // the main sheet's window closed: nothing would be left, so the program
    // closes, asking about the changes first.
    shell.OnViewFBD();
    ASSERT_TRUE(main->isVisible());
    EXPECT_TRUE(sub->isVisible()) << "the sub-sheet comes back with the main sheet";
    sub->close();
    shell.OnViewFBD();
    shell.OnViewFBD();
    EXPECT_FALSE(sub->isVisible()) << "a sub-sheet closed by itself stays closed";
    ASSERT_TRUE(main->isVisible());
    schematic->close();
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    ASSERT_FALSE(schematic->isVisible());
    messages.answer(kal::platform::IdNo);
    main->close();
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61699u});
    auto* memory = shell.mfpC_MainFrame()->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(kal::app::cmd::PaneMemory));
    ASSERT_TRUE(memory);
    EXPECT_TRUE(memory->text().isEmpty()) << "the closed program's memory use stays behind: " << memory->text().toStdString();
}

TEST_F(ProgramWindows, TheDiagramWindowComesBackWithNothingSelected)
{
    auto* gate = addBlock<CZNTFuncAnd>({300, 200});
    const DocRect r = gate->mfC_GetIconRect();
    click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_EQ(view()->mfC_Selection().size(), 1u);
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::ViewFbd);
    ASSERT_FALSE(main->isVisible());
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::ViewFbd);
    ASSERT_TRUE(main->isVisible());
    EXPECT_EQ(area()->activeSubWindow(), main);
    EXPECT_TRUE(view()->mfC_Selection().empty()) << "the sheet is shown as opened, without the old selection";
}
