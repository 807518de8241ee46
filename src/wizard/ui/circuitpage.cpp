/*
 * Lays out the circuit, paints it and turns mouse events into calls that derived pages can
 * override. Relayout runs when the page is shown and places the circuit in page coordinates;
 * painting, hit tests and the arrow all rely on that placement. A left press remembers what lies
 * under it, and a release counts as a click only on the same item or node. Leaving the page
 * forgets the pressed pointers and the mark.
 */
#include "wizard/ui/circuitpage.h"

#include "wizard/model/blockset.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/wizardsheet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The circuit area in dialog units.
constexpr int kAreaX = 7, kAreaY = 28, kAreaWidth = 201, kAreaHeight = 144;

// The mark: a red arrow pointing down onto the item.
void DrawArrow(QPainter& dc, const QRect& r)
{
    // In a 36 pixel square at 0, 0 the centre is 17: the shaft runs from 11 to 23, the head from 4
    // to 31 at y 18, and the tip is at 17, 34.
    QPainterPath arrow;
    const int cx = r.center().x();
    arrow.moveTo(cx - 6, r.top() + 2);
    arrow.lineTo(cx + 6, r.top() + 2);
    arrow.lineTo(cx + 6, r.top() + 18);
    arrow.lineTo(r.right() - 4, r.top() + 18);
    arrow.lineTo(cx, r.bottom() - 1);
    arrow.lineTo(r.left() + 4, r.top() + 18);
    arrow.lineTo(cx - 6, r.top() + 18);
    arrow.closeSubpath();
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing);
    dc.setPen(QPen(QColor(128, 0, 0), 1));
    dc.setBrush(QColor(255, 0, 0));
    dc.drawPath(arrow);
    dc.restore();
}

} // namespace

