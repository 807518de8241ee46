// The state each command of the diagram's and the schematic's views gives
// itself while the program is edited, simulated and monitored, and what the
// schematic offers while a simulation runs: the menu bar greys its Edit,
// Insert and Tools menus as a whole, the context menu still adds comments.
#include "hmishell.h"

#include "appstate/commandids.h"
#include "blocks/logic/counter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

enum class Mode { Editing, Simulating, Monitoring };

// The run flags set for a scope, given back at its end.
class RunningAs {
public:
    explicit RunningAs(Mode mode)
    {
        theApp().mb_SimulationRunning = mode == Mode::Simulating;
        theApp().mb_MonitoringRunning = mode == Mode::Monitoring;
    }
    ~RunningAs()
    {
        theApp().mb_SimulationRunning = 0;
        theApp().mb_MonitoringRunning = 0;
    }
    RunningAs(const RunningAs&) = delete;
    RunningAs& operator=(const RunningAs&) = delete;
};

enum class On { Diagram, Schematic };
enum class Selected { Nothing, One };

struct Row {
    On view;
    int id;
    Selected selected;
    bool editing;
    bool running;
};

class RunningCommands : public HmiShell {
protected:
    void show(On view)
    {
        QMdiSubWindow* frame = view == On::Diagram ? static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(0))
                                                   : static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame());
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(frame);
    }
    // The command's own state: its menu item, button or key where the main
    // window has one, else the view's answer for its context menu entry.
    bool commandState(On view, int id)
    {
        shell.mfpC_MainFrame()->mf_UpdateCommandStates();
        if (QAction* action = shell.mfpC_MainFrame()->mfpC_Action(id))
            return action->isEnabled();
        bool checked = false;
        return view == On::Diagram ? this->view()->mfb_IsCommandEnabled(id, checked)
                                   : hview()->mfb_IsCommandEnabled(id, checked);
    }
};

TEST_F(RunningCommands, EachCommandFollowsItsViewsRuleWhileEditingSimulatingAndMonitoring)
{
    CZNTDrawObj* shape = drawShape(cmd::DrawRect, {base().left + 60, base().top + 60}, {base().left + 140, base().top + 120});
    ASSERT_TRUE(shape);
    auto* counter = addBlock<CZNTFuncCounter>({300, 300});
    using enum On;
    using enum Selected;
    const Row rows[] = {
        // The schematic.
        {Schematic, cmd::DrawRect, Nothing, true, false}, // rectangle, oval, line tools
        {Schematic, cmd::DrawOval, Nothing, true, false},
        {Schematic, cmd::DrawLine, Nothing, true, false},
        {Schematic, cmd::PenThin, One, true, false}, // pen widths
        {Schematic, cmd::PenMedium, One, true, false},
        {Schematic, cmd::PenThick, One, true, false},
        {Schematic, cmd::LineColor, One, true, false}, // line and fill colours
        {Schematic, cmd::BrushColor, One, true, false},
        {Schematic, cmd::SchematicBaseRectColor, Nothing, true, true}, // base colour
        {Schematic, cmd::MoveLeft, One, true, true},     // arrow keys
        {Schematic, cmd::MoveDown, One, true, true},
        {Schematic, cmd::InsertLcdImage, Nothing, true, true}, // Insert > LCD picture
        {Schematic, cmd::InsertObject, Nothing, true, true}, // Insert > Object
        {Schematic, cmd::Comment, Nothing, true, true}, // Insert > Comment
        {Schematic, cmd::EditCopy, One, true, false},    // copy, cut
        {Schematic, cmd::EditCut, One, true, false},
        {Schematic, cmd::EditSelectAll, Nothing, true, false}, // select all
        {Schematic, cmd::ImportImage, Nothing, true, false}, // import an image below the content
        {Schematic, cmd::ImportImageAtMenu, Nothing, true, true},  // import an image at the menu point
        {Schematic, cmd::ExportImage, One, true, true},      // export the selection
        {Schematic, cmd::Ungroup, Nothing, true, true},  // ungroup
        {Schematic, cmd::FilePrint, Nothing, true, false}, // print and preview: the program's own rule
        {Schematic, cmd::FilePrintPreview, Nothing, true, false},
        {Schematic, cmd::FbdWizard, Nothing, false, false}, // the wizard
        // The diagram.
        {Diagram, cmd::InsertWire, Nothing, true, false}, // wire tool
        {Diagram, cmd::EditSelectAll, Nothing, true, false}, // select all
        {Diagram, cmd::BaseRectColor, Nothing, true, true},  // base colour
        {Diagram, cmd::ControllerType0, Nothing, true, false}, // controller types of the first series
        {Diagram, cmd::ControllerType0 + 2, Nothing, true, false},
        {Diagram, cmd::OpenParams, One, true, false}, // parameters: of the selection, running of the menu's object
        {Diagram, cmd::FilePrint, Nothing, true, false},
        {Diagram, cmd::FilePrintPreview, Nothing, true, false},
    };
    for (Mode mode : {Mode::Editing, Mode::Simulating, Mode::Monitoring}) {
        for (const Row& row : rows) {
            show(row.view);
            if (row.view == Schematic)
                hview()->mfi_SelectObj(row.selected == One ? shape : nullptr, false);
            else
                view()->mfi_SelectObj(row.selected == One ? counter : nullptr, false);
            const RunningAs running(mode);
            EXPECT_EQ(commandState(row.view, row.id), mode == Mode::Editing ? row.editing : row.running)
                << (row.view == Schematic ? "schematic " : "diagram ") << row.id << " mode " << int(mode);
        }
    }
}

// While a simulation runs the schematic's Insert menu is greyed with the Edit
// and Tools menus; its context menu still adds a comment at its point, and
// leaves importing and ungrouping images for later.
TEST_F(RunningCommands, WhileSimulatingTheSchematicsContextMenuAddsComments)
{
    show(On::Schematic);
    command(cmd::Simulation);
    ASSERT_TRUE(CZNTDoc::mfb_IsSimulating());
    show(On::Schematic);
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    QAction* insertMenu = nullptr;
    for (QAction* entry : shell.mfpC_MainFrame()->menuBar()->actions())
        if (entry->menu() && entry->menu()->actions().contains(shell.mfpC_MainFrame()->mfpC_Action(cmd::InsertObject)))
            insertMenu = entry;
    ASSERT_TRUE(insertMenu);
    const bool insertOffered = insertMenu->isEnabled();
    const int comments = hmi()->mC_Comments.GetCount();
    const QPoint at(base().left + 200, base().top + 150);
    std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(at)));
    ASSERT_TRUE(menu);
    const auto item = [&menu](int id) { return menu->findChild<QAction*>(QStringLiteral("ID_%1").arg(id)); };
    const bool commentOffered = item(cmd::Comment) && item(cmd::Comment)->isEnabled();
    const bool importOffered = item(cmd::ImportImageAtMenu) && item(cmd::ImportImageAtMenu)->isEnabled();
    const bool ungroupOffered = item(cmd::Ungroup) && item(cmd::Ungroup)->isEnabled();
    if (commentOffered)
        item(cmd::Comment)->trigger();
    const int added = hmi()->mC_Comments.GetCount() - comments;
    command(cmd::Simulation);
    EXPECT_FALSE(CZNTDoc::mfb_IsSimulating());
    EXPECT_FALSE(insertOffered);
    EXPECT_TRUE(commentOffered);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(importOffered);
    EXPECT_FALSE(ungroupOffered);
    EXPECT_TRUE(insertMenu->isEnabled()) << "editing again";
}

} // namespace
