#pragma once
// How an imported diagram block gives the wizard its parameters, per block
// type, as a list of values in the order of the type's wizard kind. The
// logic blocks' readers are built in; block folders whose blocks the wizard
// imports add theirs.
#include <QtGlobal>
#include <functional>
#include <vector>

class CZNTBlockItem;

namespace kal::wizard {

using BlockValueReader = std::function<bool(const CZNTBlockItem* block, std::vector<qint64>& values)>;

void SetBlockValueReader(int blockType, BlockValueReader reader);
// FALSE when the type has no reader or the block is not of its class.
bool ReadBlockValues(const CZNTBlockItem* block, std::vector<qint64>& values);

} // namespace kal::wizard
