#pragma once
// Boolean minimiser: turns a sum of product terms over named variables into a
// short, factored expression for a Boolean-expression block.
//
// Everything is held as text, as the rule compiler reads the result back as
// text: patterns are strings of one character per variable ('1' the variable,
// '0' its negation, '-' or '*' absent). One object serves one Minimise call.
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class CLogicMinimizer {
public:
    // Results that are not an expression.
    static constexpr const char* kFailure = "FALSE";
    // The largest number of variables an input may name.
    static constexpr int kMaxVariables = 15;

    CLogicMinimizer() = default;
    CLogicMinimizer(const CLogicMinimizer&) = delete;
    CLogicMinimizer& operator=(const CLogicMinimizer&) = delete;

    // input: "name:n:var1/.../varN/:k:term1/.../termK/:". Mode 1 gives the
    // factored expression in pattern form, any other mode the named
    // expression. "FALSE" on failure (also for a malformed input);
    // the empty text when the function is always true or has no term.
    QString Minimise(const QString& input, int mode);

    // The texts between the factoring stages, for checking a factoring step
    // by step: the cover ("p+p+...+"), the text after the top-level
    // factoring, after the factoring inside groups, and after merging groups.
    struct Stages {
        QString cover;
        QString topLevel;
        QString insideGroups;
        QString merged;
    };
    void SetStageRecorder(Stages* stages) { m_stages = stages; }

private:
    // One entry of the merge table: a pattern and the input terms it covers.
    struct Entry {
        std::string pattern;
        size_t termsAt = 0; // its input terms: m_termPool[termsAt, termsAt + termsCount)
        size_t termsCount = 0;
        bool merged = false;
    };
    using Group = std::vector<Entry>;
    using Level = std::vector<Group>;

    // Result of one literal step of the factoring.
    struct LiteralStep {
        bool chosen = false;
        std::string text;                   // remaining patterns + E + what followed
        std::vector<std::string> remaining; // in the order they stand in text
    };

    bool ReadInput(const std::string& input);
    void MergeLevels();
    void BuildChart();
    void ChooseCover();
    std::string Factor();
    std::string NamedExpression(const std::string& patternForm) const;

    // Factoring (factoring.cpp).
    LiteralStep RunLiteralStep(const std::vector<std::string>& patterns, const std::string& after) const;
    std::string FactorTopLevel(const std::vector<std::string>& cover) const;
    std::string FactorInsideGroups(std::string text) const;
    std::string FactorGroup(const std::vector<std::string>& patterns) const;
    std::string MergeEqualGroups(std::string text) const;
    std::string LiteralFactor(int literal) const;
    std::vector<std::string> SplitPatterns(const std::string& content) const;

    int m_n = 0;
    std::string m_name;
    std::vector<std::string> m_variableNames;
    std::vector<std::string> m_inputTerms;
    std::vector<Level> m_levels;
    std::vector<int> m_termPool; // the input terms of every entry, one run each
    size_t m_termCount = 0;              // distinct input terms
    std::vector<std::string> m_primes;   // prime implicants, each text once
    std::vector<size_t> m_chartStart;    // term t's primes: m_chartPrimes[m_chartStart[t], m_chartStart[t + 1])
    std::vector<int> m_chartPrimes;
    std::vector<std::string> m_cover;
    bool m_alwaysTrue = false;
    Stages* m_stages = nullptr;
};
