// A drag that goes away and comes back to where the press took the object
// leaves it where it was, in both views and for everything a drag moves:
// shapes and their handles, comments, embedded objects, blocks and wire
// segments.
#include "hmishell.h"
#include "scriptedviewdialogs.h"

#include "blocks/logic/gates.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/ole.h"

#include <QImage>

#include <optional>

namespace {
constexpr int kGatePalette = 20401; // OR
constexpr int kCommentTool = 33103;
constexpr int kInsertObject = 57856;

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
        command(kInsertObject);
        return hmi()->mC_OleItems.GetCount() == 1 ? dynamic_cast<CZNTDrawObj*>((*hmi()->mC_OleItems.begin()).value) : nullptr;
    }
    void schematicAwayAndBack(QPoint at, QPoint by)
    {
        awayAndBack(
            at, by, [this](QPoint p) { hpress(p); }, [this](QPoint p) { hmove(p); }, [this](QPoint p) { hrelease(p); });
    }
};

TEST_F(DragBack, SchematicObjectsDraggedBackToThePressPointStayPut)
{
    CZNTDrawObj* picture = insertPicture();
    ASSERT_TRUE(picture);
    picture->mf_SetRect(DocRect(16, 16, 76, 56));
    command(kCommentTool);
    hclick({304, 24});
    ASSERT_EQ(hmi()->mC_Comments.GetCount(), 1);
    arm(kGatePalette);
    hclick({104, 104});
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), 1);
    struct Case {
        const char* what;
        CZNTDrawObj* obj;
        QPoint grab; // where the press takes it
    };
    const Case cases[] = {
        {"rectangle", drawShape(kDrawRect, {24, 176}, {88, 224}), {56, 200}},
        {"rectangle by its corner handle", drawShape(kDrawRect, {200, 176}, {264, 224}), {264, 224}},
        {"comment", hmi()->mC_Comments.begin()->value, {336, 48}},
        {"embedded object", picture, {40, 40}},
        {"gate", hmi()->mC_SignalItems.begin()->value, {120, 120}},
    };
    for (bool grid : {false, true}) {
        useGrid(grid);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (grid ? " on the grid" : ""));
            ASSERT_TRUE(c.obj);
            hclick({400, 280});
            const DocRect before = c.obj->mfC_GetRect();
            messages.clear();
            schematicAwayAndBack(c.grab, {48, 32});
            EXPECT_EQ(c.obj->mfC_GetRect(), before);
            EXPECT_TRUE(shownIds().empty());
        }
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
