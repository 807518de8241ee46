#pragma once
// The double click of a word block: its parameter dialog, the offline copy
// of the chosen value kinds or constants, the online change in a running
// controller with the old values put back when it is refused, and the
// finishing steps. The dialogs and the controller operations are a member
// of the program's services (`CZNTServices::mp_WordEdit`); tests script them.
#include "model/dialoglauncher.h"

#include <QtGlobal>

#include <functional>
#include <vector>

class CZNTWordBlock;
class CZNTBlockItem;

// What a word block's parameter dialog gives back on OK, and what an online
// change keeps to put back.
struct ZNTWordEditState {
    ZNTCommentInfo mC_Comment;
    // Third field (constant or value kind) of each input reference.
    std::vector<qint32> mi_ThirdFields;
    // The formula block's result and its underflow, overflow and divisor flags.
    qint32 mi_Result = 0;
    int mb_UnderFlow = 0;
    int mb_OverFlow = 0;
    int mb_Divisor = 0;
    // The block's own parameters (operator, option, period, ...), in the
    // order the block gives them.
    std::vector<qint32> mi_Params{};
};

class CZNTWordEditServices {
public:
    virtual ~CZNTWordEditServices() = default;
    // Runs the block's parameter dialog on `state` (filled from the block);
    // TRUE on OK with the dialog's values in it. The dialog's own OK has
    // already written values, value names and results into the block.
    virtual bool mfb_RunParamDialog(CZNTWordBlock* block, ZNTWordEditState& state) = 0;
    // Sends the block's parameters to the running controller; TRUE only when
    // it took them (each refusal has shown its message).
    virtual bool mfb_ChangeParamInCntr(CZNTBlockItem* block) = 0;
};

// A parameter dialog of a word block kind outside this folder: runs it on
// `state`, TRUE on OK with the dialog's values in it.
using ZNTWordDialogRunner = std::function<bool(CZNTWordBlock* block, ZNTWordEditState& state)>;

namespace kal::arith {

void RegisterWordDialog(unsigned typeCode, ZNTWordDialogRunner runner);
// The runner registered for the block's kind, or an empty one.
ZNTWordDialogRunner FindWordDialog(unsigned typeCode);

void RunWordBlockEdit(CZNTWordBlock* block);

} // namespace kal::arith
