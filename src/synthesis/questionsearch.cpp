// The rule compiler's search for the next question: which undecided input
// combination is worth asking about, in level mode and in edge mode.
#include <algorithm>
#include <new>

#include "synthesis/rule.h"
#include "synthesis/rulecompiler.h"

namespace {

// '2' is a change from ON to OFF and '3' one from OFF to ON, as PatternChar writes them in edge
// mode; '0' and '1' are plain levels.
bool isEdgeChar(char c)
{
    return c == '2' || c == '3';
}

// A question with two or more edges and a level at the same time is never put.
bool acceptable(const std::string& p)
{
    // "331" has two edges and a level and is refused; "330" has no level and "301" only one edge,
    // so both pass.
    const auto edges = std::count_if(p.begin(), p.end(), isEdgeChar);
    return !(edges > 1 && std::count(p.begin(), p.end(), '1') > 0);
}

int bitCount(quint32 mask)
{
    return __builtin_popcount(mask);
}

} // namespace

// Returns a new rule that the caller owns, or null when there is nothing to ask. Each call first
// takes in the rules added since the last one (Analyse), then refreshes the used mask or the edge
// signature (PositiveMinimisation), which the two searches read; the order matters.
CRule* CRuleCompiler::NextQuestion()
{
    // ReleaseWorkingData empties the matrix, so this size test also ends the search once the
    // expression was made.
    if (mb_Failure || m_matrix.size() != size_t(mi_N * mi_N))
        return nullptr;
    try {
        if (!Analyse())
            return nullptr;
        PositiveMinimisation();
        // With no inputs the matrix test above passes, as both sizes are 0, so the empty case has
        // to be caught here.
        if (mb_Failure || mi_N == 0)
            return nullptr;
        return EdgeMode() ? EdgeSearch() : LevelSearch();
    } catch (const std::bad_alloc&) {
        // Fail sets mb_Failure, so every later call returns null at the first test.
        Fail();
        return nullptr;
    }
}

void CRuleCompiler::ClearQueues()
{
    for (CRuleInputInfo& in : m_inputs)
        in.Clear();
}

