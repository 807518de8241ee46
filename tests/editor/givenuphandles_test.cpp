// A handle dragged and given up before the release, by Escape, by a command
// given by its keys, by a context menu or by another window taking the
// mouse: the program is as the press found it, frames, the slots and
// signals that follow a frame's edge, comments and shapes alike; its
// modified state too, and Undo still takes back the edit before the press
// (Undo given mid-drag takes it back at once).
#include "hmishell.h"
#include "programdump.h"
#include "randomsteps.h"

#include "appstate/commandids.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/speclcdimg.h"

#include <QMdiArea>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace cmd = kal::app::cmd;
using kal::testfakes::DumpDifference;
using kal::testfakes::DumpProgram;
using kal::testfakes::ProgramDump;

using kal::testfakes::GiveUpWay;
// Commands by their keys.
constexpr std::pair<GiveUpWay, const char*> kWays[] = {{GiveUpWay::Escape, "Escape"},
                                                       {GiveUpWay::SelectAll, "Ctrl+A"},
                                                       {GiveUpWay::Undo, "Ctrl+Z"},
                                                       {GiveUpWay::ContextMenu, "context menu"},
                                                       {GiveUpWay::OtherWindow, "another window"}};

class GivenUpHandles : public HmiShell {
public:
    using HmiShell::activateMain;
    using HmiShell::base;
    using HmiShell::click;
    using HmiShell::command;
    using HmiShell::drag;
    using HmiShell::hdrag;
    using HmiShell::hview;
    using HmiShell::hmi;
    using HmiShell::sheet;

    // The press that takes the handle and where the drag takes it.
    struct Grip {
        QPoint at;
        QPoint by;
    };
    // One handle: on the schematic or on the main sheet, the grid on or
    // off; `prepare` makes the edit before the press (which Undo then
    // holds) and answers the grip.
    struct Case {
        const char* name;
        bool schematic;
        bool grid;
        std::function<Grip(GivenUpHandles&)> prepare;
    };


    void front(QMdiSubWindow* frame)
    {
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(frame);
        QApplication::processEvents();
    }
    QMdiSubWindow* frameOf(bool schematic) const
    {
        return schematic ? static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame()) : shell.mfpC_FbdFrame(0);
    }
    CZNTView* viewOf(bool schematic) const { return schematic ? static_cast<CZNTView*>(hview()) : view(); }
    QPoint clientOf(bool schematic, QPoint doc) const { return schematic ? hclient(doc) : client(doc); }
    QWidget* portOf(bool schematic) const { return viewOf(schematic)->viewport(); }

    // A comment put on the sheet with the comment tool.
    CZNTComment* newComment(QPoint at)
    {
        command(cmd::Comment);
        click(at);
        CZNTComment* last = nullptr;
        for (const auto& c : sheet()->mf_GetCommentMap())
            if (!last || c.value->mfi_GetId() > last->mfi_GetId())
                last = c.value;
        return last;
    }
    // A rectangle drawn on the schematic, selected.
    CZNTDrawObj* newShape(int tool, QPoint from, QPoint to)
    {
        CZNTDrawObj* shape = drawShape(tool, from, to);
        if (shape) {
            const DocRect r = shape->mfC_GetRect();
            hclick(tool == cmd::DrawLine ? QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)
                                         : QPoint((r.left + r.right) / 2, r.top + 3));
        }
        return shape;
    }

    // The program before the edit that Undo holds at the press.
    void noteBeforeEdit() { mC_BeforeEdit = DumpProgram(*fbd()); }

    void run(const Case& c, GiveUpWay way)
    {
        activateMain();
        front(frameOf(c.schematic));
        useGrid(c.grid);
        noteBeforeEdit();
        const Grip grip = c.prepare(*this);
        const ProgramDump beforeEdit = mC_BeforeEdit;
        if (::testing::Test::HasFatalFailure())
            return;
        // A program saved just now: giving up leaves it so.
        fbd()->SetModifiedFlag(false);
        hmi()->SetModifiedFlag(false);
        const ProgramDump before = DumpProgram(*fbd());
        ASSERT_TRUE(viewOf(c.schematic)->mfb_CanEditUndo());

        // The hand's path on the window, as the press finds it.
        const QPoint at = clientOf(c.schematic, grip.at), half = clientOf(c.schematic, grip.at + grip.by / 2),
                     end = clientOf(c.schematic, grip.at + grip.by);
        const auto move = [&](QPoint client) {
            QMouseEvent e(QEvent::MouseMove, client, portOf(c.schematic)->mapToGlobal(client), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(portOf(c.schematic), &e);
        };
        QTest::mousePress(portOf(c.schematic), Qt::LeftButton, {}, at);
        move(half);
        move(end);
        ASSERT_FALSE(DumpProgram(*fbd()) == before) << "the handle follows the pointer";
        kal::testfakes::GiveUpGesture(*shell.mfpC_MainFrame(), *viewOf(c.schematic), frameOf(c.schematic),
                                      frameOf(!c.schematic), way, kal::testfakes::CommandWay::Keys);
        QTest::mouseRelease(portOf(c.schematic), Qt::LeftButton, {}, end);
        front(frameOf(c.schematic));
        viewOf(c.schematic)->mfi_SelectObj(nullptr, false);

        const ProgramDump after = DumpProgram(*fbd());
        if (way == GiveUpWay::Undo) {
            EXPECT_TRUE(after == beforeEdit) << "Undo gave " << DumpDifference(beforeEdit, after);
            return;
        }
        EXPECT_TRUE(after == before) << DumpDifference(before, after);
        EXPECT_FALSE(fbd()->IsModified() || hmi()->IsModified());
        EXPECT_TRUE(viewOf(c.schematic)->mfb_CanEditUndo());
        command(cmd::EditUndo);
        EXPECT_TRUE(DumpProgram(*fbd()) == beforeEdit) << "Undo gave " << DumpDifference(beforeEdit, DumpProgram(*fbd()));
    }

private:
    ProgramDump mC_BeforeEdit;
};

