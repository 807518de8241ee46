/*
 * Follows a word value from a wire to the inputs that read it and tells those blocks that the wire
 * came or went. The entry points run mf_BranchStep over the wire's branches, then mf_ReachConsumer
 * on its own end; both go down into the sub-sheets of user functions and climb back out over the
 * owner's wire. The steps recurse into each other and share a budget, a nesting depth and notes of
 * wires, signals and function inputs already met. Nothing here clears those notes, so a second
 * start on the same object skips parts the first one met.
 */
#include "editor/wordwalk.h"

#include "kinds/typecodes.h"
#include "model/actualblock.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/pin.h"

#include <algorithm>

namespace {
// Deep enough for any real nesting and branching; a damaged program stops
// here instead of overflowing the stack.
constexpr int kMaxDepth = 2000;

} // namespace

CZNTWordWalk::CZNTWordWalk(CZNTDoc* doc, bool connected, std::vector<std::pair<int, int>>* told)
    : mp_Doc(doc), mb_Connected(connected), mp_Told(told)
{
}

// A call costs one unit even when it fails on depth. The depth, raised by DepthGuard, bounds
// recursion, and the budget of 1,000,000 bounds loops that never go deeper; it is not refilled
// during a walk, so after it runs out each further step gives up at once.
bool CZNTWordWalk::mfb_Spend()
{
    return mi_Budget-- > 0 && mi_Depth < kMaxDepth;
}

// ---------------------------------------------------------------- the model

bool CZNTWordWalk::mfb_IsUserFunc(const CZNTBlockItem* block) const
{
    return block && block->IsA() == TypeCode::UserFunc;
}

bool CZNTWordWalk::mfb_IsSignal(const CZNTBlockItem* block) const
{
    return block && block->IsA() == TypeCode::Sig;
}

// Climbs end on this test: a block with window id 0 or below is no icon whatever its letter, so a
// value standing on such a block is not carried out any further.
bool CZNTWordWalk::mfb_IsSubFbdIcon(const CZNTBlockItem* block) const
{
    if (!block || block->mfi_GetWndId() <= 0)
        return false;
    const unsigned letter = block->mfui_GetDeviceLetter();
    return letter == 'I' || letter == 'J' || letter == 'O' || letter == 'P';
}

CZNTBlockItem* CZNTWordWalk::mfpC_SlotIcon(CZNTBlockItem* userFunc, int pin) const
{
    return mfpC_GetSubSheetIcon(mp_Doc, userFunc, pin);
}

bool CZNTWordWalk::mfb_FarEnd(CZNTBlockItem* icon, CZNTBlockItem*& block, int& pin) const
{
    return mfb_GetIconFarEnd(mp_Doc, icon, block, pin);
}

bool CZNTWordWalk::mfb_Owner(CZNTBlockItem* icon, CZNTBlockItem*& userFunc, int& pin) const
{
    return mfb_GetIconOwner(mp_Doc, icon, userFunc, pin);
}

CZNTConnect* CZNTWordWalk::mfpC_OwnerWire(CZNTBlockItem* icon) const
{
    return mfpC_GetOwnerWire(mp_Doc, icon);
}

CZNTConnect* CZNTWordWalk::mfpC_WireOnPin(CZNTBlockItem* block, int pin) const
{
    CZNTPin* p = block ? block->mfpC_GetPinObj(pin) : nullptr;
    return p ? mp_Doc->mfpC_GetConnectObj(p->mfi_GetWireId()) : nullptr;
}

std::vector<CZNTConnect*> CZNTWordWalk::mf_Branches(const CZNTConnect* wire) const
{
    std::vector<CZNTConnect*> branches;
    for (int id : wire->mfC_GetSubWires())
        if (CZNTConnect* branch = mp_Doc->mfpC_GetConnectObj(id))
            branches.push_back(branch);
    return branches;
}

// TRUE when the wire ends on a word input that holds a wire.
bool CZNTWordWalk::mfb_WordInputWire(const CZNTConnect* wire) const
{
    const CZNTBlockItem* to = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId());
    CZNTPin* pin = to ? to->mfpC_GetPinObj(wire->mfi_GetToPinNum()) : nullptr;
    return pin && pin->mfi_GetPinType() == PIN_WORD_IN && pin->mfi_GetWireId() != -1;
}