// Level mode. Each step either asks (and the search ends with its question),
// or gives nothing and the next step is tried. A step whose question rule
// cannot be made ends there too.
CRule* CRuleCompiler::LevelSearch()
{
    const int n = mi_N;
    // The copy outlives this call: ChooseStyle compares the on-rules with the used mask of the
    // last level search.
    mui_UsedMask = mui_CurrentUsedMask;
    // probe turns ON the used inputs that were never active alone in an on-rule. M(i, i) is
    // nonzero only after an on-rule in which input i was the single active one; such inputs stay
    // '0' here and are counted in aloneOn.
    std::string probe(size_t(n), '0');
    std::vector<int> idle;
    std::vector<int> used;
    int aloneOn = 0;
    for (int i = 0; i < n; ++i) {
        if (mui_UsedMask & Bit(i)) {
            used.push_back(i);
            if (M(i, i) == 0)
                probe[size_t(i)] = '1';
            else
                ++aloneOn;
        } else {
            idle.push_back(i);
        }
    }
    const std::string allOnes(size_t(n), '1');
    // mb_Asked is set before the rule is made, so it stays set even when MakeQuestion gives null.
    // It persists between calls and switches off the asking in steps 4 and 5.
    auto askOnce = [&](const std::string& p) -> CRule* {
        mb_Asked = true;
        return MakeQuestion(p);
    };
    // Column b of the matrix is nonzero off the diagonal when some on-rule had b active together
    // with another input.
    auto fedByOther = [&](int b) {
        for (int i = 0; i < n; ++i)
            if (i != b && M(i, b) != 0)
                return true;
        return false;
    };

    // 1. Exactly one idle input.
    if (idle.size() == 1) {
        // The lambda lets a question that cannot be made end the proposals of this step without
        // ending the whole search.
        const int u = idle.front();
        CRule* q = nullptr;
        if (fedByOther(u)) {
            q = [&]() -> CRule* {
                // When every other input is known to work alone, probe is all '0' and the pattern
                // has only u ON: with three inputs and u = 2 it is "001".
                if (aloneOn == n - 1) {
                    std::string p = probe;
                    p[size_t(u)] = '1';
                    if (!Decided(p))
                        return askOnce(p);
                }
                // With few on-rules, all inputs ON except one used input: for three inputs with 0
                // and 1 used, first "011", then "101".
                if (mi_OnRules < 3) {
                    for (int d : used) {
                        std::string p = allOnes;
                        p[size_t(d)] = '0';
                        if (!Decided(p))
                            return askOnce(p);
                    }
                }
                // The queue is filled only when every queue is empty, so candidates left from an
                // earlier call are used up first. The masks must be computed before, as
                // FillLevelQueue reads them.
                if (std::all_of(m_inputs.begin(), m_inputs.end(), [](const CRuleInputInfo& in) { return in.Size() == 0; })) {
                    ComputePartnerMasks();
                    FillLevelQueue(u);
                }
                return nullptr;
            }();
        }
        if (q)
            return q;
        // No on-rule ever had this input active, so the search stops here and the later steps are
        // not tried.
        if (m_inputs[size_t(u)].mui_Active == 0)
            return nullptr;
    }

    // 2. Queued candidates, one from each input in turn.
    if (std::any_of(m_inputs.begin(), m_inputs.end(), [](const CRuleInputInfo& in) { return in.Size() > 0; })) {
        // At most one candidate is taken from each input per call. A decided one is dropped and
        // the turn goes to the next input; kStop means that the input had none to give. A null
        // question leaves the loop, and step 3 follows.
        for (CRuleInputInfo& in : m_inputs) {
            const std::string p = in.Take();
            if (p != CRuleInputInfo::kStop && !Decided(p)) {
                if (CRule* q = MakeQuestion(p))
                    return q;
                break;
            }
        }
    }

    // 3. Everything ON was asked and answered OFF: nothing more to learn.
    if (mb_AllOnesAsked && std::find(m_onPatterns.begin(), m_onPatterns.end(), allOnes) == m_onPatterns.end())
        return nullptr;

    // 4. Fewer than half of the inputs are used.
    if (2 * int(used.size()) < n) {
        // The flag is set before asking, so that step 3 of a later call can tell an all-ON pattern
        // that was answered OFF from one that was never put.
        if (!mb_Asked && !Decided(allOnes)) {
            mb_AllOnesAsked = true;
            if (CRule* q = askOnce(allOnes))
                return q;
        } else {
            ClearQueues();
        }
    }

    // 5. Exactly half of the inputs idle: all of them ON.
    if (!mb_Asked) {
        std::string p(size_t(n), '0');
        for (int i : idle)
            p[size_t(i)] = '1';
        // The division rounds down: with five inputs two idle ones count as half. Four inputs with
        // 2 and 3 idle give "0011".
        if (!Decided(p) && int(idle.size()) == n / 2)
            if (CRule* q = askOnce(p))
                return q;
    }

    // 6. Every input used.
    if (used.size() == size_t(n)) {
        // This question bypasses askOnce, so it leaves mb_Asked as it was.
        if (!Decided(allOnes)) {
            if (CRule* q = MakeQuestion(allOnes))
                return q;
        } else {
            ClearQueues();
        }
    }

    // 7. Idle inputs that others are active with, added one by one.
    {
        // The pattern grows from one idle input to the next: from probe "1000" with 1 and 2 idle
        // it becomes "1100" and, if that is decided, "1110". A question that cannot be made ends
        // the step.
        std::string p = probe;
        for (int b : idle) {
            if (!fedByOther(b))
                continue;
            p[size_t(b)] = '1';
            if (!Decided(p)) {
                if (CRule* q = askOnce(p))
                    return q;
                break;
            }
        }
    }

    // 8. Each idle input with each used input, then with its partners.
    {
        // Returning from the lambda ends the step at the first undecided pattern, even if its
        // question is null; step 9 then follows.
        CRule* q = [&]() -> CRule* {
            for (int i : idle) {
                std::string p(size_t(n), '0');
                p[size_t(i)] = '1';
                for (int k : used) {
                    p[size_t(k)] = '1';
                    if (!Decided(p))
                        return askOnce(p);
                    // Switched back to OFF, so each pattern of this loop has exactly one idle and
                    // one used input ON.
                    p[size_t(k)] = '0';
                }
                // For each column k, r is the lowest input with a nonzero weight in it, possibly k
                // itself. Unlike the pairs above, these inputs stay ON: with i = 2 and only inputs
                // 0 and 1 weighted with each other, the patterns are "011" and then "111".
                for (int k = 0; k < n; ++k) {
                    int r = 0;
                    while (r < n && M(r, k) == 0)
                        ++r;
                    if (r == n)
                        continue;
                    p[size_t(r)] = '1';
                    if (!Decided(p))
                        return askOnce(p);
                }
            }
            return nullptr;
        }();
        if (q)
            return q;
    }

    // 9. Every used input ON.
    {
        // Differs from probe in that the used inputs that were active alone are ON as well.
        std::string p(size_t(n), '0');
        for (int i : used)
            p[size_t(i)] = '1';
        if (!Decided(p))
            if (CRule* q = askOnce(p))
                return q;
    }

    // Leaves the queues empty, which step 1 needs before it can fill them in a later call.
    ClearQueues();
    return nullptr;
}

