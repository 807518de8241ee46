// The rule compiler and its question search: scripted dialogues with their
// questions, styles and final expressions, the co-activity weights, edge
// codes, and a property check against hidden truth tables.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <memory>
#include <set>

#include "synthesis/rule.h"
#include "synthesis/rulecompiler.h"

namespace {

// A rule as text: target, ':', one character per input 0, 1, ...:
// '0' OFF, '1' ON, 'r' OFF->ON, 'f' ON->OFF.
std::unique_ptr<CRule> ruleFrom(const std::string& text)
{
    auto rule = std::make_unique<CRule>();
    const size_t colon = text.find(':');
    rule->SetTargetState(std::stoi(text.substr(0, colon)));
    for (size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        const int state = c == '1' ? CRule::On : c == 'r' ? CRule::OffToOn : c == 'f' ? CRule::OnToOff : CRule::Off;
        rule->SetNewAssoc(int(i - colon - 1), state);
    }
    return rule;
}

std::string textOf(const CRule& rule)
{
    std::string out = std::to_string(rule.GetTargetState()) + ':';
    for (int i = 0; i < rule.GetAssocCount(); ++i) {
        switch (rule.GetAssoc(i)->GetState()) {
        case CRule::On: out += '1'; break;
        case CRule::OffToOn: out += 'r'; break;
        case CRule::OnToOff: out += 'f'; break;
        default: out += '0'; break;
        }
    }
    return out;
}

// The Set Rule dialog's side of the dialogue: its rule list, the compiler,
// and the answers ("Yes" keeps the proposed output, "No" flips it).
class Dialogue {
public:
    Dialogue(const std::vector<std::string>& rules, quint16 edgeMask)
    {
        QList<CRule*> given;
        for (const std::string& r : rules) {
            m_rules.push_back(ruleFrom(r));
            given << m_rules.back().get();
        }
        m_compiler = std::make_unique<CRuleCompiler>(given);
        m_compiler->Init(edgeMask);
    }

    // The next question as text, or "" when there is none.
    std::string ask()
    {
        m_question.reset(m_compiler->NextQuestion());
        return m_question ? textOf(*m_question) : std::string();
    }

    void answer(bool yes)
    {
        ASSERT_TRUE(m_question);
        if (!yes)
            m_question->SetTargetState(m_question->GetTargetState() == 1 ? 0 : m_question->GetTargetState() == 0 ? 1 : m_question->GetTargetState());
        m_compiler->AddRule(m_question.get());
        m_rules.push_back(std::move(m_question));
    }

    QString expression(quint32* codes)
    {
        QString e;
        m_compiler->GetExpression(e, codes);
        return e;
    }

    CRuleCompiler& compiler() { return *m_compiler; }
    const std::vector<std::unique_ptr<CRule>>& rules() const { return m_rules; }

private:
    std::vector<std::unique_ptr<CRule>> m_rules;
    std::unique_ptr<CRule> m_question;
    std::unique_ptr<CRuleCompiler> m_compiler;
};

// The expression's value for the inputs of a rule, each input ON when its
// state is not OFF. Names are input indexes.
bool evaluate(const QString& expression, const CRule& rule)
{
    const std::string text = expression.toStdString();
    size_t pos = 0;
    std::function<bool()> sum;
    std::function<bool()> factor = [&]() -> bool {
        if (text[pos] == '!') {
            ++pos;
            return !factor();
        }
        if (text[pos] == '(') {
            ++pos;
            const bool v = sum();
            EXPECT_EQ(text[pos], ')');
            ++pos;
            return v;
        }
        int index = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            index = index * 10 + (text[pos++] - '0');
        for (int i = 0; i < rule.GetAssocCount(); ++i)
            if (rule.GetAssoc(i)->GetInput() == index)
                return rule.GetAssoc(i)->GetState() != CRule::Off;
        ADD_FAILURE() << "no input " << index << " in " << text;
        return false;
    };
    auto product = [&]() {
        bool v = factor();
        while (pos < text.size() && text[pos] == '*') {
            ++pos;
            v = factor() && v;
        }
        return v;
    };
    sum = [&]() {
        bool v = product();
        while (pos < text.size() && text[pos] == '+') {
            ++pos;
            v = product() || v;
        }
        return v;
    };
    const bool v = sum();
    EXPECT_EQ(pos, text.size()) << text;
    return v;
}

struct Step {
    std::string question; // expected question, "" for none
    bool yes;
};

struct Script {
    const char* what;
    std::vector<std::string> rules;
    quint16 edgeMask;
    std::vector<Step> steps;
    const char* expression;
    quint32 edgeCodes; // expected in edge mode; level mode must leave them alone
};

} // namespace

