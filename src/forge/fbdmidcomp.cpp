#include "forge/fbdmidcomp.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/pin.h"
#include "model/sig.h"

#include <algorithm>

// Signals the code image holds no trace of take no part: inputs that feed
// no block, and outputs and expansion outputs without a wire. A special
// output or a link output without a wire keeps its record (with no source),
// so it takes part like any other.
bool CFBDMidComp::mfb_TakesPart(CZNTBlockItem& item)
{
    auto* sig = dynamic_cast<CZNTSig*>(&item);
    if (!sig || item.IsA() != TypeCode::Sig)
        return true;
    if (sig->mfb_IsInputSignal())
        return item.mfui_GetDeviceLetter() == 'B' || item.mfpC_GetConnectBlk(0) != nullptr;
    const unsigned letter = item.mfui_GetDeviceLetter();
    if (letter != 'O' && letter != 'P')
        return true;
    unsigned l = 0, n = 0;
    return item.mfb_GetConnectDeviceInfo(0, l, n) || item.mfb_GetConnectDeviceInfo(1, l, n);
}

int CFBDMidComp::mfi_CompareFBDMid(CZNTBlockMap& blocks, CZNTConnectMap&, CMidBlockMap& mids, CMidConnectMap&,
                                   int mode)
{
    Selected selected;
    for (const auto& entry : blocks) {
        if (mfb_TakesPart(*entry.value))
            selected.emplace_back(entry.key, entry.value);
    }
    if (LinkZNTMid(selected, mids) != 0)
        return 1;
    for (const auto& entry : mids) {
        CMidBlockItem* mid = entry.value;
        if (mid->mi_LinkedId == -1)
            continue;
        const auto partner = std::find_if(selected.begin(), selected.end(), [mid](const auto& e) {
            return e.first == std::uint16_t(mid->mi_LinkedId);
        });
        if (partner == selected.end())
            continue;
        CZNTBlockItem& item = *partner->second;
        if (!IsRelativeClass(item.IsA(), mid->IsA()) || mfi_ComparePins(item, *mid) != 0)
            return 1;
        if (mode == 1 && mid->mfi_Compare(&item) != 0)
            return 1;
    }
    return 0;
}

int CFBDMidComp::mfi_ComparePins(CZNTBlockItem& item, CMidBlockItem& mid)
{
    const int count = item.mfi_GetNoOfPins();
    const auto* sig = dynamic_cast<const CZNTSig*>(&item);
    const auto* midSig = dynamic_cast<const CMidSig*>(&mid);
    // A diagram signal on the input side paired with a decoded output-side
    // signal: the decoded one has its input pin in front.
    const int offset = mid.mfi_GetNoOfPins() == count + 1 && sig && sig->mfb_IsInputSignal() && midSig &&
                               midSig->mb_OutputSignal
                           ? 1
                           : 0;
    unsigned ownLetter = 0, ownNumber = 0;
    item.mf_GetDeviceInfo(ownLetter, ownNumber);
    for (int i = 0; i < count; ++i) {
        CZNTPin* e = item.mfpC_GetPinObj(i);
        const CMidPin* d = mid.mfpC_GetPinObj(i + offset);
        if (!e || !d)
            return 1;
        if (!e->mfb_IsInputPin())
            continue;
        if (e->mfb_IsPinVacant()) {
            if (d->mb_Connected)
                return 1;
            continue;
        }
        unsigned letter = 0, number = 0, midLetter = 0, midNumber = 0;
        e->mfb_GetConnectDeviceInfo(ownLetter, ownNumber, letter, number);
        d->mfb_GetDependDevice(midLetter, midNumber);
        if (letter != midLetter || number != midNumber)
            return 1;
    }
    return 0;
}

int CFBDMidComp::LinkZNTMid(const Selected& selected, CMidBlockMap& mids)
{
    std::vector<CMidBlockItem*> waiting;
    for (const auto& entry : mids) {
        entry.value->mi_LinkedId = -1; // a pairing of an earlier comparison does not count
        waiting.push_back(entry.value);
    }
    bool unpairedDiagram = false;
    for (const auto& [id, item] : selected) {
        unsigned letter = 0, number = 0;
        item->mf_GetDeviceInfo(letter, number);
        const auto found = std::find_if(waiting.begin(), waiting.end(), [&](const CMidBlockItem* mid) {
            return mid->mui_DevLetter == letter && mid->mui_DevNumber == number;
        });
        if (found == waiting.end()) {
            unpairedDiagram = true;
            continue;
        }
        (*found)->mi_LinkedId = id;
        waiting.erase(found);
    }
    // Markers, keys and expansion devices may be read through one diagram
    // signal and decoded once per reader.
    for (const CMidBlockItem* mid : waiting) {
        const unsigned l = mid->mui_DevLetter;
        if (l != 'M' && l != 'K' && l != 'J' && l != 'P')
            return 1;
    }
    return unpairedDiagram ? -1 : 0;
}
