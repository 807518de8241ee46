/*
 * Implements the wire that joins a source pin (m_From) to a target pin (m_To), as a polyline that
 * may carry branch wires. Wires, blocks and pins refer to each other by id and are looked up
 * through the document, so a lookup can fail and its result is tested before use. Branches share
 * the source end of the wire they leave, which is why changes to that end are passed down the tree
 * while a target end belongs to one wire. Taking a wire away means releasing its pins, leaving its
 * parent's list and re-routing or removing its branches, in that order.
 */
#include "model/connect.h"

#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/fbdhost.h"
#include "model/junctiondisc.h"
#include "model/wireruns.h"
#include "model/pin.h"
#include "model/sig.h"
#include "model/viewservices.h"

#include <QPainter>
#include <algorithm>
#include <typeinfo>
#include <utility>

using kal::platform::Archive;

KAL_IMPLEMENT_SERIAL(CZNTConnect, CZNTDrawObj, 0)

CZNTFbdHost* mfpC_FbdHostOf(const CZNTDoc* doc)
{
    // Wires and sheets ask this all the time, and their document is nearly
    // always the FBD document itself: comparing the exact type is one load,
    // the cross cast a walk of both class trees.
    if (doc && typeid(*doc) == typeid(CFBDDoc))
        return static_cast<CFBDDoc*>(const_cast<CZNTDoc*>(doc));
    // Null comes back for a null document and for one that is no FBD host, so callers test the
    // result.
    return dynamic_cast<CZNTFbdHost*>(const_cast<CZNTDoc*>(doc));
}

std::unique_ptr<CZNTConnect> mfp_TakeOutWire(CZNTFbdHost* host, CZNTConnect* wire)
{
    if (!host || !wire)
        return nullptr;
    // The removal is checked by reading the list back. While the document still lists the wire it
    // stays the owner and null is returned; otherwise a second owner would delete the same object.
    host->mf_RemoveConnectObj(wire->mfi_GetId());
    for (CZNTConnect* held : host->mf_GetConnectObjs())
        if (held == wire)
            return nullptr;
    return std::unique_ptr<CZNTConnect>(wire);
}

CZNTConnect::CZNTConnect() = default;

CZNTConnect::CZNTConnect(const DocRect& start, CZNTDoc* doc) : CZNTDrawObj(start, doc)
{
    // The free end follows the mouse from the start point.
    mC_Points = {start.TopLeft(), start.TopLeft()};
    // Both points start equal, and there are two from the outset because mf_MoveHandleTo ignores a
    // wire with fewer.
    if (doc) {
        unsigned on = 0, off = 0, edit = 0;
        doc->mf_GetWireClrInfo(on, off, edit);
        mui_Color = edit;
    }
    mC_Pen.style = 6;
}

CZNTFbdHost* CZNTConnect::mfpC_Host() const { return mfpC_FbdHostOf(mp_Doc); }

CZNTConnect* CZNTConnect::mfpC_Wire(int id) const
{
    // A parent id of -1 means a wire without a parent, so callers may pass mi_ParentWireId without
    // testing it first.
    return (mp_Doc && id >= 0) ? mp_Doc->mfpC_GetConnectObj(id) : nullptr;
}

CZNTBlockItem* CZNTConnect::mfpC_Block(int id) const
{
    return mp_Doc ? mp_Doc->mfpC_GetBlockItem(id) : nullptr;
}

CZNTPin* CZNTConnect::mfpC_Pin(const End& end) const
{
    return mp_Doc ? mp_Doc->mfpC_GetPinObj(end.blockId, end.pin) : nullptr;
}

// ---- record

static void storeEnd(Archive& ar, const CZNTConnect::End& end)
{
    // Four 32-bit values in the order loadEnd reads them: letter, number, pin, block id. Changing
    // the order or a width makes stored programs unreadable.
    ar << quint32(end.letter) << quint32(end.number) << qint32(end.pin) << qint32(end.blockId);
}

static void loadEnd(Archive& ar, CZNTConnect::End& end)
{
    quint32 letter = 0, number = 0;
    qint32 pin = 0, id = -1;
    ar >> letter >> number >> pin >> id;
    end = {letter, number, pin, id};
}

