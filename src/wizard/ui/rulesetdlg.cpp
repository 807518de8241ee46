/*
 * Lets the user define a Boolean item's rules by clicking states in a picture of its circuit, then
 * compiles them into a logical expression. Prepare() copies the item's pending rules into the rule
 * tab's map and decides for the inputs between level and edge mode; edge mode puts a pulse item in
 * front of the input. OK starts a loop: the compiler poses a question, the tab pictures it, the
 * answer becomes a further rule. When no question is left, ApplyRules() writes rules, expression
 * and pulse wiring to the design. The destructor takes the dialog's own pulses out of the design
 * again.
 */
#include "wizard/ui/rulesetdlg.h"

#include "platform/messageservice.h"
#include "platform/strings.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "synthesis/rule.h"
#include "synthesis/rulecompiler.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/rulewindow.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

namespace {

// Item kind handed to the design to create a pulse; ApplyRules() expects the result to be a
// CWizSwitch.
constexpr int kPulseKind = 2005;
// Four inputs at eight bits each fill the 32-bit edge word read in ApplyRules(), so a higher count
// would need a wider word as well as longer position tables.
constexpr int kInputs = 4;

QString Id(int id) { return QStringLiteral("IDC_%1").arg(id); }

// Gives the state a rule asks of one input, or -1 when the rule does not name that input. Callers
// must test for -1 before turning the state into a picture style.
int StateOfInput(const CRule* rule, int input)
{
    for (int j = 0; j < rule->GetAssocCount(); ++j) {
        if (rule->GetAssoc(j)->GetInput() == input)
            return rule->GetAssoc(j)->GetState();
    }
    return -1;
}

} // namespace

// ---- the rule tab

CSetRuleTab::CSetRuleTab(CRuleSetDlg* dialog) : QWidget(nullptr), m_Dialog(dialog)
{
    setObjectName(QStringLiteral("IDD_24615"));
    const CWizDialogUnits du(dialog);
    m_Text = new QLabel(tr("Click to change state to match your design and Push"), this);
    m_Text->setObjectName(Id(IDC_TEXT));
    m_Text->setGeometry(du.Rect(7, 7, 201, 14));
    m_SetByLogic = new QPushButton(tr("Set by Logic"), this);
    m_SetByLogic->setObjectName(Id(IDC_SET_BY_LOGIC));
    m_SetByLogic->setGeometry(du.Rect(158, 174, 50, 14));
    m_SetRule = new QPushButton(tr("Set Rule"), this);
    m_SetRule->setObjectName(Id(IDC_SET_RULE));
    m_SetRule->setGeometry(du.Rect(155, 140, 50, 14));
    m_Yes = new QPushButton(tr("Yes"), this);
    m_Yes->setObjectName(QStringLiteral("IDYES"));
    m_Yes->setGeometry(du.Rect(85, 140, 35, 14));
    m_Yes->hide();
    m_No = new QPushButton(tr("No"), this);
    m_No->setObjectName(QStringLiteral("IDNO"));
    m_No->setGeometry(du.Rect(158, 100, 35, 14));
    m_No->hide();
    // Starting sizes of the circuit area and the page. FitPicture() enlarges both when the laid
    // out circuit needs more room.
    m_Area = du.Rect(7, 30, 201, 135);
    m_Grown = du.Size(215, 195);
    setMinimumSize(m_Grown);
    connect(m_SetRule, &QPushButton::clicked, this, &CSetRuleTab::OnSetRule);
    // done() ends exec() with its own code, which mfb_EditRules() reports as byLogic together with
    // a false result. reject() does not run on this path, so the destructor does the cleaning up.
    connect(m_SetByLogic, &QPushButton::clicked, this, [this] {
        m_Dialog->hide();
        m_Dialog->done(CRuleSetDlg::kSetByLogic);
    });
    connect(m_Yes, &QPushButton::clicked, this, [this] { m_Dialog->AnswerQuestion(true); });
    connect(m_No, &QPushButton::clicked, this, [this] { m_Dialog->AnswerQuestion(false); });
}

// The tab owns the rules in its map; a rule AddRule() has taken must not be deleted elsewhere.
CSetRuleTab::~CSetRuleTab()
{
    m_Rules.deleteAll();
}

// Compares by content and skips the passed rule itself, so a rule that is already in the map can
// be checked against the others. Returns the key of the equal rule, or -1.
int CSetRuleTab::FindEqualRule(const CRule* rule) const
{
    for (const auto& e : m_Rules) {
        if (e.value != rule && *e.value == *rule)
            return e.key;
    }
    return -1;
}

// Takes ownership only when it returns true. On false an equal rule exists already and the caller
// still has to delete its own.
bool CSetRuleTab::AddRule(CRule* rule)
{
    if (FindEqualRule(rule) >= 0)
        return false;
    // The lowest free key is taken, so keys are reused: with 0, 1 and 2 in the map and 1 removed,
    // the next rule gets 1. A key held across a removal may therefore name another rule later.
    quint16 key = 0;
    while (m_Rules.Contains(key))
        ++key;
    m_Rules.SetAt(key, rule);
    // The row's cells show items from the picture, which PicturedNode() finds only after a layout.
    // That is why Prepare() calls Relayout() before it adds the pending rules. An input without a
    // node passes a null item.
    if (m_Window) {
        m_Window->AddRow(key, m_Dialog->Item(), CRule::GetStyle(rule->GetTargetState()));
        for (int j = 0; j < rule->GetAssocCount(); ++j) {
            const CStateSignal* signal = rule->GetAssoc(j);
            CWizCircuitNode* node = m_Dialog->PicturedNode(signal->GetInput());
            m_Window->SetRowInput(key, j, node ? node->GetItem() : nullptr, CRule::GetStyle(signal->GetState()));
        }
    }
    return true;
}

