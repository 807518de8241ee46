#include "app/childframe.h"

#include "model/doc.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMdiArea>

#include <algorithm>

CChildFrame::CChildFrame(CZNTDoc* doc, int wndId, QWidget* parent) : QMdiSubWindow(parent), mp_Doc(doc), mi_WndId(wndId)
{
    setObjectName(wndId < 0 ? QStringLiteral("ZNTSchematicFrame") : QStringLiteral("ZNTFbdFrame%1").arg(wndId));
    setProperty("document", QVariant::fromValue(static_cast<void*>(doc)));
    setProperty("schematic", wndId < 0);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kWidth, kHeight);
    setWindowIcon(QIcon(QStringLiteral(":/icons/kal.svg")));
}

QSize CChildFrame::mfC_InitialSize(QSize area, QPoint position)
{
    // Three quarters of the window area, never smaller than the standard
    // size, and not past the area's edge where there is room.
    const int w = std::max(kWidth, std::min(area.width() * 3 / 4, area.width() - position.x()));
    const int h = std::max(kHeight, std::min(area.height() * 3 / 4, area.height() - position.y()));
    return {w, h};
}

QSize CChildFrame::sizeHint() const
{
    const QMdiArea* area = mdiArea();
    return area ? mfC_InitialSize(area->viewport()->size(), QPoint(0, 0)) : QSize(kWidth, kHeight);
}

QPoint CChildFrame::mfC_InitialPosition(bool creatingSchematic, int numSheets)
{
    if (creatingSchematic)
        return {0, 0};
    const int n = numSheets < 1 ? 1 : numSheets;
    const int xy = ((n - 1) % 19) * 20 + 20;
    return {xy, xy};
}

int CChildFrame::mfi_ShowState() const
{
    if (isHidden())
        return 3;
    if (isMaximized())
        return 0;
    if (isMinimized())
        return 1;
    return 2;
}

void CChildFrame::mf_RestoreShowState(int state)
{
    switch (state) {
    case 0: showMaximized(); break;
    case 1: showMinimized(); break;
    case 2: showNormal(); break;
    default: hide(); break;
    }
}

namespace {

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized;

} // namespace

QRect CChildFrame::mfC_NormalGeometry() const
{
    return windowState() & kNotNormal ? mC_NormalGeometry : geometry();
}

void CChildFrame::mf_SetNormalGeometry(const QRect& place)
{
    mC_NormalGeometry = place;
    if (!(windowState() & kNotNormal))
        setGeometry(place);
}

void CChildFrame::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    // The place a normal frame leaves when maximised or minimised is the one
    // it comes back to, or the one given meanwhile. The frame keeps whether
    // it was normal itself: the window area also reports changes from a
    // state the frame had before.
    const bool wasNormal = mb_Normal;
    mb_Normal = !(windowState() & kNotNormal);
    if (wasNormal && !mb_Normal)
        mC_NormalGeometry = geometry();
    QMdiSubWindow::changeEvent(event);
    if (!wasNormal && mb_Normal && mC_NormalGeometry.isValid() && geometry() != mC_NormalGeometry)
        setGeometry(mC_NormalGeometry);
}

QAction* CChildFrame::mfpC_CloseAction() const
{
    // The window menu's Close carries the platform's close keys.
    const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    if (const QMenu* menu = systemMenu())
        for (QAction* a : menu->actions())
            if (!keys.isEmpty() && a->shortcuts() == keys)
                return a;
    return nullptr;
}

void CChildFrame::mf_EnableClose(bool enabled)
{
    mb_CloseEnabled = enabled;
    setWindowFlag(Qt::WindowCloseButtonHint, enabled);
    // The window menu's Close is greyed; the title bar keeps its buttons
    // where they are, and its close button's close is refused.
    if (QAction* close = mfpC_CloseAction())
        close->setEnabled(enabled);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!mb_CloseEnabled)
        return;
    if (mfn_OnClose)
        mfn_OnClose(this);
    else
        hide();
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    if (mfn_OnSize)
        mfn_OnSize(this);
}

void CChildFrame::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    // At 200 % and 150 % the views are drawn again after a move.
    if (mp_Doc && mp_Doc->mi_ZoomIndex < 2)
        mp_Doc->UpdateAllViews();
}

void CChildFrame::mf_SheetMoved(int newId)
{
    const int oldId = mi_WndId;
    mi_WndId = newId;
    if (mfn_OnSheetMoved)
        mfn_OnSheetMoved(this, oldId);
}
