#pragma once
// The sheet of the schematic picture: a filled rectangle behind every other
// object of the schematic document. Its record is the shape's.
#include "model/shape.h"

class CZNTHmiBaseRect : public CZNTRect {
    KAL_DECLARE_SERIAL(CZNTHmiBaseRect)
public:
    CZNTHmiBaseRect() = default;
    CZNTHmiBaseRect(const DocRect& rect, CZNTDoc* doc) : CZNTRect(rect, doc) {}
};
