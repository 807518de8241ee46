// Editing the schematic picture through its window: the drawing tools, the
// sheet's limits, selection, keyboard moves and Escape.
#include "scriptedviewdialogs.h"
#include "hmishell.h"

#include "appstate/commandids.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/objectdrag.h"
#include "model/shape.h"
#include "model/sig.h"

#include <QMenu>

#include <functional>
#include <memory>
#include <vector>

namespace {
} // namespace

class HmiEdit : public HmiShell {
protected:
    // A function block put at `iconAt` by the context menu's insert
    // command `action` (an action's object name).
    CZNTBlockItem* insertFromMenu(QPoint iconAt, const char* action)
    {
        std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(iconAt)));
        QAction* insert = menu ? menu->findChild<QAction*>(action) : nullptr;
        if (!insert)
            return nullptr;
        insert->trigger();
        for (const auto& e : *hmi()->mf_GetBlockItemsMap())
            if (e.value->mfC_GetIconRect().TopLeft() == iconAt)
                return e.value;
        return nullptr;
    }
    static QPoint iconCentre(const CZNTBlockItem* block)
    {
        const DocRect icon = block->mfC_GetIconRect();
        return {(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    }
};

TEST_F(HmiEdit, ToolbarToolsDrawTheirShapeAndReturnToSelect)
{
    struct Case {
        int tool;
        unsigned type;
    };
    for (const Case c : {Case{cmd::DrawRect, TypeCode::Rect}, Case{cmd::DrawOval, TypeCode::Oval}, Case{cmd::DrawLine, TypeCode::Line}}) {
        SCOPED_TRACE(c.type);
        hmi()->SetModifiedFlag(false);
        CZNTDrawObj* shape = drawShape(c.tool, QPoint(40, 40), QPoint(120, 90));
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->IsA(), c.type);
        EXPECT_EQ(shape->mfC_GetRect(), DocRect(40, 40, 120, 90));
        EXPECT_EQ(shape->mfi_GetWndId(), -1);
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        EXPECT_TRUE(hview()->mfC_Selection().empty());
        EXPECT_TRUE(hmi()->IsModified());
    }
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 3);
}

// Help at a point of the picture names the object there, as on a sheet.
TEST_F(HmiEdit, HelpAtAPointNamesTheObjectThere)
{
    CZNTDrawObj* rect = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(120, 90));
    ASSERT_TRUE(rect);
    EXPECT_EQ(hview()->mfi_GetHelpIdAtPoint(hclient(QPoint(80, 65))), 98466);
    EXPECT_EQ(hview()->mfi_GetHelpIdAtPoint(hclient(QPoint(300, 250))), -1);
}

TEST_F(HmiEdit, AClickWithoutAMoveMakesNothingAndAPressOffTheSheetIsRefused)
{
    command(cmd::DrawRect);
    hclick(QPoint(50, 50));
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 0);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);

    command(cmd::DrawOval);
    hdrag(QPoint(base().right + 20, 50), QPoint(base().right + 60, 90));
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 0);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13082});
}

TEST_F(HmiEdit, ALineKeepsItsDirectionAndTheArrowKeysUseItsEndPoints)
{
    // Drawn leftwards and upwards: stored from its left end, still falling.
    CZNTDrawObj* fall = drawShape(cmd::DrawLine, QPoint(200, 150), QPoint(100, 100));
    ASSERT_TRUE(fall);
    EXPECT_EQ(fall->mfC_GetRect(), DocRect(100, 100, 200, 150));
    CZNTDrawObj* line = drawShape(cmd::DrawLine, QPoint(100, 150), QPoint(200, 100));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->mfC_GetRect(), DocRect(100, 150, 200, 100));
    hview()->mfi_SelectObj(line, false);
    for (int i = 0; i < 300; ++i)
        hkey(Qt::Key_Down);
    // The larger y stops 17 units above the sheet's bottom.
    EXPECT_EQ(std::max(line->mfC_GetRect().top, line->mfC_GetRect().bottom), base().bottom - 17);
    EXPECT_GT(line->mfC_GetRect().top, line->mfC_GetRect().bottom); // still rising to the right
    for (int i = 0; i < 400; ++i)
        hkey(Qt::Key_Up);
    EXPECT_EQ(std::min(line->mfC_GetRect().top, line->mfC_GetRect().bottom), base().top + 17);
}

