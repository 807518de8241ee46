// The schematic view's commands: the drawing tools, pen width and colours,
// keyboard moves and Select All.
#include "editor/hmiview.h"
#include "editor/editstate.h"
#include "editor/toolcursor.h"
#include "appstate/commandids.h"
#include "editor/viewdialogs.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "editor/imagelibrary.h"
#include "model/comment.h"
#include "model/grid.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/shape.h"
#include "model/speclcdimg.h"
#include "editor/undobuffer.h"
#include "platform/messageservice.h"

#include <map>
#include <memory>
#include <optional>

namespace cmd = kal::app::cmd;

namespace {

// An edge of what the frame holds of an object: a block's icon, a line's
// end points, any other object's side (0 left, 1 right, 2 top, 3 bottom).
int framedEdge(const CZNTDrawObj* obj, int edge)
{
    const auto* block = dynamic_cast<const CZNTBlockItem*>(obj);
    if (!block)
        return obj->mfi_GetEdge(edge);
    const DocRect r = block->mfC_GetFramedRect(true).Normalized();
    switch (edge) {
    case 0: return r.left;
    case 1: return r.right;
    case 2: return r.top;
    default: return r.bottom;
    }
}

// The shape tool a drawing command takes up; nothing for other commands.
std::optional<ZNTEditTool> toolOf(int id)
{
    // The same mapping serves running a command and ticking its menu entry, so a new shape tool
    // needs only one more case here.
    switch (id) {
    case cmd::DrawRect: return ZNTEditTool::Rectangle;
    case cmd::DrawOval: return ZNTEditTool::Oval;
    case cmd::DrawLine: return ZNTEditTool::Line;
    default: return std::nullopt;
    }
}

// 0 means that the command does not set a pen width; both callers test for a value above it.
int penWidthOf(int id)
{
    switch (id) {
    case cmd::PenThin: return 1;
    case cmd::PenMedium: return 2;
    case cmd::PenThick: return 3;
    default: return 0;
    }
}

} // namespace

// Runs a command and returns TRUE when it belongs to this view, also when nothing was done because
// the view is not in edit mode. Returning FALSE or falling through in that case would hand the
// command on. What is not handled here goes to the base view.
bool CHMIView::mfb_RunCommand(int id)
{
    // Must come before the command acts, since the frames taken afterwards would already show its
    // changes.
    mpC_UndoBuffer->mf_NoteFrames(CZNTSheetFrames::mfC_Take(mp_Doc));
    const bool edit = mfb_IsEditMode();
    if (const std::optional<ZNTEditTool> tool = toolOf(id)) {
        if (edit) {
            mr_Edit.mf_SetTool(*tool);
            // A drawing tool starts with nothing selected.
            mfi_SelectObj(nullptr, false);
            kal::editor::ShowToolCursor(*this);
        }
        return true;
    }
    if (const int width = penWidthOf(id); width > 0) {
        if (edit)
            mf_SetPenWidth(width);
        return true;
    }
    switch (id) {
    case cmd::LineColor:
    case cmd::BrushColor:
        if (edit)
            mf_SetShapeColor(id == cmd::LineColor);
        return true;
    case cmd::SchematicBaseRectColor:
        if (CHMIDoc* hmi = mfpC_GetHmiDoc()) {
            unsigned color = hmi->mfui_GetBaseColor();
            if (mfb_PickColor(color))
                hmi->mf_SetBaseRectColor(color);
        }
        return true;
    case cmd::EditSelectAll:
        if (edit)
            mf_SelectAll();
        return true;
    case cmd::Comment:
        // Comments and inserted objects document the installation; they may
        // be added while the program runs.
        if (mb_InsertAtMenuPoint) {
            mf_CommentAtMenuPoint();
        } else {
            mr_Edit.mf_SetTool(ZNTEditTool::Comment);
            mr_Edit.mf_SetPaletteId(0);
            mfi_SelectObj(nullptr, false);
            mf_SetCursor(ZNTCursor::Cross);
        }
        return true;
    case cmd::InsertObject: OnInsertObject(); return true;
    case cmd::InsertLcdImage: OnInsertSpecLCDImg(); return true;
    case cmd::OpenParams: OnOpenParams(); return true;
    case cmd::ChangeCurrentValue: OnChangeCurrentValue(); return true;
    case cmd::EditDelete:
        // An image does not outlive a member: its other members stay alone.
        if (edit)
            OnUngroup();
        return CZNTView::mfb_RunCommand(id);
    case cmd::EditCopy: OnEditCopy(); return true;
    case cmd::EditCut: OnEditCut(); return true;
    case cmd::EditPaste: OnEditPaste(); return true;
    case cmd::ImportImage:
        if (edit && mC_SelectionList.empty())
            mpC_ImageLibrary->mf_InsertImage(false);
        return true;
    case cmd::ImportImageAtMenu: mpC_ImageLibrary->mf_InsertImage(mb_InsertAtMenuPoint != 0); return true;
    case cmd::ExportImage:
    case cmd::ExportImageAtMenu:
        if (!mC_SelectionList.empty())
            mpC_ImageLibrary->mf_SaveImage();
        return true;
    case cmd::Ungroup: OnUngroup(); return true;
    // Taken and ignored, so that it does not reach the base view; its menu entry is disabled as
    // well.
    case cmd::FbdWizard: return true;
    default: break;
    }
    // The four move commands must have consecutive ids in the order left, right, up, down: the
    // difference, 0 to 3, is the direction the move method expects.
    if (id >= cmd::MoveLeft && id <= cmd::MoveDown) {
        mf_MoveSelectionByKey(id - cmd::MoveLeft);
        return true;
    }
    return CZNTView::mfb_RunCommand(id);
}

