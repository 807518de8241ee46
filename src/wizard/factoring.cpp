// Factoring of the minimised sum of products: the literal found in most
// products is taken out as a common factor, (rest+rest)*literal, first at the
// top level and then inside every group this makes; literals that occur in
// exactly the same products are taken out together; finally groups with the
// same contents in two places are merged into one term.
#include "wizard/logicminimizer.h"

#include "wizard/patternindex.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>

namespace {

struct Pair {
    int lower;
    int higher;
};

// A product with no literal left once the factor is taken out was the factor
// alone: the factor absorbs the whole group.
bool hasNoLiteral(const std::string& pattern)
{
    return pattern.find_first_of("01") == std::string::npos;
}

std::string joined(const std::vector<std::string>& parts, char sep)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += sep;
        out += parts[i];
    }
    return out;
}

// The span of a factor written right after a group's ')': up to the next '+',
// '(' or ')', or to the end.
size_t factorEnd(const std::string& text, size_t from)
{
    const size_t end = text.find_first_of("+()", from);
    return end == std::string::npos ? text.size() : end;
}

// Removes text[start, end) together with one '+': the one before it when there
// is one, else the one after it.
void removeTerm(std::string& text, size_t start, size_t end)
{
    if (start > 0 && text[start - 1] == '+')
        --start;
    else if (end < text.size() && text[end] == '+')
        ++end;
    text.erase(start, end - start);
}

// Drops the '+' that a sum built term by term leaves in front of its first term.
void dropLeadingPlus(std::string& text)
{
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
}

// For every literal (3 per variable: the variable, its negation and a third
// that no product uses), the positions of the products that hold it, in
// product order.
class ProductTable {
public:
    // The lists stand one after the other in one array: counted first, then
    // filled, so a table costs two allocations however many lists it has.
    ProductTable(const std::vector<std::string>& patterns, int n) : m_start(size_t(3 * n) + 1, 0)
    {
        auto literalAt = [n](const std::string& p, size_t j) {
            return j < size_t(n) && p[j] == '1' ? int(3 * j) : j < size_t(n) && p[j] == '0' ? int(3 * j + 1) : -1;
        };
        for (const std::string& p : patterns)
            for (size_t j = 0; j < p.size(); ++j)
                if (const int literal = literalAt(p, j); literal >= 0)
                    ++m_start[size_t(literal) + 1];
        for (size_t l = 1; l < m_start.size(); ++l)
            m_start[l] += m_start[l - 1];
        m_products.resize(m_start.back());
        std::vector<size_t> next(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < patterns.size(); ++i)
            for (size_t j = 0; j < patterns[i].size(); ++j)
                if (const int literal = literalAt(patterns[i], j); literal >= 0)
                    m_products[next[size_t(literal)]++] = i;
    }
    int literals() const { return int(m_start.size()) - 1; }
    std::span<const size_t> members(int literal) const
    {
        return {m_products.data() + m_start[size_t(literal)], m_start[size_t(literal) + 1] - m_start[size_t(literal)]};
    }
    bool sameMembers(int a, int b) const
    {
        const auto x = members(a), y = members(b);
        return std::equal(x.begin(), x.end(), y.begin(), y.end());
    }
    bool shareAProduct(int a, int b) const
    {
        const auto x = members(a);
        const auto y = members(b);
        return std::any_of(x.begin(), x.end(), [&](size_t i) { return std::binary_search(y.begin(), y.end(), i); });
    }
    size_t products() const
    {
        size_t most = 0;
        for (int l = 0; l < literals(); ++l)
            if (const auto m = members(l); !m.empty())
                most = std::max(most, m.back() + 1);
        return most;
    }

private:
    std::vector<size_t> m_start; // list l is m_products[m_start[l], m_start[l + 1])
    std::vector<size_t> m_products;
};

// The lists of a table as products are withdrawn from them: each product
// keeps one bit per literal list that still holds it, so whether a list
// still holds a product is answered at once. Equal products always stand in
// the same lists, so working on positions gives what working on the texts
// would.
class ProductLists {
public:
    explicit ProductLists(const ProductTable& table) : m_table(table), m_in(table.products(), 0)
    {
        for (int literal = 0; literal < table.literals(); ++literal)
            for (size_t i : memberList(literal))
                m_in[i] |= bit(literal);
    }
    // The products of `literal` leave every other list.
    void withdrawFromOthers(int literal)
    {
        for (size_t i : memberList(literal))
            if (m_in[i] & bit(literal))
                m_in[i] = bit(literal);
    }
    void clear(int literal)
    {
        for (size_t i : memberList(literal))
            m_in[i] &= ~bit(literal);
    }
    std::vector<size_t> present(int literal) const
    {
        std::vector<size_t> out;
        for (size_t i : memberList(literal))
            if (m_in[i] & bit(literal))
                out.push_back(i);
        return out;
    }

private:
    static_assert(3 * CLogicMinimizer::kMaxVariables <= 64, "one bit per literal list");
    static std::uint64_t bit(int literal) { return std::uint64_t(1) << literal; }
    std::span<const size_t> memberList(int literal) const { return m_table.members(literal); }

