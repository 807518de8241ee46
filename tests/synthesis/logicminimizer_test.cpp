// The Boolean minimiser: worked examples in both result forms, malformed
// minimiser inputs, and a property check that the named result is the function
// it was given.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

#include "synthesis/logicminimizer.h"
#include "synthesis/patternindex.h"

namespace {

const QStringList kNames{"a", "b", "c", "d", "e", "f", "g", "h"};

// Builds the minimiser's input text: variable count, names, term count and terms, with a slash
// after each name and term. The terms 01 and 10 over two variables give ":2:a/b/:2:01/10/:".
// kNames limits n to 8.
QString inputFor(const QStringList& terms, int n)
{
    QString input = QStringLiteral(":%1:").arg(n);
    for (int i = 0; i < n; ++i)
        input += kNames[i] + '/';
    input += QStringLiteral(":%1:").arg(terms.size());
    for (const QString& t : terms)
        input += t + '/';
    return input + ':';
}

// Uses a new minimiser for each call, so no state carries over between inputs. Mode 0 gives the
// expression with variable names, mode 1 the one with position patterns.
QString minimise(const QString& input, int mode)
{
    CLogicMinimizer m;
    return m.Minimise(input, mode);
}

// Writes each number as an n-digit binary term, with the first variable in the highest bit: 5 with
// n = 4 becomes "0101", which is !a*b*!c*d. Numbers must be below 2^n, because a longer text isn't
// cut.
QStringList termsOfNumbers(std::initializer_list<int> numbers, int n)
{
    QStringList out;
    for (int v : numbers)
        out << QString::number(v, 2).rightJustified(n, '0');
    return out;
}

// One worked example: the terms over n variables and the result expected in each form. A null
// `pattern` leaves the pattern form unchecked.
struct Example {
    const char* what;
    QStringList terms;
    int n;
    const char* named;
    const char* pattern;
};

} // namespace

TEST(LogicMinimizer, WorkedExamplesGiveTheNamedAndThePatternForm)
{
    // All eight combinations of three variables reduce to a function without literals, whose text
    // is empty, the same as for no term at all.
    const QStringList allEight = termsOfNumbers({0, 1, 2, 3, 4, 5, 6, 7}, 3);
    const std::vector<Example> examples = {
        {"exclusive or", {"01", "10"}, 2, "!a*b+a*!b", "01+10"},
        {"common negated literal", {"001", "010"}, 3, "(!b*c+b*!c)*!a", "(*01+*10)0**"},
        {"merged terms in a group", {"000", "001", "010"}, 3, "(!b+!c)*!a", "(*0-+*-0)0**"},
        {"always true", allEight, 3, "", ""},
        {"no term", {}, 3, "", ""},
        {"single term, no factoring", {"1-0"}, 3, "a*!c", "1-0"},
        {"cover ordered by term number", {"1-1", "-11"}, 3, "(b+a)*c", "(-1*+1-*)**1"},
        {"literal absorbs a longer product", {"1--", "111"}, 3, "a", "1**"},
        {"pair of literals absorbs", {"11--", "1111"}, 4, "a*b", "/1***/*1**"},
        {"same term twice", {"11", "11"}, 2, "a*b", "11"},
        {"a duplicate merge keeps only the first entry's terms", {"100", "1-0", "101", "110"}, 3, "(!b+!c)*a", nullptr},
        {"no literal in two products", {"0011", "0111", "1011", "1100", "1101", "1110", "1111"}, 4, "c*d+a*b",
         "--11+11--"},
        {"pair, nested group and merged group", termsOfNumbers({1, 2, 4, 5, 6, 7, 8, 9, 10}, 4), 4,
         "!a*b+(a*!b)*!c+(c*!d+d*!c)*(!b+!a)", "01--+(10*-)**0*+(/**1*/***0+***1/**0*)(-0**+0-**)"},
        {"pair factor after a group", {"-010", "0-10"}, 4, "(!b+!a)*c*!d", "(-0**+0-**)/**1*/***0"},
        {"two runs of pairs in one step", termsOfNumbers({0, 5, 6, 7, 8, 11, 12}, 4), 4,
         "a*!b*c*d+(d+c)*!a*b+(!b+a)*!c*!d", nullptr},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.what);
        const QString input = inputFor(e.terms, e.n);
        EXPECT_EQ(minimise(input, 0), QString::fromLatin1(e.named));
        if (e.pattern) {
            EXPECT_EQ(minimise(input, 1), QString::fromLatin1(e.pattern));
        }
    }
}