// A null block is ignored, so a walk may end on a missing one unchecked. Repeats are not filtered:
// a branch ending directly on a plain block's word input is told twice by mf_BranchStep, and
// mp_Told then holds that pair twice.
void CZNTWordWalk::mf_Tell(CZNTBlockItem* block, int pin)
{
    if (!block)
        return;
    if (mb_Connected)
        block->mf_WireConnected(pin);
    else
        block->mf_WireDeleted(pin);
    if (mp_Told)
        mp_Told->emplace_back(block->mfi_GetId(), pin);
}

// ---------------------------------------------------------------- moves

void CZNTWordWalk::mf_DescendTelling(CZNTBlockItem*& block, int& pin)
{
    while (mfb_IsUserFunc(block) && mfb_Spend()) {
        CZNTBlockItem* icon = mfpC_SlotIcon(block, pin);
        // The icon is looked up before this call moves block and pin to the far end, because the
        // branches visited next hang on the icon's wire and not on the new block.
        if (!mfb_FarEnd(icon, block, pin))
            return;
        mf_PropagateIconBranches(icon);
    }
}

void CZNTWordWalk::mf_DescendPlainly(CZNTBlockItem*& block, int& pin)
{
    while (mfb_IsUserFunc(block) && mfb_Spend())
        if (!mfb_FarEnd(mfpC_SlotIcon(block, pin), block, pin))
            return;
}

bool CZNTWordWalk::mf_AscendTelling(CZNTBlockItem*& block, int& pin)
{
    while (mfb_IsSubFbdIcon(block) && mfb_Spend()) {
        CZNTConnect* wire = mfpC_OwnerWire(block);
        if (!wire)
            return true;
        if (!wire->mfC_GetSubWires().isEmpty())
            mf_PropagateBranches(int(wire->mfC_GetSubWires().size()), wire);
        block = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId());
        pin = wire->mfi_GetToPinNum();
        if (mfb_IsUserFunc(block)) {
            const int number = int(block->mfui_GetDeviceNo());
            // A second arrival at the same function input returns false. With function number 3
            // recorded at pin 1, another arrival at (3, 1) stops the branch, while (3, 2) is
            // entered. The arrays hold device numbers here but block ids in the word trace, so one
            // object must not do both.
            for (std::size_t k = 0; k < mC_TraceIdArray.size(); ++k)
                if (mC_TraceIdArray[k] == number && mC_TracePinArray[k] == pin)
                    return false;
            // Recorded before going inside, so that a value coming round to this input from within
            // finds the entry.
            mC_TraceIdArray.push_back(number);
            mC_TracePinArray.push_back(pin);
            mf_PropagateIntoUserFunc(block, pin);
            return true;
        }
    }
    return true;
}

void CZNTWordWalk::mf_AscendPlainly(CZNTBlockItem*& block, int& pin)
{
    while (mfb_IsSubFbdIcon(block) && mfb_Spend()) {
        CZNTConnect* wire = mfpC_OwnerWire(block);
        if (!wire)
            return;
        block = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId());
        pin = wire->mfi_GetToPinNum();
    }
}

// ---------------------------------------------------------------- steps

bool CZNTWordWalk::mf_BranchStep(CZNTConnect* branch, bool plain)
{
    DepthGuard depth(mi_Depth);
    // A false result promises that mp_EnteredAgain is set, so a spent budget has to answer true.
    if (!mfb_Spend())
        return true;
    CZNTBlockItem* to = mp_Doc->mfpC_GetBlockItem(branch->mfi_GetToId());
    if (mfb_WordInputWire(branch)) {
        CZNTBlockItem* m = to;
        int o = branch->mfi_GetToPinNum();
        // Only the way down may be plain: a value that leaves a sheet
        // again also reaches the branches of the wire it takes outside.
        if (plain)
            mf_DescendPlainly(m, o);
        else
            mf_DescendTelling(m, o);
        // The step ends at once here: the branch's own end is not told and its sub-branches are
        // not visited.
        if (!mf_AscendTelling(m, o)) {
            mp_EnteredAgain = m;
            mi_EnteredAgainPin = o;
            return false;
        }
        mf_Tell(m, o);
    }
    mf_Tell(to, branch->mfi_GetToPinNum());
    if (!branch->mfC_GetSubWires().isEmpty())
        mf_PropagateBranches(int(branch->mfC_GetSubWires().size()), branch);
    return true;
}