    const ProductTable& m_table;
    std::vector<std::uint64_t> m_in;
};

// Answers whether a text holds a product without searching the text: the
// text is kept as its runs of pattern characters (the stretches between
// '+', '(', ')' and '/'). A product of a pattern's width is in the text when
// it is one of these runs or inside a longer one; anything else is looked for
// in the whole text, which the caller builds only then.
class TextTerms {
public:
    explicit TextTerms(int width) : m_width(size_t(width)) {}

    void add(std::string_view text)
    {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of(kSeparators, start);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string_view run = text.substr(start, end - start);
            if (run.size() == m_width)
                m_runs.mfb_Add(run, m_added++);
            else if (run.size() > m_width)
                m_longer.push_back(run);
            start = end + 1;
        }
    }

    template <typename WholeText>
    bool contains(const std::string& product, WholeText wholeText) const
    {
        if (product.size() != m_width || product.find_first_of(kSeparators) != std::string::npos)
            return wholeText().find(product) != std::string::npos;
        if (m_runs.mfb_Contains(product))
            return true;
        return std::any_of(m_longer.begin(), m_longer.end(),
                           [&](std::string_view run) { return run.find(product) != std::string_view::npos; });
    }

private:
    static constexpr const char* kSeparators = "+()/";
    size_t m_width;
    CPatternIndex m_runs{64};
    int m_added = 0;
    std::vector<std::string_view> m_longer;
};

// The products put in front of a step's text, the newest first, each with its '+'.
std::string frontText(const std::vector<std::string>& patterns, const std::vector<size_t>& added)
{
    std::string out;
    for (size_t a = added.size(); a-- > 0;)
        out += patterns[added[a]] + "+";
    return out;
}

} // namespace

std::string CLogicMinimizer::LiteralFactor(int literal) const
{
    std::string f(size_t(m_n), '*');
    f[size_t(literal / 3)] = literal % 3 == 0 ? '1' : '0';
    return f;
}

std::vector<std::string> CLogicMinimizer::SplitPatterns(const std::string& content) const
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= content.size()) {
        size_t plus = content.find('+', start);
        if (plus == std::string::npos)
            plus = content.size();
        if (plus > start)
            out.push_back(content.substr(start, plus - start));
        start = plus + 1;
    }
    return out;
}

