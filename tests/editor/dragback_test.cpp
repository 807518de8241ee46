// A drag that goes away and comes back to where the press took the object
// leaves it where it was, in both views and for everything a drag moves:
// shapes and their handles, comments, embedded objects, blocks and wire
// segments.
#include "hmishell.h"
#include "scriptedviewdialogs.h"

#include "appstate/commandids.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/ole.h"
#include "model/speclcdimg.h"

#include <QImage>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr int kGatePalette = 20401; // OR
constexpr int kSystemSignal = 20216;

// Press at `at`, away by `by` in two steps, back onto `at`, release.
template <class Press, class Move, class Release>
void awayAndBack(QPoint at, QPoint by, Press press, Move move, Release release)
{
    press(at);
    move(at + by / 2);
    move(at + by);
    move(at);
    release(at);
}

// Press at `at`, away by `by` in three steps and back onto `at` in three,
// as a hand makes it, release.
template <class Press, class Move, class Release>
void awayAndBackInSix(QPoint at, QPoint by, Press press, Move move, Release release)
{
    press(at);
    for (int step : {1, 2, 3, 2, 1, 0})
        move(at + by * step / 3);
    release(at);
}
} // namespace

class DragBack : public WithViewDialogs<HmiShell> {
protected:
    CZNTDrawObj* insertPicture()
    {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = home.path() + "/picture.png";
        EXPECT_TRUE(image.save(path));
        dialogs->objectFile = [path](QString& chosen, bool& asLink) {
            chosen = path;
            asLink = false;
            return true;
        };
        command(cmd::InsertObject);
        return hmi()->mC_OleItems.GetCount() == 1 ? dynamic_cast<CZNTDrawObj*>((*hmi()->mC_OleItems.begin()).value) : nullptr;
    }
    void schematicAwayAndBack(QPoint at, QPoint by)
    {
        awayAndBack(
            at, by, [this](QPoint p) { hpress(p); }, [this](QPoint p) { hmove(p); }, [this](QPoint p) { hrelease(p); });
    }
};

