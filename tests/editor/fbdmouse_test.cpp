// Selecting, moving and rubber-banding on the main sheet with the mouse of
// the real window, the comment tool, and Escape.
#include "editorshell.h"
#include "programdump.h"

#include "blocks/logic/gates.h"
#include "editor/undobuffer.h"
#include "editor/viewgeometry.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/grid.h"
#include "model/sig.h"
#include "appstate/commandids.h"

#include <QPlainTextEdit>
#include <QWheelEvent>

#include <string>
#include <vector>

namespace {

TEST(FbdSnap, PointsGoToTheGridAnchoredAt54And42)
{
    const DocRect base(42, 42, 442, 288);
    struct Case {
        QPoint in, out;
    };
    for (const Case& c : {Case{{58, 46}, {62, 50}}, Case{{57, 45}, {54, 42}}, Case{{54, 45}, {54, 45}},
                          Case{{476, 100}, {478, 98}}, Case{{477, 100}, {477, 100}}, Case{{60, 41}, {62, 42}},
                          Case{{30, 47}, {30, 47}}})
        EXPECT_EQ(kal::editor::mfC_FbdSnapPoint(c.in, base, 8, 8), c.out) << c.in.x() << "," << c.in.y();
}

class FbdMouse : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(true);
    }
    CZNTUndoBuffer* undo() const { return view()->mfpC_GetUndoBuffer(); }
};

TEST_F(FbdMouse, ADragMovesTheBlockOnTheGridAndIsRecordedForUndo)
{
    auto* gate = addBlock<CZNTFuncAnd>({150, 110});
    const DocRect before = gate->mfC_GetRect();
    drag({170, 130}, {250, 170});
    const DocRect after = gate->mfC_GetRect();
    EXPECT_NE(after, before);
    // The icon's corner lies on the grid.
    EXPECT_EQ((after.left + 15 - 54) % 8, 0);
    EXPECT_EQ((after.top + 15 - 42) % 8, 0);
    // The first step only puts the block on the grid; the steps after it
    // follow the pointer from the press.
    EXPECT_NEAR(after.left - before.left, 80, 8);
    EXPECT_NEAR(after.top - before.top, 40, 8);
    ASSERT_EQ(undo()->mfi_GetAction(), CZNTUndoBuffer::Move);
    ASSERT_EQ(undo()->mfC_Records().size(), 1u);
    EXPECT_EQ(undo()->mfC_Records()[0].mi_Id, gate->mfi_GetId());
    EXPECT_FALSE(view()->mfb_HasCapture());
    EXPECT_TRUE(fbd()->IsModified());
}

// A block lying outside a user function's frame is clicked, copied and
// pasted: the click drops nothing, so the block stays, and Undo takes
// back the paste alone.
TEST_F(FbdMouse, AClickOnABlockOutsideTheFrameKeepsItAndUndoTakesBackThePasteAlone)
{
    useGrid(false);
    workOnUserFunctionSheet({300, 200});
    ASSERT_FALSE(HasFatalFailure());
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    auto* gate = addBlock<CZNTFuncAnd>({frame.left - 70, frame.top + 40}, mi_Sheet);
    ASSERT_TRUE(gate->mfb_IsOutOfBaseRect());
    const int id = gate->mfi_GetId();
    const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
    const DocRect icon = gate->mfC_GetIconRect();
    click({(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(id), gate);
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before)
        << kal::testfakes::DumpDifference(before, kal::testfakes::DumpProgram(*fbd()));
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditCopy);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditPaste);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before)
        << kal::testfakes::DumpDifference(before, kal::testfakes::DumpProgram(*fbd()));
}

