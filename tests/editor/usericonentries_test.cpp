// The user's own signal icons on the input and output palettes after the
// controller type changes: they follow the built-in entries of the new
// series at fixed indexes, in id order; user functions are not among them.
#include "editorshell.h"

#include "app/mainframe.h"
#include "app/paletteentry.h"
#include "model/doc.h"

namespace {

class UserIconEntries : public EditorShell {
protected:
    void choose(int type) { chooseControllerType(type, 6); }
};

TEST_F(UserIconEntries, FollowTheBuiltInEntriesOfTheChosenSeries)
{
    ASSERT_TRUE(fbd()->mfb_AddAccUSigInfo(20500, 0, 0, "UIN A"));
    ASSERT_TRUE(fbd()->mfb_AddAccUSigInfo(20501, 1, 0, "UOUT A"));
    ASSERT_TRUE(fbd()->mfb_AddAccUSigInfo(20502, 3, 1, "UFUNC"));
    ASSERT_TRUE(fbd()->mfb_AddAccUSigInfo(20503, 0, 0, "UIN B"));
    // The first series' input range ends on index 27, which has no entry.
    struct Case { int type, inBase, outBase; };
    for (Case c : {Case{6, 38, 15}, Case{1, 27, 12}, Case{9, 38, 15}}) {
        SCOPED_TRACE(c.type);
        choose(c.type);
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), c.type);
        const auto& in = shell.mfpC_MainFrame()->mfC_InputItems();
        const auto& out = shell.mfpC_MainFrame()->mfC_OutputItems();
        ASSERT_TRUE(in.count(c.inBase + 1));
        EXPECT_EQ(in.at(c.inBase + 1), (CZNTPaletteEntry{0, 20500, "UIN A"}));
        ASSERT_TRUE(in.count(c.inBase + 2));
        EXPECT_EQ(in.at(c.inBase + 2), (CZNTPaletteEntry{0, 20503, "UIN B"}));
        EXPECT_EQ(in.rbegin()->first, c.inBase + 2);
        EXPECT_EQ(shell.mfpC_MainFrame()->mfr_PaletteRanges().mi_InputBarLast, c.inBase + 2);
        ASSERT_TRUE(out.count(c.outBase + 1));
        EXPECT_EQ(out.at(c.outBase + 1), (CZNTPaletteEntry{0, 20501, "UOUT A"}));
        EXPECT_EQ(out.rbegin()->first, c.outBase + 1);
        EXPECT_EQ(shell.mfpC_MainFrame()->mfr_PaletteRanges().mi_OutputBarLast, c.outBase + 1);
    }
}

} // namespace
