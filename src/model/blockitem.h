#pragma once
// Base of every function block and signal item: icon and icon name, device
// reference, comment and display flags, monitor text, pins, referable values,
// and the behaviour all blocks share (drawing, pin hit tests, dragging with
// grid snap, the end of a move, the block record).
#include "kinds/typecodes.h"
#include "model/drawobj.h"

#include <QByteArray>
#include <QList>
#include <QSize>

class CZNTPin;
class CZNTConnect;
class CZNTFbdIoRect;
class CWizBlockItem;
class CMidBlockItem;
struct _compareInput;

// One value of a block that other blocks, display blocks and the link-device
// table can refer to.
struct _paramInfo {
    qint32 mi_ValueNo = 0;
    QByteArray mC_Name;
    qint32 mi_LinkFlag = 0;
    qint32 mi_LinkDevice = 0;
    bool operator==(const _paramInfo&) const = default;
};

class CZNTBlockItem : public CZNTDrawObj {
    KAL_DECLARE_SERIAL(CZNTBlockItem)
public:
    static constexpr int kIconMargin = 15;

    CZNTBlockItem();
    CZNTBlockItem(QPoint position, int iconWidth, int iconHeight, CZNTDoc* doc);
    CZNTBlockItem(QPoint position, int iconWidth, const QByteArray& iconName, int iconHeight, CZNTDoc* doc);
    // Display items (control displays, display-manager items, their blocks).
    CZNTBlockItem(QPoint position, const QByteArray& iconName, CZNTDoc* doc, int iconWidth, int iconHeight);
    ~CZNTBlockItem() override;

    void Serialize(kal::platform::Archive& ar) override;

    // ---- virtual operations
    unsigned IsA() const override { return TypeCode::BlockItem; }
    void mf_Draw(ZNTPaintContext& dc) override;
    bool mfb_Intersects(const DocRect& rect) override;
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void mf_TestDevice() override;
    // The end of a move: refused, the block goes back where the press found
    // it.
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    // The release that puts down a block the press made (from the palette,
    // or after its dialog): refused, the block is deleted, as it never was
    // anywhere else.
    void mf_EndPlacing(CZNTViewServices* view, unsigned flags, const QPoint& point);
    void OnLButtonDblClk(unsigned flags) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    bool mfb_IsOutOfBaseRect() const override;
    virtual QByteArray mfC_GetIconNameV() const { return mC_IconName; }
    virtual void mf_CreatePins();
    virtual void mf_DeletePins();
    virtual int mfi_GetAnalogValue() const { return 0; }
    virtual void mf_SetAnalogValue(int) {}
    virtual void mf_DrawIcon(ZNTPaintContext& dc);
    virtual void mf_DrawComment(ZNTPaintContext& dc);
    virtual void mf_DrawSigNum(ZNTPaintContext& dc);
    virtual void mf_DrawMntrInfo(ZNTPaintContext& dc);
    virtual void mf_Copy(const CZNTBlockItem* other);
    // The common part (comment, icon name, display flags, device type)
    // through the copier the wizard installs; kinds add their values.
    virtual void mf_CopyFromWiz(const CWizBlockItem* item);
    static inline void (*ms_WizCommonCopier)(CZNTBlockItem* block, const CWizBlockItem* item) = nullptr;
    virtual void mf_CopyFromMid(const CMidBlockItem* item, int keep);
    virtual bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const;
    // Placement into an I/O slot at the end of a move; the block base only
    // refuses slots (TRUE after message 13052), signal items return a code.
    virtual int mfb_IsInIoRect(CZNTViewServices* view);
    virtual void mf_PrepareMonitorStr(int printing) {}
    virtual void mf_WireConnected(int pin) {}
    virtual void mf_SetTimeUnit(int unit) {}
    virtual int mfi_SetTimeUnit() { return 0; }
    virtual void mf_WireDeleted(int pin) {}
    virtual void mf_ResetAfterPaste() {}
    // After a paste: references of word inputs to other blocks or inputs
    // become constants (blocks with word inputs override it).
    virtual void mf_ResetInputRefs() {}
    // Refreshes the pin comments of the user-function blocks wired to this
    // block (FBD document, edit mode only).
    void mf_UpdateUserFuncComments();
    // The block that delivers the value of a word input: `item`, its device
    // and `pin` are the far end of the input's wire; NULL when none does.
    CZNTBlockItem* mfpC_TraceSourceBlk(CZNTBlockItem* item, unsigned letter, unsigned number, int pin) const;
    // The same from the item and pin a pasted wire reaches.
    CZNTBlockItem* mfpC_TraceSourceBlkEx(CZNTBlockItem* item, int pin) const;
    // Writes the block's own device to the running controller: the word
    // device for device type 1, else the bit device (1 sets, 0 clears).
    // TRUE when written.
    bool mfb_WriteOwnDevice(CZNTBlockItem* target, int value);
    virtual void mf_UpdateReNumBlk() {}
    virtual int mfi_ResetIconState();
    virtual QByteArray mfC_GetParamString() const { return mC_MonitorText; }
    virtual void mf_UpdateIconName() {}
    virtual void mf_ResetBlkParams() {}
    // The program moved to the other controller series (0 first, 1 second);
    // blocks whose pins or texts differ between the series adapt here. The
    // document calls it for every block once it has taken the new type, and with
    // (old, 0) when a program is saved in a format without the second series.
    virtual void mf_ChangeSeries(int oldSeries, int newSeries) { (void)oldSeries; (void)newSeries; }
    // Texts for the controller's screen or from short messages: TRUE when
    // they hold Cyrillic controller codes or characters the Latin LCD lacks.
    virtual bool mfb_HoldsNonLatinText() const { return false; }
    // TRUE when the block's screen texts show unchanged on the PC.
    virtual bool mfb_ScreenTextShowsOnPc() const { return true; }
    virtual unsigned mfui_GetTimeUnit() const { return 1; }
    virtual int mfi_GetTimeUnit() const { return 1; }
    virtual bool mfb_GetWireDelete() const { return true; }
    virtual void mfb_SetWireDelete(bool) {}
    virtual bool mfb_GetTimeUnitLock() const { return true; }
    virtual void mf_SetTimeUnitLock(bool) {}
    // What a release ends: a move of a block already in its place, or the
    // placing of a new one.
    enum class ZNTReleaseEnds { Move, Placing };
    // `drag` is the item's drag the release ends.
    virtual void mf_EndMoveFbd(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends);
    virtual void mf_EndMoveHmi(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends);
    // The stored record of word input n (1..4) without any lookup; null when
    // the block has no such input.
    virtual _compareInput* mfps_GetWordInputRecord(int n) { return nullptr; }

