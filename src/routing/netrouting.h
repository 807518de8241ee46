#pragma once
// Lays the wires of a diagram the program draws itself (one built from a
// controller read-out, a wizard result on the main sheet). The editor's
// routing draws a wire from its two pins alone, so wires of different
// outputs may run along one line and seem joined. Here the main sheet is
// described to the router (routing/sheetrouter.h), which lays every
// output's wires as one tree, and the ways it chose are written into the
// document.
#include "model/docrect.h"
#include "routing/routingsheet.h"

#include <QList>
#include <QPoint>

class CFBDDoc;
class CZNTBlockItem;
class CZNTConnect;

class CZNTNetRouting {
public:
    static constexpr int kTrackPitch = kal::routing::kTrackPitch;
    static constexpr int kClearance = kal::routing::kClearance;
    // A pin's stub: its wire leaves it at least this far from the icon.
    static constexpr int kPinStub = 16;

    explicit CZNTNetRouting(CFBDDoc& doc);
    // Lays every wire of the main sheet, branches on the first wire of
    // their output, and writes the ways into its wires. The verdict tells
    // whether every wire found a clean way, and where not.
    RoutingResult mf_RouteWires(RouteEffort effort = RouteEffort::Rounds);

private:
    struct Net {
        int fromId = 0;
        int fromPin = 0;
        QList<CZNTConnect*> wires;
    };

    QList<Net> mf_CollectNets() const;
    RoutingSheet mfC_Sheet(const QList<Net>& nets) const;
    void mf_Write(const QList<Net>& nets, const RoutingResult& result);

    CFBDDoc& mr_Doc;
};

// Whether a wire may cross the slot columns between the signals there.
enum class SlotColumns { Closed, Open };

// Where no wire may run on sheet `sheetId`: every block with its pins,
// number and screen, and the slot columns left and right of the blocks
// (where they are open, only the signals standing in them).
QList<DocRect> SheetKeepOuts(const CFBDDoc& doc, int sheetId, SlotColumns columns = SlotColumns::Closed);

// The blocks of sheet `sheetId` with their pins' pictures: what no wire
// runs through (WayMeetsOthers).
QList<DocRect> SheetBodies(const CFBDDoc& doc, int sheetId);

// A wire just drawn on the editor's route (by the user, or by a fold into
// a user function), laid on a clean way where that route runs into a block
// or touches a wire of another output as drawn; where it runs into a block
// and no way is clean, on one that keeps off the blocks, across a slot
// column between its signals where no other way does. Everywhere else it
// keeps the editor's route. TRUE when it was laid anew.
bool LayDrawnWireClear(CFBDDoc& doc, CZNTConnect* wire);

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
