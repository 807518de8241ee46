// Control displays as code generation reads them: keys, targets, the first
// screen and the display blocks of each screen.
#include "controlscreens.h"
#include "editorshell.h"

#include "forge/blockvalues.h"

namespace {

class ScreenRecords : public EditorShell {
protected:
    CZNTControlDisplay* screen(int cdp) { return static_cast<CZNTControlDisplay*>(fbd()->mfpC_GetBlockItem(unsigned(cdp))); }
    void useTable(int rows)
    {
        fbd()->mf_GetDispManagerTable().mi_RowCount = rows;
        fbd()->mf_GetDispManagerTable().mf_SetEmpty(false);
    }
};

TEST_F(ScreenRecords, CodeGenerationReadsEachScreenFromTheTable)
{
    CZNTControlDisplay* five = AddScreen(fbd(), 5, "Вниз", "(B07) Sta");
    AddScreen(fbd(), 7, "IN8", "(B05)");
    AddScreenText(fbd(), 20, 5, "A");
    AddScreenText(fbd(), 21, 7, "B");
    fbd()->mf_GetDispManagerTable().mC_Rows[0].mC_Cells[1] = ZNTDispManagerCell{1, 21, 1};
    useTable(2);
    five->mi_DispManagerCount = 2;
    const kal::forge::ControlDisplayValues v = kal::forge::ControlDisplayValuesOf(*five);
    EXPECT_EQ(v.keys, (std::array<int, 4>{155, 166, 166, 166}));
    EXPECT_EQ(v.targets, (std::array<int, 4>{7, 0, 0, 0}));
    EXPECT_EQ(v.displayCount, 2);
    ASSERT_GE(v.displays.size(), 2u);
    EXPECT_EQ(v.displays[0], std::make_pair(20, 0));
    EXPECT_EQ(v.displays[1], std::make_pair(21, 1));
    const kal::forge::ControlDisplayValues seven = kal::forge::ControlDisplayValuesOf(*screen(7));
    EXPECT_EQ(seven.keys[0], 165);
    EXPECT_EQ(seven.targets[0], 5);
    EXPECT_EQ(five->mfi_GetFirstCDP(), 5);
    EXPECT_EQ(screen(7)->mfi_GetFirstCDP(), 5);
    EXPECT_EQ(v.firstScreen, 5);
    EXPECT_EQ(seven.firstScreen, 5);
    // code size: the display manager's count of that screen
    EXPECT_EQ(five->mfi_GetDPCountFromDlg(5), 2);
    screen(7)->mi_DispManagerCount = 1;
    EXPECT_EQ(five->mfi_GetDPCountFromDlg(7), 1) << "asked on another control display";
    // a control display built from a read-out reads its stored count
    five->mb_TableSource = 0;
    five->mi_StoredDPCount = 4;
    EXPECT_EQ(five->mfi_GetDPCountFromDlg(5), 4);
    EXPECT_EQ(five->mi_DispManagerCount, 4);
}

} // namespace
