#pragma once
// Items by block type, and the wizard half of the logic blocks' source
// reader: a block of the document takes its values from a wizard item.
#include <QtGlobal>

class CWizBlockItem;
struct ZNTSourceValues;

// A new item of the kind whose block type is `type` (the signal to the gain); null for
// block types the wizard does not handle.
CWizBlockItem* CreateItemForBlockType(int type);
// The block type of an item kind code (2001..2012); 0 for other codes.
int BlockTypeOfItemKind(int kind);
// A new item of an item kind code (2001..2012); null for other codes.
CWizBlockItem* CreateItemOfKind(int kind);

namespace kal::wizard {
// The item's values in its kind's order (the Boolean item: its expression
// and the rules it hands over); FALSE for an item without values.
bool ReadItemValues(const CWizBlockItem* item, ZNTSourceValues& out);
} // namespace kal::wizard