// The record holds both ends, the points, the parent id, the branch ids and, for some versions,
// the ratio. After reading, ids are translated first and the ends checked second, because the
// check finds its blocks by the translated ids.
void CZNTConnect::Serialize(Archive& ar)
{
    CZNTDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        storeEnd(ar, m_From);
        storeEnd(ar, m_To);
        ar.WriteCount(quint32(mC_Points.size()));
        // Const walks: a non-const one allocates for an empty list.
        for (const QPoint& p : std::as_const(mC_Points))
            ar << qint32(p.x()) << qint32(p.y());
        ar << qint32(mi_ParentWireId);
        ar.WriteCount(quint32(mC_SubWires.size()));
        for (int id : std::as_const(mC_SubWires))
            ar << qint32(id);
        // Written whenever a reader of this archive expects it (an exchange
        // archive reads it whatever the version).
        if (ar.hasVersion200Fields())
            ar << qint32(mi_Ratio);
        return;
    }

    loadEnd(ar, m_From);
    loadEnd(ar, m_To);
    // The argument is the stored size of one point, two 32-bit coordinates; the branch list below
    // passes 4 for one id.
    const quint32 count = ar.ReadCount(8);
    mC_Points.clear();
    mC_Points.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        qint32 x = 0, y = 0;
        ar >> x >> y;
        mC_Points.append(QPoint(x, y));
    }
    qint32 parent = -1;
    ar >> parent;
    mi_ParentWireId = parent;
    const quint32 subs = ar.ReadCount(4);
    mC_SubWires.clear();
    for (quint32 i = 0; i < subs; ++i) {
        qint32 id = 0;
        ar >> id;
        mC_SubWires.append(id);
    }
    CZNTFbdHost* host = mfpC_Host();
    // Pasted data may be of another version than the archive it is read through, so the host's
    // paste version decides whether a ratio follows. Reading it wrongly would shift everything
    // behind it.
    const bool pasting = mp_Doc && mp_Doc->mfb_IsPasting();
    const bool withRatio = pasting ? (host ? host->mfi_GetPasteVersion() : ar.version()) >= 200
                                   : ar.hasVersion200Fields();
    if (withRatio) {
        qint32 ratio = 0;
        ar >> ratio;
        mi_Ratio = mi_LoadedRatio = ratio;
    }
    mC_PrevPoints = mC_Points;
    if (host && ar.isExchange() && !pasting) {
        m_From.blockId = host->mfi_TranslateBlockId(m_From.blockId);
        m_To.blockId = host->mfi_TranslateBlockId(m_To.blockId);
        // Ends with these four letters keep their number; other devices are renumbered together
        // with the translated blocks.
        auto fixed = [](unsigned letter) { return letter == 'I' || letter == 'O' || letter == 'J' || letter == 'P'; };
        if (!fixed(m_From.letter))
            m_From.number = host->mfui_TranslateDeviceNo(m_From.number);
        if (!fixed(m_To.letter))
            m_To.number = host->mfui_TranslateDeviceNo(m_To.number);
    }
    // A pasted wire starts without tree links, since the ids just read belong to the wires it was
    // copied from. They still had to be read to get past them in the archive.
    if (pasting) {
        mC_SubWires.clear();
        mi_ParentWireId = -1;
    } else {
        mf_ValidateAfterLoad();
        // The check marked this wire to be dropped, so it needs no colour or end points.
        if (mi_ObjectId == -1)
            return;
    }
    // The colour is not part of the record; it is taken from the document's current edit colour.
    if (mp_Doc) {
        unsigned on = 0, off = 0, edit = 0;
        mp_Doc->mf_GetWireClrInfo(on, off, edit);
        mui_Color = edit;
    }
    if (!mC_Points.isEmpty()) {
        // Read without a copy: the points are shared with mC_PrevPoints.
        mC_FirstPoint = mC_Points.constFirst();
        mC_LastPointOfWire = mC_Points.constLast();
    }
}

