#include "routing/netrouting.h"

#include "blocks/display/display.h"
#include "blocks/display/lcdlayout.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "kinds/fbdorigin.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/slotletter.h"

#include "routing/addedwire.h"
#include "routing/layoutprogress.h"
#include "routing/routelattice.h"
#include "routing/sheetrouter.h"

#include <algorithm>
#include <climits>

namespace {

using kal::routing::LastAtOrBelow;
using kal::routing::Unite;
using kal::model::isSlotLetter;

// The lattice lines run through the editor's grid points.
constexpr int kOriginX = kFbdOriginX;
constexpr int kStub = CZNTNetRouting::kPinStub;

} // namespace

DocRect BlockLabelRect(const CZNTBlockItem* block)
{
    // Slot signals show none on the sheet.
    if (block->mfb_GetSigNumDspFlag() != 1 || (block->IsA() == TypeCode::Sig && isSlotLetter(block->mfui_GetDeviceLetter())))
        return DocRect();
    const QPoint at = block->mfC_GetSigNumPos();
    return DocRect(at.x(), at.y(), at.x() + 9 * int(block->mf_GetDeviceName().size()) + 2, at.y() + 12);
}

DocRect BlockScreenRect(const CZNTBlockItem* block)
{
    const auto* display = dynamic_cast<const CZNTFuncDisplay*>(block);
    if (!display || display->mfb_GetMntrInfoDspFlag() != 1)
        return DocRect();
    const QPoint origin = display->mfC_GetMonitorTextPos();
    // The cells' outlines take one unit past the last row and column.
    using namespace kal::display;
    return DocRect(origin.x(), origin.y(), origin.x() + kLcdPreviewCell * LcdWidth(display->mfi_GetSeries()) + 1,
                   origin.y() + kLcdPreviewCell * kLcdRows + 1);
}

namespace {

// Where no wire may run past the block: its icon with the pins' stubs, its
// number and its screen.
QList<DocRect> blockKeepOuts(const CZNTBlockItem* block)
{
    QList<DocRect> out{block->mfC_GetIconRect().Inflated(kStub - 1, 3)};
    if (const DocRect label = BlockLabelRect(block); !label.IsRectEmpty())
        out.append(label);
    if (const DocRect screen = BlockScreenRect(block); !screen.IsRectEmpty())
        out.append(screen.Inflated(2, 2));
    return out;
}

// The track point just outside the block where the wire of `pin` leaves it.
QPoint pinTrackPoint(const CZNTBlockItem* block, int pin)
{
    const QPoint at = block->mfC_GetPinPosition(pin);
    if (block->mfpC_GetPinObj(pin)->mfb_IsInputPin())
        return {LastAtOrBelow(at.x() - kStub, kOriginX, CZNTNetRouting::kTrackPitch), at.y()};
    int clear = at.x() + kStub;
    if (const DocRect label = BlockLabelRect(block); !label.IsRectEmpty() && at.y() >= label.top - 3 && at.y() <= label.bottom + 3)
        clear = std::max(clear, label.right + 3);
    return {LastAtOrBelow(clear + CZNTNetRouting::kTrackPitch - 1, kOriginX, CZNTNetRouting::kTrackPitch), at.y()};
}

// The bounds of a block's keep-outs and its pins' track points, edges
// included.
DocRect blockRoom(const CZNTBlockItem* block)
{
    DocRect room;
    for (const DocRect& r : blockKeepOuts(block))
        room = Unite(room, r);
    for (int pin = 0; pin < block->mfi_GetNoOfPins(); ++pin)
        if (block->mfpC_GetPinObj(pin)) {
            const QPoint at = pinTrackPoint(block, pin);
            room = {std::min(room.left, at.x()), std::min(room.top, at.y()), std::max(room.right, at.x()), std::max(room.bottom, at.y())};
        }
    return room;
}

} // namespace

bool BlocksCrowd(const CZNTBlockItem* a, const CZNTBlockItem* b)
{
    const DocRect ra = blockRoom(a), rb = blockRoom(b);
    return std::max(ra.left, rb.left) <= std::min(ra.right, rb.right) && std::max(ra.top, rb.top) <= std::min(ra.bottom, rb.bottom);
}

CZNTNetRouting::CZNTNetRouting(CFBDDoc& doc) : mr_Doc(doc) {}