// Sorts the partners of each input, those with a positive weight in its row, by their active
// counts: m_A takes the equally active, m_B the more active, and less active ones are left out.
// With counts 2, 2 and 3 and all weights positive, input 0 gets input 1 in m_A and input 2 in m_B.
// An input with a positive diagonal weight is in its own m_A.
void CRuleCompiler::ComputePartnerMasks()
{
    m_A.fill(0);
    m_B.fill(0);
    for (int i = 0; i < mi_N; ++i) {
        for (int j = 0; j < mi_N; ++j) {
            if (M(i, j) <= 0)
                continue;
            if (m_inputs[size_t(j)].mui_Active == m_inputs[size_t(i)].mui_Active)
                m_A[size_t(i)] |= Bit(j);
            else if (m_inputs[size_t(j)].mui_Active > m_inputs[size_t(i)].mui_Active)
                m_B[size_t(i)] |= Bit(j);
        }
    }
}

// Queues level patterns in which the idle input u is ON together with its partners.
// ComputePartnerMasks has to run first.
void CRuleCompiler::FillLevelQueue(int u)
{
    const int n = mi_N;
    auto pairWith = [&](int i) {
        std::string p(size_t(n), '0');
        p[size_t(u)] = '1';
        p[size_t(i)] = '1';
        return p;
    };
    CRuleInputInfo& queue = m_inputs[size_t(u)];
    if (bitCount(m_B[size_t(u)]) > 1) {
        for (int i = 0; i < n; ++i) {
            if (i == u)
                continue;
            std::string p(size_t(n), '0');
            p[size_t(u)] = '1';
            // A more active partner that has more active partners itself is replaced by those.
            // With u = 3, partners 0 and 1 in m_B[3] and only 1 in m_B[0], both i = 0 and i = 1
            // give "0101"; i = 2, being no partner, leaves u alone: "0001".
            if (m_B[size_t(u)] & Bit(i)) {
                if (m_B[size_t(i)] != 0) {
                    for (int j = 0; j < n; ++j)
                        if (m_B[size_t(i)] & Bit(j))
                            p[size_t(j)] = '1';
                } else {
                    p[size_t(i)] = '1';
                }
            }
            queue.Add(p);
        }
        for (int i = 0; i < n; ++i)
            if (i != u && (m_A[size_t(u)] & Bit(i)))
                queue.Add(pairWith(i));
    } else {
        // With at most one more active partner only the equally active ones are paired. When u is
        // in its own mask, pairWith(u) gives the pattern with u alone.
        for (int i = 0; i < n; ++i)
            if (m_A[size_t(u)] & Bit(i))
                queue.Add(pairWith(i));
    }
}