// Frees the rule, so pointers to it are dead afterwards. Only the map and the OK button are
// handled here, not the row in the rules list. Returns false for an unknown key.
bool CSetRuleTab::RemoveRule(int key)
{
    CRule* rule = m_Rules.Lookup(quint16(key));
    if (!rule)
        return false;
    m_Rules.RemoveKey(quint16(key));
    delete rule;
    if (m_Rules.IsEmpty())
        m_Dialog->EnableOk(false);
    return true;
}

// Reads the new rule off the picture: the item's node gives the target state and each pictured
// input gives one association. Inputs without a node are left out of the rule, and a missing item
// node counts as Off.
void CSetRuleTab::OnSetRule()
{
    CRuleCircuitMap& map = m_Dialog->Map();
    auto* rule = new CRule;
    CWizCircuitNode* itemNode = m_Dialog->ItemNode();
    rule->SetTargetState(CRule::GetState(itemNode ? map.GetNodeState(itemNode) : CRule::StyleOff));
    for (int i = 0; i < kInputs; ++i) {
        if (CWizCircuitNode* node = m_Dialog->PicturedNode(i))
            rule->SetNewAssoc(i, CRule::GetState(map.GetNodeState(node)));
    }
    // A combination that is already in the map is dropped without a message.
    if (!AddRule(rule)) {
        delete rule;
        return;
    }
    m_Dialog->EnableOk(true);
}

// Puts the compiler's question into the picture and swaps Set Rule for Yes and No. The question
// stays the dialog's property; the tab only reads its states.
void CSetRuleTab::ShowQuestion(CRule* question)
{
    // From here on mousePressEvent() ignores clicks, so the pictured states remain those being
    // asked about.
    m_QuestionShown = true;
    m_SetByLogic->setEnabled(false);
    m_SetRule->hide();
    m_Yes->show();
    m_No->show();
    CRuleCircuitMap& map = m_Dialog->Map();
    if (CWizCircuitNode* node = m_Dialog->ItemNode())
        map.SetNodeState(node, CRule::GetStyle(question->GetTargetState()), nullptr);
    for (int i = 0; i < kInputs; ++i) {
        CWizCircuitNode* node = m_Dialog->PicturedNode(i);
        const int state = StateOfInput(question, i);
        // An input the question does not name yields -1 and keeps the state it already shows.
        if (node && state >= 0)
            map.SetNodeState(node, CRule::GetStyle(state), nullptr);
    }
    update();
}

// Grows the circuit area to the picture's size and places the picture and
// the buttons under the Boolean item.
void CSetRuleTab::FitPicture()
{
    const CWizDialogUnits du(m_Dialog);
    CRuleCircuitMap& map = m_Dialog->Map();
    // Starts again from the template area, so growth from an earlier layout does not add up. An
    // area of 300 by 200 pixels and a picture of 340 by 180 give dx 40 and dy 0: the area only
    // ever grows beyond the template.
    m_Area = du.Rect(7, 30, 201, 135);
    const QSize picture = map.GetLayoutSize();
    const int dx = std::max(0, picture.width() - m_Area.width()), dy = std::max(0, picture.height() - m_Area.height());
    m_Area.adjust(0, 0, dx, dy);
    // QRect::right() and bottom() name the last column and row inside the rectangle, hence the + 1
    // to pass the full width and height.
    map.FitToRect(DocRect(m_Area.left(), m_Area.top(), m_Area.right() + 1, m_Area.bottom() + 1));
    m_Grown = du.Size(215, 195) + QSize(dx, dy);
    setMinimumSize(m_Grown);
    Stretch();
    PlaceButtons();
    update();
}

// The text stretches with the tab and "Set by Logic" keeps its place from
// the bottom right corner, by what the tab exceeds its template size.
void CSetRuleTab::Stretch()
{
    const CWizDialogUnits du(m_Dialog);
    // m_Grown is included because the tab may not have been resized to its new minimum yet when
    // FitPicture() calls this.
    const QSize over = (size().expandedTo(m_Grown) - du.Size(215, 195)).expandedTo(QSize(0, 0));
    m_Text->resize(du.X(201) + over.width(), m_Text->height());
    m_SetByLogic->move(du.X(145) + over.width(), du.Y(174) + over.height());
}

void CSetRuleTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Stretch();
}

void CSetRuleTab::PlaceButtons()
{
    CWizCircuitNode* node = m_Dialog->ItemNode();
    if (!node)
        return;
    // Set Rule and Yes share one spot, as ShowQuestion() hides the first when it shows the second.
    const QPoint at(node->GetRect().left, node->GetRect().bottom + 10);
    m_SetRule->move(at);
    m_Yes->move(at);
    m_No->move(at.x() + m_Yes->width() + 4, at.y());
}

void CSetRuleTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    CRuleCircuitMap& map = m_Dialog->Map();
    if (!map.IsLaidOut())
        return;
    // The same origin is subtracted from the mouse position in mousePressEvent(); the two must
    // stay in step or clicks would hit the wrong node.
    const QPoint origin = map.GetBounds().TopLeft();
    map.DrawBackground(&p, origin);
    map.Draw(&p, origin, 4, false);
}

void CSetRuleTab::mousePressEvent(QMouseEvent* event)
{
    if (m_QuestionShown || event->button() != Qt::LeftButton)
        return;
    CRuleCircuitMap& map = m_Dialog->Map();
    if (!map.IsLaidOut())
        return;
    CWizCircuitNode* node = map.NodeFromPoint(event->position().toPoint() - map.GetBounds().TopLeft());
    if (!node)
        return;
    const int state = map.GetNodeState(node);
    // The item's own node stands for the rule's target, which only toggles between On and Off
    // whatever the input modes are.
    if (node == m_Dialog->ItemNode()) {
        map.SetNodeState(node, state == CRule::StyleOn ? CRule::StyleOff : CRule::StyleOn, nullptr);
        update();
        return;
    }
    for (int i = 0; i < kInputs; ++i) {
        if (m_Dialog->PicturedNode(i) != node)
            continue;
        // In mode 0 a click toggles Off and On. In mode 1 it cycles Off, OffToOn, OnToOff and back
        // to Off. In any other mode an input that is Off stays Off.
        const int mode = m_Dialog->GetInputMode(i);
        int next = state;
        if (state == CRule::StyleOff)
            next = mode == 0 ? CRule::StyleOn : mode == 1 ? CRule::StyleOffToOn : CRule::StyleOff;
        else if (state == CRule::StyleOffToOn)
            next = CRule::StyleOnToOff;
        else if (state == CRule::StyleOn || state == CRule::StyleOnToOff)
            next = CRule::StyleOff;
        map.SetNodeState(node, next, nullptr);
        update();
        return;
    }
}

// ---- the input-pattern tab

CInputPatternTab::CInputPatternTab(CRuleSetDlg* dialog) : QWidget(nullptr), m_Dialog(dialog)
{
    setObjectName(QStringLiteral("IDD_24616"));
    const CWizDialogUnits du(dialog);
    m_Text = new QLabel(tr("Click to change state pattern for input of Boolean functions."), this);
    m_Text->setObjectName(Id(IDC_TEXT));
    m_Text->setGeometry(du.Rect(7, 7, 201, 12));
    const int levelY[kInputs] = {30, 72, 114, 158}, edgeY[kInputs] = {44, 89, 129, 174};
    for (int i = 0; i < kInputs; ++i) {
        // Radio buttons with the same parent exclude each other by default. A group for each input
        // keeps the four pairs independent.
        auto* group = new QButtonGroup(this);
        m_Level[size_t(i)] = new QRadioButton(tr("On and Off"), this);
        // The ids run in pairs: input 2 has IDC_LEVEL_0 + 4 for its level button and IDC_LEVEL_0 +
        // 5 for its edge button.
        m_Level[size_t(i)]->setObjectName(Id(IDC_LEVEL_0 + 2 * i));
        m_Level[size_t(i)]->setGeometry(du.Rect(60, levelY[i], 49, 10));
        m_Edge[size_t(i)] = new QRadioButton(tr("changing On to Off and Off to On"), this);
        m_Edge[size_t(i)]->setObjectName(Id(IDC_LEVEL_0 + 1 + 2 * i));
        m_Edge[size_t(i)]->setGeometry(du.Rect(60, edgeY[i], 119, 10));
        // A text wider in this system's font than its box takes the room it
        // needs to the right.
        for (QRadioButton* radio : {m_Level[size_t(i)], m_Edge[size_t(i)]})
            radio->resize(std::max(radio->width(), radio->sizeHint().width()), radio->height());
        group->addButton(m_Level[size_t(i)]);
        group->addButton(m_Edge[size_t(i)]);
        // clicked() comes from the user and is not emitted by setChecked(), so Select() can set
        // the buttons without running OnChosen() again.
        connect(m_Level[size_t(i)], &QRadioButton::clicked, this, [this, i] { OnChosen(i, CRuleSetDlg::Level); });
        connect(m_Edge[size_t(i)], &QRadioButton::clicked, this, [this, i] { OnChosen(i, CRuleSetDlg::Edge); });
    }
    setMinimumSize(du.Size(215, 195));
}

void CInputPatternTab::Select(int input, int mode)
{
    QRadioButton* level = m_Level[size_t(input)];
    QRadioButton* edge = m_Edge[size_t(input)];
    auto* group = level->group();
    // An exclusive group does not let its checked button be cleared. Exclusivity is lifted for the
    // moment so that an undecided mode can leave both buttons unchecked.
    group->setExclusive(false);
    level->setChecked(mode == CRuleSetDlg::Level);
    edge->setChecked(mode == CRuleSetDlg::Edge);
    group->setExclusive(true);
}

// Runs whenever the tab is switched to, to bring the buttons in line with the dialog's modes. An
// input with no source is disabled and shows neither choice.
void CInputPatternTab::Refresh()
{
    for (int i = 0; i < kInputs; ++i) {
        const bool source = m_Dialog->InputSource(i) != nullptr;
        m_Level[size_t(i)]->setEnabled(source);
        m_Edge[size_t(i)]->setEnabled(source);
        Select(i, source ? m_Dialog->GetInputMode(i) : CRuleSetDlg::Undecided);
    }
    update();
}

