// A second-series program with LCD screens converted to the first series:
// the screens go and the display manager's table starts afresh, keeping the
// settings the conversion does not reset.
#include "editorshell.h"

#include "controlscreens.h"

#include "model/dispmanagertable.h"

namespace {

class FirstSeriesScreens : public EditorShell {};

TEST_F(FirstSeriesScreens, ConvertingDropsTheScreensAndResetsTheTable)
{
    AddScreen(fbd(), 150, "Вниз", "(B151)");
    AddScreen(fbd(), 151, "Вверх", "(B150)");
    AddScreenText(fbd(), 160, 150, "ABC");
    ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    table.mi_RowCount = 2;
    table.mC_Settings = {3, 6, 2, 5, 1, 160, 2, 1, 160, 1, 2, 6};
    ASSERT_EQ(table.mC_Rows.size(), 2u);

    chooseControllerType(0, 6);
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 0);

    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(150));
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(151));
    const ZNTDispManagerTable& after = fbd()->mf_GetDispManagerTable();
    EXPECT_EQ(after.mi_RowCount, 0);
    // Settings 1, 2, 3 and 10, 11, 12 are reset; 4 to 9 stay.
    EXPECT_EQ(after.mC_Settings, (std::array<qint32, 12>{0, 4, 1, 5, 1, 160, 2, 1, 160, 0, 0, 4}));
    for (const ZNTDispManagerRow& row : after.mC_Rows)
        EXPECT_EQ(row, ZNTDispManagerRow());
}

} // namespace