CCircuitSettingPage::CCircuitSettingPage(int mode) : mi_Mode(mode)
{
    // Tells Qt not to clear the background, so paintEvent has to cover the whole widget, as its
    // full-size buffer does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CWizCircuitMap* CCircuitSettingPage::Circuit() const
{
    CWizBlockSet* design = GetDesignSet();
    return design ? design->GetCircuitMap() : nullptr;
}

// The circuit is fitted into the area in page coordinates: its layout
// coordinates are the page's.
QPoint CCircuitSettingPage::CircuitOrigin() const
{
    CWizCircuitMap* circuit = Circuit();
    return circuit ? circuit->GetBounds().TopLeft() : QPoint();
}

QPoint CCircuitSettingPage::ToCircuit(QPoint pagePoint) const
{
    return pagePoint - CircuitOrigin();
}

bool CCircuitSettingPage::OnSetActive()
{
    Relayout();
    return CZNTWizardPage::OnSetActive();
}

bool CCircuitSettingPage::OnKillActive(bool forward)
{
    if (CWizCircuitMap* circuit = Circuit())
        circuit->ResetStates();
    mp_ItemPressed = nullptr;
    mp_NodePressed = nullptr;
    mb_MarkShown = false;
    return CZNTWizardPage::OnKillActive(forward);
}

void CCircuitSettingPage::Relayout()
{
    CWizCircuitMap* circuit = Circuit();
    if (!circuit)
        return;
    circuit->ClearLayout();
    update();
    circuit->Layout();
    const QSize size = circuit->GetLayoutSize();
    const CWizDialogUnits du(this);
    const QSize area = du.Size(kAreaWidth, kAreaHeight);
    // Only the overflow counts: a 340 by 150 circuit in a 300 by 200 area adds 40 and 0, and both
    // the page and the target rectangle grow by that.
    const QSize extra(std::max(0, size.width() - area.width()), std::max(0, size.height() - area.height()));
    resize(du.Size(kPageWidth, kPageHeight) + extra);
    const QRect target = du.Rect(kAreaX, kAreaY, kAreaWidth, kAreaHeight).adjusted(0, 0, extra.width(), extra.height());
    // The + 1 turns QRect's last inside pixel into an exclusive edge: left 10 and width 300 end at
    // 309, passed as 310.
    circuit->FitToRect(DocRect(target.left(), target.top(), target.right() + 1, target.bottom() + 1));
    if (GetSheet())
        GetSheet()->FitAndKeepOnScreen();
}

bool CCircuitSettingPage::HighlightItem(CWizBlockItem* item)
{
    CWizCircuitNode* node = nullptr;
    CWizCircuitMap* circuit = Circuit();
    if (!circuit || !item || !circuit->FindNode(item, node) || !node)
        return false;
    HighlightNode(node);
    return true;
}

void CCircuitSettingPage::HighlightNode(CWizCircuitNode* node)
{
    CWizCircuitMap* circuit = Circuit();
    if (!node || !circuit)
        return;
    // The old mark may lie anywhere, so the whole page is repainted; the new one needs only its
    // own square.
    if (mb_MarkShown)
        update();
    const DocRect r = node->GetItem()->GetItemRect(node->GetRect());
    // Centred above the item with its lower edge on the item's top: left 100, right 160 and top 80
    // give a square at 112, 44.
    mC_MarkRect = QRect((r.left + r.right) / 2 - kMarkSize / 2, r.top - kMarkSize, kMarkSize, kMarkSize);
    update(mC_MarkRect);
    mb_MarkShown = true;
}

void CCircuitSettingPage::ClearHighlight()
{
    // A repaint is only scheduled here, so it already sees the flag that is cleared next.
    update();
    mb_MarkShown = false;
}

void CCircuitSettingPage::InvalidateRect(const DocRect& rect, bool)
{
    update(rect.toQRect().adjusted(-2, -2, 2, 2));
}

// Drawn into a back buffer first, so that a repaint never flickers.
void CCircuitSettingPage::paintEvent(QPaintEvent*)
{
    QImage buffer(size(), QImage::Format_ARGB32_Premultiplied);
    buffer.fill(palette().color(QPalette::Button));
    QPainter dc(&buffer);
    if (CWizCircuitMap* circuit = Circuit()) {
        const QPoint origin = CircuitOrigin();
        circuit->DrawBackground(&dc, origin);
        circuit->Draw(&dc, origin, mi_Mode, DrawsMarks());
    }
    // Drawn last so that the circuit does not cover it.
    if (mb_MarkShown)
        DrawArrow(dc, mC_MarkRect);
    dc.end();
    QPainter(this).drawImage(0, 0, buffer);
}

void CCircuitSettingPage::mousePressEvent(QMouseEvent* event)
{
    if (CWizCircuitMap* circuit = Circuit(); circuit && event->button() == Qt::LeftButton) {
        const QPoint p = ToCircuit(event->position().toPoint());
        mp_ItemPressed = circuit->ItemFromPoint(p);
        mp_NodePressed = circuit->NodeFromPoint(p);
    }
    CZNTWizardPage::mousePressEvent(event);
}

void CCircuitSettingPage::mouseReleaseEvent(QMouseEvent* event)
{
    CWizCircuitMap* circuit = Circuit();
    if (circuit && event->button() == Qt::LeftButton) {
        const QPoint p = ToCircuit(event->position().toPoint());
        if (mi_Mode == ItemMode && mp_ItemPressed && circuit->ItemFromPoint(p) == mp_ItemPressed)
            OnItemClick(event->modifiers(), mp_ItemPressed);
        else if (mi_Mode == NodeMode && mp_NodePressed && circuit->NodeFromPoint(p) == mp_NodePressed)
            OnNodeClick(event->modifiers(), mp_NodePressed);
        mp_ItemPressed = nullptr;
        mp_NodePressed = nullptr;
    }
    CZNTWizardPage::mouseReleaseEvent(event);
}

// Qt has already delivered the first click's press and release, so OnItemClick or OnNodeClick may
// have run before this. The second press arrives here and is not remembered, so its release makes
// no further click.
void CCircuitSettingPage::mouseDoubleClickEvent(QMouseEvent* event)
{
    CWizCircuitMap* circuit = Circuit();
    if (!circuit || event->button() != Qt::LeftButton)
        return;
    const QPoint p = ToCircuit(event->position().toPoint());
    if (mi_Mode == ItemMode) {
        if (CWizBlockItem* item = circuit->ItemFromPoint(p))
            OnItemDblClk(event->modifiers(), item);
    } else if (CWizCircuitNode* node = circuit->NodeFromPoint(p)) {
        OnNodeDblClk(event->modifiers(), node);
    }
}
