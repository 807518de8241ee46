// Objects that come to the right and bottom edges of the schematic's frame
// and of the FBD sheet's: by the palette, the arrow keys and a drag.
#include "hmishell.h"

#include "model/fbdbaserect.h"

#include <algorithm>

namespace {
constexpr int kOrGate = 20401;
constexpr int kSystemSignal = 20216;
constexpr int kAnalogInput = 20202;

// The device numbers of the blocks in a document's map.
std::vector<unsigned> blockNumbers(CZNTDoc* doc)
{
    std::vector<unsigned> numbers;
    for (const auto& e : *doc->mf_GetBlockItemsMap())
        if (e.value->mfui_GetDeviceLetter() == 'B')
            numbers.push_back(e.value->mfui_GetDeviceNo());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
} // namespace

class SchematicEdges : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        useGrid(true); // as a user has it
    }
    CZNTBlockItem* placeGate(QPoint at)
    {
        const int before = hmi()->mC_SignalItems.GetCount();
        arm(kOrGate);
        hclick(at);
        if (hmi()->mC_SignalItems.GetCount() == before)
            return nullptr;
        return hmi()->mfpC_GetBlockItem('B', blockNumbers(hmi()).back());
    }
};

// Keyed as far as the arrow keys go, 17 units inside the frame, a gate
// taken away and brought back to where it was pressed stays where it was:
// the grid step of its first move does not push it over the edge or widen
// the frame, however far that first move went.
TEST_F(SchematicEdges, AGateKeyedToTheEdgeAndDraggedBackStaysWhereItWas)
{
    struct Case {
        const char* what;
        std::vector<Qt::Key> keys;
        QPoint firstStep;
    };
    const Case cases[] = {
        {"right edge, a hand's first step", {Qt::Key_Right}, {-1, 0}},
        {"right edge, a long first step", {Qt::Key_Right}, {-24, -16}},
        {"bottom edge, a hand's first step", {Qt::Key_Down}, {0, -1}},
        {"bottom edge, a long first step", {Qt::Key_Down}, {-24, -16}},
        {"bottom right corner", {Qt::Key_Right, Qt::Key_Down}, {-3, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZNTBlockItem* gate = placeGate({200, 104});
        ASSERT_TRUE(gate);
        hview()->mfi_SelectObj(gate, false);
        for (Qt::Key k : c.keys)
            for (int i = 0; i < 700; ++i)
                hkey(k);
        const DocRect frame = base();
        const DocRect keyed = gate->mfC_GetRect();
        ASSERT_TRUE(c.keys.front() != Qt::Key_Right || gate->mfC_GetIconRect().right == frame.right - 17);
        ASSERT_TRUE(c.keys.back() != Qt::Key_Down || gate->mfC_GetIconRect().bottom == frame.bottom - 17);
        messages.clear();
        const QPoint at = gate->mfC_GetIconRect().TopLeft() + QPoint(10, 10);
        hpress(at);
        hmove(at + c.firstStep);
        hmove(at + QPoint(-48, -40));
        hmove(at);
        hrelease(at);
        EXPECT_EQ(gate->mfC_GetRect(), keyed);
        EXPECT_EQ(base(), frame);
        EXPECT_TRUE(shownIds().empty());
    }
}

// A press inside the frame that would put an item's icon over its right or
// bottom edge is refused at once with 13082: nothing is drawn, the frame is
// unchanged and no block number goes to the refused item.
TEST_F(SchematicEdges, AnItemWhoseIconWouldHangOverTheFrameIsRefusedAtThePress)
{
    ASSERT_TRUE(placeGate({104, 104}));
    const DocRect frame = base();
    struct Case {
        const char* what;
        int palette;
        QPoint at;
    };
    const Case cases[] = {
        {"gate 13 from the right edge", kOrGate, {frame.right - 13, 200}},
        {"gate 28 above the bottom", kOrGate, {300, frame.bottom - 28}},
        {"gate in the bottom right corner", kOrGate, {frame.right - 20, frame.bottom - 20}},
        {"signal 10 above the bottom", kSystemSignal, {400, frame.bottom - 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const int before = hmi()->mC_SignalItems.GetCount();
        arm(c.palette);
        hpress(c.at);
        EXPECT_EQ(hmi()->mC_SignalItems.GetCount(), before) << "drawn at the press";
        EXPECT_EQ(shownIds(), std::vector<unsigned>{13082});
        hrelease(c.at);
        EXPECT_EQ(hmi()->mC_SignalItems.GetCount(), before);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{13082});
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
        EXPECT_EQ(base(), frame);
    }
    ASSERT_TRUE(placeGate({200, 200}));
    EXPECT_EQ(blockNumbers(hmi()), (std::vector<unsigned>{1, 2}));

    // An analog signal, which the schematic refuses at the release, gives
    // its number back as well.
    messages.clear();
    arm(kAnalogInput);
    hclick({300, 200});
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13139});
    ASSERT_TRUE(placeGate({400, 200}));
    EXPECT_EQ(blockNumbers(hmi()), (std::vector<unsigned>{1, 2, 3}));
}

class SheetEdges : public EditorShell {
protected:
    void TearDown() override { useGrid(true); }
    DocRect frame() const { return sheet()->mfpC_GetBaseRect()->mfC_GetRect(); }
};

// On an FBD sheet the frame holds a block's whole rectangle, its pins and
// texts with it, and its icon keeps off the signal slots: a press that
// would put a block elsewhere is refused at once with the message the end
// of a move there gives, and the refused block takes no number.
TEST_F(SheetEdges, ABlockWithoutRoomOnTheSheetIsRefusedAtThePress)
{
    useGrid(false);
    const DocRect f = frame();
    ASSERT_TRUE(placeFromPalette(kOrGate, {f.left + 150, f.top + 60}));
    const DocRect o2 = slotOf('O', 2)->mfC_GetRect();
    const DocRect i3 = slotOf('I', 3)->mfC_GetRect();
    int belowSlots = 0;
    for (int n = 1; slotOf('O', n); ++n)
        belowSlots = slotOf('O', n)->mfC_GetRect().bottom + 5;
    ASSERT_LT(belowSlots + 48 + 15, f.bottom);
    struct Case {
        const char* what;
        int palette;
        QPoint at;
        unsigned message;
    };
    const Case cases[] = {
        {"gate 28 above the bottom", kOrGate, {f.left + 200, f.bottom - 28}, 13068},
        {"gate 40 from the right edge, below the slots", kOrGate, {f.right - 40, belowSlots}, 13068},
        {"gate 10 below the top", kOrGate, {f.left + 200, f.top + 10}, 13068},
        {"gate on an output slot", kOrGate, {o2.left - 20, o2.top}, 13052},
        {"gate just above an input slot", kOrGate, {i3.left, i3.top - 30}, 13052},
        {"signal 10 above the bottom", kSystemSignal, {f.left + 250, f.bottom - 10}, 13068},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const int before = fbd()->mf_GetBlockItemsMap()->GetCount();
        arm(c.palette);
        press(c.at);
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), before) << "drawn at the press";
        EXPECT_EQ(shownIds(), std::vector<unsigned>{c.message});
        release(c.at);
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), before);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{c.message});
        EXPECT_EQ(frame(), f);
    }
    ASSERT_TRUE(placeFromPalette(kOrGate, {f.left + 150, f.top + 140}));
    EXPECT_EQ(blockNumbers(fbd()), (std::vector<unsigned>{1, 2}));

    // An analog signal refused on the free sheet at the release gives its
    // number back as well.
    messages.clear();
    EXPECT_FALSE(placeFromPalette(kAnalogInput, {f.left + 250, f.top + 140}));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13138});
    ASSERT_TRUE(placeFromPalette(kOrGate, {f.left + 150, f.top + 220}));
    EXPECT_EQ(blockNumbers(fbd()), (std::vector<unsigned>{1, 2, 3}));
}
