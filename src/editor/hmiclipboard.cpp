// Copy, cut and paste in the schematic window. The data travels in the
// format the FBD view uses, so both windows and other running copies of
// the program exchange objects. A paste lands below the picture or at the
// context menu's point, gives everything new ids, refuses what the sheet or
// the controller cannot hold and rebuilds the images among what it took.
#include "editor/hmiview.h"

#include "editor/clipformat.h"
#include "editor/pastecommon.h"
#include "editor/imagelibrary.h"
#include "editor/undobuffer.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/grid.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/messages.h"
#include "model/ole.h"
#include "model/speclcdimg.h"
#include "platform/archive.h"
#include "platform/messageservice.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <climits>
#include <map>

using kal::editor::ZNTClipContents;
using kal::editor::ZNTClipHeader;
using kal::editor::kDamagedClipboard;
using kal::model::ShowError;
using kal::editor::MoveObjectBy;

namespace {

QString clipFormat()
{
    return QString::fromLatin1(kal::editor::kClipFormatMime);
}

// The LCD image counts as a shape here, so a paste sorts and stores it among the shapes once its
// own checks are done.
bool isShape(unsigned type)
{
    return type == TypeCode::Rect || type == TypeCode::Oval || type == TypeCode::Line || type == TypeCode::SpecLCDImg;
}

// Whatever kind the schematic does not keep: an image read from the data
// takes its members along.
void discard(CZNTDrawObj* obj)
{
    // Members and pins are reached through the object, so they are freed before it.
    if (auto* group = dynamic_cast<CZNTImageGroup*>(obj))
        for (CZNTDrawObj* m : group->mC_Members)
            delete m;
    if (auto* block = dynamic_cast<CZNTBlockItem*>(obj))
        block->mf_DeletePins();
    delete obj;
}

} // namespace

// ---------------------------------------------------------------- copy and cut

bool CHMIView::mfb_CanCopy() const
{
    return mfb_IsEditMode() && !mC_SelectionList.empty();
}

bool CHMIView::mfb_CanPaste() const
{
    if (!mfb_IsEditMode())
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(clipFormat()) || data->hasImage() || data->hasUrls());
}

void CHMIView::OnEditCopy()
{
    if (!mfb_CanCopy())
        return;
    // The reading side uses the header to tell which kind of window the data came from and, by the
    // instance id, whether another running copy wrote it.
    ZNTClipHeader header;
    header.mui_DocKind = 102;
    header.mui_Version = 350;
    header.mui_ThreadId = kal::editor::mfui_InstanceId();
    header.mui_SelectionFlag = mb_CopiedFlag == 1 ? 1 : 0;
    auto* data = new QMimeData;
    data->setData(clipFormat(), kal::editor::mfC_WriteClipData(mp_Doc, header, {}, mC_SelectionList, {}));
    // A single embedded object also offers its own contents to other programs.
    if (mC_SelectionList.size() == 1)
        if (auto* ole = dynamic_cast<CZNTOle*>(mC_SelectionList.front()))
            if (const auto content = ole->mfo_Content(); content && content->kind == ZNTOleContent::Embedded &&
                                                         !content->mimeType.isEmpty())
                data->setData(content->mimeType, content->data);
    // The clipboard takes ownership of `data`, so it must not be deleted or changed after this
    // call.
    QGuiApplication::clipboard()->setMimeData(data);
    // The offset kept depends on the grid: two grid steps with it on, 10 units each way with it
    // off. A cut overwrites the same field afterwards with a smaller offset.
    if (mfr_Grid().mb_GridChecked)
        mp_Doc->mC_GridPasteOffset = QPoint(2 * mfr_Grid().mi_HorzSpace, 2 * mfr_Grid().mi_VertSpace);
    else
        mp_Doc->mC_PasteOffset = QPoint(10, 10);
    mb_CopiedFlag = 1;
}

void CHMIView::OnEditCut()
{
    if (!mfb_CanCopy())
        return;
    // The copy must come first, because it writes out the selection that the delete then removes.
    OnEditCopy();
    // Images go with their members; the copy on the clipboard keeps them.
    OnUngroup();
    OnEditDelete();
    // Replaces the offset the copy has just set: with a spacing of 10 a copy leaves (20, 20) and a
    // cut (10, 10). The grid state is the same in both calls, so both write the same field.
    if (mfr_Grid().mb_GridChecked)
        mp_Doc->mC_GridPasteOffset = QPoint(mfr_Grid().mi_HorzSpace, mfr_Grid().mi_VertSpace);
    else
        mp_Doc->mC_PasteOffset = QPoint(0, 0);
}

// ---------------------------------------------------------------- reading

void CHMIView::OnEditPaste()
{
    if (!mfb_IsEditMode())
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Data only an embedded object could be made of is not taken here.
    if (data && data->hasFormat(clipFormat()))
        mfb_PasteData(data->data(clipFormat()));
}