// Both ends must still exist; otherwise the pins that remain let go and the
// wire is marked for the loader to drop.
void CZNTConnect::mf_ValidateAfterLoad()
{
    CZNTBlockItem* from = mfpC_Block(m_From.blockId);
    CZNTBlockItem* to = mfpC_Block(m_To.blockId);
    CZNTPin* fromPin = from ? from->mfpC_GetPinObj(m_From.pin) : nullptr;
    CZNTPin* toPin = to ? to->mfpC_GetPinObj(m_To.pin) : nullptr;
    if (!from || !to || !fromPin || !toPin) {
        // The pins are released before the id is overwritten below, because they are told by that
        // id which wire lets go.
        if (fromPin)
            fromPin->mf_ResetPinConnect(mi_ObjectId);
        if (toPin)
            toPin->mf_ResetPinConnect(mi_ObjectId);
        mi_ObjectId = -1;
        return;
    }
    auto* sig = dynamic_cast<CZNTSig*>(from);
    // Only a wire without a parent is moved to pin 1; a branch does not hold the source pin
    // itself.
    if (mi_ParentWireId == -1 && m_From.letter == 'B' && sig && sig->IsA() == TypeCode::Sig && sig->mfb_IsInputSignal()) {
        // An input signal item stored under its 'B' number feeds from pin 1.
        if (CZNTPin* pin1 = from->mfpC_GetPinObj(1)) {
            m_From.pin = 1;
            fromPin = pin1;
            pin1->mf_SetPinConnect(mi_ObjectId);
        }
    }
    // Read after the possible change to pin 1, so the width follows the pin finally used: 2 for a
    // bit, 4 for anything else.
    mi_Thickness = fromPin->mfb_IsBitPin() ? 2 : 4;
}

// ---- ends

void CZNTConnect::mf_SetFromPinNum(int pin)
{
    // A branch starts from the same output as its parent, so the new pin goes down the whole tree.
    // The recursion relies on no wire being among its own descendants.
    m_From.pin = pin;
    for (int id : mC_SubWires)
        if (CZNTConnect* sub = mfpC_Wire(id))
            sub->mf_SetFromPinNum(pin);
}

bool CZNTConnect::mfb_GetConnectDeviceInfo(unsigned ownLetter, unsigned ownNumber, unsigned& letter, unsigned& number) const
{
    // Own letter and number have to match the source end together; in any other case the source
    // end is reported as the far one.
    const End& other = (m_From.letter == ownLetter && m_From.number == ownNumber) ? m_To : m_From;
    letter = other.letter;
    number = other.number;
    return true;
}

bool CZNTConnect::mfb_GetConnectDeviceId(int ownBlockId, int& id) const
{
    id = m_From.blockId == ownBlockId ? m_To.blockId : m_From.blockId;
    return true;
}

int CZNTConnect::mfi_GetConnectedPin(int ownBlockId) const
{
    // While the host deduces user function states the answer is the source pin, whichever block
    // asks.
    if (CZNTFbdHost* host = mfpC_Host(); host && host->mfb_IsDeducingUserFuncStates())
        return m_From.pin;
    return m_From.blockId == ownBlockId ? m_To.pin : m_From.pin;
}

void CZNTConnect::mf_ChangeDeviceInfo(bool inputEnd, unsigned letter, unsigned number, int blockId)
{
    // The target end is this wire's alone, so the branches are left as they are; a source change
    // further down reaches them all.
    if (inputEnd) {
        m_To.letter = letter;
        m_To.number = number;
        m_To.blockId = blockId;
        return;
    }
    m_From.letter = letter;
    m_From.number = number;
    m_From.blockId = blockId;
    for (int id : mC_SubWires)
        if (CZNTConnect* sub = mfpC_Wire(id))
            sub->mf_ChangeDeviceInfo(false, letter, number, blockId);
}

void CZNTConnect::mf_ChangeWireInfo(int blockId, int pin, bool queue)
{
    CZNTBlockItem* block = mfpC_Block(blockId);
    if (!block)
        return;
    CZNTPin* p = block->mfpC_GetPinObj(pin);
    // The pin decides which end is rewritten. A pin that is not found counts as an output, so the
    // source end and the branches change.
    if (p && p->mfb_IsInputPin()) {
        m_To = {block->mfui_GetDeviceLetter(), block->mfui_GetDeviceNo(), pin, blockId};
        return;
    }
    m_From = {block->mfui_GetDeviceLetter(), block->mfui_GetDeviceNo(), pin, blockId};
    CZNTFbdHost* host = mfpC_Host();
    for (int id : mC_SubWires)
        if (CZNTConnect* sub = mfpC_Wire(id)) {
            // A branch is queued before its own branches, so the list runs from the parent
            // outwards. This wire is not queued here; that is left to the caller.
            if (queue && host)
                host->mf_AddToUpdateList(sub);
            sub->mf_ChangeWireInfo(blockId, pin, queue);
        }
}

