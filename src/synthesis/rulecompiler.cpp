// Rule compiler: reading the rules as patterns, the statistics of the
// on-rules (active and edge counts, co-activity matrix), the minimiser's terms
// and the final expression. The question search is in questionsearch.cpp.
#include "synthesis/rulecompiler.h"

#include <algorithm>
#include <functional>
#include <new>

#include <QStringList>

#include "synthesis/logicminimizer.h"
#include "synthesis/rule.h"

namespace {

// Tables of the compiler are sized for this many inputs.
constexpr int kMaxInputs = 10;

} // namespace

// Keeps the pointers, not copies, and skips null entries. The rules must stay alive while the
// compiler works, and CountEdgesAsOn changes their states.
CRuleCompiler::CRuleCompiler(const QList<CRule*>& rules)
{
    for (CRule* r : rules)
        if (r)
            m_rules.push_back(r);
}

CRuleCompiler::CRuleCompiler(kal::platform::WordObjectMap<CRule>& rules)
{
    for (const auto& entry : rules)
        if (entry.value)
            m_rules.push_back(entry.value);
}

CRuleCompiler::~CRuleCompiler() = default;

// Starts over with the rules held at this moment: the counters go back to 0, so that every rule is
// read again under the new edge mask.
void CRuleCompiler::Init(quint16 edgeMask)
{
    mui_EdgeMask = edgeMask;
    mi_Prepared = 0;
    mi_Analysed = 0;
    mb_AllOnesAsked = false;
    mb_Failure = false;
    m_matrix.clear();
    m_patterns.clear();
    m_onPatterns.clear();
    m_prototypes.clear();
    m_inputIndexes.clear();
    m_inputs.clear();
    try {
        if (!Prepare())
            return;
        // Prepare sets mi_N, and Analyse does nothing unless the matrix has mi_N * mi_N cells, so
        // the order of these steps is fixed.
        m_matrix.assign(size_t(mi_N * mi_N), 0);
        mi_OnRules = 0;
        mb_Asked = false;
        Analyse();
        mb_EqualEdges = false;
    } catch (const std::bad_alloc&) {
        Fail();
    }
}

// The rule is only stored; its pattern and statistics follow when Analyse next runs, as at the
// start of NextQuestion. After a failure nothing is taken.
void CRuleCompiler::AddRule(CRule* rule)
{
    if (!rule || mb_Failure)
        return;
    try {
        m_rules.push_back(rule);
    } catch (const std::bad_alloc&) {
        Fail();
    }
}

int CRuleCompiler::StateAt(const CRule& rule, int position) const
{
    // Every rule names the same inputs as the first; a shorter one reads as OFF.
    return position < rule.GetAssocCount() ? rule.GetAssoc(position)->GetState() : CRule::Off;
}

char CRuleCompiler::PatternChar(int state) const
{
    if (EdgeMode()) {
        switch (state) {
        case CRule::On: return '1';
        case CRule::OnToOff: return '2';
        case CRule::OffToOn: return '3';
        default: return '0';
        }
    }
    // Outside edge mode this is the first digit of the state code: an OffToOn state gives '5',
    // which still counts as active because it is above '0'.
    return std::to_string(state).front();
}

bool CRuleCompiler::Decided(const std::string& pattern) const
{
    // m_patterns holds the patterns of all rules read, whatever their target, so a combination
    // answered OFF is decided too.
    return std::find(m_patterns.begin(), m_patterns.end(), pattern) != m_patterns.end();
}

