#pragma once
// What every logic block is to the program: a block device ('B') with its
// number, device type 0, and the name of its icon.
#include "model/blockitem.h"

namespace kal::logic {

// For the blocks' constructors: they call it before any pin exists, so
// setting the device has no wires to follow it.
inline void SetLogicBlockIdentity(CZNTBlockItem* block, const QByteArray& iconName, unsigned number)
{
    block->mf_SetIconName(iconName);
    block->mf_SetDeviceInfo('B', number);
    block->mf_SetDeviceType(0);
}

} // namespace kal::logic
