// Factoring of the minimised sum of products: the literal found in most
// products is taken out as a common factor, (rest+rest)*literal, first at the
// top level and then inside every group this makes; literals that occur in
// exactly the same products are taken out together; finally groups with the
// same contents in two places are merged into one term.
#include "wizard/logicminimizer.h"

#include <algorithm>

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

void removeFirst(std::vector<std::string>& list, const std::string& p)
{
    const auto it = std::find(list.begin(), list.end(), p);
    if (it != list.end())
        list.erase(it);
}

bool shareAPattern(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return std::any_of(a.begin(), a.end(), [&](const std::string& p) {
        return std::find(b.begin(), b.end(), p) != b.end();
    });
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
    auto table = std::vector<std::vector<std::string>>(size_t(literals));
    for (const std::string& p : patterns) {
        for (size_t j = 0; j < p.size() && j < size_t(m_n); ++j) {
            if (p[j] == '1')
                table[3 * j].push_back(p);
            else if (p[j] == '0')
                table[3 * j + 1].push_back(p);
        }
    }

    // Choice: every list that reaches the running threshold is a candidate.
    std::vector<std::pair<size_t, int>> candidates;
    size_t threshold = 2;
    for (int i = 0; i < literals; ++i) {
        const size_t count = table[size_t(i)].size();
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
            if (table[size_t(best[b])] == table[size_t(best[c])]) {
                pairs.push_back({std::min(best[b], best[c]), std::max(best[b], best[c])});
                best.erase(best.begin() + std::ptrdiff_t(c));
            } else {
                ++c;
            }
        }
    }
    for (size_t p = 0; p < pairs.size(); ++p) {
        for (size_t q = p + 1; q < pairs.size();) {
            if (pairs[q].lower != pairs[p].lower
                && shareAPattern(table[size_t(pairs[p].lower)], table[size_t(pairs[q].lower)]))
                pairs.erase(pairs.begin() + std::ptrdiff_t(q));
            else
                ++q;
        }
    }

    // Withdrawal: a product belongs to the first chosen literal that holds it.
    std::vector<int> chosen;
    if (pairs.empty())
        chosen = best;
    else
        for (const Pair& p : pairs)
            chosen.push_back(p.lower);
    for (int c : chosen) {
        const std::vector<std::string> own = table[size_t(c)];
        for (const std::string& p : own)
            for (int k = 0; k < literals; ++k)
                if (k != c)
                    removeFirst(table[size_t(k)], p);
    }

    std::string emitted;
    if (pairs.empty()) {
        const int x = best.front();
        std::vector<std::string> rest;
        bool absorbed = false;
        for (std::string p : table[size_t(x)]) {
            p[size_t(x / 3)] = '*';
            absorbed = absorbed || hasNoLiteral(p);
            rest.push_back(std::move(p));
        }
        emitted = absorbed ? LiteralFactor(x) : "(" + joined(rest, '+') + ")" + LiteralFactor(x);
        table[size_t(x)].clear();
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
            for (std::string p : table[size_t(lower)]) {
                p[size_t(lower / 3)] = '*';
                for (size_t q = r; q < end; ++q)
                    p[size_t(pairs[q].higher / 3)] = '*';
                absorbed = absorbed || hasNoLiteral(p);
                rest.push_back(std::move(p));
            }
            runs.push_back(absorbed ? factor : "(" + joined(rest, '+') + ")" + factor);
            table[size_t(lower)].clear();
            r = end;
        }
        std::reverse(runs.begin(), runs.end());
        emitted = joined(runs, '+');
    }

    // The products not taken out go in front, newest first.
    step.text = emitted + after;
    for (const auto& list : table) {
        for (const std::string& p : list) {
            if (step.text.find(p) == std::string::npos) {
                step.text = p + "+" + step.text;
                step.remaining.insert(step.remaining.begin(), p);
            }
        }
    }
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
    };

    // Matching parentheses and the groups that enclose each position.
    std::vector<size_t> match(text.size(), std::string::npos);
    {
        std::vector<size_t> stack;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '(') {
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
        Occurrence o{open, close, factorEnd(text, close + 1), text.substr(open, close - open + 1), {}};
        o.key = text.substr(close + 1, o.end - close - 1);
        // Every enclosing group multiplies the occurrence with its factor.
        int depth = 0;
        for (size_t i = 0; i < open; ++i) {
            if (text[i] == '(')
                ++depth;
            else if (text[i] == ')')
                --depth;
        }
        std::vector<size_t> enclosing;
        for (size_t i = open, level = 0; i-- > 0 && enclosing.size() < size_t(depth);) {
            if (text[i] == ')')
                ++level;
            else if (text[i] == '(') {
                if (level == 0)
                    enclosing.push_back(i);
                else
                    --level;
            }
        }
        for (size_t e : enclosing) {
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
        const auto second = SplitPatterns(b.group.substr(1, b.group.size() - 2));
        for (const std::string& p : SplitPatterns(a.group.substr(1, a.group.size() - 2))) {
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
