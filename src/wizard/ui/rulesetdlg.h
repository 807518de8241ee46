#pragma once
// The Set Rule dialog: defines a Boolean item's function by rules. A small
// picture shows the item, its inputs (through a pulse where an input is
// judged by its changes) and what its output feeds; the user clicks the
// pictured states and adds each combination as a rule. On OK the rule
// compiler asks about the combinations left open, one at a time; then the
// rules and the compiled expression go to the design's Boolean item.
#include "platform/objectmap.h"
#include "wizard/model/rulecircuitmap.h"

#include <QDialog>
#include <QWidget>
#include <array>
#include <memory>

class CRule;
class CRuleCompiler;
class CRuleSetDlg;
class CRuleWindow;
class CWizBlockSet;
class CWizBool;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

using CRuleMap = kal::platform::WordObjectMap<CRule>;

class CSetRuleTab : public QWidget {
    Q_OBJECT
public:
    enum { IDC_TEXT = 53258, IDC_SET_BY_LOGIC = 53287, IDC_SET_RULE = 53288 };

    explicit CSetRuleTab(CRuleSetDlg* dialog);
    ~CSetRuleTab() override;

    void SetRuleWindow(CRuleWindow* window) { m_Window = window; }
    bool AddRule(CRule* rule);
    bool RemoveRule(int key);
    CRule* GetRule(int key) const { return m_Rules.Lookup(quint16(key)); }
    int FindEqualRule(const CRule* rule) const;
    CRuleMap& Rules() { return m_Rules; }
    bool IsQuestionShown() const { return m_QuestionShown; }
    void ShowQuestion(CRule* question);
    // Places the picture in the circuit area, growing it where needed.
    void FitPicture();
    QRect CircuitArea() const { return m_Area; }
    QPushButton* SetRuleButton() const { return m_SetRule; }
    QPushButton* SetByLogicButton() const { return m_SetByLogic; }
    QPushButton* YesButton() const { return m_Yes; }
    QPushButton* NoButton() const { return m_No; }
    QSize GrownSize() const { return m_Grown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSetRule();
    void PlaceButtons();
    void Stretch();

    CRuleSetDlg* m_Dialog;
    CRuleWindow* m_Window = nullptr;
    CRuleMap m_Rules;
    bool m_QuestionShown = false;
    QLabel* m_Text;
    QPushButton* m_SetByLogic;
    QPushButton* m_SetRule;
    QPushButton* m_Yes;
    QPushButton* m_No;
    QRect m_Area;
    QSize m_Grown;
};

class CInputPatternTab : public QWidget {
    Q_OBJECT
public:
    enum { IDC_TEXT = 53258, IDC_LEVEL_0 = 53293 }; // level i: 53293 + 2i, edge i: 53294 + 2i

    explicit CInputPatternTab(CRuleSetDlg* dialog);
    void Refresh();
    QRadioButton* Level(int input) const { return m_Level[size_t(input)]; }
    QRadioButton* Edge(int input) const { return m_Edge[size_t(input)]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnChosen(int input, int mode);
    void Select(int input, int mode);

    CRuleSetDlg* m_Dialog;
    QLabel* m_Text;
    std::array<QRadioButton*, 4> m_Level{};
    std::array<QRadioButton*, 4> m_Edge{};
};

class CRuleSetDlg : public QDialog {
    Q_OBJECT
public:
    // Result of "Set by Logic" (or of an item defined by an expression only):
    // the caller opens the expression dialog instead.
    static constexpr int kSetByLogic = 3;
    enum Mode { Level = 0, Edge = 1, Undecided = 2 };

    CRuleSetDlg(CWizBlockSet* design, CWizBool* item, QWidget* parent);
    ~CRuleSetDlg() override;

    // Fills the dialog; FALSE when it ends at once with "Set by Logic" (an
    // item defined by an expression only). exec does this first.
    bool Prepare();
    int exec() override;
    void accept() override;
    void reject() override;

    CRuleCircuitMap& Map() { return m_Map; }
    CWizBool* Item() const { return m_Item; }
    int GetInputMode(int input) const { return m_Modes[size_t(input)]; }
    bool SetInputMode(int input, int mode);
    // The node picturing input i; null when the input has no source.
    CWizCircuitNode* PicturedNode(int input);
    CWizCircuitNode* ItemNode();
    CWizBlockItem* InputSource(int input) const;
    void AnswerQuestion(bool yes);
    void Relayout();
    CSetRuleTab* RuleTab() const { return m_RuleTab; }
    CInputPatternTab* PatternTab() const { return m_PatternTab; }
    CRuleWindow* RuleWindow() const { return m_Window; }
    QPushButton* OkButton() const { return m_Ok; }
    QTabWidget* Tabs() const { return m_Tabs; }
    void EnableOk(bool enable);
    // Enables or disables the tabs, OK and Cancel, not the rules list: the
    // dialog waits this way while a row of the list modifies its rule.
    void EnableDialog(bool enable);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ModesFromRules();
    void InsertPulse(int input);
    void RemovePulse(int input);
    void AskOrApply();
    void ApplyRules();
    void PlaceOkAndCancel();
    void PlaceRuleWindow();
    void FollowWithRuleWindow();
    QSize WindowFrameExtra() const;
    QRect FramedRect(const QWidget* window) const;
    static void MoveFrameTo(QWidget* window, QPoint at);

    CWizBlockSet* m_Design;
    CRuleCircuitMap m_Map;
    CWizBool* m_Item = nullptr;
    std::array<int, 4> m_Modes{Undecided, Undecided, Undecided, Undecided};
    CRule* m_Question = nullptr;
    std::unique_ptr<CRuleCompiler> m_Compiler;
    bool m_LaidOut = false;
    bool m_Waiting = false; // a row of the rules list modifies its rule
    CWizBlockItemMap m_CreatedPulses;
    QTabWidget* m_Tabs;
    CSetRuleTab* m_RuleTab;
    CInputPatternTab* m_PatternTab;
    CRuleWindow* m_Window;
    bool m_PlacingRuleWindow = false;
    bool m_RuleWindowFramed = false;
    QPushButton* m_Ok;
    QPushButton* m_Cancel;
};
