#pragma once
// The view of the schematic picture: its base rectangle and the items on it,
// with the drawing tools (rectangle, oval, line, comment), selection, the
// rubber band, keyboard moves and clicks on the running program.
#include "editor/zntview.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CHMIDoc;
class CZNTBlockItem;
class QTimer;
class CZNTImageLibrary;

// What one paste keeps while it takes its objects one by one.
struct ZNTPasteRun {
    bool fromFbd = false;
    // Copied in another running copy of the program.
    bool foreign = false;
    // The numbers ran out: the rest is not pasted.
    bool ended = false;
    // Messages shown once a paste.
    std::set<unsigned> shown;
};

class CHMIView : public CZNTView {
    Q_OBJECT
public:
    explicit CHMIView(CHMIDoc* doc, QWidget* parent = nullptr);
    ~CHMIView() override;

    CZNTImageLibrary* mfpC_GetImageLibrary() const { return mpC_ImageLibrary.get(); }
    // Ungroup: the images holding selected objects are dissolved; their
    // members stay where they are.
    void OnUngroup();
    // The image file dialog with its preview; empty when cancelled.
    static QString mfs_AskImageFile(QWidget* parent, const QString& folder);

    unsigned IsA() const override { return 202; }
    int mfi_GetCurWndId() const override { return -1; }
    CZNTDrawObj* mfpC_HitTest(QPoint doc) const override;
    std::vector<CZNTDrawObj*> mfC_DragHeld() const override;
    ZNTCursor mfe_ToolCursor() const override;
    CHMIDoc* mfpC_GetHmiDoc() const;

    void OnInitialUpdate() override;
    void mf_FitScrollToBase() override;

    bool mfb_IsCommandEnabled(int id, bool& checked) const override;

    // A document point on the grid: only points over the base rectangle's
    // horizontal span (left exclusive, right inclusive) snap.
    QPoint mfC_SnapPoint(QPoint doc) const;
    // Every signal, block, shape, embedded object and comment meeting the
    // client rectangle joins the selection.
    void mf_SelectInRect(const DocRect& clientRect);
    void mf_SelectAll();
    // Moves the selection one unit; `key` 0 left, 1 right, 2 up, 3 down.
    // Each object stops 17 units inside the base rectangle.
    void mf_MoveSelectionByKey(int key);
    // Escape: a shape being drawn goes, a drag goes back, the rubber band
    // ends.
    void mf_CancelMouseAction();
    bool mfb_IsRubberBanding() const { return mfp_InFlight<ZNTRubberBand>() != nullptr; }
    // The context menu for a client point: NULL off the base rectangle; the
    // caller shows and frees it.
    QMenu* mfpC_PrepareContextMenu(QPoint client);
    // The parameter command: the dialog of the one selected item (while
    // running, of the item at the menu point).
    void OnOpenParams();
    // The current-value dialog of the timer or counter at the menu point,
    // while running.
    void OnChangeCurrentValue();

    // Insert > Object: a file chosen with "As link" or not lands at the
    // grid spacing point (15, 15 without grid) as an embedded object.
    void OnInsertObject();
    // Insert > LCD picture; a second one is refused.
    void OnInsertSpecLCDImg();
    // Copy, cut and paste through the clipboard format the FBD view shares.
    bool mfb_CanCopy() const;
    bool mfb_CanPaste() const;
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Pastes clipboard bytes; FALSE when nothing was taken.
    bool mfb_PasteData(const QByteArray& bytes);

