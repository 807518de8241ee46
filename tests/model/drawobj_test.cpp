/*
 * Checks the drawing objects: handles, hit tests, moving and resizing within the base rectangle,
 * dragging, painting and the stored record. Drag tests send press, move and release by hand to an
 * object with a fake view, and the press point stays the origin of later moves. Paint tests draw
 * into a QImage and probe single pixels. The expected positions rest on a grid step of 8 and a
 * minimum size of 5.
 */
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "fakes.h"
#include "model/grid.h"
#include "model/pin.h"
#include "model/register.h"
#include "model/shape.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

// Handles run clockwise from 1 at the top left, odd numbers on corners and even ones on edge
// middles. Middles are rounded down: (10 + 31) / 2 gives 20. A number out of range, such as 9,
// falls back to the top left corner.
TEST(DrawObj, HandlesAndCursors)
{
    CZNTDrawObj obj(DocRect(10, 20, 31, 41), nullptr);
    const QPoint expected[] = {{10, 20}, {20, 20}, {31, 20}, {31, 30}, {31, 41}, {20, 41}, {10, 41}, {10, 30}};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(obj.mfC_GetHandle(n), expected[n - 1]) << n;
    EXPECT_EQ(obj.mfC_GetHandle(9), QPoint(10, 20));
    EXPECT_EQ(obj.mfps_GetHandleCursor(2), ZNTCursor::SizeNS);
    EXPECT_EQ(obj.mfps_GetHandleCursor(7), ZNTCursor::SizeNESW);
    EXPECT_EQ(obj.mfps_GetHandleCursor(8), ZNTCursor::SizeWE);
    EXPECT_EQ(obj.mfps_GetHandleCursor(5), ZNTCursor::SizeNWSE);

    // A line has just its two ends, so handle 2 is the end point and not the middle of the top
    // edge.
    CZNTLine line(DocRect(0, 0, 50, 30), nullptr);
    EXPECT_EQ(line.mfi_GetHandleCount(), 2);
    EXPECT_EQ(line.mfC_GetHandle(2), QPoint(50, 30));
}

// The shape is smaller than its handle squares, so they overlap and the lowest number wins. A
// result of 0 means that no handle was hit.
TEST(DrawObj, HitTestPicksTheLowerHandleOfOverlappingSquares)
{
    FakeDoc doc(102);
    doc.mfr_Grid().mb_GridChecked = 0;
    FakeView view(&doc);
    CZNTRect tiny(DocRect(100, 100, 104, 104), &doc);
    EXPECT_EQ(tiny.mfi_HitTest(QPoint(102, 101), &view), 1);
    EXPECT_EQ(tiny.mfi_HitTest(QPoint(104, 104), &view), 4); // 4 and 5 overlap there
    EXPECT_EQ(tiny.mfi_HitTest(QPoint(150, 150), &view), 0);
    // The square stays 6 device pixels wide at 50 %.
    view.zoom = 0.5;
    // 6 device pixels at zoom 0.5 are 6 / 0.5 = 12 document units.
    EXPECT_EQ(tiny.mfC_GetHandleRect(1, &view).Width(), 12);
}

TEST(DrawObj, MoveResizeAndBaseRectangle)
{
    FakeDoc doc(102);
    doc.base = DocRect(0, 0, 200, 100);
    CZNTRect rect(DocRect(10, 10, 50, 50), &doc);
    // Width 2 and height -2 are both raised to the minimum of 5, measured from the top left
    // corner.
    rect.mf_MoveTo(DocRect(10, 10, 12, 8), nullptr);
    EXPECT_EQ(rect.mfC_GetRect(), DocRect(10, 10, 15, 15));
    EXPECT_TRUE(doc.IsModified());

    // Edges are held one unit inside the base rectangle, here 1 to 199 across and 1 to 99 down,
    // however far the pointer goes.
    rect.mf_MoveHandleTo(5, QPoint(500, 500), nullptr);
    EXPECT_EQ(rect.mfC_GetRect(), DocRect(10, 10, 199, 99));
    rect.mf_MoveHandleTo(1, QPoint(-50, -50), nullptr);
    EXPECT_EQ(rect.mfC_GetRect().TopLeft(), QPoint(1, 1));
    doc.base = DocRect(0, 0, 0, 0); // degenerate: the lower bound wins
    rect.mf_MoveHandleTo(4, QPoint(30, 30), nullptr);
    // The left edge is at 1 and the minimum width is 5, so the right edge ends at 6 and not at the
    // pointer's 30.
    EXPECT_EQ(rect.mfC_GetRect().right, 1 + 5);

    doc.base = DocRect(0, 0, 200, 100);
    rect.mf_SetRect(DocRect(150, 50, 200, 90));
    EXPECT_TRUE(rect.mfb_IsOutOfBaseRect()); // touching the right edge is outside
    rect.mf_SetRect(DocRect(150, 50, 199, 99));
    EXPECT_FALSE(rect.mfb_IsOutOfBaseRect());
}