// Reads only the rules added since the last call. Pattern p always belongs to rule p, which
// Analyse relies on.
bool CRuleCompiler::Prepare()
{
    for (int r = mi_Prepared; r < int(m_rules.size()); ++r) {
        const CRule& rule = *m_rules[size_t(r)];
        // The first rule fixes the number and order of the inputs. Further conditions of a later
        // rule are ignored.
        if (r == 0) {
            mi_BaseTarget = rule.GetTargetState();
            mi_N = rule.GetAssocCount();
            if (mi_N > kMaxInputs) {
                // Still named, so the always-false text names every input.
                for (int i = 0; i < mi_N; ++i)
                    m_inputIndexes.push_back(rule.GetAssoc(i)->GetInput());
                // Fail leaves m_inputIndexes alone, so ConstantText can still use the names
                // collected above.
                Fail();
                return false;
            }
        }
        std::string pattern;
        for (int i = 0; i < mi_N; ++i) {
            // Full after the first rule, which has exactly mi_N conditions; later rules add
            // nothing here.
            if (int(m_prototypes.size()) < mi_N && i < rule.GetAssocCount()) {
                m_prototypes.push_back(rule.GetAssoc(i));
                m_inputIndexes.push_back(rule.GetAssoc(i)->GetInput());
            }
            pattern += PatternChar(StateAt(rule, i));
        }
        m_patterns.push_back(std::move(pattern));
    }
    mi_Prepared = int(m_rules.size());
    // Created once, so the statistics survive when further rules are added.
    if (m_inputs.empty() && mi_N > 0) {
        m_inputs.resize(size_t(mi_N));
        for (int i = 0; i < mi_N; ++i) {
            const int index = m_inputIndexes[size_t(i)];
            // The mask has one bit per input number, not per position: 0x5 enables inputs 0 and 2.
            // Numbers outside 0 to 15 never have edges enabled.
            m_inputs[size_t(i)].mb_EdgeEnabled = index >= 0 && index < 16 && (mui_EdgeMask >> index) & 1u;
        }
    }
    return true;
}

// Adds the new on-rules to the statistics, each exactly once, as mi_Analysed remembers how far it
// got. FALSE when Prepare failed or the matrix does not fit, as after ReleaseWorkingData.
bool CRuleCompiler::Analyse()
{
    if (!Prepare())
        return false;
    if (m_matrix.size() != size_t(mi_N * mi_N))
        return false;
    for (int p = mi_Analysed; p < int(m_patterns.size()); ++p) {
        if (!IsOnTarget(m_rules[size_t(p)]->GetTargetState()))
            continue;
        const std::string& pattern = m_patterns[size_t(p)];
        m_onPatterns.push_back(pattern);
        ++mi_OnRules;
        // The number of inputs in this pattern that are not OFF.
        const int c = int(std::count_if(pattern.begin(), pattern.end(), [](char ch) { return ch > '0'; }));
        for (int k = 0; k < mi_N; ++k) {
            const char ck = pattern[size_t(k)];
            if (ck <= '0')
                continue;
            CRuleInputInfo& in = m_inputs[size_t(k)];
            ++in.mui_Active;
            if (ck == '2' || ck == '3') {
                // Alone means without another edge; levels do not matter. In "31" the edge of
                // input 0 is alone, in "33" neither edge is.
                bool alone = true;
                for (int i = 0; i < mi_N; ++i)
                    if (i != k && pattern[size_t(i)] > '1')
                        alone = false;
                if (ck == '2') {
                    ++in.mui_Falling;
                    in.mb_FallingAlone = in.mb_FallingAlone || alone;
                } else {
                    ++in.mui_Rising;
                    in.mb_RisingAlone = in.mb_RisingAlone || alone;
                }
                // A flag rather than a count: it stays 1 however many edges the input has.
                in.mui_EdgeTotal = 1;
            }
            // Weight of a pair of inputs active together in one on-rule; an
            // edge weighs double on one side.
            const int w = 100 / c;
            // Which side gets the double weight depends on position, as k is always below i. "31"
            // has w = 50 and adds 100 to M(0, 1) and 50 to M(1, 0); "33" adds 50 and 100; "11"
            // adds 50 to both. With at most ten inputs w is at least 10, so a nonzero cell proves
            // that the pair was active together.
            for (int i = k + 1; i < mi_N; ++i) {
                const char ci = pattern[size_t(i)];
                if (ci <= '0')
                    continue;
                const bool edgeK = ck > '1';
                const bool edgeI = ci > '1';
                if (!edgeK && !edgeI) {
                    M(k, i) += w;
                    M(i, k) += w;
                } else if (edgeK != edgeI) {
                    M(k, i) += 2 * w;
                    M(i, k) += w;
                } else {
                    M(k, i) += w;
                    M(i, k) += 2 * w;
                }
            }
            // The diagonal is nonzero only for an input that was the single active one in some
            // on-rule, by level or by edge; the question search and ChooseStyle test it for that.
            if (c == 1)
                M(k, k) += 100;
        }
    }
    mi_Analysed = int(m_patterns.size());
    return true;
}