// Edge mode: the first pattern asked ends the search.
CRule* CRuleCompiler::EdgeSearch()
{
    const int n = mi_N;
    // probe carries the signature character of every input that the positive expression uses and
    // that was never active alone; the others stay '0'.
    std::string probe(size_t(n), '0');
    std::vector<int> unused; // L: inputs the positive expression leaves out but rules use
    int aloneOn = 0;
    for (int i = 0; i < n; ++i) {
        const char s = m_edgeSignature[size_t(i)];
        if (s == '1' || s == '2' || s == '3') {
            if (M(i, i) != 0)
                ++aloneOn;
            else
                probe[size_t(i)] = s;
        } else if (m_inputs[size_t(i)].mui_Active != 0) {
            unused.push_back(i);
        }
    }
    // Only an input seen changing in both directions can be unsettled: each direction must then
    // have occurred in an on-rule without another edge.
    auto settled = [](const CRuleInputInfo& in) {
        return !(in.mui_Rising && in.mui_Falling) || (in.mb_RisingAlone && in.mb_FallingAlone);
    };
    // The caller returns this result at once, null or not; after a null the leftover candidates
    // are dropped.
    auto ask = [&](const std::string& p) -> CRule* {
        CRule* q = MakeQuestion(p);
        if (!q)
            ClearQueues();
        return q;
    };
    auto byActive = [&](std::vector<int>& inputs) {
        // The least active inputs come first, and the stable sort keeps the input order among
        // equals.
        std::stable_sort(inputs.begin(), inputs.end(), [&](int a, int b) {
            return m_inputs[size_t(a)].mui_Active < m_inputs[size_t(b)].mui_Active;
        });
    };

    if (aloneOn == n && std::all_of(m_inputs.begin(), m_inputs.end(), settled))
        return nullptr;

    // Once SingleInputProposals has found equal edge counts, later calls neither clear nor rebuild
    // the queues here, so the candidates still waiting are taken one after another.
    if (!mb_EqualEdges) {
        ClearQueues();
        if (unused.size() == 1) {
            // Must come before FillEdgeQueue, because it may clear all queues before adding its
            // own patterns.
            SingleInputProposals(unused.front(), probe);
            ComputePartnerMasks();
            FillEdgeQueue(unused.front());
        } else if (unused.size() > 1) {
            ComputePartnerMasks();
            for (int x : unused)
                FillEdgeQueue(x);
        }
    }

    if (!unused.empty()) {
        byActive(unused);
        for (int x : unused) {
            for (std::string p = m_inputs[size_t(x)].Take(); p != CRuleInputInfo::kStop; p = m_inputs[size_t(x)].Take()) {
                if (Decided(p))
                    continue;
                // Inputs that were active alone in an on-rule are switched OFF, which can turn an
                // unacceptable pattern into an acceptable one: if input 0 is such an input, "133"
                // becomes "033". The result may be decided already, hence the second test.
                for (int k = 0; k < n; ++k)
                    if (M(k, k) != 0)
                        p[size_t(k)] = '0';
                if (!Decided(p) && acceptable(p))
                    return ask(p);
            }
        }
    } else {
        // Here the signature covers every active input, so each input gets candidates and is then
        // tried in the order of its active count.
        ComputePartnerMasks();
        for (int x = 0; x < n; ++x)
            FillEdgeQueue(x);
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[size_t(i)] = i;
        byActive(order);
        for (int a : order) {
            CRuleInputInfo& in = m_inputs[size_t(a)];
            // An input without any edge keeps needs at true; one with edges is skipped once each
            // direction it was seen with has occurred without another edge.
            bool needs = true;
            if (in.mui_Rising && in.mui_Falling)
                needs = !(in.mb_RisingAlone && in.mb_FallingAlone);
            else if (in.mui_Rising)
                needs = !in.mb_RisingAlone;
            else if (in.mui_Falling)
                needs = !in.mb_FallingAlone;
            if (!needs)
                continue;
            for (std::string p = in.Take(); p != CRuleInputInfo::kStop; p = in.Take()) {
                // The direction is marked as soon as the candidate is taken, even when it is then
                // skipped as decided or unacceptable. The flags outlast this call and also count
                // in Settled.
                if (M(a, a) != 0) {
                    if (p[size_t(a)] == '2')
                        in.mb_FallingAlone = true;
                    else if (p[size_t(a)] == '3')
                        in.mb_RisingAlone = true;
                }
                if (!Decided(p) && acceptable(p))
                    return ask(p);
            }
        }
    }
    ClearQueues();
    return nullptr;
}

// Per input, the edge pair a question starts from.
void CRuleCompiler::Baseline(std::string& first, std::string& second) const
{
    // Position by position, first and second become '3' and '2' for an input seen in both
    // directions, '3' and '0' for rising only, '2' and '0' for falling only, and '3' and '2' for
    // an enabled input without edges so far. Any other input is '0' in both, even if its level was
    // active.
    first.assign(size_t(mi_N), '0');
    second.assign(size_t(mi_N), '0');
    for (int i = 0; i < mi_N; ++i) {
        const CRuleInputInfo& in = m_inputs[size_t(i)];
        if (in.mui_Rising) {
            first[size_t(i)] = '3';
            second[size_t(i)] = in.mui_Falling ? '2' : '0';
        } else if (in.mui_Falling) {
            first[size_t(i)] = '2';
        } else if (in.mb_EdgeEnabled) {
            first[size_t(i)] = '3';
            second[size_t(i)] = '2';
        }
    }
}

