#include "editor/zntview.h"
#include "editor/editstate.h"
#include "editor/toolcursor.h"

#include "appstate/commandids.h"
#include "editor/wordwalk.h"
#include "editor/viewdialogs.h"

#include "appstate/zntapp.h"
#include "blocks/factory/blockfactory.h"
#include "editor/editorhost.h"
#include "model/wireruns.h"
#include "model/messages.h"
#include "editor/undobuffer.h"
#include "editor/wordinputs.h"
#include "kinds/blockkinds.h"
#include "model/doc.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/drawobj.h"
#include "model/fbdhost.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/editguard.h"
#include "model/programdata.h"
#include "model/services.h"
#include "platform/missingservice.h"
#include "platform/strings.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using kal::editor::ZNTViewMapping;
namespace cmd = kal::app::cmd;

namespace {
// Commands of the View menu's zoom submenu, 200 % .. 10 %.
constexpr int kZoomLastCommand = cmd::Zoom200 + 6;

CZNTEditState* programEditState(const CZNTDoc* doc)
{
    return doc ? doc->mfr_Services().mp_EditState : nullptr;
}

} // namespace

CZNTView::CZNTView(CZNTDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), mp_Doc(doc),
      mp_OwnEditState(programEditState(doc) ? nullptr : std::make_unique<CZNTEditState>()),
      mr_Edit(mp_OwnEditState ? *mp_OwnEditState : *programEditState(doc)),
      mpC_UndoBuffer(std::make_unique<CZNTUndoBuffer>())
{
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setFrameShape(QFrame::NoFrame);
    mr_Edit.mf_AddView(this);
    if (mp_Doc)
        mp_Doc->mf_AddView(this);
}

CZNTView::~CZNTView()
{
    // A view that left its document left its program's state too: that
    // state may be gone before the view is.
    if (mp_Doc) {
        mr_Edit.mf_RemoveView(this);
        mp_Doc->mf_RemoveView(this);
    }
}

void CZNTView::mf_DetachDocument()
{
    // The document goes: what the store keeps of it goes first.
    mf_ClearUndoBuffer();
    if (mp_Doc) {
        mr_Edit.mf_RemoveView(this);
        mp_Doc->mf_RemoveView(this);
    }
    mp_Doc = nullptr;
    mC_SelectionList.clear();
}

// ---------------------------------------------------------------- selection

int CZNTView::mfi_SelectObj(CZNTDrawObj* obj, bool add)
{
    if (!add) {
        for (CZNTDrawObj* selected : mC_SelectionList)
            mfi_InvalidateObj(selected);
        mC_SelectionList.clear();
    }
    if (!obj)
        return 0;
    if (IsSelected(obj))
        return 1;
    mC_SelectionList.push_back(obj);
    mfi_InvalidateObj(obj);
    return 1;
}

void CZNTView::mf_DeselectObj(CZNTDrawObj* obj)
{
    mC_SelectionList.erase(std::remove(mC_SelectionList.begin(), mC_SelectionList.end(), obj), mC_SelectionList.end());
}

bool CZNTView::IsSelected(const CZNTDrawObj* obj) const
{
    return std::find(mC_SelectionList.begin(), mC_SelectionList.end(), obj) != mC_SelectionList.end();
}

// ---------------------------------------------------------------- undo and capture

void CZNTView::mf_ClearUndoBuffer()
{
    mpC_UndoBuffer->mf_Clear(mp_Doc);
}

void CZNTView::mf_RunGuarded(ZNTEditName name, const std::function<void()>& edit)
{
    // The edit may close the view's window, and the view with it: the
    // program it left is then another view's business.
    const ZNTEditGuard guard(mp_Doc, name);
    const QPointer<CZNTView> self(this);
    edit();
    if (!self)
        return;
    mpC_UndoBuffer->mf_SettleBlocks();
    guard.mf_Finish(mp_Doc);
}

unsigned CZNTView::mfu_StandingUndoStep() const
{
    return mpC_UndoBuffer->mfu_StandingStep();
}

unsigned CZNTView::mfu_UndoRevision() const
{
    return mpC_UndoBuffer->mfu_Revision();
}

bool CZNTView::mfb_IsUserFuncInUndo() const
{
    return mpC_UndoBuffer->mfb_HoldsUserFunc();
}

void CZNTView::mf_SaveDeletedForUndo(CZNTDrawObj* obj)
{
    // A wire a deleted block took with it leaves the selection too.
    mf_DeselectObj(obj);
    mpC_UndoBuffer->mf_AddDeletedObject(obj);
}