// Terms for the minimiser, one per on-rule. Style 0 (positive) leaves an OFF
// input free, style 2 (exact) keeps it as a negated variable.
void CRuleCompiler::BuildTerms(int style, bool edgeFilter, bool edgesAsOn)
{
    // Terms are appended to m_termList, so the caller has to clear it first.
    const bool edge = EdgeMode();
    bool namesCleared = false;
    bool anyName = false;
    mb_TermWithheld = false;
    const CRule* last = nullptr;
    for (const CRule* given : m_rules) {
        const CRule& rule = *given;
        last = &rule;
        // Ends up as the target of the last rule, on-rule or not. MakeQuestion takes its family
        // from it, and Synthesise its constant for an empty result.
        mi_BaseTarget = rule.GetTargetState();
        const int signals = std::min(rule.GetAssocCount(), mi_N);
        // In edge mode each input has three variables: its level, its ON->OFF ('<') and its
        // OFF->ON ('>').
        const size_t m = size_t(signals) * (edge ? 3 : 1);
        if (!IsOnTarget(rule.GetTargetState()))
            continue;
        // Old names are dropped only when the first on-rule turns up; that rule then supplies the
        // names for all.
        if (!namesCleared) {
            m_variableNames.clear();
            namesCleared = true;
        }
        m_termBuffer.clear();
        for (int j = 0; j < mi_N; ++j) {
            if (j < signals && m_variableNames.size() < m) {
                const std::string d = std::to_string(rule.GetAssoc(j)->GetInput());
                m_variableNames.push_back(d);
                if (edge) {
                    m_variableNames.push_back(std::string("<") + d.front());
                    m_variableNames.push_back(std::string(">") + d.front());
                }
                anyName = true;
            }
            int state = StateAt(rule, j);
            if (edge) {
                // One character per variable of the input: ON gives "1--", ON->OFF "-1-" and
                // OFF->ON "--1".
                std::string group = "---";
                const CRuleInputInfo& in = m_inputs[size_t(j)];
                // The later tests override the style. An input never active in an on-rule has its
                // OFF written as "0--" even in positive terms, while an input with edges leaves
                // its OFF free as "---" even in exact ones.
                int code = style;
                if (in.mui_Active == 0)
                    code = 1;
                if (in.mui_EdgeTotal != 0)
                    code = 0;
                if (state == CRule::On)
                    group[0] = '1';
                else if (state == CRule::OnToOff)
                    group[1] = '1';
                else if (state == CRule::OffToOn)
                    group[2] = '1';
                else if (state == CRule::Off && (code == 1 || code == 2))
                    group[0] = '0';
                m_termBuffer += group;
            } else {
                // Read as ON here; the rules themselves change only once the
                // expression is settled (CountEdgesAsOn), as a retry with
                // exact terms reads their edges again.
                if (edgesAsOn && state > 0)
                    state = CRule::On;
                char ch = std::to_string(state).front();
                if (style == 0 && ch == '0')
                    ch = '-';
                m_termBuffer += ch;
            }
        }
        // Drops terms with a level and two or more edges, the combinations the question search
        // refuses to ask, and, when there are several on-rules, terms in which every input has an
        // edge.
        if (edge && edgeFilter && mi_N > 1) {
            int levels = 0;
            int edges = 0;
            for (int j = 0; j < mi_N; ++j) {
                levels += m_termBuffer[size_t(3 * j)] == '1';
                edges += m_termBuffer[size_t(3 * j + 1)] == '1' || m_termBuffer[size_t(3 * j + 2)] == '1';
            }
            if ((levels > 0 && edges > 1) || (mi_OnRules > 1 && edges == mi_N))
                continue;
        }
        // Any other positive term already covers the all-ON one, so it would add nothing beside
        // them. If it turns out to be the only term, it is put back at the end. Edge-mode terms
        // are three times as long and never match.
        if (style == 0 && m_termBuffer == std::string(size_t(mi_N), '1') && m_rules.size() >= 2) {
            mb_TermWithheld = true;
            continue;
        }
        m_termList += m_termBuffer + '/';
    }
    // Without an on-rule the names come from the last rule, levels only, so that the minimiser
    // input still has variables.
    if (!anyName) {
        m_variableNames.clear();
        if (last)
            for (int j = 0; j < std::min(last->GetAssocCount(), mi_N); ++j)
                m_variableNames.push_back(std::to_string(last->GetAssoc(j)->GetInput()));
    }
    if (m_termList.empty() && mb_TermWithheld)
        m_termList = std::string(size_t(mi_N), '1') + '/';
}