// Turns the bytes into objects and leaves the usable ones in the selection, which the caller has
// emptied; that selection is the work list for the rest of the paste. FALSE means there is nothing
// to paste: damaged data, a reading that was turned down, or no object of a kind the schematic
// keeps.
bool CHMIView::mfb_ReadClipboardObjects(const QByteArray& bytes, bool& fromFbd, bool& foreign)
{
    ZNTClipContents clip;
    bool read = false;
    try {
        read = kal::editor::mfb_ReadClipData(mp_Doc, bytes, clip, [](const ZNTClipHeader& h) {
            // User functions have no place in the picture; the user may take the rest.
            return h.mui_UserFuncs == 0 ||
                   kal::platform::ShowMessage(13307, kal::platform::MessageIcon::None,
                                              kal::platform::MessageButtons::OkCancel) == kal::platform::IdOk;
        });
    } catch (const kal::platform::ArchiveError&) {
        ShowError(kDamagedClipboard);
        return false;
    }
    if (!read)
        return false;
    fromFbd = clip.mC_Header.mui_DocKind == 101;
    foreign = clip.mC_Header.mui_ThreadId != kal::editor::mfui_InstanceId();
    // Only 0 and 1 are taken over from the data; with any other value the view's flag stays as it
    // was.
    if (clip.mC_Header.mui_SelectionFlag <= 1)
        mb_CopiedFlag = int(clip.mC_Header.mui_SelectionFlag);
    // Ordering puts the kept kinds into the selection, so whatever is owned by the contents but
    // not selected afterwards has no other taker and is freed here. Swapping the two steps would
    // free everything.
    mf_OrderPastedObjects(clip.mC_Objects);
    for (CZNTDrawObj* obj : clip.mC_Owned)
        if (!IsSelected(obj))
            discard(obj);
    return !mC_SelectionList.empty();
}

// Selects the objects by kind: embedded objects, comments, shapes, then blocks, each kind by
// rising id. The order matters twice: new ids are handed out in this sequence, and the paste
// distance looks at the last entry. An object of another kind is left unselected, which makes the
// caller discard it.
void CHMIView::mf_OrderPastedObjects(const std::vector<CZNTDrawObj*>& list)
{
    std::vector<CZNTDrawObj*> oles, comments, shapes, items;
    for (CZNTDrawObj* obj : list) {
        const unsigned type = obj->IsA();
        if (type == TypeCode::Ole)
            oles.push_back(obj);
        else if (type == TypeCode::Comment)
            comments.push_back(obj);
        else if (isShape(type))
            shapes.push_back(obj);
        else if (dynamic_cast<CZNTBlockItem*>(obj))
            items.push_back(obj);
    }
    const auto byId = [](const CZNTDrawObj* a, const CZNTDrawObj* b) { return a->mfi_GetId() < b->mfi_GetId(); };
    for (auto* kind : {&oles, &comments, &shapes, &items}) {
        std::stable_sort(kind->begin(), kind->end(), byId);
        for (CZNTDrawObj* obj : *kind)
            if (!IsSelected(obj))
                mC_SelectionList.push_back(obj);
    }
}

// ---------------------------------------------------------------- placement

int CHMIView::mfi_GetLowestBottom() const
{
    const CHMIDoc* hmi = mfpC_GetHmiDoc();
    int signals = 0;
    for (const auto& e : hmi->mC_SignalItems)
        if (e.value && e.value->mfi_GetWndId() == -1 && !e.value->mfb_IsVacantSig() && !e.value->mfb_IsSubFbdIoPin())
            signals = std::max(signals, e.value->mfC_GetRect().Normalized().bottom);
    // Each other kind counts 70 while there is none of it.
    const auto lowest = [signals](const auto& map) {
        if (map.GetCount() == 0)
            return std::max(70, signals);
        int bottom = signals;
        for (const auto& e : map)
            if (const auto* obj = dynamic_cast<const CZNTDrawObj*>(e.value))
                bottom = std::max(bottom, obj->mfC_GetRect().Normalized().bottom);
        return bottom;
    };
    return std::max({signals, lowest(hmi->mC_Comments), lowest(hmi->mC_Shapes), lowest(hmi->mC_OleItems)});
}

