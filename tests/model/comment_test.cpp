/*
 * Tests a text comment placed on a sheet and an embedded object's item. The comment tests put one
 * box on a fake document's sheet, then check its stored bytes, its row breaking, its pixels, its
 * behaviour under mouse drags and its text dialog. A drag is played as button down, one or more
 * moves and button up, after which the rectangle and the recorded message ids are compared. The
 * item tests use a small owner that keeps rectangle and extent, so the size arithmetic shows up in
 * the owner's fields.
 */
#include "common/testservices.h"
#include "common/recordbytes.h"
#include "appstate/zntapp.h"
#include "gridofffixture.h"
#include "model/cntritem.h"
#include "model/comment.h"
#include "model/textwrap.h"
#include "model/grid.h"
#include "model/register.h"
#include "model/titledialogs.h"
#include "sheetfakes.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Ten units for whatever character is asked, so the expected rows follow from plain arithmetic and
// not from an installed font.
const ZNTCharWidth kTen = [](quint8) { return 10; };

class CommentFixture : public GridOffTest {
protected:
    void SetUp() override
    {
        GridOffTest::SetUp();
        // With the grid off a drag lands on exact coordinates; the snapping test turns it on again
        // for itself.
        mf_GridOff(fbd);
        sheet = fbd.mainSheet(0); // frame (42, 42, 442, 288)
    }
    void TearDown() override
    {
        GridOffTest::TearDown();
        // The record version is shared state outside the fixture. The record test changes it, so
        // it is set back to 350 for the tests that follow.
        kal::test::recordFileVersion() = 350;
    }

    // The id is fixed, so call this once per test. The record test also expects 12001 in the
    // stored bytes.
    CZNTComment* comment(const DocRect& r)
    {
        auto* c = new CZNTComment(r, &fbd);
        c->mf_SetId(12001);
        sheet->mf_AddComment(12001, c);
        return c;
    }

    FakeMessages messages;
    FakeFbd fbd;
    // The view is given the address of fbd, so fbd is declared before it and outlives it.
    FakeView view{&fbd};
    CFBDWnd* sheet = nullptr;
};

TEST_F(CommentFixture, Record)
{
    CZNTComment* c = comment(DocRect(100, 100, 200, 150));
    c->mf_SetText("one\r\ntwo");
    // One version on either side of 200, the point from which the record is longer.
    for (int version : {101, 350}) {
        SCOPED_TRACE(version);
        kal::test::recordFileVersion() = version;
        Bytes expected;
        expected.cls("CZNTComment").i32(12001).i32(100).i32(100).i32(200).i32(150);
        // From version 200 on, two more integers stand between the rectangle and the rest. At 101
        // they must be absent, or what follows them shifts by eight bytes.
        if (version >= 200)
            expected.i32(0).i32(-1);
        expected.i32(1).i32(0).i32(0xFFFFFF).str("one\r\ntwo");
        const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(c); });
        // Compared as spaced hex, so a failure prints readable bytes.
        EXPECT_EQ(bytes.toHex(' '), expected.data.toHex(' '));
        CZNTComment* loaded = nullptr;
        loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded = ar.ReadObjectAs<CZNTComment>(); }, &fbd);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->mfC_GetText(), QByteArray("one\r\ntwo"));
        EXPECT_FALSE(loaded->mfb_GetMovedFlag());
        // The archive made this object and no sheet holds it, so the test frees it.
        delete loaded;
    }
}

TEST_F(CommentFixture, WrappingInTheBox)
{
    // Widths count ten per character. In the box 63 wide, six letters would need 60 and still do
    // not fit, so part of the width is kept free and the word is cut after five. The row counts
    // agree with steps of 14: seven make 98, short of a height of 100, while two make 28, which is
    // not above a bottom of 28.
    struct Case {
        const char* name;
        DocRect box;
        QByteArray text;
        QList<QByteArray> rows;
    };
    const Case cases[] = {
        {"line break gives two lines", {0, 0, 200, 60}, "one\r\ntwo", {"one", "two"}},
        {"long word cut at the width", {0, 0, 63, 60}, "abcdefgh", {"abcde", "fgh"}},
        {"only rows above the bottom", {0, 0, 200, 28}, "a\r\nb\r\nc", {"a"}},
        {"narrow box: empty rows, and it ends", {0, 0, 10, 100}, "abc", {"", "", "", "", "", "", ""}},
        {"no room at all", {0, 0, 0, 0}, "abc", {}},
    };
    // These boxes are never put on a sheet; breaking text into rows needs just the rectangle, the
    // text and the three arguments.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZNTComment box(c.box, &fbd);
        box.mf_SetText(c.text);
        EXPECT_EQ(box.mfC_Rows(kTen, 12, 14), c.rows);
    }
}