void CZNTConnect::mf_ChangeConnectedDevice(int blockId, int pin)
{
    CZNTBlockItem* block = mfpC_Block(blockId);
    // The source is recognised by device letter and number, not by block id, so a block that kept
    // its name under a new id is still found.
    if (block && block->mfui_GetDeviceLetter() == m_From.letter && block->mfui_GetDeviceNo() == m_From.number) {
        m_From.blockId = blockId;
        m_From.pin = pin;
    } else if (block) {
        m_To = {block->mfui_GetDeviceLetter(), block->mfui_GetDeviceNo(), pin, blockId};
    }
    for (int id : mC_SubWires)
        if (CZNTConnect* sub = mfpC_Wire(id))
            sub->mf_ChangeConnectedDevice(blockId, pin);
}

void CZNTConnect::mf_UpdatePinInfo()
{
    CZNTPin* toPin = mfpC_Pin(m_To);
    // Must be read before the pin is given the new id: it is the entry to replace in the parent's
    // list. If the pin held 7 and this wire is 12, a list of 5, 7 becomes 5, 12.
    const int previous = toPin ? toPin->mfi_GetRawWireId() : -1;
    if (toPin)
        toPin->mf_SetPinConnect(mi_ObjectId);
    // Only a wire without a parent is entered at the source pin; a branch is known through its
    // parent's list instead.
    if (mi_ParentWireId == -1) {
        if (CZNTPin* fromPin = mfpC_Pin(m_From))
            fromPin->mf_SetPinConnect(mi_ObjectId);
    } else if (CZNTConnect* parent = mfpC_Wire(mi_ParentWireId)) {
        QList<int>& list = parent->mC_SubWires;
        const qsizetype at = list.indexOf(previous);
        if (at >= 0)
            list[at] = mi_ObjectId;
    }
    for (int id : mC_SubWires)
        if (CZNTConnect* sub = mfpC_Wire(id))
            sub->mi_ParentWireId = mi_ObjectId;
}

void CZNTConnect::mf_Copy(const CZNTConnect* other)
{
    // Takes over the id, pins and block ids only. Device letters and numbers, points and tree
    // links stay this wire's own.
    if (!other)
        return;
    mi_ObjectId = other->mi_ObjectId;
    m_From.pin = other->m_From.pin;
    m_To.pin = other->m_To.pin;
    m_From.blockId = other->m_From.blockId;
    m_To.blockId = other->m_To.blockId;
}

void CZNTConnect::mf_SetColor(unsigned color)
{
    mui_Color = color;
    const bool edit = mfb_IsEditMode();
    for (int id : mC_SubWires)
        if (CZNTConnect* sub = mfpC_Wire(id)) {
            sub->mf_SetColor(color);
            // Repaints the branches in each view, level by level through the recursion. The
            // rectangle of the wire the call began with is not invalidated here.
            if (edit && mp_Doc)
                for (CZNTViewServices* view : mp_Doc->mf_GetViews())
                    view->mf_InvalidateDocRect(sub->mC_Rect.Normalized());
        }
}

// ---- tree

void CZNTConnect::mf_ResetSubWires()
{
    // The branches are not visited: this wire forgets them, and they keep the parent id they have.
    if (CZNTConnect* parent = mfpC_Wire(mi_ParentWireId))
        parent->mf_DeleteSubWire(mi_ObjectId);
    mC_SubWires.clear();
}

// ---- removal

void CZNTConnect::mf_Remove()
{
    if (CZNTPin* p = mfpC_Pin(m_From))
        p->mf_ResetPinConnect(mi_ObjectId);
    if (CZNTPin* p = mfpC_Pin(m_To))
        p->mf_ResetPinConnect(mi_ObjectId);
    if (CZNTConnect* parent = mfpC_Wire(mi_ParentWireId))
        parent->mf_DeleteSubWire(mi_ObjectId);
    // The branches are re-routed from a copy, with the member list already empty, so nothing done
    // during re-routing can disturb this loop.
    const QList<int> subs = mC_SubWires;
    mC_SubWires.clear();
    for (int id : subs)
        if (CZNTConnect* sub = mfpC_Wire(id))
            if (sub != this)
                sub->mf_Redraw();
    // The wire must have been created with new, and neither this method nor its caller may touch
    // it afterwards.
    delete this;
}

void CZNTConnect::mf_ResetConnectPin()
{
    if (CZNTPin* p = mfpC_Pin(m_From))
        p->mf_ResetPinConnect(mi_ObjectId);
    // The target block is told while its pin still names this wire; the pin is released just
    // after.
    if (CZNTBlockItem* to = mfpC_Block(m_To.blockId))
        to->mf_WireDeleted(m_To.pin);
    if (CZNTPin* p = mfpC_Pin(m_To))
        p->mf_ResetPinConnect(mi_ObjectId);
    mf_LeaveTreeAndRerouteBranches();
}