TEST(RuleCompiler, ScriptedDialoguesAskInOrderAndGiveTheirExpressions)
{
    const quint32 untouched = 0xDEADBEEF;
    const std::vector<Script> scripts = {
        {"input 0 ON alone: exact style", {"1:10"}, 0, {}, "0*!1", untouched},
        {"both ON, one rule in four: exact style", {"1:11"}, 0, {}, "0*1", untouched},
        {"each alone ON, both ON answered OFF: exclusive or", {"1:10", "1:01"}, 0, {{"1:11", false}},
         "!0*1+0*!1", untouched},
        {"each alone ON, both ON kept: positive style", {"1:10", "1:01"}, 0, {{"1:11", true}}, "1+0", untouched},
        {"both OFF gives ON, all ON answered OFF", {"1:00"}, 0, {{"1:11", false}}, "!0*!1", untouched},
        {"no on-rule over two inputs: asks every input ON", {"0:10"}, 0, {{"1:11", false}}, "0*1*!0*!1",
         untouched},
        {"no on-rule on a single input: no question", {"0:1"}, 0, {}, "0*!0", untouched},
        {"every combination ON: always true", {"1:00", "1:01", "1:10", "1:11"}, 0, {}, "0+1+!0+!1", untouched},
        {"edge on input 0, level on input 1", {"1:r1"}, 0x1, {}, "0*1", 0x00000001},
        {"both by edges, questions kept", {"1:r0"}, 0x3, {{"1:rr", true}, {"1:0r", true}}, "1+0", 0x00000101},
        {"both by edges, questions answered OFF", {"1:r0"}, 0x3, {{"1:rr", false}, {"1:0r", false}}, "0*!1",
         0x00000001},
        {"edge pass drops the term with both edges", {"1:r0", "1:rr", "1:0r"}, 0x3, {}, "1+0", 0x00000101},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.what);
        Dialogue d(s.rules, s.edgeMask);
        for (const Step& step : s.steps) {
            ASSERT_EQ(d.ask(), step.question);
            d.answer(step.yes);
        }
        EXPECT_EQ(d.ask(), "") << "no further question";
        quint32 codes = untouched;
        EXPECT_EQ(d.expression(&codes), QString::fromLatin1(s.expression));
        EXPECT_EQ(codes, s.edgeCodes);
    }
}

TEST(RuleCompiler, MinimiserInputsAndConstantTexts)
{
    {
        Dialogue d({"1:101", "1:011"}, 0);
        QStringList inputs;
        d.compiler().SetMinimiserInputRecorder(&inputs);
        d.ask();
        ASSERT_FALSE(inputs.isEmpty());
        EXPECT_EQ(inputs.front(), ":3:0/1/2/:2:1-1/-11/:");
    }
    {
        // The Set Rule dialog's rule map hands out its rules in map order:
        // keys 0 and 1 share a bucket, the newer first.
        const auto first = ruleFrom("1:101");
        const auto second = ruleFrom("1:011");
        kal::platform::WordObjectMap<CRule> map;
        map.SetAt(0, first.get());
        map.SetAt(1, second.get());
        CRuleCompiler compiler(map);
        QStringList inputs;
        compiler.SetMinimiserInputRecorder(&inputs);
        compiler.Init(0);
        delete compiler.NextQuestion();
        ASSERT_FALSE(inputs.isEmpty());
        EXPECT_EQ(inputs.front(), ":3:0/1/2/:2:-11/1-1/:");
    }
    {
        // Edge mode: three variables per input, the level, ON->OFF and OFF->ON.
        Dialogue d({"1:r1"}, 0x1);
        QStringList inputs;
        d.compiler().SetMinimiserInputRecorder(&inputs);
        EXPECT_EQ(d.ask(), "");
        quint32 codes = 0;
        d.expression(&codes);
        EXPECT_EQ(inputs, QStringList({":6:0/<0/>0/1/<1/>1/:1:--11--/:", ":6:0/<0/>0/1/<1/>1/:1:--11--/:",
                                      ":6:0/<0/>0/1/<1/>1/:1:--11--/:", ":2:0/1/:1:11/:"}));
    }
    const std::vector<std::string> allOff = {"0:000", "0:001", "0:010", "0:011", "0:100", "0:101", "0:110", "0:111"};
    std::vector<std::string> allOn = allOff;
    for (std::string& r : allOn)
        r[0] = '1';
    for (const auto& [rules, text] : {std::pair{allOff, "0*1*2*!0*!1*!2"}, std::pair{allOn, "0+1+2+!0+!1+!2"}}) {
        Dialogue d(rules, 0);
        EXPECT_EQ(d.ask(), "");
        EXPECT_EQ(d.expression(nullptr), text);
    }
}

