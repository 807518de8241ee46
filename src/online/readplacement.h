#pragma once
// Places the blocks of a diagram built from a controller read-out, which
// keeps no positions: the signals go into their slots; the blocks fed by an
// input go in a column to its right, the blocks they feed in the next
// column, and so on; what no input reaches starts a new group below. Each
// block goes below everything drawn above it, a display block's screen
// preview included. Between two columns, and between the last one and the
// output slots, a channel is left wide enough for the wires that run
// through it.
#include "model/docrect.h"
#include "routing/routingsheet.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>

#include <utility>

class CFBDDoc;
class CFBDWnd;
class CZNTBlockItem;

class CZNTReadPlacement {
public:
    explicit CZNTReadPlacement(CFBDDoc& doc);

    void mf_PlaceSignals();
    // Lays the wires of the placed blocks. Where they find no clean way,
    // the channels there grow and they are laid again. The router's verdict
    // on the last laying.
    RoutingResult mf_RouteWires();

    // The top-left corner a block takes on the grid (spacings h and v).
    static QPoint mfC_SnapToGrid(QPoint topLeft, int h, int v);

private:
    void mf_PlaceAll();
    // Counts, for each channel, the outputs whose wires run through it.
    void mf_SizeChannels();
    int mfi_Gap(int depth) const;
    // Where a block of `depth` fed by `source` goes.
    int mfi_ColumnLeft(int depth, const CZNTBlockItem* source) const;
    int mfi_OutputClearance() const;
    int mfi_SeedLeft() const;
    void mf_PlaceColumns();
    void mf_PlaceFrom(int column, CZNTBlockItem* source);
    CZNTBlockItem* mfpC_NextSeedBlock();
    void mf_MoveTo(CZNTBlockItem* block, QPoint topLeft);
    void mf_Snap(CZNTBlockItem* block);
    void mf_ClearBelowPlaced(CZNTBlockItem* block);
    void mf_Positioned(const CZNTBlockItem* block);
    void mf_KeepPinsOffFeedingRows(CZNTBlockItem* block, int depth);
    void mf_FitFrame(CZNTBlockItem* block);
    void mf_WidenSheet(int grow);
    bool mfb_IsOutput(const CZNTBlockItem* block) const;
    bool mfb_Known(int id) const { return mC_Placed.contains(id) || mC_Column.contains(id); }

    CFBDDoc& mr_Doc;
    CFBDWnd* mp_Sheet;
    QSet<int> mC_Placed;
    QList<int> mC_Column; // in the order they were placed
    // The blocks moved into place so far, with what each draws there: kept,
    // for working out what a block draws builds its number's text.
    QList<std::pair<int, DocRect>> mC_Positioned;
    // How many columns right of the inputs a block stands (the inputs 0).
    QHash<int, int> mC_Depth;
    // The tracks each channel needs (channel d: right of the blocks of depth d).
    QList<int> mC_Tracks;
    // The left edge of the blocks of each depth, once the channels are known.
    QList<int> mC_ColumnLeft;
    int mi_CurColumn = -1;
    int mi_ColumnTop = 0;
    int mi_LowestBottom = 0;
};