TEST_F(HmiEdit, ArrowMovesStopSeventeenUnitsInsideTheSheet)
{
    CZNTDrawObj* rect = drawShape(cmd::DrawRect, QPoint(base().left + 18, 60), QPoint(base().left + 58, 100));
    ASSERT_TRUE(rect);
    hview()->mfi_SelectObj(rect, false);
    hkey(Qt::Key_Left);
    EXPECT_EQ(rect->mfC_GetRect().left, base().left + 17);
    hkey(Qt::Key_Left);
    EXPECT_EQ(rect->mfC_GetRect().left, base().left + 17);
    for (int i = 0; i < 500; ++i)
        hkey(Qt::Key_Right);
    EXPECT_EQ(rect->mfC_GetRect().right, base().right - 17);
    EXPECT_TRUE(hmi()->IsModified());

    // A block stops by what is drawn of it, its icon, as a shape does.
    arm(20401); // OR
    hclick(QPoint(base().left + 18, 160));
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), 1);
    CZNTBlockItem* gate = hmi()->mC_SignalItems.begin()->value;
    hview()->mfi_SelectObj(gate, false);
    hkey(Qt::Key_Left);
    hkey(Qt::Key_Left);
    EXPECT_EQ(gate->mfC_GetIconRect().left, base().left + 17);
    for (int i = 0; i < 300; ++i)
        hkey(Qt::Key_Down);
    EXPECT_EQ(gate->mfC_GetIconRect().bottom, base().bottom - 17);
}

// Each arrow key press is one step Undo takes back, whatever came before;
// an object the edge held where it was stays there.
TEST_F(HmiEdit, AnArrowKeyMoveIsOneUndoStep)
{
    CZNTDrawObj* held = drawShape(cmd::DrawRect, QPoint(base().left + 18, 60), QPoint(base().left + 58, 100));
    CZNTDrawObj* free = drawShape(cmd::DrawOval, QPoint(200, 60), QPoint(240, 100));
    ASSERT_TRUE(held && free);
    hview()->mfi_SelectObj(held, false);
    hkey(Qt::Key_Left);
    ASSERT_EQ(held->mfC_GetRect().left, base().left + 17);
    hview()->mfi_SelectObj(free, true);
    hkey(Qt::Key_Up);
    hkey(Qt::Key_Left); // the edge holds the rectangle
    const DocRect heldAt = held->mfC_GetRect();
    ASSERT_EQ(heldAt.top, 59);
    ASSERT_EQ(free->mfC_GetRect(), DocRect(199, 59, 239, 99));
    hmi()->SetModifiedFlag(false);

    command(cmd::EditUndo);
    EXPECT_EQ(free->mfC_GetRect(), DocRect(200, 59, 240, 99)) << "the last key's step";
    EXPECT_EQ(held->mfC_GetRect(), heldAt);
    EXPECT_TRUE(hmi()->IsModified());
    command(cmd::EditRedo);
    EXPECT_EQ(free->mfC_GetRect(), DocRect(199, 59, 239, 99));
    EXPECT_EQ(held->mfC_GetRect(), heldAt);
    command(cmd::EditUndo);
    command(cmd::EditUndo);
    EXPECT_EQ(free->mfC_GetRect(), DocRect(200, 59, 240, 99)) << "the store holds one step";
    EXPECT_EQ(held->mfC_GetRect(), heldAt);

    // A block comes back with its icon, as a shape does.
    arm(20401); // OR
    hclick(QPoint(300, 160));
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), 1);
    CZNTBlockItem* gate = hmi()->mC_SignalItems.begin()->value;
    const DocRect icon = gate->mfC_GetIconRect();
    hview()->mfi_SelectObj(gate, false);
    hkey(Qt::Key_Down);
    ASSERT_EQ(gate->mfC_GetIconRect().top, icon.top + 1);
    command(cmd::EditUndo);
    EXPECT_EQ(gate->mfC_GetIconRect(), icon);
}

