#pragma once
// What a drawing the program lays out itself (a program read back without
// its stored drawing, a wizard result) must show: each wire joins its own
// pins, and no connection that does not exist.
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "routing/netrouting.h"

#include "common/wiregeometry.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPoint>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kal::testfakes {

// TRUE when `p` lies on the polyline `line` (within `slack`).
inline bool onPolyline(const QList<QPoint>& line, QPoint p, int slack)
{
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPoint a = line[i], b = line[i + 1];
        if (p.x() >= std::min(a.x(), b.x()) - slack && p.x() <= std::max(a.x(), b.x()) + slack
            && p.y() >= std::min(a.y(), b.y()) - slack && p.y() <= std::max(a.y(), b.y()) + slack)
            return true;
    }
    return false;
}

// What such a drawing must not show: a connection that does not
// exist. Wires of different outputs share no run, no wire ends or bends
// on another's and none comes so close to another that the two touch as
// drawn; no wire runs through a block, a pin of another block, a display
// block's screen or a slot column; no block stands in a slot column.
struct DrawnSegment {
    QPoint a, b;
    long net;
    int width = 2;
};

// Drawn with their widths, wires of two outputs keep a visible gap: where
// they do not cross, they stay the wider width and 4 units apart, and a
// junction dot (10 units wide) touches no wire of another output.
inline void expectDrawnClearance(CFBDDoc& doc)
{
    QList<DrawnSegment> segments;
    QList<DrawnSegment> dots; // a dot's centre as a run of no length
    for (const auto& e : doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = e.value;
        if (!wire || wire->mfi_GetWndId() != 0 || wire->mfp_GetPoints().isEmpty())
            continue;
        const long net = long(wire->mfi_GetFromId()) * 100 + wire->mfi_GetFromPinNum();
        const QList<QPoint>& p = wire->mfp_GetPoints();
        for (qsizetype i = 0; i + 1 < p.size(); ++i)
            segments.append({p[i], p[i + 1], net, wire->mfi_GetWireThickness()});
        if (wire->mfi_GetParentWireId() != -1)
            dots.append({p.first(), p.first(), net, 10});
    }
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const DrawnSegment& s = segments[i];
        for (qsizetype j = i + 1; j < segments.size(); ++j) {
            const DrawnSegment& t = segments[j];
            const double apart = runDistance(s.a, s.b, t.a, t.b);
            // Runs that cross or meet are the other checks' business.
            if (s.net == t.net || apart == 0)
                continue;
            EXPECT_GE(apart, std::max(s.width, t.width) + 4)
                << "nets " << s.net << " and " << t.net << " touch as drawn at (" << s.a.x() << "," << s.a.y() << ")-(" << s.b.x() << ","
                << s.b.y() << ") and (" << t.a.x() << "," << t.a.y() << ")-(" << t.b.x() << "," << t.b.y() << ")";
        }
        for (const DrawnSegment& dot : dots)
            if (dot.net != s.net) {
                EXPECT_GT(runDistance(s.a, s.b, dot.a, dot.b), dot.width / 2.0 + s.width / 2.0)
                    << "the junction dot of net " << dot.net << " at (" << dot.a.x() << "," << dot.a.y() << ") on net " << s.net;
            }
    }
}

// No wire runs through a block, the pins of a block it does not join, or a
// display block's screen.
inline void expectNoWireThroughBlock(CFBDDoc& doc)
{
    for (const auto& e : doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = e.value;
        if (!wire || wire->mfi_GetWndId() != 0)
            continue;
        const QList<QPoint>& p = wire->mfp_GetPoints();
        for (qsizetype i = 0; i + 1 < p.size(); ++i)
            for (const auto& f : *doc.mf_GetBlockItemsMap()) {
                const CZNTBlockItem* b = f.value;
                if (!b || b->mfi_GetWndId() != 0)
                    continue;
                const bool own = b->mfi_GetId() == wire->mfi_GetFromId() || b->mfi_GetId() == wire->mfi_GetToId();
                const DocRect body = own ? b->mfC_GetIconRect() : b->mfC_GetIconRect().Inflated(15, 0);
                EXPECT_FALSE(entersInside(p[i], p[i + 1], body)) << "wire " << wire->mfi_GetId() << " through block " << b->mfi_GetId();
                EXPECT_FALSE(entersInside(p[i], p[i + 1], BlockScreenRect(b))) << "wire " << wire->mfi_GetId() << " through the screen of " << b->mfi_GetId();
            }
    }
}

