#pragma once
// A wire joining an output pin to an input pin on a sheet of the FBD
// document: an orthogonal polyline the wire computes from the points of its
// two pins. The first wire on an output pin is a top-level wire; every
// further wire from that pin is a branch starting on a junction of an
// existing wire of the pin (its parent) and listed among the parent's
// sub-wires. Routing and segment editing live in wirerouting.cpp.
#include "model/drawobj.h"
#include "model/shape.h"

#include <QList>
#include <QPoint>
#include <atomic>

class CZNTBlockItem;
class CZNTFbdHost;
class CZNTPin;

class CZNTConnect : public CZNTDrawObj {
    KAL_DECLARE_SERIAL(CZNTConnect)
public:
    // Columns of new top-level wires, in percent of their span, in turn.
    static constexpr int kDivisionRatios[5] = {25, 38, 50, 62, 75};
    static constexpr int kNoCorner = -999;
    static constexpr int kMargin = 15;

    CZNTConnect();
    CZNTConnect(const DocRect& start, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;

    // ---- virtual operations
    unsigned IsA() const override { return 400; }
    int mfi_GetHandleCount() const override { return int(mC_Points.size()); }
    QPoint mfC_GetHandle(int n) const override;
    void mf_Draw(ZNTPaintContext& dc) override;
    bool mfb_Intersects(const DocRect& rect) override;
    void mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view) override;
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    // The release that ends the drawing of a new wire by its free end.
    void mf_EndDrawnRelease(CZNTViewServices* view, const QPoint& point) { mf_EndRelease(view, point, true); }
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void mf_Remove() override;
    int mfi_HitTest(QPoint point, CZNTViewServices* view) override;

    struct End {
        unsigned letter = 0;
        unsigned number = 0;
        int pin = 0;
        int blockId = -1;
    };

    // ---- ends and pins
    void mf_SetFromPin(unsigned letter, unsigned number, int pin) { m_From.letter = letter; m_From.number = number; m_From.pin = pin; }
    void mf_SetFromPinId(int blockId) { m_From.blockId = blockId; }
    void mf_SetToPin(unsigned letter, unsigned number, int pin) { m_To.letter = letter; m_To.number = number; m_To.pin = pin; }
    void mf_SetToPinId(int blockId) { m_To.blockId = blockId; }
    const End& mfC_GetFrom() const { return m_From; }
    const End& mfC_GetTo() const { return m_To; }
    void mf_GetFromWireInfo(unsigned& letter, unsigned& number, int& pin) const { letter = m_From.letter; number = m_From.number; pin = m_From.pin; }
    void mf_GetToWireInfo(unsigned& letter, unsigned& number, int& pin) const { letter = m_To.letter; number = m_To.number; pin = m_To.pin; }
    int mfi_GetFromId() const { return m_From.blockId; }
    int mfi_GetToId() const { return m_To.blockId; }
    int mfi_GetFromPinNum() const { return m_From.pin; }
    int mfi_GetToPinNum() const { return m_To.pin; }
    void mf_SetToPinNum(int pin) { m_To.pin = pin; }
    // Here and in every sub-wire.
    void mf_SetFromPinNum(int pin);
    // Device at the other end from (own letter, own number).
    bool mfb_GetConnectDeviceInfo(unsigned ownLetter, unsigned ownNumber, unsigned& letter, unsigned& number) const;
    bool mfb_GetConnectDeviceId(int ownBlockId, int& id) const;
    int mfi_GetConnectedPin(int ownBlockId) const;
    // `inputEnd` TRUE: the to end (pin kept); else the from end here and in
    // every sub-wire.
    virtual void mf_ChangeDeviceInfo(bool inputEnd, unsigned letter, unsigned number, int blockId);
    void mf_ChangeWireInfo(int blockId, int pin, bool queue);
    virtual void mf_ChangeConnectedDevice(int blockId, int pin);
    void mf_UpdatePinInfo();
    void mf_Copy(const CZNTConnect* other);
    // Code generation: the preparation pass that took the wire out or copied
    // it, and whether its pins were released then.
    int mfi_GetPassStamp() const { return mi_PassStamp; }
    void mf_SetPassStamp(int stamp) { mi_PassStamp = stamp; }
    int mfb_GetPinsReset() const { return mb_PinsReset; }
    void mf_SetPinsReset(int on) { mb_PinsReset = on; }
    void mf_SetWidth(int width) { mi_Thickness = width; }
    int mfi_GetWireThickness() const { return mi_Thickness; }
    // Here and in every sub-wire.
    virtual void mf_SetColor(unsigned color);
    unsigned mfC_GetColor() const { return mui_Color.load(std::memory_order_relaxed); }
    unsigned mfui_GetColor() const { return mfC_GetColor(); }
    QList<QPoint>& mfp_GetPoints() { return mC_Points; }
    const QList<QPoint>& mfp_GetPoints() const { return mC_Points; }
    const QList<QPoint>& mfp_GetPrevPoints() const { return mC_PrevPoints; }
    const QList<int>& mfC_GetSubWires() const { return mC_SubWires; }