DocRect sheetFrame(GivenUpHandles& t)
{
    return t.sheet()->mfpC_GetBaseRect()->mfC_GetRect();
}

// The edit before the press on a sheet: a comment put down.
DocRect commentBefore(GivenUpHandles& t)
{
    const DocRect f = sheetFrame(t);
    CZNTComment* comment = t.newComment({f.left + 60, f.top + 60});
    EXPECT_TRUE(comment);
    return comment ? comment->mfC_GetRect() : DocRect();
}

// The edit before the press on the schematic: a rectangle drawn.
DocRect shapeBefore(GivenUpHandles& t, int tool = cmd::DrawRect)
{
    const DocRect b = t.base();
    CZNTDrawObj* shape = t.newShape(tool, {b.left + 60, b.top + 60}, {b.left + 141, b.top + 113});
    EXPECT_TRUE(shape);
    return shape ? shape->mfC_GetRect() : DocRect();
}

// The frame of the schematic or of the main sheet, in the active window,
// after an edit there that Undo holds.
DocRect frameAfterAnEdit(GivenUpHandles& t, bool schematic)
{
    t.activateMain();
    t.front(t.frameOf(schematic));
    if (schematic)
        shapeBefore(t);
    else
        commentBefore(t);
    return schematic ? t.base() : sheetFrame(t);
}

const GivenUpHandles::Case kCases[] = {
    {"sheet frame, right edge", false, false,
     [](GivenUpHandles& t) {
         commentBefore(t);
         const DocRect f = sheetFrame(t);
         return GivenUpHandles::Grip{{f.right, (f.top + f.bottom) / 2}, {30, 0}};
     }},
    {"sheet frame, corner", false, true,
     [](GivenUpHandles& t) {
         commentBefore(t);
         const DocRect f = sheetFrame(t);
         return GivenUpHandles::Grip{{f.right, f.bottom}, {30, 30}};
     }},
    {"sheet frame, bottom edge", false, false,
     [](GivenUpHandles& t) {
         commentBefore(t);
         const DocRect f = sheetFrame(t);
         return GivenUpHandles::Grip{{(f.left + f.right) / 2, f.bottom}, {0, 30}};
     }},
    {"schematic frame, right edge", true, false,
     [](GivenUpHandles& t) {
         shapeBefore(t);
         const DocRect b = t.base();
         return GivenUpHandles::Grip{{b.right, (b.top + b.bottom) / 2}, {29, 0}};
     }},
    {"schematic frame, corner", true, false,
     [](GivenUpHandles& t) {
         shapeBefore(t);
         const DocRect b = t.base();
         return GivenUpHandles::Grip{{b.right, b.bottom}, {29, 29}};
     }},
    {"comment's corner, grid on", false, true,
     [](GivenUpHandles& t) {
         const DocRect r = commentBefore(t);
         t.click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
         return GivenUpHandles::Grip{{r.right - 2, r.bottom + 1}, {23, 17}};
     }},
    {"schematic rectangle's corner after a resize", true, false,
     [](GivenUpHandles& t) {
         const DocRect r = shapeBefore(t);
         // The resize is the edit before the press.
         t.noteBeforeEdit();
         t.hdrag({r.right + 2, r.bottom - 2}, {r.right + 20, r.bottom + 11});
         const DocRect now = t.hmi()->mC_Shapes.Lookup(quint16(t.hmi()->mi_NextShapeId - 1))->mfC_GetRect();
         return GivenUpHandles::Grip{{now.right - 2, now.bottom + 2}, {-31, 24}};
     }},
    {"schematic line's end, grid on", true, true,
     [](GivenUpHandles& t) {
         const DocRect r = shapeBefore(t, cmd::DrawLine);
         return GivenUpHandles::Grip{{r.right + 1, r.bottom - 1}, {27, -19}};
     }},
    {"schematic LCD picture, moved", true, true,
     [](GivenUpHandles& t) {
         t.command(cmd::InsertLcdImage);
         // Shown, as a user sees it: its first drawing gives it the width
         // of the controller's series.
         t.hview()->viewport()->repaint();
         const CZNTDrawObj* lcd = t.hmi()->mfpC_GetSpecLCDImg();
         EXPECT_TRUE(lcd);
         const DocRect r = lcd ? lcd->mfC_GetRect() : DocRect();
         return GivenUpHandles::Grip{{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, {37, 23}};
     }},
};

TEST_F(GivenUpHandles, AHandleDragGivenUpLeavesTheProgramAsThePressFoundIt)
{
    for (const Case& c : kCases)
        for (const auto& [way, wayName] : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", given up by " + wayName);
            run(c, way);
            if (HasFatalFailure())
                return;
        }
}

} // namespace