void CZNTView::mf_SaveMoveForUndo()
{
    ZNTObjectDrags* drags = mfp_InFlightDrags();
    mf_RecordMoves([drags](const CZNTDrawObj* obj) {
        const ZNTObjectDrag* drag = drags ? drags->mfpC_Find(obj) : nullptr;
        return drag ? drag->mfC_Move() : ZNTObjectMove{};
    });
}

void CZNTView::mf_SaveMovesForUndo(const std::map<const CZNTDrawObj*, ZNTObjectMove>& moves)
{
    mf_RecordMoves([&moves](const CZNTDrawObj* obj) {
        const auto at = moves.find(obj);
        return at != moves.end() ? at->second : ZNTObjectMove{};
    });
}

void CZNTView::mf_RecordMoves(const std::function<ZNTObjectMove(const CZNTDrawObj*)>& moveOf)
{
    const auto changed = [&moveOf](const CZNTDrawObj* obj) { return moveOf(obj).mfb_Changed(obj->mfC_GetRect()); };
    const auto first = std::find_if(mC_SelectionList.begin(), mC_SelectionList.end(), changed);
    // Nothing moved: the store keeps the edit before.
    if (first == mC_SelectionList.end())
        return;
    mf_StartUndoStep();
    // A wire met first is not played back by the store: the move cannot be
    // undone, and nothing before it may be undone over it either.
    const auto isWire = [](const CZNTDrawObj* obj) { return CZNTUndoBuffer::mfi_GetKindCode(obj) == 400; };
    if (std::any_of(mC_SelectionList.begin(), first + 1, isWire))
        return;
    // An object that stayed, or whose move was refused and that went back,
    // is not taken back by an undo.
    for (CZNTDrawObj* moved : mC_SelectionList)
        if (changed(moved))
            mpC_UndoBuffer->mf_AddMovedObject(moved, moveOf(moved));
}

void CZNTView::mf_ScrollToPointedObject(QPoint scrollBefore, QPoint doc)
{
    if (mC_SelectionList.size() < 2)
        return;
    if (mfC_GetScrollPos() != scrollBefore)
        mf_SetScrollPos(scrollBefore);
    for (CZNTDrawObj* obj : mC_SelectionList)
        if (obj->mfC_GetRect().Normalized().PtInRect(doc)) {
            obj->mf_ScrollIntoView(this);
            return;
        }
}

void CZNTView::mf_SelectionFollowsScroll(QPoint origin)
{
    QPoint shift = mfC_ScrollOrigin() - origin;
    if (shift.isNull())
        return;
    if (const CZNTGrid& grid = mfr_Grid(); grid.mfb_Snap()) {
        const auto steps = [](int d, int space) { return int(std::lround(double(d) / space)) * space; };
        shift = QPoint(steps(shift.x(), grid.mi_HorzSpace), steps(shift.y(), grid.mi_VertSpace));
    }
    if (ZNTObjectDrags* drags = mfp_InFlightDrags())
        for (CZNTDrawObj* obj : mC_SelectionList)
            if (ZNTObjectDrag* drag = drags->mfp_Find(obj))
                drag->mf_ScrolledUnderPointer(shift);
}

void CZNTView::mf_TellWordInputs(CZNTConnect* wire, bool connected, std::vector<std::pair<int, int>>* told)
{
    if (mp_Doc && mp_Doc->IsA() == TypeCode::FbdDoc)
        kal::editor::TellWordInputs(mp_Doc, wire, connected, told);
}

void CZNTView::mf_TellNotedInputs(const std::vector<std::pair<int, int>>& told)
{
    for (const auto& [id, pin] : told)
        if (CZNTBlockItem* block = mp_Doc ? mp_Doc->mfpC_GetBlockItem(id) : nullptr)
            block->mf_WireConnected(pin);
}

ZNTObjectDrag* CZNTView::mfp_BeginDrag(const CZNTDrawObj* obj)
{
    ZNTObjectDrags* drags = mfp_InFlightDrags();
    return drags ? &drags->mfr_Begin(obj) : nullptr;
}

ZNTObjectDrag* CZNTView::mfp_DragOf(const CZNTDrawObj* obj)
{
    ZNTObjectDrags* drags = mfp_InFlightDrags();
    return drags ? drags->mfp_Find(obj) : nullptr;
}

void CZNTView::mf_SetCapture()
{
    mb_Capture = true;
    // A hidden widget cannot hold the mouse, nor can a window of the
    // offscreen platform; the flag alone serves there.
    if (viewport()->isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        viewport()->grabMouse();
        window()->installEventFilter(this);
    }
}