// Left is greater than right here, and top greater than bottom. Edges 0 to 3 mean smallest x,
// largest x, smallest y and largest y, and both ends shift alike: taking edge 0 from 10 to 100
// adds 90 and gives 140 and 100. An unknown edge changes nothing.
TEST(DrawObj, AlignedRectanglesKeepTheDirection)
{
    CZNTLine line(DocRect(50, 40, 10, 10), nullptr);
    EXPECT_EQ(line.mfi_GetEdge(0), 10);
    EXPECT_EQ(line.mfi_GetEdge(3), 40);
    EXPECT_EQ(line.mfC_GetAlignedRect(0, 100), DocRect(140, 40, 100, 10));
    EXPECT_EQ(line.mfC_GetAlignedRect(1, 100), DocRect(100, 40, 60, 10));
    EXPECT_EQ(line.mfC_GetAlignedRect(2, 0), DocRect(50, 30, 10, 0));
    EXPECT_EQ(line.mfC_GetAlignedRect(9, 0), line.mfC_GetRect());
}

TEST(DrawObj, ShapeDraggingSnapsFirstAndReturnsFromOutside)
{
    FakeDoc doc(102);
    doc.base = DocRect(0, 0, 400, 300);
    FakeView view(&doc);
    view.selected = 2; // moves as a whole, no handle
    CZNTRect rect(DocRect(13, 12, 53, 52), &doc);
    rect.OnLButtonDown(&view, 0, QPoint(30, 30));
    rect.OnMouseMove(&view, 0, QPoint(30, 30)); // at the mouse-down point: nothing
    EXPECT_EQ(rect.mfC_GetRect().TopLeft(), QPoint(13, 12));
    rect.OnMouseMove(&view, 0, QPoint(40, 40)); // first step only snaps (12 is half-way: up)
    EXPECT_EQ(rect.mfC_GetRect().TopLeft(), QPoint(16, 16));
    // The next step follows the pointer from where the press took it.
    rect.OnMouseMove(&view, 0, QPoint(45, 41));
    // The pointer is 15 and 11 away from the press at (30, 30), which is added to the snapped
    // corner: 16 + 15 = 31 and 16 + 11 = 27.
    EXPECT_EQ(rect.mfC_GetRect().TopLeft(), QPoint(31, 27));
    // This ends beyond the base rectangle. The release puts back the rectangle from before the
    // press, without the snapping, and clears the undo step.
    rect.OnMouseMove(&view, 0, QPoint(500, 41));
    rect.OnLButtonUp(&view, 0, QPoint(500, 41));
    EXPECT_TRUE(rect.mfb_IsPutBack());
    EXPECT_EQ(rect.mfC_GetRect(), DocRect(13, 12, 53, 52));
    EXPECT_EQ(view.undoCleared, 1);
    EXPECT_FALSE(view.capture);
}

TEST(DrawObj, LineEndsAndHitBand)
{
    CZNTLine line(DocRect(0, 0, 100, 100), nullptr);
    // Before its first drawing the band runs from top-left to bottom-right.
    EXPECT_TRUE(line.mfb_Intersects(DocRect(48, 48, 52, 52)));
    EXPECT_FALSE(line.mfb_Intersects(DocRect(80, 5, 90, 15)));
    CZNTLine rising(DocRect(0, 100, 100, 0), nullptr);
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ZNTPaintContext dc{&painter};
    // Drawing settles the direction. This line rises to the right, so afterwards the band passes
    // through (90, 10), the middle of the rectangle tested below.
    rising.mf_Draw(dc);
    painter.end();
    EXPECT_EQ(rising.mfi_GetDirection(), 1);
    EXPECT_TRUE(rising.mfb_Intersects(DocRect(85, 5, 95, 15)));
    EXPECT_EQ(image.pixelColor(50, 51), QColor(Qt::black));
}

