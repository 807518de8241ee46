#pragma once
// What the FBD and schematic windows' pastes share: the token that tells
// data copied in this running program from data of another one, and the
// check against the partner window's item of the same number.
#include <QtGlobal>

class CZNTDoc;
class CZNTBlockItem;
class CZNTDrawObj;

namespace kal::editor {

// This running program's token: its process id mixed with its start time,
// so two programs differ and one keeps its value.
quint32 mfui_InstanceId();

// TRUE unless the partner document holds, under the item's id, a block
// that is neither equal to it nor a vacant signal; otherwise message 32941
// names the item and FALSE.
bool mfb_CheckPartnerItem(CZNTDoc* doc, CZNTBlockItem* item);

// Moves an object's rectangle by (dx, dy), as a paste places its objects.
void MoveObjectBy(CZNTDrawObj* obj, int dx, int dy);

} // namespace kal::editor