// The frame's drag let go where it took the frame: the store cannot take
// the resize back, and holds nothing any more.
TEST_F(GivenUpHandles, AFinishedFrameDragEmptiesTheUndoStore)
{
    for (const bool schematic : {false, true}) {
        SCOPED_TRACE(schematic ? "schematic" : "sheet");
        const DocRect r = frameAfterAnEdit(*this, schematic);
        ASSERT_TRUE(viewOf(schematic)->mfb_CanEditUndo());
        const QPoint at(r.right, (r.top + r.bottom) / 2);
        if (schematic)
            hHandDrag(at, at + QPoint(30, 0));
        else
            handDrag(at, at + QPoint(30, 0));
        EXPECT_GT((schematic ? base() : sheetFrame(*this)).right, r.right);
        EXPECT_FALSE(viewOf(schematic)->mfb_CanEditUndo());
    }
}

// A comment put down near the frame's right edge, where a box may be put
// but not moved to, is dragged and the drag given up by Escape: a click on
// it afterwards finds it where it lies, refuses nothing and leaves Undo the
// comment's placing.
TEST_F(GivenUpHandles, AClickAfterACommentDragGivenUpRefusesNothing)
{
    activateMain();
    front(frameOf(false));
    useGrid(false);
    const DocRect f = sheetFrame(*this);
    CZNTComment* comment = newComment({f.right - 120, f.top + 60});
    ASSERT_TRUE(comment);
    const DocRect placed = comment->mfC_GetRect();
    ASSERT_GT(placed.right, f.right - 24) << "the box lies where a moved one may not";
    const QPoint middle((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2);
    press(middle);
    moveTo(middle - QPoint(15, 0));
    moveTo(middle - QPoint(30, 0));
    key(Qt::Key_Escape);
    release(middle - QPoint(30, 0));
    ASSERT_EQ(comment->mfC_GetRect(), placed);
    messages.clear();
    click(middle);
    EXPECT_TRUE(messages.ids().empty()) << messages.ids().front();
    EXPECT_EQ(comment->mfC_GetRect(), placed);
    EXPECT_TRUE(view()->mfb_CanEditUndo());
}

// A frame's drag that leaves the frame as it took it changes nothing the
// store would have to undo: the edit before stays for Undo, on the sheet
// and on the schematic. Let go out of place, it empties the store (above).
TEST_F(GivenUpHandles, AFrameDragThatLeavesTheFrameAsItWasKeepsTheUndoStore)
{
    // The pointer's way from the press on the frame's right edge, the last
    // point the release.
    struct Way {
        const char* name;
        std::function<std::vector<QPoint>(const DocRect&)> steps;
        bool sheetOnly = false; // the schematic's frame shrinks to what it holds
    };
    const Way ways[] = {
        {"pressed and let go", [](const DocRect&) { return std::vector<QPoint>{{0, 0}}; }},
        {"dragged out and back", [](const DocRect&) { return std::vector<QPoint>{{15, 0}, {30, 0}, {15, 0}, {0, 0}}; }},
        {"pushed in below its least width",
         [](const DocRect& r) { return std::vector<QPoint>{{r.left + 20 - r.right, 0}}; }, true},
    };
    for (const bool schematic : {false, true})
        for (const Way& way : ways) {
            if (schematic && way.sheetOnly)
                continue;
            SCOPED_TRACE(std::string(schematic ? "schematic, " : "sheet, ") + way.name);
            const DocRect r = frameAfterAnEdit(*this, schematic);
            ASSERT_TRUE(viewOf(schematic)->mfb_CanEditUndo());
            const QPoint at(r.right, (r.top + r.bottom) / 2);
            QWidget* port = portOf(schematic);
            const std::vector<QPoint> steps = way.steps(r);
            QTest::mousePress(port, Qt::LeftButton, {}, clientOf(schematic, at));
            for (const QPoint by : steps) {
                QMouseEvent e(QEvent::MouseMove, clientOf(schematic, at + by), port->mapToGlobal(clientOf(schematic, at + by)),
                              Qt::NoButton, Qt::LeftButton, {});
                QApplication::sendEvent(port, &e);
            }
            QTest::mouseRelease(port, Qt::LeftButton, {}, clientOf(schematic, at + steps.back()));
            EXPECT_EQ((schematic ? base() : sheetFrame(*this)).right, r.right);
            EXPECT_TRUE(viewOf(schematic)->mfb_CanEditUndo());
        }
}
