#pragma once
// A wizard circuit as a picture: the items placed in it and its output item,
// and, computed on demand, a layout running upstream from the output: one
// node per placed occurrence of an item, a footprint per node, a wire per
// linked input, the bounds and a frame. Pages draw it, hit-test it and fit
// it into their display rectangles.
#include "wizard/model/wizmap.h"

#include "model/docrect.h"
#include "wizard/model/circuitnode.h"

#include <QColor>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CMonSignal;
class CWizBlockSet;
class QPainter;

// Where a circuit's picture is repainted when a state changes (the page).
class CWizCircuitView {
public:
    virtual ~CWizCircuitView() = default;
    virtual void InvalidateRect(const DocRect& rect, bool erase) = 0;
};

class CWizCircuitMap : public CWizBlockItemMap {
public:
    static constexpr QSize kMargin{10, 3};
    static constexpr int kBranchGap = 5;

    explicit CWizCircuitMap(CWizBlockSet* owner = nullptr) : m_Owner(owner) {}
    ~CWizCircuitMap() override;

    // ---- items and output
    CWizBlockItem* InsertItem(CWizBlockItem* item);
    void SetOutputItem(CWizBlockItem* item);
    CWizBlockItem* GetOutputItem() const { return m_Output; }
    void CollectBitItems(CWizBlockItemMap* map) const;
    bool DeleteItem(CWizBlockItem* item) override;
    // Into an empty circuit without owner: clones of the other's items,
    // which then belong to this circuit.
    bool CopyFrom(const CWizCircuitMap* other);
    CWizBlockSet* GetOwner() const { return m_Owner; }

    // ---- layout and geometry
    virtual void Layout();
    virtual bool FitToRect(const DocRect& target);
    virtual void SetFrame();
    void ClearLayout();
    bool IsLaidOut() const { return m_LaidOut; }
    QSize GetLayoutSize();
    DocRect GetFrameRect(QPoint origin);
    DocRect GetBounds() const { return m_Bounds; }
    DocRect GetFrame() const { return m_Frame; }
    bool FindNode(const CWizBlockItem* item, CWizCircuitNode*& node);
    CWizCircuitNode* NodeFromPoint(QPoint point);
    CWizBlockItem* ItemFromPoint(QPoint point);
    // The nodes in build order, and those without linked bit inputs.
    std::vector<CWizCircuitNode*> Nodes() const;
    const std::vector<CWizCircuitNode*>& Leaves() const { return m_Leaves; }
    CWizCircuitNode* GetRootNode() const { return m_Root; }

    // ---- drawing
    void Draw(QPainter* dc, QPoint origin, int mode, bool marks);
    bool DrawBackground(QPainter* dc, QPoint origin);

    // ---- states and colours
    void SetItemState(CWizBlockItem* item, int state, CWizCircuitView* view);
    int GetItemState(const CWizBlockItem* item) const;
    void SetNodeState(CWizCircuitNode* node, int state, CWizCircuitView* view);
    int GetNodeState(const CWizCircuitNode* node) const;
    void ResetStates();
    void SetDefaultState(int state) { m_DefaultState = state; }
    void SetMonitorValue(CWizBlockItem* item, CMonSignal* record, CWizCircuitView* view);
    QColor GetBkColor() const { return m_Background; }
    void SetBkColor(QColor colour) { m_Background = colour; }
    void SetWireColors(QColor normal, QColor off, QColor on);
    void CopyColors(const CWizCircuitMap* other);

protected:
    CWizCircuitNode* NewNode(CWizBlockItem* item);
    CWizCircuitNode* BuildNodes(CWizBlockItem* item);
    void LinkInputs(CWizCircuitNode* node);
    void LinkSideInputs(CWizCircuitNode* node);
    CWizBlockItem* GetSideSource(const CWizPin* pin);
    void TrimToDrives();
    void DeleteUpstream(CWizCircuitNode* node);
    void RemoveNode(CWizCircuitNode* node);
    void TakeAsMainNode(CWizCircuitNode* node);
    void Place(CWizCircuitNode* node, int x, int y, DocRect& out);
    void MoveNode(CWizCircuitNode* node, int dx, int dy);
    int GetDrawState(const CWizCircuitNode* node, int mode) const;
    void DrawWires(QPainter* dc, const CWizCircuitNode* node, QPoint shift, int mode) const;
    void BridgeAndOpen(CWizBlockItem* item);
    // Places the nodes from the root node, then the bounds and the frame.
    void FinishLayout();
    // The fit of the circuit pictures: `slack` more width is allowed (and
    // shifted right) before the first fit, the frame's left edge moves by
    // `frameShift`, and each leaf is then handed to `placeLeaf`.
    bool FitInto(const DocRect& target, int slack, int frameShift,
                 const std::function<void(CWizCircuitNode*)>& placeLeaf);
    // Moves a leaf so that its centre lies on the frame's left edge.
    void CentreOnFrame(CWizCircuitNode* leaf);

    CWizBlockItem* m_Output = nullptr;
    CWizBlockSet* m_Owner = nullptr;
    std::map<const CWizBlockItem*, int> m_ItemStates;
    std::map<const CWizCircuitNode*, int> m_NodeStates;
    int m_DefaultState = 0;
    QColor m_Background{0, 128, 128};
    QColor m_NormalWire{0, 0, 0};
    QColor m_OffWire{0, 0, 255};
    QColor m_OnWire{255, 0, 0};
    bool m_LaidOut = false;
    std::map<const CWizBlockItem*, CWizCircuitNode*> m_ItemNodes;
    std::vector<CWizCircuitNode*> m_Leaves;
    std::vector<std::unique_ptr<CWizCircuitNode>> m_Nodes;
    DocRect m_Bounds;
    CWizCircuitNode* m_Root = nullptr;
    DocRect m_Frame;
    bool m_Fitted = false;
    // Clones made by CopyFrom belong to the circuit.
    bool m_OwnsItems = false;
};
