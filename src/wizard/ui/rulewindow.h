#pragma once
// The rules list beside the Set Rule dialog: one row per rule, a picture of
// its input states, an arrow and its output state, with "Modify" and
// "Delete". The rows only show the rule tab's rules and let the user change
// their states or delete them.
#include <QDialog>
#include <QWidget>
#include <array>
#include <vector>

class CRule;
class CSetRuleTab;
class CWizBlockItem;
class QPushButton;
class QScrollBar;

class CRuleView : public QWidget {
    Q_OBJECT
public:
    enum { IDC_DELETE = 53289, IDC_MODIFY = 53290 };

    CRuleView(int key, class CRuleWindow* window, QWidget* parent);
    int GetKey() const { return m_Key; }
    void SetTarget(CWizBlockItem* item, int style);
    void SetInput(int slot, CWizBlockItem* item, int style);
    int GetInputStyle(int slot) const { return m_InputStyles[size_t(slot)]; }
    int GetTargetStyle() const { return m_TargetStyle; }
    bool IsModifying() const { return m_Modifying != nullptr; }
    QPushButton* ModifyButton() const { return m_Modify; }
    QPushButton* DeleteButton() const { return m_Delete; }
    // The picture's areas in pixels: slots 0..3, the arrow, the output.
    QRect SlotRect(int slot) const;
    QRect ArrowRect() const;
    QRect OutputRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnModify(bool down);
    void OnDelete();
    void DrawItem(class QPainter& p, CWizBlockItem* item, const QRect& area, int style) const;

    int m_Key;
    CRuleWindow* m_Window;
    CWizBlockItem* m_Target = nullptr;
    int m_TargetStyle = 4;
    std::array<CWizBlockItem*, 4> m_Inputs{};
    std::array<int, 4> m_InputStyles{4, 4, 4, 4};
    CRule* m_Modifying = nullptr;
    QPushButton* m_Modify;
    QPushButton* m_Delete;
};

class CRuleWindow : public QDialog {
    Q_OBJECT
public:
    explicit CRuleWindow(QWidget* parent);
    ~CRuleWindow() override;

    void Create(CSetRuleTab* owner);
    bool AddRow(int key, CWizBlockItem* target, int targetStyle);
    bool SetRowInput(int key, int slot, CWizBlockItem* item, int style);
    bool RemoveRule(int key);
    void EnableOthers(bool enable, int key);
    // Every row's Modify and Delete (while a question is shown they are off:
    // the compiler works on the rules as they are).
    void EnableRows(bool enable);
    bool EndModify(int key);
    CRule* GetRule(int key) const;
    int GetInputMode(int input) const;
    CRuleView* FindRow(int key) const;
    const std::vector<CRuleView*>& Rows() const { return m_Rows; }
    QScrollBar* ScrollBar() const { return m_ScrollBar; }
    void ScrollTo(int position);
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceRows();
    void UpdateScrollBar();

    std::vector<CRuleView*> m_Rows;
    CSetRuleTab* m_Owner = nullptr;
    QWidget* m_Content;
    QScrollBar* m_ScrollBar;
};
