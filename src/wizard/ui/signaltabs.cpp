/*
 * Lets the user pick signals for a wizard page, from a list of the sheet's terminals or through
 * slots filled by a typed number or a new signal. The base tab keeps a selection limit and count
 * shared by all tabs, along with the waste bin and the drag cursor; the derived tabs keep their
 * own rows or slots in step with that count. A choice first claims a place with IncSelect, then
 * changes the item or slot, and finally queues the tab's new total to the page. Taking a signal
 * off runs the other way and gives the place back with DecSelect. Making a tab resets the shared
 * limit and count, so the limit has to be set after the last tab exists.
 */
#include "wizard/ui/signaltabs.h"

#include "model/accusiginfo.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "platform/messageservice.h"
#include "platform/strings.h"
#include "wizard/model/blockset.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizsig.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/signalpages.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <functional>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using kal::platform::LoadString;
using kal::platform::MessageButtons;
using kal::platform::MessageIcon;

namespace {

// Limit and count are shared by all tabs, so a signal taken on one tab uses up a place on the
// others.
int g_Limit = 1;
int g_Count = 0;

// The name is the key given to the icon drawing and to SetIconName; the label is the string table
// id of the text under the picture.
struct IconRow {
    const char* name;
    unsigned label;
};

// The order here is the order in the icon list. The table is built on the first call and then
// reused.
const std::vector<IconRow>& OutputIcons()
{
    static const std::vector<IconRow> rows = {
        {"BINARY OUTPUT", 13013}, {"OUTPUT S", 13014}, {"LIGHT", 13015}, {"LED", 13016}, {"RELAY COIL", 13017},
        {"MAGNETIC CONTACTOR", 13018}, {"ELECTRO MAGNETIC BULB", 13019}, {"CYLINDER", 13020}, {"MOTOR", 13021},
        {"BUZZER", 13022}, {"VENTILATION FAN", 13023}, {"HEATER", 13024}, {"ELECTRO MAGNETIC CLUTCH", 13025}};
    return rows;
}

const std::vector<IconRow>& InputIcons()
{
    static const std::vector<IconRow> rows = {
        {"BINARY INPUT AC", 13001}, {"BINARY INPUT DC", 13265}, {"INPUT S", 13002}, {"TOGGLE SWITCH", 13003},
        {"PUSH SWITCH", 13004}, {"LIMIT SENSOR", 13005}, {"HOTLINE SENSOR", 13006}, {"HUMAN SENSOR", 13007},
        {"RELAY POINT", 13008}, {"ROTARY ENCODE", 13009}, {"PULSE GENERATOR", 13010}, {"BATTERY", 13011}};
    return rows;
}

// Draws the icon in a 36 by 36 space shrunk to 24 by 24 pixels, so a point at 18 lands at 12.
// Without a document the picture stays plain white.
QPixmap SignalIconPicture(CFBDDoc* doc, const QByteArray& name)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::white);
    if (doc) {
        QPainter dc(&picture);
        dc.scale(24.0 / 36.0, 24.0 / 36.0);
        doc->mfb_DrawIcon(&dc, name, QPoint(0, 0), 2);
    }
    return picture;
}

// A message of the table with printf-style arguments already filled in.
int ShowFormatted(unsigned id, const QString& text, MessageIcon icon = MessageIcon::Warning,
                  MessageButtons buttons = MessageButtons::Ok, unsigned captionId = 0)
{
    // The text goes in already formatted, while the id still tells the message service which
    // message it is.
    kal::platform::Message m;
    m.stringId = id;
    m.text = text;
    m.icon = icon;
    m.buttons = buttons;
    m.captionId = captionId;
    return kal::platform::messageService()->show(m);
}

// Holds the row's CWizBlockItem pointer as a void pointer. ItemOfRow casts it back to exactly that
// type, so both ends must change together.
constexpr int kItemRole = Qt::UserRole + 1;