// Rules that contradict the new mode go first, each after the user's OK.
void CInputPatternTab::OnChosen(int input, int mode)
{
    const int old = m_Dialog->GetInputMode(input);
    if (old == mode)
        return;
    // Keys are collected first and removed after the loop, since removing a rule while walking the
    // map would disturb the iteration.
    std::vector<int> doomed;
    for (const auto& e : m_Dialog->RuleTab()->Rules()) {
        const int state = StateOfInput(e.value, input);
        // Level mode rules out the two transitions and edge mode rules out a steady On. Off fits
        // both modes, and so does a rule that does not name the input.
        const bool conflicts = mode == CRuleSetDlg::Level ? (state == CRule::OffToOn || state == CRule::OnToOff)
                                                          : state == CRule::On;
        if (!conflicts)
            continue;
        if (kal::platform::ShowCaptionedMessage(24669, 24660, kal::platform::MessageIcon::Warning,
                                                kal::platform::MessageButtons::OkCancel)
            != kal::platform::IdOk) {
            // Cancel gives up the mode change but not the removals already agreed to. With three
            // conflicting rules, OK followed by Cancel removes the first rule, keeps the other two
            // and puts the radio buttons back to the old mode.
            for (int key : doomed)
                m_Dialog->RuleWindow()->RemoveRule(key);
            Select(input, old);
            return;
        }
        doomed.push_back(e.key);
    }
    for (int key : doomed)
        m_Dialog->RuleWindow()->RemoveRule(key);
    m_Dialog->SetInputMode(input, mode);
    update();
}

// The text stretches with the tab, as on the rule tab.
void CInputPatternTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const CWizDialogUnits du(m_Dialog);
    m_Text->resize(du.X(201) + std::max(0, width() - du.X(215)), m_Text->height());
}

void CInputPatternTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const CWizDialogUnits du(m_Dialog);
    for (int i = 0; i < kInputs; ++i) {
        CWizCircuitNode* node = m_Dialog->PicturedNode(i);
        if (!node)
            continue;
        CWizBlockItem* item = node->GetItem();
        // The cells are 44 units apart, so input 2 starts at 25 + 88 = 113. The icon is centred in
        // its cell, and in edge mode it is the signal behind the pulse, not the pulse.
        const QRect cell = du.Rect(8, 25 + 44 * i, 37, 33);
        const QPoint at = cell.center() - QPoint(item->GetSize().width() / 2, item->GetSize().height() / 2);
        item->DrawIcon(&p, at.x(), at.y(), CWizBlockItem::Normal);
    }
}

// ---- the dialog

CRuleSetDlg::CRuleSetDlg(CWizBlockSet* design, CWizBool* item, QWidget* parent) : QDialog(parent), m_Design(design)
{
    setObjectName(QStringLiteral("IDD_24601"));
    setWindowTitle(tr("Set Rule"));
    m_Map.CopyFrom(design->GetCircuitMap());
    m_Map.SetDefaultState(CWizBlockItem::Greyed);
    // m_Item is the item as the picture's map holds it, or null when the map has no match, in
    // which case Prepare() refuses to open the dialog. ApplyRules() looks up the design's item
    // again by the same kind of search.
    m_Item = dynamic_cast<CWizBool*>(m_Map.FindSameItem(item));
    m_Map.SetRuleItem(m_Item);
    const CWizDialogUnits du(this);
    resize(du.Size(251, 266));
    m_Tabs = new QTabWidget(this);
    m_Tabs->setObjectName(Id(53286));
    m_Tabs->setGeometry(du.Rect(7, 7, 237, 232));
    m_RuleTab = new CSetRuleTab(this);
    m_PatternTab = new CInputPatternTab(this);
    m_Tabs->addTab(m_RuleTab, kal::platform::LoadString(24655));
    m_Tabs->addTab(m_PatternTab, kal::platform::LoadString(24656));
    connect(m_Tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 is the pattern tab because it is added second. AskOrApply() disables it by the
        // same number, so the order of the addTab() calls matters.
        if (index == 1)
            m_PatternTab->Refresh();
    });
    m_Ok = new QPushButton(tr("OK"), this);
    m_Ok->setObjectName(QStringLiteral("IDOK"));
    m_Ok->setDefault(true);
    m_Ok->setGeometry(du.Rect(7, 245, 50, 14));
    m_Cancel = new QPushButton(tr("Cancel"), this);
    m_Cancel->setObjectName(QStringLiteral("IDCANCEL"));
    m_Cancel->setGeometry(du.Rect(194, 245, 50, 14));
    connect(m_Ok, &QPushButton::clicked, this, &CRuleSetDlg::accept);
    connect(m_Cancel, &QPushButton::clicked, this, &CRuleSetDlg::reject);
    // The rules list lives inside the dialog: a window beside a modal dialog
    // would not take a click while the dialog runs.
    m_Window = new CRuleWindow(this);
    // It opens beside the dialog, which keeps the keyboard.
    m_Window->setAttribute(Qt::WA_ShowWithoutActivating);
}

