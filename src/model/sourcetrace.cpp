/*
 * Finds the block that really drives a pin when the wiring runs through sub-sheets. A
 * ZNTSourceWalk carries the current item with its letter, number and pin, and puts its questions
 * to a trace host, here an adapter over a document. mfpC_Trace climbs from a sheet's slot signal
 * to the user function standing for that sheet, and descends into a user function to what feeds
 * its output. The tracers of CZNTBlockItem at the end start such walks under different rules.
 */
#include "model/sourcetrace.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"

namespace {

// Climbing and descending share this limit, so sheets that lead into each other in a circle cannot
// keep a walk running.
constexpr int kMaxTraceSteps = 256;

bool isSignal(const CZNTBlockItem* item) { return item && item->IsA() == TypeCode::Sig; }
bool isUserFunc(const CZNTBlockItem* item) { return item && item->IsA() == TypeCode::UserFunc; }

bool climbsOut(unsigned letter, bool expansion)
{
    return letter == 'I' || letter == 'O' || (expansion && (letter == 'J' || letter == 'P'));
}

class CZNTDocTraceHost : public CZNTTraceHost {
public:
    const CZNTDoc* mp_Doc = nullptr;

    CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number, int wndId) const override
    {
        if (auto* fbd = dynamic_cast<CFBDDoc*>(const_cast<CZNTDoc*>(mp_Doc))) {
            // The FBD document finds signals on its current sheet only; the
            // sheet asked about is current just for this lookup.
            const int previous = fbd->mfi_GetWndId();
            fbd->mf_SetWndId(wndId);
            CZNTBlockItem* item = fbd->mfpC_GetBlockItem(letter, number);
            fbd->mf_SetWndId(previous);
            return item;
        }
        const CZNTBlockMap* map = mp_Doc->mf_GetBlockItemsMap();
        if (!map)
            return nullptr;
        // Slot signals are matched by sheet too, since the same letter and number can occur on
        // several sheets. Other blocks, such as a user function 'F', match on whichever sheet they
        // lie.
        const bool signalLetter = climbsOut(letter, true);
        for (const auto& e : *map)
            if (e.value && e.value->mfui_GetDeviceLetter() == letter && e.value->mfui_GetDeviceNo() == number
                && (!signalLetter || e.value->mfi_GetWndId() == wndId))
                return e.value;
        return nullptr;
    }

    bool mfb_GetConnectDeviceInfo(const CZNTBlockItem* block, int pin, unsigned& letter,
                                  unsigned& number) const override
    {
        return block && block->mfb_GetConnectDeviceInfo(pin, letter, number);
    }

    CZNTBlockItem* mfpC_GetConnectBlk(const CZNTBlockItem* block, int pin, int* farPin) const override
    {
        // farPin is left untouched when nothing is connected, so callers set it to -1 beforehand.
        CZNTBlockItem* far = block ? block->mfpC_GetConnectBlk(pin) : nullptr;
        if (far && farPin)
            *farPin = block->mfi_GetConnectedPin(pin);
        return far;
    }

    CZNTBlockItem* mfpC_GetSubSheetSignal(const CZNTBlockItem* userFunc, int pin) const override
    {
        // A user function's number is its sub-sheet's; 0 would be the main
        // sheet, which stands behind no function.
        if (!isUserFunc(userFunc) || userFunc->mfui_GetDeviceNo() == 0)
            return nullptr;
        CZNTFbdHost* fbd = mfpC_FbdHostOf(mp_Doc);
        const CFBDWnd* sheet = fbd ? fbd->mfpC_GetFbdWnd(int(userFunc->mfui_GetDeviceNo())) : nullptr;
        const CZNTFbdIoRect* slot = sheet ? sheet->mfpC_GetIoRectById(sheet->mfi_GetIoRectIdOfPin(pin)) : nullptr;
        if (!slot || !slot->mfb_IsIconPresent())
            return nullptr;
        CZNTBlockItem* signal = slot->mfpC_GetItem();
        return isSignal(signal) ? signal : nullptr;
    }
};

} // namespace

// The returned host is shared: a later call on the same thread points it at another document, so
// it should not be kept beyond the walk it was fetched for.
const CZNTTraceHost* DocTraceHost(const CZNTDoc* doc)
{
    // Walks run on the UI thread, one document at a time; one adapter per
    // thread serves, pointed at the document asked about.
    thread_local CZNTDocTraceHost adapter;
    if (!doc)
        return nullptr;
    adapter.mp_Doc = doc;
    return &adapter;
}