// The terminal column: each row the terminal's item drawn on the edge of
// the sheet's input or output rectangle, a strip in the program's base
// colour closed 10 pixels into the first and the last row.
class TerminalDelegate : public QStyledItemDelegate {
public:
    // Items are looked up by row at each paint or size request, so no item pointer is kept here. A
    // null result gives a blank row of default size.
    TerminalDelegate(QObject* parent, std::function<CWizBlockItem*(int)> itemOf, bool input)
        : QStyledItemDelegate(parent), mf_ItemOf(std::move(itemOf)), mb_Input(input)
    {
    }
    void SetBrushColor(QColor colour) { m_Background = colour; }
    // A middle row is the item's size plus 10 by 20. The first and the last row add 10 in height
    // each, so a list of one row gets 10 by 40.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        CWizBlockItem* item = mf_ItemOf(index.row());
        if (!item)
            return QSize(40, 40);
        // The end rows are 10 pixels taller: room for the rectangle's edge.
        const int ends = (IsFirst(index) ? 10 : 0) + (IsLast(index) ? 10 : 0);
        return item->GetBoundSize() + QSize(10, 20 + ends);
    }
    // Paints from back to front: base colour, strip, black outline, icon, focus frame. An input
    // strip runs from the item's centre to the right edge, an output strip from the left edge to
    // the centre, so the icon sits across the sheet's border line.
    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        CWizBlockItem* item = mf_ItemOf(index.row());
        if (!item)
            return;
        const bool first = IsFirst(index), last = IsLast(index);
        const QRect r = option.rect;
        // Only the x of this point is used below; it fixes the border line through the row.
        const QPoint centre = item->GetCenterPoint(r.left() + 5, r.top() + 10);
        QRect strip = r;
        if (mb_Input)
            strip.setLeft(centre.x());
        else
            strip.setRight(centre.x());
        if (first)
            strip.setTop(r.top() + 10);
        if (last)
            strip.setBottom(r.bottom() - 10);
        dc->fillRect(r, option.palette.color(QPalette::Base));
        dc->fillRect(strip, m_Background);
        dc->setPen(Qt::black);
        if (first)
            dc->drawLine(strip.topLeft(), strip.topRight());
        if (last)
            dc->drawLine(strip.bottomLeft(), strip.bottomRight());
        dc->drawLine(centre.x(), strip.top(), centre.x(), strip.bottom());
        const bool selected = option.state & QStyle::State_Selected;
        // The first row's extra 10 pixels stay above the icon, so it is placed in the part below
        // the rectangle's top edge.
        const QRect place = first ? r.adjusted(0, 10, 0, 0) : r;
        const QPoint at = item->GetItemRect(DocRect(place.left(), place.top(), place.right(), place.bottom())).TopLeft();
        item->DrawIcon(dc, at.x() + 5, at.y() + 10, selected ? 1 : 0);
        if (option.state & QStyle::State_HasFocus) {
            dc->setPen(QPen(Qt::black, 1, Qt::DotLine));
            dc->drawRect(r.adjusted(1, 1, -2, -2));
        }
    }

private:
    // The ends are worked out from the model at each call, so they follow a change in the number
    // of rows.
    static bool IsFirst(const QModelIndex& index) { return index.row() == 0; }
    static bool IsLast(const QModelIndex& index) { return index.row() == index.model()->rowCount() - 1; }

    std::function<CWizBlockItem*(int)> mf_ItemOf;
    bool mb_Input;
    QColor m_Background{0, 128, 128};
};

} // namespace

// The first character, in upper case, is the code; the digits right after it are the number.
// "b12x" gives 'B' and 12, and "BX" succeeds with number 0, so callers must check the code and
// whether such a signal exists.
bool ParseSignalNumber(const QString& text, unsigned& code, unsigned& number)
{
    if (text.size() < 2) {
        kal::platform::ShowMessage(24697, MessageIcon::Warning);
        return false;
    }
    // Raised to upper case here, so callers can compare with 'B' or 'K' whatever way the text came
    // in.
    code = text.at(0).toUpper().unicode();
    number = 0;
    for (QChar c : text.mid(1)) {
        if (!c.isDigit())
            break;
        // For "12" the number goes 0, 1, 12.
        number = number * 10 + unsigned(c.digitValue());
    }
    return true;
}

// Listens to textEdited, which setText does not emit, so the handler cannot call itself. setText
// also moves the cursor to the end, hence the position is read before and put back after.
void TypeInUpperCase(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
}

// ---------------------------------------------------------------- base

// The tabs are made with their wizard: it starts with nothing selected,
// whatever page an earlier wizard was closed on.
CSignalTab::CSignalTab(int type, CSelectSignalPage* page) : QWidget(page), mp_Page(page), mi_Type(type)
{
    g_Limit = 1;
    g_Count = 0;
}

CSignalTab::~CSignalTab()
{
    // The override cursor belongs to the whole application: a tab destroyed in mid-drag would
    // otherwise leave it behind.
    SetDragCursor(false);
}

// Qt stacks override cursors, so each push needs exactly one pop. The flag ensures that, and lets
// callers repeat the same request on every mouse move.
void CSignalTab::SetDragCursor(bool on)
{
    if (on == mb_DragCursor)
        return;
    mb_DragCursor = on;
    if (on)
        QApplication::setOverrideCursor(QCursor(Qt::DragMoveCursor));
    else
        QApplication::restoreOverrideCursor();
}

// EndDrag is virtual, so a derived tab also drops its dragged row or slot here.
void CSignalTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    EndDrag();
}

void CSignalTab::EndDrag()
{
    // The cursor flag tells whether a drag was under way, so it is read before SetDragCursor
    // clears it.
    if (mb_DragCursor)
        ShowOpenBin(false);
    SetDragCursor(false);
}

QString CSignalTab::Title() const
{
    // The titles follow the input tab: "Input", "Output", "Signal", "Create Clock".
    return LoadString(unsigned(24650 + (mi_Type == OutputTerminals ? 1 : mi_Type == InputTerminals ? 0 : mi_Type)));
}

void CSignalTab::SetMaxSelect(int n)
{
    // Zero and negative limits are ignored and the former limit stays in force.
    if (n > 0)
        g_Limit = n;
}

int CSignalTab::GetMaxSelect() { return g_Limit; }
int CSignalTab::GetSelectCount() { return g_Count; }