void CZNTView::mf_ReleaseCapture()
{
    mb_Capture = false;
    if (QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    window()->removeEventFilter(this);
}

// A message or dialog opened while the view holds the mouse (a refusal at a
// press, a placing's dialog) must get the clicks: the view lets the mouse go
// and keeps its capture as a flag only, as where it cannot grab at all.
bool CZNTView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked && QWidget::mouseGrabber() == viewport())
        viewport()->releaseMouse();
    return QAbstractScrollArea::eventFilter(watched, event);
}

// ---------------------------------------------------------------- zoom and units

void CZNTView::mf_SetZoom(int index)
{
    const int p = kal::editor::mfi_ZoomPercent(index);
    mf_SetScale(p, p, 100, 100);
    mf_FitScrollToBase();
}

int CZNTView::mfi_GetZoomIndex() const
{
    if (mC_ViewportExt.width() != mC_ViewportExt.height() || mC_WindowExt != QSize(100, 100))
        return -1;
    const auto& steps = kal::editor::kZoomPercents;
    const auto it = std::find(steps.begin(), steps.end(), mC_ViewportExt.width());
    return it == steps.end() ? -1 : int(it - steps.begin());
}

int CZNTView::mf_SetScale(int vx, int vy, int wx, int wy)
{
    if (mC_ViewportExt == QSize(vx, vy) && mC_WindowExt == QSize(wx, wy))
        return 0;
    mC_ViewportExt = QSize(vx, vy);
    mC_WindowExt = QSize(wx, wy);
    mf_InvalidateAll();
    return 1;
}

ZNTViewMapping CZNTView::mfC_Mapping() const
{
    return ZNTViewMapping{mfi_GetZoomPercent(), mfC_GetScrollPos()};
}

void CZNTView::mf_ClientToDoc(QPoint& p) const
{
    p = mfC_Mapping().mfC_DeviceToDoc(p);
}

void CZNTView::mf_ClientToDoc(DocRect& r) const
{
    r = mfC_Mapping().mfC_DeviceToDoc(r);
}

void CZNTView::mf_DocToClient(QPoint& p) const
{
    p = mfC_Mapping().mfC_DocToDevice(p);
}

void CZNTView::mf_DocToClient(DocRect& r) const
{
    r = mfC_Mapping().mfC_DocToDevice(r);
}

// ---------------------------------------------------------------- scrolling

void CZNTView::mf_SetScrollSizes(QSize deviceSize)
{
    mC_ScrollSize = deviceSize;
    mf_UpdateScrollBars();
    if (mp_Doc)
        mp_Doc->UpdateAllViews();
    else
        mf_InvalidateAll();
}

void CZNTView::mf_UpdateScrollBars()
{
    const QSize client = viewport()->size();
    const bool needH = kal::editor::mfb_ScrollBarNeeded(client.width(), mC_ScrollSize.width());
    const bool needV = kal::editor::mfb_ScrollBarNeeded(client.height(), mC_ScrollSize.height());
    horizontalScrollBar()->setRange(0, needH ? mC_ScrollSize.width() - client.width() : 0);
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    // A line of the scroll bars (three of them per wheel notch) is one grid
    // step at the view's zoom.
    const int percent = mfi_GetZoomPercent();
    horizontalScrollBar()->setSingleStep(std::max(1, mfr_Grid().mi_HorzSpace * percent / 100));
    verticalScrollBar()->setRange(0, needV ? mC_ScrollSize.height() - client.height() : 0);
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
    verticalScrollBar()->setSingleStep(std::max(1, mfr_Grid().mi_VertSpace * percent / 100));
}

QPoint CZNTView::mfC_GetScrollPos() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CZNTView::mf_SetScrollPos(QPoint pos)
{
    horizontalScrollBar()->setValue(pos.x());
    verticalScrollBar()->setValue(pos.y());
}

DocRect CZNTView::mfC_GetClientDocRect() const
{
    const QSize s = viewport()->size();
    return mfC_Mapping().mfC_DeviceToDoc(DocRect(0, 0, s.width(), s.height()));
}

void CZNTView::scrollContentsBy(int, int)
{
    // Scrolling always repaints the whole view: texts beside objects do not
    // move with a plain pixel scroll at every zoom.
    viewport()->update();
}

void CZNTView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Ctrl+wheel: one zoom step per notch, away from the user to enlarge.
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0)
        return;
    int index = mfi_GetZoomIndex();
    if (index < 0)
        index = kal::editor::kDefaultZoomIndex;
    index = std::clamp(index + (delta > 0 ? -1 : 1), 0, int(kal::editor::kZoomPercents.size()) - 1);
    mfb_OnCommand(cmd::Zoom200 + index);
}