namespace {

// Paints a document's objects at a zoom, the way the views do.
QImage paint(const std::vector<CZNTDrawObj*>& objects, double zoom, const ZNTObjectDrags* drags = nullptr)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    ZNTPaintContext dc{&painter};
    dc.drags = drags;
    for (CZNTDrawObj* obj : objects)
        obj->mf_Draw(dc);
    return image;
}

bool dark(const QImage& image, int x, int y)
{
    // qGray gives pure green 255 * 16 / 32 = 127, so the shape's green fill does not count as
    // dark.
    return qGray(image.pixel(x, y)) < 100;
}

} // namespace

TEST(DrawObj, BlockAndShapeShowFrameAndPinsWhereTheGeometrySays)
{
    FakeDoc doc(101);
    // The icon is 36 wide and 48 high. Pin offsets count from its corner (100, 80): (0, 12) gives
    // (100, 92) and (36, 24) gives (136, 104).
    auto* block = new CZNTBlockItem(QPoint(100, 80), 36, "AND", 48, &doc);
    block->mf_SetCommentInfo("", 0, 0, 0);
    auto* in = new CZNTPin(&doc);
    in->mf_SetPinInfo(0, 0, 12, 0, PIN_BIT_IN);
    auto* out = new CZNTPin(&doc);
    out->mf_SetPinInfo(1, 36, 24, 1, PIN_BIT_OUT);
    block->mf_SetPinObj(0, in);
    block->mf_SetPinObj(1, out);
    doc.mf_AddBlockItem(1, block);
    CZNTRect shape(DocRect(200, 40, 260, 100), &doc);
    shape.mf_SetFillColor(0x00FF00);
    // Two units wide, so the outline still covers one pixel at zoom 0.5.
    shape.mf_SetPenWidth(2);

    for (double zoom : {1.0, 0.5}) {
        SCOPED_TRACE(zoom);
        const QImage image = paint({block, &shape}, zoom);
        auto at = [zoom](int v) { return int(v * zoom); };
        // Icon frame: left edge x = 100 and top edge y = 80; inside stays white.
        EXPECT_TRUE(dark(image, at(100), at(100)));
        EXPECT_TRUE(dark(image, at(118), at(80)));
        EXPECT_FALSE(dark(image, at(118), at(104)));
        // Input pin stub left of (100, 92), output pin right of (136, 104).
        EXPECT_TRUE(dark(image, at(96), at(92)));
        EXPECT_FALSE(dark(image, at(96), at(100)));
        EXPECT_TRUE(dark(image, at(140), at(104)));
        // The shape's outline and its green fill.
        EXPECT_TRUE(dark(image, at(200), at(70)));
        EXPECT_EQ(QColor(image.pixel(at(230), at(70))), QColor(0, 255, 0));
    }
}

TEST(DrawObj, ADraggedBlockShowsOnlyADottedOutline)
{
    FakeDoc doc(101);
    CZNTBlockItem block(QPoint(100, 80), 36, "AND", 36, &doc);
    ZNTObjectDrags drags;
    // The drag state is kept in drags under the block and reaches it through the paint context;
    // the block itself is not changed.
    drags.mfr_Begin(&block).dragging = true;
    const QImage image = paint({&block}, 1.0, &drags);
    // The top edge is 36 pixels long. A solid frame would darken every one of them, a dotted
    // outline only some.
    int darkPixels = 0;
    for (int x = 100; x < 136; ++x)
        darkPixels += dark(image, x, 80) ? 1 : 0;
    EXPECT_GT(darkPixels, 5);
    EXPECT_LT(darkPixels, 36);
}