// A block hanging over the frame's bottom edge, taken and brought back to
// where the press found it, or moved and refused, stays where it lay: only
// a block being put down is deleted when refused. So does one inside the
// frame moved out over its edge.
TEST_F(FbdMouse, ABlockMovedBackOrRefusedStaysWhereThePressFoundIt)
{
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    auto* hanging = addBlock<CZNTFuncAnd>({frame.left + 150, frame.bottom - 30});
    auto* inside = addBlock<CZNTFuncOr>({frame.left + 300, frame.bottom - 120});
    ASSERT_TRUE(hanging->mfb_IsOutOfBaseRect());
    ASSERT_FALSE(inside->mfb_IsOutOfBaseRect());
    struct Case {
        const char* what;
        CZNTBlockItem* block;
        std::vector<QPoint> path; // from the press; the release is at its end
    };
    const Case cases[] = {
        {"over the edge, into the frame and back", hanging, {{40, -60}, {80, -120}, {0, 0}}},
        {"over the edge, further out", hanging, {{20, 10}, {40, 24}}},
        {"inside, out over the edge", inside, {{0, 60}, {0, 130}}},
    };
    for (const bool grid : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (grid ? " on the grid" : ""));
            useGrid(grid);
            const int id = c.block->mfi_GetId();
            const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
            const DocRect icon = c.block->mfC_GetIconRect();
            const QPoint at((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
            press(at);
            for (const QPoint& step : c.path)
                moveTo(at + step);
            release(at + c.path.back());
            ASSERT_EQ(fbd()->mfpC_GetBlockItem(id), c.block);
            EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before)
                << kal::testfakes::DumpDifference(before, kal::testfakes::DumpProgram(*fbd()));
        }
}

TEST_F(FbdMouse, PressOnASelectedBlockKeepsTheSelectionAndMovesItTogether)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({250, 110});
    auto* c = addBlock<CZNTFuncOr>({350, 200});
    click({170, 130});
    click({270, 130}, Qt::ShiftModifier);
    ASSERT_EQ(view()->mfC_Selection().size(), 2u);
    const DocRect ra = a->mfC_GetRect(), rb = b->mfC_GetRect();
    drag({270, 130}, {270, 170});
    EXPECT_EQ(view()->mfC_Selection().size(), 2u);
    EXPECT_EQ(a->mfC_GetRect().top - ra.top, b->mfC_GetRect().top - rb.top);
    EXPECT_GT(a->mfC_GetRect().top, ra.top);
    // A press on an unselected block selects only that one.
    click({370, 220});
    ASSERT_EQ(view()->mfC_Selection().size(), 1u);
    EXPECT_EQ(view()->mfC_Selection()[0], c);
}

TEST_F(FbdMouse, ShiftTogglesExceptAfterAWireAndRubberBandSelectsWhatItTouches)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({250, 110});
    click({170, 130}, Qt::ShiftModifier);
    click({270, 130}, Qt::ShiftModifier);
    EXPECT_EQ(view()->mfC_Selection(), (std::vector<CZNTDrawObj*>{a, b}));
    click({170, 130}, Qt::ShiftModifier);
    EXPECT_EQ(view()->mfC_Selection(), (std::vector<CZNTDrawObj*>{b}));

    auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    // From empty space around the OR gate and the comment, not the AND gate.
    press({240, 90});
    moveTo({300, 150});
    EXPECT_TRUE(view()->mfb_IsRubberBanding());
    moveTo({320, 240});
    release({320, 240});
    EXPECT_FALSE(view()->mfb_IsRubberBanding());
    EXPECT_EQ(view()->mfC_Selection(), (std::vector<CZNTDrawObj*>{b, note}));
    EXPECT_EQ(view()->mb_RubberBandSelection, 1);
    EXPECT_EQ(view()->mi_NewUFPosX, 280);
    EXPECT_EQ(view()->mi_NewUFPosY, 165);
}

TEST_F(FbdMouse, EscapeGivesUpAMoveARubberBandAndAnArmedTool)
{
    auto* gate = addBlock<CZNTFuncAnd>({150, 110});
    const DocRect before = gate->mfC_GetRect();
    press({170, 130});
    moveTo({200, 160});
    moveTo({260, 200});
    EXPECT_NE(gate->mfC_GetRect(), before);
    key(Qt::Key_Escape);
    EXPECT_EQ(gate->mfC_GetRect(), before);
    EXPECT_FALSE(view()->mfb_HasCapture());
    release({260, 200});
    EXPECT_EQ(gate->mfC_GetRect(), before);

    press({300, 250});
    moveTo({350, 280});
    key(Qt::Key_Escape);
    EXPECT_FALSE(view()->mfb_IsRubberBanding());
    release({350, 280});
    EXPECT_TRUE(view()->mfC_Selection().empty());

    editState().mf_SetTool(ZNTEditTool::Comment);
    key(Qt::Key_Escape);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
}

