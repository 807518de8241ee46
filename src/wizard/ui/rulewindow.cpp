/*
 * Shows a scrolling list of rules, one row per rule with its input pictures, an arrow and the
 * output picture. The window holds the rows, while the rules stay with the tab handed to Create,
 * and a 16-bit key joins a row to its rule. A row is made with AddRow, then its input slots are
 * filled through SetRowInput. Modify puts a row into a state where clicks write straight into the
 * tab's rule. Meanwhile the other rows and the dialog are disabled, until the button comes up and
 * EndModify finds no unresolved duplicate.
 */
#include "wizard/ui/rulewindow.h"

#include "platform/messageservice.h"
#include "platform/strings.h"
#include "wizard/model/wizblockitem.h"
#include "synthesis/rule.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/rulesetdlg.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// The gap is in pixels. Three is what the window's 266 units of height can hold: three rows of 74
// units make 222, plus the gaps. Changing either height means checking this count again, since the
// scroll range is derived from it.
constexpr int kRowGap = 5;
constexpr int kVisibleRows = 3;

// The arrow between a rule's inputs and its output: a picture of our own
// with a transparent background.
const QImage& ArrowPicture()
{
    // Painted on first use and kept. paintEvent centres the arrow with the same 32 written out, so
    // both places must change together.
    static const QImage arrow = [] {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(3, 12, 16, 8));
        p.drawPolygon(QPolygonF({QPointF(17, 5), QPointF(29, 16), QPointF(17, 27)}));
        return image;
    }();
    return arrow;
}

// The next style of an input slot clicked while its rule is modified.
int NextStyle(int style, int mode)
{
    // A level input (mode 0) alternates between On and Off. An edge input (mode 1) goes round Off,
    // OffToOn, OnToOff and back to Off; a stray On enters that round through Off. With any other
    // mode Off stays Off, so clicking has no further effect.
    switch (style) {
    case CRule::StyleOn: return CRule::StyleOff;
    case CRule::StyleOff: return mode == 0 ? CRule::StyleOn : mode == 1 ? CRule::StyleOffToOn : CRule::StyleOff;
    case CRule::StyleOffToOn: return CRule::StyleOnToOff;
    case CRule::StyleOnToOff: return CRule::StyleOff;
    default: return style;
    }
}

} // namespace

// ---- a row

CRuleView::CRuleView(int key, CRuleWindow* window, QWidget* parent) : QWidget(parent), m_Key(key), m_Window(window)
{
    const CWizDialogUnits du(window);
    setObjectName(QStringLiteral("RuleView_%1").arg(key));
    resize(du.Size(261, 74));
    m_Delete = new QPushButton(tr("Delete"), this);
    m_Delete->setObjectName(QStringLiteral("IDC_%1").arg(IDC_DELETE));
    m_Delete->setGeometry(du.Rect(3, 30, 28, 14));
    m_Modify = new QPushButton(tr("Modify"), this);
    m_Modify->setObjectName(QStringLiteral("IDC_%1").arg(IDC_MODIFY));
    m_Modify->setCheckable(true);
    m_Modify->setGeometry(du.Rect(3, 6, 28, 14));
    // The frame around the picture; clicks on the picture are the row's.
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("PictureFrame"));
    frame->setGeometry(du.Corners(32, 0, 257, 74));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // toggled also fires when the code itself calls setChecked, which is why OnModify blocks the
    // button's signals when it puts the button back.
    connect(m_Modify, &QPushButton::toggled, this, &CRuleView::OnModify);
    connect(m_Delete, &QPushButton::clicked, this, &CRuleView::OnDelete);
}

// Slots run left to right, then down: slot 3 is odd and not below 2, so it gets left 107 and top
// 40, and its right edge at 180 meets the arrow. Painting and hit testing both use these
// rectangles, so a click lands on what is drawn.
QRect CRuleView::SlotRect(int slot) const
{
    const CWizDialogUnits du(m_Window);
    const int left = slot % 2 ? 107 : 34, top = slot < 2 ? 7 : 40;
    return du.Corners(left, top, left + 73, top + 33);
}

