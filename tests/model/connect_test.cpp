/*
 * Tests the wires between block pins and the disc drawn where a branch leaves its parent. The
 * fixture places three blocks, so that one output can feed two inputs; the first wire from that
 * output becomes the parent and later ones its branches. Wires are then stored and loaded,
 * coloured, drawn, and taken apart by deleting a block at either end. Block pins, wires and the
 * parent's list refer to each other by id, so each of these operations has to keep both sides in
 * step. The last test compares whole images and needs no document.
 */
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "common/testrunstate.h"
#include "gridofffixture.h"
#include "model/connect.h"
#include "model/grid.h"
#include "model/junctiondisc.h"
#include "model/register.h"
#include "sheetfakes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

class WireFixture : public GridOffTest {
protected:
    void SetUp() override
    {
        GridOffTest::SetUp();
        mf_GridOff(fbd);
        // A block of 40 x 40 with its pins 20 down: the input, pin 0, lies on the left edge at
        // (100, 120) and the output, pin 1, on the right edge at (140, 120).
        a = fbd.block(1, {100, 100}, 40, 40, {20}, 20); // in (100,120), out (140,120)
        b = fbd.block(2, {300, 200}, 40, 40, {20}, 20); // in (300,220)
        c = fbd.block(3, {300, 280}, 40, 40, {20}, 20); // in (300,300)
    }
    void TearDown() override
    {
        GridOffTest::TearDown();
        kal::test::recordFileVersion() = 350;
    }

    FakeMessages messages;
    FakeFbd fbd;
    // Plain pointers for the tests. Where a test deletes a block it first takes it out of the
    // document, and must not use the pointer after that.
    CZNTBlockItem *a = nullptr, *b = nullptr, *c = nullptr;
};

// A wire written by hand: A's output to B's input with two sub-wires.
CZNTConnect* handWire(FakeFbd& fbd)
{
    // The wire is not entered in the document's wires and no pin is told of it, so the caller owns
    // it. Ids 5 and 6 stand for no real wires; they are there to be stored.
    auto* w = new CZNTConnect(DocRect(), &fbd);
    w->mf_SetId(3);
    w->mf_SetFromPin('B', 1, 1);
    w->mf_SetFromPinId(1);
    w->mf_SetToPin('B', 2, 0);
    w->mf_SetToPinId(2);
    w->mfp_GetPoints() = {{140, 120}, {180, 120}, {180, 220}, {300, 220}};
    // The rectangle spans the points, from A's output to B's input.
    w->mf_SetRect(DocRect(140, 120, 300, 220));
    w->mf_AddSubWire(5);
    w->mf_AddSubWire(6);
    w->mf_SetDivisionRatio(38);
    return w;
}

TEST_F(WireFixture, RecordByVersionAndBackAgain)
{
    std::unique_ptr<CZNTConnect> wire(handWire(fbd));
    wire->mf_SetParentWireId(-1);
    // 101 is the short record; 200 is the first version with the extra fields, and 350 must give
    // the same bytes as 200.
    for (int version : {101, 200, 350}) {
        SCOPED_TRACE(version);
        kal::test::recordFileVersion() = version;
        Bytes expected;
        expected.cls("CZNTConnect").i32(3).i32(140).i32(120).i32(300).i32(220);
        if (version >= 200)
            expected.i32(0).i32(-1);
        expected.i32('B').i32(1).i32(1).i32(1).i32('B').i32(2).i32(0).i32(2);
        // A 16-bit count, then x and y for each of the four points. The sub-wire ids further on
        // have a count of their own.
        expected.u16(4).i32(140).i32(120).i32(180).i32(120).i32(180).i32(220).i32(300).i32(220);
        expected.i32(-1).u16(2).i32(5).i32(6);
        // The division ratio ends the record from version 200 on. A wire read from an older record
        // has 0 in its place, as checked after loading.
        if (version >= 200)
            expected.i32(38);
        const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(wire.get()); });
        EXPECT_EQ(bytes.toHex(' '), expected.data.toHex(' '));

        CZNTConnect* loaded = nullptr;
        // The document goes along because loading looks up the blocks at both ends.
        loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded = ar.ReadObjectAs<CZNTConnect>(); }, &fbd);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->mfi_GetId(), 3);
        EXPECT_EQ(loaded->mfp_GetPoints(), wire->mfp_GetPoints());
        // The previous points are not stored; after loading they start out equal to the current
        // ones.
        EXPECT_EQ(loaded->mfp_GetPrevPoints(), wire->mfp_GetPoints());
        EXPECT_EQ(loaded->mfC_GetSubWires(), QList<int>({5, 6}));
        EXPECT_EQ(loaded->mfi_GetDivisionRatioValue(), version >= 200 ? 38 : 0);
        EXPECT_EQ(loaded->mfi_GetWireThickness(), 2);
        delete loaded;
    }
}

