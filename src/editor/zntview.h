#pragma once
// The common scrolling view of the FBD and schematic editors: selection,
// zoom and the conversion between device pixels and document units, the
// repaint areas of objects and the scroll sizes. The derived views draw.
#include "editor/gestureholder.h"
#include "editor/viewgesture.h"
#include "editor/viewgeometry.h"
#include "model/editguard.h"
#include "model/grid.h"
#include "model/viewservices.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CZNTDoc;
class CZNTEditState;
class CZNTEditorHost;
class CZNTUndoBuffer;
class CZNTConnect;
class CZNTBlockItem;
class CFBDWnd;
class QMenu;
class QMimeData;
class CZNTComment;
class CFBDDoc;

// TRUE for the function blocks (not user functions, signals, wires,
// comments or frames).
bool IsFunctionBlock(const CZNTDrawObj* obj);
class CZNTDrawObj;
class CZNTViewDialogs;
class QPainter;

class CZNTView : public QAbstractScrollArea, public CZNTViewServices, public CZNTGestureHolder {
    Q_OBJECT
public:
    explicit CZNTView(CZNTDoc* doc, QWidget* parent = nullptr);
    ~CZNTView() override;

    virtual unsigned IsA() const { return 0; }
    virtual int mfi_GetCurWndId() const { return 0; }
    CZNTDoc* GetDocument() const { return mp_Doc; }
    // The document is going away before the view: the view forgets it.
    virtual void mf_DetachDocument();

    // ---- selection (the list never owns its objects)
    int mfi_SelectObj(CZNTDrawObj* obj, bool add);
    void mf_DeselectObj(CZNTDrawObj* obj);
    bool IsSelected(const CZNTDrawObj* obj) const;
    void mf_GetSelection(std::vector<CZNTDrawObj*>& list) const { list = mC_SelectionList; }
    const std::vector<CZNTDrawObj*>& mfC_Selection() const { return mC_SelectionList; }

    // ---- zoom and units
    void mf_SetZoom(int index);
    // Returns 0 when the extents already have these values.
    int mf_SetScale(int vx, int vy, int wx, int wy);
    // The zoom step 0..6 the view is drawn at; -1 for any other scale.
    int mfi_GetZoomIndex() const;
    int mfi_GetZoomPercent() const { return mC_ViewportExt.width() * 100 / std::max(1, mC_WindowExt.width()); }
    kal::editor::ZNTViewMapping mfC_Mapping() const;
    void mf_ClientToDoc(QPoint& p) const;
    void mf_ClientToDoc(DocRect& r) const;
    void mf_DocToClient(QPoint& p) const;
    void mf_DocToClient(DocRect& r) const;

    // ---- scrolling
    void mf_SetScrollSizes(QSize deviceSize) override;
    QSize mfC_GetScrollSize() const { return mC_ScrollSize; }
    virtual void mf_FitScrollToBase() {}
    virtual void OnInitialUpdate();
    // Zoom box and main window text follow the view being activated.
    virtual void OnActivateView(bool activate);
    // The window text the main frame shows for this view's program.
    QString mfC_MainWindowText() const;

    // Arms a palette id for placing (the series the controller belongs to
    // may refuse it).
    void OnPaletteCommand(int id);

    // Runs a command of this view; FALSE when the view does not handle it.
    // What the command did to the program and to the undo stores is settled
    // as one edit (`ZNTEditGuard`).
    bool mfb_OnCommand(int id);
    virtual bool mfb_IsCommandEnabled(int id, bool& checked) const;
    // The Edit menu's undo, clipboard, search and alignment commands
    // (editcommands.cpp); FALSE for any other command.
    bool mfb_OnEditCommand(int id);
    bool mfb_EditCommandState(int id, bool& enabled, bool& checked) const;

    // ---- grid and context help
    void OnGrid();
    void OnShowGrid();
    // The dialogs of the view's program (grid spacing, icons, alignment,
    // colours, files); null, after saying so, when it has none.
    CZNTViewDialogs* mfp_Dialogs() const;
    // The main window as the view's program sees it (zoom box, title,
    // palettes); null when the program has no window.
    CZNTEditorHost* mfp_EditorHost() const;
    // The view's program is edited: neither simulated nor monitored.
    bool mfb_IsEditMode() const;
    // Help context of an object kind (0x10000 + the command that inserts
    // it), -1 for kinds without one.
    static int mfi_GetHelpIdOfType(unsigned typeCode);
    // Help context of the object under a client point, -1 for none.
    int mfi_GetHelpIdAtPoint(QPoint clientPoint) const;

