// The schematic's context menu: only over the sheet, selecting what lies
// under it, and offering the parameter dialog for one signal or block.
#include "hmishell.h"

#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "blocks/logic/counter.h"
#include "common/scripteddialogs.h"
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

class HmiContext : public HmiShell {
protected:
    // A counter of the schematic whose twin runs on the diagram, and one
    // the diagram lacks.
    void placeCounters()
    {
        auto* twin = addBlock<CZNTFuncCounter>(QPoint(300, 300));
        counter = new CZNTFuncCounter(QPoint(200, 200), twin->mfui_GetDeviceNo(), hmi());
        counter->mf_SetWndId(-1);
        counter->mf_SetId(twin->mfi_GetId());
        ASSERT_TRUE(hmi()->mf_AddBlockItem(twin->mfi_GetId(), counter));
        alone = new CZNTFuncCounter(QPoint(400, 200), 60, hmi());
        alone->mf_SetWndId(-1);
        alone->mf_SetId(twin->mfi_GetId() + 40);
        ASSERT_TRUE(hmi()->mf_AddBlockItem(alone->mfi_GetId(), alone));
    }
    static QPoint centre(const CZNTDrawObj* obj)
    {
        const DocRect r = obj->mfC_GetRect().Normalized();
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CZNTFuncCounter* counter = nullptr;
    CZNTFuncCounter* alone = nullptr;
};

TEST_F(HmiContext, TheMenuOpensOverTheSheetAndSelectsWhatLiesThere)
{
    command(cmd::DrawRect);
    hdrag(QPoint(40, 40), QPoint(80, 80));
    EXPECT_EQ(hview()->mfpC_PrepareContextMenu(hclient(QPoint(base().right + 20, 40))), nullptr);

    std::unique_ptr<QMenu> onShape(hview()->mfpC_PrepareContextMenu(hclient(QPoint(60, 60))));
    ASSERT_TRUE(onShape);
    EXPECT_EQ(hview()->mfC_Selection().size(), 1u);
    EXPECT_FALSE(enabledIn(onShape.get(), cmd::OpenParams));
    EXPECT_TRUE(enabledIn(onShape.get(), cmd::EditSelectAll));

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
    EXPECT_TRUE(enabledIn(onSig.get(), cmd::OpenParams));
}

// While running, a counter whose FBD twin runs offers its current value;
// the command opens the counter's dialog.
TEST_F(HmiContext, WhileRunningACounterOfTheProgramOffersItsCurrentValue)
{
    placeCounters();
    command(cmd::DrawRect);
    hdrag(QPoint(40, 250), QPoint(80, 290));

    struct Case {
        const char* what;
        QPoint at;
        bool offered;
    };
    const Case cases[] = {
        {"counter of the program", centre(counter), true},
        {"counter the program lacks", centre(alone), false},
        {"rectangle", QPoint(60, 270), false},
    };
    RunStateOf(shell).mf_SetSimulating(1);
    for (const Case& c : cases) {
        std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(c.at)));
        ASSERT_TRUE(menu) << c.what;
        EXPECT_EQ(enabledIn(menu.get(), cmd::ChangeCurrentValue), c.offered) << c.what;
    }
    std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(centre(counter))));
    kal::testfakes::ScriptedDialogs dialogs;
    command(cmd::ChangeCurrentValue);
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_EQ(dialogs.opened.size(), 1);
}

// While running, a double click opens the dialog only of a block whose twin
// runs on the diagram; for any other block it says why nothing opens.
TEST_F(HmiContext, WhileRunningADoubleClickOpensOnlyABlockOfTheProgram)
{
    placeCounters();
    kal::testfakes::ScriptedDialogs dialogs;
    dialogs.always = [](QDialog& d) { d.reject(); };
    RunStateOf(shell).mf_SetSimulating(1);
    QTest::mouseDClick(hport(), Qt::LeftButton, {}, hclient(centre(alone)));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13102});
    EXPECT_TRUE(dialogs.opened.isEmpty());
    messages.clear();
    QTest::mouseDClick(hport(), Qt::LeftButton, {}, hclient(centre(counter)));
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(dialogs.opened.size(), 1);
}
