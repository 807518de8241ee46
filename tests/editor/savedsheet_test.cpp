// A program saved and opened again: the sheet's frame and input slots in an
// earlier file format, and wires with a user's own bends.
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/savereopen.h"
#include "common/stateguard.h"
#include "editorshell.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"

using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;

namespace {

// Saves a program, closes it, opens it again and compares its geometry with what was measured
// before. Each test records rectangles, points and ids first, because the sheet, slots and wires
// are looked up afresh after the reopen. The controller type is static, so TearDown puts it back
// to 3 for whatever runs next.
class SavedSheet : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
        fbd()->mfr_WireTurn().mf_SetIndex(0);
    }
    void TearDown() override { ms_ControllerType = 3; }
    void newProgram(int type)
    {
        // Both documents are marked unmodified first, so that replacing the open program raises no
        // question about unsaved changes.
        for (CZNTDoc* doc : {static_cast<CZNTDoc*>(fbd()), shell.mfpC_Program()->mfpC_SchematicDoc()})
            doc->SetModifiedFlag(false);
        ms_ControllerType = type;
        shell.OnFileNew();
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
    }
    CZNTFuncDelay* block(QPoint icon) { return addBlock<CZNTFuncDelay>(icon); }
    static int out(CZNTBlockItem* b) { return PinOfType(b, PIN_BIT_OUT); }
    static int in(CZNTBlockItem* b) { return PinOfType(b, PIN_BIT_IN); }
    static QList<QPoint> pts(const CZNTConnect* w) { return w->mfp_GetPoints(); }

    StateGuard state;
};

TEST_F(SavedSheet, AnEarlierFormatKeepsTheFrameAndInputSlotsInPlace)
{
    newProgram(0);
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    std::vector<DocRect> inputs;
    // Slots count from 1 and the loop stops at the first number without one, so inputs[0] is I1
    // and the check below asks for slot i + 1.
    for (int n = 1; slotOf('I', n); ++n)
        inputs.push_back(slotOf('I', n)->mfC_GetRect());
    ASSERT_FALSE(inputs.empty());

    shell.mfpC_MainFrame()->mfn_AskSaveType = [] { return 2; };
    ASSERT_TRUE(SaveCloseAndReopen(shell, home.filePath("early.kal")));
    EXPECT_EQ(sheet()->mfpC_GetBaseRect()->mfC_GetRect(), frame);
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(slotOf('I', int(i) + 1)->mfC_GetRect(), inputs[i]) << i;
}

TEST_F(SavedSheet, WiresComeBackWithTheirPoints)
{
    auto* a = block(QPoint(120, 100));
    auto* b = block(QPoint(520, 260));
    auto* c = block(QPoint(400, 160));
    CZNTConnect* w = AddWire(*fbd(), a, out(a), b, in(b));
    w->mf_Redraw();
    // A user's own column, and a wire routed round its input block.
    const int midY = (pts(w)[1].y() + pts(w)[2].y()) / 2;
    // Grabs the segment between points 1 and 2 halfway along, clear of both corners, and moves it
    // 57 to the right at the same height.
    drag(QPoint(pts(w)[1].x(), midY), QPoint(pts(w)[1].x() + 57, midY));
    CZNTConnect* round = AddWire(*fbd(), b, out(b), c, in(c));
    round->mf_Redraw();
    const QList<QPoint> first = pts(w), second = pts(round);
    // The wire runs from the block at x 520 back to the one at 400; six points, or five segments,
    // confirm the detour before it is saved.
    ASSERT_EQ(second.size(), 6);
    const int wId = w->mfi_GetId(), roundId = round->mfi_GetId();

    ASSERT_TRUE(SaveCloseAndReopen(shell, home.filePath("wires.kal")));
    CZNTConnect* w2 = fbd()->mfpC_GetConnectObj(wId);
    CZNTConnect* round2 = fbd()->mfpC_GetConnectObj(roundId);
    ASSERT_TRUE(w2 && round2);
    EXPECT_EQ(pts(w2), first);
    EXPECT_EQ(pts(round2), second);
    // The points in first were read after the drag, so this is the moved column's x.
    EXPECT_EQ(w2->mfi_GetStoredColumnX(), first[1].x());
}

} // namespace
