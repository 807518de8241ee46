// Pulling one block, signal or comment out of an editing window and
// dropping it into another: from one FBD sheet into another, between an
// FBD sheet and the schematic, or into another running copy of the
// program. The dragged object travels in the drag form; the target works on
// the copy it reads, never on the source's object. Ctrl copies, a plain
// drop moves.
#include "editor/zntview.h"

#include "blocks/factory/blockfactory.h"
#include "editor/clipformat.h"
#include "editor/dragstart.h"
#include "editor/editstate.h"
#include "editor/fbdview.h"
#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "kinds/fbdorigin.h"
#include "model/grid.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "platform/archive.h"
#include "platform/messageservice.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <memory>
#include <set>

using kal::platform::MessageIcon;

namespace {

// A block of the second series dropped into a first-series program.
bool isSecondSeriesBlock(const CZNTDrawObj* obj, const CZNTDoc* target)
{
    return IsSecondSeriesKind(int(obj->IsA())) && target->mfi_Series() == 0;
}

bool isIoLetter(unsigned letter)
{
    return letter == 'I' || letter == 'J' || letter == 'O' || letter == 'P';
}

bool hasWiredPin(CZNTBlockItem* block)
{
    for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
        if (CZNTPin* pin = block->mfpC_GetPinObj(i); pin && pin->mfi_GetRawWireId() != -1)
            return true;
    return false;
}

bool liesIn(const DocRect& base, const DocRect& r)
{
    return r.left >= base.left && r.top >= base.top && r.right <= base.right && r.bottom <= base.bottom;
}

int snapped(int v, int space)
{
    return space * int(double(v) / space + 0.5);
}

// A dragged object is a copy read from bytes: its pins still name the
// wires of the window it left, another running copy's or its source
// block's in this program, none of them its own. The copy keeps no wire,
// so that deleting or placing it touches none of the target's; the blocks
// that came wired are answered, for the refusal of a wired move.
std::set<const CZNTDrawObj*> cutLooseOfWires(const std::vector<CZNTDrawObj*>& objects)
{
    std::set<const CZNTDrawObj*> wired;
    for (CZNTDrawObj* obj : objects) {
        auto* block = dynamic_cast<CZNTBlockItem*>(obj);
        if (!block || !hasWiredPin(block))
            continue;
        wired.insert(block);
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
            if (CZNTPin* pin = block->mfpC_GetPinObj(i))
                pin->mf_SetWireId();
    }
    return wired;
}

// The dragged object's size less the 15 its rectangle keeps on each side.
QSize feedbackSize(const std::vector<CZNTDrawObj*>& objects)
{
    if (objects.empty())
        return {};
    const DocRect r = objects.front()->mfC_GetRect().Normalized();
    return {std::max(0, r.Width() - 30), std::max(0, r.Height() - 30)};
}

} // namespace

// ---------------------------------------------------------------- source

