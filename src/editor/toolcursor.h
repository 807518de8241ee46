#pragma once
// The cursor of the tool now taken up (the edit tool is one for the whole
// program): the cross over a view where the next click places something,
// the arrow for the select tool.
#include "model/viewservices.h"

class CZNTView;

namespace kal::editor {

ZNTCursor ToolCursorOf(const CZNTView& view);
// Shows it at once: a tool taken up or put down with the pointer resting on
// the sheet does not wait for the pointer to move.
void ShowToolCursor(CZNTView& view);

} // namespace kal::editor
