#pragma once
// Base of everything that lies on a sheet or on the schematic picture:
// position rectangle, id, sheet number, owning document, resize handles,
// mouse tracking and the common record.
#include "model/docrect.h"
#include "platform/archive.h"

#include <QPoint>

#include <utility>

class CZNTDoc;
struct CZNTGrid;
class CZNTViewServices;
class QPainter;
enum class ZNTCursor;

// What a painter is used for: the screen, or a printed page.
struct ZNTPaintContext {
    QPainter* painter = nullptr;
    bool printing = false;
    DocRect visibleRect{-1000000, -1000000, 1000000, 1000000}; // document units
    // The print option: sheet frames filled with their base colour rather
    // than outlined.
    bool printBaseColor = false;
};

class CZNTDrawObj : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZNTDrawObj)
public:
    CZNTDrawObj();
    CZNTDrawObj(const DocRect& rect, CZNTDoc* doc);
    ~CZNTDrawObj() override;

    void Serialize(kal::platform::Archive& ar) override;

    virtual unsigned IsA() const { return 203; }
    virtual int mfi_GetHandleCount() const { return 8; }
    virtual QPoint mfC_GetHandle(int n) const;
    // Handle n (1..8 clockwise from the top-left corner) of a rectangle.
    static QPoint mfC_HandleOfRect(const DocRect& rect, int n);
    virtual void mf_Draw(ZNTPaintContext& dc);
    virtual bool mfb_Intersects(const DocRect& rect);
    virtual void mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view);
    virtual void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point);
    virtual void mf_TestDevice() {}
    virtual void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point);
    virtual void OnLButtonDblClk(unsigned flags) {}
    virtual void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point);
    virtual void mf_Remove();
    virtual int mfi_HitTest(QPoint point, CZNTViewServices* view);
    virtual ZNTCursor mfps_GetHandleCursor(int n) const;
    virtual DocRect mfC_GetHandleRect(int n, CZNTViewServices* view) const;
    virtual bool mfb_IsOutOfBaseRect() const;
    virtual bool mfb_IsSameObj(const CZNTDrawObj* other, bool withRect) const;

    // Moves or resizes; a rectangle narrower or lower than 5 gets 5.
    void mf_MoveTo(const DocRect& rect, CZNTViewServices* view);
    void mf_InvalidateAllViews();
    void mf_DrawHandles(QPainter* painter) const;
    void mf_RestoreScrollPos(CZNTViewServices* view);
    void mf_ScrollIntoView(CZNTViewServices* view);
    int mfi_GetEdge(int edge) const;
    DocRect mfC_GetAlignedRect(int edge, int coord) const;

    // The base rectangle of the object's sheet.
    DocRect mfC_GetSheetBaseRect() const;
    // The grid of the object's program; outside a document, a new
    // program's grid.
    const CZNTGrid& mfr_Grid() const;

    int mfi_GetId() const { return mi_ObjectId; }
    void mf_SetId(int id) { mi_ObjectId = id; }
    int mfi_GetWndId() const { return mi_WndId; }
    void mf_SetWndId(int id) { mi_WndId = id; }
    const DocRect& mfC_GetRect() const { return mC_Rect; }
    void mf_SetRect(const DocRect& rect) { mC_Rect = rect; }
    CZNTDoc* mfpC_GetDocument() const { return mp_Doc; }
    void mf_SetDocument(CZNTDoc* doc) { mp_Doc = doc; }
    // The controller series of the object's program (0 first, 1 second); an
    // object outside a program takes the first series' form.
    int mfi_Series() const;
    // The run state of the object's program: an object outside any
    // document is edited.
    bool mfb_IsEditMode() const;
    bool mfb_IsSimulating() const;
    bool mfb_IsMonitoring() const;
    int mfi_GetImageGroup() const { return mi_ImageGroup; }
    void mf_SetImageGroup(int group) { mi_ImageGroup = group; }
    bool mfb_IsDragging() const { return mb_Dragging != 0; }
    // TRUE when the pointer left the point where the last press took the
    // object (its two drag points differ).
    bool mfb_HasMoved() const { return mC_DownPoint != mC_LastPoint; }
    // The two drag points (where the press took the object, where the
    // pointer is now) and the resize flag; undo swaps the points to play a
    // move back and forth.
    QPoint mfC_GetDownPoint() const { return mC_DownPoint; }
    QPoint mfC_GetLastPoint() const { return mC_LastPoint; }
    void mf_SwapDragPoints() { std::swap(mC_DownPoint, mC_LastPoint); }
    // A move made by a command (alignment): undo plays it back like a drag;
    // undo also gives back the points (and resize flag) a move left.
    void mf_SetDragPoints(QPoint down, QPoint last, bool resized = false)
    {
        mC_DownPoint = down;
        mC_LastPoint = last;
        mb_HandleMoved = resized ? 1 : 0;
    }
    bool mfb_WasResized() const { return mb_HandleMoved != 0; }
    // The rectangle as it was when a press took one of its handles: undoing
    // the resize puts it back so, wherever in the handle's hit area the
    // press landed and whichever way the drag turned the rectangle.
    DocRect mfC_GetPressRect() const { return mC_PressRect; }
    // A step that moved the object by `moved` where the pointer went from
    // the last point to `point` (the first step on the grid only snaps it):
    // the press point shifts by the difference, so the drag points keep
    // spanning the move the object really made, which Undo plays back.
    void mf_NoteOwnStep(QPoint point, QPoint moved) { mC_DownPoint += point - mC_LastPoint - moved; }
    // The view scrolled by `shift` (document units) under the pointer of a
    // drag to keep what it drags in sight: both drag points follow the sheet,
    // so the next step counts from where the pointer points now, and the
    // scrolling does not carry the object on.
    void mf_ScrolledUnderPointer(QPoint shift)
    {
        mC_DownPoint += shift;
        mC_LastPoint += shift;
    }
    // A press takes the object at `point`: both drag points start there.
    void mf_NotePress(QPoint point)
    {
        mC_DownPoint = mC_LastPoint = point;
        mb_PointerLeft = 0;
    }
    // TRUE once the pressed pointer has left the press point. A move onto
    // the press point alone changes nothing, but once the pointer has been
    // away, the step back onto it must be followed like any other.
    bool mfb_PointerLeftPress(QPoint point)
    {
        if (point != mC_DownPoint)
            mb_PointerLeft = 1;
        return mb_PointerLeft != 0;
    }
    // A move or resize in progress is given up: the object goes back to
    // where the press found it.
    virtual void mf_CancelMove(CZNTViewServices* view);
    void mf_SetDragging(bool on) { mb_Dragging = on ? 1 : 0; }
    int mfi_GetTrackHandle() const { return mi_TrackHandle; }
    bool mfb_IsTakenOut() const { return mb_TakenOut != 0; }
    void mf_SetTakenOut(bool on) { mb_TakenOut = on ? 1 : 0; }