QRect CRuleView::ArrowRect() const { return CWizDialogUnits(m_Window).Corners(180, 24, 206, 57); }
QRect CRuleView::OutputRect() const { return CWizDialogUnits(m_Window).Corners(206, 24, 254, 57); }

// No repaint is requested here; AddRow calls this before the row is shown.
void CRuleView::SetTarget(CWizBlockItem* item, int style)
{
    m_Target = item;
    m_TargetStyle = style;
}

void CRuleView::SetInput(int slot, CWizBlockItem* item, int style)
{
    if (slot < 0 || slot > 3)
        return;
    m_Inputs[size_t(slot)] = item;
    m_InputStyles[size_t(slot)] = style;
    update();
}

void CRuleView::DrawItem(QPainter& p, CWizBlockItem* item, const QRect& area, int style) const
{
    // QRect's right() and bottom() are the last pixels inside, so one is added to get the outer
    // edge: left 10 and width 20 give right() 29 and an edge of 30.
    const DocRect icon = item->GetItemRect(DocRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1));
    item->DrawIcon(&p, icon.left, icon.top, style);
}

void CRuleView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The halftone: cyan (the foreground) at the pattern's first pixel and
    // every other one, light grey between.
    p.fillRect(rect(), QColor(0, 255, 255));
    p.fillRect(rect(), QBrush(QColor(192, 192, 192), Qt::Dense4Pattern));
    if (m_Target)
        DrawItem(p, m_Target, OutputRect(), m_TargetStyle);
    const QRect arrow = ArrowRect();
    p.drawImage(arrow.topLeft() + QPoint((arrow.width() - 32) / 2, (arrow.height() - 32) / 2), ArrowPicture());
    for (int slot = 0; slot < 4; ++slot) {
        if (m_Inputs[size_t(slot)])
            DrawItem(p, m_Inputs[size_t(slot)], SlotRect(slot), m_InputStyles[size_t(slot)]);
    }
}

// While the rule is modified, clicks change the output or a slot's state.
void CRuleView::mousePressEvent(QMouseEvent* event)
{
    // Outside modification m_Modifying is null and the picture ignores clicks.
    if (!m_Modifying || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (OutputRect().contains(at)) {
        m_TargetStyle = m_TargetStyle == CRule::StyleOn ? CRule::StyleOff : CRule::StyleOn;
        // The change goes into the rule at once and no earlier state is kept, so releasing Modify
        // has nothing left to copy.
        m_Modifying->SetTargetState(CRule::GetState(m_TargetStyle));
        update();
        return;
    }
    for (int slot = 0; slot < 4; ++slot) {
        // Slot n pictures the rule's association n, so a slot without an item or beyond the
        // association count is passed over.
        if (!m_Inputs[size_t(slot)] || !SlotRect(slot).contains(at) || slot >= m_Modifying->GetAssocCount())
            continue;
        // The mode belongs to the item's input, not to the slot, so the association has to
        // translate one into the other.
        const int input = m_Modifying->GetAssoc(slot)->GetInput();
        int& style = m_InputStyles[size_t(slot)];
        style = NextStyle(style, m_Window->GetInputMode(input));
        m_Modifying->SetAssocState(slot, CRule::GetState(style));
        update();
        return;
    }
}

void CRuleView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_Modify->setEnabled(isEnabled());
        // Delete stays off while this row's rule is being modified, even if the row is enabled
        // again in the meantime.
        m_Delete->setEnabled(isEnabled() && !m_Modifying);
    }
    QWidget::changeEvent(event);
}