TEST_F(FbdMouse, TheCommentToolPlacesInsideTheFrameOnly)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    editState().mf_SetTool(ZNTEditTool::Comment);
    click({base.left + 20, base.top + 20});
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{13292}));
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 0);

    editState().mf_SetTool(ZNTEditTool::Comment);
    click({base.left + 60, base.top + 40});
    ASSERT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1);
    const CZNTComment* note = sheet()->mf_GetCommentMap().begin()->value;
    EXPECT_EQ(note->mfC_GetRect(), DocRect(base.left + 60, base.top + 40, base.left + 160, base.top + 90));
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_EQ(undo()->mfi_GetAction(), CZNTUndoBuffer::Add);
    EXPECT_TRUE(fbd()->IsModified());
}

} // namespace

namespace {

TEST_F(FbdMouse, ADoubleClickOpensTheObjectsOwnDialog)
{
    auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    QString shown;
    whenDialog([&shown](QDialog* d) {
        shown = d->objectName();
        d->reject();
    });
    QTest::mouseDClick(port(), Qt::LeftButton, {}, client({350, 240}));
    EXPECT_EQ(shown, QStringLiteral("IDD_1384"));
}

// A comment's new text is an edit of the program (closing asks to save
// it); OK on the same text, or Cancel, changes nothing.
TEST_F(FbdMouse, ANewCommentTextMarksTheProgramModified)
{
    auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
    note->mf_SetWndId(0);
    note->mf_SetText("Pump");
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    const struct {
        const char* typed;
        bool ok, modified;
    } cases[] = {{"Pump", true, false}, {"Valve", false, false}, {"Pump\nValve", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fbd()->SetModifiedFlag(false);
        whenDialog([&c](QDialog* d) {
            d->findChild<QPlainTextEdit*>("IDC_8430")->setPlainText(QString::fromLatin1(c.typed));
            c.ok ? d->accept() : d->reject();
        });
        QTest::mouseDClick(port(), Qt::LeftButton, {}, client({350, 240}));
        EXPECT_EQ(fbd()->IsModified(), c.modified);
    }
    EXPECT_EQ(note->mfC_GetText(), QByteArray("Pump\r\nValve"));
}

TEST_F(FbdMouse, SelectAllTakesBlocksAndCommentsButNotVacantSignals)
{
    auto* gate = addBlock<CZNTFuncAnd>({150, 110});
    auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditSelectAll);
    EXPECT_EQ(view()->mfC_Selection(), (std::vector<CZNTDrawObj*>{gate, note}));
}

TEST_F(FbdMouse, TheWireToolToggles)
{
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Wire);
    EXPECT_TRUE(editState().mfb_WireToolHeld());
    bool checked = false;
    EXPECT_TRUE(view()->mfb_IsCommandEnabled(cmd::InsertWire, checked));
    EXPECT_TRUE(checked);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_FALSE(editState().mfb_WireToolHeld());
}

} // namespace

