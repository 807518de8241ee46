// The Set Rule dialog as it leaves the design: Cancel keeps the design as
// it was, pulse items follow the edges the rules use, and the dialog's own
// pulse items leave with it; and the rules list's rows changing a rule's
// states by their picture.
#include "wizardprogramtest.h"

#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "wizard/model/blockset.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "synthesis/rule.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/rulesetdlg.h"
#include "wizard/ui/rulewindow.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ruledesign_check {

// Conditions are pairs of input and state, added in the order given. That order matters later,
// because a condition is read back by its position. The caller owns the rule, while SetRules is
// given plain pointers.
std::unique_ptr<CRule> NewRule(int target, std::vector<std::pair<int, int>> conditions)
{
    auto rule = std::make_unique<CRule>();
    rule->SetTargetState(target);
    for (auto [input, state] : conditions)
        rule->SetNewAssoc(input, state);
    return rule;
}

// Lists the conditions by position and does not sort them by input, so a comparison also checks
// their order.
std::vector<std::pair<int, int>> ConditionsOf(const CRule& rule)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < rule.GetAssocCount(); ++i)
        out.emplace_back(rule.GetAssoc(i)->GetInput(), rule.GetAssoc(i)->GetState());
    return out;
}

} // namespace ruledesign_check

using namespace ruledesign_check;

class RuleDialogDesign : public WizardProgramTest {
protected:
    void SetUp() override
    {
        WizardProgramTest::SetUp();
        kal::wizard::ClearWizardAborted(); // a wizard run starts unaborted
        design.SetDocument(&fbd());
        boolItem = static_cast<CWizBool*>(design.CreateCircuitItem(2002));
        output = design.FindItem('O', 1);
        ASSERT_TRUE(boolItem && output);
        // The output joins the circuit map before it is named as the map's output and wired. Pin 4
        // is the Boolean item's output side, the 4 in the expression "4=0*!1" below; the tests
        // feed the pins from 0 up.
        design.GetCircuitMap()->InsertItem(output);
        design.GetCircuitMap()->SetOutputItem(output);
        ASSERT_TRUE(boolItem->Connect(4, output, output->GetInputPinNo()));
    }
    // Wires an input signal to a pin of the Boolean item. Pins count from 0 and the device numbers
    // used here from 1, so Feed(0, 1) puts I01 on pin 0. The checks are EXPECT because a fatal
    // ASSERT cannot be used in a function that returns a value; the signal must therefore exist.
    CWizBlockItem* Feed(int pin, unsigned number)
    {
        CWizBlockItem* in = design.FindItem('I', number);
        EXPECT_TRUE(in);
        design.GetCircuitMap()->InsertItem(in);
        EXPECT_TRUE(boolItem->Connect(pin, in, in->GetOutputPinIndex()));
        return in;
    }

    // The two pointers below refer to items found or created through this design. The fixture does
    // not delete them.
    CWizBlockSet design;
    CWizBool* boolItem = nullptr;
    CWizBlockItem* output = nullptr;
};


namespace ruledesign_check {

// Clicks the middle of the node's rectangle, which is in the rule tab's own coordinates. A null
// node fails the test but ends only this helper, and the caller goes on.
void ClickNode(CRuleSetDlg& dlg, CWizCircuitNode* node)
{
    ASSERT_TRUE(node);
    QTest::mouseClick(dlg.RuleTab(), Qt::LeftButton, {}, node->GetRect().toQRect().center());
}

int StateOf(CRuleSetDlg& dlg, CWizCircuitNode* node) { return dlg.Map().GetNodeState(node); }

// Looks through the keys 0 to 15 and skips those without a rule. Each rule becomes its key and a
// text: conditions {0, 1} and {1, 0} with target 1 read "0:1 1:0 ->1".
std::vector<std::pair<int, std::string>> RulesOf(CSetRuleTab* tab)
{
    std::vector<std::pair<int, std::string>> out;
    for (int key = 0; key < 16; ++key)
        if (CRule* r = tab->GetRule(key)) {
            std::string text;
            for (auto [input, state] : ConditionsOf(*r))
                text += std::to_string(input) + ":" + std::to_string(state) + " ";
            out.emplace_back(key, text + "->" + std::to_string(r->GetTargetState()));
        }
    return out;
}

} // namespace ruledesign_check

