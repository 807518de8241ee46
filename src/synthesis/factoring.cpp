// Factoring of the minimised sum of products: the literal found in most
// products is taken out as a common factor, (rest+rest)*literal, first at the
// top level and then inside every group this makes; literals that occur in
// exactly the same products are taken out together; finally groups with the
// same contents in two places are merged into one term.
#include "synthesis/logicminimizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace {

struct Pair {
    int lower;
    int higher;
};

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

// Which literals each product holds, as one bit per literal (3 per variable:
// the variable, its negation and a third that no product uses), and how many
// products hold each literal. A table is filled again for every step and
// keeps its arrays, so a step allocates nothing here once they are large
// enough.
class ProductTable {
public:
    void fill(const std::vector<std::string>& patterns, int n)
    {
        m_masks.assign(patterns.size(), 0);
        m_counts.assign(size_t(3 * n), 0);
        for (size_t i = 0; i < patterns.size(); ++i) {
            const std::string& p = patterns[i];
            std::uint64_t mask = 0;
            for (size_t j = 0; j < std::min(p.size(), size_t(n)); ++j)
                mask |= std::uint64_t(p[j] == '1' ? 1 : p[j] == '0' ? 2 : 0) << (3 * j);
            m_masks[i] = mask;
            for (std::uint64_t rest = mask; rest; rest &= rest - 1)
                ++m_counts[size_t(std::countr_zero(rest))];
        }
    }
    int literals() const { return int(m_counts.size()); }
    size_t count(int literal) const { return m_counts[size_t(literal)]; }
    const std::vector<std::uint64_t>& masks() const { return m_masks; }
    bool sameMembers(int a, int b) const
    {
        const std::uint64_t both = bit(a) | bit(b);
        return std::all_of(m_masks.begin(), m_masks.end(),
                           [both](std::uint64_t m) { return (m & both) == 0 || (m & both) == both; });
    }
    bool shareAProduct(int a, int b) const
    {
        const std::uint64_t both = bit(a) | bit(b);
        return std::any_of(m_masks.begin(), m_masks.end(), [both](std::uint64_t m) { return (m & both) == both; });
    }
    static std::uint64_t bit(int literal) { return std::uint64_t(1) << literal; }

private:
    static_assert(3 * CLogicMinimizer::kMaxVariables <= 64, "one bit per literal");
    std::vector<std::uint64_t> m_masks; // of each product
    std::vector<size_t> m_counts;       // of each literal
};

// The literal lists of a table as products are withdrawn from them: each
// product keeps the bits of the lists that still hold it, so whether a list
// still holds a product is answered at once. Equal products always stand in
// the same lists, so working on positions gives what working on the texts
// would.
class ProductLists {
public:
    void fill(const ProductTable& table) { m_in = table.masks(); }
    // The products of `literal` leave every other list.
    void withdrawFromOthers(int literal)
    {
        const std::uint64_t b = ProductTable::bit(literal);
        for (std::uint64_t& in : m_in)
            if (in & b)
                in = b;
    }
    void clear(int literal)
    {
        for (std::uint64_t& in : m_in)
            in &= ~ProductTable::bit(literal);
    }
    // Calls `visit` with every product the list of `literal` still holds, in
    // product order.
    template <typename Visit>
    void forEachPresent(int literal, Visit visit) const
    {
        const std::uint64_t b = ProductTable::bit(literal);
        for (size_t i = 0; i < m_in.size(); ++i)
            if (m_in[i] & b)
                visit(i);
    }

    // Calls `visit` with every product a list still holds, in the order a
    // walk over the lists, literal by literal, meets each the first time.
    template <typename Visit>
    void forEachFirstMet(Visit visit)
    {
        m_start.assign(65, 0);
        for (std::uint64_t in : m_in)
            if (in)
                ++m_start[size_t(std::countr_zero(in)) + 1];
        for (size_t l = 1; l < m_start.size(); ++l)
            m_start[l] += m_start[l - 1];
        m_order.resize(m_start.back());
        for (size_t i = 0; i < m_in.size(); ++i)
            if (m_in[i])
                m_order[m_start[size_t(std::countr_zero(m_in[i]))]++] = i;
        for (size_t i : m_order)
            visit(i);
    }

private:
    std::vector<std::uint64_t> m_in;
    std::vector<size_t> m_start; // of each first list in m_order
    std::vector<size_t> m_order;
};

// A pattern character's two-bit code; -1 for any other character.
constexpr int codeOf(char c) { return c == '0' ? 0 : c == '1' ? 1 : c == '-' ? 2 : c == '*' ? 3 : -1; }

