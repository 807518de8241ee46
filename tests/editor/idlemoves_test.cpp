// Moves that end with nothing moved: a move the sheet refuses (off the
// frame, onto a slot, a drop nobody takes), a drag back to where it began
// and an alignment of objects already in line. Each leaves every object
// and wire as it was, and the program unmarked, also when the release lands
// on a pin; a refusal empties the undo store, and the others leave it holding
// the edit before, which the next Undo takes back.
#include "hmishell.h"
#include "programdump.h"

#include "appstate/commandids.h"
#include "common/userinput.h"
#include "editor/undobuffer.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"

#include <functional>
#include <vector>

namespace {

constexpr int kAndGate = 20400;

class IdleMoves : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    }
    DocRect frame() const { return sheet()->mfpC_GetBaseRect()->mfC_GetRect(); }
    static QPoint centre(const CZNTBlockItem* block)
    {
        const DocRect r = block->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The Align dialog answered with the edge's radio button and OK.
    void align(int edge)
    {
        whenDialog([edge](QDialog* d) {
            kal::testfakes::ClickControl(*d, 8190 + edge);
            kal::testfakes::PressOk(*d);
        });
        command(cmd::Align);
    }
    // Two gates feeding a third, an input signal wired in and an output
    // signal driven: every wire has a course of its own.
    void drawWiredGates()
    {
        const DocRect f = frame();
        a = placeFromPalette(kAndGate, {f.left + 100, f.top + 100});
        b = placeFromPalette(kAndGate, {f.left + 100, f.top + 250});
        c = placeFromPalette(kAndGate, {f.left + 250, f.top + 180});
        ASSERT_TRUE(a && b && c);
        in = placeInSlot(20200, 'I', 2);
        out = placeInSlot(20100, 'O', 3);
        dragWire(a, 4, c, 0);
        dragWire(b, 4, c, 1);
        dragWire(in, 0, a, 1);
        dragWire(c, 4, out, 0);
        ASSERT_EQ(fbd()->mf_GetConnectObjs().size(), 4u);
    }
    CZNTBlockItem *a = nullptr, *b = nullptr, *c = nullptr, *in = nullptr, *out = nullptr;
};

} // namespace

// Each way a move can end with nothing moved, in the FBD view, on and off
// the grid.
TEST_F(IdleMoves, NothingMovedLeavesEveryWireAndTheUndoStoreRight)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<unsigned> shown;
        bool refused; // the store is emptied
        bool gridOnly = false;
    };
    const std::vector<Case> cases = {
        {"block dragged off the frame", [&] { drag(centre(c), centre(c) + QPoint(300, 0)); }, {13068}, true},
        {"block dropped on a slot", [&] { drag(centre(c), slotCentre('O', 5)); }, {13052}, true},
        {"signal pulled out of the window, no drop",
         [&] { drag(slotCentre('I', 2), slotCentre('I', 2) + QPoint(-100, 0)); }, {13068}, true},
        {"two blocks, both refused",
         [&] {
             click(centre(a));
             click(centre(c), Qt::ShiftModifier);
             drag(centre(c), centre(c) + QPoint(300, 0));
         },
         {13052, 13068}, true},
        {"block taken by its output pin, dragged off the frame and let go over that pin",
         [&] { drag(on(c, 4), on(c, 4) + QPoint(300, 0)); }, {13068}, true},
        {"block taken by its output pin, nudged less than a grid step",
         [&] { drag(on(c, 4), on(c, 4) + QPoint(-2, 0)); }, {}, false, true},
        {"press and release in place", [&] { drag(centre(c), centre(c)); }, {}, false},
        {"dragged away and back",
         [&] {
             // On the window, as the press finds it: the hand comes back
             // to where it took the block.
             const QPoint at = client(centre(b));
             QTest::mousePress(port(), Qt::LeftButton, {}, at);
             moveAt(at + QPoint(20, 20));
             moveAt(at + QPoint(40, 40));
             moveAt(at);
             QTest::mouseRelease(port(), Qt::LeftButton, {}, at);
         },
         {}, false},
        {"aligned left, already in line",
         [&] {
             click(centre(a));
             click(centre(b), Qt::ShiftModifier);
             align(0);
         },
         {}, false},
        {"aligned right, already in line",
         [&] {
             click(centre(b));
             click(centre(a), Qt::ShiftModifier);
             align(1);
         },
         {}, false},
    };
    for (bool grid : {false, true}) {
        useGrid(grid);
        drawWiredGates();
        for (const Case& cs : cases) {
            if (cs.gridOnly && !grid)
                continue;
            SCOPED_TRACE(std::string(cs.name) + (grid ? ", grid" : ""));
            // The edit before: a block placed, which Undo takes back.
            CZNTBlockItem* last = placeFromPalette(kAndGate, {frame().left + 250, frame().top + 330});
            ASSERT_TRUE(last);
            const int lastId = last->mfi_GetId();
            messages.clear();
            const auto before = kal::testfakes::DumpProgram(*fbd());
            const unsigned changes = fbd()->mfu_GetChangeCount();
            cs.act();
            EXPECT_EQ(shownIds(), cs.shown);
            const auto after = kal::testfakes::DumpProgram(*fbd());
            EXPECT_TRUE(before == after) << kal::testfakes::DumpDifference(before, after);
            EXPECT_EQ(fbd()->mfu_GetChangeCount(), changes) << "the program is marked changed";
            EXPECT_EQ(view()->mfpC_GetUndoBuffer()->mfb_CanUndo(), !cs.refused);
            command(cmd::EditUndo);
            EXPECT_EQ(fbd()->mfpC_GetBlockItem(lastId) == nullptr, !cs.refused);
            if (CZNTBlockItem* still = fbd()->mfpC_GetBlockItem(lastId)) {
                view()->mfi_SelectObj(still, false);
                command(cmd::EditDelete); // Edit, Delete
            }
            view()->mfi_SelectObj(nullptr, false);
        }
        // A clean sheet for the other grid setting.
        command(cmd::EditSelectAll);
        command(cmd::EditDelete);
    }
}

