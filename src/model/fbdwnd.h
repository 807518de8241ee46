#pragma once
// A sheet of the FBD document: the main sheet (id 0) or the sub-sheet of a
// user function (id n = 1..100). It owns its frame, its title block, the
// input/output slots along the frame's left and right edges, its comments
// and the pin-order table (slot ids in the order of the user function's
// pins); the blocks, signals and wires drawn on it live in the document's
// maps and carry the sheet id as their window id.
#include "model/docrect.h"
#include "platform/archive.h"
#include "platform/objectmap.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CZNTBlockItem;
class CZNTComment;
class CZNTConnect;
class CZNTDoc;
class CZNTDrawObj;
class CZNTFbdBaseRect;
class CZNTFbdHost;
class CZNTFbdIoRect;
class CZNTFbdTitleRect;
class CZNTViewServices;

// The frame window that shows a sheet. The FBD view's child frame
// implements it.
class CZNTSheetFrame {
public:
    virtual ~CZNTSheetFrame() = default;
    virtual bool mfb_IsVisible() const = 0;
    virtual bool mfb_IsMinimized() const = 0;
    virtual bool mfb_IsMaximized() const = 0;
    // Where the frame lies when shown normal, in the main window's client
    // coordinates; also while it is maximised, minimised or hidden.
    virtual DocRect mfC_GetPlacement() const = 0;
    virtual void mf_Hide() = 0;
    virtual void mf_ShowMaximized() = 0;
    virtual void mf_ShowMinimized() = 0;
    virtual void mf_ShowNormal() = 0;
    virtual void mf_Activate() = 0;
    virtual void mf_SetTitle(const QString& title) = 0;
    // The child frame's close handling (hides the frame of a sub-sheet).
    virtual void mf_Close() = 0;
    // The view is told its sheet's new id, before the sheet takes it.
    virtual void mf_SheetRenumbered(int newId) = 0;
    // The sheet is deleted: its view lets go of it and the window goes.
    virtual void mf_SheetDeleted() = 0;
};

class CFBDWnd : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CFBDWnd)
public:
    static constexpr int kFrameTop = 42;
    static constexpr DocRect kStandardFrame{42, 42, 442, 288};

    CFBDWnd();
    CFBDWnd(CZNTDoc* doc, int wndId, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs, int expansionInputs,
            int expansionOutputs);
    ~CFBDWnd() override;

    // ---- bookkeeping
    void mf_GetIoCounts(int& inputs, int& outputs) const;
    void mf_GetExpansionCounts(int& inputs, int& outputs) const { inputs = mi_ExpInputs; outputs = mi_ExpOutputs; }
    int mfi_GetBitInputs() const { return mi_BitInputs; }
    int mfi_GetBitOutputs() const { return mi_BitOutputs; }
    int mfi_GetWordInputs() const { return mi_WordInputs; }
    int mfi_GetWordOutputs() const { return mi_WordOutputs; }
    int mfi_GetIoRectId(unsigned letter, int number, int wndId = -1) const;
    CZNTFbdIoRect* mfpC_GetIoRect(unsigned letter, int number) const;
    CZNTFbdIoRect* mfpC_GetIoRectById(int id) const;
    void mf_AddIoRect(CZNTFbdIoRect* slot);
    void mf_RemoveIoRect(int id);
    kal::platform::WordObjectMap<CZNTFbdIoRect>& mf_GetIoRectsMap() { return mC_IoRects; }
    QList<CZNTFbdIoRect*> mf_GetIoRectList() const;
    void mf_SetPinOrderId(int index, int id);
    int mfi_GetIoRectIdOfPin(int index) const;
    int mfi_GetPinIndexOfIoRect(int id) const;
    const QList<qint32>& mfC_GetPinOrder() const { return mC_PinOrder; }
    CZNTComment* mfpC_GetComment(int id) const;
    void mf_AddComment(int id, CZNTComment* comment);
    void mf_RemoveComment(int id);
    kal::platform::WordObjectMap<CZNTComment>& mf_GetCommentMap() { return mC_Comments; }
    const kal::platform::WordObjectMap<CZNTComment>& mf_GetCommentMap() const { return mC_Comments; }
    unsigned mfui_GetBaseRectColor() const;
    void mf_SetBaseRectColor(unsigned color);
    void mf_SetWndName(const QByteArray& name) { mC_Name = name; }
    QByteArray mfC_GetWndName() const { return mC_Name; }
    kal::platform::WordObjectMap<CZNTBlockItem>& mf_GetBlockItemsMap() { return mC_OwnBlocks; }
    kal::platform::WordObjectMap<CZNTConnect>& mf_GetConnectItemsMap() { return mC_OwnWires; }
    CZNTDrawObj* mfpC_HitTest(QPoint point) const;
    void mf_EnlargeBaseRect(int x, int y);
    // The frame set to `r`; the output slots and the title follow its
    // right edge.
    void mf_SetBaseRect(const DocRect& r);
    int mfi_GetNoOfBlocks(int& userFuncs) const;
    int mfi_GetLastIoRectBottom(int inputs) const;

    int mfi_GetWndId() const { return mi_WndId; }
    CZNTDoc* mfpC_GetDocument() const { return mp_Doc; }
    void mf_SetDocument(CZNTDoc* doc) { mp_Doc = doc; }
    CZNTFbdBaseRect* mfpC_GetBaseRect() const { return mp_BaseRect; }
    CZNTFbdTitleRect* mfpC_GetTitleRect() const { return mp_TitleRect; }
    bool mfb_IsDeleted() const { return mb_Deleted != 0; }
    int mfi_GetShowState() const { return mi_ShowState; }
    void mf_SetShowState(int state) { mi_ShowState = state; }
    DocRect mfC_GetFramePlacement() const { return mC_Placement; }
    QPoint mfC_GetScroll() const { return {mi_ScrollX, mi_ScrollY}; }
    bool mfb_GetSpecialSignalRemoval() const { return mb_SpecialRemoval != 0; }
    // Deletes, with their wires, the special signals of both documents that
    // only the 12-input, 8-output controller has.
    void mf_DeleteSpecialSignals();
    int mfi_GetSlotsRead() const { return mi_SlotsRead; }
    void mf_GetRequestedTotals(int& inputs, int& outputs) const { inputs = mi_RequestedInputs; outputs = mi_RequestedOutputs; }
    void mf_GetLaidOutTotals(int& inputs, int& outputs) const { inputs = mi_LaidOutInputs; outputs = mi_LaidOutOutputs; }

    // ---- what the sheet's stored form puts back
    void mf_SetFramePlacement(const DocRect& placement) { mC_Placement = placement; }
    void mf_SetScroll(QPoint scroll) { mi_ScrollX = scroll.x(); mi_ScrollY = scroll.y(); }
    void mf_SetRequestedTotals(int inputs, int outputs) { mi_RequestedInputs = inputs; mi_RequestedOutputs = outputs; }
    void mf_SetSlotsRead(int count) { mi_SlotsRead = count; }
    void mf_SetIoCounts(int bitInputs, int wordInputs, int bitOutputs, int wordOutputs)
    {
        mi_BitInputs = bitInputs;
        mi_WordInputs = wordInputs;
        mi_BitOutputs = bitOutputs;
        mi_WordOutputs = wordOutputs;
    }
    void mf_SetExpansionCounts(int inputs, int outputs) { mi_ExpInputs = inputs; mi_ExpOutputs = outputs; }
    void mf_SetDeleted(bool deleted) { mb_Deleted = deleted ? 1 : 0; }

    // ---- the view showing the sheet
    void mf_SetView(CZNTViewServices* view, CZNTSheetFrame* frame) { mp_View = view; mp_Frame = frame; }
    CZNTViewServices* mfpC_GetView() const { return mp_View; }
    CZNTSheetFrame* mfpC_GetFrame() const { return mp_Frame; }
    void mf_SaveFrameState();
    void mf_RestoreFrameState();
    void mf_CloseFbdFrames(bool markDeleted);
    void mf_ResetDeletedFlag();
    void mf_ChangeWndId(int newId);
    // Title of a sub-sheet's frame: "Sub FBD (F02)".
    static QString mfC_GetSubSheetTitle(int wndId);

    // ---- slot layout
    int mfi_CreateIoRectsForTarget();
    void mf_AddIoRects(int bitInputs, int bitOutputs, int wordInputs, int wordOutputs);
    void mf_CreateExpansionIoRects(int inputs, int outputs);
    int mfi_RemoveIoRects(unsigned letter, int count);
    void mf_AdjustIORects(int bitInputs, int wordInputs, int bitOutputs, int wordOutputs);
    bool mfb_ConfirmIoRectRemoval(unsigned letter, int count);
    bool mfb_ConfirmSpecialSignalRemoval();
    // The slots of one column in order: inputs then expansion inputs, or
    // outputs then expansion outputs.
    QList<CZNTFbdIoRect*> mf_GetColumn(bool inputs) const;
    // Lengthens the frame so that it holds every slot (a file may have been
    // saved with a frame shorter than its slot columns).
    void mf_FitFrameToSlots();

    // Moves the 'I' slots, and with `frame` the frame's and the title
    // block's left edges, by `dx` (the older file formats keep them 5
    // further left).
    void mf_ShiftForOldFormat(int dx, bool frame = true);

