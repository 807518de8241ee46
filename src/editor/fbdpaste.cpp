// Copy, cut and paste in the FBD view. Copy puts the selection and the
// wires between its blocks on the clipboard. Paste gives what it reads new
// ids and device numbers, places it below the diagram or at the point of
// the context menu, puts signals into free slots, refuses what the
// controller or the sheet cannot hold and links the copied wires to the new
// objects. Data from another running copy of the program follows stricter
// rules.
#include "editor/fbdview.h"

#include "editor/clipformat.h"
#include "editor/undobuffer.h"
#include "kinds/blockkinds.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/sheetstorage.h"
#include "model/sig.h"
#include "model/slotletter.h"
#include "model/userfunc.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <climits>

using kal::editor::ZNTClipContents;
using kal::editor::ZNTClipHeader;
using kal::editor::kDamagedClipboard;
using kal::model::ShowError;
using kal::model::isSlotLetter;
using kal::model::isInputLetter;

namespace {

// Cut uses this to drop vacant signals from the selection, so they are neither copied nor deleted.
// A null pointer gives false, because the cast then yields null.
bool isVacantIcon(const CZNTDrawObj* obj)
{
    auto* block = dynamic_cast<const CZNTBlockItem*>(obj);
    return block && block->IsA() == TypeCode::Sig && block->mfC_GetIconName() == "VACANT WHITE";
}

// A message shown once a paste (flag M).
void showOnce(unsigned id, bool& shown)
{
    // The flag belongs to one run of mfb_PasteData and is shared by several message ids. The first
    // message shown through it silences the others for the rest of that paste, not just repeats of
    // the same id.
    if (shown)
        return;
    ShowError(id);
    shown = true;
}

} // namespace

// ---------------------------------------------------------------- copy and cut

bool CFBDView::mfb_CanCopy() const
{
    if (!mfb_IsEditMode() || mC_SelectionList.empty())
        return false;
    // Only the front object decides. A selection with a wire or an I/O slot further back still
    // counts as copyable.
    const unsigned first = mC_SelectionList.front()->IsA();
    return first != TypeCode::Connect && first != TypeCode::FbdIoRect;
}

// The result counts blocks with device letter 'B'. The userFuncs argument is added to and not
// reset, so the caller must start it at 0.
int CFBDView::mfi_CountCopiedBlocks(int& userFuncs) const
{
    auto* fbd = mfpC_FbdDoc();
    int blocks = 0;
    for (const CZNTDrawObj* obj : mC_SelectionList) {
        if (obj->IsA() == TypeCode::UserFunc || obj->IsA() == TypeCode::RegdUserFunc) {
            ++userFuncs;
            // The window number of a user function follows from its id: id 9900 gives window 1.
            // The blocks inside that window count too, and userFuncs is handed on to the nested
            // count. Without an FBD document the function itself is counted, but not its contents.
            if (CFBDWnd* sub = fbd ? fbd->mfpC_GetFBDWindow(obj->mfi_GetId() - 9899) : nullptr)
                blocks += sub->mfi_GetNoOfBlocks(userFuncs);
        } else if (auto* block = dynamic_cast<const CZNTBlockItem*>(obj)) {
            blocks += block->mfui_GetDeviceLetter() == 'B' ? 1 : 0;
        }
    }
    return blocks;
}

// Builds the clipboard bytes and prepares the next paste. It switches to offset mode, so pasted
// objects are shifted below the diagram unless a paste point is chosen later. OnEditCut relies on
// the offsets set here being overwritten afterwards.
QByteArray CFBDView::mfC_CopyData()
{
    mb_PasteAtOffset = 1;
    int userFuncs = 0;
    ZNTClipHeader header;
    header.mui_DocKind = mp_Doc->IsA();
    header.mui_Blocks = quint32(mfi_CountCopiedBlocks(userFuncs));
    // Only the low byte goes into the header, so the stored count ranges from 0 to 255.
    header.mui_UserFuncs = unsigned(userFuncs) & 0xFF;
    header.mui_ThreadId = mui_OwnThreadId;
    header.mui_SelectionFlag = mb_SelectionFlag == 1 ? 1 : 0;
    mf_CollectPasteWires();
    mC_CopyList.clear();
    // The copy list is filled only when user functions are involved, and leaves out those of type
    // UserFunc. Inserting at the front reverses the order: a selection A, F, B with F a UserFunc
    // gives B, A.
    if (userFuncs > 0)
        for (CZNTDrawObj* obj : mC_SelectionList)
            if (obj->IsA() != TypeCode::UserFunc)
                mC_CopyList.insert(mC_CopyList.begin(), obj);
    const QByteArray bytes = kal::editor::mfC_WriteClipData(mp_Doc, header, mC_CopyList, mC_SelectionList, mC_PasteWires);
    // The list only borrowed these wires for writing, so it is emptied without deleting them. In
    // mfb_PasteData the same list holds wires that were read from the clipboard and do have to be
    // freed if unused.
    mC_PasteWires.clear();
    // Only the offset that belongs to the current grid mode is written. A grid spacing of 10 by 10
    // gives an offset of 32 by 20.
    if (mfr_Grid().mb_GridChecked)
        mp_Doc->mC_GridPasteOffset = QPoint(2 * mfr_Grid().mi_HorzSpace + 12, 2 * mfr_Grid().mi_VertSpace);
    else
        mp_Doc->mC_PasteOffset = QPoint(10, 10);
    // This has to come after the header is filled, because the header carries the flag's earlier
    // value.
    mb_SelectionFlag = 1;
    return bytes;
}