void CRuleCompiler::BuildMinimiserInput()
{
    // With the name f, inputs 1 and 2 and the terms "1-" and "-1" this gives "f:2:1/2/:2:1-/-1/:".
    // The term count is the list length divided by the term length plus its slash, here 6 / 3 = 2,
    // so every term needs one character per variable.
    std::string input = m_inputName.toStdString() + ':' + std::to_string(m_variableNames.size()) + ':';
    for (const std::string& name : m_variableNames)
        input += name + '/';
    input += ':' + std::to_string(m_termList.size() / (m_variableNames.size() + 1)) + ':' + m_termList + ':';
    m_minimiserInput = std::move(input);
}

// Minimises the on-rules with OFF inputs left free and reads from the result which inputs it uses:
// as a bit mask in level mode, as a signature in edge mode. The result takes the place of the
// input in m_minimiserInput.
void CRuleCompiler::PositiveMinimisation()
{
    m_termList.clear();
    BuildTerms(0, false, false);
    BuildMinimiserInput();
    m_minimiserInput = Minimise(1).toStdString();
    if (m_minimiserInput == CLogicMinimizer::kFailure)
        mb_Failure = true;
    const std::string& text = m_minimiserInput;
    if (!EdgeMode()) {
        // The inputs the positive expression names.
        mui_CurrentUsedMask = 0;
        const size_t n = size_t(mi_N);
        // Moves to the first character that can start a pattern, reads n characters and skips the
        // separator after them. The pattern "1-1" sets bits 0 and 2.
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (c != '1' && c != '*' && c != '-') {
                ++i;
                continue;
            }
            const std::string pattern = text.substr(i, n);
            for (size_t k = 0; k < pattern.size(); ++k)
                if (pattern[k] == '1')
                    mui_CurrentUsedMask |= Bit(int(k));
            i += n + 1;
        }
        return;
    }
    // Edge signature: per input, how the positive expression uses it:
    // '1' its level, '2' its ON->OFF, '3' its OFF->ON, '-' not at all.
    m_edgeSignature.assign(size_t(mi_N), '-');
    const size_t width = 3 * size_t(mi_N);
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Here '0' can start a pattern too, since BuildTerms writes it for an OFF input that no
        // on-rule has active.
        if (c != '0' && c != '1' && c != '*' && c != '-') {
            ++i;
            continue;
        }
        const std::string pattern = text.substr(i, width);
        for (size_t k = 0; k < size_t(mi_N); ++k) {
            for (size_t g = 0; g < 3 && 3 * k + g < pattern.size(); ++g) {
                if (pattern[3 * k + g] == '1') {
                    // With two inputs the pattern "--1-1-" gives the signature "32". The first '1'
                    // of a group counts, and a later pattern overwrites the character of an
                    // earlier one.
                    m_edgeSignature[k] = char('1' + g);
                    break;
                }
            }
        }
        i += width + 1;
    }
}

// Positive (0) or exact (2) terms for the expression.
int CRuleCompiler::ChooseStyle()
{
    PositiveMinimisation();
    if (mb_Failure)
        return -1;
    // An input missing from the positive expression calls for exact terms, in edge mode and, by
    // the mask, in level mode as well.
    if (EdgeMode())
        return m_edgeSignature.find('-') != std::string::npos ? 2 : 0;
    quint32 all = 0;
    for (int i = 0; i < mi_N; ++i)
        all |= Bit(i);
    if (mui_CurrentUsedMask != all)
        return 2;
    int onRules = 0;
    for (const auto& r : m_rules)
        onRules += IsOnTarget(r->GetTargetState());
    if (!Analyse())
        return 0;
    bool everyAlone = true;
    for (int i = 0; i < mi_N; ++i)
        everyAlone = everyAlone && M(i, i) != 0;
    if (everyAlone || onRules > 1) {
        for (const auto& r : m_rules) {
            if (!IsOnTarget(r->GetTargetState()))
                continue;
            quint32 on = 0;
            for (int i = 0; i < mi_N; ++i)
                if (StateAt(*r, i) == CRule::On)
                    on |= Bit(i);
            // Positive terms are kept if some on-rule has exactly the inputs ON that the last
            // level search found in use.
            if (on == mui_UsedMask)
                return 0;
        }
        return 2;
    }
    // At most one on-rule gets here, weighed against all 2^n combinations: with two inputs 10 / 4
    // is 2, below 5, and the terms are exact.
    return onRules * 10 / (1 << mi_N) < 5 ? 2 : 0;
}