bool IsAnalogSignal(const CZNTBlockItem* item)
{
    if (!isSignal(item))
        return false;
    const QByteArray icon = item->mfC_GetIconName();
    return icon == "METER" || icon == "ANALOG INPUT DC" || icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC";
}

// ---------------------------------------------------------------- the walk

bool ZNTSourceWalk::mfb_TooLong() { return ++steps > kMaxTraceSteps; }

bool ZNTSourceWalk::mfb_StartAt(const CZNTBlockItem* block, int blockPin)
{
    item = host ? host->mfpC_GetConnectBlk(block, blockPin, &pin) : nullptr;
    return item && host->mfb_GetConnectDeviceInfo(block, blockPin, letter, number);
}

void ZNTSourceWalk::mf_TakeOwnDevice()
{
    if (item)
        item->mf_GetDeviceInfo(letter, number);
}

// Goes down through nested user functions until the source is another kind of block. Item, letter,
// number and pin change together after both lookups have succeeded, so a dead end leaves the walk
// at the last function reached.
void ZNTSourceWalk::mf_Descend()
{
    while (isUserFunc(item) && pin >= 0 && !mfb_TooLong()) {
        CZNTBlockItem* signal = host->mfpC_GetSubSheetSignal(item, pin);
        unsigned l = 0, n = 0;
        if (!signal || !host->mfb_GetConnectDeviceInfo(signal, 0, l, n))
            return;
        int farPin = -1;
        CZNTBlockItem* next = host->mfpC_GetConnectBlk(signal, 0, &farPin);
        if (!next)
            return;
        item = next;
        letter = l;
        number = n;
        pin = farPin;
    }
}

// Sheet n stands behind user function Fn, and slot number k belongs to its pin k - 1. From I3 on
// sheet 2 the walk goes to pin 2 of F2 and on to whatever is wired there. Number 0 would give pin
// -1 and is refused.
bool ZNTSourceWalk::mfb_StepOut(int sheet)
{
    CZNTBlockItem* userFunc = host->mfpC_GetBlockItem('F', unsigned(sheet), 0);
    if (!userFunc || number == 0)
        return false;
    const int ufPin = int(number) - 1;
    int farPin = -1;
    CZNTBlockItem* far = host->mfpC_GetConnectBlk(userFunc, ufPin, &farPin);
    unsigned l = 0, n = 0;
    if (!far || !host->mfb_GetConnectDeviceInfo(userFunc, ufPin, l, n))
        return false;
    item = far;
    letter = l;
    number = n;
    pin = farPin;
    left = true;
    return true;
}

CZNTBlockItem* ZNTSourceWalk::mfpC_Trace(const ZNTTraceRules& rules)
{
    if (!host)
        return nullptr;
    if (rules.descendFirst)
        mf_Descend();
    if (!item)
        return nullptr;
    // For a signal its own letter and number count, not those passed in, because they decide
    // whether to climb.
    if (isSignal(item))
        mf_TakeOwnDevice();
    while (climbsOut(letter, rules.expansionClimbs)) {
        const int sheet = item->mfi_GetWndId();
        // Sheet 0 is the main sheet: there is nothing further out, so the slot signal itself is
        // the source.
        if (sheet == 0) {
            if (rules.analogOnlyOnMain)
                return IsAnalogSignal(item) ? item : nullptr;
            return item;
        }
        if (mfb_TooLong() || !mfb_StepOut(sheet))
            return nullptr;
    }
    // After a climb the source outside may be another user function, so the walk goes down into
    // it.
    if (left)
        mf_Descend();
    return item;
}

// ---------------------------------------------------------------- the block base's tracers

CZNTBlockItem* CZNTBlockItem::mfpC_TraceSourceBlk(CZNTBlockItem* item, unsigned letter, unsigned number,
                                                  int pin) const
{
    ZNTSourceWalk walk{DocTraceHost(mp_Doc), item, letter, number, pin};
    return walk.mfpC_Trace({});
}

CZNTBlockItem* CZNTBlockItem::mfpC_TraceSourceBlkEx(CZNTBlockItem* item, int pin) const
{
    ZNTSourceWalk walk{DocTraceHost(mp_Doc), item, 0, 0, pin};
    walk.mf_TakeOwnDevice();
    // No letter came with the call, so it was read from the item. Here 'J' and 'P' signals end the
    // walk instead of leading out of their sheet.
    return walk.mfpC_Trace({.descendFirst = true, .expansionClimbs = false});
}
