#pragma once
// The wizard's trial run watches its items: one monitor record per item,
// keyed by the object id its simulator object was given.
#include "linkbox/monitorrecords.h"

#include <vector>

class CWizMapWWToOb;

// The records the link is to ask for, one per item in the map's order; an
// item without a record kind or a device is named with no kind.
std::vector<ZNTMonitorItem> WizMonitorItems(const CWizMapWWToOb& items);
