// The schematic's sheet: its colour, its resize zones, the smallest size
// its objects allow, the scroll range after a resize; and the oval shape in
// the program file.
#include "fakes.h"
#include "model/comment.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/oval.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Drives the schematic's base rectangle through hit tests and handle moves and checks the
// rectangle, the cursor, the view's scrolling and the messages shown. Each fixture test starts
// from a new document whose sheet is (1, 1, 463, 309), and moves within a test build on each
// other, so their order matters. The last test stands apart and sends an oval through the program
// file's write and read.
class SchematicSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.OnNewDocument();
        // The scroll positions expected later are the scroll size less this 400 by 300 client
        // area.
        view.client = DocRect(0, 0, 400, 300);
    }
    CZNTHmiBaseRect* base() { return doc.mfpC_GetBaseRect(); }

    FakeMessages messages;
    CHMIDoc doc;
    FakeView view{&doc};
};

TEST_F(SchematicSheet, ANewSheetIsLightCyanAndTheCornerWinsOverItsEdges)
{
    // Colours are kept as 0x00BBGGRR: 0xFFFF80 is red 128, green 255, blue 255.
    EXPECT_EQ(base()->mfui_GetFillColor(), 0xFFFF80u);
    QImage sheet(40, 40, QImage::Format_RGB32);
    // A QImage starts with undefined pixels; the white ground means that a cyan pixel can only
    // come from the drawing.
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        ZNTPaintContext dc{&painter, false, DocRect(0, 0, 40, 40)};
        base()->mf_Draw(dc);
    }
    EXPECT_EQ(sheet.pixelColor(20, 20), QColor(128, 255, 255));
    EXPECT_EQ(base()->mfC_GetRect(), DocRect(1, 1, 463, 309));
    struct Case {
        QPoint at;
        int handle;
        ZNTCursor cursor;
    };
    // The corner zone reaches inwards, so (460, 306) still gives handle 5. The middle of the sheet
    // gives 0 and leaves SizeNS from the case before it, so that case must stay last.
    const Case cases[] = {{{463, 309}, 5, ZNTCursor::SizeNWSE}, {{460, 306}, 5, ZNTCursor::SizeNWSE},
                          {{463, 100}, 4, ZNTCursor::SizeWE},   {{200, 309}, 6, ZNTCursor::SizeNS},
                          {{200, 200}, 0, ZNTCursor::SizeNS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(base()->mfi_HitTestEdge(&view, c.at), c.handle);
        EXPECT_EQ(base()->mfb_IsOnResizeEdge(), c.handle != 0);
        EXPECT_EQ(view.cursor, c.cursor); // the last zone's cursor stays where there is none
    }
}

TEST_F(SchematicSheet, ResizingStopsAtWhatTheSchematicHolds)
{
    struct Case {
        const char* name;
        int handle;
        QPoint to;
        DocRect result;
    };
    // Run in order on one sheet: the second case's width of 301 is still there in the third. An
    // edge handle uses one coordinate only, so the 0 in {0, 100} and in {600, 0} has no effect.
    const Case empty[] = {
        {"corner above and left of both limits does nothing", 5, {100, 100}, {1, 1, 463, 309}},
        {"corner too small only in width is clamped in width", 5, {100, 400}, {1, 1, 301, 400}},
        {"bottom edge below its limit stops at 251", 6, {0, 100}, {1, 1, 301, 251}},
        {"right edge outwards", 4, {600, 0}, {1, 1, 600, 251}},
    };
    for (const Case& c : empty) {
        SCOPED_TRACE(c.name);
        base()->mf_MoveHandleTo(c.handle, c.to, &view);
        EXPECT_EQ(base()->mfC_GetRect(), c.result);
    }

    auto* comment = new CZNTComment(DocRect(20, 300, 120, 400), &doc);
    doc.mf_AddComment(doc.mfi_CreateCommentId(), comment);
    auto* oval = new CZNTOval(DocRect(50, 50, 500, 120), &doc);
    doc.mf_AddShape(doc.mfi_CreateShapeId(), oval);
    // Each limit comes from the object reaching furthest that way: right from the oval, 500 + 1,
    // and bottom from the comment, 400 + 14.
    int minRight = 0, minBottom = 0;
    base()->mf_GetMinSize(minRight, minBottom);
    EXPECT_EQ(minRight, 501); // the oval's right edge + 1
    EXPECT_EQ(minBottom, 414); // the comment's bottom edge + 14
    base()->mf_MoveHandleTo(5, {0, 0}, &view);
    EXPECT_EQ(base()->mfC_GetRect(), DocRect(1, 1, 600, 251)); // both too small: unchanged
    // The sheet's bottom, 251, is already above the new limit, so pulling the edge up to 0 moves
    // it down to 414.
    base()->mf_MoveHandleTo(6, {0, 0}, &view);
    EXPECT_EQ(base()->mfC_GetRect(), DocRect(1, 1, 600, 414));
}

TEST_F(SchematicSheet, AResizedSheetScrollsToItsGrownSideAndWarnsPastTheScrollLimit)
{
    base()->mf_MoveHandleTo(5, {900, 700}, &view);
    // The scroll range is the sheet's right and bottom plus 14 each. The view then scrolls to the
    // far end: 914 - 400 = 514 and 714 - 300 = 414.
    EXPECT_EQ(view.scrollSize, QSize(914, 714));
    EXPECT_EQ(view.scroll, QPoint(514, 414));
    EXPECT_TRUE(messages.shown.empty());

    base()->mf_MoveHandleTo(4, {40000, 0}, &view);
    // The warning does not stop the resize: the scroll position below already follows the new
    // right edge of 40000.
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13088});
    EXPECT_EQ(view.scroll.x(), 40014 - 400);
    messages.shown.clear();
    base()->mf_MoveHandleTo(5, {41000, 41000}, &view); // the corner never warns
    EXPECT_TRUE(messages.shown.empty());
}

TEST(Oval, AnOvalOnTheSchematicIsSavedAndReadBack)
{
    RegisterModelClasses();
    FakeMessages messages;
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    ASSERT_TRUE(program);
    auto* oval = new CZNTOval(DocRect(10, 20, 110, 70), program.mp_Hmi.get());
    oval->mf_SetFillColor(0x00FF00);
    program.mp_Hmi->mf_AddShape(program.mp_Hmi->mfi_CreateShapeId(), oval);
    const QByteArray contents = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    CZNTProgram read = CZNTProgramFile::mfC_OpenContents(contents);
    ASSERT_TRUE(read);
    // Fatal on failure, because the next line dereferences the first entry of the map.
    ASSERT_EQ(read.mp_Hmi->mC_Shapes.GetCount(), 1);
    const CZNTDrawObj* shape = read.mp_Hmi->mC_Shapes.begin()->value;
    // The type code is checked before the cast to CZNTOval below relies on it.
    EXPECT_EQ(shape->IsA(), 502u);
    EXPECT_EQ(shape->mfC_GetRect(), DocRect(10, 20, 110, 70));
    EXPECT_EQ(static_cast<const CZNTOval*>(shape)->mfui_GetFillColor(), 0x00FF00u);
}

} // namespace