// Every kind of object a drag takes on the schematic, dragged away and
// back onto its press point, lies where it lay and leaves the program
// unmodified; on the grid an object off the grid snaps onto it, and only
// that.
TEST_F(DragBack, SchematicObjectsDraggedBackToThePressPointStayPut)
{
    // An image first: its export takes every object of the schematic.
    drawShape(cmd::DrawRect, {320, 96}, {352, 128});
    drawShape(cmd::DrawOval, {368, 96}, {400, 128});
    command(cmd::EditSelectAll);
    dialogs->imageSavePath = [this] { return home.path() + "/two.img"; };
    messages.answer(kal::platform::IdYes);
    command(cmd::ExportImage);
    std::vector<CZNTDrawObj*> image;
    for (const auto& e : hmi()->mC_Shapes)
        image.push_back(e.value);
    ASSERT_EQ(image.size(), 2u);
    ASSERT_NE(image[0]->mfi_GetImageGroup(), -1);

    CZNTDrawObj* picture = insertPicture();
    ASSERT_TRUE(picture);
    picture->mf_SetRect(DocRect(16, 16, 76, 56));
    command(cmd::Comment);
    hclick({304, 24});
    ASSERT_EQ(hmi()->mC_Comments.GetCount(), 1);
    CZNTDrawObj* comment = hmi()->mC_Comments.begin()->value;
    arm(kGatePalette);
    hclick({104, 104});
    arm(kSystemSignal);
    hclick({160, 24});
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), 2);
    CZNTDrawObj* gate = hmi()->mfpC_HitTest({120, 120});
    CZNTDrawObj* signal = hmi()->mfpC_HitTest({170, 34});
    ASSERT_TRUE(gate && signal && gate != signal);
    command(cmd::InsertLcdImage);
    CZNTDrawObj* lcd = hmi()->mfpC_GetSpecLCDImg();
    ASSERT_TRUE(lcd);
    lcd->mf_SetRect(DocRect(270, 226, 460, 308));
    CZNTDrawObj* left = drawShape(cmd::DrawRect, {24, 176}, {88, 224});
    CZNTDrawObj* right = drawShape(cmd::DrawRect, {200, 176}, {264, 224});
    CZNTDrawObj* offGrid = drawShape(cmd::DrawRect, {27, 245}, {91, 293});
    struct Case {
        const char* what;
        std::vector<CZNTDrawObj*> objs; // several: picked with Shift first
        QPoint grab; // where the press takes it
        std::optional<DocRect> onGrid; // the first object's rectangle where the grid puts it
    };
    const Case cases[] = {
        {"rectangle", {left}, {56, 200}, {}},
        {"rectangle by its corner handle", {right}, {264, 224}, {}},
        // A move let go where it was pressed is no move: the grid's first
        // step, which had put it on the grid, is taken back with the rest.
        {"rectangle off the grid", {offGrid}, {59, 269}, {}},
        {"comment", {comment}, {336, 48}, {}},
        // A handle lands on the grid point nearest to the pointer.
        {"comment by its corner handle", {comment}, {404, 74}, DocRect(304, 24, 408, 72)},
        {"embedded object", {picture}, {40, 40}, {}},
        {"embedded object by its corner handle", {picture}, {76, 56}, DocRect(16, 16, 80, 56)},
        {"gate", {gate}, {120, 120}, {}},
        {"signal", {signal}, {170, 34}, {}},
        {"LCD picture", {lcd}, {300, 250}, {}},
        {"image", image, {336, 112}, {}},
        {"two rectangles", {left, right}, {56, 200}, {}},
    };
    for (bool grid : {false, true}) {
        useGrid(grid);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (grid ? " on the grid" : ""));
            hclick({150, 280});
            if (c.objs.size() > 1 && c.objs != image)
                for (const CZNTDrawObj* obj : c.objs) {
                    const DocRect r = obj->mfC_GetRect();
                    hclick({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, Qt::ShiftModifier);
                }
            std::vector<DocRect> expected;
            for (const CZNTDrawObj* obj : c.objs)
                expected.push_back(obj->mfC_GetRect());
            const bool snaps = grid && c.onGrid;
            if (snaps)
                expected[0] = *c.onGrid;
            hmi()->SetModifiedFlag(false);
            messages.clear();
            schematicAwayAndBack(c.grab, {48, 32});
            std::vector<DocRect> now;
            for (const CZNTDrawObj* obj : c.objs)
                now.push_back(obj->mfC_GetRect());
            EXPECT_EQ(now, expected);
            EXPECT_EQ(hmi()->IsModified(), snaps);
            EXPECT_TRUE(shownIds().empty());
        }
    }
}

// The same on the schematic: a shape, an embedded object and a gate dragged
// away and back, the drag given up before the release, are drawn as before
// the press.
TEST_F(DragBack, SchematicObjectsDraggedBackAndGivenUpAreDrawnAsBefore)
{
    CZNTDrawObj* rect = drawShape(cmd::DrawRect, {24, 176}, {88, 224});
    CZNTDrawObj* picture = insertPicture();
    ASSERT_TRUE(rect && picture);
    picture->mf_SetRect(DocRect(200, 176, 260, 216));
    arm(kGatePalette);
    hclick({104, 104});
    CZNTDrawObj* gate = hmi()->mfpC_HitTest({120, 120});
    ASSERT_TRUE(gate);
    const std::pair<const char*, QPoint> objects[] = {
        {"rectangle", {56, 200}},
        {"embedded object", {230, 196}},
        {"gate", {120, 120}},
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Escape", [this] { hkey(Qt::Key_Escape); }},
        {"Copy", [this] { command(cmd::EditCopy); }},
    };
    for (const auto& [way, giveUp] : ways)
        for (const auto& [what, grab] : objects) {
            SCOPED_TRACE(std::string(what) + " given up by " + way);
            hclick(grab);
            const QImage before = hport()->grab().toImage();
            hpress(grab);
            hmove(grab + QPoint(24, 16));
            hmove(grab + QPoint(48, 32));
            hmove(grab);
            giveUp();
            hrelease(grab);
            EXPECT_EQ(hport()->grab().toImage(), before);
        }
}