// Tells whether a command can be used now and whether its menu entry carries a tick. Its cases
// have to follow those of the command runner, or an entry would be offered that does nothing.
bool CHMIView::mfb_IsCommandEnabled(int id, bool& checked) const
{
    const bool edit = mfb_IsEditMode();
    // Cleared first, because only the tool and pen width entries handled here set it.
    checked = false;
    if (const std::optional<ZNTEditTool> tool = toolOf(id)) {
        checked = mr_Edit.mfe_Tool() == *tool;
        return edit;
    }
    if (const int width = penWidthOf(id); width > 0) {
        // A single selected shape shows its own width, anything else the view's. With the view at
        // 1 and one shape of width 3 selected, the thick entry is ticked. With several objects
        // selected none is, as their widths may differ.
        int current = mi_PenWidth;
        if (mC_SelectionList.size() == 1)
            if (const auto* shape = dynamic_cast<const CZNTShape*>(mC_SelectionList.front()))
                current = shape->mfi_GetPenWidth();
        checked = mC_SelectionList.size() <= 1 && current == width;
        return edit;
    }
    switch (id) {
    case cmd::LineColor:
    case cmd::BrushColor: return edit;
    case cmd::SchematicBaseRectColor: return true;
    case cmd::Comment:
    case cmd::InsertObject: return true;
    case cmd::InsertLcdImage: return true;
    case cmd::OpenParams: return mb_ParamAllowed != 0;
    case cmd::ChangeCurrentValue: return mb_CurValAllowed != 0;
    case cmd::EditCopy:
    case cmd::EditCut: return mfb_CanCopy();
    case cmd::EditPaste: return mfb_CanPaste();
    case cmd::ImportImage: return edit && mC_SelectionList.empty();
    case cmd::ImportImageAtMenu:
    case cmd::Ungroup: return true;
    case cmd::ExportImage:
    case cmd::ExportImageAtMenu: return !mC_SelectionList.empty();
    case cmd::EditSelectAll: {
        const CHMIDoc* hmi = mfpC_GetHmiDoc();
        // Looks at the same four maps that selecting everything walks through, so the entry is
        // offered only when one of them has entries.
        return edit && hmi
               && (!hmi->mC_SignalItems.IsEmpty() || !hmi->mC_Shapes.IsEmpty() || !hmi->mC_OleItems.IsEmpty()
                   || !hmi->mC_Comments.IsEmpty());
    }
    case cmd::FbdWizard: return false;
    default: break;
    }
    if (id >= cmd::MoveLeft && id <= cmd::MoveDown)
        return true;
    return CZNTView::mfb_IsCommandEnabled(id, checked);
}