    // ---- non-virtual operations
    QByteArray mfC_GetIconName() const { return mC_IconName; }
    void mf_GetDeviceInfo(unsigned& letter, unsigned& number) const { letter = mui_DeviceLetter; number = mui_DeviceNo; }
    unsigned mfui_GetDeviceLetter() const { return mui_DeviceLetter; }
    unsigned mfui_GetDeviceNo() const { return mui_DeviceNo; }
    void mf_SetDeviceInfo(unsigned letter, unsigned number);
    void mf_SetDeviceNum(unsigned number) { mui_DeviceNo = number; }
    void mf_SetDeviceType(int type) { mi_DeviceType = type; }
    int mfb_GetDeviceType() const { return mi_DeviceType; }
    QByteArray mfC_GetComment() const { return mC_Comment; }
    void mf_SetComment(const QByteArray& text) { mC_Comment = text; }
    int mfb_GetCmntDspFlag() const { return mb_ShowComment; }
    int mfb_GetSigNumDspFlag() const { return mb_ShowSigNum; }
    int mfb_GetMntrInfoDspFlag() const { return mb_ShowMonitor; }
    void mf_SetCommentInfo(const QByteArray& text, int showComment, int showSigNum, int showMonitor);
    QByteArray mfC_GetMonitorText() const { return mC_MonitorText; }
    void mf_SetMonitorText(const QByteArray& text) { mC_MonitorText = text; }
    void mf_SetIconName(const QByteArray& name) { mC_IconName = name; }
    void mf_ChangeIconName(const QByteArray& name) { mC_IconName = name; }
    int mfi_GetIconState() const { return mi_IconState; }
    void mf_SetIconState(int state);
    QSize mfC_GetIconSize() const { return {mi_IconWidth, mi_IconHeight}; }
    DocRect mfC_GetIconRect() const { return mC_Rect.Inflated(-kIconMargin, -kIconMargin); }
    // A selected block shows its handles on its icon, not on the wider
    // rectangle that also holds its texts.
    QPoint mfC_GetHandle(int n) const override { return mfC_HandleOfRect(mfC_GetIconRect(), n); }
    QPoint mfC_GetIconPos() const { return mfC_GetIconRect().TopLeft(); }
    static QPoint mfC_GetIconOffset() { return {kIconMargin, kIconMargin}; }
    DocRect mfC_GetBlockRect() const { return mC_Rect; }
    // What the frame of its window must hold. On a sheet that is the whole
    // rectangle: the room around the icon holds its pins and texts and the
    // turns of its wires. The schematic has no pins or wires, and its frame
    // holds what the user sees of the block, its icon.
    DocRect mfC_GetFramedRect(bool onSchematic) const { return mfC_FramedPart(mC_Rect, onSchematic); }
    // The same for a block whose rectangle would be `rect`.
    static DocRect mfC_FramedPart(const DocRect& rect, bool onSchematic)
    {
        return onSchematic ? rect.Inflated(-kIconMargin, -kIconMargin) : rect;
    }
    QPoint mfC_GetCommentPos() const { return mC_Rect.TopLeft(); }
    QPoint mfC_GetSigNumPos() const;
    QPoint mfC_GetMonitorTextPos() const { return {mC_Rect.left, mC_Rect.bottom - 14}; }
    void mf_GetTextPositions(QPoint& comment, QPoint& sigNum, QPoint& monitor) const;
    int mfi_GetNoOfPins() const { return int(mC_Pins.size()); }
    CZNTPin* mfpC_GetPinObj(int i) const;
    QList<CZNTPin*>& mfpC_GetPinArray() { return mC_Pins; }
    void mf_SetNoOfPins(int n);
    void mf_SetPinObj(int i, CZNTPin* pin);
    void mf_ResetAllPinConnects();
    QPoint mfC_GetPinPosition(int i) const;
    bool mfb_GetConnectDeviceInfo(int i, unsigned& letter, unsigned& number) const;
    bool mfb_GetConnectDeviceId(int i, int& id) const;
    CZNTBlockItem* mfpC_GetConnectBlk(int i) const;
    int mfi_GetConnectedPin(int i) const;
    int mfi_HitTestPin(QPoint point, bool wide) const;
    int mfi_HitTestPinForWire(QPoint point, bool wide) const;
    // Display form of a device reference: B05, I12, B150, EI01 ...
    QByteArray mf_GetDeviceName() const;
    static QByteArray mf_GetDeviceName(unsigned letter, unsigned number, int baseInputs, int baseOutputs);
    void mf_UpdatePartnerItem(int flag);
    void mf_ReplacePartnerItem(int oldId);
    void mf_RedrawWiring();
    void mf_DeleteFromView(CZNTViewServices* view);
    bool mfb_IsShownForMonitor() const { return mb_MonitorMark ? false : mb_VisibleAtPaint != 0; }
    void mf_SetMonitorUpdated(int on) { mb_MonitorUpdated = on; }
    bool mfb_IsMonitorUpdated() const { return mb_MonitorUpdated != 0; }
    bool mfb_IsVacantSig() const;
    bool mfb_IsSubFbdIoPin() const;
    void mf_SetValueLinkFlag(int i, int flag);
    void mf_SetValueLinkDevice(int i, int index);
    QList<_paramInfo>& mfC_GetParamInfo() { return mC_ParamInfo; }
    QList<quint32>& mfC_GetValueList() { return mC_ValueList; }
    int mfi_GetRetainOption() const { return mi_Retain; }
    void mf_SetRetainOption(int on) { mi_Retain = on; }
    int mfi_GetBitLinkSlot() const { return mi_BitLinkSlot; }
    int mfb_GetBitLinkBound() const { return mb_BitLinkBound; }
    void mf_SetBitLinkBound(int on) { mb_BitLinkBound = on; }
    void mf_SetBitLinkSlot(int slot) { mi_BitLinkSlot = slot; }
    int mfi_GetDisplayItemFlag() const { return mb_DisplayItem; }
    void mf_SetMonitorMark(int on) { mb_MonitorMark = on; }
    int mfi_GetMonitorMark() const { return mb_MonitorMark; }
    bool mfb_IsFbdDoc() const;

