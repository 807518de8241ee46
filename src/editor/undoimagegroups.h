#pragma once
// The schematic's images while Undo and Redo take objects out and bring
// them back: Delete dissolves an image, its members keep its number, and a
// playback that brings them back puts them together again.
class CZNTView;

namespace kal::editor {

// After an undo or redo in the schematic view: an image that lost a member
// goes; members brought back that were in one image form a new one.
void mf_SettleImageGroups(CZNTView* view);

} // namespace kal::editor