    // Draws the visible part into `painter` (device pixels of the viewport).
    void mf_Render(QPainter& painter, const QRect& deviceClip);

    // ---- CZNTViewServices
    CZNTDoc* mfpC_GetViewDocument() const override { return mp_Doc; }
    QPoint mfC_DocToDevice(QPoint p) const override { return mfC_Mapping().mfC_DocToDevice(p); }
    QPoint mfC_DeviceToDoc(QPoint p) const override { return mfC_Mapping().mfC_DeviceToDoc(p); }
    void mf_InvalidateDocRect(const DocRect& rect) override;
    void mf_InvalidateAll() override;
    void mf_HoldPicture(bool hold) override;
    void mfi_InvalidateObj(CZNTDrawObj* obj) override;
    int mfi_GetSelectedCount() const override { return int(mC_SelectionList.size()); }
    void mf_Deselect(CZNTDrawObj* obj) override { mf_DeselectObj(obj); }
    void mf_DeselectAll() override { mfi_SelectObj(nullptr, false); }
    void mf_ClearUndoBuffer() override;
    // Empties this view's store for the step an edit is about to record
    // there: the store holds one step, and the guard, which sees only whole
    // edits, cannot part the step before from the new one.
    void mf_StartUndoStep() { mf_ClearUndoBuffer(); }
    unsigned mfu_StandingUndoStep() const override;
    // Counts every touch of the undo store, an emptying included.
    unsigned mfu_UndoRevision() const;
    // The object a placing in flight puts in at its release, which the
    // view paints meanwhile; null when none is in flight.
    CZNTBlockItem* mfpC_PlacedPreview() const
    {
        const ZNTPlacing* placing = std::get_if<ZNTPlacing>(&mC_InFlight);
        return placing ? placing->preview.get() : nullptr;
    }
    // Runs `edit` as one edit of the program: a change it made without
    // recording a step empties the stores of all the program's views, a
    // step it recorded without a change is dropped.
    void mf_RunGuarded(ZNTEditName name, const std::function<void()>& edit);
    bool mfb_IsUserFuncInUndo() const override;
    void mf_SaveDeletedForUndo(CZNTDrawObj* obj) override;
    void mf_SetMovingFlag(bool moving) override { mb_Moving = moving; }
    bool mfb_GetMovingFlag() const override { return mb_Moving; }
    bool mfb_DropRejected() const override;
    void mf_PastedIdChanged(int, int) override {}
    void mf_WiredItemRemoved(int) override {}
    QPoint mfC_GetScrollPos() const override;
    void mf_SetScrollPos(QPoint pos) override;
    DocRect mfC_GetClientDocRect() const override;
    QSize mfC_GetClientDeviceSize() const override { return viewport()->size(); }
    void mf_SetCapture() override;
    void mf_ReleaseCapture() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool mfb_HasCapture() const override { return mb_Capture; }
    void mf_SetCursor(ZNTCursor cursor) override;
    ZNTObjectDrag* mfp_BeginDrag(const CZNTDrawObj* obj) override;
    ZNTObjectDrag* mfp_DragOf(const CZNTDrawObj* obj) override;
    // The cursor of the tool now taken up over this view: the cross where
    // the next click places or draws something, the arrow otherwise.
    virtual ZNTCursor mfe_ToolCursor() const { return ZNTCursor::Arrow; }

    // The device rectangle repainted for an object (tests read it).
    DocRect mfC_InvalidationRectOf(const CZNTDrawObj* obj) const;
    // The last area handed to the repaint (device pixels).
    QRect mfC_LastInvalidated() const { return mC_LastInvalidated; }

    // Tells the word inputs a wire feeds that it was made (`connected`) or
    // removed: its own end and the ends of its branches on its sheet. Each
    // (block id, pin) told is added to `told` when one is given.
    void mf_TellWordInputs(CZNTConnect* wire, bool connected, std::vector<std::pair<int, int>>* told = nullptr);
    // The inputs told of a removal learn that their wire is back.
    void mf_TellNotedInputs(const std::vector<std::pair<int, int>>& told);