// Empties the selection, then adds the contents of the four maps one after another.
void CHMIView::mf_SelectAll()
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    mfi_SelectObj(nullptr, false);
    // The next copy writes this flag into its header, so a copy made right after selecting
    // everything carries 0; the copy then sets the flag to 1.
    mb_CopiedFlag = 0;
    if (!hmi)
        return;
    for (const auto& e : hmi->mC_SignalItems)
        mfi_SelectObj(e.value, true);
    for (const auto& e : hmi->mC_Shapes)
        mfi_SelectObj(e.value, true);
    for (const auto& e : hmi->mC_OleItems)
        if (auto* obj = dynamic_cast<CZNTDrawObj*>(e.value))
            mfi_SelectObj(obj, true);
    for (const auto& e : hmi->mC_Comments)
        mfi_SelectObj(e.value, true);
    viewport()->update();
}

// Moves each selected object by one unit in the direction `key`: 0 left, 1 right, 2 up, 3 down.
// Each is tested against the sheet's edge on its own, so one held at the edge stays put while the
// others go on.
void CHMIView::mf_MoveSelectionByKey(int key)
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi || !hmi->mfpC_GetBaseRect() || mC_SelectionList.empty())
        return;
    const DocRect b = hmi->mfpC_GetBaseRect()->mfC_GetRect();
    const std::vector<CZNTDrawObj*> selection = mC_SelectionList;
    bool moved = false;
    std::map<const CZNTDrawObj*, ZNTObjectMove> moves;
    for (CZNTDrawObj* obj : selection) {
        QPoint step;
        switch (key) {
        // An object stops 17 units inside the sheet. With the left edge at 0, an object at 18
        // passes, as 15 > 14, and moves to 17; there 14 > 14 fails and it stays. The other three
        // sides work the same way.
        case 0: if (framedEdge(obj, 0) - 3 > b.left + 14) step = QPoint(-1, 0); break;
        case 1: if (framedEdge(obj, 1) + 3 < b.right - 14) step = QPoint(1, 0); break;
        case 2: if (framedEdge(obj, 2) - 3 > b.top + 14) step = QPoint(0, -1); break;
        default: if (framedEdge(obj, 3) + 3 < b.bottom - 14) step = QPoint(0, 1); break;
        }
        // A key press is a move of its own: Undo takes back this step, as
        // it does a drag's. An object held at the edge is not taken back.
        if (step.isNull())
            continue;
        moved = true;
        DocRect r = obj->mfC_GetRect();
        // Both positions are noted before the object moves, since its old place cannot be read
        // back afterwards.
        moves[obj] = ZNTObjectMove{r.TopLeft(), r.TopLeft() + step, false, {}};
        r.OffsetRect(step);
        obj->mf_MoveTo(r, this);
        obj->mf_ScrollIntoView(this);
    }
    // At the frame's edge nothing moves, and the program stays as it was.
    if (!moved)
        return;
    // All objects moved by one key press are saved together, so a single Undo brings them all
    // back.
    mf_SaveMovesForUndo(moves);
    hmi->SetModifiedFlag();
    hmi->UpdateAllViews();
}

// `color` goes in as the colour to start from and comes back as the one chosen. On FALSE, also
// returned when there are no dialogs, the callers leave everything as it was.
bool CHMIView::mfb_PickColor(unsigned& color)
{
    CZNTViewDialogs* dialogs = mfp_Dialogs();
    return dialogs && dialogs->mfb_AskColor(this, color);
}

void CHMIView::mf_SetPenWidth(int width)
{
    // Kept for the view even with nothing selected; the pen width entries show it when no single
    // shape is selected.
    mi_PenWidth = width;
    for (CZNTDrawObj* obj : mC_SelectionList)
        if (auto* shape = dynamic_cast<CZNTShape*>(obj)) {
            shape->mf_SetPenWidth(width);
            mfi_InvalidateObj(shape);
        }
    viewport()->update();
}