    // Pen width and colours given to new shapes.
    int mi_PenWidth = 1;
    unsigned mui_LineColor = 0;
    unsigned mui_FillColor = 0xC0C0C0;
    // The colour dialog: FALSE when cancelled, else the chosen colour
    // (0x00BBGGRR). Tests replace it.

protected:
    bool mfb_RunCommand(int id) override;
    void OnDraw(QPainter& painter, const DocRect& docClip) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double click opens the dialog of the item under it; while running
    // a signal is forced instead.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPoint mfC_DocPoint(const QMouseEvent* event) const;
    // A double click at a document point (flags 0x8: Ctrl held).
    void mf_DoubleClickAt(QPoint doc, unsigned flags);
    void OnLButtonDown(unsigned flags, QPoint client);
    void OnMouseMove(unsigned flags, QPoint client);
    void OnLButtonUp(unsigned flags, QPoint client);
    void mf_ReleaseAt(unsigned flags, QPoint doc);
    // A gesture in flight ends as a command ends it.
    void mf_GiveUpGesture() override;
    void mf_EndDragGivenUp(ZNTObjectDrags* drags) override;
    void mf_SelectPress(unsigned flags, QPoint doc, QPoint snapped);
    void mf_ShapePress(QPoint snapped);
    // The shape being drawn follows the pointer by its end handle.
    void mf_ShapeMove(unsigned flags, QPoint snapped);
    void mf_CommentPress(QPoint doc);
    // The comment put down at the press joins the schematic.
    void mf_CommentRelease();
    // The comment chosen from the context menu goes to the menu point.
    void mf_CommentAtMenuPoint();
    // A new comment in `r`, none of the schematic's yet.
    std::unique_ptr<CZNTComment> mfpC_NewComment(const DocRect& r) const;
    // The new comment joins the schematic under its own id, recorded for
    // undo, and marks the program.
    CZNTComment* mfpC_AddNewComment(CHMIDoc* hmi, std::unique_ptr<CZNTComment> comment);
    void mf_SelectMove(unsigned flags, QPoint doc, QPoint snapped);
    void mf_SelectRelease(unsigned flags, QPoint doc);
    void mf_ShapeRelease(QPoint snapped);
    void mf_PlacePress(unsigned flags, QPoint p);
    void mf_PlaceLinkSignal(unsigned flags, QPoint p, bool output);
    CZNTBlockItem* mfpC_MakePaletteItem(QPoint p, unsigned letter, unsigned number);
    bool mfb_HoldPlacedItem(CZNTBlockItem* item, int id, unsigned numberedBy);
    bool mfb_PutInPlaced(ZNTPlacing& placing);
    void mf_EndPlacing();
    // TRUE when the frame has room at `p` for the armed item; otherwise the
    // placing ends after the message the end of a move would show.
    bool mfb_PlacingHasRoom(QPoint p);
    void mf_PlaceRelease(unsigned flags, QPoint doc);
    // A signal, block or comment pulled across the sheet's edge leaves the
    // window as a drag.
    bool mfb_PulledOut(const CZNTDrawObj* obj) const;
    void mf_RecordGroupPress(ZNTSelectionMove& move) const;
    void mf_ReplaceGroupMembers(bool sentBack);
    bool mfb_ReadClipboardObjects(const QByteArray& bytes, bool& fromFbd, bool& foreign);
    void mf_OrderPastedObjects(const std::vector<CZNTDrawObj*>& list);
    int mfi_GetLowestBottom() const;
    int mfi_PasteDistance() const;
    void mf_OffsetPastedObject(CZNTDrawObj* obj, int distance);
    void mf_MoveSelectionTo(QPoint topLeft);
    bool mfb_FitPastedObject(CZNTDrawObj* obj);
    bool mfb_PasteObject(CZNTDrawObj* obj, ZNTPasteRun& run);
    void mf_RegroupPasted(const std::vector<CZNTDrawObj*>& inserted);
    bool mfb_PasteItem(CZNTBlockItem* block, ZNTPasteRun& run);
    bool mfb_AddPastedItem(CZNTBlockItem* block, int id);
    bool mfb_AddSpecialOutput(CZNTBlockItem* block);
    bool mfb_AddLinkSignal(CZNTBlockItem* block);
    bool mfb_CheckPartnerItem(CZNTBlockItem* block) const;
    bool mfb_InsertOwnItem(CZNTBlockItem* block, ZNTPasteRun& run);
    bool mfb_InsertForeignItem(CZNTBlockItem* block, ZNTPasteRun& run);
    bool mfb_InsertForeignSignal(CZNTBlockItem* sig);
    void mf_RunningPress(QPoint doc);
    void mf_RunningRelease(QPoint doc);
    // FALSE for a block the release found unmoved: its end of move is not run.
    bool mfb_ReleaseEndsMove(const CZNTDrawObj* obj);
    void mf_GrowBaseToSelection();
    // TRUE when a group member outside the sheet took its groups back.
    bool mfb_SendGroupsBack();
    void mf_DrawGroupHandles(QPainter& painter) const;
    bool mfb_PickColor(unsigned& color);
    void mf_SetPenWidth(int width);
    void mf_SetShapeColor(bool line);

    // Document point of the last press.
    QPoint mC_PressPoint;
    // 1 when the last context menu offers the parameter command.
    int mb_ParamAllowed = 0;
    // 1 when the last context menu, while running, lay on a timer or
    // counter the FBD program holds.
    int mb_CurValAllowed = 0;
    // 1 after a copy or paste, 0 after Select All or the rubber band; it
    // travels with copied data.
    int mb_CopiedFlag = 1;
    // 0 while a paste runs.
    int mb_NotPasting = 1;
    std::unique_ptr<CZNTImageLibrary> mpC_ImageLibrary;
    QTimer* mpC_ClickTimer = nullptr;
    int mi_ClickObjectId = -1;
};
