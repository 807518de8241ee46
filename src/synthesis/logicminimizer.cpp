// Boolean minimiser: reading its input, merging terms into prime
// implicants, choosing a cover and writing the result with variable names.
// The factoring of the cover is in factoring.cpp.
#include "synthesis/logicminimizer.h"

#include "synthesis/patternindex.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <new>
#include <span>

namespace {

int countOnes(const std::string& pattern)
{
    return int(std::count(pattern.begin(), pattern.end(), '1'));
}

// The term's number: its '1' positions read as a binary number, the first
// character most significant.
unsigned onesValue(const std::string& pattern)
{
    unsigned value = 0;
    for (char c : pattern)
        value = (value << 1) | (c == '1' ? 1u : 0u);
    return value;
}

// Reads a decimal count the way the minimiser input's fields are written:
// leading blanks and a sign allowed, reading stops at the first non-digit.
long readCount(const std::string& field)
{
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i])))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    long value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > 1000000)
            break; // far beyond any valid count; the caller refuses it
    }
    return negative ? -value : value;
}

std::string lowered(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c != '0' && c != '1' && c != '-') // pattern characters have no case
            c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

QString CLogicMinimizer::Minimise(const QString& input, int mode)
{
    try {
        if (!ReadInput(input.toStdString()))
            return QString::fromLatin1(kFailure);
        MergeLevels();
        BuildChart();
        ChooseCover();
        if (m_alwaysTrue)
            return QString();
        const std::string patternForm = Factor();
        if (mode == 1)
            return QString::fromStdString(patternForm);
        return QString::fromStdString(NamedExpression(patternForm));
    } catch (const std::bad_alloc&) {
        return QString::fromLatin1(kFailure);
    }
}

// An input the rule compiler would never write (fewer than five
// fields, a variable count outside 1..15, names that do not match the count,
// terms that run past their field) is refused rather than guessed at.
bool CLogicMinimizer::ReadInput(const std::string& input)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() < 5) {
        const size_t colon = input.find(':', start);
        if (colon == std::string::npos)
            return false;
        fields.push_back(input.substr(start, colon - start));
        start = colon + 1;
    }
    m_name = fields[0];
    const long n = readCount(fields[1]);
    if (n < 1 || n > kMaxVariables)
        return false;
    m_n = int(n);

    const std::string& names = fields[2];
    size_t nameStart = 0;
    for (size_t slash = names.find('/'); slash != std::string::npos; slash = names.find('/', nameStart)) {
        m_variableNames.push_back(names.substr(nameStart, slash - nameStart));
        nameStart = slash + 1;
    }
    if (int(m_variableNames.size()) != m_n)
        return false;

    // Term i stands at position (n + 1) * i of its field, one for every '/'.
    const std::string& terms = fields[4];
    const size_t width = size_t(m_n) + 1;
    size_t i = 0;
    for (char c : terms) {
        if (c != '/')
            continue;
        const size_t at = width * i++;
        if (at + size_t(m_n) > terms.size())
            return false;
        std::string term = terms.substr(at, size_t(m_n));
        if (term.find('/') != std::string::npos)
            return false;
        m_inputTerms.push_back(std::move(term));
    }
    return true;
}