inline void expectNoFalseConnection(CFBDDoc& doc)
{
    QList<const CZNTBlockItem*> blocks;
    for (const auto& e : *doc.mf_GetBlockItemsMap())
        if (e.value && e.value->mfi_GetWndId() == 0)
            blocks.append(e.value);
    // The slot columns: left of the first block column, right of the last.
    int inRight = INT_MIN, outLeft = INT_MAX;
    for (const CZNTFbdIoRect* slot : doc.mfpC_GetFBDWindow(0)->mf_GetIoRectList()) {
        const DocRect r = slot->mfC_GetRect();
        if (slot->mfb_IsInputSlot())
            inRight = std::max(inRight, r.right);
        else
            outLeft = std::min(outLeft, r.left);
    }
    const DocRect frame = doc.mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
    const DocRect inColumn(frame.left - 200, frame.top - 200, inRight, frame.bottom + 200);
    const DocRect outColumn(outLeft, frame.top - 200, frame.right + 400, frame.bottom + 200);
    for (const CZNTBlockItem* b : blocks) {
        if (b->IsA() == TypeCode::Sig)
            continue;
        DocRect drawn = b->mfC_GetIconRect().Inflated(15, 0);
        if (const DocRect screen = BlockScreenRect(b); !screen.IsRectEmpty())
            drawn = DocRect(std::min(drawn.left, screen.left), std::min(drawn.top, screen.top), std::max(drawn.right, screen.right), std::max(drawn.bottom, screen.bottom));
        EXPECT_FALSE(drawn.Intersects(inColumn) || drawn.Intersects(outColumn)) << "block " << b->mfi_GetId() << " in a slot column";
        for (const CZNTBlockItem* other : blocks) {
            const DocRect icon = other->mfC_GetIconRect();
            if (other != b) {
                EXPECT_FALSE(entersInside(icon.TopLeft(), icon.BottomRight(), BlockScreenRect(b)))
                    << "block " << other->mfi_GetId() << " on the screen of " << b->mfi_GetId();
            }
        }
    }
    expectNoWireThroughBlock(doc);
    QList<DrawnSegment> segments;
    for (const auto& e : doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* wire = e.value;
        if (!wire || wire->mfi_GetWndId() != 0)
            continue;
        const long net = long(wire->mfi_GetFromId()) * 100 + wire->mfi_GetFromPinNum();
        const QList<QPoint>& p = wire->mfp_GetPoints();
        for (qsizetype i = 0; i + 1 < p.size(); ++i) {
            segments.append({p[i], p[i + 1], net});
            const bool fromInput = i == 0 && wire->mfi_GetParentWireId() == -1 && (wire->mfC_GetFrom().letter == 'I' || wire->mfC_GetFrom().letter == 'J');
            const bool toOutput = i + 2 == p.size() && (wire->mfC_GetTo().letter == 'O' || wire->mfC_GetTo().letter == 'P');
            if (!fromInput) {
                EXPECT_FALSE(entersInside(p[i], p[i + 1], inColumn)) << "wire " << wire->mfi_GetId() << " in the input column";
            }
            if (!toOutput) {
                EXPECT_FALSE(entersInside(p[i], p[i + 1], outColumn)) << "wire " << wire->mfi_GetId() << " in the output column";
            }
        }
    }
    for (const DrawnSegment& s : segments)
        for (const DrawnSegment& t : segments) {
            if (s.net == t.net)
                continue;
            EXPECT_FALSE(onSegment(s.a, t.a, t.b) || onSegment(s.b, t.a, t.b))
                << "nets " << s.net << " and " << t.net << " meet at (" << s.a.x() << "," << s.a.y() << ")-(" << s.b.x() << "," << s.b.y() << ")";
            // Two runs on one line with a gap of one track seem one wire.
            const bool vertical = s.a.x() == s.b.x() && t.a.x() == t.b.x() && s.a.x() == t.a.x();
            const bool horizontal = s.a.y() == s.b.y() && t.a.y() == t.b.y() && s.a.y() == t.a.y();
            if (vertical || horizontal) {
                auto span = [vertical](const DrawnSegment& g) {
                    const int a = vertical ? g.a.y() : g.a.x(), b = vertical ? g.b.y() : g.b.x();
                    return std::pair{std::min(a, b), std::max(a, b)};
                };
                const auto [sLow, sHigh] = span(s);
                const auto [tLow, tHigh] = span(t);
                EXPECT_GT(std::max(sLow, tLow) - std::min(sHigh, tHigh), 8)
                    << "nets " << s.net << " and " << t.net << " run on at (" << s.a.x() << "," << s.a.y() << ")-(" << s.b.x() << "," << s.b.y() << ") and (" << t.a.x() << "," << t.a.y() << ")-(" << t.b.x() << "," << t.b.y() << ")";
            }
        }
    expectDrawnClearance(doc);
}

// A wire runs in straight runs from its output pin, or from a wire of that
// pin it branches off, to its input pin.
inline void expectJoinsItsPins(CFBDDoc& doc, const CZNTConnect& wire)
{
    SCOPED_TRACE(wire.mfi_GetId());
    const QList<QPoint>& points = wire.mfp_GetPoints();
    ASSERT_GE(points.size(), 2);
    CZNTBlockItem* from = doc.mfpC_GetBlockItem(wire.mfi_GetFromId());
    CZNTBlockItem* to = doc.mfpC_GetBlockItem(wire.mfi_GetToId());
    ASSERT_TRUE(from && to);
    EXPECT_EQ(points.last(), to->mfC_GetPinPosition(wire.mfi_GetToPinNum()));
    if (const CZNTConnect* parent = doc.mfpC_GetConnectObj(wire.mfi_GetParentWireId())) {
        EXPECT_EQ(parent->mfi_GetFromId(), wire.mfi_GetFromId());
        EXPECT_TRUE(onPolyline(parent->mfp_GetPoints(), points.first(), 1));
    } else {
        EXPECT_EQ(points.first(), from->mfC_GetPinPosition(wire.mfi_GetFromPinNum()));
    }
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        EXPECT_TRUE(points[i].x() == points[i + 1].x() || points[i].y() == points[i + 1].y()) << i;
}

} // namespace kal::testfakes