CRuleSetDlg::~CRuleSetDlg()
{
    // The pulses made for the picture belong to the picture's map.
    for (CWizBlockItem* pulse : m_CreatedPulses.Items())
        m_Design->RemoveItem(pulse);
    m_CreatedPulses.RemoveAll();
    // A question still open belongs to the dialog. AnswerQuestion() and reject() clear the pointer
    // when they pass it on or delete it, so it is freed once.
    delete m_Question;
    // The list is a child of the dialog; deleting a child detaches it from its parent, so the base
    // class does not delete it a second time.
    delete m_Window;
}

CWizBlockItem* CRuleSetDlg::InputSource(int input) const
{
    return m_Item ? m_Map.FindConnected(m_Item, input) : nullptr;
}

// Looked up on every call instead of being stored, because Relayout() clears the layout and builds
// it anew. Null without an item or when the item has no node.
CWizCircuitNode* CRuleSetDlg::ItemNode()
{
    CWizCircuitNode* node = nullptr;
    return m_Item && m_Map.FindNode(m_Item, node) ? node : nullptr;
}

// Input i is pictured by its source's node, or behind a pulse in edge mode
// by the pulse's source.
CWizCircuitNode* CRuleSetDlg::PicturedNode(int input)
{
    // In edge mode the path is item, pulse, source, so one more step is taken through the pulse's
    // input pin. m_Modes must therefore match the wiring in the picture whenever this is called.
    CWizCircuitNode* itemNode = ItemNode();
    CWizCircuitNode* node = itemNode ? itemNode->GetNeighbour(input) : nullptr;
    if (!node || m_Modes[size_t(input)] != Edge)
        return node;
    return node->GetNeighbour(node->GetItem()->GetInputPinNo());
}

// When there is nothing to show as rules, the dialog never opens and the caller gets the same code
// as from the Set by Logic button.
int CRuleSetDlg::exec()
{
    if (!Prepare())
        return kSetByLogic;
    return QDialog::exec();
}

// The order of the steps counts: the modes come first because they insert pulses the layout must
// contain, the list is created before rules are added so that each gets a row, and the layout
// precedes the rows because they take their items from its nodes.
bool CRuleSetDlg::Prepare()
{
    if (!m_Item)
        return false;
    ModesFromRules();
    if (m_Item->GetPendingRules().isEmpty() && m_Item->IsEdited())
        return false; // defined by an expression only
    m_Window->Create(m_RuleTab);
    m_RuleTab->SetRuleWindow(m_Window);
    Relayout();
    for (const CRule* pending : m_Item->GetPendingRules()) {
        if (!m_Item->RuleFitsInputs(pending))
            continue;
        // The tab works on copies, so Cancel leaves the item's pending rules as they were. Of
        // equal pending rules only the first is kept.
        auto* copy = new CRule(pending);
        if (!m_RuleTab->AddRule(copy))
            delete copy;
    }
    EnableOk(!m_RuleTab->Rules().IsEmpty());
    m_Tabs->setCurrentIndex(0);
    return true;
}

// Settles the modes in two passes. The rules speak first: On means level, a transition means edge,
// and Off decides nothing. If rules disagree about an input, the last one read wins. The second
// pass handles connected inputs that are still undecided.
void CRuleSetDlg::ModesFromRules()
{
    for (const CRule* rule : m_Item->GetPendingRules()) {
        if (!m_Item->RuleFitsInputs(rule))
            continue;
        for (int j = 0; j < rule->GetAssocCount(); ++j) {
            const int input = rule->GetAssoc(j)->GetInput(), state = rule->GetAssoc(j)->GetState();
            if (input < 0 || input >= kInputs)
                continue;
            if (state == CRule::On) {
                m_Modes[size_t(input)] = Level;
            } else if (state == CRule::OffToOn || state == CRule::OnToOff) {
                m_Modes[size_t(input)] = Edge;
                InsertPulse(input);
            }
        }
    }
    const CWizBlockItem* down = m_Map.FindConnected(m_Item, m_Item->GetOutputPinIndex());
    // An item that feeds a CWizAlt or CWizCounter gets edge inputs by default, each behind a new
    // pulse. Sources with special signal number 1 or 2 are excepted and become level inputs.
    const bool countsChanges = dynamic_cast<const CWizAlt*>(down) || dynamic_cast<const CWizCounter*>(down);
    for (int i = 0; i < kInputs; ++i) {
        CWizBlockItem* source = InputSource(i);
        if (!source || m_Modes[size_t(i)] != Undecided)
            continue;
        const int special = source->GetSpecialSigNo();
        // An edge item with its own input connected is already a pulse in front of a signal, so
        // the mode is set without inserting another.
        if (source->IsEdgeItem() && m_Map.FindConnected(source, source->GetInputPinNo())) {
            m_Modes[size_t(i)] = Edge;
        } else if (countsChanges && special != 1 && special != 2) {
            m_Modes[size_t(i)] = Edge;
            InsertPulse(i);
        } else {
            m_Modes[size_t(i)] = Level;
        }
    }
}

void CRuleSetDlg::InsertPulse(int input)
{
    CWizBlockItem* source = InputSource(input);
    // Makes repeated calls harmless: several rules may name a transition for the same input, and
    // only the first inserts a pulse. An edge item with an open input does not count as a pulse
    // and gets one in front of it.
    if (source && source->IsEdgeItem() && m_Map.FindConnected(source, source->GetInputPinNo()))
        return;
    CWizBlockItem* pulse = m_Design->CreateItem(kPulseKind);
    if (!pulse)
        return;
    m_Map.InsertItem(pulse);
    // Remembered so that the destructor can remove the pulse from the design, where CreateItem()
    // made it.
    m_CreatedPulses.AddItem(pulse);
    // The old source was fetched before this line; once the pulse is connected, InputSource()
    // would return the pulse itself.
    m_Item->Connect(input, pulse, pulse->GetOutputPinIndex());
    if (source)
        pulse->Connect(pulse->GetInputPinNo(), source, source->GetOutputPinIndex());
}

