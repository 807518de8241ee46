#pragma once
// The wiring policy (routing/wiringpolicy.h) on the main sheet of a
// document: its wires laid by the router, its layout kept to go back to,
// and its crowded channels grown for more room. The read-back and the
// wizard both lay their drawings so.
#include "model/docrect.h"
#include "routing/wiringpolicy.h"

#include <QHash>

#include <functional>

class CFBDDoc;
class CZNTBlockItem;

// Lays the wires of the document's main sheet as LayWithRoom does, its
// layout kept by SheetLayout.
RoutingResult LayWiresWithRoom(CFBDDoc& doc, const QList<MoreRoom>& steps);

// Where the blocks of the document's main sheet stand, its frame and its
// input and output slots.
class SheetLayout {
public:
    explicit SheetLayout(const CFBDDoc& doc);
    void mf_Restore(CFBDDoc& doc) const;

private:
    QHash<int, DocRect> mC_Blocks;
    DocRect mC_Frame;
    QHash<int, DocRect> mC_IoSlots;
};

// How a drawing's crowded channels grow: every block right of a crowded
// point moves right by `step` for each channel left of it, and the frame
// grows by as much as the rightmost; points less than `apart` from the one
// before lie in one channel and grow it once. At most `most` times, and
// where `mostStalled` is given, no more once that many layings in a row
// left no fewer crowded points than the fewest before them.
struct ChannelGrowth {
    int apart = 0;
    int step = 0;
    int most = 0;
    int mostStalled = 0;
    // The blocks that move (the slot signals stay with their slots).
    std::function<bool(const CZNTBlockItem* block)> moves;
    // The frame grows right by `grow`, the output slots with its edge.
    std::function<void(int grow)> widen;
};
// The step for more room that grows the channels of the document's main
// sheet so.
MakeRoom GrowChannels(CFBDDoc& doc, const ChannelGrowth& growth);
