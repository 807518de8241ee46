// The rule compiler's questions in edge mode for an input whose rising and
// falling edges turn the output on equally often: the proposals that mix
// several edges with a steady ON input are never asked, and the queue built
// for that input survives the next answer instead of being rebuilt.
#include "synthesis/rule.h"
#include "synthesis/rulecompiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace edgequeue_check {

std::unique_ptr<CRule> EdgeRule(std::vector<int> states)
{
    auto rule = std::make_unique<CRule>();
    rule->SetTargetState(1);
    for (size_t i = 0; i < states.size(); ++i)
        rule->SetNewAssoc(int(i), states[i]);
    return rule;
}

std::string StatesOf(const CRule& rule)
{
    std::string s;
    for (int i = 0; i < rule.GetAssocCount(); ++i)
        s += std::to_string(rule.GetAssoc(i)->GetState());
    return s + "->" + std::to_string(rule.GetTargetState());
}

} // namespace edgequeue_check

// Four inputs judged by their changes; input 0 turns the output on rising,
// falling or OFF alike while input 1 is ON and inputs 2 and 3 rise.
TEST(EdgeQuestionQueue, EqualEdgesKeepTheQueueAndSkipMixedProposals)
{
    using namespace edgequeue_check;
    std::vector<std::unique_ptr<CRule>> rules;
    rules.push_back(EdgeRule({5, 1, 5, 5}));
    rules.push_back(EdgeRule({6, 1, 5, 5}));
    rules.push_back(EdgeRule({0, 1, 5, 5}));
    QList<CRule*> list;
    for (auto& r : rules)
        list << r.get();
    CRuleCompiler compiler(list);
    compiler.Init(0xF);

    std::vector<std::string> asked;
    for (int i = 0; i < 2; ++i) {
        CRule* q = compiler.NextQuestion();
        ASSERT_TRUE(q) << i;
        asked.push_back(StatesOf(*q));
        rules.emplace_back(q); // answered as proposed
        compiler.AddRule(q);
    }
    // First every input rising (the proposals with input 1 ON beside two
    // edges are refused); then the falling variant queued with it.
    EXPECT_EQ(asked, (std::vector<std::string>{"5555->1", "6600->1"}));
    QString expression;
    compiler.GetExpression(expression, nullptr);
}