void CFBDView::OnEditCopy()
{
    if (!mfb_CanCopy())
        return;
    // No delete is needed, as the clipboard takes ownership of the mime data in setMimeData.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kal::editor::kClipFormatMime), mfC_CopyData());
    QGuiApplication::clipboard()->setMimeData(data);
}

void CFBDView::OnEditCut()
{
    if (!mfb_CanCopy())
        return;
    // The filter runs before both the copy and the delete, so the two work on the same objects. It
    // may empty the selection, hence the second check below.
    mC_SelectionList.erase(std::remove_if(mC_SelectionList.begin(), mC_SelectionList.end(), isVacantIcon),
                           mC_SelectionList.end());
    if (mC_SelectionList.empty())
        return;
    OnEditCopy();
    OnEditDelete();
    // This must follow OnEditCopy, which sets the larger offsets meant for a copy. With a grid
    // spacing of 10 the horizontal offset is 22 instead of 32, and without a grid it is zero.
    if (mfr_Grid().mb_GridChecked)
        mp_Doc->mC_GridPasteOffset = QPoint(mfr_Grid().mi_HorzSpace + 12, mfr_Grid().mi_VertSpace);
    else
        mp_Doc->mC_PasteOffset = QPoint(0, 0);
}

// ---------------------------------------------------------------- paste

bool CFBDView::mfb_CanPaste() const
{
    if (!mfb_IsEditMode())
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(kal::editor::kClipFormatMime));
}

void CFBDView::OnEditPaste()
{
    // The edit mode and the clipboard format are tested here again, so the method does not depend
    // on mfb_CanPaste having been asked just before.
    if (!mfb_IsEditMode())
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(kal::editor::kClipFormatMime);
    if (data && data->hasFormat(format))
        mfb_PasteData(data->data(format));
}

// The user-function and block limits of the program.
bool CFBDView::mfb_AcceptClipHeader(unsigned kind, unsigned version, unsigned userFuncs, quint32 blocks)
{
    // The limits are checked only for kind 101 from version 200 on, and only if the header
    // announces something to count. Other data passes here and meets the limits object by object
    // when ids are handed out.
    if (kind != 101 || version < 200 || (blocks == 0 && userFuncs == 0))
        return true;
    int present = 0, used = 0;
    for (const auto& e : *mp_Doc->mf_GetBlockItemsMap()) {
        present += e.value && e.value->IsA() == TypeCode::UserFunc ? 1 : 0;
        used += e.value && e.value->mfui_GetDeviceLetter() == 'B' ? 1 : 0;
    }
    // This limit is firm. With 97 functions present, three more are accepted and four are refused.
    if (100 - present < int(userFuncs)) {
        ShowError(13302);
        return false;
    }
    // The block limit can be overridden by the user. In the series with 64 blocks, 60 used ones
    // leave 4 free, so a fifth copied block raises the question. After a Yes, blocks are pasted
    // until no id can be had.
    const int free = (mp_Doc->mfi_Series() == 1 ? 200 : 64) - used;
    if (free >= int(blocks))
        return true;
    QString message = kal::platform::LoadString(13303);
    // Each pass replaces the first placeholder still left, so the copied count goes in before the
    // free count. A negative free count is shown as 0.
    for (const quint32 n : {blocks, quint32(std::max(0, free))})
        if (const int at = message.indexOf(QStringLiteral("%d")); at >= 0)
            message.replace(at, 2, QString::number(n));
    return kal::platform::ShowMessageText(message, kal::platform::MessageIcon::Question,
                                          kal::platform::MessageButtons::YesNo) == kal::platform::IdYes;
}