// Lining blocks up on the schematic: a block refused as too near the edge
// is one whose icon would come within 14 units of it.
TEST_F(HmiEdit, AlignedBlocksKeepTheirIconsInsideTheSheet)
{
    ScriptedViewDialogs dialogs(shell.mfr_Services());
    dialogs.align = [](int& choice) {
        choice = 0; // left edges
        return true;
    };
    arm(20401); // OR
    hclick(QPoint(60, 60));
    arm(20401);
    hclick(QPoint(base().right - 60, 160)); // its icon ends 24 from the edge
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), 2);
    auto it = hmi()->mC_SignalItems.begin();
    CZNTBlockItem* first = it->value;
    CZNTBlockItem* reference = (++it)->value;
    if (first->mfC_GetIconRect().left != 60)
        std::swap(first, reference);
    hview()->mfi_SelectObj(first, false);
    hview()->mfi_SelectObj(reference, true);
    messages.clear();
    command(cmd::Align);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(first->mfC_GetIconRect().left, base().right - 60);
}

TEST_F(HmiEdit, TheSheetCornerStopsAtItsSmallestSizeAndAboveWhatLiesOnIt)
{
    hdrag(QPoint(base().right, base().bottom), QPoint(100, 270));
    hdrag(QPoint(base().right, base().bottom), QPoint(301, 100));
    EXPECT_EQ(base(), DocRect(1, 1, 301, 251));

    auto* sig = new CZNTSig(QPoint(100, 380), "INPUT S", 'I', 1, 0, 0, hmi());
    sig->mf_SetRect(DocRect(100, 370, 130, 400));
    sig->mf_SetWndId(-1);
    hmi()->mf_AddBlockItem(10001, sig);
    hmi()->mfpC_GetBaseRect()->mf_SetRect(DocRect(1, 1, 600, 500));
    hdrag(QPoint(600, 500), QPoint(400, 300));
    EXPECT_GE(base().bottom, 415);
}

// A block hanging over the frame's bottom edge, clicked, or taken and
// brought back to where the press found it, or moved and refused, stays
// where it lay (the frame then grows to hold it): only a block being put
// down is deleted when refused, and only a move is refused.
TEST_F(HmiEdit, ABlockOverTheFrameEdgeStaysWhereThePressFoundIt)
{
    auto* sig = new CZNTSig(QPoint(215, 295), "INPUT S", 'I', 1, 0, 0, hmi());
    sig->mf_SetWndId(-1);
    ASSERT_TRUE(hmi()->mf_AddBlockItem(10001, sig));
    const DocRect frame = base();
    const DocRect hanging(200, frame.bottom - 20, 260, frame.bottom + 40);
    const QPoint at(230, frame.bottom + 10);
    struct Case {
        std::vector<QPoint> path; // from the press; the release is at its end
        std::vector<unsigned> shown;
    };
    const Case cases[] = {{{}, {}}, {{{30, -40}, {60, -80}, {0, 0}}, {}}, {{{20, 10}, {40, 20}}, {13082}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.size());
        hmi()->mfpC_GetBaseRect()->mf_SetRect(frame);
        sig->mf_SetRect(hanging);
        ASSERT_TRUE(sig->mfb_IsOutOfBaseRect());
        hclick(QPoint(400, 100));
        messages.clear();
        hpress(at);
        for (const QPoint& step : c.path)
            hmove(at + step);
        hrelease(c.path.empty() ? at : at + c.path.back());
        ASSERT_EQ(hmi()->mfpC_GetBlockItem(10001), sig);
        EXPECT_EQ(sig->mfC_GetRect(), hanging);
        EXPECT_EQ(shownIds(), c.shown);
    }
}

// A function block whose icon is taller than the room the context menu's
// insert keeps above the frame's bottom edge lands over that edge. A click
// on it, a Shift click, or a rubber band let go on it moves nothing: it is
// not refused, and Undo still takes back the insert.
TEST_F(HmiEdit, AReleaseThatMovedNothingRefusesNoBlockOverTheFrameEdge)
{
    const std::function<void(QPoint)> gestures[] = {
        [this](QPoint p) { hclick(p); },
        [this](QPoint p) { hclick(p, Qt::ShiftModifier); },
        [this](QPoint p) { hdrag(p - QPoint(60, 90), p); },
    };
    int x = base().left + 60;
    for (const auto& gesture : gestures) {
        SCOPED_TRACE(x);
        CZNTBlockItem* block = insertFromMenu(QPoint(x, base().bottom - 57), "ID_33153");
        ASSERT_TRUE(block);
        ASSERT_TRUE(block->mfb_IsOutOfBaseRect());
        const int id = block->mfi_GetId();
        const DocRect lying = block->mfC_GetRect();
        messages.clear();
        gesture(iconCentre(block));
        EXPECT_TRUE(shownIds().empty());
        ASSERT_EQ(hmi()->mfpC_GetBlockItem(id), block);
        EXPECT_EQ(block->mfC_GetRect(), lying);
        command(cmd::EditUndo);
        EXPECT_FALSE(hmi()->mfpC_GetBlockItem(id)) << "Undo takes back the insert";
        x += 90;
    }
}