int CZNTView::mfi_DragObject(CZNTDrawObj* obj, unsigned flags, QPoint point)
{
    const int count = int(mC_SelectionList.size());
    if (count != 1 || !obj)
        return count;
    if (auto* block = dynamic_cast<CZNTBlockItem*>(obj); block && (block->IsA() == TypeCode::UserFunc || block->mfb_IsSubFbdIoPin()))
        return count;
    mfi_SelectObj(obj, true);
    const std::vector<CZNTDrawObj*> dragged = mC_SelectionList;
    QByteArray bytes;
    try {
        bytes = kal::editor::mfC_WriteDragData(mp_Doc, dragged);
    } catch (const kal::platform::ArchiveError&) {
        return count;
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kal::editor::kDragFormatMime), bytes);
    mr_Edit.mfr_Drag().handled = false;
    mr_Edit.mfr_Drag().movedOut = false;
    mr_Edit.mfr_Drag().takenOver = nullptr;
    // Blocks an earlier drag of another window moved in here belong to
    // this document now; only what this drag drops here is listed.
    mC_DroppedBlockMap.clear();
    // The move's press goes on as the drag out of the window.
    ZNTDragOut out;
    if (ZNTDragStart* record = mfp_PressRecord())
        out.press = std::move(*record);
    if (ZNTObjectDrags* drags = mfp_InFlightDrags())
        out.drags = std::move(*drags);
    mf_BeginInFlight(std::move(out));
    mr_Edit.mfr_Drag().source = this;
    Qt::DropAction effect = Qt::IgnoreAction;
    if (mr_Edit.mfn_DragLoop) {
        std::unique_ptr<QMimeData> owned(data);
        effect = mr_Edit.mfn_DragLoop(this, data);
    } else {
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        effect = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    }
    mr_Edit.mfr_Drag().source = nullptr;
    // Back to the press, which its release (or what gives it up) ends.
    if (ZNTDragOut* out = mfp_InFlight<ZNTDragOut>()) {
        ZNTSelectionMove back{std::move(out->press)};
        back.drags = std::move(out->drags);
        mf_BeginInFlight(std::move(back));
    }
    const auto forgetPress = [this] {
        if (ZNTDragStart* record = mfp_PressRecord())
            record->mf_Forget();
    };
    if (mr_Edit.mfr_Drag().takenOver == obj) {
        // A window of this program now holds the object in its place.
        forgetPress();
        mr_Edit.mfr_Drag().takenOver = nullptr;
        mf_ReleaseMovedObject(obj);
        return count;
    }
    const ZNTWindowDrag& drag = mr_Edit.mfr_Drag();
    if (effect != Qt::IgnoreAction && !drag.handled && !drag.movedOut) {
        // Another running copy of the program took a copy or refused it,
        // and said so itself: this program is as the press found it.
        mf_EndGesture();
        return count;
    }
    if (effect != Qt::MoveAction || !drag.movedOut) {
        // The move inside this window ends as any other move does; an
        // object that came back with nothing dropped leaves its wires as
        // the press found them.
        obj->OnLButtonUp(this, flags, point);
        if (effect == Qt::CopyAction)
            forgetPress();
        else
            mfb_EndPressRecord();
        return count;
    }
    forgetPress();
    mf_FinishMoveOut();
    return count;
}

// A drop into this program put its own copy of `obj` where `obj` was
// listed; the source's object only has to go.
void CZNTView::mf_ReleaseMovedObject(CZNTDrawObj* obj)
{
    if (CZNTDoc* doc = obj->mfpC_GetDocument() ? obj->mfpC_GetDocument() : mp_Doc)
        for (CZNTViewServices* view : doc->mf_GetViews())
            view->mf_Deselect(obj);
    mf_DeselectObj(obj);
    if (auto* block = dynamic_cast<CZNTBlockItem*>(obj))
        block->mf_DeletePins();
    delete obj;
    // A step may name the object gone. The object changed its window: the
    // program is to be saved.
    mf_ClearUndoBuffer();
    if (mp_Doc) {
        mp_Doc->SetModifiedFlag();
        mp_Doc->UpdateAllViews();
    }
}

// The object now lives in the target: it leaves this window. A copy this
// drag dropped back into this window stands for the object itself, which
// stays where it was: the copy goes.
void CZNTView::mf_FinishMoveOut()
{
    mb_ProtectFixedItems = 0;
    OnEditDelete();
    for (const auto& [id, block] : mC_DroppedBlockMap)
        if (mp_Doc && mp_Doc->mfpC_GetBlockItem(id) == block) {
            for (CZNTViewServices* view : mp_Doc->mf_GetViews())
                view->mf_Deselect(block);
            mp_Doc->mf_RemoveBlockItem(id);
            delete block;
        }
    mC_DroppedBlockMap.clear();
    // The deletion above recorded a step the guard would keep: a move out
    // of the window cannot be taken back.
    mf_ClearUndoBuffer();
    mb_ProtectFixedItems = 1;
}

// ---------------------------------------------------------------- target

// Copy with Ctrl, else move. A drag from another running copy of the
// program is a copy whatever the keys, and says so from its first step: the
// source learns only what the drag showed, and deletes nothing on a copy.
Qt::DropAction CZNTView::mfe_KeyEffect(Qt::KeyboardModifiers keys) const
{
    return (keys & Qt::ControlModifier) || !mr_Edit.mfr_Drag().source ? Qt::CopyAction : Qt::MoveAction;
}