    // ---- display-manager cells that show a block's value
    // Cells showing `old` show `replacement` (connect 1) or nothing (0).
    static void mf_RelinkDisplayManagerDPs(CZNTBlockItem* old, CZNTBlockItem* replacement, int connect);
    // Cells naming a device without a value kind get the device's default.
    static void mf_ConnectDisplayManagerDPs(CZNTBlockItem* block);

    // ---- the editing context menu: built for a document point and the
    // object there; records the insert mode of the next insert command.
    // The caller owns the menu, which belongs to no window: it may be let go
    // before or after the view, shown or not.
    QMenu* mfpC_CreateContextMenu(QPoint docPoint, CZNTDrawObj* hit);
    QPoint mC_MenuPoint;
    int mb_InsertAtMenuPoint = 0;
    int mb_InsertOnWire = 0;
    int mb_ChangeFunction = 0;

    // ---- blocks and gates from the menus of either editor (placemenu.cpp,
    // changefunction.cpp): the command arms the kind, and the block goes to
    // the menu point, into the wire there, in place of the selected block or
    // to the next click.
    static int mfi_PaletteIdOfInsertCommand(int commandId);
    // How far above the frame's bottom a new block's corner must stay.
    static int mfi_PlacingAllowance(int paletteId);
    void OnInsertFunction(int commandId);
    bool mfb_IsPlaceAtOnce();
    void PlacingBlockitem();
    // Snaps a block's top-left corner to the grid; also the menu point.
    void mf_GridTopLeft(QPoint& p);
    // The block factory: a new object of the armed palette kind at (x, y),
    // not yet in the document; the counts and height serve user functions.
    virtual CZNTDrawObj* mfpC_CreateBlockItem(int x, int y, unsigned letter, unsigned number, int bitInputs,
                                              int wordInputs, int bitOutputs, int wordOutputs, int height);
    // The object under a document point of the sheet or picture shown.
    virtual CZNTDrawObj* mfpC_HitTest(QPoint doc) const { return nullptr; }
    // What a drag in this view holds: the selection and the frame, whose
    // handles a press may take.
    virtual std::vector<CZNTDrawObj*> mfC_DragHeld() const { return mC_SelectionList; }
    // Each moved object scrolls itself into sight; with several moved at
    // once they would pull the view apart, and the pointer, which the next
    // step reads through the scroll position, with it. Only the object
    // under the pointer (`doc`) scrolls the view then, from `scrollBefore`.
    void mf_ScrollToPointedObject(QPoint scrollBefore, QPoint doc);
    // The view scrolled to keep the dragged selection in sight since its
    // scroll origin was `origin`: the sheet moved under a pointer the hand
    // held still, and the selection's drag points follow it (by whole grid
    // steps on the grid, which keeps the objects on it), so the scrolling
    // does not carry the objects on.
    void mf_SelectionFollowsScroll(QPoint origin);

    // ---- Delete: the selection leaves the document as one undo step.
    void OnEditDelete();
    // Adds every block and wire of sheet `wndId` (and of the sheets of user
    // functions on it) to the head of the selection.
    void mf_SelectSheetContents(int wndId);
    // 1 (usual): Delete leaves vacant and sub-sheet pin signals alone.
    int mb_ProtectFixedItems = 1;

    // ---- undo recording
    CZNTUndoBuffer* mfpC_GetUndoBuffer() const { return mpC_UndoBuffer.get(); }