// Undo of a move puts the block back over the edge it came from; a rubber
// band let go on it then leaves it there, and Redo still makes the move.
TEST_F(HmiEdit, ARubberBandLetGoOnABlockPutBackOverTheEdgeLeavesItForRedo)
{
    CZNTBlockItem* block = insertFromMenu(QPoint(base().left + 100, base().bottom - 57), "ID_33153");
    ASSERT_TRUE(block);
    const DocRect over = block->mfC_GetRect();
    const QPoint at = iconCentre(block);
    hdrag(at, at - QPoint(0, 40));
    const DocRect moved = block->mfC_GetRect();
    ASSERT_EQ(moved.top, over.top - 40);
    command(cmd::EditUndo);
    ASSERT_EQ(block->mfC_GetRect(), over);
    messages.clear();
    hdrag(at + QPoint(80, -120), at);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(block->mfC_GetRect(), over);
    command(cmd::EditRedo);
    EXPECT_EQ(block->mfC_GetRect(), moved);
}

TEST_F(HmiEdit, SnappingLeavesTheSheetsLeftEdgeAlone)
{
    useGrid(true);
    const int left = base().left, right = base().right;
    struct Case {
        QPoint in, out;
    };
    for (const Case c : {Case{{left, 37}, {left, 37}}, Case{{left + 4, 37}, {8, 40}}, Case{{right, 37}, {mfi_SnapToGrid(right, 8), 40}},
                         Case{{right + 1, 37}, {right + 1, 37}}}) {
        SCOPED_TRACE(c.in.x());
        EXPECT_EQ(hview()->mfC_SnapPoint(c.in), c.out);
    }
}

TEST_F(HmiEdit, RubberBandShiftAndSelectAllPickShapes)
{
    CZNTDrawObj* a = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    CZNTDrawObj* b = drawShape(cmd::DrawOval, QPoint(200, 40), QPoint(240, 80));
    CZNTDrawObj* c = drawShape(cmd::DrawRect, QPoint(40, 200), QPoint(80, 240));
    ASSERT_TRUE(a && b && c);
    hdrag(QPoint(20, 20), QPoint(260, 100));
    EXPECT_EQ(hview()->mfC_Selection().size(), 2u);
    EXPECT_TRUE(hview()->IsSelected(a) && hview()->IsSelected(b));
    EXPECT_FALSE(hview()->mfb_IsRubberBanding());

    hclick(QPoint(60, 220), Qt::ShiftModifier);
    EXPECT_TRUE(hview()->IsSelected(c));
    hclick(QPoint(60, 60), Qt::ShiftModifier);
    EXPECT_FALSE(hview()->IsSelected(a));
    EXPECT_EQ(hview()->mfC_Selection().size(), 2u);

    hclick(QPoint(300, 250));
    EXPECT_TRUE(hview()->mfC_Selection().empty());
    command(cmd::EditSelectAll);
    EXPECT_EQ(hview()->mfC_Selection().size(), 3u);
}

TEST_F(HmiEdit, DraggingAShapeMovesItAndOffTheSheetItGoesBack)
{
    CZNTDrawObj* a = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    ASSERT_TRUE(a);
    hdrag(QPoint(60, 60), QPoint(110, 70));
    EXPECT_EQ(a->mfC_GetRect(), DocRect(90, 50, 130, 90));
    hdrag(QPoint(110, 70), QPoint(base().right + 40, 70));
    EXPECT_EQ(a->mfC_GetRect(), DocRect(90, 50, 130, 90));
}