// Claims one place. At the limit it returns false and leaves the count alone, which callers take
// as a refusal.
bool CSignalTab::IncSelect()
{
    if (g_Count == g_Limit)
        return false;
    ++g_Count;
    return true;
}

// Gives one place back; at zero it changes nothing, so the count cannot go below zero.
bool CSignalTab::DecSelect()
{
    if (g_Count == 0)
        return false;
    --g_Count;
    return true;
}

// The base tab has no list to search and just claims a place; the derived tabs here find the item
// first.
bool CSignalTab::SelectSignal(CWizBlockItem*)
{
    return IncSelect();
}

void CSignalTab::ClearSelection()
{
    // This zeroes the count of all tabs, not this tab's share alone.
    g_Count = 0;
}

CWizBlockSet* CSignalTab::Design() const
{
    return mp_Page->GetDesignSet();
}

CFBDDoc* CSignalTab::Document() const
{
    return mp_Page->GetDocument();
}

// The page is the context object, so the queued call is dropped if the page is destroyed first.
// The lambda copies the page, type and count and does not touch the tab, which may be gone by
// then; the count is the one at the time of the call.
void CSignalTab::ReportCount(int count)
{
    QMetaObject::invokeMethod(
        mp_Page, [page = mp_Page, type = mi_Type, count] { page->OnSelectCount(type, count); }, Qt::QueuedConnection);
}

void CSignalTab::ShowLimitReached()
{
    // The limit stands under "WARNING" rather than the application's name.
    ShowFormatted(24666, FormatString(24666, GetMaxSelect()), MessageIcon::Warning, MessageButtons::Ok, 24660);
}

// The caller places the returned label; the tab owns it as its parent. Until this is called
// OverWasteBin answers false and ShowOpenBin does nothing.
QLabel* CSignalTab::MakeWasteBin()
{
    mp_Bin = new QLabel(this);
    mp_Bin->setObjectName(QStringLiteral("53250"));
    mp_Bin->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32));
    mp_Bin->setToolTip(QStringLiteral("Drag a signal here to take it off"));
    return mp_Bin;
}

// Takes a global point because the mouse events come from different widgets: the list's viewport
// on one tab, the grabbing tab itself on the other.
bool CSignalTab::OverWasteBin(QPoint globalPoint) const
{
    return mp_Bin && mp_Bin->rect().contains(mp_Bin->mapFromGlobal(globalPoint));
}

void CSignalTab::ShowOpenBin(bool open)
{
    if (!mp_Bin)
        return;
    mp_Bin->setPixmap(style()->standardIcon(open ? QStyle::SP_DialogDiscardButton : QStyle::SP_TrashIcon).pixmap(32, 32));
}

// ---------------------------------------------------------------- terminals

CTerminalTab::CTerminalTab(int type, CSelectSignalPage* page) : CSignalTab(type, page)
{
    // The type is part of the name, so the input and the output tab can be told apart.
    setObjectName(QStringLiteral("IDD_24609_%1").arg(type));
    const CWizDialogUnits du(this);
    auto* iconLabel = new QLabel(LoadString(TerminalKind() == 0 ? 24700 : 24701), this);
    iconLabel->setObjectName(QStringLiteral("53309"));
    iconLabel->setGeometry(du.Rect(4, 24, 110, 10));
    mp_Icons = new QListWidget(this);
    mp_Icons->setObjectName(QStringLiteral("53255"));
    // An icon view: the pictures side by side, each label wrapped under its
    // picture; they stay where the list puts them.
    mp_Icons->setViewMode(QListView::IconMode);
    mp_Icons->setMovement(QListView::Static);
    mp_Icons->setWordWrap(true);
    mp_Icons->setGridSize(QSize(du.X(48), du.Y(30)));
    mp_Icons->setIconSize(QSize(24, 24));
    mp_Icons->setSelectionMode(QAbstractItemView::SingleSelection);
    mp_Icons->setGeometry(du.Rect(4, 35, 110, 100));
    auto* terminalLabel = new QLabel(LoadString(TerminalKind() == 0 ? 24702 : 24703), this);
    terminalLabel->setObjectName(QStringLiteral("53310"));
    terminalLabel->setGeometry(du.Rect(120, 24, 70, 10));
    mp_Terminals = new QListWidget(this);
    mp_Terminals->setObjectName(QStringLiteral("53252"));
    // A click toggles one row and leaves the others, so holding to the limit is left to
    // TerminalSelectionChanged.
    mp_Terminals->setSelectionMode(QAbstractItemView::MultiSelection);
    mp_Terminals->setGeometry(du.Rect(120, 35, 50, 100));
    mp_Terminals->setItemDelegate(
        new TerminalDelegate(this, [this](int row) { return ItemOfRow(row); }, TerminalKind() == 0));
    // Mouse events of a scrolling list arrive at its viewport, so a filter on the list itself
    // would not see them.
    mp_Terminals->viewport()->installEventFilter(this);
    // Whatever changes a row's selection, a press (a drag to the waste bin
    // starts with one), Space, a typed name or Ctrl+A, is counted where the
    // selection changes; the tab's own changes are not.
    connect(mp_Terminals->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CTerminalTab::TerminalSelectionChanged);
    MakeWasteBin()->setGeometry(du.Rect(174, 112, 20, 20));
    resize(du.Size(195, 140));
}