void CZNTView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    mf_UpdateScrollBars();
}

void CZNTView::OnInitialUpdate()
{
    mf_SetScale(100, 100, 100, 100);
}

QString CZNTView::mfC_MainWindowText() const
{
    return CZNTDoc::mfs_MainWindowTitle(mp_Doc ? mp_Doc->GetPathName() : QString());
}

void CZNTView::mf_EndGestureFromOutside()
{
    // What the handler itself opens (a message, a new function's sheet)
    // is its own business, not a lost gesture.
    if (!mb_InMouseHandler)
        mf_EndGesture();
}

void CZNTView::mf_EndGesture()
{
    if (!mfb_AnyInFlight())
        return;
    // Only a wire waiting for its second click has no button down.
    const ZNTPinWire* pin = mfp_InFlight<ZNTPinWire>();
    const bool pressed = !pin || pin->secondPress;
    mf_GiveUpGesture();
    // The release that would end the press is ignored now, and what the
    // press noted goes with it: a record left behind would put the wires
    // back as the press found them at the next move of the pointer,
    // whatever the command did to them.
    mfC_FinishInFlight();
    mb_PressGivenUp = pressed;
    mf_GestureMayEnd();
}

void CZNTView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    mf_EndGestureFromOutside();
}

void CZNTView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        mf_EndGestureFromOutside();
}

bool CZNTView::mfb_PressBegins()
{
    const bool begins = !mfb_AnyInFlight();
    if (begins)
        mo_Gesture.emplace(mp_Doc, ZNTEditName{ZNTEditKind::Gesture, 0});
    // Every press in edit mode is a gesture until its release; the tool
    // makes it a kind of its own.
    if (ZNTPinWire* pin = mfp_InFlight<ZNTPinWire>())
        pin->secondPress = true;
    else if (begins && mfb_IsEditMode() && mr_Edit.mfe_Tool() == ZNTEditTool::Place)
        mf_BeginInFlight(ZNTPlacing{});
    else if (begins && mfb_IsEditMode())
        mf_BeginInFlight(ZNTSelectionMove{});
    mb_PressGivenUp = false;
    return begins;
}

void CZNTView::mf_ReleaseSettles()
{
    // TRUE for a kind that lasts until its press's release, whatever the
    // release did; the others end where their release ends them, or go on.
    const bool ends = std::visit(ZNTEachKind{
                                     [](std::monostate&) { return false; },
                                     [](ZNTSelectionMove&) { return true; },
                                     [](ZNTPlacing&) { return true; },
                                     [](ZNTDragOut&) { return false; },
                                     [](ZNTFrameDrag&) { return true; },
                                     [](ZNTRubberBand&) { return false; },
                                     [](ZNTShapeDrawing&) { return true; },
                                     [](ZNTSlotDrag&) { return false; },
                                     [](ZNTPinWire& pin) {
                                         // Its second click's release: it waits for no release now.
                                         pin.secondPress = false;
                                         return false;
                                     },
                                     [](ZNTToolWire&) { return false; },
                                     [](ZNTNewComment&) { return true; },
                                 },
                                 mC_InFlight);
    if (ends)
        mfC_FinishInFlight();
    mf_GestureMayEnd();
}

void CZNTView::mf_PlacingPressed()
{
    // A placing its own press refused is a press that places nothing.
    if (ZNTPlacing* placing = mfp_InFlight<ZNTPlacing>(); placing && !placing->preview)
        mf_BeginInFlight(ZNTSelectionMove{});
}

bool CZNTView::mfb_EndPressRecord()
{
    ZNTDragStart* record = mfp_PressRecord();
    return record && record->mfb_End(mfC_DragHeld());
}

void CZNTView::mf_GestureMayEnd()
{
    if (!mo_Gesture || mfb_AnyInFlight())
        return;
    const ZNTEditGuard gesture = *mo_Gesture;
    mo_Gesture.reset();
    mpC_UndoBuffer->mf_SettleBlocks();
    gesture.mf_Finish(mp_Doc);
}

void CZNTView::mf_GiveUpInFlight()
{
    ZNTViewGesture given = std::exchange(mC_InFlight, {});
    // What each kind made or showed of itself goes; the program goes back
    // as the press found it.
    mf_TakeBackInFlight(given);
    mf_PutBackPressFound(given);
}

