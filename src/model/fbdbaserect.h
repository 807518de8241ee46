#pragma once
// The frame of a sheet (its base rectangle): the drawing area the user
// widens or lengthens by dragging its right edge, bottom edge or
// bottom-right corner. It cannot shrink past the slots and objects it holds,
// and the output slots follow its right edge.
#include "model/shape.h"

class CFBDWnd;
class CZNTFbdIoRect;

class CZNTFbdBaseRect : public CZNTRect {
    KAL_DECLARE_SERIAL(CZNTFbdBaseRect)
public:
    static constexpr int kMinRight = 342;
    static constexpr int kPackedFirstTop = 72;
    static constexpr int kScrollLimit = 30000;

    CZNTFbdBaseRect();
    CZNTFbdBaseRect(const DocRect& rect, CZNTDoc* doc);

    unsigned IsA() const override { return 501; }
    void mf_Draw(ZNTPaintContext& dc) override;
    void mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view) override;
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;

    // Handle under a document point (4 right edge, 5 corner, 6 bottom edge,
    // 0 none); also becomes the tracked handle and sets the cursor.
    int mfi_GetFrameHandle(QPoint point, CZNTViewServices* view);
    int mfi_GetDragHandle() const { return mi_FrameHandle; }
    void mf_ResetDragHandle() { mi_FrameHandle = 0; }
    void mf_MoveIoRects(CZNTViewServices* view, const DocRect& old, int handle);
    void mf_RedrawOutputWires();
    // Raises the two limits so that the sheet's objects stay inside.
    void mf_GetMinFrameSize(int& minBottom, int& minRight) const;
    void mf_ScrollToFrame(CZNTViewServices* view, int handle);
    // Top a slot would have packed under its predecessor.
    static int mfi_GetPackedSlotTop(const CZNTFbdIoRect* previous);
    // The slot's item goes around the slot and its wires follow.
    void mf_MoveSlotItem(CZNTFbdIoRect* slot, CZNTViewServices* view);
    // The item of a slot the user drags goes around the slot; its wires
    // follow as those of a dragged block do.
    void mf_MoveDraggedSlotItem(CZNTFbdIoRect* slot);

private:
    CFBDWnd* mfpC_Sheet() const;

    // The handle under the pointer (the one a press took, until the
    // release): while there is one, the view leaves the cursor to the frame.
    int mi_FrameHandle = 0;
};