    // ---- objects of the display manager
    // A control display (kind 1) or a display block of screen `cdp` (kind
    // 2) numbered `number`, off every sheet; not yet in the document. NULL
    // for any other kind.
    virtual CZNTBlockItem* mfpC_CreateCDPOrDPObj(unsigned letter, unsigned number, int unused, int kind,
                                                 CZNTView* caller, unsigned cdp);
    // At the end of a move: the selection's moved objects are recorded as
    // moved when one of them moved (a wire met before any moved object
    // records nothing, and leaves the store empty). A drag's moves are
    // those its objects' drags made; a command tells the moves it made
    // (`moves`; an object not listed stayed).
    void mf_SaveMoveForUndo();
    void mf_SaveMovesForUndo(const std::map<const CZNTDrawObj*, ZNTObjectMove>& moves);
    // ---- undo playback: Edit Undo and Redo and their menu states
    void OnEditUndo();
    void OnEditRedo();
    bool mfb_CanEditUndo() const;
    bool mfb_CanEditRedo() const;
    // ---- alignment of the selection on its last object (alignment.cpp)
    void OnAlign();
    // 0 left, 1 right, 2 top, 3 bottom; 1 when the alignment ran.
    int mfi_Align(int edge);
    int mfi_AlignLeft() { return mfi_Align(0); }
    int mfi_AlignRight() { return mfi_Align(1); }
    int mfi_AlignTop() { return mfi_Align(2); }
    int mfi_AlignBottom() { return mfi_Align(3); }
    int mb_AlignDlgOpen = 0;
    // ---- find and renumber (findcommands.cpp)
    void OnFindByComment();
    void OnFindByNumber();
    void OnRenumber();
    void OnSetIconSet(int set);
    void OnReplaceSignals();

    // ---- the gesture in flight: a wire following the pointer, a drag, a
    // rubber band, a placing press, a shape or comment being drawn. Every
    // command ends it before it acts: it is given up as Escape gives it up
    // (the wire tool held down stays armed). The moves and the release of a
    // press given up do nothing more.
    void mf_EndGesture();
    void mf_EndGestureFromOutside() override;

    // The tool, the armed palette id and the drag under way: one for the
    // whole program, shared by both editors.
    CZNTEditState& mfr_EditState() const { return mr_Edit; }
    // The grid of the view's program, switched in one editor for all; the
    // view's own once it has left its document.
    CZNTGrid& mfr_Grid();
    const CZNTGrid& mfr_Grid() const;

    // ---- drag and drop between windows (dragdrop.cpp)
    // Drags the one selected object out of this window; returns the
    // selection count.
    int mfi_DragObject(CZNTDrawObj* obj, unsigned flags, QPoint point);
    // Takes dropped objects (owned by the call) at a client point.
    int mfi_InsertDropped(std::vector<CZNTDrawObj*>& list, QPoint devicePoint, Qt::DropAction effect);
    int mfi_MakeCommentOf(CZNTDrawObj* obj);
    void mf_CopyDroppedObject(CZNTBlockItem* dropped);
    QPoint mC_DragPos;
    QSize mC_DragSize;
    std::map<int, CZNTBlockItem*> mC_DroppedBlockMap;

protected:
    // The commands both editors answer, run inside the guard.
    virtual bool mfb_RunCommand(int id);
    // Menu placing and change of function.
    virtual void mf_InsertBlkItemonWire() {}
    bool mfb_OutsideFrameMargins(QPoint p) const;
    void mf_EndMenuPlacing(bool keepMenuPoint);
    void mf_ChangeFunction(CZNTBlockItem* block, CZNTBlockItem* old);
    void mf_PlaceLike(CZNTBlockItem* block, const CZNTBlockItem* old);
    bool mfb_SwapInBlock(CZNTBlockItem* block, CZNTBlockItem* old);
    void mf_TellWordInputsOfNewBlock(CZNTBlockItem* block);
    // Paints the document part inside `docClip`; the painter is mapped to
    // document units.
    virtual void OnDraw(QPainter& painter, const DocRect& docClip) {}
    // A device rectangle OnDraw covers with an opaque fill of its own: the
    // white background is not painted under it first. Empty for none.
    virtual QRect mfC_OpaqueDeviceRect() const { return {}; }

    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mf_PaintDragFeedback(QPainter& painter) const;

