#pragma once
// The parameter-editing flow every block with a parameter dialog follows on
// a double click: the dialog, the offline copy of the entries, the online
// change with its restore on refusal, and the finishing steps. Each block
// states its particulars in a ZNTParamEditRules.
#include "blocks/logic/paramdialogs.h"

#include <functional>
#include <vector>

class CZNTBlockItem;

struct ZNTParamEditRules {
    int dialogId = 0;
    // Word-input and Boolean blocks need the wires: message 13189 in the
    // schematic document.
    bool refuseInSchematic = false;
    // Online: entries equal to the block's send nothing.
    bool skipUnchanged = false;
    // Alternate and shift: nothing goes to the controller.
    bool sendsOnline = true;
    // The alternate and shift dialogs have no show-monitor check box.
    bool takesMonitorFlag = true;
    // The Boolean block and the time switch show the used memory in edit mode.
    bool showsUsedMemory = false;
    // Indexes of the values an online change takes from the dialog (the
    // others keep the block's); empty: all of them.
    std::vector<int> onlineValues;
    std::function<ZNTBlockParams()> get;
    std::function<void(const ZNTBlockParams&)> set;
    // The Boolean block hands the operator style to its dialog and back;
    // after OK a block may also settle the entries before they are used.
    std::function<void(ZNTParamDialogData&)> beforeDialog;
    std::function<void(ZNTParamDialogData&)> afterOk;
};

namespace kal::logic {

// The double click. The block's parameters as they were when the dialog
// opened are noted first: a refused online change puts exactly those back,
// whatever the dialog stored in the block on its OK.
void RunParamEdit(CZNTBlockItem* block, const ZNTParamEditRules& rules);

// The common case: the dialog edits the block's own parameters, those of
// its mf_GetParams and mf_SetParams.
template <class Block>
void RunOwnParamEdit(Block* block, ZNTParamEditRules rules)
{
    rules.get = [block] { return block->mf_GetParams(); };
    rules.set = [block](const ZNTBlockParams& p) { block->mf_SetParams(p); };
    RunParamEdit(block, rules);
}

// Rules of the timers with a dialog per series whose last parameter is the
// time unit (delay, one-shot, flicker): online, the first series' dialog
// sends only changed entries and leaves the unit as it is; the second
// series' dialog sends every entry. The series is that of `block`'s program.
ZNTParamEditRules SeriesTimerEditRules(const CZNTBlockItem* block, int firstSeriesDialog, int secondSeriesDialog,
                                        int valueCount);

// The views' change-current-value command: the block types it serves build
// their plain parameter dialog and run its change-current-value handler.
// The schematic view serves fewer types. FALSE for any other type.
bool ChangeCurrentValueCommand(CZNTBlockItem* block, bool fbdView);

} // namespace kal::logic
