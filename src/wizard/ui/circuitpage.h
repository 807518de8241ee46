#pragma once
// Base of the two pages that show the designed circuit: it lays the circuit
// out in the page's circuit area (the page and the sheet grow with a wide
// circuit), paints it from a back buffer, turns clicks into hits on items
// (mode 3) or layout nodes (mode 4), and can mark one item with a red
// arrow.
#include "wizard/model/circuitmap.h"
#include "wizard/ui/wizardpage.h"

class CWizCircuitNode;

class CCircuitSettingPage : public CZNTWizardPage, public CWizCircuitView {
    Q_OBJECT
public:
    enum Mode { ItemMode = 3, NodeMode = 4 };
    static constexpr int kMarkSize = 36;

    explicit CCircuitSettingPage(int mode);

    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    virtual void Relayout();
    void SetMode(int mode) { mi_Mode = mode; }
    bool HighlightItem(CWizBlockItem* item);
    void HighlightNode(CWizCircuitNode* node);
    void ClearHighlight();
    bool IsMarkShown() const { return mb_MarkShown; }
    QRect MarkRect() const { return mC_MarkRect; }
    // The circuit area's top-left: where the circuit's origin lies.
    QPoint CircuitOrigin() const;
    CWizCircuitMap* Circuit() const;
    // Repaints a rectangle of the circuit (layout coordinates).
    void InvalidateRect(const DocRect& rect, bool erase) override;

protected:
    virtual void OnNodeClick(Qt::KeyboardModifiers, CWizCircuitNode*) {}
    virtual void OnNodeDblClk(Qt::KeyboardModifiers, CWizCircuitNode*) {}
    virtual void OnItemClick(Qt::KeyboardModifiers, CWizBlockItem*) {}
    virtual void OnItemDblClk(Qt::KeyboardModifiers, CWizBlockItem*) {}
    // The circuit is drawn with value labels.
    virtual bool DrawsMarks() const { return false; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint ToCircuit(QPoint pagePoint) const;

    int mi_Mode;
    QRect mC_MarkRect;
    bool mb_MarkShown = false;
    CWizBlockItem* mp_ItemPressed = nullptr;
    CWizCircuitNode* mp_NodePressed = nullptr;
};