namespace {

TEST_F(FbdMouse, CtrlWheelStepsTheZoom)
{
    ASSERT_EQ(view()->mfi_GetZoomPercent(), 100);
    auto wheel = [this](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent event(QPointF(200, 200), port()->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(view()->mfi_GetZoomPercent(), 150);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(view()->mfi_GetZoomPercent(), 75);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(view()->mfi_GetZoomPercent(), 75);
}

} // namespace

namespace {

// A rubber band or a slot's handle drag let go over a pin is ended by its
// release like anywhere else: the next drag moves the block under it.
TEST_F(FbdMouse, ABandOrSlotDragLetGoOverAPinEndsThere)
{
    useGrid(false);
    auto* gate = addBlock<CZNTFuncAnd>({200, 150});
    const DocRect slot = slotOf('I', 2)->mfC_GetRect();
    const QPoint handle((slot.left + slot.right) / 2, slot.top);
    const struct {
        const char* gesture;
        QPoint from, otherAt;
    } cases[] = {{"slot handle", handle, {300, 150}}, {"rubber band", {100, 80}, {300, 250}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        moveTo(c.from);
        press(c.from);
        moveTo(c.from + QPoint(20, 10));
        moveTo(on(gate, 0));
        release(on(gate, 0));
        EXPECT_FALSE(view()->mfb_IsRubberBanding());
        auto* other = addBlock<CZNTFuncOr>(c.otherAt);
        const DocRect before = other->mfC_GetRect();
        drag(c.otherAt + QPoint(20, 20), c.otherAt + QPoint(40, 50));
        EXPECT_NE(other->mfC_GetRect(), before);
        EXPECT_EQ(view()->mfC_Selection(), (std::vector<CZNTDrawObj*>{other}));
        EXPECT_EQ(undo()->mfi_GetAction(), CZNTUndoBuffer::Move);
    }
}

} // namespace

namespace {

// The sheet under the pointer takes the keys: after a visit to the zoom box
// a move over the sheet lets Escape give up the armed tool.
TEST_F(FbdMouse, TheSheetUnderThePointerTakesTheKeys)
{
    QWidget* main = shell.mfpC_MainFrame();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QWidget* zoom = main->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(kal::app::cmd::ZoomBox));
    ASSERT_TRUE(zoom);
    zoom->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(zoom->hasFocus());
    editState().mf_SetTool(ZNTEditTool::Comment);
    moveTo({200, 150});
    EXPECT_TRUE(view()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
}

} // namespace

namespace {

// A release that ends a gesture over a pin leaves the sheet as any other
// release does: a slot's handle answers the pointer again.
TEST_F(FbdMouse, ASlotHandleAnswersAfterAGestureEndedOverAPin)
{
    useGrid(false);
    auto* gate = addBlock<CZNTFuncAnd>({200, 150});
    auto* other = addBlock<CZNTFuncOr>({300, 220});
    const DocRect slot = slotOf('I', 2)->mfC_GetRect();
    const QPoint handle((slot.left + slot.right) / 2, slot.top);
    const std::function<void()> gestures[] = {
        // The gate dragged by its output pin.
        [&] {
            const QPoint grip = on(gate, 4) + QPoint(1, 0);
            press(grip);
            moveTo(grip + QPoint(10, 20));
            moveTo(grip + QPoint(40, 60));
            release(grip + QPoint(40, 60));
        },
        // A wire from the gate's output to the other gate's input by two clicks.
        [&] {
            click(on(gate, 4));
            moveTo(on(other, 0));
            click(on(other, 0));
        },
        // A click on the pin of an empty input slot whose twin in the
        // schematic is an analog input: the wire is refused.
        [&] {
            CZNTBlockItem* vacant = slotOf('I', 1)->mfpC_GetItem();
            CZNTDoc* schematic = fbd()->mfpC_GetPartnerDoc();
            auto* twin = new CZNTSig(QPoint(40, 40), "ANALOG INPUT DC", 'I', 1, 1, 0, schematic);
            twin->mf_SetId(vacant->mfi_GetId());
            twin->mf_SetWndId(-1);
            twin->mf_CreatePins();
            ASSERT_TRUE(schematic->mf_AddBlockItem(vacant->mfi_GetId(), twin));
            click(on(vacant, 0));
            EXPECT_EQ(shownIds(), (std::vector<unsigned>{13280}));
        },
    };
    int row = 0;
    for (const auto& gesture : gestures) {
        SCOPED_TRACE(row++);
        gesture();
        moveTo(handle);
        EXPECT_EQ(port()->cursor().shape(), Qt::SizeVerCursor);
        moveTo({420, 60});
    }
    EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 1);
}

} // namespace

namespace {

// An empty slot is moved by its handle, with the grid's snapping on or off:
// over the handle the pointer shows the up-down cursor, and a drag down and
// back up moves the slot and the vacant signal in it, nothing else.
TEST_F(FbdMouse, AnEmptySlotIsDraggedUpAndDownByItsHandle)
{
    // Room under the last input slot.
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    sheet()->mf_EnlargeBaseRect(frame.right, frame.bottom + 200);
    CZNTFbdIoRect* slot = sheet()->mf_GetColumn(true).last();
    for (const bool snapping : {true, false}) {
        SCOPED_TRACE(snapping ? "snapping" : "no snapping");
        useGrid(snapping);
        CZNTBlockItem* vacant = slot->mfpC_GetItem();
        ASSERT_TRUE(vacant && vacant->mfb_IsVacantSig());
        const DocRect before = slot->mfC_GetRect();
        const QPoint handle((before.left + before.right) / 2, before.top);
        moveTo({420, 60});
        moveTo(handle);
        EXPECT_EQ(port()->cursor().shape(), Qt::SizeVerCursor);
        messages.clear();
        drag(handle, handle + QPoint(0, 40));
        drag(handle + QPoint(0, 40), handle + QPoint(0, 20));
        EXPECT_TRUE(shownIds().empty());
        const DocRect after = slot->mfC_GetRect();
        EXPECT_EQ(after.top, before.top + 20);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(vacant->mfC_GetRect(), slot->mfC_GetItemRect());
        EXPECT_TRUE(view()->mfC_Selection().empty());
    }
}

} // namespace