// The key's effect while the outline at the pointer meets the scroll area
// less a band of 30 along its edges; none outside.
Qt::DropAction CZNTView::mfe_DropEffect(Qt::KeyboardModifiers keys, QPoint devicePoint) const
{
    if (mC_DragObjects.empty())
        return Qt::IgnoreAction;
    const QRect accept = QRect(QPoint(0, 0), mfC_GetScrollSize()).adjusted(30, 30, -30, -30);
    QRect outline = mfC_DragOutline(devicePoint).translated(mfC_GetScrollPos());
    if (outline.width() <= 1 || outline.height() <= 1)
        outline.adjust(-1, -1, 1, 1);
    if (!accept.intersects(outline))
        return Qt::IgnoreAction;
    return mfe_KeyEffect(keys);
}

QRect CZNTView::mfC_DragOutline(QPoint devicePoint) const
{
    const QPoint corner = mfC_Mapping().mfC_DocToDevice(QPoint(mC_DragSize.width(), mC_DragSize.height()))
                          - mfC_Mapping().mfC_DocToDevice(QPoint(0, 0));
    return QRect(devicePoint, QSize(std::max(1, corner.x()), std::max(1, corner.y())));
}

void CZNTView::dragEnterEvent(QDragEnterEvent* event)
{
    mf_FreeDragObjects();
    const QString format = QString::fromLatin1(kal::editor::kDragFormatMime);
    if (!event->mimeData()->hasFormat(format)) {
        event->ignore();
        return;
    }
    // Read once per drag: the feedback needs the object's size only.
    try {
        mC_DragObjects = kal::editor::mfC_ReadDragData(mp_Doc, event->mimeData()->data(format));
    } catch (const kal::platform::ArchiveError&) {
        mC_DragObjects.clear();
    }
    mC_DragWired = cutLooseOfWires(mC_DragObjects);
    mC_DragSize = feedbackSize(mC_DragObjects);
    if (mC_DragObjects.empty()) {
        event->ignore();
        return;
    }
    const Qt::DropAction effect = mfe_KeyEffect(event->modifiers());
    // Objects are not moved onto the window they come from.
    const bool source = mfp_InFlight<ZNTDragOut>() != nullptr;
    event->setDropAction(effect == Qt::MoveAction && source ? Qt::IgnoreAction : effect);
    event->accept();
}

void CZNTView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::DropAction effect = mfe_DropEffect(event->modifiers(), point);
    mf_DrawDragFeedback(point);
    if (effect == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(effect);
    event->accept();
}

void CZNTView::dragLeaveEvent(QDragLeaveEvent* event)
{
    mf_FreeDragObjects();
    mC_DragFeedback = QRect();
    viewport()->update();
    event->accept();
}

void CZNTView::dropEvent(QDropEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::DropAction effect = mfe_DropEffect(event->modifiers(), point);
    std::vector<CZNTDrawObj*> dropped;
    dropped.swap(mC_DragObjects);
    mC_DragFeedback = QRect();
    viewport()->update();
    if (effect == Qt::IgnoreAction || dropped.empty()) {
        for (CZNTDrawObj* obj : dropped)
            delete obj;
        mC_DragWired.clear();
        event->ignore();
        return;
    }
    // A drop may come from another running copy, outside any edit of this
    // program: it is an edit of its own, and empties the store.
    mf_RunGuarded({ZNTEditKind::Drop, 0}, [this, &dropped, point, effect] {
        mfi_InsertDropped(dropped, point, effect);
        mf_ClearUndoBuffer();
    });
    event->setDropAction(effect);
    event->accept();
}

// The dotted outline follows the pointer.
void CZNTView::mf_DrawDragFeedback(QPoint devicePoint)
{
    const QRect outline = mfC_DragOutline(devicePoint);
    if (outline != mC_DragFeedback)
        viewport()->update(mC_DragFeedback.adjusted(-1, -1, 2, 2));
    mC_DragFeedback = outline;
    mC_DragPos = devicePoint;
    viewport()->update(outline.adjusted(-1, -1, 2, 2));
}