// Runs the paste in a fixed order: read, sort, choose the place, paste each object, then link the
// wires. It needs an FBD document and a current sheet. The result is true if at least one pasted
// object is still selected at the end, since rejected ones are deselected.
bool CFBDView::mfb_PasteData(const QByteArray& bytes)
{
    auto* fbd = mfpC_FbdDoc();
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    if (!fbd || !sheet)
        return false;
    mfi_SelectObj(nullptr, false);
    mC_PasteWires.clear();
    mC_PasteMap.clear();
    // These two count the input and output signals already put into slots. mfi_PasteIoSignal uses
    // them to find the gap to the next number, so each paste must start them at 0.
    mi_PasteInIndex = mi_PasteOutIndex = 0;
    mb_PasteEnds = 0;
    mb_ForeignIdsLeft = 1;
    fbd->mb_IdError = 0;
    fbd->mf_GetPastedUserFuncs().RemoveAll();
    fbd->mb_Pasting = 1;
    fbd->mb_PasteIdsLeft = 1;
    fbd->mb_PasteMsgShown = 1;
    fbd->mb_PasteRejectMsg = 1;
    mf_StartUndoStep();
    ZNTClipContents clip;
    bool read = false;
    try {
        // The limits are handed to the reader as a callback, so they are judged from the header
        // data. When the reader returns false, the paste ends below without a further message.
        read = kal::editor::mfb_ReadClipData(fbd, bytes, clip, [this](const ZNTClipHeader& h) {
            return mfb_AcceptClipHeader(h.mui_DocKind, h.mui_Version, h.mui_UserFuncs, h.mui_Blocks);
        });
    } catch (const kal::platform::ArchiveError&) {
        // Every way out after mb_Pasting was set has to clear it again, and the early ones also
        // empty the list of pasted user functions. A new early return must do the same.
        fbd->mb_Pasting = 0;
        fbd->mf_GetPastedUserFuncs().RemoveAll();
        ShowError(kDamagedClipboard);
        return false;
    }
    if (!read) {
        fbd->mb_Pasting = 0;
        fbd->mf_GetPastedUserFuncs().RemoveAll();
        return false;
    }
    mi_PasteDocKind = int(clip.mC_Header.mui_DocKind);
    mui_ClipThreadId = clip.mC_Header.mui_ThreadId;
    // A value above 1 in the clipboard data is ignored and the view keeps the flag it had.
    if (clip.mC_Header.mui_SelectionFlag <= 1)
        mb_SelectionFlag = int(clip.mC_Header.mui_SelectionFlag);
    // A header without a version, stored as 0, is treated as version 101.
    fbd->mi_PasteVersion = clip.mC_Header.mui_Version == 0 ? 101 : int(clip.mC_Header.mui_Version);
    mC_CopyList.insert(mC_CopyList.end(), clip.mC_CopyList.begin(), clip.mC_CopyList.end());
    // The selection was emptied before the read: it holds the pasted
    // objects only.
    mf_SortPastedObjects(clip.mC_Objects);
    mC_PasteWires = clip.mC_Wires;
    std::sort(mC_PasteWires.begin(), mC_PasteWires.end(),
              [](const CZNTConnect* a, const CZNTConnect* b) { return a->mfi_GetId() < b->mfi_GetId(); });
    // Whatever the paste does not take (wires among the objects, kinds the
    // sheet does not hold) is freed now.
    for (CZNTDrawObj* obj : clip.mC_Owned)
        if (!IsSelected(obj) && std::find(mC_PasteWires.begin(), mC_PasteWires.end(), obj) == mC_PasteWires.end()) {
            // The pointer leaves the copy list before the object is freed, so the list never holds
            // a deleted object.
            mC_CopyList.erase(std::remove(mC_CopyList.begin(), mC_CopyList.end(), obj), mC_CopyList.end());
            delete obj;
        }
    mC_CopyList.clear();

    bool intoSlot = false, cancelled = false;
    if (!mC_SelectionList.empty())
        mf_PreparePastePoint(intoSlot, cancelled);
    if (mC_SelectionList.empty() || cancelled) {
        // The loop runs over a copy of the list, because mf_RejectPasted takes each object out of
        // the selection. The wires are not yet in the document, so they are deleted directly.
        for (CZNTDrawObj* obj : std::vector<CZNTDrawObj*>(mC_SelectionList))
            mf_RejectPasted(obj);
        for (CZNTConnect* wire : mC_PasteWires)
            delete wire;
        mC_PasteWires.clear();
        fbd->mb_Pasting = 0;
        fbd->mf_GetPastedUserFuncs().RemoveAll();
        return false;
    }
    // The distance is measured once, before anything moves. In offset mode every object is shifted
    // with this same value, so the layout among them is kept.
    const int distance = mfi_DropDistance(mC_SelectionList);
    // This needs the slot number found by mf_PreparePastePoint, so it cannot run earlier.
    mf_SetStartNumbers();
    if (!mb_PasteAtOffset)
        mf_MoveSelectionToPastePoint(mfi_GetSelectionTopOfKind(), intoSlot);

    bool messageShown = false;
    // Again a copy, since rejected objects leave the selection during the loop.
    const std::vector<CZNTDrawObj*> objects = mC_SelectionList;
    for (CZNTDrawObj* obj : objects) {
        // The flag is set when the document has no more ids to give. From then on the remaining
        // objects are removed without being tried.
        if (mb_PasteEnds) {
            mf_RejectPasted(obj);
            continue;
        }
        mfi_PasteObject(obj, intoSlot, distance, messageShown);
    }
    // Wires are linked only after all objects have been handled, because both ends of a wire may
    // be pasted blocks that need their new ids first.
    const std::vector<int> pastedWires = mfC_RelinkPastedWires();
    if (mb_PasteAtOffset == 0 || !mC_PasteMap.isEmpty())
        for (CZNTBlockItem* block : mC_PasteMap)
            if (block && block->mfi_GetWndId() == mi_CurWndId && mp_Doc->mfpC_GetBlockItem(block->mfi_GetId()) == block)
                block->mf_ResetBlkParams();
    const bool pastedUserFunc = mfb_SettlePastedUserFuncs();
    mf_SettlePastedWordSources(pastedWires);
    fbd->mb_Pasting = 0;
    fbd->mf_DisplayUsedMemory();
    fbd->UpdateAllViews();
    // A paste point serves one paste only. The next paste goes below the diagram again unless a
    // new point is chosen.
    mb_PasteAtOffset = 1;
    mb_SelectionFlag = 1;
    if (fbd->mfi_Series() == 0)
        fbd->mf_DeleteRK1Blocks();
    fbd->mb_MemFullMsg = 1;
    if (pastedUserFunc)
        if (QWidget* frame = parentWidget())
            frame->activateWindow();
    viewport()->update();
    return !mC_SelectionList.empty();
}