CLogicMinimizer::LiteralStep CLogicMinimizer::RunLiteralStep(const std::vector<std::string>& patterns,
                                                             const std::string& after) const
{
    LiteralStep step;
    const int literals = 3 * m_n;
    const ProductTable table(patterns, m_n);

    // Choice: every list that reaches the running threshold is a candidate.
    std::vector<std::pair<size_t, int>> candidates;
    size_t threshold = 2;
    for (int i = 0; i < literals; ++i) {
        const size_t count = table.members(i).size();
        if (count >= threshold && threshold < 1000) {
            candidates.emplace_back(count, i);
            threshold = count;
        }
    }
    if (candidates.empty())
        return step;
    step.chosen = true;
    const size_t largest = candidates.back().first;
    std::vector<int> best{candidates.back().second};
    for (size_t c = 0; c + 1 < candidates.size(); ++c)
        if (candidates[c].first == largest)
            best.push_back(candidates[c].second);

    // Literals with the very same products are taken out together.
    std::vector<Pair> pairs;
    for (size_t b = 0; b < best.size(); ++b) {
        for (size_t c = b + 1; c < best.size();) {
            if (table.sameMembers(best[b], best[c])) {
                pairs.push_back({std::min(best[b], best[c]), std::max(best[b], best[c])});
                best.erase(best.begin() + std::ptrdiff_t(c));
            } else {
                ++c;
            }
        }
    }
    for (size_t p = 0; p < pairs.size(); ++p) {
        for (size_t q = p + 1; q < pairs.size();) {
            if (pairs[q].lower != pairs[p].lower && table.shareAProduct(pairs[p].lower, pairs[q].lower))
                pairs.erase(pairs.begin() + std::ptrdiff_t(q));
            else
                ++q;
        }
    }

    // Withdrawal: a product belongs to the first chosen literal that holds it.
    ProductLists lists(table);
    if (pairs.empty())
        for (int c : best)
            lists.withdrawFromOthers(c);
    else
        for (const Pair& p : pairs)
            lists.withdrawFromOthers(p.lower);

    std::string emitted;
    if (pairs.empty()) {
        const int x = best.front();
        std::vector<std::string> rest;
        bool absorbed = false;
        for (size_t i : lists.present(x)) {
            std::string p = patterns[i];
            p[size_t(x / 3)] = '*';
            absorbed = absorbed || hasNoLiteral(p);
            rest.push_back(std::move(p));
        }
        emitted = absorbed ? LiteralFactor(x) : "(" + joined(rest, '+') + ")" + LiteralFactor(x);
        lists.clear(x);
    } else {
        std::vector<std::string> runs;
        for (size_t r = 0; r < pairs.size();) {
            size_t end = r;
            while (end < pairs.size() && pairs[end].lower == pairs[r].lower)
                ++end;
            const int lower = pairs[r].lower;
            std::string factor = "/" + LiteralFactor(lower);
            for (size_t q = end; q-- > r;)
                factor += "/" + LiteralFactor(pairs[q].higher);
            std::vector<std::string> rest;
            bool absorbed = false;
            for (size_t i : lists.present(lower)) {
                std::string p = patterns[i];
                p[size_t(lower / 3)] = '*';
                for (size_t q = r; q < end; ++q)
                    p[size_t(pairs[q].higher / 3)] = '*';
                absorbed = absorbed || hasNoLiteral(p);
                rest.push_back(std::move(p));
            }
            runs.push_back(absorbed ? factor : "(" + joined(rest, '+') + ")" + factor);
            lists.clear(lower);
            r = end;
        }
        std::reverse(runs.begin(), runs.end());
        emitted = joined(runs, '+');
    }

    // The products not taken out go in front, newest first, each once and
    // only when the text does not hold it already.
    TextTerms written(m_n);
    written.add(emitted);
    written.add(after);
    std::vector<size_t> added;
    for (int k = 0; k < literals; ++k) {
        for (size_t i : lists.present(k)) {
            const std::string& p = patterns[i];
            if (!written.contains(p, [&] { return frontText(patterns, added) + emitted + after; })) {
                written.add(p);
                added.push_back(i);
            }
        }
    }
    step.text = frontText(patterns, added) + emitted + after;
    for (size_t a = added.size(); a-- > 0;)
        step.remaining.push_back(patterns[added[a]]);
    return step;
}

std::string CLogicMinimizer::FactorTopLevel(const std::vector<std::string>& cover) const
{
    std::string tail;
    std::vector<std::string> list = cover;
    for (;;) {
        LiteralStep step = RunLiteralStep(list, tail);
        if (!step.chosen)
            break;
        // step.text is the remaining products, then E, then the old tail.
        size_t prefix = 0;
        for (const std::string& p : step.remaining)
            prefix += p.size() + 1;
        tail = "+" + step.text.substr(prefix);
        list = std::move(step.remaining);
    }
    std::string text = joined(list, '+') + tail;
    dropLeadingPlus(text);
    return text;
}

std::string CLogicMinimizer::FactorInsideGroups(std::string text) const
{
    for (;;) {
        bool metGroup = false;
        bool lastChanged = false;
        size_t pos = 0;
        for (;;) {
            const size_t close = text.find(')', pos);
            if (close == std::string::npos)
                break;
            const size_t open = text.rfind('(', close);
            pos = close + 1;
            if (open == std::string::npos || text.find(')', open + 1) < close)
                continue; // not an innermost group
            metGroup = true;
            const std::string inner = FactorGroup(SplitPatterns(text.substr(open + 1, close - open - 1)));
            lastChanged = !inner.empty();
            if (lastChanged) {
                text.replace(open + 1, close - open - 1, inner);
                pos = open + 1 + inner.size() + 1;
            }
        }
        if (!metGroup || !lastChanged)
            break;
    }
    dropLeadingPlus(text);
    return text;
}

