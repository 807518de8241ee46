#pragma once
// What a drag on a sheet or on the schematic found at its press: where the
// dragged objects lay, how every wire ran and whether the program was
// modified. A drag that brings every object back to where it found it
// leaves the program as it was: a moved block's wires are re-routed at
// every step, and the way back need not give the course they had, and
// each step marks the program modified.
#include "model/docrect.h"

#include <QList>
#include <QPoint>

#include <map>
#include <utility>
#include <vector>

class CZNTConnect;
class CZNTDoc;
class CZNTDrawObj;

class ZNTDragStart {
public:
    // The pointer drags one thing at a time in the whole program (as the
    // views' drop flags say, `CZNTView::mb_DropHandled`): the views share
    // this one record of the drag under way.
    static ZNTDragStart& mfr_Current();

    // Taken at a press in `doc` that may drag `objects` (the selection and
    // the frame whose handle the press may have taken).
    void mf_Take(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& objects);
    // A step of the drag: once every object is back where the press found
    // it, the wires run as they ran then, and later steps start from that.
    // `present` lists the objects the view still holds.
    void mf_Step(const std::vector<CZNTDrawObj*>& present);
    // The end of the drag: with every object back, the wires and the
    // modified flag are put back as the press found them. TRUE when so.
    // Otherwise (some objects went back after their move was refused, the
    // others moved) the wires of every output whose blocks all stand where
    // they stood are put back.
    bool mfb_End(const std::vector<CZNTDrawObj*>& present);
    // Objects leave the window (or the press began no drag): nothing is
    // put back.
    void mf_Forget();

private:
    // How a wire ran: its course and the routing state it came from.
    struct WireLayout {
        CZNTConnect* wire;
        DocRect rect;
        QList<QPoint> points;
        int parentId;
        QList<int> subWires;
        int horzMargin, vertMargin;
        QPoint corner;
        int ratio;
        bool moved;
        int fromId, fromPin, toId, toPin;
    };
    static WireLayout mfs_LayoutOf(CZNTConnect* wire);
    bool mfb_AllBack(const std::vector<CZNTDrawObj*>& present) const;
    void mf_PutBackWires() const;
    void mf_PutBackStillOutputs(const std::vector<CZNTDrawObj*>& present) const;
    static void mfs_Lay(const WireLayout& w);
    static void mfs_LayBranches(const WireLayout& w);

    struct Held {
        CZNTDrawObj* obj;
        DocRect rect;
    };
    CZNTDoc* mp_Doc = nullptr;
    std::vector<Held> mC_Objects;
    std::vector<WireLayout> mC_Wires;
    // Where every block stood, by id, and which wire each output pin held.
    std::map<int, DocRect> mC_Blocks;
    std::map<std::pair<int, int>, int> mC_OutputWires;
    int mi_RatioIndex = 0;
    bool mb_WasModified = false;
};
