#pragma once
// The editing view of one FBD sheet (the main sheet or a sub-sheet): the
// sheet binding, its scroll sizes and the drawing of the sheet in its fixed
// order: base rectangle, title block, display-manager button, I/O slots,
// grid dots, comments, blocks and signals, wires.
#include "editor/gridpattern.h"
#include "editor/zntview.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>

#include <functional>
#include <memory>
#include <set>

class CFBDWnd;
class CZNTBlockItem;
class CZNTConnect;
class CFBDDoc;
class CZNTFbdIoRect;
class CZNTFbdHost;
class QTimer;

class CFBDView : public CZNTView {
    Q_OBJECT
public:
    // `doc` is the program's FBD document (a document that is an FBD host).
    CFBDView(CZNTDoc* doc, int wndId, QWidget* parent = nullptr);
    ~CFBDView() override;

    unsigned IsA() const override { return 201; }
    int mfi_GetCurWndId() const override { return mi_CurWndId; }
    CZNTFbdHost* mfpC_GetFbdHost() const;

    // Binds the view to a sheet of its document; returns the sheet.
    CFBDWnd* mfpC_SetFbdWnd(int wndId);
    // The sheet was destroyed: the view never touches it again.
    void mf_DetachFbdWnd();
    void mf_DetachDocument() override;
    CFBDWnd* mfpC_GetCurFbdWnd() const { return mb_FbdWndDetached ? nullptr : mpC_CurFbdWnd; }

    ZNTCursor mfe_ToolCursor() const override;
    void OnInitialUpdate() override;
    // A wire begun from a pin and not yet ended is dropped when another
    // window takes over: its second click would land on another sheet.
    void OnActivateView(bool activate) override;
    void mf_FitScrollToBase() override;

    // Rectangle of the display-manager button (main sheet, second series).
    DocRect mfC_DispMgrButton() const { return mC_DispMgrButton; }
    // A double click at `doc` on the display-manager button opens the
    // display manager; TRUE when it was there.
    bool mfb_OpenDisplayManagerAt(QPoint doc);

    bool mfb_IsCommandEnabled(int id, bool& checked) const override;
    void OnWireTool();
    void OnEditSelectAll();
    void OnLButtonDblClk(unsigned flags, QPoint point);
    void OnInsertComment();
    // Parameter dialog of the selected object (editing) or of the object
    // under the last context menu (running).
    void OnOpenParamDialog();
    void OnChangeCurrentValue();
    // On a sub-sheet: the pins and comment of its user function.
    void OnChangeUserFuncPins();
    void OnBaseRectColor();
    // The blocks framed by the rubber band become a new user function.
    void OnMakeUserFunc();
    // Running: the object under the last context menu has a current value
    // to change, a parameter dialog to open.
    int mb_CanChangeCurVal = 0;
    int mb_CanOpenParams = 0;
    // The context menu for a client point, or NULL off the sheet; the
    // caller shows and frees it.
    QMenu* mfpC_PrepareContextMenu(QPoint client);

    // ---- mouse editing (client device points; flags: 4 Shift, 8 Ctrl)
    static constexpr unsigned kShift = 4;
    static constexpr unsigned kControl = 8;
    void OnLButtonDown(unsigned flags, QPoint point);
    void OnMouseMove(unsigned flags, QPoint point);
    void OnLButtonUp(unsigned flags, QPoint point);
    // Selects the sheet's blocks and comments that a client rectangle
    // touches, and remembers its centre for a user function made from them.
    void mf_SelectInRect(const DocRect& clientRect);
    // A document point on the sheet's grid while snapping is on.
    QPoint mfC_SnapPoint(QPoint doc) const;
    // While the program runs: a signal (or the signal in a slot) is forced
    // at once; returns 1 when a device was operated.
    int mfi_TestDeviceAt(CZNTDrawObj* obj);
    // Escape: the wire being drawn, a rubber band, a move or an armed tool
    // is given up.
    void mf_CancelMouseAction();
    // The wire being drawn is given up (its id goes back).
    // An unfinished pin-to-pin wire is given up.
    void mf_DiscardPinWire(CZNTConnect* wire);
    bool mfb_IsPinWireMode() const { return mfp_InFlight<ZNTPinWire>() != nullptr; }
    bool mfb_IsRubberBanding() const { return mfp_InFlight<ZNTRubberBand>() != nullptr; }
    // The wire a gesture in flight draws, not yet one of the sheet's; null
    // when none is.
    CZNTConnect* mfpC_WireBeingDrawn() const;
    bool mfb_IsClickTimerRunning() const;

    // A block of the armed kind goes into the wire under the menu point.
    void mf_InsertBlkItemonWire() override;
    void OnControllerType(int type);
    bool mfb_PulledOut(const CZNTDrawObj* obj, const DocRect& base) const;