void CZNTWordWalk::mf_PropagateBranches(int count, CZNTConnect* wire)
{
    DepthGuard depth(mi_Depth);
    // A wire spreads its branches once per walk through this method, which ends loops of branches.
    // The budget is tested before the insert, so a wire is not marked when nothing was done for
    // it.
    if (!wire || !mfb_Spend() || !mC_TraceWireMap.insert(wire->mfi_GetId()).second)
        return;
    const QList<int> subs = wire->mfC_GetSubWires();
    for (int k = 0; k < count && k < subs.size(); ++k)
        if (CZNTConnect* branch = mp_Doc->mfpC_GetConnectObj(subs[k]))
            mf_BranchStep(branch, false);
}

void CZNTWordWalk::mf_PropagateIconBranches(CZNTBlockItem* icon)
{
    DepthGuard depth(mi_Depth);
    CZNTBlockItem* far = nullptr;
    int farPin = 0;
    CZNTConnect* wire = mfpC_WireOnPin(icon, 0);
    if (!wire || !mfb_FarEnd(icon, far, farPin) || !mfb_Spend())
        return;
    for (CZNTConnect* branch : mf_Branches(wire))
        mf_BranchStep(branch, false);
}

// Down through user functions to the block reading the value; every
// branch met inside gets `step`.
void CZNTWordWalk::mf_DescendWithBranches(CZNTBlockItem*& block, int& pin, const BranchStep& step)
{
    while (mfb_IsUserFunc(block) && mfb_Spend()) {
        CZNTBlockItem* icon = mfpC_SlotIcon(block, pin);
        // Separate variables keep block and pin on the last function reached when its icon has no
        // far end.
        CZNTBlockItem* far = nullptr;
        int farPin = 0;
        if (!mfb_FarEnd(icon, far, farPin))
            return;
        if (CZNTConnect* wire = mfpC_WireOnPin(icon, 0))
            for (CZNTConnect* branch : mf_Branches(wire))
                step(branch);
        block = far;
        pin = farPin;
    }
}

CZNTBlockItem* CZNTWordWalk::mfpC_ClimbOutOfSheet(CZNTBlockItem* item, const std::function<bool(CZNTConnect*)>& out,
                                                  const BranchStep& down)
{
    DepthGuard depth(mi_Depth);
    mb_TraceDeadEnd = 0;
    // An item that is no sub-sheet icon comes back unchanged with pin 0, and no descent is made
    // for it.
    int o = 0;
    bool left = false;
    while (mfb_IsSubFbdIcon(item) && mfb_Spend()) {
        CZNTConnect* wire = mfpC_OwnerWire(item);
        if (!wire) {
            mb_TraceDeadEnd = 1;
            break;
        }
        // A branch that came back to a user-function input entered before
        // ends the climb: the answer is that user function and its pin.
        for (CZNTConnect* branch : mf_Branches(wire))
            if (!out(branch)) {
                mi_TraceResultPin = mi_EnteredAgainPin;
                return mp_EnteredAgain;
            }
        left = true;
        item = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId());
        o = wire->mfi_GetToPinNum();
    }
    if (left)
        mf_DescendWithBranches(item, o, down);
    // Written last because the branch steps can climb out of sheets themselves and overwrite it;
    // callers read it right after the call.
    mi_TraceResultPin = o;
    return item;
}

