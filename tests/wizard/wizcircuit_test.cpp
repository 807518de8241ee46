// Circuit pictures: nodes and wires of small circuits written down, loops,
// fitting into a display rectangle and hit tests.
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "blocks/logic/logicclasses.h"
#include "wizard/model/circuitmap.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/rulecircuitmap.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <QPainter>

namespace {

class WizCircuit : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        program = CZNTProgramFile::mfC_NewProgram();
    }
    void TearDown() override
    {
        for (CWizBlockItem* item : owned)
            delete item;
    }
    template <class T> T* newItem()
    {
        T* made = new T;
        owned.push_back(made);
        made->InitNewItem(program.mp_Fbd.get());
        map.AddItem(made);
        return made;
    }
    CWizSig* signal(unsigned code, unsigned number)
    {
        auto* sig = new CWizSig;
        owned.push_back(sig);
        sig->SetDeviceInfo(code, number);
        sig->InitNewItem(program.mp_Fbd.get());
        map.AddItem(sig);
        return sig;
    }
    std::vector<CWizCircuitNode*> nodesOf(const CWizBlockItem* item)
    {
        std::vector<CWizCircuitNode*> nodes;
        for (CWizCircuitNode* n : map.Nodes()) {
            if (n->GetItem() == item)
                nodes.push_back(n);
        }
        return nodes;
    }

    CZNTProgram program;
    std::vector<CWizBlockItem*> owned;
    CWizCircuitMap map;
};

// I01 feeds both inputs of a set/reset that drives O01: the signal is drawn
// twice, stacked, and the two wires into the set/reset's left side are
// staggered.
TEST_F(WizCircuit, SourceUnderTwoInputsAndStaggeredWires)
{
    CWizSig* in = signal('I', 1);
    CWizSetReset* sr = newItem<CWizSetReset>();
    CWizSig* out = signal('O', 1);
    ASSERT_TRUE(in->Connect(0, sr, 0));
    ASSERT_TRUE(in->Connect(0, sr, 1));
    ASSERT_TRUE(sr->Connect(2, out, 0));
    map.SetOutputItem(out);
    map.Layout();

    const auto sources = nodesOf(in);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->GetRect(), DocRect(10, 3, 124, 33));
    EXPECT_EQ(sources[1]->GetRect(), DocRect(10, 38, 124, 68));
    const auto srNodes = nodesOf(sr);
    ASSERT_EQ(srNodes.size(), 1u);
    CWizCircuitNode* node = srNodes[0];
    // Right of the further feed, level with the set input's feed.
    EXPECT_EQ(node->GetRect(), DocRect(118, 10, 222, 50));
    // Source pins one pixel right of (62, 19) and (62, 54); the set input
    // rises by 3U/4, the reset input, the other way, drops at U.
    EXPECT_EQ(*node->GetWire(0), (std::vector<QPoint>{{63, 19}, {102, 19}, {102, 21}, {123, 21}}));
    EXPECT_EQ(*node->GetWire(1), (std::vector<QPoint>{{63, 54}, {95, 54}, {95, 39}, {123, 39}}));
}

// Wires leaving the same side the same way step 7 pixels apart.
TEST_F(WizCircuit, WiresGoingTheSameWayAreStaggered)
{
    CWizSig* a = signal('I', 1);
    CWizSig* b = signal('I', 2);
    CWizSig* c = signal('I', 3);
    CWizBool* logic = newItem<CWizBool>();
    CWizSig* out = signal('O', 1);
    a->Connect(0, logic, 1);
    b->Connect(0, logic, 2);
    c->Connect(0, logic, 3);
    logic->Connect(4, out, 0);
    map.SetOutputItem(out);
    map.Layout();
    CWizCircuitNode* node = nodesOf(logic).at(0);
    // Pins 1 and 2 both rise: the second steps 7 further left; pin 3 drops.
    EXPECT_EQ(*node->GetWire(1), (std::vector<QPoint>{{63, 19}, {102, 19}, {102, 43}, {123, 43}}));
    EXPECT_EQ(*node->GetWire(2), (std::vector<QPoint>{{63, 54}, {95, 54}, {95, 55}, {123, 55}}));
    EXPECT_EQ(*node->GetWire(3), (std::vector<QPoint>{{63, 89}, {95, 89}, {95, 67}, {123, 67}}));
}

// A second bit input's source hangs under the source of the bit input
// before it, its icon two units left of the item it feeds.
TEST_F(WizCircuit, SideSourceHangsUnderThePrecedingInputsSource)
{
    CWizSig* in = signal('I', 1);
    CWizSig* reset = signal('I', 2);
    CWizDelay* delay = newItem<CWizDelay>();
    CWizSig* out = signal('O', 1);
    ASSERT_TRUE(in->Connect(0, delay, 0));
    ASSERT_TRUE(reset->Connect(0, delay, 1));
    ASSERT_TRUE(delay->Connect(2, out, 0));
    map.SetOutputItem(out);
    map.Layout();
    const DocRect source = nodesOf(in).at(0)->GetRect();
    const DocRect fed = nodesOf(delay).at(0)->GetRect();
    const auto side = nodesOf(reset);
    ASSERT_EQ(side.size(), 1u);
    ASSERT_GT(fed.bottom, source.bottom) << "the delay reaches lower than I01";
    EXPECT_EQ(side[0]->GetRect().top, source.bottom + 5);
    EXPECT_EQ(reset->GetItemRect(side[0]->GetRect()).right, fed.left - 56);
}

