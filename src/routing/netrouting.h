#pragma once
// Lays the wires of a diagram the program draws itself (one built from a
// controller read-out, a wizard result on the main sheet). The editor's
// routing draws a wire from its two pins alone, so wires of different
// outputs may run along one line and seem joined. Here every output's wires
// form one tree on a lattice of tracks: a wire of another output may cross
// it at right angles but never runs along it, ends or bends on it, nor so
// close beside it that the two touch as drawn; no wire runs through a
// block, a pin, a display block's screen or a slot column.
#include "model/docrect.h"

#include <QList>
#include <QPoint>
#include <vector>

class CFBDDoc;
class CZNTBlockItem;
class CZNTConnect;

class CZNTNetRouting {
public:
    // Horizontal distance between two tracks of the lattice.
    static constexpr int kTrackPitch = 8;
    // Wires of two outputs on neighbouring rows stay this far apart: the
    // wider of two drawn wires (a word's 4 units) and a visible gap of 4. A
    // junction dot (10 wide) then keeps clear of a wire of another output too.
    static constexpr int kClearance = 8;
    // How often the wires are laid again with the outputs that found no
    // clean way first.
    static constexpr int kReorderRounds = 6;

    explicit CZNTNetRouting(CFBDDoc& doc);
    // Lays every wire of the main sheet, branches on the first wire of
    // their output, each on its cheapest way. FALSE when some wire found no
    // clean way (it then runs along, near or through what it should keep
    // off), or when pins of two outputs stand too close for their wires to
    // keep apart.
    bool mf_RouteWires();
    // The same, each wire on a clean way found quickly, which may be a
    // little longer than the cheapest. Where some wire found none, the
    // wires are laid again with the outputs of such wires first and on
    // their cheapest ways, up to kReorderRounds times: an output laid early
    // takes the tracks it likes best, and one laid later may then find none
    // clean beside them. The order that left the fewest outputs without a
    // clean way stays. Where no order is clean, the rounds run again with
    // every wire on its cheapest way: quick ways take more room.
    bool mf_RouteWiresUncleanFirst();
    // Where the last routing found no clean way: a point of every
    // step of a wire that runs near, along or through what it should keep
    // off, and of every pin's run that comes too close to another output's.
    // The channel there is too narrow for the wires it holds.
    const QList<QPoint>& mf_CrowdedPoints() const { return mC_Crowded; }

private:
    struct Net {
        int fromId = 0;
        int fromPin = 0;
        QList<CZNTConnect*> wires;
        // Its wires on their cheapest ways; otherwise each on a clean way
        // found quickly first (see findRoute).
        bool cheapest = true;
    };
    struct Lattice;

    QList<Net> mf_CollectNets() const;
    QList<Net> mf_CollectSheetNets();
    Lattice mf_BuildLattice(const QList<Net>& nets) const;
    bool mf_ReservePins(Lattice& lattice, const QList<Net>& nets);
    bool mf_RouteInOrder(const QList<Net>& nets, std::vector<int>& unclean);
    bool mf_ReorderRounds(const QList<Net>& nets, bool quick);
    QList<DocRect> mf_KeepOuts() const;
    bool mf_RouteNet(Lattice& lattice, int net, const Net& wires);

    CFBDDoc& mr_Doc;
    QList<QPoint> mC_Crowded;
};

// TRUE when the room two blocks take on the lattice meets: the space no wire
// may cross (the icon with its pins' stubs, the number, the screen) and the
// track points the pins' wires leave from. A block placed in the room of
// another leaves a wire of one of them no clean way.
bool BlocksCrowd(const CZNTBlockItem* a, const CZNTBlockItem* b);

// The block's number beside its icon, as the editor draws it (empty when
// it shows none).
DocRect BlockLabelRect(const CZNTBlockItem* block);
// What a block draws besides its icon and pins: the screen preview of a
// display block (empty for any other block).
DocRect BlockScreenRect(const CZNTBlockItem* block);