namespace ruledesign_check {

// Clicks the centre of an area of a row given in dialog units.
void ClickRowArea(CRuleView* row, int left, int top, int right, int bottom)
{
    // Dialog units depend on the widget's font, so the area is converted for this very row before
    // its centre is taken; fixed pixels could miss it.
    const CWizDialogUnits du(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, du.Corners(left, top, right, bottom).center());
}
// Left, top, right and bottom of the four slots, numbered row by row: slot 1 is to the right of
// slot 0 and slot 2 below it. Neighbours share their edges at 107 and 40, which is why the clicks
// aim at the centres.
const int kSlotArea[4][4] = {{34, 7, 107, 40}, {107, 7, 180, 40}, {34, 40, 107, 73}, {107, 40, 180, 73}};

// Answers every question with Yes until the dialog closes.
void AnswerYesToAll(QDialog* d)
{
    // OK brings up the first question, and each Yes may lead to another or close the dialog. The
    // limit of 20 keeps the loop finite if the questions do not end.
    auto* ok = d->findChild<QPushButton*>("IDOK");
    QTest::mouseClick(ok, Qt::LeftButton);
    for (int i = 0; i < 20 && d->isVisible(); ++i)
        QTest::mouseClick(d->findChild<QPushButton*>("IDYES"), Qt::LeftButton);
}

} // namespace ruledesign_check