// The display font's size is its whole cell: a comment of the size placing
// gives it (100 x 50) shows three rows of the default 12 and paints nothing
// of them over its bottom edge.
TEST_F(CommentFixture, RowsOfTheDisplayFontStayInsideTheBox)
{
    ZNTFontInfo& font = fbd.mfr_Font();
    for (int size : {9, 12, 16, 24}) {
        font.mi_Size = size;
        const int cell = QFontMetrics(mfC_DisplayFont(font)).height();
        // The cell may be one less than the size asked for, but never larger, since a larger one
        // would push the last row down over the edge.
        EXPECT_LE(cell, size) << size;
        EXPECT_GE(cell, size - 1) << size;
    }
    font.mi_Size = 12;
    CZNTComment* box = comment(DocRect(10, 10, 110, 60));
    // Long enough to wrap in a box 100 wide, and ending in letters with descenders, which reach
    // lowest in their row.
    box->mf_SetText("Pump start when level low and pressure high, gauge pq jg");
    QImage image(140, 80, QImage::Format_RGB32);
    // A colour the box does not use as its fill, so a spot left unpainted is told apart from the
    // white inside.
    image.fill(Qt::yellow);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        ZNTPaintContext dc{&painter};
        box->mf_Draw(dc);
    }
    // Between the last row and the frame (x 11..108, y 58) only the fill.
    int inked = 0;
    // Yellow counts as inked too, so this also proves that the white fill reaches down to y 57.
    for (int x = 12; x < 108; ++x)
        inked += image.pixelColor(x, 57) != QColor(Qt::white);
    EXPECT_EQ(inked, 0) << "a row reaches the bottom edge";
}

TEST_F(CommentFixture, FrameTestKeepsMovedBoxesOffTheSlots)
{
    CZNTComment* c = comment(DocRect(300, 100, 425, 150));
    EXPECT_FALSE(c->mfb_IsOutOfBaseRect()); // resized into the margin: inside
    c->OnLButtonDown(&view, 0, QPoint(350, 120));
    // One unit to the right gives 301 to 426, still well within the frame's right edge at 442. A
    // moved box is therefore held to a tighter limit than one that was merely resized.
    c->OnMouseMove(&view, 0, QPoint(351, 120));
    c->OnLButtonUp(&view, 0, QPoint(351, 120)); // moved into the right margin: outside
    EXPECT_EQ(messages.shown, std::vector<unsigned>({13292}));
    EXPECT_EQ(c->mfC_GetRect(), DocRect(300, 100, 425, 150)); // back where it was
    EXPECT_FALSE(c->mfb_GetMovedFlag());
    EXPECT_GT(view.undoCleared, 0);
}

TEST_F(CommentFixture, DroppingOutsideTheFrameShowsTheMessageOnce)
{
    CZNTComment* c = comment(DocRect(100, 100, 200, 150));
    c->OnLButtonDown(&view, 0, QPoint(150, 120));
    // The left edge follows the pointer from 100 to 400 and then to 600, so the box is outside
    // after both moves, yet one message is expected.
    c->OnMouseMove(&view, 0, QPoint(450, 120));
    c->OnMouseMove(&view, 0, QPoint(650, 120));
    c->OnLButtonUp(&view, 0, QPoint(650, 120));
    EXPECT_EQ(messages.shown, std::vector<unsigned>({13292}));
    EXPECT_EQ(c->mfC_GetRect(), DocRect(100, 100, 200, 150));
    // Inside: no message, it stays.
    c->OnLButtonDown(&view, 0, QPoint(150, 120));
    // A drag of (30, 20) shifts both corners alike: (100, 100) becomes (130, 120) and (200, 150)
    // becomes (230, 170).
    c->OnMouseMove(&view, 0, QPoint(180, 140));
    c->OnLButtonUp(&view, 0, QPoint(180, 140));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(c->mfC_GetRect(), DocRect(130, 120, 230, 170));
    EXPECT_TRUE(fbd.IsModified());
}

TEST_F(CommentFixture, MovingSnapsToTheSheetGrid)
{
    fbd.mfr_Grid().mb_GridChecked = 1;
    CZNTComment* c = comment(DocRect(101, 103, 201, 153));
    c->OnLButtonDown(&view, 0, QPoint(150, 120));
    // The expected corner is the starting corner (101, 103) put on the grid, giving (102, 106);
    // the 20 units of this first move do not enter into it.
    c->OnMouseMove(&view, 0, QPoint(170, 120));
    // (101 - 54) / 8 = 5.9 -> 6; (103 - 42) / 8 = 7.6 -> 8.
    EXPECT_EQ(c->mfC_GetRect().TopLeft(), QPoint(54 + 48, 42 + 64));
    c->OnLButtonUp(&view, 0, QPoint(170, 120));
}