QList<CZNTNetRouting::Net> CZNTNetRouting::mf_CollectNets() const
{
    QList<Net> nets;
    for (const auto& e : mr_Doc.mf_GetConnectItemsMap()) {
        CZNTConnect* wire = e.value;
        const CZNTBlockItem* from = wire ? mr_Doc.mfpC_GetBlockItem(wire->mfi_GetFromId()) : nullptr;
        const CZNTBlockItem* to = wire ? mr_Doc.mfpC_GetBlockItem(wire->mfi_GetToId()) : nullptr;
        if (!from || !to || from->mfi_GetWndId() != 0 || to->mfi_GetWndId() != 0 || !from->mfpC_GetPinObj(wire->mfi_GetFromPinNum())
            || !to->mfpC_GetPinObj(wire->mfi_GetToPinNum()))
            continue;
        auto net = std::find_if(nets.begin(), nets.end(), [wire](const Net& n) {
            return n.fromId == wire->mfi_GetFromId() && n.fromPin == wire->mfi_GetFromPinNum();
        });
        if (net == nets.end()) {
            nets.append({wire->mfi_GetFromId(), wire->mfi_GetFromPinNum(), {}});
            net = nets.end() - 1;
        }
        net->wires.append(wire);
    }
    // The nearest input first: it takes the wire that leaves the pin.
    for (Net& net : nets) {
        const QPoint source = mr_Doc.mfpC_GetBlockItem(net.fromId)->mfC_GetPinPosition(net.fromPin);
        std::stable_sort(net.wires.begin(), net.wires.end(), [this, source](const CZNTConnect* a, const CZNTConnect* b) {
            const QPoint pa = mr_Doc.mfpC_GetBlockItem(a->mfi_GetToId())->mfC_GetPinPosition(a->mfi_GetToPinNum());
            const QPoint pb = mr_Doc.mfpC_GetBlockItem(b->mfi_GetToId())->mfC_GetPinPosition(b->mfi_GetToPinNum());
            return std::make_pair((pa - source).manhattanLength(), a->mfi_GetId()) < std::make_pair((pb - source).manhattanLength(), b->mfi_GetId());
        });
    }
    std::stable_sort(nets.begin(), nets.end(), [this](const Net& a, const Net& b) {
        const QPoint pa = mr_Doc.mfpC_GetBlockItem(a.fromId)->mfC_GetPinPosition(a.fromPin);
        const QPoint pb = mr_Doc.mfpC_GetBlockItem(b.fromId)->mfC_GetPinPosition(b.fromPin);
        return std::make_pair(pa.x(), pa.y()) < std::make_pair(pb.x(), pb.y());
    });
    return nets;
}

QList<DocRect> SheetKeepOuts(const CFBDDoc& doc, int sheetId, SlotColumns columns)
{
    QList<DocRect> out;
    for (const auto& e : *doc.mf_GetBlockItemsMap()) {
        const CZNTBlockItem* block = e.value;
        const bool inColumn = block && block->IsA() == TypeCode::Sig && isSlotLetter(block->mfui_GetDeviceLetter());
        if (!block || block->mfi_GetWndId() != sheetId || (inColumn && columns == SlotColumns::Closed))
            continue;
        out.append(blockKeepOuts(block));
    }
    if (columns == SlotColumns::Open)
        return out;
    int inputsRight = INT_MIN / 4, outputsLeft = INT_MAX / 4;
    if (const CFBDWnd* sheet = doc.mfpC_GetFbdWnd(sheetId))
        for (const CZNTFbdIoRect* slot : sheet->mf_GetIoRectList()) {
            if (slot->mfb_IsInputSlot())
                inputsRight = std::max(inputsRight, slot->mfC_GetRect().right + kStub - 1);
            else
                outputsLeft = std::min(outputsLeft, slot->mfC_GetRect().left - kStub + 1);
        }
    out.append(DocRect(INT_MIN / 4, INT_MIN / 4, inputsRight, INT_MAX / 4));
    out.append(DocRect(outputsLeft, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4));
    return out;
}

// The pins of the nets, each with the track point its wire leaves from.
RoutingSheet CZNTNetRouting::mfC_Sheet(const QList<Net>& nets) const
{
    const auto pinOf = [this](int blockId, int pin) {
        const CZNTBlockItem* block = mr_Doc.mfpC_GetBlockItem(blockId);
        return RoutingPin{block->mfC_GetPinPosition(pin), pinTrackPoint(block, pin)};
    };
    RoutingSheet sheet{mr_Doc.mfpC_GetFbdWnd(0)->mfpC_GetBaseRect()->mfC_GetRect(), SheetKeepOuts(mr_Doc, 0), {}};
    for (const Net& net : nets) {
        RoutingNet routing{pinOf(net.fromId, net.fromPin), {}};
        for (const CZNTConnect* wire : net.wires)
            routing.targets.append(pinOf(wire->mfi_GetToId(), wire->mfi_GetToPinNum()));
        sheet.nets.append(routing);
    }
    return sheet;
}