TEST_F(WireFixture, ExchangeArchiveCarriesTheRatioAtAnyVersion)
{
    std::unique_ptr<CZNTConnect> wire(handWire(fbd));
    kal::test::recordFileVersion() = 101;
    const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) {
        // In exchange mode the ratio is written even at version 101. Writer and reader are
        // separate archives, so the flag is set on both; otherwise they would disagree about the
        // last field.
        ar.setExchange(true);
        ar.WriteObject(wire.get());
    });
    CZNTConnect* loaded = nullptr;
    loadBytes(
        bytes,
        [&](kal::platform::Archive& ar) {
            ar.setExchange(true);
            loaded = ar.ReadObjectAs<CZNTConnect>();
        },
        &fbd);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mfi_GetDivisionRatioValue(), 38);
    delete loaded;
}

TEST_F(WireFixture, LoadingAWireWhoseBlockIsMissingFreesThePin)
{
    std::unique_ptr<CZNTConnect> wire(handWire(fbd));
    // Stored while both blocks exist, then block 2 is taken away, so the record names an end that
    // can no longer be found.
    const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(wire.get()); });
    fbd.mf_RemoveBlockItem(2);
    delete b;
    fbd.rebuilding = true; // the source pin holds the wire's id as the file had it
    a->mfpC_GetPinObj(1)->mf_SetPinConnect(3);
    fbd.rebuilding = false;
    CZNTConnect* loaded = nullptr;
    loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded = ar.ReadObjectAs<CZNTConnect>(); }, &fbd);
    ASSERT_NE(loaded, nullptr);
    // Id -1 marks the wire as unusable, and the pin that still named wire 3 is freed, so it does
    // not point at a wire that was never restored.
    EXPECT_EQ(loaded->mfi_GetId(), -1);
    EXPECT_EQ(a->mfpC_GetPinObj(1)->mfi_GetRawWireId(), -1);
    delete loaded;
}

TEST_F(WireFixture, AnInputSignalStoredAsBlockFeedsFromItsPinOne)
{
    auto* sig = new CZNTSig(QPoint(40, 40), "INPUT S", 'B', 7, 0, 0, &fbd);
    sig->mf_SetId(7);
    sig->mf_CreatePins();
    fbd.mf_AddBlockItem(7, sig);
    auto wire = std::make_unique<CZNTConnect>(DocRect(), &fbd);
    wire->mf_SetId(4);
    // The source is written as pin 0; loading has to turn it into pin 1 and enter the wire's id
    // there.
    wire->mf_SetFromPin('B', 7, 0);
    wire->mf_SetFromPinId(7);
    wire->mf_SetToPin('B', 2, 0);
    wire->mf_SetToPinId(2);
    wire->mfp_GetPoints() = {{79, 67}, {300, 220}};
    const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { ar.WriteObject(wire.get()); });
    fbd.rebuilding = true; // the wire map is filled after its wires are read
    CZNTConnect* loaded = nullptr;
    loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded = ar.ReadObjectAs<CZNTConnect>(); }, &fbd);
    fbd.rebuilding = false;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->mfi_GetFromPinNum(), 1);
    EXPECT_EQ(sig->mfpC_GetPinObj(1)->mfi_GetRawWireId(), 4);
    delete loaded;
}