// Factors the products of one group again. The empty text means the group
// stays as it is.
std::string CLogicMinimizer::FactorGroup(const std::vector<std::string>& patterns) const
{
    std::string kept; // X: the groups taken out so far, each after a '+'
    std::vector<std::string> list = patterns;
    for (bool first = true;; first = false) {
        const LiteralStep step = RunLiteralStep(list, kept);
        if (!step.chosen) {
            if (first)
                return std::string();
            break;
        }
        const size_t open = step.text.find('(');
        if (open == std::string::npos) {
            if (first)
                return std::string(); // the first step absorbed its products
        }
        const std::string before = open == std::string::npos ? step.text : step.text.substr(0, open);
        std::string rest = open == std::string::npos ? std::string() : step.text.substr(open);
        // Before the group stand the remaining products, a literal factor that
        // absorbed its products (a product from now on), and factors of
        // literal pairs that absorbed theirs: those are no patterns and stay
        // terms of their own behind the products.
        list.clear();
        std::string pairTerms;
        for (const std::string& token : SplitPatterns(before)) {
            if (token.size() == size_t(m_n) && token.find('/') == std::string::npos)
                list.push_back(token);
            else
                pairTerms += "+" + token;
        }
        kept = pairTerms + (rest.empty() ? std::string() : "+" + rest);
    }
    std::string result = joined(list, '+') + kept;
    dropLeadingPlus(result);
    return result;
}

std::string CLogicMinimizer::MergeEqualGroups(std::string text) const
{
    struct Occurrence {
        size_t open;
        size_t close;
        size_t end; // end of its factor
        std::string group;
        std::string key;
        std::vector<std::string> patterns; // of the group, in order
    };

    // Matching parentheses, and for each '(' the '(' of the group around it.
    std::vector<size_t> match(text.size(), std::string::npos);
    std::vector<size_t> around(text.size(), std::string::npos);
    {
        std::vector<size_t> stack;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') {
                around[i] = stack.empty() ? std::string::npos : stack.back();
                stack.push_back(i);
            } else if (text[i] == ')' && !stack.empty()) {
                match[stack.back()] = i;
                match[i] = stack.back();
                stack.pop_back();
            }
        }
    }
    std::vector<Occurrence> occ;
    for (size_t close = 0; close < text.size(); ++close) {
        if (text[close] != ')' || match[close] == std::string::npos)
            continue;
        const size_t open = match[close];
        if (text.find_first_of("()", open + 1) != close)
            continue; // not innermost
        Occurrence o{open, close, factorEnd(text, close + 1), text.substr(open, close - open + 1), {}, {}};
        o.key = text.substr(close + 1, o.end - close - 1);
        o.patterns = SplitPatterns(o.group.substr(1, o.group.size() - 2));
        // Every enclosing group multiplies the occurrence with its factor.
        for (size_t e = around[open]; e != std::string::npos; e = around[e]) {
            const size_t eclose = match[e];
            if (eclose == std::string::npos)
                continue;
            const std::string factor = text.substr(eclose + 1, factorEnd(text, eclose + 1) - eclose - 1);
            if (factor.empty())
                continue;
            if (factor.front() != '/')
                o.key += '/';
            o.key += factor;
        }
        occ.push_back(std::move(o));
    }
    if (occ.size() < 2)
        return text;

    auto sameContents = [&](const Occurrence& a, const Occurrence& b) {
        if (a.group == b.group)
            return true;
        if (a.group.size() != b.group.size())
            return false;
        const auto& second = b.patterns;
        for (const std::string& p : a.patterns) {
            const bool found = std::any_of(second.begin(), second.end(), [&](const std::string& q) {
                if (q.size() != p.size())
                    return false;
                bool anyLiteral = false;
                for (size_t j = 0; j < p.size(); ++j) {
                    const bool pl = p[j] == '0' || p[j] == '1';
                    const bool ql = q[j] == '0' || q[j] == '1';
                    if (pl != ql || (pl && p[j] != q[j]))
                        return false;
                    anyLiteral = anyLiteral || pl;
                }
                return anyLiteral;
            });
            if (!found)
                return false;
        }
        return true;
    };

    std::vector<bool> merged(occ.size(), false);
    std::vector<std::vector<size_t>> partners(occ.size());
    for (size_t i = 0; i < occ.size(); ++i) {
        if (merged[i])
            continue;
        for (size_t j = i + 1; j < occ.size(); ++j) {
            if (!merged[j] && sameContents(occ[i], occ[j])) {
                merged[j] = true;
                partners[i].push_back(j);
            }
        }
        if (!partners[i].empty())
            merged[i] = true;
    }
    // Remove from the right so that earlier positions stay valid.
    for (size_t i = occ.size(); i-- > 0;)
        if (merged[i])
            removeTerm(text, occ[i].open, occ[i].end);
    for (size_t i = 0; i < occ.size(); ++i) {
        if (partners[i].empty())
            continue;
        std::string keys = occ[i].key;
        for (size_t j : partners[i])
            keys += "+" + occ[j].key;
        text += "+(" + keys + ")" + occ[i].group;
    }

    dropLeadingPlus(text);
    for (size_t empty = text.find("()"); empty != std::string::npos; empty = text.find("()")) {
        removeTerm(text, empty, factorEnd(text, empty + 2));
    }
    dropLeadingPlus(text);
    return text;
}