TEST(LogicMinimizer, FactoringWalkThroughShowsEveryStage)
{
    CLogicMinimizer m;
    CLogicMinimizer::Stages stages;
    // The recorder has to be set before Minimise, which fills in the stages; `stages` must stay
    // alive during that call.
    m.SetStageRecorder(&stages);
    const QString named = m.Minimise(inputFor(termsOfNumbers({1, 2, 4, 5, 6, 7, 8, 9, 10}, 4), 4), 0);
    // The nine minterms are covered by six terms, each followed by '+'.
    EXPECT_EQ(stages.cover, "01--+0-01+0-10+100-+-001+-010+");
    // Factored-out positions become '*' inside a group. The terms 0-10 and -010 share c = 1 and d
    // = 0, so they turn into (-0**+0-**) times the two single literals.
    EXPECT_EQ(stages.topLevel, "01--+(-0**+0-**)/**1*/***0+(0-*1+10*-+-0*1)**0*");
    // The same step now works inside the last group: 0-*1 and -0*1 share d = 1, which moves behind
    // a nested group.
    EXPECT_EQ(stages.insideGroups, "01--+(-0**+0-**)/**1*/***0+(10*-+(0-**+-0**)***1)**0*");
    // The group (-0**+0-**) occurs with c*!d and with d*!c, so the two products join into one
    // product of two groups.
    EXPECT_EQ(stages.merged, "01--+(10*-)**0*+(/**1*/***0+***1/**0*)(-0**+0-**)");
    EXPECT_EQ(named, "!a*b+(a*!b)*!c+(c*!d+d*!c)*(!b+!a)");
}

TEST(LogicMinimizer, MalformedInputsGiveTheFailureResult)
{
    const std::vector<std::pair<const char*, QString>> cases = {
        {"fewer than five fields", QStringLiteral(":2:a/b/:1:")},
        {"no colon at all", QStringLiteral("nothing")},
        {"more names than variables", QStringLiteral(":2:a/b/c/:1:11/:")},
        {"fewer names than variables", QStringLiteral(":3:a/b/:1:111/:")},
        {"no variables", QStringLiteral(":0::1:/:")},
        {"negative variable count", QStringLiteral(":-2:a/b/:1:11/:")},
        {"sixteen variables", inputFor({}, 8).replace(":8:", ":16:")},
        {"term shorter than the variables", QStringLiteral(":3:a/b/c/:2:11/1/:")},
        {"term list runs past its field", QStringLiteral(":2:a/b/:2:11/0//:")},
    };
    for (const auto& [what, input] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(minimise(input, 0), "FALSE");
        EXPECT_EQ(minimise(input, 1), "FALSE");
    }
    // Leading blanks in a count and a name field ahead are fine.
    EXPECT_EQ(minimise(QStringLiteral("any name: 2:a/b/:1:10/:"), 0), "a*!b");
    // Zero terms are valid input: the result is empty, not the failure text.
    EXPECT_EQ(minimise(QStringLiteral(":2:a/b/:0::"), 0), "");
}

namespace {

// Evaluates a named expression over the variables a, b, c, ... with the bits
// of `values` (variable 0 in the highest of n bits).
class Evaluator {
public:
    // Keeps a read position that is never reset, so an object serves for one evaluate() call. Bit
    // n-1 of `values` belongs to variable a.
    Evaluator(const QString& text, int n, unsigned values) : m_text(text), m_n(n), m_values(values) {}

    // Parses and computes in one pass, descending from sum to product to factor so that '*' binds
    // tighter than '+'. `ok` becomes true if no part failed and the whole text was used up; text
    // left over, such as a stray ')', makes it false.
    bool evaluate(bool* ok)
    {
        const bool v = sum();
        *ok = m_ok && m_pos == m_text.size();
        return v;
    }

private:
    bool sum()
    {
        bool v = product();
        while (m_pos < m_text.size() && m_text[m_pos] == '+') {
            ++m_pos;
            // The call stands before `|| v` because it must run even when v is already true.
            // Short-circuiting would skip it and leave the position in the middle of the
            // expression.
            v = product() || v;
        }
        return v;
    }
    bool product()
    {
        bool v = factor();
        while (m_pos < m_text.size() && m_text[m_pos] == '*') {
            ++m_pos;
            // Same order as in sum(): the factor has to be read even when the product is already
            // false.
            v = factor() && v;
        }
        return v;
    }
    // Reads a negation, a bracketed sum or one variable letter. '!' applies to the next factor, so
    // it can negate a whole bracket too.
    bool factor()
    {
        if (m_pos >= m_text.size()) {
            m_ok = false;
            return false;
        }
        const QChar c = m_text[m_pos++];
        if (c == '!')
            return !factor();
        if (c == '(') {
            const bool v = sum();
            if (m_pos >= m_text.size() || m_text[m_pos] != ')')
                m_ok = false;
            ++m_pos;
            return v;
        }
        const int var = c.unicode() - 'a';
        if (var < 0 || var >= m_n) {
            m_ok = false;
            return false;
        }
        // Variable 0 is the highest of the n bits: with n = 3 and values = 4 (binary 100), a is
        // true while b and c are false.
        return (m_values >> (m_n - 1 - var)) & 1u;
    }

