/*
 * Lets a view pick its tool cursor, then sets it on that view.
 */
#include "editor/toolcursor.h"

#include "editor/zntview.h"

namespace kal::editor {

ZNTCursor ToolCursorOf(const CZNTView& view)
{
    return view.mfe_ToolCursor();
}

void ShowToolCursor(CZNTView& view)
{
    view.mf_SetCursor(ToolCursorOf(view));
}

} // namespace kal::editor
