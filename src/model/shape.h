#pragma once
// The simple shapes: a shape with pen and brush, the filled rectangle (also
// the base of the frame, slot, title and comment rectangles) and the
// straight line.
#include "model/drawobj.h"

#include <QColor>

struct ZNTLogBrush {
    unsigned style = 0; // 0 solid
    unsigned color = 0xFFFFFF;
    int hatch = 0;
};

struct ZNTLogPen {
    unsigned style = 6; // inside-frame
    int widthX = 1;
    int widthY = 1;
    unsigned color = 0;
};

// A colour stored as 0x00BBGGRR.
QColor mfC_ColorFromRef(unsigned ref);

class CZNTShape : public CZNTDrawObj {
    KAL_DECLARE_SERIAL(CZNTShape)
public:
    CZNTShape() = default;
    CZNTShape(const DocRect& rect, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return 500; }
    void mf_Draw(ZNTPaintContext&) override {}
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;

    void mf_SetPenWidth(int width);
    void mf_SetLineColor(unsigned color);
    void mf_SetFillColor(unsigned color);
    int mfi_GetPenWidth() const { return mC_Pen.widthX; }
    unsigned mfui_GetLineColor() const { return mC_Pen.color; }
    unsigned mfui_GetFillColor() const { return mC_Brush.color; }
    bool mfb_IsPutBack() const { return mb_PutBack != 0; }

protected:
    ZNTLogBrush mC_Brush;
    ZNTLogPen mC_Pen;
    int mb_PutBack = 0;
};

class CZNTRect : public CZNTShape {
    KAL_DECLARE_SERIAL(CZNTRect)
public:
    CZNTRect() = default;
    CZNTRect(const DocRect& rect, CZNTDoc* doc) : CZNTShape(rect, doc) {}

    unsigned IsA() const override { return 501; }
    void mf_Draw(ZNTPaintContext& dc) override;

protected:
    // A sheet's base rectangle: printed as a plain black outline unless the
    // base colours are printed, else drawn as the rectangle.
    void mf_DrawSheetBase(ZNTPaintContext& dc);
};

class CZNTLine : public CZNTShape {
    KAL_DECLARE_SERIAL(CZNTLine)
public:
    CZNTLine() = default;
    CZNTLine(const DocRect& rect, CZNTDoc* doc) : CZNTShape(rect, doc) {}

    unsigned IsA() const override { return 503; }
    int mfi_GetHandleCount() const override { return 2; }
    QPoint mfC_GetHandle(int n) const override;
    void mf_Draw(ZNTPaintContext& dc) override;
    bool mfb_Intersects(const DocRect& rect) override;
    void mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view) override;
    ZNTCursor mfps_GetHandleCursor(int n) const override;
    int mfi_GetDirection() const { return mi_Direction; }

private:
    int mi_Direction = 0; // 1: the line rises from left to right
};
