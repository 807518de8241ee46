// Which objects of the schematic offer the parameter command in their
// context menu, while editing and while the program runs.
#include "appstate/commandids.h"
#include "hmishell.h"

#include "appstate/zntapp.h"
#include "kinds/blockkinds.h"
#include "model/sig.h"

#include <QMenu>

#include <memory>
#include <set>

namespace {

class SchematicMenuParams : public HmiShell {
protected:
    void TearDown() override
    {
        RunStateOf(shell).mf_SetSimulating(0);
        HmiShell::TearDown();
    }
    // The state the context menu's parameter item takes.
    bool parametersOffered() const
    {
        bool checked = false;
        return hview()->mfb_IsCommandEnabled(cmd::OpenParams, checked);
    }
    // Opens the context menu over `doc`; FALSE when none opens.
    bool menuAt(QPoint doc)
    {
        std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(doc)));
        return menu != nullptr;
    }
    static QPoint centre(const CZNTDrawObj* obj)
    {
        const DocRect r = obj->mfC_GetRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    QPoint inside(int dx, int dy) const { return {base().left + dx, base().top + dy}; }
    CZNTBlockItem* placeDelay(QPoint at)
    {
        std::set<int> before;
        for (const auto& e : hmi()->mC_SignalItems)
            before.insert(e.key);
        arm(FindBlockKind(304)->paletteCommand);
        hclick(at);
        for (const auto& e : hmi()->mC_SignalItems)
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    }
    // Input I1 of the program on the schematic.
    CZNTSig* placeInput(QPoint at)
    {
        CZNTBlockItem* twin = fbd()->mfpC_GetBlockItem('I', 1u);
        auto* sig = new CZNTSig(at, "BINARY INPUT AC", 'I', 1, 0, 0, hmi());
        sig->mf_SetId(twin->mfi_GetId());
        sig->mf_SetWndId(-1);
        hmi()->mf_AddBlockItem(sig->mfi_GetId(), sig);
        return sig;
    }
};

TEST_F(SchematicMenuParams, ASignalOffersNoParametersWhileTheProgramRuns)
{
    CZNTBlockItem* delay = placeDelay(inside(60, 60));
    CZNTSig* input = placeInput(inside(200, 60));
    CZNTDrawObj* rect = drawShape(cmd::DrawRect, inside(20, 150), inside(80, 200));
    ASSERT_TRUE(delay && input && rect);

    // editing: an item alone offers its parameters, a shape does not
    ASSERT_TRUE(menuAt(centre(delay)));
    EXPECT_TRUE(parametersOffered());
    ASSERT_TRUE(menuAt(centre(rect)));
    EXPECT_FALSE(parametersOffered());
    EXPECT_FALSE(menuAt({base().right + 40, base().top + 40})) << "no menu off the sheet";

    // running: a block offers its parameters; a signal's click forces it,
    // so it offers none
    RunStateOf(shell).mf_SetSimulating(1);
    ASSERT_TRUE(menuAt(centre(delay)));
    EXPECT_TRUE(parametersOffered());
    ASSERT_TRUE(menuAt(centre(input)));
    EXPECT_FALSE(parametersOffered());
}

} // namespace
