#pragma once
// The resize zones of a sheet's rectangle: its right edge, bottom edge and
// bottom-right corner, three document units wide.
#include "model/docrect.h"
#include "model/viewservices.h"

#include <QPoint>

#include <cstdlib>

// Handle of the zone under `p` (4 right edge, 5 corner, 6 bottom edge, 0
// none) and the cursor that shows it.
inline int mfi_ResizeZoneAt(const DocRect& rect, QPoint p, ZNTCursor& cursor)
{
    const int x = p.x(), y = p.y();
    cursor = ZNTCursor::Arrow;
    if (std::abs(y - rect.bottom) <= 3 && std::abs(x - rect.right) <= 3) {
        cursor = ZNTCursor::SizeNWSE;
        return 5;
    }
    if (rect.top < y && y < rect.bottom + 3 && std::abs(x - rect.right) <= 3) {
        cursor = ZNTCursor::SizeWE;
        return 4;
    }
    if (rect.left <= x && x <= rect.right - 3 && rect.bottom - 3 < y && y < rect.bottom + 3) {
        cursor = ZNTCursor::SizeNS;
        return 6;
    }
    return 0;
}

// The same, showing the zone's cursor in `view` when the point is on one.
inline int mfi_ShowResizeZoneAt(const DocRect& rect, QPoint p, CZNTViewServices* view)
{
    ZNTCursor cursor = ZNTCursor::Arrow;
    const int handle = mfi_ResizeZoneAt(rect, p, cursor);
    if (view && handle)
        view->mf_SetCursor(cursor);
    return handle;
}

// Where the hand has put the pointer of a resize drag, in document units:
// `doc` is the point under the pointer now, `pressOrigin` the view's scroll
// origin at the press. The side follows the pointer and stops where the
// pointer stops, however far the view scrolled to show it.
inline QPoint mfC_HandPoint(const CZNTViewServices& view, QPoint doc, QPoint pressOrigin)
{
    return doc - (view.mfC_ScrollOrigin() - pressOrigin);
}

// `rect` with the side of `handle` (4 right edge, 5 corner, 6 bottom edge)
// moved to `p`; FALSE for any other handle.
inline bool mfb_MoveResizeZone(DocRect& rect, int handle, QPoint p)
{
    switch (handle) {
    case 4: rect.right = p.x(); return true;
    case 5: rect.right = p.x(); rect.bottom = p.y(); return true;
    case 6: rect.bottom = p.y(); return true;
    default: return false;
    }
}