    // ---- tree of wires
    int mfi_GetParentWireId() const { return mi_ParentWireId; }
    int mi_GetParentWireId() const { return mi_ParentWireId; }
    void mf_SetParentWireId(int id) { mi_ParentWireId = id; }
    void mf_AddSubWire(int id) { mC_SubWires.append(id); }
    void mf_DeleteSubWire(int id) { mC_SubWires.removeOne(id); }
    void mf_ResetSubWires();

    // ---- removal
    void mf_ResetConnectPin();
    virtual void mf_IconDeleted(int blockId);

    // ---- input rectangles and user functions
    virtual void mf_ChangeInIORect();
    void UpdateUserFunc(CZNTBlockItem* userFunc);

    // ---- routing and editing (wirerouting.cpp)
    virtual void mf_Redraw();
    // A route laid out by the caller: the points and the wire it branches
    // off (-1: it leaves the pin).
    void mf_SetRoute(const QList<QPoint>& points, int parentId);
    void mf_CalcWires();
    virtual bool mfb_IsWireToRedraw(int blockId, int pin);
    virtual void mf_ModifyWire(int blockId, int pin);
    void mf_CalculateOffsetAfterSerialize();
    void mf_CalculateOffsetForSubWires();
    int mf_CalculateOffsetOfSubwire(int kind);
    void mf_MoveVerticalWire(QPoint point, QPoint limit);
    void mf_MoveHorizontalWire(QPoint point);

    // ---- state used by routing, editing and monitoring
    int mfi_GetDivisionRatioValue() const { return mi_Ratio; }
    void mf_SetDivisionRatio(int ratio) { mi_Ratio = ratio; }
    int mfi_GetLoadedRatio() const { return mi_LoadedRatio; }
    int mfi_GetTrackedSegment() const { return mi_TrackSegment; }
    void mf_SetTrackedSegment(int segment) { mi_TrackSegment = segment; }
    QPoint mfC_GetStoredCorner() const { return {mi_CornerX, mi_CornerY}; }
    void mf_SetStoredCorner(QPoint corner) { mi_CornerX = corner.x(); mi_CornerY = corner.y(); }
    int mfi_GetStoredColumnX() const { return mi_ColumnX; }
    int mfi_GetHorzMargin() const { return mi_HorzMargin; }
    int mfi_GetVertMargin() const { return mi_VertMargin; }
    void mf_SetMargins(int horz, int vert) { mi_HorzMargin = horz; mi_VertMargin = vert; }
    bool mfb_IsVisible() const { return mb_Visible.load(std::memory_order_relaxed) != 0; }
    void mf_SetRstViewFlag(const ZNTPaintContext& dc);
    bool mfb_IsDottedPen() const { return mC_Pen.style == 2; }
    void mf_SetMovedFlag(bool moved) { mb_Moved = moved ? 1 : 0; }
    bool mfb_GetMovedFlag() const { return mb_Moved != 0; }

private:
    CZNTFbdHost* mfpC_Host() const;
    CZNTConnect* mfpC_Wire(int id) const;
    CZNTBlockItem* mfpC_Block(int id) const;
    CZNTPin* mfpC_Pin(const End& end) const;
    void mf_ValidateAfterLoad();

    // Routing steps.
    bool mfb_CalcNearWire(int wireId, QPoint target, double bestDistance, int& result) const;
    void mf_CalcNearPoint(int wireId, QPoint& point, QPoint target) const;
    int mfi_TestHeight(const CZNTConnect* wire, QPoint target, int segmentX) const;
    void mf_FillIntermediatePoints();
    void mf_LeftIntermediatePoints();
    // The column and corner read from the points: the first and second
    // vertical segments of a wire whose end lies more than 30 right of its
    // start.
    void mf_ReadStoredLayout();
    void mf_RemoveRedundantPoints();
    void mf_CalcMcPosition();
    // A release; `endDragged` when it ends a drag of one of the wire's ends
    // (not of a segment), which puts its points on the grid.
    void mf_EndRelease(CZNTViewServices* view, const QPoint& point, bool endDragged);
    void mf_SnapWirePoints();
    int mfi_GetDivisionRatio();
    void mf_StoreIntermediateRatio();
    void mf_RedrawSubWires();
    // Leaves the parent's branch list and re-routes this wire's branches.
    void mf_LeaveTreeAndRerouteBranches();

    End m_From;
    int mi_HorzMargin = kMargin;
    int mi_VertMargin = kMargin;
    End m_To;
    int mi_Thickness = 1;
    // Written by the monitoring thread (through the blocks' states) and
    // read while painting.
    std::atomic<unsigned> mui_Color{0};
    QList<QPoint> mC_Points;
    QList<QPoint> mC_PrevPoints;
    int mi_ParentWireId = -1;
    ZNTLogPen mC_Pen;
    int mi_TrackSegment = 0;
    QPoint mC_FirstPoint, mC_LastPointOfWire;
    // Written while painting, read by the monitoring thread.
    std::atomic<int> mb_Visible{0};
    int mi_ColumnX = 0;
    int mi_CornerX = kNoCorner;
    int mi_CornerY = kNoCorner;
    QList<int> mC_SubWires;
    int mi_Ratio = 0;
    int mi_LoadedRatio = 0;
    int mb_Moved = 0;
    int mi_PassStamp = 0;
    int mb_PinsReset = 0;
};