void CRuleSetDlg::RemovePulse(int input)
{
    CWizBlockItem* pulse = InputSource(input);
    if (!pulse || !pulse->IsEdgeItem())
        return;
    // Only a pulse made by this dialog is taken out of the design here. One that the design
    // already had leaves just the picture, and ApplyRules() unhooks it in the design if the input
    // is still in level mode then.
    if (m_CreatedPulses.FindSameItem(pulse) == pulse) {
        m_CreatedPulses.RemoveItem(pulse);
        m_Design->RemoveItem(pulse);
    }
    m_Map.DeleteItem(pulse);
}

// Only a change between Level and Edge rewires the picture. Rules that contradict the new mode
// must be gone before the call, which OnChosen() sees to.
bool CRuleSetDlg::SetInputMode(int input, int mode)
{
    const int old = m_Modes[size_t(input)];
    if (old == mode)
        return true;
    bool changed = false;
    if (old == Edge && mode == Level) {
        RemovePulse(input);
        changed = true;
    } else if (old == Level && mode == Edge) {
        InsertPulse(input);
        changed = true;
    }
    // Has to be set before Relayout(), because PicturedNode() uses the mode to decide whether to
    // look behind a pulse.
    m_Modes[size_t(input)] = mode;
    if (changed && m_LaidOut)
        Relayout();
    if (CWizCircuitNode* node = PicturedNode(input)) {
        const int state = m_Map.GetNodeState(node);
        // A state that the new mode does not offer falls back to Off, the one state both modes
        // share.
        if (mode == Level && (state == CRule::StyleOnToOff || state == CRule::StyleOffToOn))
            m_Map.SetNodeState(node, CRule::StyleOff, nullptr);
        else if (mode == Edge && state == CRule::StyleOn)
            m_Map.SetNodeState(node, CRule::StyleOff, nullptr);
    }
    m_RuleTab->update();
    return true;
}

// Lays the circuit out again and resizes from the inside out: page, tab widget, dialog, buttons.
// Afterwards the item and its inputs all stand at Off, so states the user had clicked but not yet
// set as a rule are lost.
void CRuleSetDlg::Relayout()
{
    m_LaidOut = true;
    m_Map.ClearLayout();
    m_Map.Layout();
    m_RuleTab->FitPicture();
    const CWizDialogUnits du(this);
    // The tab widget is 22 by 37 units larger than its page. If the page is 40 pixels wider than
    // its template, grow becomes 40 wide and both the tab widget and the dialog take it on.
    const QSize tabs = m_RuleTab->GrownSize() + (du.Size(237, 232) - du.Size(215, 195));
    const QSize grow(std::max(0, tabs.width() - du.X(237)), std::max(0, tabs.height() - du.Y(232)));
    m_Tabs->resize(du.Size(237, 232) + grow);
    resize(du.Size(251, 266) + grow);
    PlaceOkAndCancel();
    for (int i = 0; i < kInputs; ++i) {
        if (CWizCircuitNode* node = PicturedNode(i))
            m_Map.SetNodeState(node, CRule::StyleOff, nullptr);
    }
    if (CWizCircuitNode* node = ItemNode())
        m_Map.SetNodeState(node, CRule::StyleOff, nullptr);
}

// OK keeps to the bottom edge, Cancel to the bottom right corner, by what
// the dialog exceeds its template size.
void CRuleSetDlg::PlaceOkAndCancel()
{
    const CWizDialogUnits du(this);
    const QSize over = (size() - du.Size(251, 266)).expandedTo(QSize(0, 0));
    m_Ok->move(du.X(7), du.Y(245) + over.height());
    m_Cancel->move(du.X(194) + over.width(), du.Y(245) + over.height());
}

void CRuleSetDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceOkAndCancel();
}

void CRuleSetDlg::EnableOk(bool enable)
{
    m_Ok->setEnabled(enable);
}

// m_Waiting is separate from the disabled buttons because reject() can be reached without the
// Cancel button.
void CRuleSetDlg::EnableDialog(bool enable)
{
    m_Waiting = !enable;
    m_Tabs->setEnabled(enable);
    m_Cancel->setEnabled(enable);
    // OK stands for the rules there are; no question is open while a row
    // modifies its rule.
    m_Ok->setEnabled(enable && !m_RuleTab->Rules().IsEmpty());
}

void CRuleSetDlg::accept()
{
    // The compiler is created once, at the first OK, and then kept through all questions, since it
    // gathers the answers.
    if (!m_Compiler) {
        m_Compiler = std::make_unique<CRuleCompiler>(m_RuleTab->Rules());
        quint16 mask = 0;
        for (int i = 0; i < kInputs; ++i)
            mask |= m_Modes[size_t(i)] == Edge ? quint16(1u << i) : 0;
        m_Compiler->Init(mask);
    }
    AskOrApply();
}

