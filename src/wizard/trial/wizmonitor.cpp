/*
 * Builds the list of monitor records for a circuit, one per item and in the map's order, from each
 * item's kind and device.
 */
#include "wizard/trial/wizmonitor.h"

#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizfactory.h"
#include "wizard/model/wizmap.h"
#include "wizard/trial/encodewizsim.h"

using namespace kal::link;

std::vector<ZNTMonitorItem> WizMonitorItems(const CWizMapWWToOb& items)
{
    std::vector<ZNTMonitorItem> records;
    for (CWizBlockItem* item : static_cast<const CWizBlockItemMap&>(items).Items()) {
        ZNTMonitorItem record;
        // A signal item of any device type but the bit's watches a word.
        record.kind = item ? MonitorKindOfEditorType(unsigned(BlockTypeOfItemKind(item->IsA())),
                                                     item->GetDeviceType() != 0 ? 1 : 0)
                           : MONITOR_NO_KIND;
        unsigned letter = 0, number = 0;
        // A null item already has no kind, so the short circuit keeps GetDeviceInfo from being
        // called on it.
        if (record.kind == MONITOR_NO_KIND || !item->GetDeviceInfo(letter, number)) {
            record.kind = MONITOR_NO_KIND;
        } else {
            record.key = GetWizObjectId(letter, number);
            record.letter = int(letter);
            record.number = int(number);
        }
        // Added even without a kind, so the positions match the items.
        records.push_back(record);
    }
    return records;
}