protected:
    // Invalidates the object's present area in the view (or in every view).
    void mf_InvalidateIn(CZNTViewServices* view) const;

    // ---- mouse tracking of the schematic's shapes and embedded objects
    // Press: a handle when at most one object is selected, else a move;
    // the press point and, on the grid, the corner are remembered.
    void mf_TrackPress(CZNTViewServices* view, QPoint point);
    // With the button up, shows the cursor of the handle under the point;
    // true once the pressed mouse has left the point it went down on.
    bool mfb_StartMouseDrag(CZNTViewServices* view, const QPoint& point);
    // Move: drags the handle or moves the object (the first move on the
    // grid only puts its corner on the grid). FALSE when nothing moved.
    bool mfb_TrackMove(CZNTViewServices* view, QPoint point);
    // Release outside the base rectangle: the object goes back where the
    // press found it (a group member is left to its group). TRUE when it
    // was outside.
    bool mfb_TrackSendBack(CZNTViewServices* view);

    int mi_TrackHandle = 0;
    int mb_Dragging = 0;
    int mi_SavedScrollX = 0;
    int mi_SavedScrollY = 0;
    int mi_ObjectId = 0;
    int mi_WndId = 0;
    DocRect mC_Rect;
    CZNTDoc* mp_Doc = nullptr;
    QPoint mC_LastPoint;
    QPoint mC_DownPoint;
    int mb_HandleMoved = 0;
    QPoint mC_DownCorner;
    DocRect mC_PressRect;
    int mb_SnapPending = 0;
    int mb_PointerLeft = 0;
    int mb_TakenOut = 0;
    int mi_ImageGroup = -1;
};

// Nearest multiple of `spacing`, halves rounded up.
int mfi_SnapToGrid(int value, int spacing);