// The value goes down through functions, then out of sheets, and down once more if it left one.
// Branches met on the climb go down plainly even with tellingDown set; the flag matters only for
// branches met on the two descents.
void CZNTWordWalk::mf_ReachConsumer(CZNTBlockItem* b, int o, bool tellingDown)
{
    DepthGuard depth(mi_Depth);
    const BranchStep plain = [this, tellingDown](CZNTConnect* branch) { mf_BranchStep(branch, !tellingDown); };
    mf_DescendWithBranches(b, o, plain);
    bool left = false;
    while (mfb_IsSubFbdIcon(b) && mfb_Spend()) {
        CZNTConnect* wire = mfpC_OwnerWire(b);
        if (!wire)
            break;
        for (CZNTConnect* branch : mf_Branches(wire))
            mf_BranchStep(branch, true);
        left = true;
        b = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId());
        o = wire->mfi_GetToPinNum();
    }
    if (left)
        mf_DescendWithBranches(b, o, plain);
    CZNTBlockItem* p = b;
    // A signal hands the value on, so the loop follows it until it meets a block that is no
    // signal, a missing block, a dead end or the first signal again. A circle that misses b ends
    // by the budget.
    if (mfb_IsSignal(b)) {
        do {
            p = mfpC_FollowSubFbdIcon(p);
            o = mi_TraceResultPin;
        } while (p && p != b && !mb_TraceDeadEnd && mfb_IsSignal(p) && mfb_Spend());
    }
    mf_Tell(p, o);
}

void CZNTWordWalk::mf_PropagateIntoUserFunc(CZNTBlockItem* block, int pin)
{
    if (mfb_IsUserFunc(block) || mfb_IsSignal(block))
        mf_ReachConsumer(block, pin);
}

// A user-function input entered before ends the walk there.
CZNTBlockItem* CZNTWordWalk::mfpC_FollowSubFbdIcon(CZNTBlockItem* item)
{
    return mfpC_ClimbOutOfSheet(
        item, [this](CZNTConnect* branch) { return mf_BranchStep(branch, false); },
        [this](CZNTConnect* branch) { mf_FollowBranchStep(branch); });
}

void CZNTWordWalk::mf_FollowBranchStep(CZNTConnect* d)
{
    DepthGuard depth(mi_Depth);
    if (!mfb_Spend())
        return;
    CZNTBlockItem* f = mp_Doc->mfpC_GetBlockItem(d->mfi_GetToId());
    if (mfb_IsSignal(f)) {
        CZNTBlockItem* h = f;
        int p = 0;
        while (mfb_Spend()) {
            h = mfpC_FollowSubFbdIcon(h);
            p = mi_TraceResultPin;
            // Each block reached is noted, so a ring of signals that does not include f ends on
            // its first repeat. A signal already noted by an earlier branch of this walk stops the
            // loop as well.
            if (!h || h == f || !mC_TraceBlockMap.insert(h->mfi_GetId()).second || mb_TraceDeadEnd || !mfb_IsSignal(h))
                break;
        }
        mf_Tell(h, p);
    } else {
        mf_Tell(f, d->mfi_GetToPinNum());
    }
    CZNTBlockItem* m = nullptr;
    int o = 0;
    if (mfb_ResolvePlainly(d, m, o))
        mf_Tell(m, o);
    mf_Tell(f, d->mfi_GetToPinNum());
    if (!d->mfC_GetSubWires().isEmpty())
        mf_PropagateBranches(int(d->mfC_GetSubWires().size()), d);
}

bool CZNTWordWalk::mfb_ResolvePlainly(CZNTConnect* wire, CZNTBlockItem*& block, int& pin)
{
    // On false, block and pin are left as they were, so callers must test the result before using
    // them.
    if (!mfb_WordInputWire(wire))
        return false;
    block = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId());
    pin = wire->mfi_GetToPinNum();
    mf_DescendPlainly(block, pin);
    mf_AscendPlainly(block, pin);
    return true;
}

void CZNTWordWalk::mf_StartFromWire(CZNTConnect* wire)
{
    if (!wire || !mp_Doc)
        return;
    for (CZNTConnect* branch : mf_Branches(wire))
        mf_BranchStep(branch, false);
    mf_ReachConsumer(mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId()), wire->mfi_GetToPinNum());
}

void CZNTWordWalk::mf_StartFromRemovedBlocksWire(CZNTConnect* wire)
{
    if (!wire || !mp_Doc)
        return;
    for (CZNTConnect* branch : mf_Branches(wire))
        mf_BranchStep(branch, false);
    // The last argument is the one difference from mf_StartFromWire: branches met on the descents
    // then use mf_DescendTelling, which also visits the branches inside the functions they enter.
    mf_ReachConsumer(mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId()), wire->mfi_GetToPinNum(), true);
}
