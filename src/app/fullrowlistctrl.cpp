/*
 * Paints a report-style tree list whose selected rows light up across the whole width of the
 * control. The delegate lets the style draw each cell's panel and then places picture and label
 * itself; drawRow afterwards fills what is left between the last column and the right edge. Both
 * ask mfb_IsRowHighlighted and read the same text background colour, so the cells and the strip
 * beside them agree. The setters change these shared colours and modes and start a repaint.
 */
#include "app/fullrowlistctrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws the rows: texts single-line with an ellipsis, column 0 left-aligned,
// the others by their column's alignment; the selection only while the
// control shows it. The texts keep a margin of two blanks (column 0 only on
// its right, and starts half of it in); a highlighted row's picture shows
// half through the highlight.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(CZNTFullRowListCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The row number alone finds the item, so the delegate fits a flat list: a child item
        // would be looked up among the top-level ones.
        const QTreeWidgetItem* item = m_list->topLevelItem(index.row());
        const bool highlighted = m_list->mfb_IsRowHighlighted(item);
        if (!highlighted) {
            opt.state &= ~QStyle::State_Selected;
            painter->fillRect(opt.rect, m_list->mfC_TextBkColor());
        }
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        // The picture's place is asked for while the option still carries its icon; once
        // HasDecoration is cleared below, the style would reserve no room for it.
        const QRect pictureRect = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, opt.widget);
        // The label is the cell right of the picture.
        QRect label = opt.rect;
        if (!opt.icon.isNull() && pictureRect.isValid())
            label.setLeft(pictureRect.right() + 1);
        const QString text = opt.text;
        const QIcon icon = opt.icon;
        // The style draws the background, the selection and the focus.
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        painter->save();
        if (!icon.isNull() && pictureRect.isValid()) {
            if (highlighted)
                painter->setOpacity(0.5);
            icon.paint(painter, pictureRect);
            painter->setOpacity(1.0);
        }
        const int margin = 2 * opt.fontMetrics.horizontalAdvance(QLatin1Char(' '));
        // With a blank 4 pixels wide the margin is 8: column 0 moves 3 in on the left and 5 in on
        // the right, the other columns 8 on both sides.
        if (index.column() == 0)
            label.adjust(margin / 2 - 1, 0, -margin + margin / 2 - 1, 0);
        else
            label.adjust(margin, 0, -margin, 0);
        painter->setFont(opt.font);
        // The Active colours are used even without the focus, so a selection that is always shown
        // keeps its text colour when the focus leaves.
        painter->setPen(opt.palette.color(QPalette::Active, highlighted ? QPalette::HighlightedText : QPalette::Text));
        const QString shown = opt.fontMetrics.elidedText(text, Qt::ElideRight, std::max(0, label.width()));
        painter->drawText(label, int(m_list->mfe_ColumnAlignment(index.column()) | Qt::AlignVCenter | Qt::TextSingleLine),
                          shown);
        painter->restore();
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
    // Only the horizontal part counts: right plus centred vertically gives right, and a header
    // without a horizontal flag gives left.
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
    // This colour is put in no palette role, so it needs its own repaint, in which the delegate
    // and drawRow read it.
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

void CZNTFullRowListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    if (!mb_FullRowSel)
        return;
    // The columns' end in viewport coordinates: 300 pixels of columns scrolled by 40 end at 260,
    // so a viewport of 400 leaves a strip of 140.
    const int end = header()->length() - header()->offset();
    const int right = viewport()->width();
    if (end >= right)
        return;
    const QRect strip(end, option.rect.top(), right - end, option.rect.height());
    if (!mfb_IsRowHighlighted(itemFromIndex(index.sibling(index.row(), 0)))) {
        painter->fillRect(strip, mC_TextBkColor);
        return;
    }
    // The highlight as the style draws it in the cells.
    QStyleOptionViewItem opt(option);
    opt.rect = strip;
    opt.state |= QStyle::State_Selected;
    opt.state &= ~QStyle::State_HasFocus;
    opt.showDecorationSelected = true;
    // The strip is drawn as the last piece of the row, so a style that shapes the ends of a
    // selection closes it here.
    opt.viewItemPosition = QStyleOptionViewItem::End;
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, this);
}

bool CZNTFullRowListCtrl::mfb_IsRowHighlighted(const QTreeWidgetItem* item) const
{
    if (!item || !item->isSelected())
        return false;
    return hasFocus() || mb_ShowSelAlways;
}
