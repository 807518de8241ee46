// The two word-wiring rules, asked across user functions and sub-sheets:
// a gain block's analog input is fed only by an input signal, and a time
// switch's word output feeds only display blocks. The checks follow wires
// as the word walk does but tell nothing; their callers show the messages.
#include "editor/wordwalk.h"

#include "kinds/typecodes.h"
#include "model/actualblock.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/pin.h"
#include "model/timerows.h"

#include <algorithm>

namespace {

// A display and a user function are not in the list, so neither passes as a consumer here. SMR
// counts only on request: mfb_PassesKind asks for it when testing branch ends, while the end of
// the main path in mfi_WordNetReaches is tested without it.
bool isWordConsumer(unsigned kind, bool withSmsCommand)
{
    using namespace TypeCode;
    static constexpr int kinds[] = {Compare, UDCounter, Gain, Schmitt, ZoneCmp, SpeedDetect, PWM, Addition,
                                    Subtraction, Division, Multiplication, RandomOneShot, DelayOneShot, DelayAlt,
                                    Calculation, Sig, AnalogOutput, PID};
    if (withSmsCommand && int(kind) == SMR)
        return true;
    return std::find(std::begin(kinds), std::end(kinds), int(kind)) != std::end(kinds);
}

} // namespace

bool CZNTWordWalk::mfb_PassesKind(const CZNTBlockItem* block, int mode) const
{
    if (!block)
        return false;
    return mode == 1 ? block->IsA() == TypeCode::Gain : isWordConsumer(block->IsA(), true);
}

// Each branch is tested in up to three places and the first hit ends the search: the block behind
// the functions and sheets its end leads into, the block at the end itself, and the branch's own
// branches by recursion. An exhausted budget answers 0, the same as finding nothing.
int CZNTWordWalk::mfb_BranchesReachKind(int count, CZNTConnect* wire, int mode)
{
    DepthGuard depth(mi_Depth);
    if (!wire || !mfb_Spend())
        return 0;
    const QList<int> subs = wire->mfC_GetSubWires();
    for (int k = 0; k < count && k < subs.size(); ++k) {
        CZNTConnect* r = mp_Doc->mfpC_GetConnectObj(subs[k]);
        // A wire listed among its own branches would recurse into itself until the budget or the
        // depth ran out.
        if (!r || r == wire)
            continue;
        CZNTBlockItem* to = mp_Doc->mfpC_GetBlockItem(r->mfi_GetToId());
        if (mfb_WordInputWire(r)) {
            CZNTBlockItem* m = to;
            int o = r->mfi_GetToPinNum();
            mf_DescendPlainly(m, o);
            while (mfb_IsSubFbdIcon(m) && mfb_Spend()) {
                CZNTConnect* w = mfpC_OwnerWire(m);
                if (!w)
                    break;
                if (!w->mfC_GetSubWires().isEmpty() && mfb_BranchesReachKind(int(w->mfC_GetSubWires().size()), w, mode))
                    return 1;
                m = mp_Doc->mfpC_GetBlockItem(w->mfi_GetToId());
                o = w->mfi_GetToPinNum();
            }
            if (mfb_PassesKind(m, mode))
                return 1;
        }
        if (mfb_PassesKind(to, mode))
            return 1;
        if (!r->mfC_GetSubWires().isEmpty() && mfb_BranchesReachKind(int(r->mfC_GetSubWires().size()), r, mode))
            return 1;
    }
    return 0;
}