// True when every input was active alone, or when every edge direction seen has occurred without
// another edge. The result becomes the edge filter of BuildTerms, so terms with several edges are
// dropped only once they are no longer needed to show an edge.
bool CRuleCompiler::Settled() const
{
    bool everyAlone = true;
    for (int i = 0; i < mi_N; ++i)
        everyAlone = everyAlone && m_matrix[size_t(i * mi_N + i)] != 0;
    if (everyAlone)
        return true;
    for (const CRuleInputInfo& in : m_inputs) {
        if (in.mui_Rising && in.mui_Falling && !(in.mb_RisingAlone && in.mb_FallingAlone))
            return false;
        if (in.mui_Rising && !in.mui_Falling && !in.mb_RisingAlone)
            return false;
        if (!in.mui_Rising && in.mui_Falling && !in.mb_FallingAlone)
            return false;
    }
    return true;
}

// Runs the minimiser twice in edge mode, once to find the edges and once for the expression, and
// only once otherwise. It clears m_patterns, so the question search cannot go on afterwards.
QString CRuleCompiler::Synthesise(int style, bool settled, quint32* edgeCodes, bool* edgePassRan)
{
    m_variableNames.clear();
    m_patterns.clear();
    m_termBuffer.clear();
    m_termList.clear();
    if (EdgeMode()) {
        // Edge pass: which edges the expression needs.
        BuildTerms(style, settled, false);
        BuildMinimiserInput();
        const std::string named = Minimise(0).toStdString();
        *edgeCodes = 0;
        for (size_t i = 0; i + 1 < named.size(); ++i) {
            const char sign = named[i];
            const int d = named[i + 1] - '0';
            // Each of the inputs 0 to 3 has one byte of the code, 1 for '>' and 2 for '<', and 3
            // when both occur: ">2" sets 0x10000 and "<0" sets 2.
            if ((sign == '>' || sign == '<') && d >= 0 && d < 4) {
                *edgeCodes |= (sign == '>' ? 1u : 2u) << (8 * d);
                ++i;
            }
        }
        *edgePassRan = true;
        // BuildTerms appends, so terms of the edge pass left here would mix with those of the
        // level pass.
        m_minimiserInput.clear();
        m_termList.clear();
    }
    // Last pass: every input by its level, an edge counting as ON.
    const quint16 edgeMask = mui_EdgeMask;
    // Without a mask the terms are built with one character per input; the real mask is put back
    // right after.
    mui_EdgeMask = 0;
    BuildTerms(style, settled, true);
    BuildMinimiserInput();
    mui_EdgeMask = edgeMask;
    m_minimiserInput = Minimise(0).toStdString();
    if (m_minimiserInput == CLogicMinimizer::kFailure) {
        mb_Failure = true;
        return ConstantText(false);
    }
    // An empty result stands for a constant, true or false by the target of the last rule.
    if (m_minimiserInput.empty())
        return ConstantText(IsOnTarget(mi_BaseTarget));
    return QString::fromStdString(m_minimiserInput);
}

// A new minimiser for every minimisation, as each serves one call.
QString CRuleCompiler::Minimise(int mode)
{
    const QString input = QString::fromStdString(m_minimiserInput);
    // An attached recorder gets the input of every minimisation in order, the positive ones of the
    // question search included.
    if (m_inputRecorder)
        m_inputRecorder->append(input);
    CLogicMinimizer minimizer;
    return minimizer.Minimise(input, mode);
}