TEST_F(WireFixture, BranchColoursFollowTheSourceState)
{
    CZNTConnect* top = fbd.wire(a, 1, b, 0);
    CZNTConnect* branch = fbd.wire(a, 1, c, 0);
    auto* d = fbd.block(4, {400, 240}, 40, 40, {20}, -1);
    CZNTConnect* nested = fbd.wire(a, 1, d, 0);
    // The second wire from the same pin hangs on the first. The third may hang on either, so the
    // next line only asks that it has a parent.
    ASSERT_EQ(branch->mfi_GetParentWireId(), top->mfi_GetId());
    ASSERT_NE(nested->mfi_GetParentWireId(), -1);
    unsigned on = 0, off = 0, edit = 0;
    fbd.mf_GetWireClrInfo(on, off, edit);
    // Only the source block's state is changed; the parent, the branch and the further branch must
    // all take their colour from it.
    a->mf_SetIconState(1);
    for (CZNTConnect* w : {top, branch, nested})
        EXPECT_EQ(w->mfC_GetColor(), on);
    a->mf_SetIconState(0);
    for (CZNTConnect* w : {top, branch, nested})
        EXPECT_EQ(w->mfC_GetColor(), off);
}

TEST_F(WireFixture, EndsAndConnectedPins)
{
    CZNTConnect* w = fbd.wire(a, 1, b, 0);
    // Given one block's id, the answer is the pin at the other end: block 1 leads to pin 0 of
    // block 2, and block 2 to pin 1 of block 1. An id at neither end gets the source pin.
    EXPECT_EQ(w->mfi_GetConnectedPin(1), 0);
    EXPECT_EQ(w->mfi_GetConnectedPin(2), 1);
    EXPECT_EQ(w->mfi_GetConnectedPin(99), 1);
    int other = 0;
    w->mfb_GetConnectDeviceId(2, other);
    EXPECT_EQ(other, 1);
    unsigned letter = 0, number = 0;
    // The same question by letter and number: from B1 the other end is number 2.
    w->mfb_GetConnectDeviceInfo('B', 1, letter, number);
    EXPECT_EQ(number, 2u);
}

TEST_F(WireFixture, DeletingTheOutputBlockHandsTheWireTreeToUndo)
{
    CZNTConnect* top = fbd.wire(a, 1, b, 0);
    CZNTConnect* branch = fbd.wire(a, 1, c, 0);
    fbd.mf_RemoveBlockItem(1);
    delete a;
    EXPECT_TRUE(fbd.wires.empty());
    // Both wires are kept for undo, in whatever order, so the checks search the list instead of
    // comparing positions.
    ASSERT_EQ(fbd.undo.size(), 2u);
    EXPECT_TRUE(std::find(fbd.undo.begin(), fbd.undo.end(), top) != fbd.undo.end());
    EXPECT_TRUE(std::find(fbd.undo.begin(), fbd.undo.end(), branch) != fbd.undo.end());
    EXPECT_EQ(b->mfpC_GetPinObj(0)->mfi_GetRawWireId(), -1);
    EXPECT_EQ(c->mfpC_GetPinObj(0)->mfi_GetRawWireId(), -1);
}

TEST_F(WireFixture, DeletingTheInputBlockMovesTheBranchesToTheRemainingWires)
{
    CZNTConnect* top = fbd.wire(a, 1, b, 0);
    CZNTConnect* branch = fbd.wire(a, 1, c, 0);
    ASSERT_EQ(branch->mfi_GetParentWireId(), top->mfi_GetId());
    fbd.mf_RemoveBlockItem(2);
    delete b;
    EXPECT_EQ(fbd.wires.count(top->mfi_GetId()), 0u);
    // With its parent gone the branch becomes a top wire. The output pin must now name it, and its
    // first point moves from the junction to the pin at (140, 120).
    EXPECT_EQ(branch->mfi_GetParentWireId(), -1);
    EXPECT_EQ(a->mfpC_GetPinObj(1)->mfi_GetRawWireId(), branch->mfi_GetId());
    EXPECT_EQ(branch->mfp_GetPoints().first(), QPoint(140, 120));
}

