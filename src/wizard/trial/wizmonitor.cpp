// The wizard's trial run watches its items: one monitor record per item, keyed
// by the object id its simulator object was given.
#include "linkbox/linkbox.h"

#include "linkbox/monitorrecords.h"
#include "wizard/trial/encodewizsim.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizmap.h"

using namespace kal::link;

int CLinkbox::SetMonitorBlocks(const CWizMapWWToOb& items, CMonInfoMap** map)
{
    if (map)
        *map = nullptr;
    RemoveAllMonitorInfo(m_MonInfoMap);
    int result = 0;
    for (CWizBlockItem* item : static_cast<const CWizBlockItemMap&>(items).Items()) {
        const int kind = item ? MonitorKindOfWizardType(unsigned(item->IsA()), int(item->GetDeviceType()))
                              : MONITOR_NO_KIND;
        unsigned letter = 0, number = 0;
        if (kind == MONITOR_NO_KIND || !item->GetDeviceInfo(letter, number)) {
            result = -2;
            continue;
        }
        mf_AddMonitorRecord(GetWizObjectId(letter, number), kind, int(letter), int(number));
    }
    if (map)
        *map = &m_MonInfoMap;
    return result;
}
