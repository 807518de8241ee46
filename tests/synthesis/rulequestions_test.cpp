// The rule compiler's questions over three and four inputs and a single
// input judged by its changes: which combinations it asks about, in which
// order, and the expression the answers give.
#include "synthesis/rule.h"
#include "synthesis/rulecompiler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rulequestions_check {

// ---- a truth-table reading of an expression over the input numbers

class ExprReader {
public:
    ExprReader(const std::string& text, std::function<bool(const std::string&)> value)
        : m_text(text), m_value(std::move(value)) {}
    bool Eval(bool& ok)
    {
        m_pos = 0;
        m_ok = true;
        const bool v = Sum();
        ok = m_ok && m_pos == m_text.size();
        return v;
    }

private:
    bool Sum()
    {
        bool v = Product();
        while (m_pos < m_text.size() && m_text[m_pos] == '+') {
            ++m_pos;
            const bool w = Product();
            v = v || w;
        }
        return v;
    }
    bool Product()
    {
        bool v = Factor();
        while (m_pos < m_text.size() && m_text[m_pos] == '*') {
            ++m_pos;
            const bool w = Factor();
            v = v && w;
        }
        return v;
    }
    bool Factor()
    {
        if (m_pos >= m_text.size()) {
            m_ok = false;
            return false;
        }
        if (m_text[m_pos] == '!') {
            ++m_pos;
            return !Factor();
        }
        if (m_text[m_pos] == '(') {
            ++m_pos;
            const bool v = Sum();
            if (m_pos >= m_text.size() || m_text[m_pos] != ')')
                m_ok = false;
            ++m_pos;
            return v;
        }
        std::string name;
        if (m_text[m_pos] == '<' || m_text[m_pos] == '>')
            name += m_text[m_pos++];
        while (m_pos < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[m_pos])))
            name += m_text[m_pos++];
        if (name.empty() || name == "<" || name == ">")
            m_ok = false;
        return m_value(name);
    }

    std::string m_text;
    std::function<bool(const std::string&)> m_value;
    size_t m_pos = 0;
    bool m_ok = true;
};

// The expression's value for every combination of n inputs named by `name`
// (bit i of the combination is input i), as a bit set.
unsigned TruthTable(const QString& expression, int n, std::function<std::string(int)> name)
{
    unsigned table = 0;
    bool allOk = true;
    for (unsigned combo = 0; combo < (1u << n); ++combo) {
        ExprReader reader(expression.toStdString(), [&](const std::string& v) {
            for (int i = 0; i < n; ++i)
                if (name(i) == v)
                    return bool(combo >> i & 1u);
            allOk = false;
            return false;
        });
        bool ok = false;
        if (reader.Eval(ok))
            table |= 1u << combo;
        allOk = allOk && ok;
    }
    EXPECT_TRUE(allOk) << "not an expression over the inputs: " << expression.toStdString();
    return table;
}

std::string Digit(int i) { return std::to_string(i); }

std::unique_ptr<CRule> MakeRule(int target, std::vector<std::pair<int, int>> conditions)
{
    auto rule = std::make_unique<CRule>();
    rule->SetTargetState(target);
    for (auto [input, state] : conditions)
        rule->SetNewAssoc(input, state);
    return rule;
}

// ---- the compiler driven as the Set Rule dialog drives it

struct AskedDialogue {
    std::vector<std::string> questions; // pattern of states, then "->" target
    QString expression;
    quint32 edgeCodes = 0xDEADBEEF;
};

std::string Describe(const CRule& rule)
{
    std::string s;
    for (int i = 0; i < rule.GetAssocCount(); ++i)
        s += std::to_string(rule.GetAssoc(i)->GetState());
    return s + "->" + std::to_string(rule.GetTargetState());
}

// Runs the compiler over the rules; `answer` gives for the i-th question
// whether the user accepts it (Yes) or flips its output (No).
AskedDialogue RunAskedDialogue(std::vector<std::unique_ptr<CRule>>& rules, quint16 edgeMask,
                     std::function<bool(int)> answer, int limit = 40)
{
    QList<CRule*> list;
    for (auto& r : rules)
        list << r.get();
    CRuleCompiler compiler(list);
    compiler.Init(edgeMask);
    AskedDialogue d;
    for (int i = 0; i < limit; ++i) {
        CRule* q = compiler.NextQuestion();
        if (!q)
            break;
        d.questions.push_back(Describe(*q));
        if (!answer(i))
            q->SetTargetState(q->GetTargetState() == 1 ? 0 : q->GetTargetState() == 0 ? 1 : q->GetTargetState());
        rules.emplace_back(q);
        compiler.AddRule(q);
    }
    compiler.GetExpression(d.expression, &d.edgeCodes);
    return d;
}


