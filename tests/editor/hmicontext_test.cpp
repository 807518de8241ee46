// The schematic's context menu: only over the sheet, selecting what lies
// under it, and offering the parameter dialog for one signal or block.
#include "hmishell.h"

#include "model/sig.h"

#include <QMenu>

namespace {
bool enabledIn(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (a->data().toInt() == id)
            return a->isEnabled();
    return false;
}
} // namespace

class HmiContext : public HmiShell {};

TEST_F(HmiContext, TheMenuOpensOverTheSheetAndSelectsWhatLiesThere)
{
    command(32812);
    hdrag(QPoint(40, 40), QPoint(80, 80));
    EXPECT_EQ(hview()->mfpC_PrepareContextMenu(hclient(QPoint(base().right + 20, 40))), nullptr);

    std::unique_ptr<QMenu> onShape(hview()->mfpC_PrepareContextMenu(hclient(QPoint(60, 60))));
    ASSERT_TRUE(onShape);
    EXPECT_EQ(hview()->mfC_Selection().size(), 1u);
    EXPECT_FALSE(enabledIn(onShape.get(), 32940));
    EXPECT_TRUE(enabledIn(onShape.get(), 57642));

    auto* sig = new CZNTSig(QPoint(150, 150), "INPUT S", 'I', 1, 0, 0, hmi());
    sig->mf_SetWndId(-1);
    sig->mf_SetId(10001);
    hmi()->mf_AddBlockItem(10001, sig);
    const DocRect r = sig->mfC_GetRect().Normalized();
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_EQ(hmi()->mfpC_HitTest(at), sig) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    std::unique_ptr<QMenu> onSig(hview()->mfpC_PrepareContextMenu(hclient(at)));
    ASSERT_TRUE(onSig);
    EXPECT_TRUE(hview()->IsSelected(sig));
    EXPECT_EQ(hview()->mfC_Selection().size(), 1u);
    EXPECT_TRUE(enabledIn(onSig.get(), 32940));
}
