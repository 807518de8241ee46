// Arrangements: every distinct way to chain the chosen functions in front
// of the output, and loops cut out of an arrangement of the present wiring.
#include "wizardnewprogram.h"

#include "blocks/logic/logicclasses.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/model/arrangeitems.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"

#include <gtest/gtest.h>

namespace {

class WizArrange : public WizardOutputTest {
protected:
    template <class T> T* function()
    {
        auto* item = new T;
        item->SetIdMap(&ids);
        item->InitNewItem(program.mp_Fbd.get());
        ids.AddItem(item);
        return item;
    }
    void TearDown() override
    {
        ids.DeleteAllItems();
        WizardOutputTest::TearDown();
    }

    CWizBlockItemMap ids; // keeps the block numbers of the functions apart
};

TEST_F(WizArrange, CountsOfDistinctArrangements)
{
    CArrangementList result;
    CWizDelay* delay = function<CWizDelay>();
    EXPECT_FALSE(CreateArrangements(result, {delay}, &output, 0));
    EXPECT_TRUE(result.empty());

    CWizSwitch* pulse = function<CWizSwitch>();
    ASSERT_TRUE(CreateArrangements(result, {delay, pulse}, &output, 0));
    EXPECT_EQ(result.size(), 2u) << "either function next to the output";

    // Set/reset and delay: the delay on the set input, on the reset input,
    // or the set/reset feeding the delay.
    result.clear();
    CWizSetReset* sr = function<CWizSetReset>();
    ASSERT_TRUE(CreateArrangements(result, {sr, delay}, &output, 0));
    EXPECT_EQ(result.size(), 3u);

    // The delay on set and the pulse on reset is reached in two orders and
    // kept once. Set/reset at the output: 6 (both on it: 2; one on it, the
    // other on that one: 4); delay or pulse at the output: 3 each.
    result.clear();
    ASSERT_TRUE(CreateArrangements(result, {sr, delay, pulse}, &output, 0));
    for (size_t i = 0; i < result.size(); ++i) {
        for (size_t j = i + 1; j < result.size(); ++j)
            EXPECT_TRUE(result[i]->IsDifferent(result[j].get())) << i << " " << j;
    }
    EXPECT_EQ(result.size(), 12u);
}

TEST_F(WizArrange, BackLinksAreCut)
{
    CWizDelay* delay = function<CWizDelay>();
    CWizSetReset* sr = function<CWizSetReset>();
    sr->Connect(2, delay, 0);
    delay->Connect(2, sr, 0); // a loop between the two
    output.Connect(0, delay, 2);
    CArrangeItems arrangement(&output, 0, {delay, sr});
    arrangement.UnlinkRevisited();
    CWizBlockItem* copyDelay = arrangement.FindSameItem(delay);
    CWizBlockItem* copySr = arrangement.FindSameItem(sr);
    EXPECT_EQ(arrangement.FindConnected(copyDelay, 0), copySr) << "the forward link stays";
    EXPECT_FALSE(copySr->GetPinObj(0)->IsConnected()) << "the back link is cut";
    EXPECT_TRUE(sr->GetPinObj(0)->IsConnected()) << "the originals are untouched";
}

} // namespace