void CZNTView::mf_PaintDragFeedback(QPainter& painter) const
{
    if (mC_DragFeedback.isNull())
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mC_DragFeedback);
    painter.restore();
}

void CZNTView::mf_FreeDragObjects()
{
    for (CZNTDrawObj* obj : mC_DragObjects)
        delete obj;
    mC_DragObjects.clear();
    mC_DragWired.clear();
}

// ---------------------------------------------------------------- taking the objects

DocRect CZNTView::mfC_DropBaseRect() const
{
    if (auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc))
        return hmi->mfpC_GetBaseRect() ? hmi->mfpC_GetBaseRect()->mfC_GetRect().Normalized() : DocRect();
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    CFBDWnd* sheet = fbd ? fbd->mfpC_GetFBDWindow(mfi_GetCurWndId()) : nullptr;
    return sheet && sheet->mfpC_GetBaseRect() ? sheet->mfpC_GetBaseRect()->mfC_GetRect().Normalized() : DocRect();
}

QPoint CZNTView::mfC_DropPoint(QPoint devicePoint) const
{
    QPoint p = devicePoint;
    mf_ClientToDoc(p);
    if (!mfr_Grid().mb_GridChecked)
        return p;
    const int hs = mfr_Grid().mi_HorzSpace, vs = mfr_Grid().mi_VertSpace;
    const DocRect base = mfC_DropBaseRect();
    const bool fbd = mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc;
    const QPoint anchor = fbd ? QPoint(kFbdOriginX, kFbdOriginY) : QPoint(0, 0);
    QPoint q = p - anchor;
    const int right = fbd ? base.right - hs - 12 : base.right;
    if (hs > 0 && vs > 0 && q.x() >= hs && q.x() <= right)
        q = QPoint(snapped(q.x(), hs), snapped(q.y(), vs));
    return q + anchor;
}

// Places the dropped object's rectangle at the drop point.
void CZNTView::mf_PlaceDropped(CZNTDrawObj* obj, QPoint devicePoint) const
{
    const DocRect r = obj->mfC_GetRect().Normalized();
    QPoint at = mfC_DropPoint(devicePoint);
    if (mfr_Grid().mb_GridChecked)
        at -= QPoint(15, 15);
    obj->mf_SetRect(DocRect(at.x(), at.y(), at.x() + r.Width(), at.y() + r.Height()));
}

int CZNTView::mfi_InsertDropped(std::vector<CZNTDrawObj*>& list, QPoint devicePoint, Qt::DropAction effect)
{
    mr_Edit.mfr_Drag().madeComment = false;
    // Objects read by the drag's entry are cut loose already.
    mC_DragWired.merge(cutLooseOfWires(list));
    // A dropped object that overfills the controller's memory is announced
    // once, even after an earlier refusal used up the announcement.
    CZNTDoc* program = mp_Doc->IsA() == TypeCode::FbdDoc ? mp_Doc : mp_Doc->mfpC_GetPartnerDoc();
    if (auto* fbd = dynamic_cast<CFBDDoc*>(program))
        fbd->mf_SetAskOnce(true);
    const bool copy = effect == Qt::CopyAction;
    int taken = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        CZNTDrawObj* obj = list[i];
        const int sourceSheet = obj->mfi_GetWndId();
        obj->mf_SetWndId(mp_Doc->IsA() == TypeCode::HmiDoc ? -1 : mfi_GetCurWndId());
        mf_PlaceDropped(obj, devicePoint);
        ZNTDropResult result;
        if (obj->IsA() == TypeCode::Comment)
            result = mfe_DropComment(static_cast<CZNTComment*>(obj), sourceSheet, copy);
        else if (auto* block = dynamic_cast<CZNTBlockItem*>(obj))
            result = mp_Doc->IsA() == TypeCode::HmiDoc ? mfe_DropIntoSchematic(block, copy)
                                                       : mfe_DropIntoFbd(block, sourceSheet, copy);
        else
            result = ZNTDropResult::Discarded;
        if (result == ZNTDropResult::Taken) {
            ++taken;
            continue;
        }
        // Refused, discarded or copied: this copy of the object goes.
        mr_Edit.mfr_Drag().handled = true;
        mf_DeselectObj(obj);
        delete obj;
        if (result == ZNTDropResult::Stop) {
            for (size_t j = i + 1; j < list.size(); ++j)
                delete list[j];
            break;
        }
    }
    list.clear();
    mC_DragWired.clear();
    mfi_SelectObj(nullptr, false);
    mp_Doc->UpdateAllViews();
    return taken;
}

