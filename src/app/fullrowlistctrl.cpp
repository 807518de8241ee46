#include "app/fullrowlistctrl.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws the rows: texts single-line with an ellipsis, column 0 left-aligned,
// the others by their column's alignment; the selection only while the
// control shows it.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(CZNTFullRowListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.textElideMode = Qt::ElideRight;
        opt.displayAlignment = m_list->mfe_ColumnAlignment(index.column()) | Qt::AlignVCenter;
        const QTreeWidgetItem* item = m_list->topLevelItem(index.row());
        if (!m_list->mfb_IsRowHighlighted(item)) {
            opt.state &= ~QStyle::State_Selected;
            painter->fillRect(opt.rect, m_list->mfC_TextBkColor());
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    CZNTFullRowListCtrl* m_list;
};

} // namespace

CZNTFullRowListCtrl::CZNTFullRowListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new RowDelegate(this));
    mC_TextColor = palette().color(QPalette::Text);
    mC_TextBkColor = palette().color(QPalette::Base);
    mC_BkColor = palette().color(QPalette::Base);
}

bool CZNTFullRowListCtrl::mfb_SetFullRowSel(bool on)
{
    if (on == mb_FullRowSel)
        return false;
    setUpdatesEnabled(false);
    mb_FullRowSel = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(on);
    setUpdatesEnabled(true);
    viewport()->update();
    return true;
}

void CZNTFullRowListCtrl::mf_SetColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column > 0)
        headerItem()->setTextAlignment(column, alignment);
    viewport()->update();
}

Qt::Alignment CZNTFullRowListCtrl::mfe_ColumnAlignment(int column) const
{
    if (column <= 0)
        return Qt::AlignLeft;
    const Qt::Alignment a = Qt::Alignment(headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
    return a ? a : Qt::AlignLeft;
}

void CZNTFullRowListCtrl::SetTextColor(const QColor& c)
{
    mC_TextColor = c;
    QPalette p = palette();
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void CZNTFullRowListCtrl::SetTextBkColor(const QColor& c)
{
    mC_TextBkColor = c;
    viewport()->update();
}

void CZNTFullRowListCtrl::SetBkColor(const QColor& c)
{
    mC_BkColor = c;
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

bool CZNTFullRowListCtrl::mfb_IsRowHighlighted(const QTreeWidgetItem* item) const
{
    if (!item || !item->isSelected())
        return false;
    return hasFocus() || mb_ShowSelAlways;
}