    void mf_UpdateScrollBars();

private:
    // The paste offsets of both documents after the grid was turned on
    // with these spacings.
    void mf_FitGridPasteOffsets(int horz, int vert);
    bool mfb_AlignSignalsAllowed(int edge, const CZNTDrawObj* reference) const;
    CZNTView* mfpC_ViewForMatch(CZNTBlockItem* block, std::set<int>& opened);
    void mf_SelectMatches(const std::function<bool(const CZNTBlockItem*)>& matches, bool checkFirst,
                          unsigned controlDisplay, unsigned displayBlock, unsigned nothing);
    bool mfb_TakeUserFuncSheets();
    void mf_DeleteObject(CZNTDrawObj* obj);
    void mf_DeleteBlock(CZNTBlockItem* block);
    void mf_FreeSlotOf(CZNTBlockItem* block);
    void mf_DeleteWire(CZNTConnect* wire);
    CFBDWnd* mfpC_SheetOf(const CZNTDrawObj* obj) const;
    void mf_ResetPasteOffsets();
    enum class ZNTDropResult { Taken, Copied, Refused, Discarded, Stop };
    void mf_FinishMoveOut();
    void mf_ReleaseMovedObject(CZNTDrawObj* obj);
    Qt::DropAction mfe_KeyEffect(Qt::KeyboardModifiers keys) const;
    Qt::DropAction mfe_DropEffect(Qt::KeyboardModifiers keys, QPoint devicePoint) const;
    QRect mfC_DragOutline(QPoint devicePoint) const;
    void mf_DrawDragFeedback(QPoint devicePoint);
    void mf_FreeDragObjects();
    DocRect mfC_DropBaseRect() const;
    QPoint mfC_DropPoint(QPoint devicePoint) const;
    void mf_PlaceDropped(CZNTDrawObj* obj, QPoint devicePoint) const;
    static ZNTDropResult mfe_Refuse(unsigned message);
    bool mfb_NewMarkerId(CZNTBlockItem* block) const;
    ZNTDropResult mfe_DropIntoFbd(CZNTBlockItem* block, int sourceSheet, bool copy);
    ZNTDropResult mfe_DropIntoSchematic(CZNTBlockItem* block, bool copy);
    ZNTDropResult mfe_DropComment(CZNTComment* comment, int sourceSheet, bool copy);
    // The dragged objects read once when a drag enters; the outline drawn.
    std::vector<CZNTDrawObj*> mC_DragObjects;
    // Those of them that came wired out of their window.
    std::set<const CZNTDrawObj*> mC_DragWired;
    QRect mC_DragFeedback;

protected:
    virtual void mf_GiveUpGesture() {}
    // A menu opened or another window activated takes the mouse: the view
    // gives up what it was doing with the mouse there as a command would
    // (`mf_EndGestureFromOutside`); the release that follows does nothing.
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Called at a press and at its release; TRUE at a release when the
    // press was given up (the release then does nothing more). A press
    // that finds no gesture in flight begins one: TRUE then.
    bool mfb_PressBegins();
    bool mfb_PressEnds();
    // The end of a release: the press is over, and so is a move or a
    // frame's drag it began that the release did not end itself; then the
    // gesture may end (`mf_GestureMayEnd`).
    void mf_ReleaseSettles();
    // After the press of the Place tool.
    void mf_PlacingPressed();
    // The press of a placing hands over the object it made, numbered as it
    // will be (from `numberedBy`'s next number, when not 0): the view shows
    // it until the release puts it in. FALSE, the object deleted, when no
    // placing is in flight.
    bool mfb_HoldPlaced(CZNTBlockItem* made, unsigned numberedBy, ZNTPlacingEnds ends, CZNTFbdIoRect* slot = nullptr);
    // At the release, the object takes the number its press showed; FALSE
    // (after a message, nothing taken) when that is no longer the next one.
    bool mfb_TakePlacedNumber(unsigned numberedBy, const CZNTBlockItem& made);
    // The gesture is one edit, from the press that began it (a wire drawn
    // from pin to pin: to its second click) to its end: once none is in
    // flight any more, the guard settles what it did. Called at the end of
    // a release, of Escape and of a gesture ended by a command.
    void mf_GestureMayEnd();
    // What the gesture did was all taken back (a wire given up): the
    // program is as unchanged as its press found it.
    void mf_GestureLeftNothing();
    // The gesture this view has in flight, of kind `Kind`; null when none
    // of that kind is.
    template <class Kind>
    Kind* mfp_InFlight()
    {
        return std::get_if<Kind>(&mC_InFlight);
    }
    template <class Kind>
    const Kind* mfp_InFlight() const
    {
        return std::get_if<Kind>(&mC_InFlight);
    }
    bool mfb_AnyInFlight() const { return !std::holds_alternative<std::monostate>(mC_InFlight); }
    // The press in flight was handed to the selection's objects: its
    // release ends their move.
    bool mfb_SelectionPressed() const
    {
        const ZNTSelectionMove* move = mfp_InFlight<ZNTSelectionMove>();
        return move && move->selectionPressed;
    }
    // The drags of the objects the gesture in flight took; null where it
    // drags none.
    ZNTObjectDrags* mfp_InFlightDrags() { return mfp_DragsOf(mC_InFlight); }
    // The kind that takes over the press in flight (a frame's or a slot's
    // drag) takes over its drags.
    template <class Kind>
    void mf_HandOverInFlight(Kind kind)
    {
        if (ZNTObjectDrags* drags = mfp_InFlightDrags())
            kind.drags = std::move(*drags);
        mf_BeginInFlight(std::move(kind));
    }
    // The selection's moves, each as `moveOf` tells it, as one undo step.
    void mf_RecordMoves(const std::function<ZNTObjectMove(const CZNTDrawObj*)>& moveOf);
    void mf_BeginInFlight(ZNTViewGesture gesture)
    {
        mC_InFlight = std::move(gesture);
        if (mo_Gesture)
            mo_Gesture->mf_NoteGestureKind(int(mC_InFlight.index()));
    }
    // The gesture ends finished: what it held is handed to its release.
    ZNTViewGesture mfC_FinishInFlight() { return std::exchange(mC_InFlight, {}); }
    // The gesture ends given up, whatever ended it: what its press found
    // goes back, the press record's program state included.
    void mf_GiveUpInFlight();
    // What the press of the gesture in flight found; null when none is in
    // flight or its kind keeps no record.
    ZNTDragStart* mfp_PressRecord() { return mfp_PressRecordOf(mC_InFlight); }
    // The press's record ends with the objects the view holds
    // (`ZNTDragStart::mfb_End`); FALSE without one.
    bool mfb_EndPressRecord();
    // What a gesture given up made or showed of itself goes: a drag's
    // objects end their drag, a shape or a wire being drawn goes, a rubber
    // band's outline goes. Each view ends them its own way (a plain view
    // has nothing to end).
    void mf_TakeBackInFlight(ZNTViewGesture& given);
    // `drags`: those of the gesture given up, null where it dragged none.
    virtual void mf_EndDragGivenUp(ZNTObjectDrags* /*drags*/) {}
    // The picture of a new shape or comment goes: given up, or added to
    // the program, which draws it from then on.
    void mf_ErasePreview(const CZNTDrawObj& preview);
    virtual void mf_DropDrawnWire(CZNTConnect* /*wire*/, bool /*pinWire*/) {}
    // The program goes back as the gesture's press found it.
    void mf_PutBackPressFound(ZNTViewGesture& given);
    // What a gesture shows over the picture (a rubber band).
    void mf_PaintInFlight(QPainter& painter) const;
    // What a gesture draws outside the program (an object being placed, a
    // shape or comment being drawn, a wire), drawn last with the view's
    // own objects.
    void mf_DrawInFlight(ZNTPaintContext& dc) const;