// Gives whether marking made a second variant.
bool CRuleCompiler::MarkInput(int a, bool onlyWithoutEdges, std::string& first, std::string& second) const
{
    // Without edges so far the input gets '3' and '2' when its edges are enabled, else '1'. The
    // result is false in both cases, so the caller does not queue the second pattern on its
    // account.
    const CRuleInputInfo& in = m_inputs[size_t(a)];
    if (in.mui_Rising == 0 && in.mui_Falling == 0) {
        first[size_t(a)] = in.mb_EdgeEnabled ? '3' : '1';
        second[size_t(a)] = in.mb_EdgeEnabled ? '2' : '1';
        return false;
    }
    // Inputs with known edges keep what the strings already hold for them.
    if (onlyWithoutEdges)
        return false;
    // The more frequent direction goes into first, and a tie goes to rising: counts 2 and 1 give
    // '3' and '2', counts 1 and 3 give '2' and '3'. With a single direction second is left
    // untouched.
    if (in.mui_Rising >= in.mui_Falling) {
        first[size_t(a)] = '3';
        if (in.mui_Falling == 0)
            return false;
        second[size_t(a)] = '2';
        return true;
    }
    first[size_t(a)] = '2';
    if (in.mui_Rising == 0)
        return false;
    second[size_t(a)] = '3';
    return true;
}

// Builds edge candidates for x according to how many partners are more active than x. Each starts
// from Baseline, and only the variant of x itself decides whether the second pattern is queued.
// ComputePartnerMasks must have run.
void CRuleCompiler::FillEdgeQueue(int x)
{
    const int n = mi_N;
    const quint32 bx = m_B[size_t(x)];
    const quint32 ax = m_A[size_t(x)];
    std::string first;
    std::string second;
    const int j = bitCount(bx);
    if (j == 0) {
        Baseline(first, second);
        const bool variant = MarkInput(x, false, first, second);
        const bool xHasEdge = isEdgeChar(first[size_t(x)]);
        // All equally active partners are marked in the same pattern; if x has an edge, partners
        // with known edges keep their baseline.
        for (int i = 0; i < n; ++i)
            if (i != x && (ax & Bit(i)))
                MarkInput(i, xHasEdge, first, second);
        StoreEdgeCandidates(x, first, second, variant);
    } else if (j == 1) {
        // Starting from the baseline for each i keeps the equally active partners apart, one to a
        // pattern. An i that is no such partner gives x against the plain baseline.
        for (int i = 0; i < n; ++i) {
            Baseline(first, second);
            const bool variant = MarkInput(x, false, first, second);
            if (i != x && !(bx & Bit(i)) && (ax & Bit(i)))
                MarkInput(i, false, first, second);
            StoreEdgeCandidates(x, first, second, variant);
        }
    } else {
        Baseline(first, second);
        const bool variant = MarkInput(x, false, first, second);
        // All more active partners are collected in one pattern, and one with more active partners
        // of its own is replaced by those. Every k is more active than i and i more than x, so x
        // is never marked again.
        for (int i = 0; i < n; ++i) {
            if (!(bx & Bit(i)))
                continue;
            const quint32 bi = m_B[size_t(i)];
            if (bi != 0) {
                for (int k = 0; k < n; ++k)
                    if (bi & Bit(k))
                        MarkInput(k, true, first, second);
            } else {
                MarkInput(i, true, first, second);
            }
        }
        StoreEdgeCandidates(x, first, second, variant);
    }
}

// Queues the given patterns for x and adds combinations of a single edge with levels, which it
// also puts into the queues of the other inputs concerned.
void CRuleCompiler::StoreEdgeCandidates(int x, const std::string& first, const std::string& second, bool secondVariant)
{
    const int n = mi_N;
    CRuleInputInfo& qx = m_inputs[size_t(x)];
    qx.Add(first);
    if (secondVariant)
        qx.Add(second);
    auto levelOnly = [&](int i) {
        return m_inputs[size_t(i)].mui_Active != 0 && m_inputs[size_t(i)].mui_EdgeTotal == 0;
    };
    // A level input against every input with edges.
    if (levelOnly(x)) {
        // With x = 0 a level input and input 2 seen equally often in both directions, three inputs
        // give "103" and "102", each queued for both 0 and 2.
        for (int i = 0; i < n; ++i) {
            if (m_inputs[size_t(i)].mui_EdgeTotal == 0)
                continue;
            std::string f(size_t(n), '0');
            f[size_t(x)] = '1';
            std::string s = f;
            const bool v = MarkInput(i, false, f, s);
            qx.Add(f);
            m_inputs[size_t(i)].Add(f);
            if (v) {
                qx.Add(s);
                m_inputs[size_t(i)].Add(s);
            }
        }
    }
    // The edge of x with every level input ON.
    std::string p(size_t(n), '0');
    for (int i = 0; i < n; ++i)
        if (levelOnly(i))
            p[size_t(i)] = '1';
    // With inputs 0 and 1 as levels and x = 2 rising only, the pattern is "113", queued for all
    // three. If x counts as a level input itself, MarkInput replaces its '1' by the edge.
    if (isEdgeChar(first[size_t(x)])) {
        std::string f = p;
        std::string s = p;
        const bool v = MarkInput(x, false, f, s);
        qx.Add(f);
        if (v)
            qx.Add(s);
        for (int i = 0; i < n; ++i) {
            if (!levelOnly(i))
                continue;
            m_inputs[size_t(i)].Add(f);
            if (v)
                m_inputs[size_t(i)].Add(s);
        }
    }
}