// Into-slot mode when the paste point (the context menu's, else the last
// press) lies on a slot; with wires the user may still say no.
void CFBDView::mf_PreparePastePoint(bool& intoSlot, bool& cancelled)
{
    mi_PasteIoKind = mi_PasteIoNum = mi_PasteNextInput = mi_PasteNextOutput = 0;
    mC_PastedInputNums.clear();
    mC_PastedOutputNums.clear();
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTDrawObj* hit = sheet->mfpC_HitTest(mC_ActionPoint);
    if (!hit || hit->IsA() != TypeCode::FbdIoRect)
        return;
    auto* slot = static_cast<CZNTFbdIoRect*>(hit);
    intoSlot = true;
    mi_PasteIoKind = int(slot->mfui_GetLetter());
    mi_PasteIoNum = int(slot->mfui_GetNumber());
    // The paste point snaps to the corner of the slot, wherever inside the slot the press was.
    mC_ActionPoint = slot->mfC_GetRect().TopLeft();
    // The question appears only if wires were copied along. Any answer but OK makes mfb_PasteData
    // reject all the objects and delete the wires.
    if (!mC_PasteWires.empty() &&
        kal::platform::ShowMessage(61479, kal::platform::MessageIcon::Question, kal::platform::MessageButtons::OkCancel) !=
            kal::platform::IdOk)
        cancelled = true;
}

// Gives the height from the top of the selection to the lowest edge of the sheet's content or the
// pasted objects. With a bottom at 400 and a top at 100 the distance is 300, which brings the top
// down to 400. A comment's edges are both taken 15 higher than its rectangle.
int CFBDView::mfi_DropDistance(const std::vector<CZNTDrawObj*>& objects) const
{
    int bottom = std::max(mfi_GetBlocksBottom(), mfi_GetSheetBottom());
    int top = mfi_GetSelectionTop();
    for (const CZNTDrawObj* obj : objects) {
        const int inset = obj->IsA() == TypeCode::Comment ? 15 : 0;
        bottom = std::max(bottom, obj->mfC_GetRect().bottom - inset);
        top = std::min(top, obj->mfC_GetRect().top - inset);
    }
    return bottom - top;
}

// Finds the slot numbers at which the inputs and the outputs start, so that both keep their copied
// spacing. The sorted number lists stay in use in mfi_PasteIoSignal.
void CFBDView::mf_SetStartNumbers()
{
    mC_SelInputNums.clear();
    mC_SelOutputNums.clear();
    for (const CZNTDrawObj* obj : mC_SelectionList)
        if (auto* b = dynamic_cast<const CZNTBlockItem*>(obj); b && isSlotLetter(b->mfui_GetDeviceLetter()))
            (isInputLetter(b->mfui_GetDeviceLetter()) ? mC_SelInputNums : mC_SelOutputNums)
                .push_back(int(b->mfui_GetDeviceNo()));
    std::sort(mC_SelInputNums.begin(), mC_SelInputNums.end());
    std::sort(mC_SelOutputNums.begin(), mC_SelOutputNums.end());
    const int iMin = mC_SelInputNums.empty() ? 0 : mC_SelInputNums.front();
    const int oMin = mC_SelOutputNums.empty() ? 0 : mC_SelOutputNums.front();
    if (iMin == oMin) {
        mi_PasteNextInput = mi_PasteNextOutput = mi_PasteIoNum;
        return;
    }
    // Example: the lowest copied input is 1, the lowest output 3, and the paste point is input
    // slot 5. Then inputs start at 5 and outputs at 7. If the point were output slot 5, outputs
    // would start at 5 and inputs at 3.
    const int d = std::abs(oMin - iMin);
    if (isInputLetter(unsigned(mi_PasteIoKind))) {
        mi_PasteNextInput = mi_PasteIoNum;
        mi_PasteNextOutput = iMin > oMin ? mi_PasteIoNum - d : mi_PasteIoNum + d;
    } else if (mi_PasteIoKind == 'O' || mi_PasteIoKind == 'P') {
        mi_PasteNextOutput = mi_PasteIoNum;
        mi_PasteNextInput = oMin > iMin ? mi_PasteIoNum - d : mi_PasteIoNum + d;
    }
}

// ---------------------------------------------------------------- one object

void CFBDView::mf_RejectPasted(CZNTDrawObj* obj)
{
    // Takes the object out of the view's lists before removing it. Callers must not touch it
    // afterwards. A block other than a user function must already be out of the document's block
    // map, as only registered user functions are deleted through the document here.
    mf_DeselectObj(obj);
    if (obj->IsA() == TypeCode::UserFunc && mp_Doc->mfpC_GetBlockItem(obj->mfi_GetId()) == obj) {
        static_cast<CZNTBlockItem*>(obj)->mf_DeleteFromView(this);
        return;
    }
    // Without this the wires would later be linked to a block that has been removed.
    mC_PasteMap.removeIf([obj](const auto& entry) { return entry.value() == obj; });
    obj->mf_Remove();
}

// An object that comes within 15 of the frame's right or bottom edge gets
// 30 of room beyond it, also where it does not yet reach past the edge.
void CFBDView::mf_GrowBaseFor(const CZNTDrawObj* obj)
{
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    CZNTFbdBaseRect* base = sheet ? sheet->mfpC_GetBaseRect() : nullptr;
    if (!base)
        return;
    const DocRect r = obj->mfC_GetRect();
    DocRect b = base->mfC_GetRect();
    // With the frame's bottom at 500, an object ending at 485 changes nothing, while one ending at
    // 490 moves the bottom to 520. The right edge works the same way.
    if (r.bottom <= b.bottom - 15 && r.right <= b.right - 15)
        return;
    if (r.bottom > b.bottom - 15)
        b.bottom = r.bottom + 30;
    if (r.right > b.right - 15)
        b.right = r.right + 30;
    sheet->mf_SetBaseRect(b);
    mf_FitScrollToBase();
}