// The rules applied are the rules compiled: while a question is shown, the
// rows of the rules list cannot change them.
void CRuleSetDlg::AskOrApply()
{
    // One round of the question loop. With a question the function returns and the dialog waits;
    // the Yes or No button leads through AnswerQuestion() back here. With none left the rules are
    // applied and the dialog closes.
    m_Question = m_Compiler->NextQuestion();
    if (m_Question) {
        m_RuleTab->ShowQuestion(m_Question);
        m_Tabs->setCurrentIndex(0);
        m_Tabs->tabBar()->setEnabled(false);
        // Not by the keyboard either: a mode change there deletes rules the
        // compiler reads.
        m_Tabs->setTabEnabled(1, false);
        m_Window->EnableRows(false);
        EnableOk(false);
        return;
    }
    ApplyRules();
    // Calls the base class directly; the dialog's own accept() would enter the question loop
    // again.
    QDialog::accept();
}

void CRuleSetDlg::AnswerQuestion(bool yes)
{
    CRule* question = m_Question;
    // Cleared before the rule is passed on, so that the destructor does not delete a rule the
    // tab's map now owns.
    m_Question = nullptr;
    if (!question)
        return;
    // Yes keeps the proposed target and No reverses it: a question with target On answered No is
    // stored as a rule with target Off. Targets other than On and Off are kept for either answer.
    if (!yes && (question->GetTargetState() == CRule::On || question->GetTargetState() == CRule::Off))
        question->SetTargetState(question->GetTargetState() == CRule::On ? CRule::Off : CRule::On);
    // The compiler reads the rule map's own rule from now on.
    if (m_RuleTab->AddRule(question))
        m_Compiler->AddRule(question);
    else
        delete question;
    // AddRule() may just have added a row, so the rows are locked again to include it.
    m_Window->EnableRows(false);
    AskOrApply();
}

// Writes the result to the design's item, not to the picture's. If the design no longer has a
// matching item, nothing is changed.
void CRuleSetDlg::ApplyRules()
{
    auto* item = dynamic_cast<CWizBool*>(m_Design->FindSameItem(m_Item));
    if (!item)
        return;
    std::map<quint16, CRule*> rules;
    for (const auto& e : m_RuleTab->Rules())
        rules[e.key] = e.value;
    item->SetRules(rules);
    QString expression;
    quint32 edges = 0;
    m_Compiler->GetExpression(expression, &edges);
    item->SetLogicalExp("4=" + expression.toLatin1());
    for (int i = 0; i < kInputs; ++i) {
        CWizPin* pin = item->GetPinObj(i);
        if (!pin || !pin->IsConnected() || pin->GetPinType() != CWizPin::BitIn)
            continue;
        CWizBlockItem* source = m_Design->GetConnectedItem(pin);
        if (!source)
            continue;
        // Each input has eight bits of the edge word, of which the low four are read. With edges
        // 0x0301, input 0 has code 1 and its pulse gets option 1, while input 1 has code 3 and
        // gets option 2. Code 0 leaves the pulse's option alone.
        const unsigned code = (edges >> (8 * i)) & 0xF;
        if (m_Modes[size_t(i)] == Edge) {
            auto* pulse = dynamic_cast<CWizSwitch*>(source);
            // An input that gained edge mode in the dialog has no pulse in the design yet, as the
            // dialog's own pulses are temporary. A new one is wired in between source and item; an
            // existing switch is reused.
            if (!pulse) {
                pulse = dynamic_cast<CWizSwitch*>(m_Design->CreateCircuitItem(kPulseKind));
                if (!pulse)
                    continue;
                source->Connect(source->GetOutputPinIndex(), pulse, pulse->GetInputPinNo());
                item->Connect(i, pulse, pulse->GetOutputPinIndex());
            }
            if (code == 1)
                pulse->SetSwitchOption(1);
            else if (code == 2)
                pulse->SetSwitchOption(0);
            else if (code == 3)
                pulse->SetSwitchOption(2);
        } else if (m_Modes[size_t(i)] == Level && source->IsEdgeItem()) {
            // Fetched before the wiring changes. The signal behind the pulse is then joined
            // straight to the item, the pulse's output is released, and the pulse goes only if
            // nothing else refers to it.
            CWizBlockItem* behind = m_Design->FindConnected(source, source->GetInputPinNo());
            if (behind)
                behind->Connect(behind->GetOutputPinIndex(), item, i);
            if (CWizPin* out = source->GetPinObj(source->GetOutputPinIndex()); out && out->Disconnect())
                source->SetChanged();
            m_Design->RemoveIfUnreferenced(source);
        }
    }
}

void CRuleSetDlg::reject()
{
    // While a row of the rules list modifies its rule the dialog takes no
    // input: Escape and the close box wait for the rule to be released.
    if (m_Waiting)
        return;
    delete m_Question;
    // The destructor deletes m_Question too, so the pointer may not be left dangling.
    m_Question = nullptr;
    if (m_Compiler) {
        QString dropped;
        m_Compiler->GetExpression(dropped, nullptr);
    }
    m_Window->hide();
    QDialog::reject();
}