// Where a word value arriving at (id, pin) goes: 1 when it reaches a gain
// block (gain) or a word consumer (not gain; a display is no consumer).
int CZNTWordWalk::mfi_WordNetReaches(int id, int pin, bool gain, bool drawing)
{
    DepthGuard depth(mi_Depth);
    CZNTBlockItem* m = mp_Doc->mfpC_GetBlockItem(id);
    // An unknown start id answers 1 to the gain question and 0 to the consumer question, whereas a
    // block lost later on the way answers 0 to both.
    if (!m)
        return gain ? 1 : 0;
    // While drawing, an input already entered answers 0, which breaks loops: a value that enters
    // block 7 at pin 2, leaves its sheet and comes back to (7, 2) stops there. Outside drawing,
    // the signals noted in mC_TraceBlockMap serve as the guard.
    if (!mfb_Spend() || (drawing && !mC_EnteredInputs.insert({id, pin}).second))
        return 0;
    int o = pin;
    const int mode = gain ? 1 : 0;
    // A branch's own answer: 1, 0, or -1 to go on with the next branch.
    auto branchAnswer = [&](CZNTConnect* branch) {
        CZNTBlockItem* to = mp_Doc->mfpC_GetBlockItem(branch->mfi_GetToId());
        const bool deeper = !branch->mfC_GetSubWires().isEmpty();
        if (gain) {
            if (to && to->IsA() == TypeCode::Gain)
                return 1;
            return deeper && mfb_BranchesReachKind(int(branch->mfC_GetSubWires().size()), branch, mode) ? 1 : -1;
        }
        if (to && to->IsA() == TypeCode::Display && !drawing)
            return -1;
        if (to && to->IsA() == TypeCode::Display)
            return deeper && mfb_BranchesReachKind(int(branch->mfC_GetSubWires().size()), branch, mode) ? 1 : -1;
        // A branch end that is neither a display nor a function counts as a consumer without a
        // look at the kinds list, and so does an end with no block.
        if (!mfb_IsUserFunc(to))
            return 1;
        return deeper && mfb_BranchesReachKind(int(branch->mfC_GetSubWires().size()), branch, mode) ? 1 : -1;
    };
    bool deadEnd = false;
    while (mfb_IsUserFunc(m) && mfb_Spend()) {
        CZNTBlockItem* icon = mfpC_SlotIcon(m, o);
        CZNTBlockItem* far = nullptr;
        int farPin = 0;
        // With no far end behind the pin, m stays on the function. deadEnd then skips the climb
        // and keeps the end of this method from calling itself again for the same pin.
        if (!mfb_FarEnd(icon, far, farPin)) {
            deadEnd = true;
            break;
        }
        if (CZNTConnect* wire = mfpC_WireOnPin(icon, 0))
            for (CZNTConnect* branch : mf_Branches(wire))
                if (branchAnswer(branch) == 1)
                    return 1;
        m = far;
        o = farPin;
        if (gain && m->IsA() == TypeCode::Gain)
            return 1;
        if (!gain && m->IsA() == TypeCode::Display)
            return 0;
        // Inside a function any remaining kind settles the question: it is no gain block, and it
        // counts as a reader. Functions and signals go on to the steps below.
        if (!mfb_IsUserFunc(m) && !mfb_IsSignal(m))
            return gain ? 0 : 1;
    }
    if (!drawing && mfb_IsSignal(m) && !mC_TraceBlockMap.insert(m->mfi_GetId()).second) {
        mC_TraceBlockMap.clear();
        return gain ? 0 : 1;
    }
    // Say the value crossed a function from its input icon to an output icon: m is that output
    // icon, the owner wire carries the value on outside, and a gain block at that wire's end gives
    // 1 for the gain question below.
    while (!deadEnd && mfb_IsSubFbdIcon(m) && mfb_Spend()) {
        CZNTConnect* wire = mfpC_OwnerWire(m);
        if (!wire) {
            deadEnd = true;
            break;
        }
        for (CZNTConnect* branch : mf_Branches(wire))
            if (branchAnswer(branch) == 1)
                return 1;
        m = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetToId());
        o = wire->mfi_GetToPinNum();
    }
    if (!m)
        return 0;
    if (gain ? m->IsA() == TypeCode::Gain : isWordConsumer(m->IsA(), false))
        return 1;
    if (!mfb_IsUserFunc(m) || deadEnd)
        return 0;
    return mfi_WordNetReaches(m->mfi_GetId(), o, gain, drawing);
}

// Each question starts with no signals met: a signal another question met
// would otherwise end this one at once with its "met again" answer.
int CZNTWordWalk::mfb_WordNetReachesGain(int id, int pin)
{
    mC_TraceBlockMap.clear();
    return mfi_WordNetReaches(id, pin, true);
}

int CZNTWordWalk::mfb_WordNetReachesConsumer(int id, int pin)
{
    mC_TraceBlockMap.clear();
    return mfi_WordNetReaches(id, pin, false);
}