void CHMIView::mf_SetShapeColor(bool line)
{
    // The dialog starts from the view's colour, not from that of a selected shape.
    unsigned color = line ? mui_LineColor : mui_FillColor;
    if (!mfb_PickColor(color))
        return;
    // Also with no shape selected, which is no change the guard would see.
    if (color != (line ? mui_LineColor : mui_FillColor))
        mf_ClearUndoBuffer();
    (line ? mui_LineColor : mui_FillColor) = color;
    for (CZNTDrawObj* obj : mC_SelectionList)
        if (auto* shape = dynamic_cast<CZNTShape*>(obj)) {
            if (line)
                shape->mf_SetLineColor(color);
            else
                shape->mf_SetFillColor(color);
        }
    viewport()->update();
}

void CHMIView::OnInsertSpecLCDImg()
{
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi)
        return;
    if (hmi->mfpC_GetSpecLCDImg()) {
        kal::platform::ShowMessage(13213, kal::platform::MessageIcon::Information);
        return;
    }
    // The undo step is opened only once the image exists, so a failed insertion leaves no empty
    // step.
    if (CZNTSpecLCDImg* lcd = hmi->mf_InsertSpecLCDImg()) {
        mf_StartUndoStep();
        mpC_UndoBuffer->mf_AddNewObject(lcd);
        mfi_SelectObj(lcd, false);
    }
    viewport()->update();
}

// Makes a comment that is not yet part of the document; until it is added the caller owns it, and
// dropping the pointer frees it.
std::unique_ptr<CZNTComment> CHMIView::mfpC_NewComment(const DocRect& r) const
{
    auto comment = std::make_unique<CZNTComment>(r, mfpC_GetHmiDoc());
    // The same window id that pasted objects get in the schematic.
    comment->mf_SetWndId(-1);
    return comment;
}

// Hands the comment over to the document and records it as an undo step of its own. The returned
// pointer is for use only, not for deleting.
CZNTComment* CHMIView::mfpC_AddNewComment(CHMIDoc* hmi, std::unique_ptr<CZNTComment> comment)
{
    const int id = hmi->mfi_CreateCommentId();
    // The id is set before the comment is added, because the map key and the comment's own id must
    // agree.
    comment->mf_SetId(id);
    CZNTComment* added = comment.release();
    hmi->mf_AddComment(id, added);
    mf_StartUndoStep();
    mpC_UndoBuffer->mf_AddNewObject(added);
    hmi->SetModifiedFlag();
    return added;
}

// A comment of 100 x 50 at the menu point (snapped to the grid), kept off
// the drawing's edges; it is recorded for undo and left unselected.
void CHMIView::mf_CommentAtMenuPoint()
{
    // Cleared before any check, so that a refused comment does not leave the menu point in force
    // for the next insertion.
    mb_InsertAtMenuPoint = 0;
    mb_InsertOnWire = 0;
    CHMIDoc* hmi = mfpC_GetHmiDoc();
    if (!hmi || !hmi->mfpC_GetBaseRect())
        return;
    const DocRect base = hmi->mfpC_GetBaseRect()->mfC_GetRect();
    QPoint p = mC_MenuPoint;
    // Snapping moves the point, so it has to happen before the limits are tested.
    if (mfr_Grid().mfb_Snap())
        mf_GridTopLeft(p);
    const int left = base.left + 1, right = base.right - 1, bottom = base.bottom - 1, top = base.top + 5;
    // A point too near an edge is refused with a message, not shifted. On a sheet from (0, 0) to
    // (800, 600) the comment's corner may lie from 26 to 685 across and from 20 to 534 down.
    if (p.y() + 50 >= bottom - 14 || p.x() + 100 > right - 14 || p.x() <= left + 24 || p.y() <= top + 14) {
        kal::platform::ShowMessage(13292, kal::platform::MessageIcon::None);
        return;
    }
    mfpC_AddNewComment(hmi, mfpC_NewComment(DocRect(p.x(), p.y(), p.x() + 100, p.y() + 50)));
    mr_Edit.mf_SetPaletteId(0);
    hmi->UpdateAllViews();
    mfi_SelectObj(nullptr, false);
}