TEST(RuleCompiler, CoActivityWeightsShareOneHundredAmongTheActiveInputs)
{
    struct Case {
        std::string rule;
        std::vector<std::tuple<int, int, int>> weights; // r, c, M[r][c]
    };
    const std::vector<Case> cases = {
        {"1:0100", {{1, 1, 100}, {0, 0, 0}, {0, 1, 0}}},
        {"1:1100", {{0, 1, 50}, {1, 0, 50}, {0, 0, 0}}},
        {"1:1110", {{0, 1, 33}, {1, 2, 33}, {2, 0, 33}}},
        {"1:1111", {{0, 3, 25}, {3, 2, 25}, {1, 1, 0}}},
        {"0:1111", {{0, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Dialogue d({c.rule}, 0);
        for (const auto& [r, col, w] : c.weights)
            EXPECT_EQ(d.compiler().Coactivity(r, col), w) << r << "," << col;
    }
    // An edge weighs double on the row of the first input of the pair.
    Dialogue edge({"1:r1"}, 0x1);
    EXPECT_EQ(edge.compiler().Coactivity(0, 1), 100);
    EXPECT_EQ(edge.compiler().Coactivity(1, 0), 50);
}

TEST(RuleCompiler, EdgesOfTheGivenOnRulesReadOnAfterTheExpression)
{
    // Rules given at the start and answered questions alike; the off-rule is
    // not read by the last pass.
    Dialogue d({"1:r0", "0:rr"}, 0x3);
    while (!d.ask().empty())
        d.answer(true);
    ASSERT_GT(d.rules().size(), 2u) << "no question answered";
    quint32 codes = 0;
    d.expression(&codes);
    EXPECT_EQ(textOf(*d.rules()[0]), "1:10");
    EXPECT_EQ(textOf(*d.rules()[1]), "0:rr");
    for (const auto& r : d.rules())
        if (CRuleCompiler::IsOnTarget(r->GetTargetState())) {
            EXPECT_EQ(textOf(*r).find_first_of("rf"), std::string::npos) << textOf(*r);
        }
}

TEST(RuleCompiler, PositiveStyleNeverSwitchesOnWhereTheUserSaidOff)
{
    // Each input alone ON and all ON give ON, two ON gives OFF. The positive
    // terms make "2+1+0", which is ON for inputs 0 and 1 ON although the user
    // set that combination OFF: the exact terms must be used.
    Dialogue d({"1:100", "1:010", "1:001", "1:111", "0:110"}, 0);
    while (!d.ask().empty())
        d.answer(true);
    const QString e = d.expression(nullptr);
    EXPECT_NE(e, "2+1+0");
    for (const auto& r : d.rules())
        EXPECT_EQ(evaluate(e, *r), CRuleCompiler::IsOnTarget(r->GetTargetState())) << textOf(*r) << " " << e.toStdString();
}

TEST(RuleCompiler, FailedCompilerAsksNothingAndGivesAlwaysFalse)
{
    // Eleven inputs: more than the compiler's tables hold.
    Dialogue d({"1:10000000000"}, 0);
    EXPECT_TRUE(d.compiler().Failed());
    EXPECT_EQ(d.ask(), "");
    EXPECT_EQ(d.expression(nullptr), "0*1*2*3*4*5*6*7*8*9*10*!0*!1*!2*!3*!4*!5*!6*!7*!8*!9*!10");

    Dialogue none({}, 0);
    EXPECT_EQ(none.ask(), "");
    EXPECT_EQ(none.expression(nullptr), "");

    // Six inputs by their edges need 18 variables, more than the minimiser
    // takes: no question, and the always-false text.
    Dialogue wide({"1:r00000"}, 0x3F);
    EXPECT_EQ(wide.ask(), "");
    EXPECT_EQ(wide.expression(nullptr), "0*1*2*3*4*5*!0*!1*!2*!3*!4*!5");
}

TEST(RuleCompiler, RulesOfUnequalLengthAreReadWithoutHarm)
{
    // The dialog never mixes rule shapes; a missing condition reads as OFF.
    Dialogue d({"1:10", "1:1", "0:011"}, 0);
    for (int i = 0; i < 10 && !d.ask().empty(); ++i)
        d.answer(false);
    const QString e = d.expression(nullptr);
    EXPECT_FALSE(e.isEmpty());
}

TEST(RuleCompiler, FinalExpressionAgreesWithEveryRuleOfRandomDialogues)
{
    QRandomGenerator random(7121);
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + int(random.bounded(4));
        const bool edgeMode = random.bounded(2) == 1;
        const quint16 edgeMask = edgeMode ? quint16(1 + random.bounded((1u << n) - 1)) : 0;
        // The hidden truth table, over the inputs' levels (an edge is ON).
        const quint32 table = random.generate();
        auto wanted = [&](const CRule& r) {
            unsigned index = 0;
            for (int i = 0; i < n; ++i)
                index = (index << 1) | (r.GetAssoc(i)->GetState() != CRule::Off ? 1u : 0u);
            return ((table >> index) & 1u) != 0;
        };
        // Rules as the Set Rule dialog makes them: an input judged by its
        // changes is OFF, OFF->ON or ON->OFF; one judged by its level OFF or ON.
        std::vector<std::string> texts;
        const int given = 1 + int(random.bounded(1u << n));
        for (int t = 0; t < given; ++t) {
            std::string text;
            for (int i = 0; i < n; ++i) {
                const bool byEdge = (edgeMask >> i) & 1u;
                const int pick = int(random.bounded(byEdge ? 3 : 2));
                text += byEdge ? "0rf"[pick] : "01"[pick];
            }
            if (std::find_if(texts.begin(), texts.end(), [&](const std::string& s) { return s.substr(2) == text; }) != texts.end())
                continue;
            texts.push_back("0:" + text);
        }
        for (std::string& t : texts)
            t[0] = wanted(*ruleFrom(t)) ? '1' : '0';

        std::string trace;
        for (const std::string& t : texts)
            trace += t + " ";
        SCOPED_TRACE("mask " + std::to_string(edgeMask) + " rules " + trace);
        Dialogue d(texts, edgeMask);
        int questions = 0;
        for (std::string q = d.ask(); !q.empty(); q = d.ask()) {
            ASSERT_LT(++questions, 100) << "the dialogue does not end";
            const auto proposed = ruleFrom(q);
            for (const auto& r : d.rules())
                ASSERT_FALSE(*r == *proposed) << "already decided: " << q;
            ASSERT_NE(q.find_first_not_of('0', 2), std::string::npos) << "all OFF proposed";
            d.answer(wanted(*proposed) == CRuleCompiler::IsOnTarget(proposed->GetTargetState()));
        }
        quint32 codes = 0;
        const QString e = d.expression(&codes);
        ASSERT_FALSE(e.isEmpty());
        for (const auto& r : d.rules())
            ASSERT_EQ(evaluate(e, *r), wanted(*r)) << textOf(*r) << " gives " << e.toStdString();
    }
}