    CZNTDoc* mp_Doc = nullptr;
    // The program's interaction state, or the view's own when its document
    // has no services that hold one.
    std::unique_ptr<CZNTEditState> mp_OwnEditState;
    CZNTEditState& mr_Edit;
    CZNTGrid mC_OwnGrid;
    // The gesture under way, as the guard of one edit.
    std::optional<ZNTEditGuard> mo_Gesture;
    // What the gesture under way holds, by its kind.
    ZNTViewGesture mC_InFlight;
    // The press was given up by a command: its moves and release are ignored.
    bool mb_PressGivenUp = false;
    // 1 while a mouse handler runs: a message box it opens, or a window
    // its release opens (a new function's sheet), takes the focus without
    // ending the gesture.
    int mb_InMouseHandler = 0;
    std::unique_ptr<CZNTUndoBuffer> mpC_UndoBuffer;
    std::vector<CZNTDrawObj*> mC_SelectionList;
    // Document point of the last press.
    QPoint mC_ClickPoint;
    QSize mC_ViewportExt{100, 100};
    QSize mC_WindowExt{100, 100};
    QSize mC_ScrollSize{0, 0};
    QRect mC_LastInvalidated;
    bool mb_Moving = false;
    bool mb_Capture = false;
    // The picture shown while the document is taken apart for code
    // generation, and how many holds are open.
    QPixmap mC_HeldPicture;
    int mi_Holds = 0;
};