// Each character's two-bit code, or that it separates runs, or neither.
constexpr std::uint8_t kSeparator = 4;
constexpr std::uint8_t kOther = 5;
constexpr std::array<std::uint8_t, 256> kKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    kinds.fill(kOther);
    for (char c : {'0', '1', '-', '*'})
        kinds[std::uint8_t(c)] = std::uint8_t(codeOf(c));
    for (char c : {'+', '(', ')', '/'})
        kinds[std::uint8_t(c)] = kSeparator;
    return kinds;
}();

// Answers whether a text holds a product without searching the text: the
// text is kept as its runs of pattern characters (the stretches between
// '+', '(', ')' and '/'). A product of a pattern's width is in the text when
// it is one of these runs or inside a longer one. Runs of that width are kept
// as numbers, two bits a character, in a hash set that a new text empties by
// moving on to a new generation. Anything else is looked for in the whole
// text, which the caller builds only then.
class TextTerms {
public:
    void reset(int width)
    {
        m_width = size_t(width);
        m_longer.clear();
        m_keys.clear();
        if (m_slots.empty())
            m_slots.resize(64);
        if (++m_generation == 0) { // wrapped: forget every old stamp
            for (Slot& s : m_slots)
                s.generation = 0;
            m_generation = 1;
        }
    }

    void add(std::string_view text)
    {
        size_t start = 0;
        std::uint32_t key = 0;
        bool plain = true;
        for (size_t i = 0; i <= text.size(); ++i) {
            const std::uint8_t kind = i < text.size() ? kKinds[std::uint8_t(text[i])] : kSeparator;
            if (kind < kSeparator) {
                key = (key << 2) | kind;
            } else if (kind == kSeparator) {
                const size_t length = i - start;
                if (length == m_width && plain)
                    insert(key);
                else if (length > m_width)
                    m_longer.push_back(text.substr(start, length));
                start = i + 1;
                key = 0;
                plain = true;
            } else {
                plain = false;
            }
        }
    }

    template <typename WholeText>
    bool contains(const std::string& product, WholeText wholeText) const
    {
        std::uint32_t key = 0;
        if (product.size() != m_width || !encode(product, key))
            return wholeText().find(product) != std::string::npos;
        if (m_slots[find(key)].generation == m_generation)
            return true;
        return std::any_of(m_longer.begin(), m_longer.end(),
                           [&](std::string_view run) { return run.find(product) != std::string_view::npos; });
    }

private:
    struct Slot {
        std::uint32_t key = 0;
        std::uint32_t generation = 0;
    };


    // A text of pattern characters only, as its number; FALSE for any other.
    static bool encode(std::string_view text, std::uint32_t& key)
    {
        key = 0;
        for (char c : text) {
            const int code = codeOf(c);
            if (code < 0)
                return false;
            key = (key << 2) | std::uint32_t(code);
        }
        return true;
    }

    size_t find(std::uint32_t key) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = (key * 0x9E3779B1u) & mask;; i = (i + 1) & mask)
            if (m_slots[i].generation != m_generation || m_slots[i].key == key)
                return i;
    }

    void insert(std::uint32_t key)
    {
        Slot& slot = m_slots[find(key)];
        if (slot.generation == m_generation)
            return;
        slot = {key, m_generation};
        m_keys.push_back(key);
        if (m_keys.size() * 2 > m_slots.size())
            grow();
    }

    void grow()
    {
        m_slots.assign(m_slots.size() * 2, Slot{});
        m_generation = 1;
        for (std::uint32_t key : m_keys)
            m_slots[find(key)] = {key, m_generation};
    }

    size_t m_width = 0;
    std::vector<Slot> m_slots;
    std::uint32_t m_generation = 0;
    std::vector<std::uint32_t> m_keys; // of this generation, for growing
    std::vector<std::string_view> m_longer;
};

// What a literal step works in, kept from step to step on the thread: the
// factoring runs hundreds of steps per function, most of them on a handful
// of products, where allocating these anew would cost more than the work.
struct StepSpace {
    ProductTable table;
    ProductLists lists;
    TextTerms written;
    std::vector<std::pair<size_t, int>> candidates;
    std::vector<int> best;
    std::vector<size_t> added;
    std::vector<size_t> cleared;
    std::vector<std::string> runs;
};

// The products put in front of a step's text, the newest first, each with its '+'.
void appendFront(std::string& out, const std::vector<std::string>& patterns, const std::vector<size_t>& added)
{
    for (size_t a = added.size(); a-- > 0;) {
        out += patterns[added[a]];
        out += '+';
    }
}