// Whether the expression gives every rule's output for the rule's inputs,
// each input taken as ON when its state is not OFF.
bool CRuleCompiler::AgreesWithRules(const QString& expression) const
{
    // A small recursive parser evaluates the text once per rule: sum splits at '+', product at
    // '*', and factor reads '!', brackets and names. All three move the shared position pos.
    const std::string text = expression.toStdString();
    for (const auto& r : m_rules) {
        size_t pos = 0;
        bool ok = true;
        // Declared before factor, which calls it for a bracket, and defined only after product.
        std::function<bool()> sum;
        auto factor = [&]() -> bool {
            bool negate = false;
            while (pos < text.size() && text[pos] == '!') {
                negate = !negate;
                ++pos;
            }
            bool v = false;
            if (pos < text.size() && text[pos] == '(') {
                ++pos;
                v = sum();
                if (pos < text.size() && text[pos] == ')')
                    ++pos;
                else
                    ok = false;
            } else {
                const size_t end = text.find_first_of("!()*+", pos);
                const std::string name = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
                pos = end == std::string::npos ? text.size() : end;
                // Names are matched as whole numbers, and the position found picks the condition
                // in the rule; an unknown name makes the text unreadable for this check.
                const auto at = std::find_if(m_inputIndexes.begin(), m_inputIndexes.end(),
                                             [&](int index) { return std::to_string(index) == name; });
                if (at == m_inputIndexes.end())
                    ok = false;
                else
                    v = StateAt(*r, int(at - m_inputIndexes.begin())) > 0;
            }
            return negate ? !v : v;
        };
        auto product = [&]() -> bool {
            bool v = factor();
            while (pos < text.size() && text[pos] == '*') {
                ++pos;
                // factor() stands on the left so that it always runs and moves pos; with v first,
                // a false v would leave the rest unread. The same holds for product() in sum.
                v = factor() && v;
            }
            return v;
        };
        sum = [&]() -> bool {
            bool v = product();
            while (pos < text.size() && text[pos] == '+') {
                ++pos;
                v = product() || v;
            }
            return v;
        };
        const bool value = sum();
        // A text that cannot be read to its end counts as agreeing, so it causes no retry with
        // exact terms.
        if (!ok || pos != text.size())
            return true; // not ours to judge
        if (value != IsOnTarget(r->GetTargetState()))
            return false;
    }
    return true;
}

// Always true: the names, then the negated names, joined by '+'; always
// false: the same joined by '*'.
QString CRuleCompiler::ConstantText(bool alwaysTrue) const
{
    // Inputs 1 and 2 give "1+2+!1+!2" or "1*2*!1*!2".
    QStringList parts;
    for (int index : m_inputIndexes)
        parts << QString::number(index);
    for (int index : m_inputIndexes)
        parts << QStringLiteral("!") + QString::number(index);
    return parts.join(alwaysTrue ? '+' : '*');
}

// Ends the compiler's work on these rules: whatever the outcome, the working data and the rule
// list are released. On failure the expression is the always-false text.
void CRuleCompiler::GetExpression(QString& expression, quint32* edgeCodes)
{
    try {
        if (!mb_Failure) {
            const int style = ChooseStyle();
            if (!mb_Failure && m_matrix.size() == size_t(mi_N * mi_N) && mi_N > 0) {
                const bool settled = Settled();
                quint32 codes = 0;
                bool edgePassRan = false;
                expression = Synthesise(style, settled, &codes, &edgePassRan);
                // Free inputs can switch the output on where the user set it
                // OFF; then only the exact terms will do.
                if (!mb_Failure && style != 2 && !AgreesWithRules(expression))
                    expression = Synthesise(2, settled, &codes, &edgePassRan);
                // The caller's value stays untouched when no edge pass ran. After a retry these
                // are the codes of the second run, as Synthesise resets them.
                if (edgePassRan && edgeCodes)
                    *edgeCodes = codes;
                // Has to wait until the retry is over and come before ReleaseWorkingData, which
                // empties m_rules.
                CountEdgesAsOn();
            } else {
                mb_Failure = true;
            }
        }
    } catch (const std::bad_alloc&) {
        mb_Failure = true;
    }
    if (mb_Failure)
        expression = ConstantText(false);
    ReleaseWorkingData();
    mui_EdgeMask = 0;
}

// The last pass counts a change of an input of an on-rule as ON, and so do
// those rules from here on.
void CRuleCompiler::CountEdgesAsOn()
{
    // Works on the caller's rule objects, so the change stays visible after the compiler is done.
    // Edges in rules that are not on-rules are kept.
    for (CRule* rule : m_rules) {
        if (!IsOnTarget(rule->GetTargetState()))
            continue;
        for (int i = 0; i < std::min(rule->GetAssocCount(), mi_N); ++i)
            if (rule->GetAssoc(i)->GetState() > CRule::Off)
                rule->GetAssoc(i)->SetState(CRule::On);
    }
}

// The released matrix and rule list make further searching impossible, but m_inputIndexes remains
// for the always-false text.
void CRuleCompiler::Fail()
{
    mb_Failure = true;
    ReleaseWorkingData();
}

void CRuleCompiler::ReleaseWorkingData()
{
    m_inputName.clear();
    m_termBuffer.clear();
    m_termList.clear();
    m_patterns.clear();
    m_onPatterns.clear();
    m_prototypes.clear();
    m_matrix.clear();
    m_matrix.shrink_to_fit();
    // Drops only the pointers; the rules themselves are not deleted.
    m_rules.clear();
    m_inputs.clear();
}