TEST_F(CommentFixture, EditingTheText)
{
    struct Dialog : CZNTCommentDialog {
        // Writes its answer into the text even when it reports a cancel, so the second double
        // click proves that the comment goes by the result and drops the changed text.
        bool mfb_EditComment(QByteArray& text) override
        {
            seen = text;
            text = answer;
            return ok;
        }
        QByteArray seen, answer = "new";
        bool ok = true;
    } dialog;
    TestServices program({&fbd});
    program.services.mp_CommentDialog = &dialog;
    CZNTComment* c = comment(DocRect(100, 100, 200, 150));
    c->mf_SetText("old");
    c->OnLButtonDblClk(0);
    EXPECT_EQ(dialog.seen, QByteArray("old"));
    EXPECT_EQ(c->mfC_GetText(), QByteArray("new"));
    dialog.ok = false;
    dialog.answer = "other";
    c->OnLButtonDblClk(0);
    EXPECT_EQ(c->mfC_GetText(), QByteArray("new"));

    // The edit box holds bare line feeds, while the comment's text keeps carriage return and line
    // feed. The dialog must convert in both directions, or stored text would change just by being
    // opened.
    CZNTCommentDlg ui("a\r\nb", nullptr);
    EXPECT_EQ(ui.findChild<QPlainTextEdit*>("IDC_8430")->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(ui.mfC_GetText(), QByteArray("a\r\nb"));
}

// An owner of an embedded object, as the schematic view keeps it.
struct Owner : CZntCntrItemOwner {
    DocRect mfC_GetOwnerRect() const override { return rect; }
    void mf_SetOwnerRect(const DocRect& r) override { rect = r; }
    QSize mfC_GetStoredExtent() const override { return extent; }
    void mf_SetStoredExtent(QSize e) override { extent = e; }
    void mf_ItemGone() override { gone = true; }
    void mf_OwnerChanged() override { ++changed; }
    // A corner with no size yet: the first extent reported has to supply width and height.
    DocRect rect{10, 20, 10, 20};
    QSize extent{0, 0};
    bool gone = false;
    int changed = 0;
};

TEST(EmbeddedItem, ExtentArithmetic)
{
    Owner owner;
    {
        CZntCntrItem item(&owner);
        EXPECT_FALSE(item.mfb_UpdateExtent(std::nullopt, false));
        // 2540 hundredths of a millimetre are one inch, which is 100 document units, so 2540 x
        // 1270 becomes 100 x 50 from the corner (10, 20).
        EXPECT_TRUE(item.mfb_UpdateExtent(QSize(2540, 1270), false));
        EXPECT_EQ(owner.rect, DocRect(10, 20, 110, 70));
        EXPECT_FALSE(item.mfb_UpdateExtent(QSize(2540, 1270), false)); // unchanged
        // Width doubles and height halves against the stored extent: 100 x 50 becomes 200 x 25,
        // and the corner stays.
        EXPECT_TRUE(item.mfb_UpdateExtent(QSize(5080, 635), false));   // scaled
        EXPECT_EQ(owner.rect, DocRect(10, 20, 210, 45));
        // While edited in place the new extent is stored but the rectangle is left alone.
        EXPECT_TRUE(item.mfb_UpdateExtent(QSize(2540, 1270), true)); // in place: the size stays
        EXPECT_EQ(owner.rect, DocRect(10, 20, 210, 45));
        EXPECT_EQ(owner.extent, QSize(2540, 1270));
        // One notice for each call that returned true; the empty and the unchanged extent give
        // none.
        EXPECT_EQ(owner.changed, 3);
    }
    // Set by the item's destructor at the end of the inner block, so the owner has to outlive its
    // item.
    EXPECT_TRUE(owner.gone);
    EXPECT_EQ(CZntCntrItem::mfi_HimetricToDoc(127), 5);
    // Halves round away from zero, 3.5 to 4 and -3.5 to -4, and a zero divisor gives 0 instead of
    // a fault.
    EXPECT_EQ(CZntCntrItem::mfi_MulDiv(7, 1, 2), 4);
    EXPECT_EQ(CZntCntrItem::mfi_MulDiv(-7, 1, 2), -4);
    EXPECT_EQ(CZntCntrItem::mfi_MulDiv(7, 1, 0), 0);
}

TEST(EmbeddedItem, RecordRoundTrips)
{
    RegisterModelClasses();
    CZntCntrItem item;
    item.mf_SetNativeData(QByteArray("\x01\x02\x03", 3));
    const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(&item); });
    Bytes expected;
    // A 16-bit count comes first, then that many raw bytes.
    expected.cls("CZntCntrItem").u16(3).u8(1).u8(2).u8(3);
    EXPECT_EQ(bytes.toHex(' '), expected.data.toHex(' '));
    CZntCntrItem* loaded = nullptr;
    loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded = ar.ReadObjectAs<CZntCntrItem>(); });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mfC_GetNativeData(), item.mfC_GetNativeData());
    delete loaded;
    // A damaged count is an archive error, not an allocation.
    QByteArray cut = bytes;
    // The count still says 3 but one data byte is left, so the read runs out of input and must
    // throw.
    cut.chop(2);
    EXPECT_ANY_THROW(loadBytes(cut, [&](kal::platform::Archive& ar) { delete ar.ReadObjectAs<CZntCntrItem>(); }));
}

} // namespace