bool CFBDView::mfb_FitsPastePoint(CZNTBlockItem* block, bool intoSlot)
{
    // Growing comes first, so an object past the right or bottom edge can still fit. In into-slot
    // mode the frame stays as it is and such an object is refused. The caller has to reject the
    // block, this method only reports.
    if (!intoSlot)
        mf_GrowBaseFor(block);
    if (!block->mfb_IsOutOfBaseRect())
        return true;
    ShowError(13068);
    return false;
}

void CFBDView::mf_FinishPasted(CZNTDrawObj* obj)
{
    obj->mf_ScrollIntoView(this);
    mpC_UndoBuffer->mf_AddNewObject(obj);
    auto* block = dynamic_cast<CZNTBlockItem*>(obj);
    // In point mode the frame was already grown when the position was tested. Signals that keep a
    // slot letter lie on the frame's slots and must not widen it.
    if (mb_PasteAtOffset && !(block && isSlotLetter(block->mfui_GetDeviceLetter())))
        mf_GrowBaseFor(obj);
    mp_Doc->SetModifiedFlag();
}

// Registers the block under its new id. An oldId of 0 or more also records which block now stands
// for the copied one, which the wires need. With -1 nothing is recorded. After a failure the block
// is not in the document and the caller must reject it.
bool CFBDView::mfb_AddPasted(CZNTBlockItem* block, int id, int oldId)
{
    block->mf_SetId(id);
    if (!mp_Doc->mf_AddBlockItem(id, block))
        return false;
    if (oldId >= 0)
        mf_SetPastedObject(oldId, block);
    return true;
}

int CFBDView::mfi_PasteObject(CZNTDrawObj* obj, bool intoSlot, int distance, bool& messageShown)
{
    // This has to be read before the next line overwrites the window id.
    const bool sameSheet = obj->mfi_GetWndId() == mi_CurWndId;
    obj->mf_SetWndId(mi_CurWndId);
    obj->mf_SetDocument(mp_Doc);
    if (obj->IsA() == TypeCode::Comment) {
        if (mb_PasteAtOffset) {
            mf_ShiftPastedObject(obj, distance);
        } else {
            if (!intoSlot)
                mf_GrowBaseFor(obj);
            if (obj->mfb_IsOutOfBaseRect()) {
                ShowError(13292);
                mf_RejectPasted(obj);
                return 0;
            }
        }
        auto* fbd = mfpC_FbdDoc();
        // A negative list id means that no more comments can be numbered, and it ends the paste
        // for all objects that follow.
        if (fbd->mi_CommentListId < 0) {
            mb_PasteEnds = 1;
            mf_RejectPasted(obj);
            return 0;
        }
        obj->mf_SetId(fbd->mfi_CreateCommentListId());
        mfpC_GetCurFbdWnd()->mf_AddComment(obj->mfi_GetId(), static_cast<CZNTComment*>(obj));
        mf_FinishPasted(obj);
        return 1;
    }
    auto* block = dynamic_cast<CZNTBlockItem*>(obj);
    if (!block) {
        showOnce(13084, messageShown);
        mf_RejectPasted(obj);
        return 0;
    }
    return mfi_PasteBlock(block, intoSlot, distance, sameSheet, messageShown);
}

