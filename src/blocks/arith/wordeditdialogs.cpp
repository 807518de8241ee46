/*
 * Fills a word block's edit state from whichever parameter dialog fits the block's type, and
 * forwards an accepted online change to the shared logic-block routine. The four arithmetic kinds
 * are tried first by type code, then the formula block by its class, and last the runners
 * registered through RegisterWordDialog. For the built-in dialogs the state is written after OK,
 * so a cancel leaves the caller's copy as it was.
 */
#include "blocks/arith/wordeditdialogs.h"

#include "blocks/arith/arithdialog.h"
#include "blocks/arith/arithblock.h"
#include "blocks/arith/calcdialog.h"
#include "blocks/arith/calculation.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "kinds/typecodes.h"

namespace {

// The 0 for other types doubles as the "not an arithmetic block" answer that sends the caller on
// to its next test.
int ArithDialogOf(unsigned type)
{
    switch (type) {
    case TypeCode::Addition:
        return 1421;
    case TypeCode::Subtraction:
        return 2077;
    case TypeCode::Multiplication:
        return 2078;
    case TypeCode::Division:
        return 2079;
    default:
        return 0;
    }
}

ZNTCommentInfo CommentOf(const CZNTParamSet& dialog)
{
    return {dialog.mfC_GetComment(), dialog.mfb_GetCmntDspFlag(), dialog.mfb_GetSigNumDspFlag(),
            dialog.mfb_GetMntrInfoDspFlag()};
}

} // namespace

bool CZNTWordEditDialogs::mfb_RunParamDialog(CZNTWordBlock* block, ZNTWordEditState& state)
{
    if (const int dialogId = ArithDialogOf(block->IsA())) {
        // The unchecked cast relies on ArithDialogOf giving a nonzero id just for the four
        // arithmetic type codes; a type added there must be a CZNTArithBlock too.
        CZNTFuncArithDlg dialog(static_cast<CZNTArithBlock*>(block), dialogId);
        if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
            return false;
        state.mi_ThirdFields = {dialog.mfps_GetInputA()->mi_Value, dialog.mfps_GetInputB()->mi_Value};
        state.mC_Comment = CommentOf(dialog);
        return true;
    }
    if (auto* calc = dynamic_cast<CZNTFuncCalculation*>(block)) {
        CZNTFuncCalculationDlg dialog(calc);
        if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
            return false;
        // The state arrives filled from the block, so the old fields must go before the dialog's
        // are appended, in input order.
        state.mi_ThirdFields.clear();
        for (const _compareInput& record : dialog.mfC_GetInputs())
            state.mi_ThirdFields.push_back(record.mi_Value);
        state.mi_Result = dialog.mfi_GetResult();
        state.mb_UnderFlow = dialog.mfb_GetUnderFlow();
        state.mb_OverFlow = dialog.mfb_GetOverFlow();
        state.mb_Divisor = dialog.mfb_GetDivisor();
        state.mC_Comment = CommentOf(dialog);
        return true;
    }
    if (const ZNTWordDialogRunner runner = kal::arith::FindWordDialog(block->IsA()))
        return runner(block, state);
    // RunWordBlockEdit treats this like a cancel: nothing is applied and the document is not
    // marked as modified.
    return false;
}

bool CZNTWordEditDialogs::mfb_ChangeParamInCntr(CZNTBlockItem* block)
{
    return kal::logic::ChangeParamInCntr(block);
}
