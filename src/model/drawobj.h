#pragma once
// Base of everything that lies on a sheet or on the schematic picture:
// position rectangle, id, sheet number, owning document, resize handles,
// mouse tracking and the common record.
#include "model/docrect.h"
#include "platform/archive.h"

#include <QPoint>

class CZNTDoc;
struct CZNTGrid;
class CZNTViewServices;
struct ZNTObjectDrag;
class ZNTObjectDrags;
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
    // The drags of the gesture in flight: an object dragged is drawn as its
    // outline.
    const ZNTObjectDrags* drags = nullptr;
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
    // The handles, unless the gesture painted drags the object.
    void mf_DrawHandles(const ZNTPaintContext& dc) const;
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
    // A move or resize in progress is given up: the object goes back to
    // where the press found it (`drag`, which the gesture holds).
    virtual void mf_CancelMove(CZNTViewServices* view, ZNTObjectDrag& drag);
    bool mfb_IsTakenOut() const { return mb_TakenOut != 0; }
    void mf_SetTakenOut(bool on) { mb_TakenOut = on ? 1 : 0; }

protected:
    // Invalidates the object's present area in the view (or in every view).
    void mf_InvalidateIn(CZNTViewServices* view) const;
    // The drag of this object the view's gesture holds: begun anew by a
    // press, found by the moves and the release. Null where none.
    ZNTObjectDrag* mfp_BeginDragIn(CZNTViewServices* view) const;
    ZNTObjectDrag* mfp_DragIn(CZNTViewServices* view) const;
    // The same at a release, where an object no press took (a new one, one
    // a Shift click left selected) has `untaken`: a drag that went nowhere.
    ZNTObjectDrag& mfr_DragIn(CZNTViewServices* view, ZNTObjectDrag& untaken) const;
    // TRUE when the gesture `dc` is painted for drags the object: it is
    // drawn as its outline.
    bool mfb_IsDraggedIn(const ZNTPaintContext& dc) const;

    // ---- mouse tracking of the schematic's shapes and embedded objects
    // Press: a handle when at most one object is selected, else a move;
    // the press point and, on the grid, the corner are remembered in the
    // drag it begins (null where the gesture drags nothing).
    ZNTObjectDrag* mfp_TrackPress(CZNTViewServices* view, QPoint point);
    // With the button up, shows the cursor of the handle under the point;
    // the drag once the pressed mouse has left the point it went down on.
    ZNTObjectDrag* mfp_StartMouseDrag(CZNTViewServices* view, const QPoint& point);
    // Move: drags the handle or moves the object (the first move on the
    // grid only puts its corner on the grid).
    void mf_TrackMove(CZNTViewServices* view, ZNTObjectDrag& drag, QPoint point);
    // Release outside the base rectangle: the object goes back where the
    // press found it (a group member is left to its group). TRUE when it
    // was outside.
    bool mfb_TrackSendBack(CZNTViewServices* view, ZNTObjectDrag& drag);
    void mf_RestoreScrollPos(CZNTViewServices* view, const ZNTObjectDrag& drag);

    int mi_ObjectId = 0;
    int mi_WndId = 0;
    DocRect mC_Rect;
    CZNTDoc* mp_Doc = nullptr;
    int mb_TakenOut = 0;
    int mi_ImageGroup = -1;
};

// Nearest multiple of `spacing`, halves rounded up.
int mfi_SnapToGrid(int value, int spacing);