// Fills the lists once. Without a document the flag stays unset, so a later Open tries again.
void CTerminalTab::Open()
{
    if (mb_Filled || !Document())
        return;
    mb_Filled = true;
    FillIconList();
    FillTerminalList();
}

void CTerminalTab::FillIconList()
{
    for (const IconRow& row : TerminalKind() == 1 ? OutputIcons() : InputIcons()) {
        // Passing the list as parent appends the item at once, so its row is known on the next
        // line. Names are kept by row number: sorting the list or removing a row would pair
        // pictures with the wrong names.
        auto* item = new QListWidgetItem(QIcon(SignalIconPicture(Document(), row.name)), LoadString(row.label), mp_Icons);
        mC_IconNames[mp_Icons->row(item)] = row.name;
    }
    // The program's own digital signals of this kind follow.
    const CFBDDoc* program = Document();
    if (!program)
        return;
    // Signals of the other kind and those with a nonzero flag are passed over. The signal's name
    // serves as icon key and as label.
    for (const auto& e : *program->mfpC_GetAccUSigList()) {
        const CZNTAccUSigInfo* info = e.value;
        if (info->mi_Kind != TerminalKind() || info->mi_Flag != 0)
            continue;
        auto* item = new QListWidgetItem(QIcon(SignalIconPicture(Document(), info->mC_Name)),
                                         QString::fromLatin1(info->mC_Name), mp_Icons);
        mC_IconNames[mp_Icons->row(item)] = info->mC_Name;
    }
}

void CTerminalTab::FillTerminalList()
{
    CWizBlockItemMap* terminals = Design() ? Design()->GetTerminalMap(TerminalKind()) : nullptr;
    if (!terminals)
        return;
    // The column stands in the colour of the program's sheet.
    const unsigned base = Document()->mfui_GetBaseColor();
    static_cast<TerminalDelegate*>(mp_Terminals->itemDelegate())
        ->SetBrushColor(QColor(int(base & 0xFF), int((base >> 8) & 0xFF), int((base >> 16) & 0xFF)));
    std::vector<CWizBlockItem*> items = terminals->Items();
    // Names are compared as text, so "X10" would stand before "X2".
    std::sort(items.begin(), items.end(),
              [](const CWizBlockItem* a, const CWizBlockItem* b) { return a->GetDeviceName() < b->GetDeviceName(); });
    for (CWizBlockItem* item : items) {
        // The row's text must stay the plain device name, as RowOf finds rows by it.
        auto* row = new QListWidgetItem(item->GetDeviceName(), mp_Terminals);
        row->setData(kItemRole, QVariant::fromValue(static_cast<void*>(item)));
    }
}

// Gives null for a row out of range or without an item; the delegate and the selection code rely
// on that.
CWizBlockItem* CTerminalTab::ItemOfRow(int row) const
{
    QListWidgetItem* r = mp_Terminals->item(row);
    return r ? static_cast<CWizBlockItem*>(r->data(kItemRole).value<void*>()) : nullptr;
}

// Needs an exact match, case included, and finds nothing before Open has filled the list.
int CTerminalTab::RowOf(const QString& name) const
{
    for (int i = 0; i < mp_Terminals->count(); ++i)
        if (mp_Terminals->item(i)->text() == name)
            return i;
    return -1;
}

// Counts this tab's rows alone, unlike GetSelectCount, which covers all tabs. This is the number
// the page is told.
int CTerminalTab::SelectedRows() const
{
    return int(mp_Terminals->selectedItems().size());
}

void CTerminalTab::TerminalSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (mb_OwnChange)
        return;
    // Setting rows below emits selectionChanged again; without this guard the nested calls would
    // count the same rows twice.
    const QScopedValueRollback<bool> own(mb_OwnChange, true);
    // Places of deselected rows are given back first, so that they are free for the rows chosen in
    // the same change.
    for (int i = 0; i < int(deselected.indexes().size()); ++i)
        DecSelect();
    // Ctrl+A may choose many rows at once: each is taken as if clicked in
    // turn, and each kind of refusal is said once.
    const QModelIndexList rows = selected.indexes();
    // All new rows are cleared before they are taken one by one, so TerminalSelected sees just the
    // rows accepted so far. With a limit of 2 and three bit terminals chosen at once, two stay and
    // the third is refused; with a limit of 1 the selection moves along and the last one stays.
    for (const QModelIndex& index : rows)
        mp_Terminals->item(index.row())->setSelected(false);
    bool analog = false, limit = false;
    for (const QModelIndex& index : rows) {
        mp_Terminals->item(index.row())->setSelected(true);
        const Refusal refusal = TerminalSelected(index.row());
        analog |= refusal == Refusal::Analog;
        limit |= refusal == Refusal::Limit;
    }
    // Messages wait until the loop is done, so the selection is settled while a box is open.
    if (analog)
        kal::platform::ShowMessage(24676, MessageIcon::Warning);
    if (limit)
        ShowLimitReached();
    ReportCount(SelectedRows());
}

