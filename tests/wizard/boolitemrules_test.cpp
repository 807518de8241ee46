// The rules a Boolean item hands to the document's block: each handing gives
// the rules set since the last one, never rules the block owns already.
#include "wizard/model/wizbool.h"
#include "synthesis/rule.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

TEST(BoolItemRules, EachHandingGivesOnlyTheNewRules)
{
    CRule on, off;
    on.SetTargetState(1);
    on.SetNewAssoc(0, 1);
    off.SetNewAssoc(0, 0);
    CWizBool item;
    item.SetRules({{0, &on}, {1, &off}});
    const QList<CRule*> first = *item.GetRules();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(*item.GetRules(), first) << "nothing new: the same rules again";

    item.SetRules({{0, &off}});
    ASSERT_EQ(item.GetPendingRules().size(), 1);
    const CRule* pending = item.GetPendingRules().front();
    const QList<CRule*> second = *item.GetRules();
    EXPECT_EQ(second, QList<CRule*>{const_cast<CRule*>(pending)}) << "the rules handed before belong to the block";
    EXPECT_TRUE(item.GetPendingRules().isEmpty());
    qDeleteAll(first);
    qDeleteAll(second);
}
