// Where a pin answers the mouse when a wire is drawn to or from it.
#include "editorshell.h"

#include "blocks/logic/gates.h"
#include "model/connect.h"

namespace {

class PinAreas : public EditorShell {
protected:
    int wires() const { return fbd()->mf_GetConnectItemsMap().GetCount(); }
};

// The areas around a pin point, narrow and wide, as a table of points.
TEST_F(PinAreas, RightAndBottomEdgesLieOutside)
{
    auto* gate = addBlock<CZNTFuncNot>({300, 200});
    const QPoint in = gate->mfC_GetPinPosition(0);
    const QPoint out = gate->mfC_GetPinPosition(1);
    struct Case {
        const char* what;
        QPoint at;
        bool wide;
        int pin;
    };
    const Case cases[] = {
        {"input narrow left edge", in + QPoint(-8, 0), false, 0},
        {"input narrow left of edge", in + QPoint(-9, 0), false, -1},
        {"input narrow right", in + QPoint(2, 0), false, 0},
        {"input narrow right edge", in + QPoint(3, 0), false, -1},
        {"input narrow top", in + QPoint(0, -3), false, 0},
        {"input narrow above", in + QPoint(0, -4), false, -1},
        {"input narrow bottom", in + QPoint(0, 2), false, 0},
        {"input narrow bottom edge", in + QPoint(0, 3), false, -1},
        {"input wide right", in + QPoint(7, 0), true, 0},
        {"input wide right edge", in + QPoint(8, 0), true, -1},
        {"input wide top", in + QPoint(0, -6), true, 0},
        {"input wide bottom", in + QPoint(0, 5), true, 0},
        {"input wide bottom edge", in + QPoint(0, 6), true, -1},
        {"output narrow left", out + QPoint(-3, 0), false, 1},
        {"output narrow left of edge", out + QPoint(-4, 0), false, -1},
        {"output wide left", out + QPoint(-8, 0), true, 1},
        {"output wide left of edge", out + QPoint(-9, 0), true, -1},
        {"output right", out + QPoint(15, 0), false, 1},
        {"output right edge", out + QPoint(16, 0), true, -1},
        {"output narrow bottom edge", out + QPoint(0, 3), false, -1},
        {"output wide bottom edge", out + QPoint(0, 6), true, -1},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(gate->mfi_HitTestPin(c.at, c.wide), c.pin) << c.what;
        // Only the wide form says there is no pin.
        const QList<unsigned> expected = c.pin < 0 && c.wide ? QList<unsigned>{13085} : QList<unsigned>{};
        EXPECT_EQ(messages.ids(), expected) << c.what;
    }
    // The wire form reaches further left of an input.
    EXPECT_EQ(gate->mfi_HitTestPinForWire(in + QPoint(-16, 0), false), 0);
    EXPECT_EQ(gate->mfi_HitTestPinForWire(in + QPoint(-17, 0), false), -1);
    EXPECT_EQ(gate->mfi_HitTestPinForWire(in + QPoint(3, 0), false), -1);
}

// A click of the select tool 3 units right of an input pin is beside it:
// no wire follows the pointer; 2 units right starts one.
TEST_F(PinAreas, ClickBesideAnInputStartsNoPinWire)
{
    auto* gate = addBlock<CZNTFuncNot>({300, 200});
    const QPoint in = gate->mfC_GetPinPosition(0);
    click(in + QPoint(3, 0));
    EXPECT_FALSE(view()->mfb_IsPinWireMode());
    EXPECT_EQ(wires(), 0);
    click({180, 485});
    messages.clear();
    click(in + QPoint(2, 0));
    EXPECT_TRUE(view()->mfb_IsPinWireMode());
    EXPECT_TRUE(view()->mfpC_WireBeingDrawn());
    EXPECT_EQ(wires(), 0);
}

} // namespace