void CZNTConnect::mf_LeaveTreeAndRerouteBranches()
{
    if (CZNTConnect* parent = mfpC_Wire(mi_ParentWireId))
        parent->mf_DeleteSubWire(mi_ObjectId);
    // Each re-routing takes the branch off this wire's list.
    const QList<int> subs = mC_SubWires;
    // Runs over the copy, since the member list shrinks during the loop. An id without a wire is
    // passed over.
    for (int id : subs)
        if (CZNTConnect* sub = mfpC_Wire(id))
            sub->mf_Redraw();
}

void CZNTConnect::mf_IconDeleted(int blockId)
{
    // With the source block gone the whole tree goes, as every branch feeds from it. With the
    // target gone only this wire goes and its branches live on.
    if (blockId == m_From.blockId) {
        if (CZNTBlockItem* to = mfpC_Block(m_To.blockId))
            to->mf_WireDeleted(m_To.pin);
        if (CZNTPin* p = mfpC_Pin(m_From))
            p->mf_ResetPinConnect(mi_ObjectId);
        if (CZNTPin* p = mfpC_Pin(m_To))
            p->mf_ResetPinConnect(mi_ObjectId);
        while (!mC_SubWires.isEmpty()) {
            // Each id leaves the list before its wire is handled, so the loop ends even when an id
            // finds no wire, and no id stays behind for a wire already given up.
            const int id = mC_SubWires.takeFirst();
            if (CZNTConnect* sub = mfpC_Wire(id))
                sub->mf_IconDeleted(blockId);
        }
    } else {
        CZNTPin* fromPin = mfpC_Pin(m_From);
        if (!fromPin)
            return;
        fromPin->mf_ResetPinConnect(mi_ObjectId);
        if (CZNTPin* p = mfpC_Pin(m_To))
            p->mf_ResetPinConnect(mi_ObjectId);
        // The branches go over to the remaining wires of the pin.
        mf_LeaveTreeAndRerouteBranches();
    }
    // The document's map gives the wire up, and the undo of its sheet
    // takes it over.
    CZNTFbdHost* host = mfpC_Host();
    // From here the undo store owns this object, so nothing may follow that uses its members. If
    // the document did not let go of the wire, nothing is handed over.
    if (std::unique_ptr<CZNTConnect> owned = mfp_TakeOutWire(host, this))
        host->mf_SaveDeletedForUndo(mi_WndId, std::move(owned));
}

// ---- input rectangles

void CZNTConnect::mf_ChangeInIORect()
{
    // A user function needs its inner sheet traced, while other blocks refresh themselves. The
    // branches follow because each has a target of its own.
    if (CZNTBlockItem* to = mfpC_Block(m_To.blockId)) {
        if (to->IsA() == TypeCode::UserFunc)
            UpdateUserFunc(to);
        else
            to->mf_UpdateReNumBlk();
    }
    for (int id : mC_SubWires)
        if (CZNTConnect* sub = mfpC_Wire(id))
            sub->mf_ChangeInIORect();
}

// Finds the word signals on the user function's own sheet, traces what they feed and tells those
// blocks about their source again. Nothing happens while the host has word propagation switched
// off.
void CZNTConnect::UpdateUserFunc(CZNTBlockItem* userFunc)
{
    CZNTFbdHost* host = mfpC_Host();
    if (!host || !userFunc || host->mfi_GetWordPropagation() == 0)
        return;
    const CZNTBlockMap* map = mp_Doc->mf_GetBlockItemsMap();
    if (!map)
        return;
    // A user function's block id fixes its sheet number: id 9900 stands for sheet 1, 9901 for
    // sheet 2.
    const int sheet = userFunc->mfi_GetId() - 9899;
    std::vector<std::pair<CZNTBlockItem*, int>> reached;
    for (auto it = map->begin(); it != map->end(); ++it) {
        auto* sig = dynamic_cast<CZNTSig*>(it->value);
        if (!sig || sig->IsA() != TypeCode::Sig || sig->mfi_GetWndId() != sheet)
            continue;
        for (int i = 0; i < sig->mfi_GetNoOfPins(); ++i) {
            // Only a word output with a wire on it is worth a trace; bit pins and vacant pins are
            // passed over.
            CZNTPin* pin = sig->mfpC_GetPinObj(i);
            if (!pin || pin->mfi_GetPinType() != PIN_WORD_OUT || pin->mfb_IsPinVacant())
                continue;
            host->mfb_TraceWordConnection(sig, reached);
            break; // the trace starts at the item, whichever output
        }
    }
    static const unsigned kWordBlocks[] = {TypeCode::Compare, TypeCode::Schmitt, TypeCode::ZoneCmp, TypeCode::Display, TypeCode::UDCounter, TypeCode::SpeedDetect, TypeCode::PWM, TypeCode::Addition, TypeCode::Subtraction, TypeCode::Multiplication, TypeCode::Division, TypeCode::Calculation, TypeCode::PID, TypeCode::AnalogOutput};
    // The blocks are told only after the walk over the map has ended. Blocks reached by the trace
    // but not of a listed type are left alone.
    for (auto [block, source] : reached)
        if (std::find(std::begin(kWordBlocks), std::end(kWordBlocks), block->IsA()) != std::end(kWordBlocks))
            block->mf_WireConnected(source);
}

