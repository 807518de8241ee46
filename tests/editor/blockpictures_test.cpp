// Pictures that are drawn into a box of another shape than their own: a
// user function's square picture in its wider frame.
#include "editorshell.h"
#include "viewimage.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/userfunc.h"

#include <QMenu>

namespace {

class BlockPictures : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
        CZNTGrid::mb_ShowGrid = 0;
    }
    void TearDown() override { CZNTGrid::mb_ShowGrid = showGrid; }

    // Source -> two framed gates -> sink, the gates folded into a function
    // with one input and one output (a 48 x 30 frame).
    CZNTUserFunc* foldedFunction()
    {
        CZNTBlockItem* gates[4];
        for (int i = 0; i < 4; ++i)
            gates[i] = addBlock<CZNTFuncAnd>({200 + 150 * i, 200});
        for (int i = 0; i < 3; ++i) {
            CZNTConnect* w = kal::testfakes::AddWire(*fbd(), gates[i], 4, gates[i + 1], 0);
            w->mf_SetWidth(2);
            w->mf_Redraw();
        }
        drag({330, 170}, {580, 280});
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client({332, 172})));
        menu->findChild<QAction*>(QStringLiteral("ID_33104"))->trigger();
        EXPECT_TRUE(messages.ids().isEmpty()) << messages.ids().value(0);
        return dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900));
    }

    const int showGrid = CZNTGrid::mb_ShowGrid.load();
};

// The picture of a function without one of its own lies under the white box
// with "User" and "Func"; none of it may show below the box.
TEST_F(BlockPictures, APlainFunctionShowsNothingOfItsPictureBelowItsBox)
{
    CZNTUserFunc* uf = foldedFunction();
    ASSERT_TRUE(uf);
    ASSERT_EQ(uf->mfC_GetIconName(), "UserFunc");
    const DocRect icon = uf->mfC_GetIconRect().Normalized();
    ASSERT_EQ(icon.Height(), 30);
    const QImage image = renderView(*view(), 2, {1000, 700}); // 100 %
    const QPoint topLeft = client(icon.TopLeft());
    EXPECT_TRUE(anyDark(image, QRect(topLeft + QPoint(4, 1), QSize(40, 28)))) << "the box with its words is drawn";
    EXPECT_FALSE(anyDark(image, QRect(topLeft + QPoint(3, 31), QSize(34, 6))));
}

} // namespace