// How far down the pasted objects must go for their top to reach the lowest edge of the picture.
// With the picture ending at 200 and the topmost pasted object at 50 the distance is 150. If the
// last pasted object itself reaches lower than the picture, its bottom is used instead.
int CHMIView::mfi_PasteDistance() const
{
    int top = INT_MAX;
    int bottom = mfi_GetLowestBottom();
    for (const CZNTDrawObj* obj : mC_SelectionList)
        top = std::min(top, obj->mfC_GetRect().Normalized().top);
    // The last object (a comment only when nothing but comments and
    // embedded objects came) counts a comment's box 15 units inside.
    if (!mC_SelectionList.empty()) {
        // Blocks and shapes sort behind comments, so the last entry is a comment only without
        // them. A single comment with its top at 100 over a picture ending at 300 then gives 300 -
        // 85 = 215.
        const CZNTDrawObj* last = mC_SelectionList.back();
        const int inset = last->IsA() == TypeCode::Comment ? 15 : 0;
        const DocRect r = last->mfC_GetRect().Normalized();
        top = std::min(top, r.top - inset);
        bottom = std::max(bottom, r.bottom - inset);
    }
    return bottom - top;
}

// Moves one object down by the common distance, adjusted by kind. The step is rounded to the grid
// only when it is not already a multiple of the vertical spacing.
void CHMIView::mf_OffsetPastedObject(CZNTDrawObj* obj, int distance)
{
    const bool grid = mfr_Grid().mb_GridChecked != 0;
    // Used as a divisor, so it is held at 1 or more.
    const int v = std::max(1, mfr_Grid().mi_VertSpace);
    const unsigned type = obj->IsA();
    if (type == TypeCode::Comment) {
        // A comment goes one grid row further than the other kinds: with a spacing of 10, a
        // distance of 73 becomes 90. A distance of 0 is replaced by 70 first.
        int step = distance == 0 ? 70 : distance;
        if (grid && step % v != 0)
            step = v * (step / v + 2);
        MoveObjectBy(obj, 0, step);
        const DocRect r = obj->mfC_GetRect();
        // The sheet grows at once for a comment; the other kinds get their room when they are
        // inserted.
        mfpC_GetHmiDoc()->mf_EnlargeBaseRect(r.right, r.bottom);
        return;
    }
    const auto* block = dynamic_cast<const CZNTBlockItem*>(obj);
    const unsigned letter = block ? block->mfui_GetDeviceLetter() : 0;
    if (letter == 'I' || letter == 'J' || letter == 'O' || letter == 'P') {
        MoveObjectBy(obj, letter == 'I' || letter == 'J' ? 30 : -20, distance - 20);
        return;
    }
    int step = distance;
    // Rounds up to the next grid row, 73 becoming 80 at a spacing of 10. A shape or embedded
    // object then gets 10 units more and ends at 90.
    if (grid && step % v != 0)
        step = v * (step / v + 1);
    MoveObjectBy(obj, 0, block ? step : step + 10);
}

// Brings the upper left corner of the box around the whole selection to `topLeft`. Every object
// moves by the same amount, so their arrangement is kept: tops at 40 and 60 pasted at 100 become
// 100 and 120.
void CHMIView::mf_MoveSelectionTo(QPoint topLeft)
{
    int left = INT_MAX, top = INT_MAX;
    for (const CZNTDrawObj* obj : mC_SelectionList) {
        const DocRect r = obj->mfC_GetRect().Normalized();
        left = std::min(left, r.left);
        top = std::min(top, r.top);
    }
    for (CZNTDrawObj* obj : mC_SelectionList)
        MoveObjectBy(obj, topLeft.x() - left, topLeft.y() - top);
}

// ---------------------------------------------------------------- paste

bool CHMIView::mfb_PasteData(const QByteArray& bytes)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi || !hmi->mfpC_GetBaseRect())
        return false;
    // Stays 0 while the paste runs; each exit from here on sets it back to 1.
    mb_NotPasting = 0;
    mfi_SelectObj(nullptr, false);
    bool fromFbd = false, foreign = false;
    if (!mfb_ReadClipboardObjects(bytes, fromFbd, foreign)) {
        mb_NotPasting = 1;
        return false;
    }
    if (mb_InsertAtMenuPoint) {
        mf_MoveSelectionTo(mC_MenuPoint);
    } else {
        // Measured once, before anything moves; measuring again inside the loop would count
        // objects already shifted.
        const int distance = mfi_PasteDistance();
        for (CZNTDrawObj* obj : mC_SelectionList)
            mf_OffsetPastedObject(obj, distance);
    }
    ZNTPasteRun run;
    run.fromFbd = fromFbd;
    run.foreign = foreign;
    std::vector<CZNTDrawObj*> inserted;
    // Walks a copy, because deselecting a refused object changes the selection itself. Once
    // `run.ended` is set, the remaining objects are refused unseen. A refused object belongs to
    // nobody else and is freed here.
    for (CZNTDrawObj* obj : std::vector<CZNTDrawObj*>(mC_SelectionList)) {
        if (run.ended || !mfb_PasteObject(obj, run)) {
            mf_DeselectObj(obj);
            discard(obj);
            continue;
        }
        // The undo step opens with the first object accepted, so a paste that is refused entirely
        // leaves no empty step behind.
        if (inserted.empty()) {
            mf_StartUndoStep();
            obj->mf_ScrollIntoView(this);
        }
        inserted.push_back(obj);
        mpC_UndoBuffer->mf_AddNewObject(obj);
        hmi->mC_PasteOffset += QPoint(10, 10);
        hmi->SetModifiedFlag();
    }
    // Only now is it known which members of an image were accepted.
    mf_RegroupPasted(inserted);
    mb_InsertAtMenuPoint = 0;
    mb_CopiedFlag = 1;
    hmi->UpdateAllViews();
    viewport()->update();
    mb_NotPasting = 1;
    return !inserted.empty();
}