class SheetDragBack : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
    }
    void TearDown() override { useGrid(true); }
    void sheetAwayAndBack(QPoint at, QPoint by)
    {
        awayAndBack(
            at, by, [this](QPoint p) { press(p); }, [this](QPoint p) { moveTo(p); }, [this](QPoint p) { release(p); });
    }
};

TEST_F(SheetDragBack, BlocksAndWireSegmentsDraggedBackToThePressPointStayPut)
{
    auto* from = addBlock<CZNTFuncAnd>({150, 150});
    auto* to = addBlock<CZNTFuncAnd>({400, 250});
    dragWire(from, 4, to, 0);
    CZNTConnect* wire = fbd()->mfpC_GetConnectObj(to->mfpC_GetPinObj(0)->mfi_GetRawWireId());
    ASSERT_TRUE(wire);
    const QList<QPoint> points = wire->mfp_GetPoints();
    ASSERT_GE(points.size(), 4);
    const QPoint segment = (points[1] + points[2]) / 2; // the vertical run
    ASSERT_EQ(points[1].x(), points[2].x());

    sheetAwayAndBack(segment, {40, 0});
    EXPECT_EQ(wire->mfp_GetPoints(), points);

    const DocRect block = from->mfC_GetRect();
    sheetAwayAndBack(from->mfC_GetIconRect().TopLeft() + QPoint(10, 10), {56, 40});
    EXPECT_EQ(from->mfC_GetRect(), block);
    EXPECT_TRUE(shownIds().empty());
}

// What a drag may change on the sheet: the rectangles of the objects it
// holds and the course of every wire.
struct SheetState {
    std::vector<DocRect> rects;
    std::map<int, QList<QPoint>> wires;
    bool operator==(const SheetState&) const = default;
};

class SheetDragBackOnBothGrids : public SheetDragBack {
protected:
    SheetState state(const std::vector<CZNTDrawObj*>& objects) const
    {
        SheetState s;
        for (const CZNTDrawObj* obj : objects)
            s.rects.push_back(obj->mfC_GetRect());
        for (const CZNTConnect* wire : fbd()->mf_GetConnectObjs())
            s.wires[wire->mfi_GetId()] = wire->mfp_GetPoints();
        return s;
    }
};