bool CZNTView::mfb_DropRejected() const
{
    return mr_Edit.mfr_Drag().handled;
}

CZNTView::ZNTDropResult CZNTView::mfe_Refuse(unsigned message)
{
    kal::platform::ShowMessage(message, MessageIcon::Error);
    return ZNTDropResult::Refused;
}

// A new id for markers and constants; FALSE when none is left.
bool CZNTView::mfb_NewMarkerId(CZNTBlockItem* block) const
{
    const unsigned letter = block->mfui_GetDeviceLetter();
    if (letter != 'M' && letter != 'K')
        return true;
    const int id = mp_Doc->mfi_CreateBlockItemsId(letter, block->mfui_GetDeviceNo());
    if (id < 0)
        return false;
    block->mf_SetId(id);
    return true;
}

CZNTView::ZNTDropResult CZNTView::mfe_DropIntoFbd(CZNTBlockItem* block, int sourceSheet, bool copy)
{
    const unsigned letter = block->mfui_GetDeviceLetter();
    const DocRect base = mfC_DropBaseRect();
    const bool outside = !liesIn(base, block->mfC_GetRect().Normalized());
    if (letter != 'M' && letter != 'K') {
        if (block->mfb_IsVacantSig())
            return ZNTDropResult::Discarded;
        if (isSecondSeriesBlock(block, mp_Doc))
            return mfe_Refuse(13350);
        CZNTBlockItem* held = mp_Doc->mfpC_GetBlockItem(block->mfi_GetId());
        if (held && !held->mfb_IsVacantSig()) {
            if (copy && outside)
                return mfe_Refuse(13192);
            if (sourceSheet == -1)
                return mfe_Refuse(13083);
        }
    } else if (!mfb_NewMarkerId(block)) {
        return ZNTDropResult::Discarded;
    }
    if (!copy) {
        if (mC_DragWired.count(block)) {
            mfi_SelectObj(nullptr, false);
            mp_Doc->UpdateAllViews();
            kal::platform::ShowMessage(13349, MessageIcon::Error);
            return ZNTDropResult::Stop;
        }
        // A picture from the schematic comes without pins: it gets them,
        // unwired. A block from a sheet keeps its inputs as they are.
        if (block->mfi_GetNoOfPins() == 0) {
            block->mf_CreatePins();
            for (int pin = 0; pin < block->mfi_GetNoOfPins(); ++pin)
                block->mf_WireDeleted(pin);
        }
    }
    if (isIoLetter(letter) && mfi_GetCurWndId() > 0)
        return mfe_Refuse(32944);
    block->mf_SetDocument(mp_Doc);
    const int inSlot = block->mfb_IsInIoRect(this);
    if (inSlot != 0 && inSlot != 2)
        return ZNTDropResult::Stop; // the slot test has told the user
    if (inSlot == 0 && outside)
        return mfe_Refuse(13192);
    block->mf_ResetInputRefs();
    if (copy) {
        mf_CopyDroppedObject(block);
        mp_Doc->UpdateAllViews();
        return ZNTDropResult::Copied;
    }
    const int id = block->mfi_GetId();
    CZNTDoc* schematic = mp_Doc->mfpC_GetPartnerDoc();
    CZNTBlockItem* source = sourceSheet == -1 ? (schematic ? schematic->mfpC_GetBlockItem(id) : nullptr)
                                              : mp_Doc->mfpC_GetBlockItem(id);
    if (sourceSheet != -1 && source)
        mp_Doc->mf_RemoveBlockItem(id); // the copy takes the source's place
    if (!mp_Doc->mf_AddBlockItem(id, block)) {
        if (sourceSheet != -1 && source)
            mp_Doc->mfb_PutBackBlockItem(id, source);
        return ZNTDropResult::Refused;
    }
    if (source && (sourceSheet != -1 || mp_Doc->mfr_ProgramData().mb_CodeFits.load())) {
        if (sourceSheet == -1)
            schematic->mf_RemoveBlockItem(id);
        mr_Edit.mfr_Drag().takenOver = source;
    }
    mr_Edit.mfr_Drag().handled = true;
    mp_Doc->SetModifiedFlag();
    mp_Doc->UpdateAllViews();
    return ZNTDropResult::Taken;
}