// Grows the sheet under `obj`; FALSE (after the message) when it still
// lies off the sheet.
bool CHMIView::mfb_FitPastedObject(CZNTDrawObj* obj)
{
    CZNTHmiBaseRect* base = mfpC_GetHmiDoc()->mfpC_GetBaseRect();
    DocRect b = base->mfC_GetRect();
    const DocRect r = obj->mfC_GetRect().Normalized();
    // A bottom of 0 falls back to the top edge.
    const int bottom = r.bottom ? r.bottom : r.top;
    // Keeps 15 units free at the right and below: on a sheet 800 wide, an object ending at 790
    // passes 785 and widens it to 805. The left and top edges are not moved, so the check further
    // down is still needed.
    if (bottom > b.bottom - 15 || r.right > b.right - 15) {
        b.bottom = std::max(b.bottom, bottom + 15);
        b.right = std::max(b.right, r.right + 15);
        base->mf_SetRect(b);
        // The room stays even when the object is refused: the program
        // changed, whether or not the paste records a step.
        mfpC_GetHmiDoc()->SetModifiedFlag();
        mf_FitScrollToBase();
    }
    if (obj->mfb_IsOutOfBaseRect()) {
        ShowError(13082);
        return false;
    }
    return true;
}

// Enters one object into the document under a new id; TRUE means the document now holds it, FALSE
// that the caller must free it. The room is made before the kind is checked, so the sheet may have
// grown for an object that is then refused.
bool CHMIView::mfb_PasteObject(CZNTDrawObj* obj, ZNTPasteRun& run)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    obj->mf_SetDocument(hmi);
    obj->mf_SetWndId(-1);
    if (!mfb_FitPastedObject(obj))
        return false;
    const unsigned type = obj->IsA();
    if (auto* block = dynamic_cast<CZNTBlockItem*>(obj)) {
        if (block->mfb_IsSubFbdIoPin() || type == TypeCode::UserFunc)
            return false;
        return mfb_PasteItem(block, run);
    }
    if (type == TypeCode::Comment) {
        const int id = hmi->mfi_CreateCommentId();
        obj->mf_SetId(id);
        hmi->mf_AddComment(id, static_cast<CZNTComment*>(obj));
        return true;
    }
    if (type == TypeCode::SpecLCDImg) {
        // A schematic holds a single LCD image, so a second one is refused with a message. An
        // accepted one goes on to the shape branch below.
        if (hmi->mfpC_GetSpecLCDImg()) {
            kal::platform::ShowMessage(13213, kal::platform::MessageIcon::Information);
            return false;
        }
        auto* lcd = static_cast<CZNTSpecLCDImg*>(obj);
        lcd->mi_Background = 1;
        lcd->mb_NavigationOff = 1;
        lcd->mC_SavedRect = lcd->mfC_GetRect();
    }
    if (isShape(type)) {
        const int id = hmi->mfi_CreateShapeId();
        obj->mf_SetId(id);
        hmi->mf_AddShape(id, obj);
        return true;
    }
    if (type == TypeCode::Ole) {
        // Embedded objects draw their ids from the same source as the shapes but are stored in a
        // map of their own.
        const int id = hmi->mfi_CreateShapeId();
        obj->mf_SetId(id);
        hmi->mf_AddOleObj(id, obj);
        return true;
    }
    return false;
}

// Pasted members of one image form a new image of their own.
void CHMIView::mf_RegroupPasted(const std::vector<CZNTDrawObj*>& inserted)
{
    // The image number that came with the data serves only to sort members together. An object
    // that had none, or cannot be part of an image, is set to -1 so that it does not keep a number
    // from its source.
    std::map<int, std::vector<CZNTDrawObj*>> groups;
    for (CZNTDrawObj* obj : inserted)
        if (obj->mfi_GetImageGroup() != -1 && CZNTImageGroup::mfb_IsDrawable(obj))
            groups[obj->mfi_GetImageGroup()].push_back(obj);
        else
            obj->mf_SetImageGroup(-1);
    for (auto& [number, members] : groups) {
        auto* group = new CZNTImageGroup;
        group->mC_Members = members;
        mpC_ImageLibrary->mf_AddGroup(group);
    }
}
