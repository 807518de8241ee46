#pragma once
// The rule compiler: turns the rules of a Boolean item into its logical
// expression. It works as a dialogue: while it finds an input combination that
// matters and that no rule decides yet, it proposes it as a question; the
// answered question comes back as a rule. At the end the expression is built by
// Boolean minimisation and, in edge mode, the edges each input needs are told.
//
// Calling order: construct, Init, then NextQuestion / AddRule until
// NextQuestion gives null, then GetExpression, then destroy.
#include <QList>
#include <QStringList>
#include <QString>

#include <array>
#include <string>
#include <vector>

#include "platform/objectmap.h"
#include "synthesis/ruleinputinfo.h"

class CRule;
class CStateSignal;

class CRuleCompiler {
public:
    // Rule targets: the on-targets and their off-targets, in four families.
    static bool IsOnTarget(int target) { return target == 1 || target == 17 || target == 18 || target == 19; }

    // The compiler reads the caller's rules, in the order given (for the Set
    // Rule dialog's rule map: the map's iteration order), at every question
    // and at the expression: each must stay alive and unchanged until
    // GetExpression has run. That last step turns their edge states into ON.
    explicit CRuleCompiler(const QList<CRule*>& rules);
    explicit CRuleCompiler(kal::platform::WordObjectMap<CRule>& rules);
    CRuleCompiler(const CRuleCompiler&) = delete;
    CRuleCompiler& operator=(const CRuleCompiler&) = delete;
    ~CRuleCompiler();

    // edgeMask: bit k set when the input with input index k is judged by its
    // changes (edge mode); 0 for level mode.
    void Init(quint16 edgeMask);
    // Appends an answered question, which stays the caller's; null is ignored.
    void AddRule(CRule* rule);
    // A new rule proposing an undecided input combination (the caller owns
    // it), or null when there is nothing more to ask.
    CRule* NextQuestion();
    // The expression over the input indexes. In edge mode, byte k of
    // *edgeCodes tells the edges the input with index k needs: 1 OFF->ON,
    // 2 ON->OFF, 3 both. The OFF->ON and ON->OFF states of the rules read
    // as ON afterwards. Releases the working data.
    void GetExpression(QString& expression, quint32* edgeCodes);

    bool Failed() const { return mb_Failure; }
    // Records every input text handed to the minimiser, for checking
    // the terms the compiler builds.
    void SetMinimiserInputRecorder(QStringList* inputs) { m_inputRecorder = inputs; }
    // The co-activity weight of inputs r and c (pattern positions); 0 once
    // the working data are released.
    int Coactivity(int r, int c) const
    {
        return r >= 0 && c >= 0 && r < mi_N && c < mi_N && m_matrix.size() == size_t(mi_N * mi_N)
            ? m_matrix[size_t(r * mi_N + c)] : 0;
    }

private:
    bool EdgeMode() const { return mui_EdgeMask != 0; }
    quint32 Bit(int input) const { return 1u << (mi_N - input); }
    int& M(int r, int c) { return m_matrix[size_t(r * mi_N + c)]; }
    int StateAt(const CRule& rule, int position) const;
    char PatternChar(int state) const;
    bool Decided(const std::string& pattern) const;

    // rulecompiler.cpp
    bool Prepare();
    bool Analyse();
    void BuildTerms(int style, bool edgeFilter, bool edgesAsOn);
    void BuildMinimiserInput();
    void PositiveMinimisation();
    int ChooseStyle();
    bool Settled() const;
    QString Synthesise(int style, bool settled, quint32* edgeCodes, bool* edgePassRan);
    void CountEdgesAsOn();
    bool AgreesWithRules(const QString& expression) const;
    QString ConstantText(bool alwaysTrue) const;
    QString Minimise(int mode);
    void ReleaseWorkingData();
    void Fail();

    // questionsearch.cpp
    CRule* LevelSearch();
    CRule* EdgeSearch();
    void ComputePartnerMasks();
    void FillLevelQueue(int u);
    void FillEdgeQueue(int x);
    void Baseline(std::string& first, std::string& second) const;
    bool MarkInput(int a, bool onlyWithoutEdges, std::string& first, std::string& second) const;
    void StoreEdgeCandidates(int x, const std::string& first, const std::string& second, bool secondVariant);
    void SingleInputProposals(int x, const std::string& probe);
    void ClearQueues();
    CRule* MakeQuestion(const std::string& pattern);

    std::vector<CRuleInputInfo> m_inputs;
    std::vector<CRule*> m_rules; // not owned
    QString m_inputName;
    std::vector<std::string> m_variableNames;
    std::string m_termBuffer;
    std::vector<std::string> m_patterns;
    std::vector<std::string> m_onPatterns;
    std::vector<const CStateSignal*> m_prototypes;
    std::vector<int> m_inputIndexes; // of the prototypes; kept for the constant texts
    std::string m_minimiserInput;
    std::string m_termList;
    quint32 mui_UsedMask = 0;        // stored by the last level question search
    quint32 mui_CurrentUsedMask = 0; // from the last positive minimisation
    std::string m_edgeSignature;
    int mi_N = 0;
    int mi_BaseTarget = 0;
    int mi_Prepared = 0;
    int mi_Analysed = 0;
    std::vector<int> m_matrix; // n x n, row-major; empty when missing
    int mi_OnRules = 0;
    bool mb_Asked = false;
    quint16 mui_EdgeMask = 0;
    bool mb_EqualEdges = false;
    bool mb_AllOnesAsked = false;
    bool mb_Failure = false;
    bool mb_TermWithheld = false;
    std::array<quint32, 10> m_A{};
    std::array<quint32, 10> m_B{};
    QStringList* m_inputRecorder = nullptr;
};