// Expects the row to be selected already and mb_OwnChange to be set. A refused row is cleared
// again here, while the message is left to the caller.
CTerminalTab::Refusal CTerminalTab::TerminalSelected(int row)
{
    QListWidgetItem* chosen = mp_Terminals->item(row);
    CWizBlockItem* item = ItemOfRow(row);
    if (item && item->GetOutputPinIndex() == -1) {
        // An analog terminal cannot be a bit signal.
        chosen->setSelected(false);
        return Refusal::Analog;
    }
    if (!IncSelect()) {
        if (GetMaxSelect() != 1) {
            chosen->setSelected(false);
            return Refusal::Limit;
        }
        // With one signal allowed the selection moves.
        for (QListWidgetItem* other : mp_Terminals->selectedItems())
            if (other != chosen)
                other->setSelected(false);
    }
    ApplyIcon(row);
    return Refusal::None;
}

void CTerminalTab::ApplyIcon(int row)
{
    QListWidgetItem* chosenRow = mp_Icons->currentItem();
    // A list can keep a current item that is no longer selected, so being current is not enough to
    // count as the chosen icon.
    const bool chosen = chosenRow && chosenRow->isSelected();
    if (chosen && !mC_IconNames.count(mp_Icons->row(chosenRow))) {
        mp_Terminals->item(row)->setSelected(false);
        return;
    }
    CWizBlockItem* item = ItemOfRow(row);
    if (!item)
        return;
    // A slot the diagram fills already: the item takes its signal over.
    if (CZNTBlockItem* block = Document() ? Document()->mfpC_GetBlockItem(item->GetDeviceCode(), item->GetDeviceNumber())
                                          : nullptr;
        block && (item->GetIconName().isEmpty() || item->IsVacant()))
        item->ImportBlockItem(block, Document());
    // This follows the import, so an icon the user chose wins over the imported one. With none
    // chosen, the default goes on only if the item is still without an icon or vacant; a terminal
    // already in use keeps its picture.
    if (chosen)
        item->SetIconName(mC_IconNames[mp_Icons->row(chosenRow)]);
    else if (item->GetIconName().isEmpty() || item->IsVacant())
        item->SetIconName(TerminalKind() == 1 ? "OUTPUT S" : "INPUT S");
    // The icon lives in the item, not in the list's model, so the list does not notice the change
    // and must be told to repaint.
    mp_Terminals->viewport()->update();
}

// The page can veto the removal, and then nothing changes. The row itself stays in the list and
// shows the vacant icon.
void CTerminalTab::ClearTerminal(int row)
{
    CWizBlockItem* item = ItemOfRow(row);
    if (!item || !mp_Page->CanClearTerminal(item))
        return;
    Design()->DeleteItem(item);
    item->SetIconName("VACANT WHITE");
    QListWidgetItem* r = mp_Terminals->item(row);
    if (r->isSelected()) {
        // The place is given back by hand below; with the guard off, TerminalSelectionChanged
        // would give back a second one.
        const QScopedValueRollback<bool> own(mb_OwnChange, true);
        r->setSelected(false);
        DecSelect();
        ReportCount(SelectedRows());
    }
    mp_Terminals->viewport()->update();
}

void CTerminalTab::EndDrag()
{
    // With the row forgotten, a button release that still arrives is not taken as a drop.
    mi_DragRow = -1;
    CSignalTab::EndDrag();
}

// A terminal dragged from the list onto the waste bin loses its icon.
bool CTerminalTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mp_Terminals->viewport())
        return CSignalTab::eventFilter(watched, event);
    // Only the mouse events below are QMouseEvents: cast inside their cases.
    const auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse()->button() == Qt::LeftButton)
            mi_DragRow = mp_Terminals->indexAt(mouse()->position().toPoint()).row();
        break;
    case QEvent::MouseMove:
        // While the button is down the mouse is the tab's: the list's own
        // drag selection would toggle every row a drag to the bin crosses.
        if (mouse()->buttons() & Qt::LeftButton) {
            if (mi_DragRow >= 0) {
                SetDragCursor(true);
                ShowOpenBin(OverWasteBin(mouse()->globalPosition().toPoint()));
            }
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mi_DragRow >= 0) {
            // The drag is closed before ClearTerminal runs, so nothing called from there finds it
            // still open.
            const int row = mi_DragRow;
            mi_DragRow = -1;
            SetDragCursor(false);
            ShowOpenBin(false);
            if (OverWasteBin(mouse()->globalPosition().toPoint())) {
                ClearTerminal(row);
                // A drop on the bin ends here; any other release goes on to the list.
                return true;
            }
        }
        break;
    default:
        break;
    }
    return CSignalTab::eventFilter(watched, event);
}

// Selects a terminal from code, without touching its icon. False means it is no terminal of this
// kind, has no row (as before Open has filled the list), or the limit is reached.
bool CTerminalTab::SelectSignal(CWizBlockItem* item)
{
    CWizBlockItemMap* terminals = Design() ? Design()->GetTerminalMap(TerminalKind()) : nullptr;
    if (!terminals || !terminals->FindSameItem(item))
        return false;
    const int row = RowOf(item->GetDeviceName());
    if (row < 0 || !IncSelect())
        return false;
    // IncSelect has already counted this row, so the selection handler must not count it again.
    const QScopedValueRollback<bool> own(mb_OwnChange, true);
    mp_Terminals->item(row)->setSelected(true);
    ReportCount(SelectedRows());
    return true;
}

