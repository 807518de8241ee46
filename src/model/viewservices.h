#pragma once
// What drawing objects and documents ask of a view. The editors' views
// implement it; tests use a scripted fake.
#include "model/docrect.h"

#include <QPoint>
#include <QSize>

class CZNTDoc;
class CZNTDrawObj;
struct ZNTObjectDrag;

enum class ZNTCursor { Arrow, SizeNWSE, SizeNS, SizeNESW, SizeWE, Cross };

class CZNTViewServices {
public:
    virtual ~CZNTViewServices() = default;

    virtual CZNTDoc* mfpC_GetViewDocument() const = 0;

    // Unit conversion between document points and points of the window:
    // the view's zoom and its scroll position apply.
    virtual QPoint mfC_DocToDevice(QPoint p) const = 0;
    virtual QPoint mfC_DeviceToDoc(QPoint p) const = 0;
    // A size at the view's zoom, wherever the view is scrolled.
    QSize mfC_DocSizeToDevice(QSize doc) const
    {
        const QPoint size = mfC_DocToDevice(QPoint(doc.width(), doc.height())) - mfC_DocToDevice(QPoint(0, 0));
        return {size.x(), size.y()};
    }

    // The point of the sheet at the window's top-left corner, where the view
    // is scrolled to. A drag that scrolls the view to follow what it drags
    // moves the sheet under a pointer the hand holds still: the difference of
    // two origins is how far, and is no move of the hand.
    QPoint mfC_ScrollOrigin() const { return mfC_DeviceToDoc(QPoint(0, 0)); }

    // Repainting.
    virtual void mf_InvalidateDocRect(const DocRect& rect) = 0;
    virtual void mf_InvalidateAll() = 0;
    virtual void mfi_InvalidateObj(CZNTDrawObj* obj) = 0;
    // While the document is taken apart for code generation the view keeps
    // showing the picture it had (TRUE); the end of the hold repaints it.
    virtual void mf_HoldPicture(bool hold) = 0;

    // Selection and undo.
    virtual int mfi_GetSelectedCount() const = 0;
    virtual void mf_Deselect(CZNTDrawObj* obj) = 0;
    virtual void mf_DeselectAll() = 0;
    virtual void mf_ClearUndoBuffer() = 0;
    // The step the view's undo store holds, 0 when it holds none; a step
    // recorded or played back takes a new number, an emptying none. Two
    // readings tell whether an edit left a step of its own there.
    virtual unsigned mfu_StandingUndoStep() const = 0;
    // TRUE when the undo store holds a deleted user-function block.
    virtual bool mfb_IsUserFuncInUndo() const = 0;
    // A removed object goes to the view's undo store, which owns it from
    // then on; a view without one frees it.
    virtual void mf_SaveDeletedForUndo(CZNTDrawObj* obj);
    // The moving flag an object sets when the whole selection moves.
    virtual void mf_SetMovingFlag(bool moving) = 0;
    virtual bool mfb_GetMovingFlag() const = 0;
    // TRUE when the view has just refused a drop with its own message.
    virtual bool mfb_DropRejected() const = 0;
    // A pasted or dropped item was re-keyed (the view's map of pasted ids).
    virtual void mf_PastedIdChanged(int oldId, int newId) = 0;
    // A removed item carried wires (the view drops what it knew of them).
    virtual void mf_WiredItemRemoved(int id) = 0;

    // Scrolling: the position is the scroll bars' (pixels of the zoomed
    // picture), the sizes are those of the zoomed picture.
    virtual QPoint mfC_GetScrollPos() const = 0;
    virtual void mf_SetScrollPos(QPoint pos) = 0;
    virtual void mf_SetScrollSizes(QSize deviceSize) = 0;
    virtual DocRect mfC_GetClientDocRect() const = 0;
    virtual QSize mfC_GetClientDeviceSize() const = 0;

    // Mouse capture and cursor.
    virtual void mf_SetCapture() = 0;
    virtual void mf_ReleaseCapture() = 0;
    virtual bool mfb_HasCapture() const = 0;
    virtual void mf_SetCursor(ZNTCursor cursor) = 0;

    // An object's drag by the mouse: the gesture in flight holds the drag
    // of each object its press took, until the release. A press begins the
    // object's drag anew; its moves and its release find it. Null where the
    // gesture in flight drags no object (none in flight, a rubber band, a
    // placing), or, to find, not this one.
    virtual ZNTObjectDrag* mfp_BeginDrag(const CZNTDrawObj* obj) = 0;
    virtual ZNTObjectDrag* mfp_DragOf(const CZNTDrawObj* obj) = 0;
};
