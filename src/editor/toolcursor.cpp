#include "editor/toolcursor.h"

#include "editor/fbdview.h"
#include "editor/hmiview.h"
#include "editor/viewcommands.h"

namespace kal::editor {

ZNTCursor ToolCursorOf(const CZNTView& view)
{
    const int tool = CZNTView::mi_EditMode;
    if (const auto* fbd = qobject_cast<const CFBDView*>(&view)) {
        // Palette items, wires and comments; a pin-to-pin wire waits for its
        // second click.
        const bool armed = tool == 1 || tool == 2 || tool == 7 || fbd->mfb_IsPinWireMode();
        return armed ? ZNTCursor::Cross : ZNTCursor::Arrow;
    }
    if (qobject_cast<const CHMIView*>(&view)) {
        switch (tool) {
        case 1: return CZNTView::mi_PaletteId == viewcmd::kUserFuncPalette ? ZNTCursor::Arrow : ZNTCursor::Cross;
        case 3: case 4: case 5: case 7: return ZNTCursor::Cross;
        default: return ZNTCursor::Arrow;
        }
    }
    return ZNTCursor::Arrow;
}

void ShowToolCursor(CZNTView& view)
{
    view.mf_SetCursor(ToolCursorOf(view));
}

} // namespace kal::editor