// The same on the schematic: a rectangle dragged off the picture (which
// goes back without a message), a key step at the frame's edge and an
// alignment of rectangles in line.
TEST_F(IdleMoves, NothingMovedOnTheSchematicLeavesItAsItWas)
{
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
    const DocRect f = base();
    CZNTDrawObj* left = drawShape(cmd::DrawRect, {f.left + 16, f.top + 40}, {f.left + 80, f.top + 90});
    CZNTDrawObj* below = drawShape(cmd::DrawRect, {f.left + 16, f.top + 140}, {f.left + 80, f.top + 190});
    ASSERT_TRUE(left && below);
    auto both = [&] {
        hclick({f.left + 50, f.top + 65});
        hclick({f.left + 50, f.top + 165}, Qt::ShiftModifier);
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<unsigned> shown;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"dragged off the picture", [&] { hdrag({f.left + 50, f.top + 65}, {f.left - 200, f.top + 65}); }, {}, true},
        {"left key at the edge",
         [&] {
             both();
             hkey(Qt::Key_Left);
         },
         {}, false},
        {"aligned left, already in line",
         [&] {
             both();
             align(0);
         },
         {}, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        CZNTDrawObj* last = drawShape(cmd::DrawOval, {f.left + 200, f.top + 200}, {f.left + 260, f.top + 240});
        ASSERT_TRUE(last);
        const int lastId = last->mfi_GetId();
        messages.clear();
        const auto before = kal::testfakes::DumpProgram(*fbd());
        cs.act();
        EXPECT_EQ(shownIds(), cs.shown);
        const auto after = kal::testfakes::DumpProgram(*fbd());
        EXPECT_TRUE(before == after) << kal::testfakes::DumpDifference(before, after);
        EXPECT_EQ(hview()->mfpC_GetUndoBuffer()->mfb_CanUndo(), !cs.refused);
        command(cmd::EditUndo);
        EXPECT_EQ(hmi()->mC_Shapes.Lookup(quint16(lastId)) == nullptr, !cs.refused);
        hview()->mfi_SelectObj(nullptr, false);
    }
}

// A press on a moved block starts its drag anew; a click on it, or a drag
// that brings it back, moves nothing, and Undo still takes the move back.
TEST_F(IdleMoves, AClickAfterAMoveLeavesTheMoveToUndo)
{
    useGrid(false);
    drawWiredGates();
    const auto before = kal::testfakes::DumpProgram(*fbd());
    drag(centre(c), centre(c) + QPoint(40, 60));
    const auto moved = kal::testfakes::DumpProgram(*fbd());
    click(centre(c));
    const QPoint at = centre(c);
    press(at);
    moveTo(at + QPoint(30, 0));
    moveTo(at);
    release(at);
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == moved);
    command(cmd::EditUndo);
    const auto undone = kal::testfakes::DumpProgram(*fbd());
    EXPECT_TRUE(undone == before) << kal::testfakes::DumpDifference(before, undone);
    command(cmd::EditRedo); // Edit, Redo
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == moved);
}

// A wire's segment dragged aside is a change the store cannot play back:
// the store is emptied, and Undo does not take back the edit before it.
TEST_F(IdleMoves, AWireSegmentDragEmptiesTheUndoStore)
{
    useGrid(false);
    drawWiredGates();
    CZNTConnect* wire = nullptr;
    for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
        if (w->mfi_GetFromId() == a->mfi_GetId() && w->mfp_GetPoints().size() >= 4)
            wire = w;
    ASSERT_TRUE(wire);
    const QList<QPoint> points = wire->mfp_GetPoints();
    ASSERT_EQ(points[1].x(), points[2].x()); // the first vertical segment
    CZNTBlockItem* last = placeFromPalette(kAndGate, {frame().left + 250, frame().top + 330});
    ASSERT_TRUE(last);
    const QPoint on((points[1].x()), (points[1].y() + points[2].y()) / 2);
    drag(on, on + QPoint(12, 0));
    ASSERT_NE(wire->mfp_GetPoints(), points);
    EXPECT_FALSE(view()->mfpC_GetUndoBuffer()->mfb_CanUndo());
    command(cmd::EditUndo);
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(last->mfi_GetId()));
}
