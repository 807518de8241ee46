// The wizard command (Tools): only a wizard left with OK costs the view its
// selection and undo steps.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/analog/compare.h"

namespace {

class WizardCommand : public EditorShell {};

} // namespace

// Cancel leaves the selection and the last deletion still undoable; OK
// empties the selection.
TEST_F(WizardCommand, OnlyOkCostsTheSelectionAndTheUndoSteps)
{
    useGrid(false);
    auto* gone = addBlock<CZNTFuncCompare>({200, 350});
    const int goneId = gone->mfi_GetId();
    view()->mfi_SelectObj(gone, true);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete);
    ASSERT_FALSE(fbd()->mfpC_GetBlockItem(goneId));
    auto* compare = addBlock<CZNTFuncCompare>({400, 150});
    view()->mfi_SelectObj(compare, true);
    ASSERT_EQ(view()->mfC_Selection().size(), 1u);

    QString opened;
    whenDialog([&opened](QDialog* d) {
        opened = d->objectName();
        d->reject();
    });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FbdWizard);
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(view()->mfC_Selection().size(), 1u) << "Cancel keeps it";
    view()->mfi_SelectObj(nullptr, false);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(goneId)) << "the deletion is still undone";
    view()->mfi_SelectObj(compare, true);

    whenDialog([](QDialog* d) { d->accept(); });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::FbdWizard);
    EXPECT_TRUE(view()->mfC_Selection().empty()) << "OK empties it";
}