// Handles what does not depend on the device letter: kinds the controller lacks, the position, the
// pins and user functions. The rest goes on to mfi_PasteByLetter. A result of 0 does not always
// mean refusal, as a signal that took a slot also returns 0.
int CFBDView::mfi_PasteBlock(CZNTBlockItem* block, bool intoSlot, int distance, bool sameSheet, bool& messageShown)
{
    const unsigned type = block->IsA();
    if (mp_Doc->mfi_Series() == 0 && IsSecondSeriesKind(int(type))) {
        showOnce(13332, messageShown);
        mf_RejectPasted(block);
        return 0;
    }
    if (block->mfb_IsVacantSig() || block->mfb_IsSubFbdIoPin()) {
        showOnce(13301, messageShown);
        mf_RejectPasted(block);
        return 0;
    }
    const unsigned letter = block->mfui_GetDeviceLetter();
    if (mb_PasteAtOffset)
        mf_ShiftPastedObject(block, distance);
    // Signals with a slot letter skip this step, because mfi_PasteIoSignal looks for their place
    // itself. Where no slot is found, the block must fit at the point, and a misfit is turned into
    // a refusal so that both cases leave the same way.
    if (!mb_PasteAtOffset && !isSlotLetter(letter)) {
        int placed = type == TypeCode::Sig ? static_cast<CZNTSig*>(block)->mfi_PlaceIntoIoRect(sameSheet, this)
                                           : block->mfb_IsInIoRect(this);
        if (placed == PLACE_NO_SLOT && !mfb_FitsPastePoint(block, intoSlot))
            placed = PLACE_REFUSED;
        if (placed == PLACE_REFUSED) {
            mf_RejectPasted(block);
            return 0;
        }
        if (placed == PLACE_DONE) {
            // The signal took the free slot under it.
            mf_FinishPasted(block);
            return 0;
        }
    }
    // Blocks from an FBD document keep their pins but lose the connections made where they were
    // copied, which mfC_RelinkPastedWires sets up anew. Those from another kind of document get
    // their pins created here.
    if (mi_PasteDocKind == TypeCode::FbdDoc) {
        if (type == TypeCode::RTC)
            block->mf_CreatePins();
        block->mf_ResetAllPinConnects();
    } else {
        block->mf_CreatePins();
    }
    // A user icon that was deleted or re-registered for another kind.
    if (type == TypeCode::Sig && !mfpC_FbdDoc()->mfb_IsValidUserSig(block)) {
        mf_RejectPasted(block);
        return 0;
    }
    if (type == TypeCode::UserFunc) {
        // Reading it gave the function its new id; the copied wires still
        // name the one it had where it was copied.
        const int id = block->mfi_GetId();
        // A value of 0 means that no earlier id was recorded, and the present id is used instead.
        const int copiedId = static_cast<CZNTUserFunc*>(block)->mfi_GetPastedFromId();
        if (!mfb_AddPasted(block, id, copiedId ? copiedId : id)) {
            mf_RejectPasted(block);
            return 0;
        }
        if (CFBDWnd* sheet = mfpC_GetCurFbdWnd())
            sheet->mf_EnlargeBaseRect(block->mfC_GetRect().right, block->mfC_GetRect().bottom);
        mf_FinishPasted(block);
        return 1;
    }
    // The clipboard carries the id of the copying program. A difference from our own means that
    // the data came from another running copy.
    const bool foreign = mui_ClipThreadId != mui_OwnThreadId;
    return mfi_PasteByLetter(block, intoSlot, foreign, messageShown);
}

int CFBDView::mfi_PasteByLetter(CZNTBlockItem* block, bool intoSlot, bool foreign, bool& messageShown)
{
    auto* fbd = mfpC_FbdDoc();
    const unsigned letter = block->mfui_GetDeviceLetter();
    const unsigned number = block->mfui_GetDeviceNo();
    const int oldId = block->mfi_GetId();
    const int type = fbd->mfi_TargetPLC();
    const bool second = fbd->mfi_Series() == 1;
    // Message 0 rejects the block silently. Message 33054 also gets the block's icon name as text.
    // The lambda returns 0 so that a caller can return its result at once.
    const auto refuse = [&](unsigned id) {
        if (id == 33054)
            ShowError(33054, QString::fromLatin1(block->mfC_GetIconName()));
        else if (id)
            ShowError(id);
        mf_RejectPasted(block);
        return 0;
    };
    // Gets a fresh id and registers the block. With setNumber the device number is made equal to
    // the id. With map the old id is recorded for the wires.
    const auto addNew = [&](unsigned l, bool setNumber, bool map) {
        const int id = fbd->mfi_CreateBlockItemsId(l, 0);
        if (id < 0) {
            mb_PasteEnds = foreign ? 0 : 1;
            return refuse(0);
        }
        if (setNumber)
            block->mf_SetDeviceInfo(l, unsigned(id));
        if (!mfb_AddPasted(block, id, map ? oldId : -1))
            return refuse(0);
        if (!foreign)
            block->mf_ResetAfterPaste();
        mf_FinishPasted(block);
        return 1;
    };
    if (isSlotLetter(letter))
        return mfi_PasteIoSignal(block, intoSlot, foreign);
    switch (letter) {
    case 'M':
    case 'K':
        // Numbers up to 5 pass everywhere. M6 and M7 need controller type 2 or the second series,
        // and M8 and above need the second series.
        if (letter == 'M' && number >= 6 && !(number <= 7 && type == 2) && !second)
            return refuse(33054);
        // Another copy's keys and system bits take their numbers as its
        // blocks do: none once a number was missing.
        if (foreign)
            break;
        // The block gets a new id but keeps its device number, so a pasted M3 remains M3.
        return addNew(letter, false, true);
    case 'A':
    case 'E': {
        if (!(type == 2 || second))
            return refuse(33054);
        // Blocks from an HMI document keep their id, so the paste is refused if the document
        // already has a block under it.
        if (mi_PasteDocKind == TypeCode::HmiDoc && !foreign) {
            if (fbd->mfpC_GetBlockItem(oldId)) {
                showOnce(13083, messageShown);
                return refuse(0);
            }
            if (!mfb_CheckPartnerConflict(block))
                return refuse(0);
            if (!mfb_AddPasted(block, oldId, -1))
                return refuse(0);
            mf_FinishPasted(block);
            return 1;
        }
        const int free = fbd->mfi_GetFreeLinkSigNum(letter == 'A' ? 1 : 0);
        if (free < 0)
            return refuse(0);
        block->mf_SetDeviceInfo(letter, unsigned(free));
        // The id is derived from the free number: 3 gives 10203 for 'E' and 11403 for 'A'.
        const int id = free + (letter == 'E' ? 10200 : 11400);
        if (!mfb_AddPasted(block, id, foreign ? id : -1))
            return refuse(0);
        mf_FinishPasted(block);
        return 1;
    }
    case 'N': {
        if (number < 1 || number > 4)
            return refuse(0);
        if (!(second || (number == 1 && type == 2)))
            return refuse(33054);
        // The id is fixed by the number, N2 always being 11202, so each of the four can exist only
        // once in the document.
        if (fbd->mfpC_GetBlockItem(int(11200 + number)))
            return refuse(61708);
        if (!mfb_AddPasted(block, int(11200 + number), foreign ? oldId : -1))
            return refuse(0);
        mf_FinishPasted(block);
        return 1;
    }
    default: break;
    }
    if (foreign) {
        // After one failed id the later blocks that reach this point are refused at once. The
        // paste itself goes on, so comments and I/O signals are still tried.
        if (!mb_ForeignIdsLeft)
            return refuse(0);
        const int id = fbd->mfi_CreateBlockItemsId(letter, 0);
        if (id < 0) {
            mb_ForeignIdsLeft = 0;
            return refuse(0);
        }
        // Only a 'B' block has its number tied to its id. Other letters keep the number they were
        // copied with.
        if (letter == 'B')
            block->mf_SetDeviceInfo(letter, unsigned(id));
        if (!mfb_AddPasted(block, id, oldId))
            return refuse(0);
        mf_FinishPasted(block);
        return 1;
    }
    if (mi_PasteDocKind == TypeCode::HmiDoc) {
        if (fbd->mfpC_GetBlockItem(oldId)) {
            showOnce(13083, messageShown);
            return refuse(0);
        }
        if (!mfb_CheckPartnerConflict(block))
            return refuse(0);
        // No wire comes along from the schematic: a word input that named
        // another block keeps only a constant.
        block->mf_ResetInputRefs();
        if (!mfb_AddPasted(block, oldId, -1))
            return refuse(0);
        block->mf_ResetAfterPaste();
        mf_FinishPasted(block);
        return 1;
    }
    return addNew(letter, true, true);
}