void CZNTView::mf_PutBackPressFound(ZNTViewGesture& given)
{
    const auto giveUp = [this](ZNTDragStart& press) { press.mfb_GiveUp(mp_Doc); };
    std::visit(ZNTEachKind{
                   [](std::monostate&) {},
                   [&](ZNTSelectionMove& k) { giveUp(k.press); },
                   // Drawn outside the program: nothing of it to put back.
                   [](ZNTPlacing&) {},
                   [&](ZNTDragOut& k) { giveUp(k.press); },
                   [&](ZNTFrameDrag& k) { giveUp(k.press); },
                   [&](ZNTRubberBand& k) { giveUp(k.press); },
                   [&](ZNTSlotDrag& k) { giveUp(k.press); },
                   [&](ZNTPinWire& k) { giveUp(k.press); },
                   // Drawn outside the program: nothing of it to put back.
                   [](ZNTShapeDrawing&) {},
                   [](ZNTToolWire&) {},
                   [](ZNTNewComment&) {},
               },
               given);
}

void CZNTView::mf_TakeBackInFlight(ZNTViewGesture& given)
{
    std::visit(ZNTEachKind{
                   [](std::monostate&) {},
                   [this](ZNTSelectionMove& k) { mf_EndDragGivenUp(&k.drags); },
                   [this](ZNTPlacing& k) {
                       k.preview.reset();
                       viewport()->update();
                   },
                   [this](ZNTDragOut& k) { mf_EndDragGivenUp(&k.drags); },
                   [this](ZNTFrameDrag& k) { mf_EndDragGivenUp(&k.drags); },
                   [this](ZNTRubberBand&) { viewport()->update(); },
                   [this](ZNTShapeDrawing& k) { mf_ErasePreview(*k.shape); },
                   [this](ZNTSlotDrag& k) { mf_EndDragGivenUp(&k.drags); },
                   [this](ZNTPinWire& k) { mf_DropDrawnWire(k.wire.release(), true); },
                   [this](ZNTToolWire& k) { mf_DropDrawnWire(k.wire.release(), false); },
                   [this](ZNTNewComment& k) { mf_ErasePreview(*k.comment); },
               },
               given);
}

void CZNTView::mf_PaintInFlight(QPainter& painter) const
{
    const auto band = [&painter](const ZNTRubberBand& k) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(k.mfC_Rect().adjusted(0, 0, -1, -1));
    };
    // The objects a gesture moves or draws are drawn with the sheet; only
    // the band is drawn over it, in window points.
    std::visit(ZNTEachKind{
                   [](const std::monostate&) {},
                   [](const ZNTSelectionMove&) {},
                   [](const ZNTPlacing&) {},
                   [](const ZNTDragOut&) {},
                   [](const ZNTFrameDrag&) {},
                   band,
                   [](const ZNTShapeDrawing&) {},
                   [](const ZNTSlotDrag&) {},
                   [](const ZNTPinWire&) {},
                   [](const ZNTToolWire&) {},
                   [](const ZNTNewComment&) {},
               },
               mC_InFlight);
}

void CZNTView::mf_DrawInFlight(ZNTPaintContext& dc) const
{
    struct Drawn {
        CZNTDrawObj* obj = nullptr;
        // Shown selected alone, as the object will be once it is in.
        bool handles = false;
    };
    const Drawn drawn = std::visit(ZNTEachKind{
                                       [](const std::monostate&) { return Drawn{}; },
                                       [](const ZNTSelectionMove&) { return Drawn{}; },
                                       [](const ZNTPlacing& k) { return Drawn{k.preview.get(), true}; },
                                       [](const ZNTDragOut&) { return Drawn{}; },
                                       [](const ZNTFrameDrag&) { return Drawn{}; },
                                       [](const ZNTRubberBand&) { return Drawn{}; },
                                       [](const ZNTShapeDrawing& k) { return Drawn{k.shape.get(), true}; },
                                       [](const ZNTSlotDrag&) { return Drawn{}; },
                                       [](const ZNTPinWire& k) { return Drawn{k.wire.get(), false}; },
                                       [](const ZNTToolWire& k) { return Drawn{k.wire.get(), false}; },
                                       [](const ZNTNewComment& k) { return Drawn{k.comment.get(), false}; },
                                   },
                                   mC_InFlight);
    if (!drawn.obj)
        return;
    drawn.obj->mf_Draw(dc);
    if (drawn.handles)
        drawn.obj->mf_DrawHandles(dc);
}

void CZNTView::mf_ErasePreview(const CZNTDrawObj& preview)
{
    // Half the widest pen beyond the rectangle.
    mf_InvalidateDocRect(preview.mfC_GetRect().Normalized().Inflated(4, 4));
}

void CZNTView::mf_GestureLeftNothing()
{
    if (mo_Gesture)
        mo_Gesture->mf_PutBackModifiedState();
}