TEST_F(WireFixture, RemovalReleasesPinsAndParent)
{
    CZNTConnect* top = fbd.wire(a, 1, b, 0);
    CZNTConnect* branch = fbd.wire(a, 1, c, 0);
    // The wire is taken out of the document's map first; mf_Remove then clears what still refers
    // to it, the parent's list and the input pin.
    fbd.wires.erase(branch->mfi_GetId());
    branch->mf_Remove();
    EXPECT_TRUE(top->mfC_GetSubWires().isEmpty());
    EXPECT_EQ(c->mfpC_GetPinObj(0)->mfi_GetRawWireId(), -1);
}

TEST_F(WireFixture, BranchDrawsAJunctionDisc)
{
    fbd.wire(a, 1, b, 0);
    CZNTConnect* branch = fbd.wire(a, 1, c, 0);
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ZNTPaintContext dc{&painter};
    branch->mf_Draw(dc);
    painter.end();
    const QPoint j = branch->mfp_GetPoints().first();
    // The point 3 right and 3 down is about 4.2 from the centre, inside a disc of radius 5, but
    // off a thin line running straight across or down through the junction.
    EXPECT_NE(image.pixel(j + QPoint(3, 3)), QColor(Qt::white).rgb());
}

TEST_F(WireFixture, VisibleFlagDuringMonitoring)
{
    CZNTConnect* w = fbd.wire(a, 1, b, 0);
    TestRunState run({&fbd});
    run.mf_SetSimulating(true);
    // No painter is set, as only the flag that mf_Draw leaves behind matters here. The first
    // visible rectangle ends at 100, left of and above the whole wire; the second lies between its
    // two ends.
    ZNTPaintContext dc;
    dc.visibleRect = DocRect(0, 0, 100, 100);
    w->mf_Draw(dc);
    EXPECT_FALSE(w->mfb_IsVisible());
    dc.visibleRect = DocRect(170, 150, 200, 160);
    w->mf_Draw(dc);
    EXPECT_TRUE(w->mfb_IsVisible());
}

} // namespace

// A junction disc copied from its picture has the very pixels of one drawn
// directly, at every zoom and scroll position, whole pixels or not.
TEST(JunctionDisc, CopiedPixelsEqualDrawnPixels)
{
    const QColor colour(200, 30, 60);
    // At 0.1 the disc, 10 units wide, shrinks to a single pixel, and at 2.0 it grows to 20.
    for (qreal scale : {2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 0.1}) {
        for (QPointF scroll : {QPointF(0, 0), QPointF(7, 3), QPointF(0.5, 0)}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " scroll " << scroll.x() << "," << scroll.y());
            QImage drawn(80, 80, QImage::Format_RGB32), copied(80, 80, QImage::Format_RGB32);
            drawn.fill(Qt::white);
            copied.fill(Qt::white);
            // A point is scaled first and shifted after, so the scroll counts in image pixels
            // whatever the zoom: x 20 at scale 2 and scroll 7 lands on 33.
            const QTransform t = QTransform::fromTranslate(-scroll.x(), -scroll.y()).scale(scale, scale);
            // Several centres, because a scale can put them between pixels: 33 at 0.75 becomes
            // 24.75, while 20 becomes 15.
            for (QPoint centre : {QPoint(20, 20), QPoint(33, 17), QPoint(6, 41)}) {
                QPainter a(&drawn);
                a.setTransform(t);
                a.setBrush(colour);
                a.setPen(Qt::NoPen);
                a.drawEllipse(QRect(centre.x() - 5, centre.y() - 5, 10, 10));
                a.end();
                QPainter b(&copied);
                b.setTransform(t);
                DrawJunctionDisc(&b, centre, colour);
            }
            // The whole images must match, so a copy that touched pixels around its disc would
            // fail as well.
            EXPECT_TRUE(drawn == copied);
        }
    }
}
