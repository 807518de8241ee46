/*
 * Keeps the choice and the focus of a row of pictures out of its fixed head, whose last item, at
 * mi_Head - 1, is the first that may be chosen. Changes made by mouse or keyboard arrive in
 * mf_KeepSelectionOutOfHead, which corrects them. Methods that change the choice themselves set
 * mb_Adjusting meanwhile, so that the correction stays out of their half-finished steps, and then
 * emit tokenSelectionChanged once. Whatever adds or removes items must also run mf_LockHead, since
 * the flags belong to the items and not to their positions.
 */
#include "blocks/logic/tokenrow.h"

#include "blocks/logic/timerkit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kal::logic {

CZNTTokenRow::CZNTTokenRow(int id, QWidget* parent) : QListWidget(parent)
{
    setObjectName(ControlName(id));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setIconSize(QSize(32, 32));
    setGridSize(QSize(42, 56));
    setFixedHeight(80);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setStyleSheet(QStringLiteral("QListWidget { background: rgb(192,192,192) }"));
    // Both signals are needed: the focus can move without a change of choice, as with Ctrl and an
    // arrow key, and the choice can change while the focus stays.
    connect(this, &QListWidget::itemSelectionChanged, this, &CZNTTokenRow::mf_KeepSelectionOutOfHead);
    connect(this, &QListWidget::currentRowChanged, this, &CZNTTokenRow::mf_KeepSelectionOutOfHead);
}

namespace {

// The frame around a device's picture: the row shows devices and operators
// alike as pictures, the frame tells the devices apart.
class FramedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only items with a text get the frame, drawn over the finished item. With 32 pixel icons and
    // a cell 42 wide starting at x 0, the centre is 20, so the frame starts at 20 - 16 - 1 = 3 and
    // is 34 wide, one pixel clear of the icon on each side.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (index.data(Qt::DisplayRole).toString().isEmpty())
            return;
        const QSize icon = option.decorationSize;
        const QRect frame(option.rect.center().x() - icon.width() / 2 - 1, option.rect.top() + 1, icon.width() + 2,
                          icon.height() + 2);
        painter->save();
        painter->setPen(Qt::black);
        painter->drawRect(frame);
        painter->restore();
    }
};

} // namespace

// The view does not take ownership of a delegate, so the row is made its parent.
void CZNTTokenRow::mf_SetFramed(bool framed)
{
    setItemDelegate(framed ? new FramedDelegate(this) : new QStyledItemDelegate(this));
}

void CZNTTokenRow::mf_SetHeadLength(int length)
{
    mi_Head = length;
    mf_LockHead();
}

// The head's items before its "=" cannot be chosen at all: a click or a key
// that lands on them would otherwise leave them chosen beside the "=" the
// row moves the choice to.
void CZNTTokenRow::mf_LockHead()
{
    const int equals = mi_Head - 1;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* token = item(i);
        const Qt::ItemFlags flags =
            i < equals ? token->flags() & ~Qt::ItemIsSelectable : token->flags() | Qt::ItemIsSelectable;
        // Setting flags reports the item as changed, so items that already have the right ones are
        // left alone.
        if (flags != token->flags())
            token->setFlags(flags);
    }
}

// With a head of 2, focus on row 0 or no focus (-1) both give 2, and focus on row 4 gives 5.
int CZNTTokenRow::mfi_InsertPosition() const
{
    return std::max(currentRow() + 1, mi_Head);
}

void CZNTTokenRow::mf_InsertToken(int position, const QIcon& icon, const QString& text)
{
    mb_Adjusting = true;
    // The row allows several chosen items, so the old choice is cleared to leave the new token as
    // the only one.
    clearSelection();
    insertItem(position, new QListWidgetItem(icon, text));
    mf_LockHead();
    setCurrentRow(position);
    scrollToItem(item(position));
    mb_Adjusting = false;
    setFocus();
    Q_EMIT tokenSelectionChanged();
}

QList<int> CZNTTokenRow::mf_TakeSelectedTokens()
{
    QList<int> taken;
    mb_Adjusting = true;
    // Going backwards keeps the indexes still to be visited valid, and the recorded ones are those
    // from before the removal. takeItem() hands over the item, hence the delete.
    for (int i = count() - 1; i >= mi_Head; --i) {
        if (!item(i)->isSelected())
            continue;
        delete takeItem(i);
        taken << i;
    }
    mf_LockHead();
    // The last index taken is the lowest, so the focus goes to the item before the first gap. With
    // a head of 2 and tokens 2 and 4 of six items taken, that is min(2, 4) - 1 = 1, the "=".
    if (!taken.isEmpty())
        setCurrentRow(std::min(taken.last(), count()) - 1);
    mb_Adjusting = false;
    setFocus();
    Q_EMIT tokenSelectionChanged();
    return taken;
}

