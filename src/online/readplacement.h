#pragma once
// Places the blocks of a diagram built from a controller read-out, which
// keeps no positions: the signals go into their slots; the blocks fed by an
// input go in a column to its right, the blocks they feed in the next
// column, and so on; what no input reaches starts a new group below. Each
// block goes below everything drawn above it, a display block's screen
// preview included.
#include <QPoint>
#include <QSet>

class CFBDDoc;
class CFBDWnd;
class CZNTBlockItem;

class CZNTReadPlacement {
public:
    explicit CZNTReadPlacement(CFBDDoc& doc);

    void mf_PlaceSignals();

    // The top-left corner a block takes on the grid (spacings h and v).
    static QPoint mfC_SnapToGrid(QPoint topLeft, int h, int v);

private:
    void mf_PlaceColumns();
    void mf_PlaceFrom(int column, CZNTBlockItem* source);
    CZNTBlockItem* mfpC_NextSeedBlock();
    void mf_MoveTo(CZNTBlockItem* block, QPoint topLeft);
    void mf_Snap(CZNTBlockItem* block);
    void mf_ClearBelowPlaced(CZNTBlockItem* block);
    void mf_FitFrame(CZNTBlockItem* block);
    void mf_WidenSheet(CZNTBlockItem* block);
    bool mfb_IsOutput(const CZNTBlockItem* block) const;
    bool mfb_Known(int id) const { return mC_Placed.contains(id) || mC_Column.contains(id); }

    CFBDDoc& mr_Doc;
    CFBDWnd* mp_Sheet;
    QSet<int> mC_Placed;
    QList<int> mC_Column; // in the order they were placed
    QList<int> mC_Positioned; // the blocks moved into place so far
    int mi_CurColumn = -1;
    int mi_ColumnTop = 0;
    int mi_LowestBottom = 0;
};
