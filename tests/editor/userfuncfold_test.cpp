// Folding a rubber-banded group into a user function: where the wires that
// leave the group end up on the new block's pins.
#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "editor/editorshell.h"
#include "model/connect.h"

using kal::testfakes::PinOfType;

namespace {

class UserFuncFold : public EditorShell {
protected:
    // The new block's pin that feeds `pin` of `to`, or -1.
    int feedingPin(CZNTBlockItem* to, int pin, int userFuncId) const
    {
        CZNTConnect* wire = fbd()->mfpC_GetConnectObj(to->mfpC_GetPinObj(pin)->mfi_GetRawWireId());
        if (!wire || wire->mfi_GetFromId() != userFuncId)
            return -1;
        return wire->mfi_GetFromPinNum();
    }
};

// One output wire of the group runs to a block outside and branches to two
// more: the wire's own destination takes the first output pin, the branches
// the following ones in their order.
TEST_F(UserFuncFold, WireOwnDestinationTakesFirstOutputPin)
{
    useGrid(false);
    auto* source = addBlock<CZNTFuncNot>({90, 130});
    auto* inner = addBlock<CZNTFuncAnd>({200, 130});
    auto* own = addBlock<CZNTFuncNot>({330, 90});
    auto* branch1 = addBlock<CZNTFuncNot>({330, 220});
    auto* branch2 = addBlock<CZNTFuncNot>({330, 330});
    const int out = PinOfType(inner, 0);
    dragWire(source, PinOfType(source, 0), inner, 0);
    dragWire(inner, out, own, 0);
    dragWire(inner, out, branch1, 0);
    dragWire(inner, out, branch2, 0);
    CZNTConnect* outWire = fbd()->mfpC_GetConnectObj(inner->mfpC_GetPinObj(out)->mfi_GetRawWireId());
    ASSERT_TRUE(outWire);
    ASSERT_EQ(outWire->mfi_GetToId(), own->mfi_GetId());
    ASSERT_FALSE(outWire->mfC_GetSubWires().isEmpty());
    ASSERT_TRUE(messages.shown().empty());

    drag({180, 100}, {260, 200});
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::MakeUserFunc);

    ASSERT_TRUE(messages.shown().empty()) << messages.last().stringId;
    const int uf = 9900;
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(uf));
    EXPECT_EQ(feedingPin(own, 0, uf), 1);
    EXPECT_EQ(feedingPin(branch1, 0, uf), 2);
    EXPECT_EQ(feedingPin(branch2, 0, uf), 3);
}

} // namespace