// Every kind of object a drag takes on a sheet, dragged away and back onto
// its press point, lies where it lay, its wires run as they ran, and the
// program is not modified, on the grid too: the step a first move took
// onto the grid goes back with the rest.
TEST_F(SheetDragBackOnBothGrids, WhatADragBringsBackIsLeftAsItWas)
{
    auto* gate = addBlock<CZNTFuncAnd>({150, 146});
    auto* delay = addBlock<CZNTFuncDelay>({350, 226});
    dragWire(gate, 4, delay, 0);
    CZNTBlockItem* input = placeInSlot(20201, 'I', 1);
    ASSERT_TRUE(input);
    dragWire(input, 0, gate, 0);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Comment);
    click({301, 383});
    ASSERT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1);
    CZNTDrawObj* note = sheet()->mf_GetCommentMap().begin()->value;
    CZNTConnect* wire = fbd()->mfpC_GetConnectObj(delay->mfpC_GetPinObj(0)->mfi_GetRawWireId());
    ASSERT_TRUE(wire);
    ASSERT_GE(wire->mfp_GetPoints().size(), 4);
    const QPoint segment = (wire->mfp_GetPoints()[1] + wire->mfp_GetPoints()[2]) / 2;
    const DocRect slot = slotOf('I', 1)->mfC_GetRect();
    const QPoint slotHandle((slot.left + slot.right) / 2, slot.top);
    CZNTDrawObj* frame = sheet()->mfpC_GetBaseRect();
    const auto middle = [](const DocRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); };

    struct Case {
        const char* what;
        std::vector<CZNTDrawObj*> selected; // several: picked with Shift first
        QPoint grab, by;
        std::optional<DocRect> onGrid; // the first object's rectangle where the grid puts it
    };
    const Case cases[] = {
        // Off the grid, it stays off it: a drag let go on its press is no move.
        {"comment", {note}, middle(note->mfC_GetRect()), {100, 60}, {}},
        {"delay fed by the gate", {delay}, middle(delay->mfC_GetIconRect()), {70, 0}, {}},
        {"delay taken up and left", {delay}, middle(delay->mfC_GetIconRect()), {-40, -70}, {}},
        {"gate between its wires", {gate}, middle(gate->mfC_GetIconRect()), {60, 70}, {}},
        {"input out of its slot", {input}, middle(slot), {90, 40}, {}},
        {"input slot by its handle", {slotOf('I', 1)}, slotHandle, {0, 60}, {}},
        // Its run lands on the grid column nearest to the pointer.
        {"wire segment", {wire}, segment, {40, 0}, wire->mfC_GetRect()},
        {"gate, delay and comment", {gate, delay, note}, middle(delay->mfC_GetIconRect()), {-30, 80}, {}},
        {"sheet frame by its corner", {frame}, frame->mfC_GetRect().BottomRight(), {60, 40}, {}},
    };
    for (bool grid : {false, true}) {
        useGrid(grid);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (grid ? " on the grid" : ""));
            click({600, 460});
            if (c.selected.size() > 1)
                for (CZNTDrawObj* obj : c.selected)
                    click(middle(obj->mfC_GetRect()), Qt::ShiftModifier);
            SheetState expected = state(c.selected);
            const bool snaps = grid && c.onGrid;
            if (snaps)
                expected.rects[0] = *c.onGrid;
            fbd()->SetModifiedFlag(false);
            messages.clear();
            moveTo(c.grab);
            awayAndBackInSix(
                c.grab, c.by, [this](QPoint p) { press(p); }, [this](QPoint p) { moveTo(p); },
                [this](QPoint p) { release(p); });
            const SheetState now = state(c.selected);
            EXPECT_EQ(now.rects, expected.rects);
            if (!snaps) {
                EXPECT_EQ(now.wires, expected.wires);
                EXPECT_FALSE(fbd()->IsModified());
            }
            EXPECT_TRUE(shownIds().empty());
        }
    }
}

// A block or a comment dragged away and back onto its press point, and the
// drag given up before the release (by Escape, or by a command whose
// release then ends nothing), is drawn on the sheet as it was before the
// press: not left as the outline a drag draws.
TEST_F(SheetDragBack, ObjectsDraggedBackAndGivenUpAreDrawnAsBefore)
{
    auto* block = addBlock<CZNTFuncAnd>({150, 150});
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Comment);
    click({300, 300});
    const QPoint comment(320, 320);
    ASSERT_TRUE(dynamic_cast<CZNTComment*>(sheet()->mfpC_HitTest(comment)));
    const std::pair<const char*, QPoint> objects[] = {
        {"block", block->mfC_GetIconRect().TopLeft() + QPoint(10, 10)},
        {"comment", comment},
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Escape", [this] { key(Qt::Key_Escape); }},
        {"Copy", [this] { shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditCopy); }},
    };
    for (const auto& [way, giveUp] : ways)
        for (const auto& [what, grab] : objects) {
            SCOPED_TRACE(std::string(what) + " given up by " + way);
            click(grab);
            const QImage before = port()->grab().toImage();
            press(grab);
            moveTo(grab + QPoint(28, 20));
            moveTo(grab + QPoint(56, 40));
            moveTo(grab);
            giveUp();
            release(grab);
            EXPECT_EQ(port()->grab().toImage(), before);
        }
}