bool CZNTView::mfb_PressEnds()
{
    if (!std::exchange(mb_PressGivenUp, false)) {
        // The release of a press whose gesture Escape gave up still acts
        // (over a pin it may begin a wire): as an edit of its own.
        if (!mo_Gesture)
            mo_Gesture.emplace(mp_Doc, ZNTEditName{ZNTEditKind::Gesture, 0});
        return false;
    }
    mf_ReleaseCapture();
    return true;
}

void CZNTView::OnActivateView(bool activate)
{
    CZNTEditorHost* host = mfp_EditorHost();
    if (!host)
        return;
    if (activate && mp_Doc)
        host->mf_SelectZoomBox(mfi_GetZoomIndex());
    host->mf_SetMainWindowText(mfC_MainWindowText());
}

// ---------------------------------------------------------------- grid and help

namespace {

void repaintProgram(CZNTView* view)
{
    view->mf_InvalidateAll();
    if (CZNTDoc* doc = view->GetDocument()) {
        doc->UpdateAllViews();
        if (CZNTDoc* partner = doc->mfpC_GetPartnerDoc())
            partner->UpdateAllViews();
    }
}

} // namespace

CZNTViewDialogs* CZNTView::mfp_Dialogs() const
{
    return kal::platform::RequireService(mp_Doc ? mp_Doc->mfr_Services().mp_ViewDialogs : nullptr, "view dialogs");
}

CZNTEditorHost* CZNTView::mfp_EditorHost() const
{
    return mp_Doc ? mp_Doc->mfr_Services().mp_EditorHost : nullptr;
}

bool CZNTView::mfb_IsEditMode() const { return !mp_Doc || mp_Doc->mfb_IsEditMode(); }

CZNTGrid& CZNTView::mfr_Grid()
{
    return mp_Doc ? mp_Doc->mfr_Grid() : mC_OwnGrid;
}

const CZNTGrid& CZNTView::mfr_Grid() const
{
    return mp_Doc ? std::as_const(*mp_Doc).mfr_Grid() : mC_OwnGrid;
}

void CZNTView::OnGrid()
{
    if (mfr_Grid().mb_GridChecked) {
        mfr_Grid().mb_GridChecked = 0;
        repaintProgram(this);
        return;
    }
    int horz = mfr_Grid().mi_HorzSpace, vert = mfr_Grid().mi_VertSpace;
    CZNTViewDialogs* dialogs = mfp_Dialogs();
    if (!dialogs || !dialogs->mfb_AskGridSpacing(horz, vert)) {
        // Cancelling the spacing question leaves snapping and dots off.
        mfr_Grid().mb_GridChecked = 0;
        mfr_Grid().mb_ShowGrid = 0;
        return;
    }
    mfr_Grid().mb_GridChecked = 1;
    mfr_Grid().mb_ShowGrid = 1;
    mfr_Grid().mi_HorzSpace = horz;
    mfr_Grid().mi_VertSpace = vert;
    mf_FitGridPasteOffsets(horz, vert);
    repaintProgram(this);
}

void CZNTView::mf_FitGridPasteOffsets(int horz, int vert)
{
    if (!mp_Doc)
        return;
    CZNTDoc* partner = mp_Doc->mfpC_GetPartnerDoc();
    // A paste lands at least one new grid step away (a spacing equal to the
    // offset counts, so that 16 x 16 over the usual (28, 16) gives (16, 16)),
    // and on an FBD sheet 12 further right, as a copy there puts it.
    const QPoint offset = mp_Doc->mC_GridPasteOffset;
    if (horz >= offset.x() || vert >= offset.y()) {
        mp_Doc->mC_GridPasteOffset = QPoint(horz, vert);
        if (partner)
            partner->mC_GridPasteOffset = QPoint(horz, vert);
    }
    CZNTDoc* fbd = mp_Doc->IsA() == TypeCode::FbdDoc ? mp_Doc : partner;
    if (fbd)
        fbd->mC_GridPasteOffset.rx() += 12;
}

void CZNTView::OnShowGrid()
{
    mfr_Grid().mb_ShowGrid = mfr_Grid().mb_ShowGrid ? 0 : 1;
    repaintProgram(this);
}

int CZNTView::mfi_GetHelpIdOfType(unsigned typeCode)
{
    if (const BlockKind* kind = FindBlockKind(int(typeCode)))
        return kind->helpContext;
    // The drawing objects that are no blocks.
    static const std::map<unsigned, int> contexts{
        {TypeCode::Connect, 98464}, {TypeCode::Rect, 98466},       {TypeCode::Oval, 98467},
        {TypeCode::Line, 98465},    {TypeCode::SpecLCDImg, 98463}, {TypeCode::Comment, 98639},
        {TypeCode::Ole, 78727}};
    const auto it = contexts.find(typeCode);
    return it == contexts.end() ? -1 : it->second;
}