// Adds to the map under device code and number; entries already in the map are not cleared first.
void CTerminalTab::GetSelection(CWizMapWWToOb* map)
{
    for (QListWidgetItem* row : mp_Terminals->selectedItems())
        if (CWizBlockItem* item = ItemOfRow(mp_Terminals->row(row)))
            map->SetAt(item->GetDeviceCode(), item->GetDeviceNumber(), item);
}

void CTerminalTab::ClearSelection()
{
    CSignalTab::ClearSelection();
    // With the guard set, clearing the rows sends no count to the page.
    const QScopedValueRollback<bool> own(mb_OwnChange, true);
    mp_Terminals->clearSelection();
}

// ---------------------------------------------------------------- item button

CItemButton::CItemButton(QWidget* parent) : QPushButton(parent)
{
    // In a dialog Qt makes push buttons auto-default, and Enter could then press a slot.
    setAutoDefault(false);
}

// Stores the pointer without owning it. Setting the same item again does not repaint, even if its
// icon has changed meanwhile.
void CItemButton::SetItem(CWizBlockItem* item)
{
    if (item == mp_Item)
        return;
    mp_Item = item;
    update();
}

void CItemButton::SetSelected(bool on)
{
    if (on == mb_Selected)
        return;
    mb_Selected = on;
    update();
}

void CItemButton::paintEvent(QPaintEvent*)
{
    // The button is its picture alone: the item's icon, or the empty slot.
    QPainter dc(this);
    const QRect r = rect();
    if (mp_Item) {
        const QPoint at = mp_Item->GetItemRect(DocRect(r.left(), r.top(), r.right(), r.bottom())).TopLeft();
        mp_Item->DrawIcon(&dc, at.x() + 3, at.y() + 3, mb_Selected ? 1 : 0);
        return;
    }
    // The empty slot's picture stands 3 pixels in from the button's edges;
    // a chosen slot is ringed 2 pixels wide right against it.
    const QRect picture(r.topLeft() + QPoint(3, 3), r.size() - QSize(6, 6));
    if (mb_Selected) {
        dc.setPen(QPen(palette().color(QPalette::Highlight), 2));
        dc.setBrush(Qt::NoBrush);
        // On that button the ring's centre line runs at 2 and 62; a pen 2 wide covers 1 to 3 and
        // 61 to 63, so it touches the picture without covering it.
        dc.drawRect(QRectF(picture).adjusted(-1, -1, 1, 1));
    }
    dc.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    // An outline drawn with a pen 1 pixel wide comes out one pixel larger than its rectangle, so
    // the rectangle is made one smaller to stay within the picture.
    dc.drawRect(picture.adjusted(0, 0, -1, -1));
}

void CItemButton::mousePressEvent(QMouseEvent* event)
{
    // An empty slot has nothing to drag, so it stays a plain button.
    mb_Dragging = event->button() == Qt::LeftButton && mp_Item;
    QPushButton::mousePressEvent(event);
}

void CItemButton::mouseMoveEvent(QMouseEvent* event)
{
    if (mb_Dragging) {
        // Cleared before the signal goes out, so further moves of the same press do not start the
        // drag again.
        mb_Dragging = false;
        Q_EMIT dragStarted(event->globalPosition().toPoint());
    }
    QPushButton::mouseMoveEvent(event);
}