TEST_F(HmiEdit, EscapeGivesUpAShapeBeingDrawnADragAndTheRubberBand)
{
    command(cmd::DrawRect);
    hpress(QPoint(40, 40));
    hmove(QPoint(90, 90));
    hkey(Qt::Key_Escape);
    hrelease(QPoint(90, 90));
    EXPECT_EQ(hmi()->mC_Shapes.GetCount(), 0);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);

    CZNTDrawObj* a = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(80, 80));
    ASSERT_TRUE(a);
    hpress(QPoint(60, 60));
    hmove(QPoint(100, 100));
    hmove(QPoint(120, 120));
    hkey(Qt::Key_Escape);
    hrelease(QPoint(120, 120));
    EXPECT_EQ(a->mfC_GetRect(), DocRect(40, 40, 80, 80));

    hpress(QPoint(20, 20));
    hmove(QPoint(100, 100));
    hkey(Qt::Key_Escape);
    EXPECT_FALSE(hview()->mfb_IsRubberBanding());
    hrelease(QPoint(100, 100));
    EXPECT_TRUE(hview()->mfC_Selection().empty());
}

TEST_F(HmiEdit, PenWidthAndColoursGoToNewShapesAndTheSelection)
{
    unsigned next = 0x0000FF;
    ScriptedViewDialogs dialogs(shell.mfr_Services());
    dialogs.color = [&next](unsigned& color) {
        color = next;
        return true;
    };
    command(cmd::PenThick);
    command(cmd::LineColor);
    next = 0x00FF00;
    command(cmd::BrushColor);
    auto* shape = dynamic_cast<CZNTShape*>(drawShape(cmd::DrawOval, QPoint(40, 40), QPoint(80, 80)));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->mfi_GetPenWidth(), 3);
    EXPECT_EQ(shape->mfui_GetLineColor(), 0x0000FFu);
    EXPECT_EQ(shape->mfui_GetFillColor(), 0x00FF00u);

    hview()->mfi_SelectObj(shape, false);
    next = 0x123456;
    command(cmd::BrushColor);
    EXPECT_EQ(shape->mfui_GetFillColor(), 0x123456u);
    dialogs.color = [](unsigned&) { return false; };
    command(cmd::BrushColor);
    EXPECT_EQ(shape->mfui_GetFillColor(), 0x123456u);
}

TEST_F(HmiEdit, TheCommentToolPlacesACommentWithRoomToSpare)
{
    command(cmd::Comment);
    hclick(QPoint(60, 60));
    ASSERT_EQ(hmi()->mC_Comments.GetCount(), 1);
    EXPECT_EQ((*hmi()->mC_Comments.begin()).value->mfC_GetRect(), DocRect(60, 60, 160, 110));

    command(cmd::Comment);
    hclick(QPoint(base().right - 110, 60));
    EXPECT_EQ(hmi()->mC_Comments.GetCount(), 1);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13296});
}

TEST_F(HmiEdit, AHandleDragThatChangesNothingLeavesTheProgramUnmodified)
{
    CZNTDrawObj* rect = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(120, 90));
    ASSERT_TRUE(rect);
    hmi()->SetModifiedFlag(false);
    // The top handle dragged sideways: only its height could change.
    hpress(QPoint(80, 40));
    hmove(QPoint(100, 40));
    hmove(QPoint(110, 40));
    hrelease(QPoint(110, 40));
    EXPECT_EQ(rect->mfC_GetRect(), DocRect(40, 40, 120, 90));
    EXPECT_FALSE(hmi()->IsModified());

    hpress(QPoint(80, 40));
    hmove(QPoint(80, 30));
    hrelease(QPoint(80, 30));
    EXPECT_EQ(rect->mfC_GetRect(), DocRect(40, 30, 120, 90));
    EXPECT_TRUE(hmi()->IsModified());
}

TEST_F(HmiEdit, ALineBeingDraggedIsDrawnWithItsOwnPen)
{
    auto* line = dynamic_cast<CZNTShape*>(drawShape(cmd::DrawLine, QPoint(40, 40), QPoint(200, 160)));
    ASSERT_TRUE(line);
    line->mf_SetPenWidth(3);
    line->mf_SetLineColor(0x0000FF);
    hpress(QPoint(120, 100));
    hmove(QPoint(130, 100));
    hmove(QPoint(140, 100));
    const ZNTObjectDrag* drag = hview()->mfp_DragOf(line);
    ASSERT_TRUE(drag && drag->dragging);
    const QImage shown = hport()->grab().toImage();
    const std::string middle = shown.pixelColor(hclient(QPoint(140, 100))).name().toStdString();
    hrelease(QPoint(140, 100));
    EXPECT_EQ(line->mfC_GetRect(), DocRect(60, 40, 220, 160));
    EXPECT_EQ(middle, "#ff0000");
}
