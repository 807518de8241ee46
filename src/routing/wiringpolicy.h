#pragma once
// What the program does where the wires of a drawing it lays out itself
// find no clean way: the wires are laid, and while some find none, the
// drawing's owner is asked for more room and the wires are laid again.
// The read-back and the wizard both lay their drawings so.
#include "model/docrect.h"
#include "routing/routingsheet.h"

#include <QHash>
#include <QList>
#include <QPoint>

#include <functional>
#include <vector>

class CFBDDoc;
class CZNTBlockItem;

// A way to make more room where the wires found no clean way (the crowded
// points the router gave). FALSE when it has no more to give.
using MakeRoom = std::function<bool(const QList<QPoint>& crowded)>;

// A step for more room, and how hard the wires are laid in it: a step that
// is cheap to take is tried before the router lays the sheet again in
// other orders.
struct MoreRoom {
    MakeRoom make;
    RouteEffort effort = RouteEffort::Rounds;
};

// Lays the wires, the way the wires are laid with a given effort.
using LayWires = std::function<RoutingResult(RouteEffort effort)>;
// Keeps the drawing's layout as it stands, and gives back how to return to
// it.
using KeepLayout = std::function<std::function<void()>()>;

// Lays the wires by `lay` with the first step's effort; while they are not
// clean, the first step that still has room to give makes more and they
// are laid again. A step that lays harder than the one before first lays
// the wires so without more room. Where the last laying is not clean and
// an earlier one was better (clean, or fewer crowded points), the layout
// goes back to that one (`keep`) and the wires are laid so again: more room
// can crowd other wires. The verdict of the last laying.
RoutingResult LayWithRoom(const LayWires& lay, const QList<MoreRoom>& steps, const KeepLayout& keep = {});
// The same for the wires of the document's main sheet, its layout kept by
// SheetLayout.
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
// where `whileFewer`, only while the last laying left fewer crowded points
// than the one before.
struct ChannelGrowth {
    int apart = 0;
    int step = 0;
    int most = 0;
    bool whileFewer = false;
    // The blocks that move (the slot signals stay with their slots).
    std::function<bool(const CZNTBlockItem* block)> moves;
    // The frame grows right by `grow`, the output slots with its edge.
    std::function<void(int grow)> widen;
};
// The step for more room that grows the channels of the document's main
// sheet so.
MakeRoom GrowChannels(CFBDDoc& doc, const ChannelGrowth& growth);

// The x of the channels the crowded points lie in, left to right: points
// less than `apart` from the one before lie in its channel.
std::vector<int> CrowdedChannels(const QList<QPoint>& crowded, int apart);