// Dialogues worked through the search by hand: the all-ones question when
// few inputs are used, the partners of an idle input, the last idle input
// alone, the idle inputs as a question of their own, pairs of an idle and a
// used input, and the end of the search.
TEST(RuleQuestions, ThreeInputLevelDialogues)
{
    auto table3 = [](const QString& e) { return TruthTable(e, 3, Digit); };
    // Truth tables over (i2 i1 i0): bit i2 << 2 | i1 << 1 | i0.
    auto fn = [](std::function<bool(bool, bool, bool)> f) {
        unsigned t = 0;
        for (unsigned c = 0; c < 8; ++c)
            if (f(c & 1, c & 2, c & 4))
                t |= 1u << c;
        return t;
    };
    struct Case {
        std::vector<std::vector<std::pair<int, int>>> onRules;
        std::vector<bool> answers;
        std::vector<std::string> questions;
        unsigned table;
    };
    const Case cases[] = {
        {{{{0, 1}, {1, 0}, {2, 0}}}, {false}, {"111->1"}, fn([](bool a, bool b, bool c) { return a && !b && !c; })},
        {{{{0, 1}, {1, 0}, {2, 0}}}, {true, true, true}, {"111->1", "010->1", "001->1"},
         fn([](bool a, bool b, bool c) { return a || b || c; })},
        {{{{0, 1}, {1, 1}, {2, 0}}}, {}, {}, fn([](bool a, bool b, bool c) { return a && b && !c; })},
        {{{{0, 1}, {1, 1}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}}}, {false, false}, {"011->1", "101->1"},
         fn([](bool a, bool b, bool) { return a && b; })},
        // An idle input with one partner of higher and one of equal activity.
        {{{{0, 1}, {1, 0}, {2, 1}}, {{0, 1}, {1, 0}, {2, 0}}, {{0, 0}, {1, 1}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}}},
         {false, false, false}, {"001->1", "011->1", "110->1"},
         fn([](bool a, bool b, bool c) { return (a && !b) || (!a && b && !c) || (a && b && c); })},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CRule>> rules;
        for (const auto& conds : c.onRules)
            rules.push_back(MakeRule(1, conds));
        AskedDialogue d = RunAskedDialogue(rules, 0, [&](int i) { return i < int(c.answers.size()) && c.answers[size_t(i)]; });
        EXPECT_EQ(d.questions, c.questions) << c.questions.size();
        EXPECT_EQ(table3(d.expression), c.table) << d.expression.toStdString();
    }
}

TEST(RuleQuestions, FourInputLevelDialogues)
{
    auto table4 = [](const QString& e) { return TruthTable(e, 4, Digit); };
    auto fn = [](std::function<bool(bool, bool, bool, bool)> f) {
        unsigned t = 0;
        for (unsigned c = 0; c < 16; ++c)
            if (f(c & 1, c & 2, c & 4, c & 8))
                t |= 1u << c;
        return t;
    };
    struct Case {
        std::vector<bool> answers;
        std::vector<std::string> questions;
        unsigned table;
    };
    const Case cases[] = {
        {{false, false, false, false, false, false, false},
         {"0011->1", "1010->1", "0110->1", "1110->1", "1001->1", "0101->1", "1101->1"},
         fn([](bool a, bool b, bool c, bool d) { return a && b && !c && !d; })},
        {{true, false}, {"0011->1", "1111->1"},
         fn([](bool a, bool b, bool c, bool d) { return (a && b && !c && !d) || (!a && !b && c && d); })},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CRule>> rules;
        rules.push_back(MakeRule(1, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}));
        AskedDialogue d = RunAskedDialogue(rules, 0, [&](int i) { return i < int(c.answers.size()) && c.answers[size_t(i)]; });
        EXPECT_EQ(d.questions, c.questions);
        EXPECT_EQ(table4(d.expression), c.table) << d.expression.toStdString();
    }
}

TEST(RuleQuestions, EdgesOfOneInput)
{
    for (auto [state, code] : {std::pair{5, 1u}, std::pair{6, 2u}}) {
        std::vector<std::unique_ptr<CRule>> rules;
        rules.push_back(MakeRule(1, {{0, state}}));
        AskedDialogue d = RunAskedDialogue(rules, 0x1, [](int) { return true; });
        EXPECT_TRUE(d.questions.empty()) << state;
        EXPECT_EQ(d.expression, "0") << state;
        EXPECT_EQ(d.edgeCodes, code) << state;
    }
    // Both changes of input 0 alone turn the output on while input 1 is ON:
    // nothing to ask, and input 0 needs both edges.
    std::vector<std::unique_ptr<CRule>> rules;
    rules.push_back(MakeRule(1, {{0, 5}, {1, 1}}));
    rules.push_back(MakeRule(1, {{0, 6}, {1, 1}}));
    AskedDialogue d = RunAskedDialogue(rules, 0x1, [](int) { return true; });
    EXPECT_TRUE(d.questions.empty());
    EXPECT_EQ(TruthTable(d.expression, 2, Digit), 0b1000u) << d.expression.toStdString();
    EXPECT_EQ(d.edgeCodes, 0x0003u);
}

// Both inputs judged by their changes and one rule with both going OFF->ON:
// each input's change alone is asked about; the edge pass names the rising
// edges either way.
TEST(RuleQuestions, BothRisingTogether)
{
    for (bool yes : {true, false}) {
        std::vector<std::unique_ptr<CRule>> rules;
        rules.push_back(MakeRule(1, {{0, 5}, {1, 5}}));
        AskedDialogue d = RunAskedDialogue(rules, 0x3, [yes](int) { return yes; });
        EXPECT_EQ(d.questions, (std::vector<std::string>{"50->1", "05->1"})) << yes;
        // Truth table over (i1 i0): OR when both were kept, AND when refused.
        EXPECT_EQ(TruthTable(d.expression, 2, Digit), yes ? 0b1110u : 0b1000u) << d.expression.toStdString();
        EXPECT_EQ(d.edgeCodes, 0x0101u) << yes;
    }
}

} // namespace rulequestions_check