    // The block factory: a new object of the armed palette kind at (x, y),
    // not yet in the document; the counts and height serve user functions.
    CZNTDrawObj* mfpC_CreateBlockItem(int x, int y, unsigned letter, unsigned number, int bitInputs, int wordInputs,
                                      int bitOutputs, int wordOutputs, int height) override;

    // ---- copy, cut and paste (fbdpaste.cpp, pastesupport.cpp)
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    bool mfb_CanCopy() const;
    bool mfb_CanPaste() const;
    // The bytes a copy puts on the clipboard.
    QByteArray mfC_CopyData();
    // Pastes clipboard bytes; FALSE when nothing was pasted.
    bool mfb_PasteData(const QByteArray& bytes);
    int mfi_CountCopiedBlocks(int& userFuncs) const;
    void mf_CollectPasteWires();
    // Re-routes every wire at a pin of a selected block that moved (after
    // alignment, which tells which did); the wires of blocks already in
    // line stay as they run.
    void mf_RedrawSelectionWires(const std::function<bool(const CZNTDrawObj*)>& moved);
    int mfi_GetSelectionTop() const;
    int mfi_GetSelectionTopOfKind() const;
    int mfi_GetBlocksBottom() const;
    int mfi_GetSheetBottom() const;
    void mf_MoveSelectionToPastePoint(int top, bool intoSlot);
    void mf_ShiftPastedObject(CZNTDrawObj* obj, int distance);
    void mf_SortPastedObjects(const std::vector<CZNTDrawObj*>& list);
    void mf_SetPastedObject(int id, CZNTBlockItem* obj) { mC_PasteMap[id] = obj; }
    // Empties the stored reference behind a word-input pin when it names a
    // source: a constant 0, the divisor of a division block 1.
    static void mf_ClearWordInputSource(CZNTBlockItem* block, int pin);
    static void mf_MakeFreeSignalPins(CZNTBlockItem* sig);
    bool mfb_CheckPartnerConflict(CZNTBlockItem* obj) const;
    // 1: the next paste goes below the diagram; 0: to mC_ActionPoint.
    int mb_PasteAtOffset = 1;
    int mi_PasteDocKind = 101;
    QHash<int, CZNTBlockItem*> mC_PasteMap;
    std::vector<CZNTConnect*> mC_PasteWires;
    std::vector<CZNTDrawObj*> mC_CopyList;
    // A random token of this running program, and the one the clipboard
    // data carried: data from another instance follows other rules.
    static quint32 mui_OwnThreadId;
    static inline quint32 mui_ClipThreadId = 0;
    // ---- user functions and the library: the bar's buttons, registering,
    // export and import, and placing a registered function.
    bool mfb_UserFuncCommand(int id);
    bool mfb_UserFuncCommandState(int id, bool& enabled, bool& checked) const;
    void OnNewUserFuncButton();
    void OnRegisterButton();
    void OnRegisterUserFunc();
    void mf_RunLibraryOperation(int operation);
    int mb_RegButtonDown = 0;
    int mb_CanRegisterUF = 0;