int CZNTView::mfi_GetHelpIdAtPoint(QPoint clientPoint) const
{
    QPoint doc = clientPoint;
    mf_ClientToDoc(doc);
    const CZNTDrawObj* obj = mfpC_HitTest(doc);
    if (!obj)
        return -1;
    // A slot holding a signal is asked about as that signal.
    if (obj->IsA() == TypeCode::FbdIoRect && static_cast<const CZNTFbdIoRect*>(obj)->mfb_IsIconPresent())
        return mfi_GetHelpIdOfType(TypeCode::Sig);
    return mfi_GetHelpIdOfType(obj->IsA());
}

void CZNTView::OnPaletteCommand(int id)
{
    const int type = mp_Doc ? mp_Doc->mfi_TargetPLC() : 0;
    if (const unsigned refusal = kal::factory::mfui_SeriesRefusal(id, CZNTApp::seriesOfType(type), type)) {
        kal::model::ShowError(refusal);
        return;
    }
    mr_Edit.mf_SetTool(ZNTEditTool::Place);
    mr_Edit.mf_SetPaletteId(id);
    mfi_SelectObj(nullptr, false);
    kal::editor::ShowToolCursor(*this);
}

bool CZNTView::mfb_OnCommand(int id)
{
    bool done = false;
    mf_RunGuarded({ZNTEditKind::Command, id}, [this, id, &done] { done = mfb_RunCommand(id); });
    return done;
}

bool CZNTView::mfb_RunCommand(int id)
{
    if (mfb_OnEditCommand(id))
        return true;
    if (mfi_PaletteIdOfInsertCommand(id)) {
        if (mfb_IsEditMode())
            OnInsertFunction(id);
        return true;
    }
    if (id == cmd::EditDelete) {
        if (mfb_IsEditMode())
            OnEditDelete();
        return true;
    }
    if ((id >= 20100 && id <= 20405) || (id > 0 && id <= 0xFFFF && mp_Doc && mp_Doc->mfpC_GetAccUSigInfo(quint16(id)))) {
        OnPaletteCommand(id);
        if (mp_Doc && !(id >= 20100 && id <= 20405))
            mp_Doc->mf_SetSelectedItemName(kal::factory::mfC_GetPaletteText(mp_Doc, id));
        return true;
    }
    if (id == cmd::OptGrid) {
        OnGrid();
        return true;
    }
    if (id == cmd::UserSigIcons || id == cmd::UserFuncIconsTechnical || id == cmd::UserFuncIconsShaped) {
        if (mfb_IsEditMode())
            if (CZNTViewDialogs* dialogs = mfp_Dialogs())
                dialogs->mf_IconDialog(this, id);
        return true;
    }
    if (id == cmd::OptShowGrid) {
        OnShowGrid();
        return true;
    }
    if (id >= cmd::Zoom200 && id <= kZoomLastCommand) {
        const int index = id - cmd::Zoom200;
        if (mp_Doc)
            mp_Doc->mi_ZoomIndex = index;
        if (CZNTEditorHost* host = mfp_EditorHost())
            host->mf_SelectZoomBox(index);
        mf_SetZoom(index);
        return true;
    }
    if (id == cmd::ZoomBox) { // selection change of the zoom box
        CZNTEditorHost* host = mfp_EditorHost();
        const int index = host ? host->mfi_GetZoomBoxSelection() : -1;
        if (index < 0 || index > 6)
            return true;
        if (mp_Doc)
            mp_Doc->mi_ZoomIndex = index;
        mf_SetZoom(index);
        return true;
    }
    return false;
}

bool CZNTView::mfb_IsCommandEnabled(int id, bool& checked) const
{
    if (bool enabled = false; mfb_EditCommandState(id, enabled, checked))
        return enabled;
    if (const int paletteId = mfi_PaletteIdOfInsertCommand(id)) {
        checked = false;
        return mfb_IsEditMode() && kal::factory::mfb_HasCreator(paletteId);
    }
    if (id == cmd::EditDelete) {
        checked = false;
        return mfb_IsEditMode() && !mC_SelectionList.empty();
    }
    if (id == cmd::UserSigIcons || id == cmd::UserFuncIconsTechnical || id == cmd::UserFuncIconsShaped) {
        checked = false;
        return mfb_IsEditMode();
    }
    if (id == cmd::OptGrid) {
        checked = mfr_Grid().mb_GridChecked != 0;
        return true;
    }
    if (id == cmd::OptShowGrid) {
        const bool on = mfr_Grid().mb_GridChecked != 0;
        checked = on && mfr_Grid().mb_ShowGrid != 0;
        return on;
    }
    if (id >= cmd::Zoom200 && id <= kZoomLastCommand) {
        checked = cmd::Zoom200 + mfi_GetZoomIndex() == id;
        return true;
    }
    checked = false;
    return false;
}