RoutingResult CZNTNetRouting::mf_RouteWires(RouteEffort effort)
{
    const CFBDWnd* sheet = mr_Doc.mfpC_GetFbdWnd(0);
    const QList<Net> nets = sheet && sheet->mfpC_GetBaseRect() ? mf_CollectNets() : QList<Net>();
    if (nets.isEmpty())
        return {};
    const RoutingResult result = RouteSheet(mfC_Sheet(nets), effort, [this](int done, int total) { ReportLayoutStep(mr_Doc, done, total); });
    mf_Write(nets, result);
    return result;
}

// Each wire takes its way, a branch the wire it leaves; the output pin
// holds the first. A wire without a way is drawn by the editor's routing.
void CZNTNetRouting::mf_Write(const QList<Net>& nets, const RoutingResult& result)
{
    for (const Net& net : nets)
        for (CZNTConnect* wire : net.wires)
            wire->mf_ResetSubWires();
    for (qsizetype i = 0; i < nets.size(); ++i) {
        const Net& net = nets[i];
        bool rooted = false;
        for (qsizetype k = 0; k < net.wires.size(); ++k) {
            CZNTConnect* wire = net.wires[k];
            const RoutedWire& way = result.nets[i][k];
            if (way.points.isEmpty()) {
                wire->mf_Redraw();
                continue;
            }
            wire->mf_SetRoute(way.points, way.parent == -1 ? -1 : net.wires[way.parent]->mfi_GetId());
            if (!rooted) {
                mr_Doc.mfpC_GetBlockItem(net.fromId)->mfpC_GetPinObj(net.fromPin)->mf_SetPinConnect(wire->mfi_GetId());
                rooted = true;
            }
        }
    }
}

namespace {

// The pin and the track point its wire leaves from.
RoutingPin routingPin(const CZNTBlockItem* block, int pin) { return {block->mfC_GetPinPosition(pin), pinTrackPoint(block, pin)}; }

// TRUE when `w` branches off `wire`, straight or through other branches;
// a tree takes no more than `most` steps (the wires there are).
bool branchesOff(const CFBDDoc& doc, const CZNTConnect* w, const CZNTConnect* wire, int most)
{
    for (int step = 0; w && step < most; ++step) {
        w = doc.mfpC_GetConnectObj(w->mfi_GetParentWireId());
        if (w == wire)
            return true;
    }
    return false;
}

// TRUE when `p` lies on a run of `points`.
bool onRuns(QPoint p, const QList<QPoint>& points)
{
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPoint a = points[i], b = points[i + 1];
        if (p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) && p.y() >= std::min(a.y(), b.y())
            && p.y() <= std::max(a.y(), b.y()))
            return true;
    }
    return false;
}

// A wire's sheet as the router takes it to lay that wire anew among the
// others as drawn: its nets, with the wire's target last of its own, the
// other wires (but those branching off it) and the blocks' bodies.
struct DrawnSheet {
    RoutingSheet routing;
    QList<LaidWire> laid;
    QList<const CZNTConnect*> laidWires;
    QList<DocRect> bodies;
    int net = -1;
    int target = -1;
};

// The sheet around `wire`, whose pins are those of blocks on its sheet;
// none (no net) where they are not.
DrawnSheet drawnSheet(CFBDDoc& doc, const CZNTConnect* wire)
{
    const int sheetId = wire->mfi_GetWndId();
    // A wire joins pins of blocks on its sheet, as the wire map has them.
    const auto ends = [&doc, sheetId](const CZNTConnect* w) {
        const CZNTBlockItem* from = doc.mfpC_GetBlockItem(w->mfi_GetFromId());
        const CZNTBlockItem* to = doc.mfpC_GetBlockItem(w->mfi_GetToId());
        const bool joined = from && to && from->mfi_GetWndId() == sheetId && to->mfi_GetWndId() == sheetId
                            && from->mfpC_GetPinObj(w->mfi_GetFromPinNum()) && to->mfpC_GetPinObj(w->mfi_GetToPinNum());
        return joined ? std::pair{from, to} : std::pair<const CZNTBlockItem*, const CZNTBlockItem*>{nullptr, nullptr};
    };
    DrawnSheet drawn;
    if (!ends(wire).first)
        return drawn;
    drawn.bodies = SheetBodies(doc, sheetId);
    // The sheet's outputs that feed wires, each a net with its input pins.
    QList<std::pair<int, int>> sources;
    drawn.routing = {doc.mfpC_GetFbdWnd(sheetId)->mfpC_GetBaseRect()->mfC_GetRect(), SheetKeepOuts(doc, sheetId), {}};
    const auto netOf = [&](const CZNTConnect* w, const CZNTBlockItem* from) {
        const std::pair<int, int> key{w->mfi_GetFromId(), w->mfi_GetFromPinNum()};
        qsizetype n = sources.indexOf(key);
        if (n < 0) {
            n = sources.size();
            sources.append(key);
            drawn.routing.nets.append({routingPin(from, key.second), {}});
        }
        return int(n);
    };
    // The wires branching off it leave with its way: it cannot leave them.
    const int wires = int(doc.mf_GetConnectItemsMap().GetCount());
    for (const auto& e : doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* w = e.value;
        if (!w || w == wire || w->mfp_GetPoints().size() < 2 || branchesOff(doc, w, wire, wires))
            continue;
        const auto [from, to] = ends(w);
        if (!from)
            continue;
        const int net = netOf(w, from);
        drawn.routing.nets[net].targets.append(routingPin(to, w->mfi_GetToPinNum()));
        drawn.laid.append({net, w->mfp_GetPoints()});
        drawn.laidWires.append(w);
    }
    const auto [from, to] = ends(wire);
    drawn.net = netOf(wire, from);
    drawn.routing.nets[drawn.net].targets.append(routingPin(to, wire->mfi_GetToPinNum()));
    drawn.target = int(drawn.routing.nets[drawn.net].targets.size()) - 1;
    return drawn;
}