// The real source behind an output, through user functions and out of
// sub-sheets; `gainRule` picks the classification.
int CZNTWordWalk::mfi_ClassifySource(CZNTBlockItem* p, int o, bool gainRule)
{
    DepthGuard depth(mi_Depth);
    if (!mfb_Spend())
        return 1;
    bool deadEnd = false;
    while (mfb_IsUserFunc(p) && mfb_Spend()) {
        CZNTBlockItem* icon = mfpC_SlotIcon(p, o);
        CZNTBlockItem* far = nullptr;
        int farPin = 0;
        if (!mfb_FarEnd(icon, far, farPin)) {
            deadEnd = true;
            break;
        }
        p = far;
        o = farPin;
    }
    if (mfb_IsSignal(p) && !mC_TraceBlockMap.insert(p->mfi_GetId()).second) {
        mC_TraceBlockMap.clear();
        return 1;
    }
    while (!deadEnd && mfb_IsSubFbdIcon(p) && mfb_Spend()) {
        CZNTConnect* wire = mfpC_OwnerWire(p);
        if (!wire) {
            deadEnd = true;
            break;
        }
        // A source lies against the flow, so this climb takes the owner wire's from end, where
        // mfi_WordNetReaches takes the to end.
        p = mp_Doc->mfpC_GetBlockItem(wire->mfi_GetFromId());
        o = wire->mfi_GetFromPinNum();
    }
    if (mfb_IsUserFunc(p) && !deadEnd) {
        // Back at the pin the drawn wire starts from: a loop, not a source.
        if (int(p->mfui_GetDeviceLetter()) == mi_TraceStartDev && int(p->mfui_GetDeviceNo()) == mi_TraceStartDevNo
            && o == mi_TraceStartPin) {
            // The start is forgotten once it has matched, so mf_SetTraceStart has to be called
            // again before a further question can stop there.
            mi_TraceStartDev = mi_TraceStartDevNo = mi_TraceStartPin = 0;
            return 1;
        }
        return mfi_ClassifySource(p, o, gainRule);
    }
    if (!p || mfb_IsUserFunc(p))
        return 1;
    if (mfb_IsSignal(p)) {
        // Under the gain rule a signal with window id 0 passes at once, while one on a sub-sheet
        // passes only with device type 1. Without that rule a signal passes, as it is no time
        // switch.
        if (!gainRule || p->mfi_GetWndId() == 0)
            return 1;
        return p->mfb_GetDeviceType() == 1 ? 1 : 0;
    }
    // A time switch answers 0 under both rules. Other blocks differ: a Compare, for instance,
    // gives 0 under the gain rule and 1 under the other.
    if (p->IsA() == TypeCode::RTC)
        return 0;
    return gainRule ? 0 : 1;
}

int CZNTWordWalk::mfb_IsGainSourceSignal(CZNTBlockItem* source, int pin)
{
    mC_TraceBlockMap.clear();
    return mfi_ClassifySource(source, pin, true);
}

int CZNTWordWalk::mfb_IsNonRTCWordSource(CZNTBlockItem* source, int pin)
{
    mC_TraceBlockMap.clear();
    return mfi_ClassifySource(source, pin, false);
}

bool CZNTWordWalk::mfb_ReachesGain(int id, int pin)
{
    // Notes left from an earlier question would make the same input answer 0 at once when it is
    // asked again.
    mC_EnteredInputs.clear();
    return mfi_WordNetReaches(id, pin, true, true) != 0;
}

bool CZNTWordWalk::mfb_ReachesWordConsumer(int id, int pin)
{
    mC_EnteredInputs.clear();
    return mp_Doc->mfpC_GetBlockItem(id) && mfi_WordNetReaches(id, pin, false, true) != 0;
}

void CZNTWordWalk::mf_SetTraceStart(const CZNTBlockItem* block, int pin)
{
    mi_TraceStartDev = block ? int(block->mfui_GetDeviceLetter()) : 0;
    mi_TraceStartDevNo = block ? int(block->mfui_GetDeviceNo()) : 0;
    mi_TraceStartPin = block ? pin : 0;
}

CZNTBlockItem* CZNTWordWalk::mfpC_GetActualBlock(CZNTBlockItem* block, int pin)
{
    return ::mfpC_GetActualBlock(mp_Doc, block, pin);
}

bool CZNTWordWalk::mfb_TimeSwitchToDisplayAllowed(CZNTBlockItem* a, int aPin, CZNTBlockItem* b, int bPin)
{
    auto actual = [this](CZNTBlockItem* block, int pin) {
        return mfb_IsUserFunc(block) || mfb_IsSignal(block) ? mfpC_GetActualBlock(block, pin) : block;
    };
    CZNTBlockItem* realA = actual(a, aPin);
    CZNTBlockItem* realB = actual(b, bPin);
    const CZNTTimeRows* rows = nullptr;
    const CZNTBlockItem* other = nullptr;
    if (realA && realA->IsA() == TypeCode::RTC) {
        rows = dynamic_cast<const CZNTTimeRows*>(realA);
        other = realB;
    } else if (realB && realB->IsA() == TypeCode::RTC) {
        rows = dynamic_cast<const CZNTTimeRows*>(realB);
        other = realA;
    } else {
        return true;
    }
    const int count = rows ? rows->mfi_GetRowCount() : 0;
    // Only a time switch with 0 rows facing a display is refused: 0 rows against a gain block is
    // allowed, and so is 1 row against a display. A time switch that fails the cast above counts
    // as having 0 rows.
    return count != 0 || !other || other->IsA() != TypeCode::Display;
}