    QString m_text;
    int m_n;
    unsigned m_values;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Tells whether an input satisfies a term; a '-' accepts either bit. "1-0" holds for 6 (110) but
// not for 7 (111), where the last bit should be 0.
bool termHolds(const QString& term, unsigned values)
{
    const int n = int(term.size());
    for (int j = 0; j < n; ++j) {
        const bool bit = (values >> (n - 1 - j)) & 1u;
        if ((term[j] == '1' && !bit) || (term[j] == '0' && bit))
            return false;
    }
    return true;
}

} // namespace

TEST(LogicMinimizer, NamedResultIsTheFunctionOfItsTerms)
{
    // The fixed seed repeats the same functions in each run, so a failure can be reproduced.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 600; ++round) {
        const int n = 1 + int(random.bounded(8));
        // Some functions are sums of minterms, others mix in free variables,
        // so that different terms may share their '1' positions.
        const bool minterms = random.bounded(2) == 0;
        // Draws 0 to min(2^n, 40) terms: at most 2 for one variable, at most 40 from six variables
        // on. Terms are drawn independently, so duplicates occur.
        const int k = int(random.bounded(std::min(1 << n, 40) + 1));
        QStringList terms;
        for (int t = 0; t < k; ++t) {
            QString term;
            for (int j = 0; j < n; ++j) {
                const int r = int(random.bounded(10));
                term += minterms ? (r < 5 ? '0' : '1') : (r < 4 ? '0' : r < 8 ? '1' : '-');
            }
            terms << term;
        }
        const QString named = minimise(inputFor(terms, n), 0);
        SCOPED_TRACE(inputFor(terms, n).toStdString() + " -> " + named.toStdString());
        ASSERT_NE(named, "FALSE");
        // Tries all 2^n inputs, at most 256, and compares the expression with the original terms.
        for (unsigned values = 0; values < (1u << n); ++values) {
            const bool wanted = std::any_of(terms.begin(), terms.end(), [&](const QString& t) { return termHolds(t, values); });
            bool got;
            if (named.isEmpty()) {
                // Always true, or no term at all.
                got = !terms.isEmpty();
            } else {
                bool ok = false;
                got = Evaluator(named, n, values).evaluate(&ok);
                ASSERT_TRUE(ok) << "not an expression";
            }
            ASSERT_EQ(got, wanted) << "for input " << values;
        }
    }
}

// The index the merging and the factoring look patterns up in: equal texts
// come back in the order they were added, also after the table has grown
// well past its first size, and a text never added is not found.
TEST(PatternIndex, EqualTextsInTheirOrderAcrossGrowth)
{
    // The 300 texts have 97 different values: 0 to 8 occur four times, the others three times.
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back(std::to_string(i % 97) + "-1-0");
    CPatternIndex index(4);
    // mfb_Add returns true for a text that is new to the index, here the first 97, and false for a
    // repeat, which is still recorded.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(index.mfb_Add(texts[i], int(i)), i < 97) << i;
    // For key 41 the numbers must be 41, 138 and 235, and mfi_First must give the smallest, 41.
    for (int key : {0, 41, 96}) {
        std::vector<int> numbers;
        index.mf_ForEqual(std::to_string(key) + "-1-0", [&numbers](int n) { numbers.push_back(n); });
        std::vector<int> expected;
        for (int n = key; n < 300; n += 97)
            expected.push_back(n);
        EXPECT_EQ(numbers, expected) << key;
        EXPECT_EQ(index.mfi_First(std::to_string(key) + "-1-0"), key);
    }
    EXPECT_FALSE(index.mfb_Contains("97-1-0"));
    EXPECT_EQ(index.mfi_First("97-1-0"), -1);
    int visited = 0;
    index.mf_ForEqual("", [&visited](int) { ++visited; });
    EXPECT_EQ(visited, 0);

    // Cleared for reuse, it holds nothing and numbers anew.
    index.mf_Clear(2);
    EXPECT_FALSE(index.mfb_Contains(texts[0]));
    // The text was in the index before the clearing, so true shows that it counts as new again.
    EXPECT_TRUE(index.mfb_Add(texts[5], 0));
    EXPECT_FALSE(index.mfb_Add(texts[5], 1));
    std::vector<int> numbers;
    index.mf_ForEqual(texts[5], [&numbers](int n) { numbers.push_back(n); });
    EXPECT_EQ(numbers, (std::vector<int>{0, 1}));
}
