#pragma once
// The sheet of the schematic picture: a filled rectangle behind every other
// object of the schematic document. The user resizes it by dragging its
// right edge, bottom edge or bottom-right corner; it never gets smaller than
// what lies on it. Its record is the shape's.
#include "model/shape.h"

class CHMIDoc;

class CZNTHmiBaseRect : public CZNTRect {
    KAL_DECLARE_SERIAL(CZNTHmiBaseRect)
public:
    static constexpr unsigned kDefaultFill = 0xFFFF80;
    static constexpr int kMinRight = 301;
    static constexpr int kMinBottom = 251;
    static constexpr int kScrollLimit = 30000;

    CZNTHmiBaseRect();
    CZNTHmiBaseRect(const DocRect& rect, CZNTDoc* doc);

    void mf_Draw(ZNTPaintContext& dc) override;
    void mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view) override;
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;

    // Resize zone under a document point (4 right edge, 5 corner, 6 bottom
    // edge, 0 none); sets the cursor and the on-edge flag.
    int mfi_HitTestEdge(CZNTViewServices* view, QPoint point);
    bool mfb_IsOnResizeEdge() const { return mb_OnEdge != 0; }
    // The edge a press took, until the release (0: none); under the
    // pointer while the button is up.
    int mfi_GetTrackHandle() const { return mi_FrameHandle; }
    // The smallest right and bottom edges that keep the schematic's objects
    // on the sheet.
    void mf_GetMinSize(int& minRight, int& minBottom) const;
    // Scroll sizes and positions after a resize by `handle`.
    void mf_AdjustScrollToBase(CZNTViewServices* view, int handle);

private:
    int mb_OnEdge = 0;
    int mi_FrameHandle = 0;
};