private:
    CZNTFbdHost* mfpC_Host() const;
    CZNTFbdIoRect* mfpC_NewSlot(unsigned letter, int number, int top, bool inputSide);
    void mf_RetypeSlot(CZNTFbdIoRect* slot, bool input, int number, bool onlyOnKindChange);
    void mf_DeleteWireTree(CZNTConnect* wire);
    void mf_DeleteSlot(CZNTFbdIoRect* slot);
    bool mfb_HasSpecialSignals() const;
    void mf_RaiseFrameBottom(int bottom);
    void mf_InitFrameAndTitle();

    kal::platform::WordObjectMap<CZNTBlockItem> mC_OwnBlocks;
    kal::platform::WordObjectMap<CZNTConnect> mC_OwnWires;
    int mi_SlotsRead = 0;
    CZNTDoc* mp_Doc = nullptr;
    int mi_WndId = 0;
    int mi_BitInputs = 0;
    int mi_BitOutputs = 0;
    int mi_ExpInputs = 0;
    int mi_ExpOutputs = 0;
    int mi_WordInputs = 0;
    int mi_WordOutputs = 0;
    int mi_LaidOutInputs = 0, mi_LaidOutOutputs = 0;
    int mi_RequestedInputs = 0, mi_RequestedOutputs = 0;
    kal::platform::WordObjectMap<CZNTFbdIoRect> mC_IoRects;
    CZNTFbdBaseRect* mp_BaseRect = nullptr;
    CZNTFbdTitleRect* mp_TitleRect = nullptr;
    kal::platform::WordObjectMap<CZNTComment> mC_Comments;
    QList<qint32> mC_PinOrder;
    int mb_Deleted = 0;
    QByteArray mC_Name;
    CZNTViewServices* mp_View = nullptr;
    CZNTSheetFrame* mp_Frame = nullptr;
    DocRect mC_Placement;
    int mi_ScrollX = 0, mi_ScrollY = 0;
    int mi_ShowState = 2;
    int mi_LastInputBottom = 0, mi_LastOutputBottom = 0;
    int mb_SpecialRemoval = 0;
};