TEST_F(RuleDialogDesign, CancelLeavesTheDesignAlone)
{
    Feed(0, 1);
    Feed(1, 2);
    auto r0 = NewRule(1, {{0, 1}, {1, 0}});
    auto r1 = NewRule(1, {{0, 0}, {1, 1}});
    boolItem->SetRules({{0, r0.get()}, {1, r1.get()}});
    // The expression fits only the first of the two rules, so one worked out afresh from both
    // would be noticed in the check after Cancel.
    boolItem->SetLogicalExp("4=0*!1");
    // Both values are taken before the dialog is built, because the dialog can add items to the
    // design while it is open.
    const int flag = boolItem->PeekOperationFlag();
    const int items = design.GetCount();
    CRuleSetDlg dlg(&design, boolItem, nullptr);
    kal::testfakes::WhenDialog([&](QDialog* d) {
        EXPECT_EQ(RulesOf(dlg.RuleTab()).size(), 2u) << "the item's rules are shown";
        EXPECT_TRUE(kal::testfakes::Control<QPushButton>(d, "IDOK")->isEnabled());
        // Cancel is pressed only after OK has put up its question, so the test covers backing out
        // at a point where applying has already been asked for.
        QTest::mouseClick(kal::testfakes::Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
        EXPECT_TRUE(kal::testfakes::Control<QPushButton>(d, "IDYES")->isVisible());
        QTest::mouseClick(kal::testfakes::Control<QPushButton>(d, "IDCANCEL"), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(boolItem->GetLogicalExp(), "4=0*!1");
    ASSERT_EQ(boolItem->GetPendingRules().size(), 2);
    EXPECT_EQ(ConditionsOf(*boolItem->GetPendingRules()[1]), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(boolItem->PeekOperationFlag(), flag);
    EXPECT_EQ(design.GetCount(), items);
}

TEST_F(RuleDialogDesign, ExistingPulseTakesTheEdgeTheRulesUse)
{
    CWizBlockItem* in0 = design.FindItem('I', 1);
    design.GetCircuitMap()->InsertItem(in0);
    auto* pulse = static_cast<CWizSwitch*>(design.CreateCircuitItem(2005));
    ASSERT_TRUE(pulse);
    ASSERT_TRUE(pulse->Connect(pulse->GetInputPinNo(), in0, in0->GetOutputPinIndex()));
    ASSERT_TRUE(boolItem->Connect(0, pulse, pulse->GetOutputPinIndex()));
    // The pulse starts with option 1, so the 0 expected at the end can only come from applying the
    // rules.
    ASSERT_EQ(pulse->GetSwitchOption(), 1u);
    const int items = design.GetCount();
    CRuleSetDlg dlg(&design, boolItem, nullptr);
    kal::testfakes::WhenDialog([&](QDialog* d) {
        // The pulse in front of pin 0 is enough for the input to be judged by its changes; no mode
        // button is pressed.
        ASSERT_EQ(dlg.GetInputMode(0), 1);
        const QImage before = dlg.RuleTab()->grab().toImage();
        // Two clicks move the input on to state 5, the ON->OFF change that the pulse must follow
        // in the end. The node is asked for again before each click.
        ClickNode(dlg, dlg.PicturedNode(0));
        ClickNode(dlg, dlg.PicturedNode(0));
        EXPECT_EQ(StateOf(dlg, dlg.PicturedNode(0)), 5);
        const QImage after = dlg.RuleTab()->grab().toImage();
        const QRect node = dlg.PicturedNode(0)->GetRect().toQRect();
        EXPECT_NE(before.copy(node), after.copy(node)) << "the picture shows the node's new state";
        // After the input, the item's own node is clicked, and Set Rule then stores the pictured
        // states as a rule. Without a rule there would be no edge for the pulse to take.
        ClickNode(dlg, dlg.ItemNode());
        QTest::mouseClick(dlg.RuleTab()->SetRuleButton(), Qt::LeftButton);
        AnswerYesToAll(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(design.GetConnectedItem(boolItem->GetPinObj(0)), pulse) << "the pulse item is kept";
    EXPECT_EQ(pulse->GetSwitchOption(), 0u) << "only ON->OFF is used";
    // The count shows that the existing pulse was changed and no second one was left beside it.
    EXPECT_EQ(design.GetCount(), items);
}

TEST_F(RuleDialogDesign, LevelInputLosesItsPulseWhenApplied)
{
    CWizBlockItem* in0 = design.FindItem('I', 1);
    design.GetCircuitMap()->InsertItem(in0);
    CWizBlockItem* pulse = design.CreateCircuitItem(2005);
    ASSERT_TRUE(pulse);
    ASSERT_TRUE(pulse->Connect(pulse->GetInputPinNo(), in0, in0->GetOutputPinIndex()));
    ASSERT_TRUE(boolItem->Connect(0, pulse, pulse->GetOutputPinIndex()));
    // Applying deletes the pulse item, so it is looked for by its device.
    const unsigned pulseCode = pulse->GetDeviceCode(), pulseNumber = pulse->GetDeviceNumber();
    CRuleSetDlg dlg(&design, boolItem, nullptr);
    kal::testfakes::WhenDialog([&](QDialog* d) {
        EXPECT_EQ(dlg.GetInputMode(0), 1) << "a pulse with a source judges by changes";
        kal::testfakes::ClickTab(dlg.Tabs(), 1);
        QTest::mouseClick(dlg.PatternTab()->Level(0), Qt::LeftButton);
        EXPECT_EQ(dlg.GetInputMode(0), 0);
        // The neighbour is read anew after the mode change, since the picture now leads from the
        // item to the signal without the pulse between them.
        ASSERT_TRUE(dlg.ItemNode()->GetNeighbour(0));
        EXPECT_FALSE(dlg.ItemNode()->GetNeighbour(0)->GetItem()->IsEdgeItem()) << "the picture drops the pulse";
        kal::testfakes::ClickTab(dlg.Tabs(), 0);
        ClickNode(dlg, dlg.PicturedNode(0));
        ClickNode(dlg, dlg.ItemNode());
        QTest::mouseClick(dlg.RuleTab()->SetRuleButton(), Qt::LeftButton);
        AnswerYesToAll(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    // With the pulse gone, I01 is wired straight to pin 0.
    EXPECT_EQ(design.GetConnectedItem(boolItem->GetPinObj(0)), in0);
    EXPECT_EQ(design.FindItem(pulseCode, pulseNumber), nullptr) << "the unused pulse item left the design";
}

// Rules on both changes of an input give its new pulse item both edges.
TEST_F(RuleDialogDesign, BothEdgesOfAnInputGiveAPulseOnBoth)
{
    CWizBlockItem* in0 = Feed(0, 1);
    Feed(1, 2);
    // The two rules differ only in the change of input 0: with input 1 on, both its rise and its
    // fall switch the output on.
    auto rising = NewRule(1, {{0, CRule::OffToOn}, {1, CRule::On}});
    auto falling = NewRule(1, {{0, CRule::OnToOff}, {1, CRule::On}});
    boolItem->SetRules({{0, rising.get()}, {1, falling.get()}});
    CRuleSetDlg dlg(&design, boolItem, nullptr);
    kal::testfakes::WhenDialog([&](QDialog* d) {
        // Feed wired plain signals and no mode button was pressed, so the edge mode here comes
        // from the states in the rules.
        ASSERT_EQ(dlg.GetInputMode(0), CRuleSetDlg::Edge);
        AnswerYesToAll(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    auto* pulse = dynamic_cast<CWizSwitch*>(design.GetConnectedItem(boolItem->GetPinObj(0)));
    ASSERT_TRUE(pulse);
    // Option 2 covers both changes, where a rule on ON->OFF alone gives option 0.
    EXPECT_EQ(pulse->GetSwitchOption(), 2u);
    // The new pulse stands between the two: I01 feeds the pulse, and the pulse feeds pin 0.
    EXPECT_EQ(design.GetConnectedItem(pulse->GetPinObj(pulse->GetInputPinNo())), in0);
}

// The rules' warnings stand under the caption "WARNING".
TEST_F(RuleDialogDesign, RuleWarningsCarryTheirCaption)
{
    Feed(0, 1);
    Feed(1, 2);
    auto on = NewRule(1, {{0, CRule::On}, {1, CRule::Off}});
    auto off = NewRule(0, {{0, CRule::Off}, {1, CRule::Off}});
    boolItem->SetRules({{0, on.get()}, {1, off.get()}});
    kal::testfakes::ScriptedMessages messages;
    CRuleSetDlg dlg(&design, boolItem, nullptr);
    kal::testfakes::WhenDialog([&](QDialog* d) {
        // Made equal to the other rule and released: the duplicate warning.
        CRuleView* row = dlg.RuleWindow()->Rows()[1];
        // The first click on the button starts the change and the second one releases it, which is
        // when the rules are compared. The click between them turns input 0 of the second rule
        // from OFF to ON, so both rules now ask for input 0 on and input 1 off. Their targets
        // still differ, 0 against 1, so equal conditions are enough for the warning.
        QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
        ClickRowArea(row, kSlotArea[0][0], kSlotArea[0][1], kSlotArea[0][2], kSlotArea[0][3]);
        messages.answer(kal::platform::IdOk);
        QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
        // The list of shown messages keeps growing, so the sizes 1 and then 2 prove that each step
        // raised exactly one warning.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().stringId, 24668u);
        EXPECT_EQ(messages.last().captionId, 24660u);
        // Input 0 turned to changes against its ON rule: the conflict warning.
        kal::testfakes::ClickTab(dlg.Tabs(), 1);
        // The answer must be waiting before the click, because the warning comes up while the
        // click is handled.
        messages.answer(kal::platform::IdCancel);
        QTest::mouseClick(dlg.PatternTab()->Edge(0), Qt::LeftButton);
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.last().stringId, 24669u);
        EXPECT_EQ(messages.last().captionId, 24660u);
        d->reject();
    });
    dlg.exec();
}

// The pulse items the dialog put into its picture leave the design with it.
TEST_F(RuleDialogDesign, PulsesOfTheDialogLeaveTheDesignWithIt)
{
    Feed(0, 1);
    Feed(1, 2);
    const int items = design.GetCount();
    {
        // The dialog lives in a block of its own, so that it is destroyed before the items are
        // counted.
        CRuleSetDlg dlg(&design, boolItem, nullptr);
        kal::testfakes::WhenDialog([&](QDialog* d) {
            kal::testfakes::ClickTab(dlg.Tabs(), 1);
            QTest::mouseClick(dlg.PatternTab()->Edge(0), Qt::LeftButton);
            QTest::mouseClick(dlg.PatternTab()->Edge(1), Qt::LeftButton);
            // Proves that a pulse was put in while the dialog was open; otherwise an unchanged
            // count at the end would show nothing.
            ASSERT_TRUE(dlg.ItemNode()->GetNeighbour(0)->GetItem()->IsEdgeItem());
            d->reject();
        });
        dlg.exec();
    }
    EXPECT_EQ(design.GetCount(), items);
    for (CWizBlockItem* i : design.Items())
        EXPECT_FALSE(i->IsEdgeItem());
}

// ---- the rules list

class RulesListEditing : public RuleDialogDesign {};

// A row changes its rule by its picture: the output toggles, a level input
// cycles OFF and ON, and a slot shows the condition at its position, cycling
// through the edges when that condition's input is judged by its changes.
TEST_F(RulesListEditing, ModifyingARuleByItsPicture)
{
    Feed(0, 1);
    Feed(1, 2);
    Feed(2, 3);
    // The conditions name the inputs 0, 2 and 1 in that order, so from slot 1 on the slot number
    // differs from the input number. A row that took one for the other would change the wrong
    // condition.
    auto a = NewRule(1, {{0, 0}, {2, 0}, {1, 0}});
    boolItem->SetRules({{0, a.get()}});
    CRuleSetDlg dlg(&design, boolItem, nullptr);
    kal::testfakes::WhenDialog([&](QDialog* d) {
        kal::testfakes::ClickTab(dlg.Tabs(), 1);
        // Only input 2 is switched to changes, which leaves input 0 as the level input for
        // comparison.
        QTest::mouseClick(dlg.PatternTab()->Edge(2), Qt::LeftButton);
        ASSERT_EQ(dlg.GetInputMode(2), CRuleSetDlg::Edge);
        kal::testfakes::ClickTab(dlg.Tabs(), 0);
        ASSERT_EQ(dlg.RuleWindow()->Rows().size(), 1u);
        CRuleView* row = dlg.RuleWindow()->Rows()[0];
        // This is the rule the row works on. The checks below read it next to the row's style, so
        // the picture and the rule must change together at each click, before the change is
        // released.
        CRule* rule = dlg.RuleTab()->GetRule(0);
        QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
        ASSERT_TRUE(row->IsModifying());

        // The target starts at ON, so the first click gives OFF and the second brings ON back.
        ClickRowArea(row, 206, 24, 254, 57);
        EXPECT_EQ(row->GetTargetStyle(), CRule::StyleOff);
        EXPECT_EQ(rule->GetTargetState(), CRule::Off);
        ClickRowArea(row, 206, 24, 254, 57);
        EXPECT_EQ(row->GetTargetStyle(), CRule::StyleOn);
        EXPECT_EQ(rule->GetTargetState(), CRule::On);
        // Input 0 starts at OFF, so the first click gives ON and the second returns to OFF.
        const std::vector<std::pair<int, int>> level = {{CRule::StyleOn, CRule::On}, {CRule::StyleOff, CRule::Off}};
        for (auto [style, state] : level) {
            ClickRowArea(row, kSlotArea[0][0], kSlotArea[0][1], kSlotArea[0][2], kSlotArea[0][3]);
            EXPECT_EQ(row->GetInputStyle(0), style);
            EXPECT_EQ(rule->GetAssoc(0)->GetState(), state);
        }
        // Slot 1 shows input 2.
        const std::vector<std::pair<int, int>> edge = {
            {CRule::StyleOffToOn, CRule::OffToOn}, {CRule::StyleOnToOff, CRule::OnToOff}, {CRule::StyleOff, CRule::Off}};
        // Starting from OFF, three clicks go through both changes and back to OFF; plain ON is not
        // part of this cycle. The input stays 2 throughout, because a click changes the
        // condition's state and not the input it names.
        for (auto [style, state] : edge) {
            ClickRowArea(row, kSlotArea[1][0], kSlotArea[1][1], kSlotArea[1][2], kSlotArea[1][3]);
            EXPECT_EQ(row->GetInputStyle(1), style);
            EXPECT_EQ(rule->GetAssoc(1)->GetInput(), 2);
            EXPECT_EQ(rule->GetAssoc(1)->GetState(), state);
        }
        QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
        EXPECT_FALSE(row->IsModifying());
        d->reject();
    });
    dlg.exec();
}