    int mi_NewUFPosX = 0;
    int mi_NewUFPosY = 0;
    int mb_RubberBandSelection = 0;

protected:
    bool mfb_RunCommand(int id) override;
    void OnDraw(QPainter& painter, const DocRect& docClip) override;
    QRect mfC_OpaqueDeviceRect() const override;
    void mf_DrawDispMgrPicture(QPainter& painter) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void mf_SelectPress(unsigned flags, QPoint doc, QPoint snapped);
    // The comment tool's press puts a new comment down at `doc`, which its
    // release adds to the sheet.
    void mf_CommentPress(QPoint doc);
    void mf_CommentRelease();
    // A new comment at `doc`, none of the sheet's yet; null, the tool put
    // down, where the frame has no room for it. The comment command at
    // the context menu's point keeps one more unit clear of the frame's
    // left edge and one less of its right edge than the comment tool.
    std::unique_ptr<CZNTComment> mfpC_NewComment(QPoint doc, bool atMenuPoint);
    // The new comment joins the current sheet under its own id as one step
    // the store can undo, and marks the program.
    void mf_AddNewComment(std::unique_ptr<CZNTComment> comment);
    void mf_SelectMove(unsigned flags, QPoint doc, QPoint snapped);
    void mf_SelectRelease(unsigned flags, QPoint doc);
    // The selection's objects end their move at `doc`; a block only
    // clicked stays as it lies.
    void mf_ReleaseSelection(unsigned flags, QPoint doc);
    void mf_ReleaseBookkeeping();
    void mf_RunStateRelease(QPoint doc);
    void OnClickTimer();
    // The mouse went elsewhere in the middle of a drag.
    void mf_GiveUpGesture() override;
    void mf_EndDragGivenUp(ZNTObjectDrags* drags) override;
    void mf_DropDrawnWire(CZNTConnect* wire, bool pinWire) override;
    void mf_GiveUpKeepingWireTool();
    bool mfb_WireInFlight() const;
    void mf_CancelDrag();
    // Placing tool (palette objects).
    void mf_PlacePress(unsigned flags, QPoint doc, QPoint snapped);
    void mf_PlaceRelease(unsigned flags, QPoint doc);
    void mf_PlaceInSlot(CZNTFbdIoRect* slot, QPoint p);
    void mf_PlaceOnSheet(unsigned flags, QPoint p);
    bool mfb_HoldMadeObject(CZNTDrawObj* obj, int id, unsigned letter, ZNTPlacingEnds ends);
    void mf_PlaceLinkSignal(QPoint p, bool output);
    void mf_PlaceSensorError(QPoint p);
    bool mfb_UserFuncFitsSheet(QPoint p);
    void mf_PlaceNewUserFunc(QPoint p);
    void mf_PlaceRegisteredUserFunc(QPoint p);
    bool mfb_ReadRegisteredSheet(const QString& file, class CZNTUserFunc* block, class CFBDWnd* sheet);
    void mf_FinishDialogPlacing(CZNTBlockItem* sig, unsigned flags, QPoint p);
    void mf_NoteSignal(CZNTBlockItem* sig, int id, const class CZNTSignalNoteBox& note);
    // The release puts the placing's object into the program.
    void mf_PutInPlaced(ZNTPlacing& placing, unsigned flags, QPoint doc);
    CZNTBlockItem* mfpC_AddPlaced(std::unique_ptr<CZNTBlockItem> made, CZNTFbdIoRect* slot);
    void mf_SignalTakesSlot(class CZNTSig* sig, CZNTFbdIoRect* slot, CZNTBlockItem* vacant);
    void mf_OpenNewUserFuncSheet(class CZNTUserFunc* uf);
    void mf_PutInRegisteredUserFunc(std::unique_ptr<class CZNTUserFunc> made);
    void mf_EndPlacing();
    // TRUE when the frame has room at `p` for the armed item; otherwise the
    // placing ends after the message the end of a move would show.
    bool mfb_PlacingHasRoom(QPoint p);
    // Wire tool and pin-to-pin wires.
    void mf_WirePress(unsigned flags, QPoint doc);
    void mf_WireMove(unsigned flags, QPoint doc);
    void mf_WireRelease(unsigned flags, QPoint doc);
    // A select-tool release on a pin: TRUE when it ended the release.
    bool mf_PinRelease(unsigned flags, QPoint doc);
    bool mf_SecondClick(unsigned flags, CZNTBlockItem* target, QPoint q);
    void mf_StartPinWire(unsigned flags, CZNTBlockItem* start, int pin, QPoint q);
    void mf_EndSelectionMoves(unsigned flags, QPoint q, bool recordMove = false);
    CFBDDoc* mfpC_FbdDoc() const;
    bool mfb_AnalogTwinRefuses(const CZNTBlockItem* block) const;
    static ZNTWireStart mfC_WireStartAt(const CZNTBlockItem* block, int pin);
    std::unique_ptr<CZNTConnect> mfpC_NewWire(QPoint p);
    void mf_DropWire(CZNTConnect* wire);
    CZNTConnect* mfpC_DragWire() const;
    int mfi_EndPinAt(const ZNTWireStart& from, CZNTBlockItem* target, QPoint q, bool wide) const;
    bool mfb_PinKindsAllow(const ZNTWireStart& from, CZNTBlockItem* target, int endPin) const;
    // The word rules of a new connection (gain fed by an input signal, time
    // switch only to displays); FALSE after their messages.
    bool mfb_WordRulesAllow(const ZNTWireStart& from, CZNTBlockItem* target, int endPin);
public:
    // The rules of drawing a word wire asked of a wire that already joins
    // its ends, in the first FBD view of `doc`.
    static bool mfb_WordWireAllowed(CZNTDoc* doc, CZNTConnect* wire);
private:
    bool mfb_CheckTimeSwitchToDisplay(const ZNTWireStart& from, CZNTBlockItem* a, CZNTBlockItem* b, int pin);
    void mf_BuildWire(const ZNTWireStart& from, CZNTConnect* wire, CZNTBlockItem* target, int endPin);
    // The same as the step the undo store records.
    void mf_BuildRecordedWire(const ZNTWireStart& from, CZNTConnect* wire, CZNTBlockItem* target, int endPin);
    void mf_RepaintBetween(const CZNTBlockItem* a, const CZNTBlockItem* b);
    void mf_LayClear(CZNTConnect* wire, const CZNTBlockItem* start, const CZNTBlockItem* target);
    CZNTDrawObj* mfpC_HitTest(QPoint doc) const override;
    std::vector<CZNTDrawObj*> mfC_DragHeld() const override;
    // Paste steps.
    bool mfb_AcceptClipHeader(unsigned kind, unsigned version, unsigned userFuncs, quint32 blocks);
    void mf_PreparePastePoint(bool& intoSlot, bool& cancelled);
    void mf_SetStartNumbers();
    int mfi_DropDistance(const std::vector<CZNTDrawObj*>& objects) const;
    bool mfb_SettlePastedUserFuncs();
    int mfi_PasteObject(CZNTDrawObj* obj, bool intoSlot, int distance, bool& messageShown);
    int mfi_PasteBlock(CZNTBlockItem* block, bool intoSlot, int distance, bool sameSheet, bool& messageShown);
    int mfi_PasteByLetter(CZNTBlockItem* block, bool intoSlot, bool foreign, bool& messageShown);
    int mfi_PasteIoSignal(CZNTBlockItem* sig, bool intoSlot, bool foreign);
    bool mfb_AddPasted(CZNTBlockItem* block, int id, int oldId);
    void mf_FinishPasted(CZNTDrawObj* obj);
    void mf_RejectPasted(CZNTDrawObj* obj);
    void mf_GrowBaseFor(const CZNTDrawObj* obj);
    // A block pasted at a point where no slot took it: the frame grows for
    // it (not in a paste onto a slot); FALSE, after 13068, when it still
    // lies outside.
    bool mfb_FitsPastePoint(CZNTBlockItem* block, bool intoSlot);
    // The ids of the wires that came with the paste.
    std::vector<int> mfC_RelinkPastedWires();
    void mf_SettlePastedWordSources(const std::vector<int>& wireIds);
    int mi_PasteIoKind = 0;
    int mi_PasteIoNum = 0;
    int mi_PasteNextInput = 0;
    int mi_PasteNextOutput = 0;
    int mi_PasteInIndex = 0;
    int mi_PasteOutIndex = 0;
    std::vector<int> mC_PastedInputNums, mC_PastedOutputNums, mC_SelInputNums, mC_SelOutputNums;
    int mb_PasteEnds = 0;
    int mb_ForeignIdsLeft = 1;
    // Insertion into a wire.
    unsigned mfui_WireInsertRefusal(CZNTConnect* wire, CZNTBlockItem* source, const CZNTBlockItem* target,
                                    bool bit) const;
    CZNTBlockItem* mfpC_NewBlockInWire(QPoint p, bool bit);
    void mf_NoteRunningMenuObject(const CZNTDrawObj* hit);
    // Making a user function from the selection (makeuserfunc.cpp).
    bool mfb_InGroup(int blockId) const;
    bool mfb_CheckNoReentry(CZNTBlockItem* block, bool start, std::set<int>& visited) const;
    void mf_CountBorderWire(CZNTConnect* wire, bool input, int counts[4]) const;
    bool mfb_CheckSelectionForUserFunc(int counts[4]);
    void mf_SetUserFuncPinKinds(int inputs, int outputs);
    void mf_ForEachWireOfTree(CZNTConnect* wire, const std::function<void(CZNTConnect*)>& visit, int depth = 0);
    CZNTConnect* mfpC_AddFoldWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin, int wndId, bool bit);
    CZNTBlockItem* mfpC_SubSheetIcon(int n, int pin) const;
    void mf_RewireSelection(class CZNTUserFunc* uf, int inputs);
    void mf_MoveSelectionToOrigin();
    void mf_MoveSelectedComments(int n);
    QPoint mC_CmdPoint;

    QPoint mC_ClientPress;
    QPoint mC_ClientMove;
    QPoint mC_ActionPoint;
    QPoint mC_PressPoint;
    QPoint mC_LastUpPoint;
    // 0 after a rubber band or select all, 1 otherwise; the clipboard
    // header carries it.
    int mb_SelectionFlag = 1;
    int mb_RegdUserFuncChosen = 0;
    QByteArray mC_RegdUserFuncName;
    // The user function double-clicked last.
    QByteArray mC_UFName;
    int mi_UFBitInputs = 0, mi_UFBitOutputs = 0, mi_UFWordInputs = 0, mi_UFWordOutputs = 0;
    int mb_UFRemembered = 0;
    QTimer* mpC_ClickTimer = nullptr;
    int mi_ClickObjectId = -1;

    int mi_CurWndId = 0;
    bool mb_FbdWndDetached = false;
    CFBDWnd* mpC_CurFbdWnd = nullptr;
    DocRect mC_DispMgrButton;
    CZNTGridPattern mC_GridPattern;
};