void CRuleView::OnModify(bool down)
{
    if (down) {
        m_Modifying = m_Window->GetRule(m_Key);
        if (!m_Modifying) {
            // Without the blocker, popping the button up would call OnModify again from inside
            // itself.
            QSignalBlocker block(m_Modify);
            m_Modify->setChecked(false);
            return;
        }
        m_Delete->setEnabled(false);
        m_Window->EnableOthers(false, m_Key);
        return;
    }
    if (!m_Modifying)
        return;
    // On refusal m_Modifying is kept and the button goes down again silently, so the row goes on
    // taking clicks and the others remain disabled.
    if (!m_Window->EndModify(m_Key)) {
        QSignalBlocker block(m_Modify);
        m_Modify->setChecked(true); // the duplicate is not resolved yet
        return;
    }
    m_Delete->setEnabled(true);
    m_Window->EnableOthers(true, m_Key);
    m_Modifying = nullptr;
}

void CRuleView::OnDelete()
{
    hide();
    const int key = m_Key;
    QPointer<CRuleWindow> window(m_Window);
    // RemoveRule deletes this row together with the button whose click is still being handled, so
    // it must wait for the event loop. The lambda therefore holds the key and a guarded window
    // pointer, not the row.
    QTimer::singleShot(0, window, [window, key] {
        if (window)
            window->RemoveRule(key);
    });
}

// ---- the window

CRuleWindow::CRuleWindow(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("IDD_24605"));
    setWindowTitle(tr("Rules List"));
    const CWizDialogUnits du(this);
    resize(du.Size(283, 266));
    m_Content = new QWidget(this);
    m_ScrollBar = new QScrollBar(Qt::Vertical, this);
    m_ScrollBar->setObjectName(QStringLiteral("RulesScrollBar"));
    m_ScrollBar->hide();
    connect(m_ScrollBar, &QScrollBar::valueChanged, this, [this](int) { PlaceRows(); });
}

CRuleWindow::~CRuleWindow()
{
    // The rows are also children of m_Content. Deleting one detaches it from its parent, so the
    // base destructor does not delete it a second time.
    while (!m_Rows.empty()) {
        delete m_Rows.front();
        m_Rows.erase(m_Rows.begin());
    }
}

// The list comes and goes with its Set Rule dialog only: Escape or a window
// manager's close leaves it where it is.
void CRuleWindow::reject() {}

void CRuleWindow::Create(CSetRuleTab* owner)
{
    // Until an owner is set, GetRule returns null, RemoveRule fails and the input mode reads as
    // Undecided.
    m_Owner = owner;
}

void CRuleWindow::resizeEvent(QResizeEvent* event)
{
    // The bar's width is kept free even while it is hidden, so rows do not shift sideways when it
    // appears.
    const int bar = m_ScrollBar->sizeHint().width();
    m_ScrollBar->setGeometry(width() - bar, 0, bar, height());
    m_Content->setGeometry(0, 0, width() - bar, height());
    PlaceRows();
    QDialog::resizeEvent(event);
}

void CRuleWindow::wheelEvent(QWheelEvent* event)
{
    ScrollTo(m_ScrollBar->value() + (event->angleDelta().y() > 0 ? -1 : 1));
}

// Rows stand 5 apart from the top; the scroll position is the index of the
// row shown at the top.
void CRuleWindow::PlaceRows()
{
    // The first pass measures how far down the top row would stand, the second moves all rows up
    // by that much. With rows 100 high and position 2, the tops would be 5, 110 and 215; the
    // offset is 210, and they land at -205, -100 and 5.
    int y = kRowGap;
    const int first = m_ScrollBar->isVisible() ? m_ScrollBar->value() : 0;
    int offset = 0;
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        if (int(i) == first)
            offset = y - kRowGap;
        y += m_Rows[i]->height() + kRowGap;
    }
    y = kRowGap - offset;
    for (CRuleView* row : m_Rows) {
        row->move(kRowGap, y);
        y += row->height() + kRowGap;
    }
}