// ---- drawing and geometry

QPoint CZNTConnect::mfC_GetHandle(int n) const
{
    // Handles count from 1. A number out of range falls back to the first point, and a wire
    // without points gives the origin.
    if (n < 1 || n > mC_Points.size())
        return mC_Points.isEmpty() ? QPoint() : mC_Points.first();
    return mC_Points[n - 1];
}

static DocRect segmentBand(QPoint a, QPoint b, int e)
{
    return DocRect(a.x() - e, a.y() - e, b.x() + e, b.y() + e).Normalized();
}

void CZNTConnect::mf_Draw(ZNTPaintContext& dc)
{
    if (QPainter* p = dc.painter) {
        const QColor color = mfC_ColorFromRef(mfC_GetColor());
        // Only a branch gets the disc, at its first point, where it leaves the parent wire.
        if (mi_ParentWireId != -1 && !mC_Points.isEmpty())
            DrawJunctionDisc(p, mC_Points.first(), color);
        DrawWirePolyline(p, mC_Points, QPen(color, std::max(1, mi_Thickness), mC_Pen.style == 2 ? Qt::DotLine : Qt::SolidLine));
    }
    // The visibility flag is kept up to date only outside edit mode.
    if (!mfb_IsEditMode())
        mf_SetRstViewFlag(dc);
}

void CZNTConnect::mf_SetRstViewFlag(const ZNTPaintContext& dc)
{
    // Half the width plus a margin of 4 on each side: 5 for a bit wire of width 2, 6 for a width
    // of 4.
    const int e = (mi_Thickness + 8) / 2;
    int visible = 0;
    for (qsizetype i = 0; i + 1 < mC_Points.size(); ++i)
        if (segmentBand(mC_Points[i], mC_Points[i + 1], e).Intersects(dc.visibleRect))
            visible = 1;
    // Written anew at each call, so a wire that was scrolled out loses the flag; one with fewer
    // than two points counts as not visible.
    mb_Visible = visible;
}

bool CZNTConnect::mfb_Intersects(const DocRect& rect)
{
    const int e = (mi_Thickness + 8) / 2;
    // The caller's rectangle may have been drawn in any direction, so its corners are put in order
    // before the test.
    const DocRect r = rect.Normalized();
    for (qsizetype i = 0; i + 1 < mC_Points.size(); ++i)
        if (segmentBand(mC_Points[i], mC_Points[i + 1], e).Intersects(r))
            return true;
    return false;
}

void CZNTConnect::mf_MoveHandleTo(int n, QPoint point, CZNTViewServices* view)
{
    if (mC_Points.size() < 2)
        return;
    if (n == mC_Points.size())
        n = 2;
    // The rectangle keeps the start in left and top and the free end in right and bottom, even
    // when the wire runs backwards. Users of it normalize it first, as mf_SetColor does.
    DocRect r = mC_Rect;
    if (n == 1) {
        mC_Points[0] = point;
        r.left = point.x();
        r.top = point.y();
    } else if (n == 2) {
        mC_Points[1] = point;
        r.right = point.x();
        r.bottom = point.y();
    } else {
        return;
    }
    // Only a new wire's ends are taken by a handle: none of the program's
    // wires yet, it changes its picture, not the program.
    mf_InvalidateIn(view);
    // Set between the two invalidations, so the place the wire leaves is repainted as well as the
    // one it moves to.
    mC_Rect = r;
    mf_InvalidateIn(view);
}
