// A word value fed into a user function in the real window: removing the
// wire on the main sheet clears the source of the block that reads it in
// the sub-sheet, and drawing the wire again brings back the value kind the
// user had chosen.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "model/compareinput.h"
#include "model/connect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/pin.h"
#include "model/userfunc.h"

#include <QMdiArea>
#include <QSpinBox>

namespace {

class WordWire : public EditorShell {
protected:
    void drawWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        if (editState().mfe_Tool() != ZNTEditTool::Wire)
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
        drag(on(from, fromPin), on(to, toPin));
        if (editState().mfe_Tool() == ZNTEditTool::Wire)
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    }
};

TEST_F(WordWire, RemovingAndDrawingAgainKeepsTheChosenValueKind)
{
    programGrid().mb_GridChecked = 0;
    sheet()->mf_EnlargeBaseRect(1400, 900);
    // A delay timer offers several values: the one chosen must come back.
    auto* delay = addBlock<CZNTFuncDelay>({100, 300});

    whenDialog([](QDialog* d) {
        d->findChild<QSpinBox*>("IDC_8443")->setValue(1);
        d->accept();
    });
    arm(cmd::UserFuncPalette);
    click({400, 200});
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    auto* uf = dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900));
    ASSERT_TRUE(uf);
    int wordIn = -1;
    for (int i = 0; i < uf->mfi_GetNoOfPins(); ++i)
        if (uf->mfpC_GetPinObj(i)->mfi_GetPinType() == PIN_WORD_IN)
            wordIn = i;
    ASSERT_GE(wordIn, 0);

    // Inside: the function's word input feeds an addition's input A.
    CFBDWnd* subSheet = fbd()->mfpC_GetFBDWindow(1);
    CZNTBlockItem* icon = fbd()->mfpC_GetBlockItem(subSheet->mfi_GetIoRectIdOfPin(wordIn));
    ASSERT_TRUE(icon);
    auto* add = kal::testfakes::NewBlock<CZNTFuncAddition>(*fbd(), {300, 150}, 1);
    ASSERT_TRUE(add);
    kal::testfakes::AddWire(*fbd(), icon, 0, add, 1)->mf_SetWidth(4);
    _compareInput* a = add->mfps_GetWordInputRecord(1);
    ASSERT_TRUE(a);

    drawWire(delay, 3, uf, wordIn);
    ASSERT_EQ(a->mi_SourceType, int('B'));
    ASSERT_EQ(a->mi_SourceNo, int(delay->mfui_GetDeviceNo()));
    ASSERT_EQ(a->mi_Value, 9) << "the delay's set on-delay, its first value";
    const int chosen = 0; // its current on-delay, as the addition's dialog sets it
    a->mi_Value = chosen;

    CZNTConnect* wire = fbd()->mfpC_GetConnectObj(uf->mfpC_GetPinObj(wordIn)->mfi_GetWireId());
    ASSERT_TRUE(wire);
    view()->mfi_SelectObj(wire, false);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete); // Delete
    ASSERT_EQ(uf->mfpC_GetPinObj(wordIn)->mfi_GetWireId(), -1) << "the wire went";
    EXPECT_EQ(a->mi_SourceType, 0) << "the inner input lost its source";

    drawWire(delay, 3, uf, wordIn);
    EXPECT_EQ(a->mi_SourceType, int('B'));
    EXPECT_EQ(a->mi_SourceNo, int(delay->mfui_GetDeviceNo()));
    EXPECT_EQ(a->mi_Value, chosen);
}

} // namespace