CZNTView::ZNTDropResult CZNTView::mfe_DropIntoSchematic(CZNTBlockItem* block, bool copy)
{
    if (block->mfb_IsSubFbdIoPin() || block->IsA() == TypeCode::UserFunc)
        return ZNTDropResult::Discarded;
    if (isSecondSeriesBlock(block, mp_Doc))
        return mfe_Refuse(13332);
    const unsigned letter = block->mfui_GetDeviceLetter();
    // The same frame a move on the schematic keeps the block in.
    const bool outside = !mfC_DropBaseRect().HoldsCornersOf(block->mfC_GetFramedRect(true));
    if (letter == 'M' || letter == 'K') {
        if (!mfb_NewMarkerId(block))
            return ZNTDropResult::Discarded;
    } else if (mp_Doc->mfpC_GetBlockItem(letter, block->mfui_GetDeviceNo())) {
        return mfe_Refuse(copy && outside ? 13192 : 13083);
    }
    if (outside)
        return mfe_Refuse(13192);
    block->mf_DeletePins();
    block->mf_ResetInputRefs();
    block->mf_SetDocument(mp_Doc);
    const int id = block->mfi_GetId();
    if (!mp_Doc->mf_AddBlockItem(id, block))
        return ZNTDropResult::Refused;
    mp_Doc->SetModifiedFlag();
    if (!copy && !isIoLetter(letter)) {
        // The FBD source deletes its block once its own drag ends.
        mC_DroppedBlockMap[id] = block;
        mr_Edit.mfr_Drag().movedOut = true;
        return ZNTDropResult::Taken;
    }
    mr_Edit.mfr_Drag().handled = true;
    return ZNTDropResult::Taken;
}

CZNTView::ZNTDropResult CZNTView::mfe_DropComment(CZNTComment* comment, int sourceSheet, bool copy)
{
    if (auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc)) {
        auto* made = new CZNTComment(comment->mfC_GetRect(), mp_Doc);
        made->mf_SetText(comment->mfC_GetText());
        made->mf_SetId(hmi->mfi_CreateCommentId());
        made->mf_SetWndId(-1);
        hmi->mf_AddComment(made->mfi_GetId(), made);
        hmi->SetModifiedFlag();
        if (!copy)
            if (auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc->mfpC_GetPartnerDoc()))
                if (CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(sourceSheet))
                    if (CZNTComment* old = sheet->mfpC_GetComment(comment->mfi_GetId())) {
                        sheet->mf_RemoveComment(old->mfi_GetId());
                        mr_Edit.mfr_Drag().takenOver = old;
                    }
        mr_Edit.mfr_Drag().handled = true;
        mr_Edit.mfr_Drag().madeComment = true;
        return ZNTDropResult::Copied;
    }
    if (copy && !liesIn(mfC_DropBaseRect(), comment->mfC_GetRect().Normalized()))
        return mfe_Refuse(13192);
    mfi_MakeCommentOf(comment);
    if (!copy && sourceSheet >= 0)
        if (auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc))
            if (CFBDWnd* sheet = fbd->mfpC_GetFBDWindow(sourceSheet))
                if (CZNTComment* old = sheet->mfpC_GetComment(comment->mfi_GetId())) {
                    sheet->mf_RemoveComment(old->mfi_GetId());
                    mr_Edit.mfr_Drag().takenOver = old;
                }
    if (!copy && sourceSheet == -1)
        if (auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc->mfpC_GetPartnerDoc()))
            if (CZNTComment* old = hmi->mfpC_GetComment(comment->mfi_GetId())) {
                hmi->mf_RemoveComment(old->mfi_GetId());
                mr_Edit.mfr_Drag().takenOver = old;
            }
    mr_Edit.mfr_Drag().handled = true;
    mr_Edit.mfr_Drag().madeComment = true;
    return ZNTDropResult::Copied;
}