    // The block's record as the program file stores it, in the open
    // program's format; and such a record taken back. Taking one back
    // keeps the block's pins (the wires hanging on them are the
    // document's) and its link-device bindings as they are now.
    QByteArray mfC_TakeRecord();
    void mf_PutBackRecord(const QByteArray& record);

    // Puts the item back where the drag began (and into its slot, if it has
    // one on the sheet), after a refused move.
    void mf_MoveBack(CZNTViewServices* view, ZNTObjectDrag& drag);
    void mf_CancelMove(CZNTViewServices* view, ZNTObjectDrag& drag) override;

protected:
    void mf_DrawPins(ZNTPaintContext& dc);
    void mf_DrawText(ZNTPaintContext& dc, QPoint pos, const QByteArray& text);
    void mf_InitMembers();
    void mf_EndRelease(CZNTViewServices* view, unsigned flags, const QPoint& point, ZNTReleaseEnds ends);
    // A refused release: a placed block is deleted, a moved one goes back.
    void mf_Refuse(CZNTViewServices* view, ZNTObjectDrag& drag, ZNTReleaseEnds ends);
    bool mfb_IsSpecialDisplayName() const;

    QByteArray mC_IconName;
    unsigned mui_DeviceLetter = 0;
    unsigned mui_DeviceNo = 0;
    int mi_DeviceType = 0;
    QByteArray mC_Comment;
    int mb_ShowComment = 1;
    int mb_ShowSigNum = 1;
    int mb_ShowMonitor = 1;
    QByteArray mC_MonitorText;
    int mi_IconState = 2;
    int mi_IconWidth = 0;
    int mi_IconHeight = 0;
    QList<CZNTPin*> mC_Pins;
    int mb_VisibleAtPaint = 0;
    int mb_MonitorUpdated = 0;
    int mb_MonitorMark = 0;
    int mi_Retain = 0;
    int mb_BitLinkBound = 0;
    int mi_BitLinkSlot = 100;
    QList<quint32> mC_ValueList;
    QList<_paramInfo> mC_ParamInfo;
    int mi_ParamCount = 0;
    int mb_DisplayItem = 0;
};
