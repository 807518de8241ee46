// A user function pasted with its sheet: the word inputs on the pasted sheet
// name the pasted copies of their sources.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/arith/addition.h"
#include "common/fbdwiring.h"
#include "kinds/typecodes.h"
#include "model/compareinput.h"
#include "model/userfunc.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Builds two wired addition blocks on the inner sheet of a user function, copies and pastes the
// function, then looks up the pasted blocks by sheet and type. The sheet is addressed throughout
// by its function's device number, which serves as window id and frame number alike.
class PastedSheetWordInputs : public EditorShell {};

} // namespace

// A pasted user function's sheet comes with its own window, and a word input
// on it names the pasted copy of its source, not the original's number.
TEST_F(PastedSheetWordInputs, PastedSheetsWordInputsNameThePastedSources)
{
    useGrid(false);
    sheet()->mf_EnlargeBaseRect(1400, 900);
    whenDialog([](QDialog* d) { d->accept(); });
    arm(cmd::UserFuncPalette);
    click({300, 150});
    auto* original = dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900));
    ASSERT_TRUE(original);
    const int inner = int(original->mfui_GetDeviceNo());
    auto onSheet = [&](CZNTFuncAddition* block) {
        block->mf_SetWndId(inner);
        return block;
    };
    // The document's window id points at the inner sheet while the wire is added, and goes back to
    // 0 before the main sheet is used again.
    fbd()->mf_SetWndId(inner);
    auto* source = onSheet(addBlock<CZNTFuncAddition>({200, 150}));
    auto* sum = onSheet(addBlock<CZNTFuncAddition>({450, 150}));
    int out = -1;
    for (int i = 0; i < source->mfi_GetNoOfPins(); ++i)
        if (!source->mfpC_GetPinObj(i)->mfb_IsInputPin())
            out = i;
    kal::testfakes::AddWire(*fbd(), source, out, sum, 1);
    sum->mf_WireConnected(1);
    fbd()->mf_SetWndId(0);
    // Pin 1 feeds input A. Unless the original already names its source here, the comparison at
    // the end would prove nothing.
    ASSERT_EQ(sum->mfps_GetInputA()->mi_SourceNo, int(source->mfui_GetDeviceNo()));

    if (QMdiSubWindow* frame = shell.mfpC_FbdFrame(inner))
        frame->close();
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    view()->mfi_SelectObj(nullptr, false);
    view()->mfi_SelectObj(original, true);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditCopy);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditPaste);
    // The paste leaves its new function selected, so the copy is the selected user function that
    // is not the original.
    CZNTUserFunc* copy = nullptr;
    for (CZNTDrawObj* obj : view()->mfC_Selection())
        if (auto* uf = dynamic_cast<CZNTUserFunc*>(obj); uf && uf != original)
            copy = uf;
    ASSERT_TRUE(copy);
    const int pasted = int(copy->mfui_GetDeviceNo());
    ASSERT_NE(pasted, inner);
    EXPECT_TRUE(shell.mfpC_FbdFrame(pasted)) << "the pasted sheet has its window";
    CZNTBlockItem* pastedSource = nullptr;
    CZNTFuncAddition* pastedSum = nullptr;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
        if (e.value->mfi_GetWndId() != pasted || e.value->IsA() != TypeCode::Addition)
            continue;
        // Pin 1 tells the two pasted additions apart: it is wired on the sum and vacant on the
        // source. Had the paste lost the wire, pastedSum would stay null and the assertion below
        // would fail.
        if (!e.value->mfpC_GetPinObj(1)->mfb_IsPinVacant())
            pastedSum = static_cast<CZNTFuncAddition*>(e.value);
        else
            pastedSource = e.value;
    }
    ASSERT_TRUE(pastedSource && pastedSum);
    // The two sources must differ in number, or the next check would also pass with the old
    // reference.
    EXPECT_NE(pastedSource->mfui_GetDeviceNo(), source->mfui_GetDeviceNo());
    EXPECT_EQ(pastedSum->mfps_GetInputA()->mi_SourceNo, int(pastedSource->mfui_GetDeviceNo()));
}