namespace {

// The area windows may take, and its right edge as one past its last column.
QRect RuleSetWorkArea(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int RuleSetWorkAreaEnd(const QRect& work)
{
    // QRect::right() would be one less: an area from 0 with width 1920 has right() 1919, while
    // this gives 1920.
    return work.x() + work.width();
}

} // namespace

// What the window manager adds around a window, known only once it has framed
// one. The dialog and its list are placed before they are framed; the frame of
// the list, of the dialog or of the parent's window, which it frames alike,
// stands in, the first that is known.
QSize CRuleSetDlg::WindowFrameExtra() const
{
    const QWidget* parentWindow = parentWidget() ? parentWidget()->window() : nullptr;
    for (const QWidget* window : {static_cast<const QWidget*>(m_Window), static_cast<const QWidget*>(this), parentWindow}) {
        const QSize extra = window ? window->frameGeometry().size() - window->size() : QSize();
        if (!extra.isNull())
            return extra;
    }
    return {};
}

// Puts a window's frame at `at` by placing its client area inside it: some
// window managers take a moved frame's position for the client's and would
// put the window a title bar lower.
void CRuleSetDlg::MoveFrameTo(QWidget* window, QPoint at)
{
    // The offset of the client area within the frame. With the frame at (100, 100) and the client
    // at (108, 130) it is (8, 30), so a target of (300, 50) puts the client at (308, 80).
    const QPoint inside = window->geometry().topLeft() - window->frameGeometry().topLeft();
    window->setGeometry(QRect(at + inside, window->size()));
}

// A window's place on the screen, frame included.
QRect CRuleSetDlg::FramedRect(const QWidget* window) const
{
    return QRect(window->frameGeometry().topLeft(), window->size() + WindowFrameExtra());
}

// The rules list stands to the right of the dialog; where that would pass the
// screen's right edge, the list ends at that edge and the dialog stands left
// of it (not past the screen's left edge). Both share the dialog's top, or the
// top that brings the dialog's bottom onto the screen.
void CRuleSetDlg::PlaceRuleWindow()
{
    const QRect work = RuleSetWorkArea(this);
    QRect dialog = FramedRect(this);
    const QSize list = FramedRect(m_Window).size();
    int listLeft = dialog.right() + 1;
    // On a work area ending at 1920, a dialog at 1200 with width 500 would put a list of width 400
    // at 1700 to 2100. The list then starts at 1520 instead and the dialog moves to 1020, where it
    // ends just before the list.
    if (listLeft + list.width() > RuleSetWorkAreaEnd(work)) {
        listLeft = RuleSetWorkAreaEnd(work) - list.width();
        const int left = std::max(0, listLeft - dialog.width());
        if (left != dialog.left()) {
            // Moving the dialog triggers moveEvent(), which would place the list by its own rule
            // in the middle of this one. The flag holds that off until the scope ends.
            const QScopedValueRollback placing(m_PlacingRuleWindow, true);
            MoveFrameTo(this, QPoint(left, dialog.top()));
            dialog = FramedRect(this);
        }
    }
    int top = dialog.top();
    if (dialog.bottom() > work.bottom()) {
        top = std::max(0, work.height() - dialog.height());
        const QScopedValueRollback placing(m_PlacingRuleWindow, true);
        MoveFrameTo(this, QPoint(dialog.left(), top));
    }
    MoveFrameTo(m_Window, QPoint(listLeft, top));
}

// A moved dialog takes the list along, beside it while the screen has room;
// the list never passes the screen's right edge.
void CRuleSetDlg::FollowWithRuleWindow()
{
    const QRect dialog = FramedRect(this);
    const int end = RuleSetWorkAreaEnd(RuleSetWorkArea(this));
    // Unlike PlaceRuleWindow() this never moves the dialog, which the user may be dragging. Near
    // the right edge the list stops there and overlaps the dialog.
    MoveFrameTo(m_Window, QPoint(std::min(dialog.right() + 1, end - FramedRect(m_Window).width()), dialog.top()));
}

// The list is shown only once the dialog is on the screen: a window manager
// stacks a window whose owner is not mapped yet as a stranger's, and the
// wizard behind the dialog would cover it.
void CRuleSetDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceRuleWindow();
    // Reset at each showing, so that the list is placed once more when its frame is known.
    // Installing the filter again on the same window does not make it run twice.
    m_RuleWindowFramed = false;
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

// Once the list is on the screen its frame is known, and it is placed again
// beside the dialog with it.
bool CRuleSetDlg::eventFilter(QObject* watched, QEvent* event)
{
    // First stage: the dialog's window is exposed, so the list may be shown and watched in turn.
    // The isVisible() tests keep the list closed once the dialog is hidden and avoid showing it
    // twice.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() && isVisible() &&
        !m_Window->isVisible()) {
        m_Window->show();
        m_Window->raise();
        if (QWindow* list = m_Window->windowHandle())
            list->installEventFilter(this);
    } else if (event->type() == QEvent::Expose && watched == m_Window->windowHandle() && !m_RuleWindowFramed &&
               m_Window->windowHandle()->isExposed()) {
        // Second stage, run once for each showing. Expose events also arrive later, and without
        // the flag each would pull the windows back from where the user has moved them.
        m_RuleWindowFramed = true;
        PlaceRuleWindow();
    }
    return QDialog::eventFilter(watched, event);
}

void CRuleSetDlg::hideEvent(QHideEvent* event)
{
    m_Window->hide();
    QDialog::hideEvent(event);
}

void CRuleSetDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Before the list is visible PlaceRuleWindow() positions it, and during that placement the
    // list must not follow the half finished move.
    if (m_Window->isVisible() && !m_PlacingRuleWindow)
        FollowWithRuleWindow();
}

