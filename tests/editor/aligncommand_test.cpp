// The align command as a user reaches it: its button's state while its
// dialog is open.
#include "appstate/commandids.h"
#include "editorshell.h"
#include "common/modaldialogs.h"
#include "blocks/logic/gates.h"

#include <QAction>
#include <QRadioButton>

namespace {

using kal::testfakes::Control;

class AlignCommand : public EditorShell {
protected:
    // The drawing bar's last button.
    QAction* align() const
    {
        shell.mfpC_MainFrame()->mfpC_ToolBar(1006);
        return shell.mfpC_MainFrame()->mfpC_Action(cmd::Align);
    }
};

// Follows the button through its states: disabled with one object selected, enabled but not
// pressed with two, pressed while the dialog is up, released after it closes.
TEST_F(AlignCommand, TheItemIsPressedWhileTheDialogIsOpen)
{
    auto* a = addBlock<CZNTFuncAnd>({200, 200});
    auto* b = addBlock<CZNTFuncAnd>({300, 260});
    view()->mfi_SelectObj(a, false);
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_FALSE(align()->isEnabled());
    view()->mfi_SelectObj(b, true);
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_TRUE(align()->isEnabled());
    EXPECT_FALSE(align()->isChecked());

    bool checkedWhileOpen = false;
    QString caption;
    bool leftChosen = false;
    // Set up before the command is sent, because the dialog opens and closes within that call. The
    // handler only records what it sees, and the checks follow once the command has returned.
    whenDialog([&](QDialog* d) {
        checkedWhileOpen = align()->isChecked();
        caption = d->windowTitle();
        leftChosen = Control<QRadioButton>(d, "IDC_8190")->isChecked();
        d->reject();
    });
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Align);
    EXPECT_TRUE(checkedWhileOpen);
    EXPECT_EQ(caption, QStringLiteral("Выровнять"));
    EXPECT_TRUE(leftChosen);
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    EXPECT_FALSE(align()->isChecked());
    // The block was placed at y 260 and its rectangle starts 15 above that point, so an unmoved
    // block still has its top at 245.
    EXPECT_EQ(b->mfC_GetRect().top, 260 - 15) << "Cancel moves nothing";
}

} // namespace