// An I/O signal: into a free slot of its kind in into-slot mode, else a
// free 'B' signal on the sheet.
int CFBDView::mfi_PasteIoSignal(CZNTBlockItem* sig, bool intoSlot, bool foreign)
{
    auto* fbd = mfpC_FbdDoc();
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    const unsigned letter = sig->mfui_GetDeviceLetter();
    const bool input = isInputLetter(letter);
    // Pasted onto a slot, a signal of either direction looks for its own
    // slot, unless it lies on a slot of the other direction.
    bool kindMatches = intoSlot;
    // The loop can only clear the flag, so outside into-slot mode it stays false and no slot is
    // searched.
    for (const CZNTFbdIoRect* slot : fbd->mf_GetIoRects(mi_CurWndId))
        if (slot->mfb_IsInputSlot() != input && slot->mfC_GetRect().Intersects(sig->mfC_GetIconRect()))
            kindMatches = false;
    const bool word = sig->mfb_GetDeviceType() == 1;
    int slotNumber = 0;
    if (kindMatches) {
        // These are references, so the steps below advance the counters for the signal's own
        // direction and leave the other direction alone.
        int& next = input ? mi_PasteNextInput : mi_PasteNextOutput;
        int& index = input ? mi_PasteInIndex : mi_PasteOutIndex;
        std::vector<int>& pasted = input ? mC_PastedInputNums : mC_PastedOutputNums;
        const std::vector<int>& selected = input ? mC_SelInputNums : mC_SelOutputNums;
        // The gaps between the copied numbers are kept. Signals 1, 2 and 5 pasted at slot 3 aim
        // for 3, then 3 + 2 - 1 = 4, then 4 + 5 - 2 = 7.
        const int wanted = index == 0 || index >= int(selected.size()) ? next
                                                                       : next + selected[index] - selected[index - 1];
        int inputs = 0, outputs = 0;
        sheet->mf_GetIoCounts(inputs, outputs);
        const int total = sheet->mf_GetIoRectsMap().GetCount();
        for (int m = 1; m <= total && !slotNumber; ++m) {
            // Slots are numbered through, the first ones under 'I' or 'O' and those beyond the
            // count under 'J' or 'P'. With 8 inputs, number 9 is looked up as 'J'.
            const unsigned l = input ? (m <= inputs ? 'I' : 'J') : (m <= outputs ? 'O' : 'P');
            CZNTFbdIoRect* slot = fbd->mfpC_GetIoRect(l, unsigned(m), mi_CurWndId);
            if (!slot || !slot->mfb_IsIconPresent() || int(slot->mfui_GetNumber()) != wanted ||
                std::find(pasted.begin(), pasted.end(), wanted) != pasted.end())
                continue;
            // The number counts as used from here on, even if the slot turns out to be occupied.
            // The next signal then aims for the following number.
            slotNumber = wanted;
            pasted.push_back(wanted);
            next = wanted;
            ++index;
            CZNTBlockItem* held = fbd->mfpC_GetBlockItem(slot->mfi_GetId());
            // A word signal cannot go beyond slot 8. The loop ends with slotNumber set, which
            // selects the message further down.
            if (word && wanted > 8)
                break;
            // A slot that holds a real signal is not overwritten. A signal that is not a word
            // signal then goes on to become a free one.
            if (!held || !held->mfb_IsVacantSig())
                break;
            DocRect r = slot->mfC_GetRect();
            // The signal's rectangle starts 15 to the left of the slot and 15 above it, and keeps
            // its size. A slot at 100, 200 puts it at 85, 185.
            r.OffsetRect(-15, -15);
            sig->mf_SetRect(DocRect(r.left, r.top, r.left + sig->mfC_GetRect().Width(), r.top + sig->mfC_GetRect().Height()));
            const int oldId = sig->mfi_GetId();
            // The vacant signal has to go first, because the pasted one takes over the slot's id.
            // If registering fails, the vacant signal is put back so that the slot is not left
            // empty.
            fbd->mf_RemoveBlockItem(held->mfi_GetId());
            sig->mf_SetDeviceInfo(l, unsigned(wanted));
            if (!mfb_AddPasted(sig, slot->mfi_GetId(), oldId)) {
                fbd->mf_AddBlockItem(held->mfi_GetId(), held);
                mf_RejectPasted(sig);
                return 0;
            }
            // The wires must be handed over before the vacant signal is deleted.
            static_cast<CZNTSig*>(sig)->mf_TakeOverWires(static_cast<CZNTSig*>(held));
            delete held;
            slot->mf_SetIconPresent(true);
            mf_FinishPasted(sig);
            return 1;
        }
    }
    // A word signal that found no slot is refused, as it never becomes a free 'B' signal.
    if (word) {
        if (foreign) {
            kal::platform::ShowMessageText(kal::platform::LoadString(13271) + kal::platform::LoadString(13277),
                                           kal::platform::MessageIcon::Error);
        } else {
            ShowError(slotNumber > 8 ? 13271 : 13138);
        }
        mf_RejectPasted(sig);
        return 0;
    }
    // Reached when a slot was looked for but not taken. Among several pasted objects an input
    // moves 30 to the right and an output 45 to the left, both 5 up.
    if (kindMatches && mC_SelectionList.size() > 1) {
        DocRect r = sig->mfC_GetRect();
        r.OffsetRect(input ? 30 : -45, -5);
        sig->mf_SetRect(r);
    }
    if (!mb_PasteAtOffset) {
        const int placed = static_cast<CZNTSig*>(sig)->mfi_PlaceIntoIoRect(true, this);
        if (placed == PLACE_SAME_SLOT) {
            ShowError(13053);
            mf_RejectPasted(sig);
            return 0;
        }
        // Where no slot takes it, it becomes a free signal at the point, as
        // any other block pasted there.
        if (placed == PLACE_REFUSED || (placed == PLACE_NO_SLOT && !mfb_FitsPastePoint(sig, intoSlot))) {
            mf_RejectPasted(sig);
            return 0;
        }
        if (placed == PLACE_DONE) {
            // The signal took the free slot under it.
            mf_FinishPasted(sig);
            return 0;
        }
    }
    // The copied id must be saved before mfb_AddPasted replaces it, or the wires could not find
    // this signal.
    const int oldId = sig->mfi_GetId();
    const int id = fbd->mfi_CreateBlockItemsId('B', 0);
    if (id < 0) {
        mb_PasteEnds = foreign ? 0 : 1;
        mf_RejectPasted(sig);
        return 0;
    }
    mf_MakeFreeSignalPins(sig);
    sig->mf_SetDeviceInfo('B', unsigned(id));
    if (!mfb_AddPasted(sig, id, oldId)) {
        mf_RejectPasted(sig);
        return 0;
    }
    if (!mfb_CheckPartnerConflict(sig)) {
        // The conflict test runs after the signal is registered, so it must be unregistered before
        // it is rejected. Otherwise the block map would keep a pointer to a removed object.
        fbd->mf_RemoveBlockItem(id);
        mf_RejectPasted(sig);
        return 0;
    }
    mf_FinishPasted(sig);
    return 1;
}