// The output feeds back into its own logic: the output stands once more on
// the left as a source, and building stops there.
TEST_F(WizCircuit, LoopsAreBrokenAtTheSecondMeeting)
{
    CWizSig* in = signal('I', 1);
    CWizSetReset* sr = newItem<CWizSetReset>();
    CWizSig* out = signal('O', 1);
    in->Connect(0, sr, 0);
    sr->Connect(2, out, 0);
    out->Connect(1, sr, 1); // O01 resets its own set/reset
    map.SetOutputItem(out);
    map.Layout();
    const auto outs = nodesOf(out);
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(map.GetRootNode(), outs[0]);
    EXPECT_EQ(std::count(map.Leaves().begin(), map.Leaves().end(), outs[1]), 1);
    EXPECT_EQ(map.Nodes().size(), 4u);
    EXPECT_EQ(outs[1]->GetRect(), DocRect(10, 38, 102, 68)) << "under I01, feeding the reset";
    EXPECT_EQ(outs[0]->GetRect(), DocRect(210, 14, 302, 44));
    EXPECT_EQ(outs[1]->GetNeighbour(1), nodesOf(sr).at(0));
}

TEST_F(WizCircuit, FitsWithThirtyPixelsToSpareOnlyTheFirstTime)
{
    CWizSig* in = signal('I', 1);
    CWizSig* out = signal('O', 1);
    in->Connect(0, out, 0);
    map.SetOutputItem(out);
    const QSize size = map.GetLayoutSize();
    const DocRect tooNarrow(0, 0, size.width() - 31, size.height());
    EXPECT_FALSE(map.FitToRect(tooNarrow));
    EXPECT_FALSE(map.FitToRect(DocRect(0, 0, size.width() + 100, size.height() - 1))) << "never taller";
    const DocRect target(0, 0, size.width() - 30, size.height());
    EXPECT_TRUE(map.FitToRect(target));
    EXPECT_EQ(map.GetBounds(), target);
    EXPECT_FALSE(map.FitToRect(DocRect(0, 0, target.Width() - 1, size.height()))) << "no slack after the first fit";
    EXPECT_TRUE(map.FitToRect(DocRect(5, 5, 5 + target.Width(), 5 + size.height())));
}

TEST_F(WizCircuit, HitsReachFivePixelsBeyondTheFootprintButNotTheCaption)
{
    CWizCounter* counter = newItem<CWizCounter>();
    CWizSig* out = signal('O', 1);
    counter->Connect(2, out, 0);
    CWizSig* in = signal('I', 1);
    in->Connect(0, counter, 0);
    map.SetOutputItem(out);
    map.Layout();
    CWizCircuitNode* node = nodesOf(counter).at(0);
    const DocRect icon = counter->GetItemRect(node->GetRect());
    const QPoint origin = map.GetBounds().TopLeft();
    // Left of the icon: the footprint starts 6 to its left.
    EXPECT_EQ(map.ItemFromPoint(QPoint(icon.left - 6 - 5, icon.top + 10) - origin), counter);
    EXPECT_NE(map.ItemFromPoint(QPoint(icon.left - 6 - 6, icon.top + 10) - origin), counter);
    // The caption area right of the icon's lower edge, past the name's column.
    EXPECT_EQ(map.ItemFromPoint(QPoint(icon.right + 40, icon.bottom - 3) - origin), nullptr);
}

TEST_F(WizCircuit, WithoutOutputNothingIsLaidOutOrDrawn)
{
    EXPECT_EQ(map.GetLayoutSize(), QSize(0, 0));
    QImage image(50, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    map.Draw(&painter, QPoint(0, 0), 0, true);
    painter.end();
    EXPECT_EQ(image.pixel(10, 10), QColor(Qt::white).rgb());
    EXPECT_EQ(map.ItemFromPoint(QPoint(5, 5)), nullptr);
}

// The rule picture holds the Boolean item, what feeds it (through a pulse,
// the pulse's source too) and what its output feeds; nothing further up.
TEST_F(WizCircuit, RulePictureShowsOnlyTheBooleanItemsSurroundings)
{
    CRuleCircuitMap rules;
    auto add = [&](CWizBlockItem* item) {
        rules.AddItem(item);
        return item;
    };
    CWizSig* a = signal('I', 1);
    CWizSig* b = signal('I', 2);
    CWizSwitch* pulse = newItem<CWizSwitch>();
    CWizDelay* delay = newItem<CWizDelay>();
    CWizBool* logic = newItem<CWizBool>();
    CWizSig* out = signal('O', 1);
    for (CWizBlockItem* item : std::initializer_list<CWizBlockItem*>{a, b, pulse, delay, logic, out})
        add(item);
    a->Connect(0, pulse, 0);
    pulse->Connect(1, logic, 0);
    b->Connect(0, delay, 0);
    delay->Connect(2, logic, 1);
    logic->Connect(4, out, 0);
    rules.SetOutputItem(out);
    rules.SetRuleItem(logic);
    rules.Layout();
    std::vector<const CWizBlockItem*> shown;
    for (CWizCircuitNode* n : rules.Nodes())
        shown.push_back(n->GetItem());
    std::sort(shown.begin(), shown.end());
    std::vector<const CWizBlockItem*> expected{a, pulse, delay, logic, out};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << "I02 behind the delay is not shown";
    ASSERT_EQ(rules.Leaves().size(), 2u);
    EXPECT_EQ(rules.Leaves()[0]->GetItem(), a) << "the pulse's source is a leaf";
    EXPECT_EQ(rules.Leaves()[1]->GetItem(), delay);
    EXPECT_EQ(rules.GetRootNode()->GetItem(), out);
    EXPECT_TRUE(rules.FitToRect(DocRect(0, 0, rules.GetBounds().Width() - 40, rules.GetBounds().Height())));
}

} // namespace