int CZNTView::mfi_MakeCommentOf(CZNTDrawObj* obj)
{
    auto* fbd = dynamic_cast<CFBDDoc*>(mp_Doc);
    CFBDWnd* sheet = fbd ? fbd->mfpC_GetFBDWindow(mfi_GetCurWndId()) : nullptr;
    auto* source = dynamic_cast<CZNTComment*>(obj);
    if (!sheet || !source)
        return 0;
    DocRect r = obj->mfC_GetRect().Normalized();
    QPoint at = r.TopLeft();
    if (mfr_Grid().mb_GridChecked)
        if (auto* view = qobject_cast<CFBDView*>(this))
            view->mf_GridTopLeft(at);
    auto* made = new CZNTComment(DocRect(at.x(), at.y(), at.x() + r.Width(), at.y() + r.Height()), mp_Doc);
    made->mf_SetText(source->mfC_GetText());
    made->mf_SetId(fbd->mfi_CreateCommentListId());
    made->mf_SetWndId(mfi_GetCurWndId());
    sheet->mf_AddComment(made->mfi_GetId(), made);
    mp_Doc->UpdateAllViews();
    mp_Doc->SetModifiedFlag();
    return made->mfi_GetId();
}

// A copy of a dropped block: the same picture under a new number.
void CZNTView::mf_CopyDroppedObject(CZNTBlockItem* dropped)
{
    auto* view = qobject_cast<CFBDView*>(this);
    if (!view)
        return;
    // The copy's picture stands where the dropped one's would.
    QPoint at = dropped->mfC_GetRect().Normalized().TopLeft()
                + QPoint(CZNTBlockItem::kIconMargin, CZNTBlockItem::kIconMargin);
    if (mfr_Grid().mb_GridChecked)
        view->mf_GridTopLeft(at);
    const int paletteId = kal::factory::mfi_GetPaletteIdOfIcon(dropped->mfC_GetIconNameV());
    if (paletteId < 0) {
        kal::platform::ShowMessage(13161, MessageIcon::Error);
        return;
    }
    mr_Edit.mf_SetPaletteId(paletteId);
    const unsigned letter = dropped->mfui_GetDeviceLetter();
    unsigned number = dropped->mfui_GetDeviceNo();
    const bool keepNumber = (letter == 'M' && number >= 17) || !(letter == 'B' || letter == 'M' || letter == 'K');
    if (!keepNumber) {
        const int created = mp_Doc->mfi_CreateBlockItemsId(letter, number);
        if (created < 0) {
            mr_Edit.mf_PutDownTool();
            return;
        }
        number = letter == 'B' ? unsigned(created) : number;
        if (letter != 'B')
            dropped->mf_SetId(created);
    }
    auto* block = dynamic_cast<CZNTBlockItem*>(view->mfpC_CreateBlockItem(at.x(), at.y(), letter, number, 0, 0, 0, 0, 0));
    if (!block) {
        kal::platform::ShowMessage(13161, MessageIcon::Error);
        return;
    }
    const int id = letter == 'B' ? int(number) : (letter == 'M' && number >= 17 && number <= 24)
                                                       ? mp_Doc->mfi_CreateBlockItemsId('M', number)
                                                       : dropped->mfi_GetId();
    block->mf_Copy(dropped);
    block->mf_SetId(id);
    block->mf_SetWndId(mfi_GetCurWndId());
    if (id < 0 || !mp_Doc->mf_AddBlockItem(id, block)) {
        delete block;
        return;
    }
    mp_Doc->SetModifiedFlag();
}