void CItemButton::mouseReleaseEvent(QMouseEvent* event)
{
    mb_Dragging = false;
    QPushButton::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- signal number

CSignalNumberDlg::CSignalNumberDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_24617"));
    setWindowTitle(QStringLiteral("Select Signal"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please Input Signal Number"), this));
    mp_Edit = new QLineEdit(this);
    mp_Edit->setObjectName(QStringLiteral("53306"));
    mp_Edit->setAlignment(Qt::AlignCenter);
    TypeInUpperCase(mp_Edit);
    layout->addWidget(mp_Edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CSignalNumberDlg::Text() const
{
    // The edit box converts typed text only; text put in by code is raised here.
    return mp_Edit->text().toUpper();
}

// ---------------------------------------------------------------- internal signals

CInternalSignalTab::CInternalSignalTab(CSelectSignalPage* page) : CSignalTab(Internal, page)
{
    setObjectName(QStringLiteral("IDD_24606"));
    const CWizDialogUnits du(this);
    mp_Start = new QPushButton(QStringLiteral("Start Select"), this);
    mp_Start->setObjectName(QStringLiteral("53256"));
    mp_Start->setGeometry(du.Rect(10, 30, 70, 14));
    mp_Start->setAutoDefault(false);
    mp_New = new QPushButton(QStringLiteral("New Signal"), this);
    mp_New->setObjectName(QStringLiteral("53257"));
    mp_New->setGeometry(du.Rect(90, 30, 70, 14));
    mp_New->setAutoDefault(false);
    connect(mp_Start, &QPushButton::clicked, this, &CInternalSignalTab::StartSelect);
    connect(mp_New, &QPushButton::clicked, this, &CInternalSignalTab::NewSignal);
    for (int i = 0; i < kSlots; ++i) {
        mp_Slots[i] = new CItemButton(this);
        mp_Slots[i]->setObjectName(QString::number(53302 + i));
        // The slots stand 42 dialog units apart, at 10, 52, 94 and 136, but their size is fixed in
        // pixels.
        mp_Slots[i]->setGeometry(du.X(10 + 42 * i), du.Y(60), 64, 64);
        connect(mp_Slots[i], &QPushButton::clicked, this, [this, i] { SelectSlot(i); });
        connect(mp_Slots[i], &CItemButton::dragStarted, this, [this, i](QPoint) {
            mi_DragSlot = i;
            // The button is let up and the tab grabs the mouse, so the moves and the release come
            // to the tab and the drag does not end as a click on the slot.
            mp_Slots[i]->setDown(false);
            SetDragCursor(true);
            grabMouse();
        });
    }
    MakeWasteBin()->setGeometry(du.Rect(174, 112, 20, 20));
    resize(du.Size(195, 165));
}

void CInternalSignalTab::Open()
{
    // The index just past the held signals is the first empty slot; SelectSlot steps back if there
    // is no room for another.
    SelectSlot(int(mC_Selected.size()));
}

// The other tabs may have used or freed places since this tab was last seen, so the slots and
// buttons are worked out anew.
void CInternalSignalTab::Shown()
{
    ShowSlots();
    SelectSlot(mi_Current);
}

// Held signals keep their slots visible, and as many empty ones follow as there are places left on
// all tabs. With a limit of 3, one signal here and one on another tab, one place is free: slots 0
// and 1 show, 2 and 3 are hidden.
void CInternalSignalTab::ShowSlots()
{
    const int n = int(mC_Selected.size());
    int free = GetMaxSelect() - GetSelectCount();
    for (int i = 0; i < kSlots; ++i) {
        if (i < n) {
            mp_Slots[i]->setVisible(true);
            continue;
        }
        mp_Slots[i]->setVisible(free > 0);
        --free;
    }
}

// Makes a slot the target of the next signal. The index is held to the filled slots and the first
// empty one; at the limit the empty one is out too, so with two held, 2 becomes 1. If nothing is
// held and the other tabs have used up the limit, the index falls to -1 and both buttons are
// disabled.
void CInternalSignalTab::SelectSlot(int a)
{
    const int n = int(mC_Selected.size());
    a = std::clamp(a, 0, n);
    if (a == n && GetSelectCount() == GetMaxSelect())
        --a;
    const bool any = a >= 0;
    mp_Start->setEnabled(any);
    mp_New->setEnabled(any);
    if (!any)
        return;
    for (int i = 0; i < kSlots; ++i)
        mp_Slots[i]->SetSelected(i == a);
    // With all four slots filled and places still left, the index is 4: no slot is ringed, but the
    // last becomes the target, so the next signal replaces it and the list does not outgrow the
    // buttons.
    mi_Current = std::min(a, kSlots - 1);
}

// Deletes an item from the design if this tab created it; an item that was there before stays. It
// leaves the list first, so no pointer to a deleted item is kept there.
void CInternalSignalTab::Forget(CWizBlockItem* item)
{
    const auto it = std::find(mC_Created.begin(), mC_Created.end(), item);
    if (it == mC_Created.end())
        return;
    mC_Created.erase(it);
    Design()->DeleteItem(item);
}

// Puts the item into the current slot, replacing what is there, or appends it. True also covers a
// signal the page turns down and one already held, with the slots unchanged; so no signal stands
// in two slots. False means a null item or no place left.
bool CInternalSignalTab::SelectSignal(CWizBlockItem* item)
{
    if (!item)
        return false;
    if (!mp_Page->CanSelectSignal(item))
        return true;
    if (std::find(mC_Selected.begin(), mC_Selected.end(), item) != mC_Selected.end())
        return true;
    const int n = int(mC_Selected.size());
    if (mi_Current < n) {
        CWizBlockItem* replaced = mC_Selected[size_t(mi_Current)];
        // The old signal's place is freed here and claimed again by IncSelect below, so a
        // replacement works even at the limit.
        DecSelect();
        Forget(replaced);
        mC_Selected[size_t(mi_Current)] = item;
    } else {
        if (GetSelectCount() >= GetMaxSelect())
            return false;
        mC_Selected.push_back(item);
    }
    IncSelect();
    // After an append the current index may lie past the new end; the signal then shows in the
    // last filled slot.
    const int slot = std::min(mi_Current, int(mC_Selected.size()) - 1);
    mp_Slots[slot]->SetItem(item);
    mp_Slots[slot]->show();
    // Moves on to the next empty slot; at the limit the last filled one becomes the target.
    SelectSlot(int(mC_Selected.size()));
    ShowSlots();
    ReportCount(int(mC_Selected.size()));
    return true;
}

void CInternalSignalTab::GetSelection(CWizMapWWToOb* map)
{
    for (CWizBlockItem* item : mC_Selected)
        map->SetAt(item->GetDeviceCode(), item->GetDeviceNumber(), item);
}

void CInternalSignalTab::ClearSelection()
{
    mC_Selected.clear();
    // The created items stay in the design: from here on this tab no longer knows them as its own
    // and will not delete them.
    mC_Created.clear();
    for (CItemButton* b : mp_Slots) {
        b->SetItem(nullptr);
        b->SetSelected(false);
    }
    mi_Current = 0;
    CSignalTab::ClearSelection();
}

void CInternalSignalTab::StartSelect()
{
    CSignalNumberDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool isNew = false;
    CWizBlockItem* item = ValidateSignal(dialog.Text(), isNew);
    if (!item)
        return;
    // Listed before the selection is tried, because Forget deletes only items it finds in this
    // list.
    if (isNew)
        mC_Created.push_back(item);
    if (!SelectSignal(item) && isNew)
        Forget(item);
}

void CInternalSignalTab::NewSignal()
{
    // The item enters the design before a slot is sure, so it is taken out again below if there is
    // no place for it.
    CWizBlockItem* item = Design()->CreateItem(2001);
    if (!item)
        return;
    item->SetIconName("OUTPUT S");
    mC_Created.push_back(item);
    if (!SelectSignal(item))
        Forget(item);
}

// Looks in the design first, then asks for a device item, and last makes a special signal if the
// number names one. isNew is true when the item was not found in the design at first; the caller
// must then record it as created so that it can be deleted later.
CWizBlockItem* CInternalSignalTab::ValidateSignal(const QString& text, bool& isNew)
{
    isNew = false;
    unsigned code = 0, number = 0;
    if (!ParseSignalNumber(text, code, number))
        return nullptr;
    if (code != 'B' && code != 'K') {
        kal::platform::ShowMessage(24698, MessageIcon::Warning);
        return nullptr;
    }
    CWizBlockSet* design = Design();
    CWizBlockItem* item = design->FindItem(code, number);
    if (!item) {
        item = design->GetDeviceItem(code, number);
        if (!item)
            if (const int type = GetSpecialSigType(code, number); type > 0) {
                auto* sig = new CWizSig;
                sig->SetIdMap(design);
                sig->SetSpecialSig(type, Document());
                // Added after its id map and kind are set, so the design receives a finished
                // signal.
                design->AddItem(sig);
                item = sig;
            }
        isNew = item != nullptr;
    }
    // Items of a nonzero device type are refused. One brought in just now is deleted again, so a
    // refused number leaves nothing in the design.
    if (item && item->GetDeviceType() != 0) {
        kal::platform::ShowMessage(24676, MessageIcon::Warning);
        if (isNew)
            design->DeleteItem(item);
        isNew = false;
        return nullptr;
    }
    if (!item) {
        // The message depends on whether the program has a block under this number that the design
        // could not offer, or none at all.
        const bool exists = Document() && Document()->mfpC_GetBlockItem(code, number);
        kal::platform::ShowMessage(exists ? 24707 : 24699, MessageIcon::Warning);
    }
    return item;
}

// An index without a signal is ignored, so dropping an empty slot does nothing. With A, B and C
// held, removing 1 leaves A and C: slot 1 now shows C and slot 2 is empty.
void CInternalSignalTab::RemoveSlot(int i)
{
    if (i < 0 || i >= int(mC_Selected.size()))
        return;
    CWizBlockItem* item = mC_Selected[size_t(i)];
    mC_Selected.erase(mC_Selected.begin() + i);
    DecSelect();
    Forget(item);
    for (int s = i; s < kSlots; ++s)
        mp_Slots[s]->SetItem(s < int(mC_Selected.size()) ? mC_Selected[size_t(s)] : nullptr);
    SelectSlot(int(mC_Selected.size()));
    ShowSlots();
    ReportCount(int(mC_Selected.size()));
}

void CInternalSignalTab::mouseMoveEvent(QMouseEvent* event)
{
    // During a drag these moves arrive through the mouse grab, also from outside the tab.
    if (mi_DragSlot >= 0)
        ShowOpenBin(OverWasteBin(event->globalPosition().toPoint()));
    CSignalTab::mouseMoveEvent(event);
}

void CInternalSignalTab::EndDrag()
{
    // The slot is checked before it is reset below, and the grab is released only if this tab
    // still holds it.
    if (mi_DragSlot >= 0 && QWidget::mouseGrabber() == this)
        releaseMouse();
    mi_DragSlot = -1;
    CSignalTab::EndDrag();
}

// A slot dragged onto the waste bin is emptied; the following slots move up.
void CInternalSignalTab::mouseReleaseEvent(QMouseEvent* event)
{
    if (mi_DragSlot >= 0) {
        const int slot = mi_DragSlot;
        // The drag state, cursor and grab are cleared before RemoveSlot changes the slots, so an
        // EndDrag that comes later finds nothing left to undo.
        mi_DragSlot = -1;
        SetDragCursor(false);
        releaseMouse();
        ShowOpenBin(false);
        if (OverWasteBin(event->globalPosition().toPoint()))
            RemoveSlot(slot);
        return;
    }
    CSignalTab::mouseReleaseEvent(event);
}