void CRuleWindow::UpdateScrollBar()
{
    if (int(m_Rows.size()) <= kVisibleRows) {
        m_ScrollBar->setValue(0);
        m_ScrollBar->hide();
    } else {
        // Five rows give positions 0 to 2, and at 2 the last three rows fill the view. setRange
        // also pulls the current value back when a removal shortens the list.
        m_ScrollBar->setRange(0, int(m_Rows.size()) - kVisibleRows);
        m_ScrollBar->setPageStep(kVisibleRows);
        m_ScrollBar->show();
    }
    PlaceRows();
}

void CRuleWindow::ScrollTo(int position)
{
    m_ScrollBar->setValue(std::clamp(position, m_ScrollBar->minimum(), m_ScrollBar->maximum()));
    PlaceRows();
}

bool CRuleWindow::AddRow(int key, CWizBlockItem* target, int targetStyle)
{
    auto* row = new CRuleView(key, this, m_Content);
    row->SetTarget(target, targetStyle);
    m_Rows.push_back(row);
    // A child added to a parent already on screen stays hidden until it is shown explicitly.
    row->show();
    UpdateScrollBar();
    return true;
}

CRuleView* CRuleWindow::FindRow(int key) const
{
    for (CRuleView* row : m_Rows) {
        // Compared as 16 bits because the tab looks its rules up by quint16: 65537 finds the row
        // with key 1.
        if (quint16(row->GetKey()) == quint16(key))
            return row;
    }
    return nullptr;
}

bool CRuleWindow::SetRowInput(int key, int slot, CWizBlockItem* item, int style)
{
    CRuleView* row = FindRow(key);
    if (!row)
        return false;
    row->SetInput(slot, item, style);
    return true;
}

bool CRuleWindow::RemoveRule(int key)
{
    // The rule goes first; if the tab refuses, the row stays, so list and rules keep matching.
    if (!m_Owner || !m_Owner->RemoveRule(key))
        return false;
    CRuleView* row = FindRow(key);
    if (row) {
        // The row leaves m_Rows before it is deleted, because UpdateScrollBar below walks the list
        // through PlaceRows.
        m_Rows.erase(std::find(m_Rows.begin(), m_Rows.end(), row));
        delete row;
    }
    UpdateScrollBar();
    return true;
}

void CRuleWindow::EnableOthers(bool enable, int key)
{
    // With the other rows disabled, a second rule cannot be put under modification from the list
    // while this one is open.
    for (CRuleView* row : m_Rows) {
        if (row->GetKey() != key)
            row->setEnabled(enable);
    }
    if (auto* dialog = m_Owner ? qobject_cast<CRuleSetDlg*>(m_Owner->window()) : nullptr)
        dialog->EnableDialog(enable);
}

void CRuleWindow::EnableRows(bool enable)
{
    for (CRuleView* row : m_Rows)
        row->setEnabled(enable);
}

// Another rule with the same input states: OK deletes it, Cancel keeps
// the modified rule under modification.
bool CRuleWindow::EndModify(int key)
{
    const CRule* rule = GetRule(key);
    // A negative key means no equal rule. A missing rule or owner ends up here too, and then
    // modification simply ends.
    const int other = rule && m_Owner ? m_Owner->FindEqualRule(rule) : -1;
    if (other < 0)
        return true;
    if (kal::platform::ShowCaptionedMessage(24668, 24660, kal::platform::MessageIcon::Warning,
                                            kal::platform::MessageButtons::OkCancel)
        != kal::platform::IdOk)
        return false;
    RemoveRule(other);
    return true;
}

CRule* CRuleWindow::GetRule(int key) const
{
    return m_Owner ? m_Owner->GetRule(key) : nullptr;
}

int CRuleWindow::GetInputMode(int input) const
{
    const auto* dialog = m_Owner ? qobject_cast<CRuleSetDlg*>(m_Owner->window()) : nullptr;
    // Undecided is the fallback without a dialog; NextStyle then leaves an Off input at Off.
    return dialog ? dialog->GetInputMode(input) : CRuleSetDlg::Undecided;
}