// ---------------------------------------------------------------- wires

std::vector<int> CFBDView::mfC_RelinkPastedWires()
{
    auto* fbd = mfpC_FbdDoc();
    CFBDWnd* sheet = mfpC_GetCurFbdWnd();
    std::vector<CZNTConnect*> linked;
    for (CZNTConnect* wire : mC_PasteWires) {
        wire->mf_SetWndId(mi_CurWndId);
        wire->mf_SetDocument(fbd);
        // A wire that cannot be linked to the pasted blocks is deleted here, as the document has
        // not taken it over yet.
        if (!CZNTSheetStorage::mfb_RelinkPastedWire(*sheet, wire, mC_PasteMap, true)) {
            delete wire;
            continue;
        }
        fbd->mf_AddConnectObj(wire->mfi_GetId(), wire);
        mpC_UndoBuffer->mf_AddNewObject(wire);
        linked.push_back(wire);
    }
    mC_PasteWires.clear();
    // The paths are calculated in a second pass, when all linked wires are already in the
    // document.
    for (CZNTConnect* wire : linked)
        wire->mf_CalcWires();
    for (CZNTConnect* wire : linked) {
        CZNTBlockItem* to = fbd->mfpC_GetBlockItem(wire->mfi_GetToId());
        CZNTPin* pin = to ? to->mfpC_GetPinObj(wire->mfi_GetToPinNum()) : nullptr;
        // Word inputs are told about their wire only after the linking is complete. A missing
        // target block or pin is skipped.
        if (pin && pin->mfi_GetPinType() == PIN_WORD_IN)
            to->mf_WireConnected(wire->mfi_GetToPinNum());
    }
    // The ids of the wires that were linked go back to mfb_PasteData, which hands them to
    // mf_SettlePastedWordSources. Deleted wires are not among them.
    std::vector<int> ids;
    for (const CZNTConnect* wire : linked)
        ids.push_back(wire->mfi_GetId());
    return ids;
}