// ---------------------------------------------------------------- repainting

DocRect CZNTView::mfC_InvalidationRectOf(const CZNTDrawObj* obj) const
{
    return kal::editor::mfC_InvalidationRect(obj->mfC_GetRect(), kal::editor::mfb_DrawsTextOnRight(obj->IsA()),
                                             mfC_Mapping());
}

void CZNTView::mfi_InvalidateObj(CZNTDrawObj* obj)
{
    if (!obj)
        return;
    const DocRect r = mfC_InvalidationRectOf(obj);
    mC_LastInvalidated = r.toQRect();
    viewport()->update(mC_LastInvalidated);
}

void CZNTView::mf_InvalidateDocRect(const DocRect& rect)
{
    mC_LastInvalidated = mfC_Mapping().mfC_DocToDevice(rect).toQRect();
    viewport()->update(mC_LastInvalidated);
}

void CZNTView::mf_InvalidateAll()
{
    mC_LastInvalidated = viewport()->rect();
    viewport()->update();
}

void CZNTView::mf_SetCursor(ZNTCursor cursor)
{
    switch (cursor) {
    case ZNTCursor::Arrow: viewport()->setCursor(Qt::ArrowCursor); break;
    case ZNTCursor::SizeNWSE: viewport()->setCursor(Qt::SizeFDiagCursor); break;
    case ZNTCursor::SizeNS: viewport()->setCursor(Qt::SizeVerCursor); break;
    case ZNTCursor::SizeNESW: viewport()->setCursor(Qt::SizeBDiagCursor); break;
    case ZNTCursor::SizeWE: viewport()->setCursor(Qt::SizeHorCursor); break;
    case ZNTCursor::Cross: viewport()->setCursor(Qt::CrossCursor); break;
    }
}

void CZNTView::mf_Render(QPainter& painter, const QRect& deviceClip)
{
    painter.save();
    painter.setClipRect(deviceClip);
    // The clip in the engine's pixels: the widget's offset in its window is
    // all that lies between them, unless a screen scales.
    const QTransform toPixels = painter.deviceTransform();
    const bool whole = toPixels.type() <= QTransform::TxTranslate && toPixels.dx() == std::trunc(toPixels.dx())
        && toPixels.dy() == std::trunc(toPixels.dy());
    const ZNTPixelClipScope pixelClip(&painter, whole ? deviceClip.translated(int(toPixels.dx()), int(toPixels.dy())) : QRect());
    // The edge pixels of an opaque rectangle stay in the white fill: at a
    // zoom that is not whole its fill may cover them only in part.
    const QRect opaque = mfC_OpaqueDeviceRect().adjusted(1, 1, -1, -1);
    for (const QRect& r : QRegion(deviceClip).subtracted(opaque.isValid() ? QRegion(opaque) : QRegion()))
        painter.fillRect(r, Qt::white);
    const ZNTViewMapping m = mfC_Mapping();
    const qreal scale = m.percent / 100.0;
    painter.translate(-m.scroll.x(), -m.scroll.y());
    painter.scale(scale, scale);
    const DocRect docClip = m.mfC_DeviceToDoc(DocRect(deviceClip.left(), deviceClip.top(), deviceClip.right() + 1,
                                                      deviceClip.bottom() + 1))
                                .Inflated(2, 2);
    OnDraw(painter, docClip);
    painter.restore();
}

void CZNTView::mf_HoldPicture(bool hold)
{
    if (hold) {
        if (mi_Holds == 0)
            mC_HeldPicture = viewport()->grab(); // drawn from the whole diagram
        ++mi_Holds;
        return;
    }
    if (mi_Holds == 0 || --mi_Holds > 0)
        return;
    mC_HeldPicture = QPixmap();
    viewport()->update();
}

void CZNTView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (mi_Holds > 0) {
        painter.fillRect(event->rect(), Qt::white);
        painter.drawPixmap(0, 0, mC_HeldPicture);
        return;
    }
    mf_Render(painter, event->rect());
    mf_PaintDragFeedback(painter);
    mf_PaintInFlight(painter);
}