// Whether a wire is laid anew only where its route runs into a block or
// onto another output's wire, or whatever its route: a branch whose wire
// took another way hangs in the air.
enum class Relay { WhereItMeetsOthers, Always };

bool layAnew(CFBDDoc& doc, CZNTConnect* wire, Relay relay)
{
    const CFBDWnd* sheet = wire ? doc.mfpC_GetFbdWnd(wire->mfi_GetWndId()) : nullptr;
    if (!sheet || !sheet->mfpC_GetBaseRect() || wire->mfp_GetPoints().size() < 2)
        return false;
    DrawnSheet drawn = drawnSheet(doc, wire);
    const int net = drawn.net;
    if (net < 0 || (relay == Relay::WhereItMeetsOthers && !WayMeetsOthers(wire->mfp_GetPoints(), net, drawn.bodies, drawn.laid)))
        return false;
    // A way that keeps off the blocks but touches another wire (one that
    // passes close in front of a pin leaves no way that does not) still
    // beats a route through blocks; beside a route that only touches wires
    // it must be clean.
    const bool throughBlocks = relay == Relay::Always || WayMeetsOthers(wire->mfp_GetPoints(), net, drawn.bodies, {});
    const auto fits = [&](const AddedWay& way) {
        return !way.points.isEmpty() && !WayMeetsOthers(way.points, net, drawn.bodies, {})
               && (throughBlocks || !WayMeetsOthers(way.points, net, {}, drawn.laid));
    };
    AddedWay way = RouteAddedWire(drawn.routing, drawn.laid, net, drawn.target);
    // A pin in a slot column (an output's signal read into the logic again)
    // has no way out but across the column: where no other way keeps off
    // the blocks, one crosses it between the signals there.
    if (!fits(way) && throughBlocks) {
        drawn.routing.keepOuts = SheetKeepOuts(doc, wire->mfi_GetWndId(), SlotColumns::Open);
        way = RouteAddedWire(drawn.routing, drawn.laid, net, drawn.target);
    }
    const QList<int> branches = wire->mfC_GetSubWires();
    if (fits(way)) {
        if (CZNTConnect* parent = doc.mfpC_GetConnectObj(wire->mfi_GetParentWireId()))
            parent->mf_DeleteSubWire(wire->mfi_GetId());
        wire->mf_SetRoute(way.points, way.parent < 0 ? -1 : drawn.laidWires[way.parent]->mfi_GetId());
    } else if (relay == Relay::Always) {
        // The editor's route from the pin, its branches with it.
        wire->mf_Redraw();
        return true;
    } else {
        return false;
    }
    for (int id : branches)
        if (CZNTConnect* branch = doc.mfpC_GetConnectObj(id); branch && branch->mfi_GetParentWireId() == wire->mfi_GetId()
                                                             && !branch->mfp_GetPoints().isEmpty() && !onRuns(branch->mfp_GetPoints().first(), way.points))
            layAnew(doc, branch, Relay::Always);
    return true;
}

} // namespace

QList<DocRect> SheetBodies(const CFBDDoc& doc, int sheetId)
{
    QList<DocRect> bodies;
    for (const auto& e : *doc.mf_GetBlockItemsMap())
        if (e.value && e.value->mfi_GetWndId() == sheetId)
            bodies.append(e.value->mfC_GetIconRect().Inflated(kPinReach, 0));
    return bodies;
}

bool LayDrawnWireClear(CFBDDoc& doc, CZNTConnect* wire) { return layAnew(doc, wire, Relay::WhereItMeetsOthers); }

