// The word rules while a wire is drawn in the real window: a gain block's
// analog input takes only an input signal, a time switch's word output
// feeds only display blocks, and on the second series a display only a
// time switch that has rows. A refused wire leaves nothing behind.
#include "editorshell.h"

#include "common/fbdwiring.h"

#include "appstate/commandids.h"
#include "kinds/typecodes.h"
#include "model/connect.h"
#include "model/grid.h"
#include "model/pin.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"


namespace {

using kal::testfakes::PinOfType;

class WordRules : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        sheet()->mf_EnlargeBaseRect(1800, 1200);
        programGrid().mb_GridChecked = 0;
    }
    // Drags a wire from the word output of `from` to the word input of `to`
    // (or the other way round) with the wire tool.
    void drawWord(CZNTBlockItem* from, CZNTBlockItem* to, bool fromInputSide)
    {
        if (editState().mfe_Tool() != ZNTEditTool::Wire)
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
        const QPoint out = on(from, PinOfType(from, PIN_WORD_OUT));
        const QPoint in = on(to, PinOfType(to, PIN_WORD_IN));
        if (fromInputSide)
            drag(in, out);
        else
            drag(out, in);
        if (editState().mfe_Tool() == ZNTEditTool::Wire)
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    }
    int wireCount() const { return int(fbd()->mf_GetConnectObjs().size()); }
};

TEST_F(WordRules, DrawingAWordWireFollowsTheGainAndTimeSwitchRules)
{
    CZNTBlockItem* analog = placeInSlot(20202, 'I', 1);
    ASSERT_TRUE(analog && !analog->mfb_IsVacantSig());

    struct Case {
        const char* what;
        int fromPalette; // 0: the analog input signal
        int toPalette;
        bool fromInputSide;
        std::vector<unsigned> messages; // none: connected
    };
    const Case cases[] = {
        {"analog input to gain", 0, 20311, false, {}},
        {"addition to gain", 20318, 20311, false, {13146}},
        {"addition to gain, drawn from the gain", 20318, 20311, true, {13146}},
        {"addition to compare", 20318, 20309, false, {}},
        {"time switch to compare", 20310, 20309, false, {13339}},
        {"time switch to compare, drawn from the compare", 20310, 20309, true, {13339}},
        {"time switch without rows to display", 20310, 20314, false, {13348}},
    };
    int row = 0;
    for (const Case& c : cases) {
        const QPoint at(200, 80 + 140 * row++);
        CZNTBlockItem* from = c.fromPalette ? placeFromPalette(c.fromPalette, at) : analog;
        CZNTBlockItem* to = placeFromPalette(c.toPalette, at + QPoint(300, 0));
        ASSERT_TRUE(from && to) << c.what;
        ASSERT_GE(PinOfType(from, PIN_WORD_OUT), 0) << c.what;
        ASSERT_GE(PinOfType(to, PIN_WORD_IN), 0) << c.what;
        messages.clear();
        const int wires = wireCount();
        drawWord(from, to, c.fromInputSide);
        EXPECT_EQ(shownIds(), c.messages) << c.what;
        const bool connected = c.messages.empty();
        EXPECT_EQ(wireCount(), wires + (connected ? 1 : 0)) << c.what;
        EXPECT_EQ(to->mfpC_GetPinObj(PinOfType(to, PIN_WORD_IN))->mfb_IsPinVacant(), !connected) << c.what;
    }
}

// A user function that passes its word input straight to its word output
// hides the real source of a gain block's input: both rules see through
// it, whichever end the wire is drawn from, and each shows its own refusal.
TEST_F(WordRules, AUserFunctionPassingAValueOnHidesNoSourceFromEitherRule)
{
    using kal::testfakes::AddWire;
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(500, 100));
    const int wordIn = PinOfType(uf, PIN_WORD_IN), wordOut = PinOfType(uf, PIN_WORD_OUT);
    CFBDWnd* inside = fbd()->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
    CZNTBlockItem* inIcon = fbd()->mfpC_GetBlockItem(inside->mfi_GetIoRectIdOfPin(wordIn));
    CZNTBlockItem* outIcon = fbd()->mfpC_GetBlockItem(inside->mfi_GetIoRectIdOfPin(wordOut));
    ASSERT_TRUE(inIcon && outIcon);
    AddWire(*fbd(), inIcon, 0, outIcon, 0)->mf_SetWidth(4);

    struct Case {
        const char* what;
        int sourcePalette;
        bool fromInputSide;
        std::vector<unsigned> messages;
    };
    const Case cases[] = {
        {"addition, drawn from the function", 20318, false, {13146}},
        {"addition, drawn from the gain", 20318, true, {13146}},
        {"time switch, drawn from the function", 20310, false, {13146, 13339}},
        {"time switch, drawn from the gain", 20310, true, {13339, 13146}},
    };
    int row = 0;
    for (const Case& c : cases) {
        const int y = 100 + 140 * row++;
        CZNTBlockItem* source = placeFromPalette(c.sourcePalette, QPoint(200, y));
        CZNTBlockItem* gain = placeFromPalette(20311, QPoint(800, y));
        ASSERT_TRUE(source && gain) << c.what;
        CZNTConnect* feed = AddWire(*fbd(), source, PinOfType(source, PIN_WORD_OUT), uf, wordIn);
        feed->mf_SetWidth(4);
        messages.clear();
        const int wires = wireCount();
        drawWord(uf, gain, c.fromInputSide);
        EXPECT_EQ(shownIds(), c.messages) << c.what;
        EXPECT_EQ(wireCount(), wires) << c.what;
        EXPECT_TRUE(gain->mfpC_GetPinObj(PinOfType(gain, PIN_WORD_IN))->mfb_IsPinVacant()) << c.what;
        // The next source takes the function's input.
        fbd()->mf_RemoveConnectObj(feed->mfi_GetId());
        feed->mf_ResetConnectPin();
        delete feed;
    }
}

} // namespace
