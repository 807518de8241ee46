/*
 * Shows circuits as list rows drawn by a delegate. A row stores only an index into mC_Circuits,
 * and the delegate asks CircuitAt for the map when it measures or paints. The list does not own
 * the maps: they must outlive their rows, and Reset forgets them without deleting.
 */
#include "wizard/ui/circuitlistbox.h"

#include "wizard/model/circuitmap.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int kCircuitRole = Qt::UserRole + 1;

class CircuitDelegate : public QStyledItemDelegate {
public:
    explicit CircuitDelegate(CCircuitListBox* list) : QStyledItemDelegate(list), mp_List(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        CWizCircuitMap* circuit = mp_List->CircuitAt(index.data(kCircuitRole).toInt());
        // An index without a circuit still gets a small non-empty row, which paint leaves alone.
        return circuit ? circuit->GetLayoutSize() : QSize(10, 10);
    }

    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CWizCircuitMap* circuit = mp_List->CircuitAt(index.data(kCircuitRole).toInt());
        if (!circuit)
            return;
        const QRect r = option.rect;
        const QSize size = circuit->GetLayoutSize();
        // QRect's right() is the last pixel inside, hence the + 1: a row from 0 to 299 and a
        // circuit 120 wide give an origin of 180.
        const QPoint origin(r.right() + 1 - size.width(), r.top());
        dc->fillRect(r, option.palette.color(QPalette::Base));
        DocRect frame = circuit->GetFrameRect(origin);
        frame.left = r.left();
        frame.top = r.top();
        dc->fillRect(frame.toQRect(), circuit->GetBkColor());
        if (option.state & QStyle::State_HasFocus) {
            dc->setPen(QPen(Qt::black, 1, Qt::DotLine));
            dc->drawRect(r.adjusted(0, 0, -1, -1));
        }
        // The line closes off the frame on its right when it ends short of the circuit's right or
        // bottom edge.
        if (frame.right != origin.x() + size.width() || frame.bottom != origin.y() + size.height()) {
            dc->setPen(Qt::black);
            dc->drawLine(frame.right, frame.top, frame.right, frame.bottom);
        }
        // The chosen order is drawn in the selection colours, a disabled
        // one greyed; Draw's origin is where the circuit's bounds start.
        const int mark = option.state & QStyle::State_Selected ? 1 : option.state & QStyle::State_Enabled ? 0 : 2;
        circuit->Draw(dc, origin, mark, false);
    }

private:
    CCircuitListBox* mp_List;
};

} // namespace

CCircuitListBox::CCircuitListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("53269"));
    setItemDelegate(new CircuitDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setSortingEnabled(false);
}

int CCircuitListBox::AddCircuit(CWizCircuitMap* circuit)
{
    mC_Circuits.push_back(circuit);
    auto* row = new QListWidgetItem(this);
    row->setData(kCircuitRole, int(mC_Circuits.size()) - 1);
    mC_Largest = mC_Largest.expandedTo(circuit->GetLayoutSize());
    if (!currentItem() || selectedItems().isEmpty())
        setCurrentItem(row);
    return count() - 1;
}

void CCircuitListBox::Reset()
{
    // Emptied first, so a row painted while the list clears finds no circuit.
    mC_Circuits.clear();
    mC_Largest = QSize(0, 0);
    clear();
}

CWizCircuitMap* CCircuitListBox::CircuitAt(int index) const
{
    return index >= 0 && index < int(mC_Circuits.size()) ? mC_Circuits[size_t(index)] : nullptr;
}

CWizCircuitMap* CCircuitListBox::GetSelectedCircuit() const
{
    const QList<QListWidgetItem*> rows = selectedItems();
    return rows.isEmpty() ? nullptr : CircuitAt(rows.first()->data(kCircuitRole).toInt());
}

QSize CCircuitListBox::GetExtent() const
{
    // The scroll bar's width is counted whether it shows or not: a largest circuit of 200 by 80, a
    // frame of 1 and a bar of 15 give 217 by 82.
    const int edge = 2 * frameWidth();
    return QSize(mC_Largest.width() + edge + verticalScrollBar()->sizeHint().width(), mC_Largest.height() + edge);
}