TEST(DrawObj, FbdBlockSnapsItsIconOriginOnTheFirstMove)
{
    FakeDoc doc(101);
    FakeView view(&doc);
    auto* block = new CZNTBlockItem(QPoint(100, 80), 36, "AND", 36, &doc);
    doc.mf_AddBlockItem(1, block);
    block->OnLButtonDown(&view, 0, QPoint(110, 90));
    // The pointer moves by 1, but the icon shifts by 2 in both directions, because the first step
    // snaps instead of following.
    block->OnMouseMove(&view, 0, QPoint(111, 90));
    // Icon origin less (54, 42): (46, 38) becomes (48, 40).
    EXPECT_EQ(block->mfC_GetIconPos(), QPoint(102, 82));
    // The next step follows the pointer from where the press took it.
    block->OnMouseMove(&view, 0, QPoint(121, 95));
    // From the press at (110, 90) the pointer has gone 11 and 5, added to the snapped (102, 82).
    EXPECT_EQ(block->mfC_GetIconPos(), QPoint(113, 87));
    block->OnLButtonUp(&view, 0, QPoint(121, 95));
    EXPECT_EQ(view.objInvalidated, 1);

    // An origin already on the grid is not snapped; the move applies.
    auto* onGrid = new CZNTBlockItem(QPoint(102, 202), 36, "AND", 36, &doc);
    doc.mf_AddBlockItem(2, onGrid);
    onGrid->OnLButtonDown(&view, 0, QPoint(110, 210));
    onGrid->OnMouseMove(&view, 0, QPoint(113, 210));
    // 102 - 54 = 48 and 202 - 42 = 160 are multiples of 8, so the 3 units of this first move count
    // at once.
    EXPECT_EQ(onGrid->mfC_GetIconPos(), QPoint(105, 202));
    onGrid->OnLButtonUp(&view, 0, QPoint(113, 210));

    // An icon origin at x 54 or less is not snapped on that move.
    auto* nearEdge = new CZNTBlockItem(QPoint(53, 301), 36, "AND", 36, &doc);
    doc.mf_AddBlockItem(3, nearEdge);
    nearEdge->OnLButtonDown(&view, 0, QPoint(60, 310));
    nearEdge->OnMouseMove(&view, 0, QPoint(62, 310));
    EXPECT_EQ(nearEdge->mfC_GetIconPos(), QPoint(55, 301));
    nearEdge->OnLButtonUp(&view, 0, QPoint(62, 310));
}

// Stores one shape under several stream versions, compares it with bytes built by hand and loads
// it back. Window id and image group are missing in a plain 101 record but present in a 101
// exchange archive and in versions 200 and 350. The last two cases give the stream and the program
// different versions.
TEST(DrawObj, ShapeRecordsByVersionAndExchangeArchive)
{
    RegisterModelClasses();
    const int oldVersion = kal::test::recordFileVersion();
    FakeDoc doc(102);
    CZNTRect rect(DocRect(10, 20, 110, 70), &doc);
    rect.mf_SetId(12005);
    rect.mf_SetWndId(3);
    rect.mf_SetImageGroup(4);
    rect.mf_SetPenWidth(2);
    rect.mf_SetLineColor(0x0000FF);
    rect.mf_SetFillColor(0x00FF00);
    // The record follows its stream's version, whatever the open program's.
    struct Case {
        int version, exchange;
        bool sheetFields;
        int program;
    };
    for (const Case& c : {Case{101, 0, false, 101}, Case{101, 1, true, 101}, Case{200, 0, true, 200},
                          Case{350, 0, true, 350}, Case{101, 0, false, 350}, Case{350, 0, true, 101}}) {
        SCOPED_TRACE(testing::Message() << c.version << (c.exchange ? " exchange" : "") << " in " << c.program);
        kal::test::recordFileVersion() = c.program;
        Bytes expected;
        expected.cls("CZNTRect").i32(12005).i32(10).i32(20).i32(110).i32(70);
        if (c.sheetFields)
            expected.i32(3).i32(4);
        expected.i32(2).i32(0x0000FF).i32(0x00FF00);
        const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) {
            // Version and exchange flag are set before the object is written, since they decide
            // which fields go into its record.
            ar.setVersion(c.version);
            ar.setExchange(c.exchange);
            ar.WriteObject(&rect);
        });
        EXPECT_EQ(bytes.toHex(' '), expected.data.toHex(' '));

        CZNTRect* loaded = nullptr;
        loadBytes(
            bytes,
            [&](kal::platform::Archive& ar) {
                ar.setVersion(c.version);
                ar.setExchange(c.exchange);
                loaded = ar.ReadObjectAs<CZNTRect>();
            },
            &doc);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->mfC_GetRect(), rect.mfC_GetRect());
        // Fields that the record lacks end up as 0 and -1.
        EXPECT_EQ(loaded->mfi_GetWndId(), c.sheetFields ? 3 : 0);
        EXPECT_EQ(loaded->mfi_GetImageGroup(), c.sheetFields ? 4 : -1);
        EXPECT_EQ(loaded->mfi_GetPenWidth(), 2);
        EXPECT_EQ(loaded->mfui_GetFillColor(), 0x00FF00u);
        EXPECT_EQ(loaded->mfpC_GetDocument(), &doc);
        // The loaded shape was not added to the document, so the test frees it.
        delete loaded;
    }
    kal::test::recordFileVersion() = oldVersion;
}