bool CZNTTokenRow::mfb_AnyTokenSelected() const
{
    // Starts behind the head, so a chosen "=" does not count as a token.
    for (int i = mi_Head; i < count(); ++i)
        if (item(i)->isSelected())
            return true;
    return false;
}

void CZNTTokenRow::mf_FocusLast()
{
    mb_Adjusting = true;
    clearSelection();
    setCurrentRow(count() - 1);
    mb_Adjusting = false;
    Q_EMIT tokenSelectionChanged();
}

void CZNTTokenRow::mf_MoveChoiceToLast()
{
    mb_Adjusting = true;
    if (QListWidgetItem* focused = currentItem())
        focused->setSelected(false);
    // Select adds to the choice without clearing it. If the focused item is already the last, it
    // is chosen again here.
    setCurrentRow(count() - 1, QItemSelectionModel::Select);
    mb_Adjusting = false;
    Q_EMIT tokenSelectionChanged();
}

void CZNTTokenRow::mf_DropFirst(int head)
{
    mb_Adjusting = true;
    delete takeItem(0);
    // The new length must be set before locking, which works from mi_Head. From 3 to 2, the "="
    // moves from row 2 to row 1 and stays selectable.
    mi_Head = head;
    mf_LockHead();
    // NoUpdate moves only the focus; the choice follows in the next step, for whichever item then
    // has it.
    if (currentRow() < mi_Head - 1)
        setCurrentRow(mi_Head - 1, QItemSelectionModel::NoUpdate);
    if (QListWidgetItem* focused = currentItem())
        focused->setSelected(true);
    mb_Adjusting = false;
    Q_EMIT tokenSelectionChanged();
}

void CZNTTokenRow::keyPressEvent(QKeyEvent* event)
{
    // The key is only announced; removing tokens is left to whoever handles the signal.
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deletePressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CZNTTokenRow::mousePressEvent(QMouseEvent* event)
{
    // Set before the base class handles the press, because that can change the choice and so call
    // mf_KeepSelectionOutOfHead, which reads this flag.
    mb_Clicking = true;
    mC_PressedAt = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

void CZNTTokenRow::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // With a drag distance of 10, a shift of 3 across and 4 down (7) is still a click, while 6 and
    // 5 (11) is a drag.
    const bool clicked = mb_Clicking
        && (event->position().toPoint() - mC_PressedAt).manhattanLength() < QApplication::startDragDistance();
    mb_Clicking = false;
    if (!clicked || !mb_UnchosenClickChoosesEquals)
        return;
    const QListWidgetItem* focused = currentItem();
    if (focused && focused->isSelected())
        return;
    mb_Adjusting = true;
    clearSelection();
    setCurrentRow(mi_Head - 1, QItemSelectionModel::ClearAndSelect);
    mb_Adjusting = false;
    Q_EMIT tokenSelectionChanged();
}

void CZNTTokenRow::mf_KeepSelectionOutOfHead()
{
    // The corrections below raise the same two signals again; without this check the method would
    // re-enter itself.
    if (mb_Adjusting)
        return;
    const int equals = mi_Head - 1;
    bool moved = false;
    mb_Adjusting = true;
    for (int i = 0; i < equals && i < count(); ++i) {
        if (item(i)->isSelected()) {
            item(i)->setSelected(false);
            moved = true;
        }
    }
    mf_LockHead();
    // The focus goes to the "=", which is chosen only if no other item still is, so chosen tokens
    // survive. Otherwise an empty choice returns to the focused item, except during a press when
    // the release is to choose the "=".
    if (moved || currentRow() < equals)
        setCurrentRow(equals, selectedItems().isEmpty() ? QItemSelectionModel::ClearAndSelect
                                                        : QItemSelectionModel::NoUpdate);
    else if (selectedItems().isEmpty() && currentRow() >= 0 && !(mb_Clicking && mb_UnchosenClickChoosesEquals))
        item(currentRow())->setSelected(true);
    mb_Adjusting = false;
    Q_EMIT tokenSelectionChanged();
}

} // namespace kal::logic