// Quine-McCluskey merging. Level 0 holds the input terms grouped by their
// number of '1' characters; each pass merges neighbouring groups of the newest
// level. Terms are numbered by their '1' positions, and two different terms
// that share those positions get numbers of their own, so that every input term
// keeps a chart entry of its own whatever its '0' and '-' positions are.
void CLogicMinimizer::MergeLevels()
{
    // The distinct terms as (number of their '1' positions, first place in
    // the input); every input term gets the number of its distinct term.
    CPatternIndex inputIndex(m_inputTerms.size());
    std::vector<std::pair<unsigned, int>> distinct;
    for (size_t i = 0; i < m_inputTerms.size(); ++i)
        if (inputIndex.mfb_Add(m_inputTerms[i], int(i)))
            distinct.emplace_back(onesValue(m_inputTerms[i]), int(i));
    std::stable_sort(distinct.begin(), distinct.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> termNumber(m_inputTerms.size());
    for (size_t k = 0; k < distinct.size(); ++k)
        inputIndex.mf_ForEqual(m_inputTerms[size_t(distinct[k].second)], [&](int i) { termNumber[size_t(i)] = int(k); });
    m_termCount = distinct.size();

    const size_t groups = size_t(m_n) + 1;
    m_levels.assign(1, Level(groups));
    for (size_t i = 0; i < m_inputTerms.size(); ++i) {
        const std::string& t = m_inputTerms[i];
        m_termPool.push_back(termNumber[i]);
        m_levels[0][size_t(countOnes(t))].push_back({t, m_termPool.size() - 1, 1, false});
    }

    // Kept from one pair of groups to the next, so that they allocate once.
    CPatternIndex upperIndex;
    std::deque<std::string> madeKeys;
    CPatternIndex made;
    std::vector<std::pair<int, int>> partners; // (upper index, position)
    std::string key;
    for (size_t level = 0;; ++level) {
        Level next(groups);
        bool mergedAny = false;
        Level& current = m_levels[level];
        for (size_t g = 0; g + 1 < groups; ++g) {
            Group& lower = current[g];
            Group& upper = current[g + 1];
            if (lower.empty() || upper.empty())
                continue;
            // An upper entry differs from a lower one in exactly one position
            // only where the lower has something other than '1' and the upper
            // has '1'; look those up instead of comparing every pair.
            upperIndex.mf_Clear(upper.size());
            for (size_t b = 0; b < upper.size(); ++b)
                upperIndex.mfb_Add(upper[b].pattern, int(b));
            // The patterns made so far, compared in lower case; a deque keeps
            // the texts the index looks at where they are.
            madeKeys.clear();
            made.mf_Clear(lower.size() * 2);
            for (Entry& a : lower) {
                partners.clear();
                key = a.pattern;
                for (int p = 0; p < m_n; ++p) {
                    const char c = key[size_t(p)];
                    if (c == '1')
                        continue;
                    key[size_t(p)] = '1';
                    upperIndex.mf_ForEqual(key, [&partners, p](int b) { partners.emplace_back(b, p); });
                    key[size_t(p)] = c;
                }
                std::sort(partners.begin(), partners.end());
                for (const auto& [b, p] : partners) {
                    Entry& other = upper[size_t(b)];
                    a.merged = true;
                    other.merged = true;
                    mergedAny = true;
                    std::string pattern = a.pattern;
                    pattern[size_t(p)] = '-';
                    std::string madeKey = lowered(pattern);
                    // A pattern made again from other terms is a duplicate:
                    // it goes with its term numbers, the first one stays.
                    if (!made.mfb_Contains(madeKey)) {
                        Entry e{pattern, m_termPool.size(), a.termsCount + other.termsCount, false};
                        for (const Entry* from : {&a, &other})
                            for (size_t k = 0; k < from->termsCount; ++k) {
                                const int term = m_termPool[from->termsAt + k];
                                m_termPool.push_back(term);
                            }
                        madeKeys.push_back(std::move(madeKey));
                        made.mfb_Add(madeKeys.back(), int(madeKeys.size()) - 1);
                        next[g].push_back(std::move(e));
                    }
                }
            }
        }
        if (!mergedAny)
            break;
        for (Group& g : m_levels[level])
            g.erase(std::remove_if(g.begin(), g.end(), [](const Entry& e) { return e.merged; }), g.end());
        m_levels.push_back(std::move(next));
    }
}

// What is left in the merge table are the prime implicants; each is listed
// under every input term it covers. Equal texts are one implicant, numbered
// in the order the table first holds them; the lists stand one after the
// other in one array, in table order.
void CLogicMinimizer::BuildChart()
{
    std::vector<const Entry*> entries;
    for (const Level& level : m_levels)
        for (const Group& group : level)
            for (const Entry& e : group) {
                if (std::all_of(e.pattern.begin(), e.pattern.end(), [](char c) { return c == '-'; }))
                    m_alwaysTrue = true;
                else
                    entries.push_back(&e);
            }
    CPatternIndex known(entries.size());
    std::vector<int> primeOf(entries.size());
    m_chartStart.assign(m_termCount + 1, 0);
    for (size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = *entries[k];
        if (known.mfb_Add(e.pattern, int(k))) {
            primeOf[k] = int(m_primes.size());
            m_primes.push_back(e.pattern);
        } else {
            primeOf[k] = primeOf[size_t(known.mfi_First(e.pattern))];
        }
        for (size_t k = 0; k < e.termsCount; ++k)
            ++m_chartStart[size_t(m_termPool[e.termsAt + k]) + 1];
    }
    for (size_t t = 1; t < m_chartStart.size(); ++t)
        m_chartStart[t] += m_chartStart[t - 1];
    m_chartPrimes.resize(m_chartStart.back());
    std::vector<size_t> next(m_chartStart.begin(), m_chartStart.end() - 1);
    for (size_t k = 0; k < entries.size(); ++k)
        for (size_t at = 0; at < entries[k]->termsCount; ++at)
            m_chartPrimes[next[size_t(m_termPool[entries[k]->termsAt + at])]++] = primeOf[k];
    m_levels.clear();
    m_termPool.clear();
}

// Essential implicants first, then terms whose implicant is already chosen,
// then a greedy pass over what is left.
void CLogicMinimizer::ChooseCover()
{
    std::vector<char> inCover(m_primes.size(), 0);
    auto add = [&](int prime) {
        if (!inCover[size_t(prime)]) {
            inCover[size_t(prime)] = 1;
            m_cover.push_back(m_primes[size_t(prime)]);
        }
    };
    auto list = [&](size_t t) {
        return std::span<const int>(m_chartPrimes.data() + m_chartStart[t], m_chartStart[t + 1] - m_chartStart[t]);
    };
    std::vector<char> settled(m_termCount, 0);
    for (size_t t = 0; t < m_termCount; ++t) {
        if (list(t).size() == 1) {
            add(list(t).front());
            settled[t] = 1;
        }
    }
    for (size_t t = 0; t < m_termCount; ++t) {
        const auto primes = list(t);
        if (!settled[t] && primes.size() >= 2
            && std::any_of(primes.begin(), primes.end(), [&](int p) { return inCover[size_t(p)] != 0; }))
            settled[t] = 1;
    }
    for (size_t t = 0; t < m_termCount; ++t) {
        if (settled[t])
            continue;
        const auto primes = list(t);
        const auto first = std::find_if(primes.begin(), primes.end(), [&](int p) { return inCover[size_t(p)] == 0; });
        if (first != primes.end())
            add(*first);
    }
    m_chartStart.clear();
    m_chartPrimes.clear();
}

std::string CLogicMinimizer::Factor()
{
    if (m_stages) {
        m_stages->cover.clear();
        for (const std::string& p : m_cover)
            m_stages->cover += QString::fromStdString(p) + '+';
    }
    if (m_cover.empty())
        return std::string();
    if (m_cover.size() == 1)
        return m_cover.front();
    std::string text = FactorTopLevel(m_cover);
    if (m_stages)
        m_stages->topLevel = QString::fromStdString(text);
    text = FactorInsideGroups(std::move(text));
    if (m_stages)
        m_stages->insideGroups = QString::fromStdString(text);
    text = MergeEqualGroups(std::move(text));
    if (m_stages)
        m_stages->merged = QString::fromStdString(text);
    return text;
}

std::string CLogicMinimizer::NamedExpression(const std::string& form) const
{
    std::string out;
    const size_t n = size_t(m_n);
    for (size_t i = 0; i < form.size();) {
        const char c = form[i];
        switch (c) {
        case '(':
            out += '(';
            ++i;
            break;
        case ')':
            out += ')';
            if (i + 1 < form.size())
                out += '*';
            ++i;
            break;
        case '+':
            if (!out.empty() && out.back() == '*')
                out.back() = '+';
            else
                out += '+';
            ++i;
            break;
        case '/':
            if (i > 0 && form[i - 1] != '(' && form[i - 1] != ')' && form[i - 1] != '+')
                out += '*';
            ++i;
            break;
        default: {
            const std::string pattern = form.substr(i, n);
            bool first = true;
            for (size_t j = 0; j < pattern.size(); ++j) {
                if (pattern[j] != '1' && pattern[j] != '0')
                    continue;
                if (!first)
                    out += '*';
                first = false;
                if (pattern[j] == '0')
                    out += '!';
                out += m_variableNames[j];
            }
            i += n;
            break;
        }
        }
    }
    return out;
}
