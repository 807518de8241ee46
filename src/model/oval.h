#pragma once
// The ellipse of the schematic's drawing tools: a shape drawn inside its
// rectangle with the shape's pen and brush. Its record is the shape's.
#include "model/shape.h"

class CZNTOval : public CZNTShape {
    KAL_DECLARE_SERIAL(CZNTOval)
public:
    CZNTOval() = default;
    CZNTOval(const DocRect& rect, CZNTDoc* doc) : CZNTShape(rect, doc) {}

    unsigned IsA() const override { return 502; }
    void mf_Draw(ZNTPaintContext& dc) override;
};