// Proposes moving an edge of the positive expression to x, judged by the characters x has in the
// on-patterns.
void CRuleCompiler::SingleInputProposals(int x, const std::string& probe)
{
    bool off = false;
    bool notOff = false;
    int rising = 0;
    int falling = 0;
    for (const std::string& p : m_onPatterns) {
        const char c = p[size_t(x)];
        off = off || c == '0';
        notOff = notOff || c > '0';
        rising += c == '3';
        falling += c == '2';
    }
    std::string proposals;
    // More falling than rising edges, or none at all, leave the proposals empty. On a tie both
    // directions are proposed, and mb_EqualEdges is set even if the function returns just below.
    if (rising > falling) {
        proposals = "3";
    } else if (rising == falling && rising > 0) {
        proposals = "23";
        mb_EqualEdges = true;
    }
    // Goes on only if x was both OFF and not OFF among the on-patterns; otherwise the queues stay
    // as they are.
    if (!(off && notOff))
        return;
    ClearQueues();
    // Each edge in probe is switched OFF in turn while x takes the proposed one: probe "310" with
    // x = 2 and proposals "23" gives "012" and "013".
    for (int i = 0; i < mi_N; ++i) {
        if (i == x || !isEdgeChar(probe[size_t(i)]))
            continue;
        for (char c : proposals) {
            std::string p = probe;
            p[size_t(i)] = '0';
            p[size_t(x)] = c;
            m_inputs[size_t(x)].Add(p);
        }
    }
}

// A question rule for pattern p; null when the pattern's target family asks
// nothing for it.
CRule* CRuleCompiler::MakeQuestion(const std::string& p)
{
    // The target comes from the base target, which BuildTerms leaves at that of the last rule. For
    // base 0 or 1 the all-OFF pattern gets target 0 and so no question; a base target outside the
    // listed families also ends at 0.
    const bool allOff = p.find_first_not_of('0') == std::string::npos;
    int on = 0;
    int off = 0;
    switch (mi_BaseTarget) {
    case 0: case 1: on = 1; off = 0; break;
    case 17: case 33: on = 17; off = 33; break;
    case 18: case 34: on = 18; off = 34; break;
    case 19: case 35: on = 19; off = 35; break;
    default: on = 0; off = 0; break;
    }
    int target = on;
    if ((mi_BaseTarget == 0 || mi_BaseTarget == 1) && allOff)
        target = off;
    if (target == 0 || target == 34 || target == 35)
        return nullptr;
    try {
        // The unique_ptr frees the half-built rule if adding a condition throws; release() at the
        // end hands it to the caller.
        auto rule = std::make_unique<CRule>();
        rule->SetTargetState(target);
        const bool edge = EdgeMode();
        // Conditions are added for OFF inputs too and in the order of m_inputIndexes, because the
        // compiler reads rules by position and not by input number.
        for (size_t i = 0; i < p.size() && i < m_inputIndexes.size(); ++i) {
            int state = CRule::Off;
            if (p[i] == '1')
                state = CRule::On;
            else if (edge && p[i] == '2')
                state = CRule::OnToOff;
            else if (edge && p[i] == '3')
                state = CRule::OffToOn;
            rule->SetNewAssoc(m_inputIndexes[i], state);
        }
        // An edge-mode pattern made of levels only gets the other target of its family, 16 higher:
        // "110" in family 17 is asked with target 33.
        if (edge && p.find_first_of("23") == std::string::npos
            && (target == 17 || target == 18 || target == 19))
            rule->SetTargetState(target + 16);
        return rule.release();
    } catch (const std::bad_alloc&) {
        Fail();
        return nullptr;
    }
}