// Appends the products the list of `literal` still holds, joined by '+',
// with the positions in `cleared` made absent. TRUE when one of them has no
// literal left: the factor absorbs the whole group.
bool appendRest(std::string& out, const std::vector<std::string>& patterns, const ProductLists& lists, int literal,
                const std::vector<size_t>& cleared)
{
    bool absorbed = false;
    bool first = true;
    lists.forEachPresent(literal, [&](size_t i) {
        if (!first)
            out += '+';
        first = false;
        const size_t at = out.size();
        out += patterns[i];
        for (size_t position : cleared)
            out[at + position] = '*';
        absorbed = absorbed || std::string_view(out).substr(at).find_first_of("01") == std::string_view::npos;
    });
    return absorbed;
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
    out.reserve(size_t(std::count(content.begin(), content.end(), '+')) + 1);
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
    thread_local StepSpace space;
    ProductTable& table = space.table;
    table.fill(patterns, m_n);

    // Choice: every list that reaches the running threshold is a candidate.
    auto& candidates = space.candidates;
    candidates.clear();
    size_t threshold = 2;
    for (int i = 0; i < literals; ++i) {
        const size_t count = table.count(i);
        if (count >= threshold && threshold < 1000) {
            candidates.emplace_back(count, i);
            threshold = count;
        }
    }
    if (candidates.empty())
        return step;
    step.chosen = true;
    const size_t largest = candidates.back().first;
    std::vector<int>& best = space.best;
    best.assign(1, candidates.back().second);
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
    ProductLists& lists = space.lists;
    lists.fill(table);
    if (pairs.empty())
        for (int c : best)
            lists.withdrawFromOthers(c);
    else
        for (const Pair& p : pairs)
            lists.withdrawFromOthers(p.lower);

    std::string emitted;
    std::vector<size_t>& cleared = space.cleared;
    if (pairs.empty()) {
        const int x = best.front();
        cleared.assign(1, size_t(x / 3));
        emitted += '(';
        const bool absorbed = appendRest(emitted, patterns, lists, x, cleared);
        if (absorbed)
            emitted = LiteralFactor(x);
        else
            emitted += ')' + LiteralFactor(x);
        lists.clear(x);
    } else {
        std::vector<std::string>& runs = space.runs;
        size_t made = 0;
        for (size_t r = 0; r < pairs.size();) {
            size_t end = r;
            while (end < pairs.size() && pairs[end].lower == pairs[r].lower)
                ++end;
            const int lower = pairs[r].lower;
            std::string factor = "/" + LiteralFactor(lower);
            for (size_t q = end; q-- > r;)
                factor += "/" + LiteralFactor(pairs[q].higher);
            cleared.assign(1, size_t(lower / 3));
            for (size_t q = r; q < end; ++q)
                cleared.push_back(size_t(pairs[q].higher / 3));
            if (made == runs.size())
                runs.emplace_back();
            std::string& run = runs[made++];
            run.assign(1, '(');
            if (appendRest(run, patterns, lists, lower, cleared))
                run = factor;
            else
                run += ')' + factor;
            lists.clear(lower);
            r = end;
        }
        for (size_t k = made; k-- > 0;) {
            emitted += runs[k];
            if (k)
                emitted += '+';
        }
    }

    // The products not taken out go in front, newest first, each once and
    // only when the text does not hold it already.
    // The text is indexed only when there is a product to look for: in most
    // groups every product was taken out.
    TextTerms& written = space.written;
    bool indexed = false;
    std::vector<size_t>& added = space.added;
    added.clear();
    auto wholeText = [&] {
        std::string text;
        appendFront(text, patterns, added);
        return text + emitted + after;
    };
    // Meeting a product again changes nothing: it is in the text by then.
    lists.forEachFirstMet([&](size_t i) {
        const std::string& p = patterns[i];
        if (!indexed) {
            written.reset(m_n);
            written.add(emitted);
            written.add(after);
            indexed = true;
        }
        if (!written.contains(p, wholeText)) {
            written.add(p);
            added.push_back(i);
        }
    });
    size_t frontSize = 0;
    for (size_t i : added)
        frontSize += patterns[i].size() + 1;
    step.text.reserve(frontSize + emitted.size() + after.size());
    appendFront(step.text, patterns, added);
    step.text += emitted;
    step.text += after;
    step.remaining.reserve(added.size());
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
    // A group that cannot be factored further is met again on every pass
    // after it; its contents are remembered instead of factored again.
    std::unordered_set<std::string> staying;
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
            std::string contents = text.substr(open + 1, close - open - 1);
            const std::string inner = staying.count(contents) ? std::string() : FactorGroup(SplitPatterns(contents));
            lastChanged = !inner.empty();
            if (!lastChanged)
                staying.insert(std::move(contents));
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
