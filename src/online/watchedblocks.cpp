#include "online/watchedblocks.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/pin.h"

#include <set>

namespace kal::online {
namespace {

bool sharedDevice(unsigned letter) { return letter == 'M' || letter == 'K'; }

// A user function's sheet has the window id of its block's id less 9899.
constexpr int kUserFuncSheetOffset = 9899;

class WatchSet {
public:
    explicit WatchSet(CFBDDoc& doc) : mr_Doc(doc) {}

    // The block goes in unless another block already carries its device.
    void add(CZNTBlockItem* block)
    {
        if (!block)
            return;
        if (block->IsA() == TypeCode::UserFunc) {
            addSheet(block->mfi_GetId() - kUserFuncSheetOffset);
            return;
        }
        const auto device = std::make_pair(block->mfui_GetDeviceLetter(), block->mfui_GetDeviceNo());
        if (mC_Devices.count(device))
            return;
        mC_Devices.insert(device);
        mC_Ids.insert(block->mfi_GetId());
    }

    void addSheet(int wndId)
    {
        if (!mC_Sheets.insert(wndId).second)
            return;
        for (const auto& e : *mr_Doc.mf_GetBlockItemsMap()) {
            CZNTBlockItem* b = e.value;
            if (!b || b->mfi_GetWndId() != wndId)
                continue;
            const unsigned letter = b->mfui_GetDeviceLetter();
            // A sheet's own inputs and outputs are the user function's pins.
            if (letter != 'I' && letter != 'O')
                add(b);
        }
    }

    std::vector<int> ids() const { return {mC_Ids.begin(), mC_Ids.end()}; }

private:
    CFBDDoc& mr_Doc;
    std::set<std::pair<unsigned, unsigned>> mC_Devices;
    std::set<int> mC_Ids;
    std::set<int> mC_Sheets;
};

bool isShownInSchematic(const CZNTBlockItem& block, const CZNTDoc* schematic)
{
    if (!schematic)
        return false;
    const unsigned letter = block.mfui_GetDeviceLetter();
    const CZNTBlockItem* other = sharedDevice(letter) ? schematic->mfpC_GetBlockItem(letter, block.mfui_GetDeviceNo())
                                                      : schematic->mfpC_GetBlockItem(block.mfi_GetId());
    return other && other->mfb_IsShownForMonitor();
}

bool isWatched(const CZNTBlockItem& block, const CZNTDoc* schematic)
{
    if (block.mfb_IsShownForMonitor() || block.IsA() == TypeCode::ControlDisplay)
        return true;
    if (block.IsA() == TypeCode::Display && block.mfi_GetWndId() == CFBDDoc::kDispManagerWndId)
        return true;
    return isShownInSchematic(block, schematic);
}

} // namespace

std::vector<int> WatchedBlockIds(CFBDDoc& doc)
{
    WatchSet set(doc);
    const CZNTDoc* schematic = doc.mfpC_GetPartnerDoc();
    for (const auto& e : *doc.mf_GetBlockItemsMap()) {
        CZNTBlockItem* block = e.value;
        if (!block)
            continue;
        if (block->IsA() == TypeCode::UserFunc) {
            // What feeds a user function, and what it holds, whether or not
            // the function is in sight: its sheet's window and the states of
            // its pins show them.
            for (int pin = 0; pin < block->mfi_GetNoOfPins(); ++pin)
                if (CZNTPin* p = block->mfpC_GetPinObj(pin); p && p->mfb_IsInputPin())
                    set.add(block->mfpC_GetConnectBlk(pin));
            set.add(block);
        } else if (isWatched(*block, schematic)) {
            set.add(block);
        }
    }
    // The source of a visible wire shows its value on the wire.
    for (const auto& e : doc.mf_GetConnectItemsMap())
        if (e.value && e.value->mfb_IsVisible())
            set.add(doc.mfpC_GetBlockItem(e.value->mfi_GetFromId()));
    return set.ids();
}

} // namespace kal::online
