#pragma once
// Lays the wires of a diagram the program draws itself (one built from a
// controller read-out, a wizard result on the main sheet). The editor's
// routing draws a wire from its two pins alone, so wires of different
// outputs may run along one line and seem joined. Here every output's wires
// form one tree on a lattice of tracks: a wire of another output may cross
// it at right angles but never runs along it, ends or bends on it; no wire
// runs through a block, a pin, a display block's screen or a slot column.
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

    explicit CZNTNetRouting(CFBDDoc& doc);
    // Lays every wire of the main sheet, branches on the first wire of
    // their output. FALSE when some wire found no clean way (it then runs
    // along or through what it should keep off).
    bool mf_RouteWires();

private:
    struct Net {
        int fromId = 0;
        int fromPin = 0;
        QList<CZNTConnect*> wires;
    };
    struct Lattice;

    QList<Net> mf_CollectNets() const;
    Lattice mf_BuildLattice(const QList<Net>& nets) const;
    void mf_ReservePins(Lattice& lattice, const QList<Net>& nets) const;
    QList<DocRect> mf_KeepOuts() const;
    // The track point just outside the block where the wire of `pin` leaves it.
    QPoint mfC_EscapePoint(const CZNTBlockItem* block, int pin) const;
    bool mf_RouteNet(Lattice& lattice, int net, const Net& wires);

    CFBDDoc& mr_Doc;
};

// The block's number beside its icon, as the editor draws it (empty when
// it shows none).
DocRect BlockLabelRect(const CZNTBlockItem* block);
// What a block draws besides its icon and pins: the screen preview of a
// display block (empty for any other block).
DocRect BlockScreenRect(const CZNTBlockItem* block);
