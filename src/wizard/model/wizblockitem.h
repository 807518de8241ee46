#pragma once
// The wizard's light model of one diagram element: a function block or a
// signal. An item carries the element's device reference, display
// attributes and pins, draws itself in the wizard's circuit pictures, and
// carries the operation flag that tells the document, when the wizard
// finishes, whether the element is to be created, changed or deleted.
#include "kinds/typecodes.h"
#include "model/docrect.h"
#include "wizard/model/wizobject.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

class CMonSignal;
class CWizCircuitMap;
class CWizCircuitNode;
class CWizMapWWToOb;
class CWizPin;
class CZNTBlockItem;
class CZNTDoc;
class CZNTPin;
class QPainter;
class QWidget;
struct WizItemDialogResult;

class CWizBlockItem : public CWizObject {
public:
    // Operation flags, read by the document from a wizard result.
    enum Flag { Changed = 0, Delete = 1, New = 2, Imported = 3, DeviceItem = 4 };
    // Drawing states.
    enum State { Normal = 0, Selected = 1, Greyed = 2, MonitorOn = 3, MonitorOff = 4, CaptionOnOff = 5,
                 CaptionOffOn = 6 };
    // Side inputs stand two units left of the item they feed.
    static constexpr int kUnit = 28;
    static constexpr int kFeedDistance = 2 * kUnit;

    CWizBlockItem() = default;
    CWizBlockItem(const CWizBlockItem&) = delete;
    CWizBlockItem& operator=(const CWizBlockItem&) = delete;
    ~CWizBlockItem() override;

    // ---- virtual operations
    virtual bool InitNewItem(CZNTDoc* doc);
    virtual bool CopyItem(const CWizBlockItem* other);
    virtual bool ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc);
    virtual void SetIconName(const QByteArray& name);
    virtual void EditParam(CWizCircuitMap* map, QWidget* parent) {}
    virtual bool SetDeviceInfo(unsigned code, unsigned number);
    virtual int GetOutputPinIndex() const { return FirstPinOfType(0); }
    virtual int GetChainInputPin(CWizPin** pin) { return -1; }
    virtual void SetChanged();
    virtual bool IsSignal() const { return false; }
    virtual bool IsChainFunction() const { return false; }
    virtual bool IsChainSource() const { return false; }
    virtual int GetBlockType() const { return TypeCode::BlockItem; }
    virtual bool IsIOSignal() const { return m_DeviceCode == 'I' || m_DeviceCode == 'O'; }
    virtual bool IsEdgeItem() const { return false; }
    virtual bool DrawIcon(QPainter* dc, int x, int y, int state);
    virtual QPoint GetCenterPoint(int x, int y) const;
    virtual bool DrawLabel(QPainter* dc, int x, int y);
    virtual DocRect GetItemRect(const DocRect& footprint) const;
    virtual QSize GetBoundSize() const;
    virtual void PlaceNode(CWizCircuitNode* node, int x, int y);
    virtual bool IsEdited() { return m_ParamsSet; }
    virtual bool UpdateLabel(CMonSignal* record, DocRect* rect);
    // A new, empty item of the same kind (the framework's creation by class).
    virtual CWizBlockItem* CreateSameKind() const { return new CWizBlockItem; }

    // ---- accessors the document, code generation and the link read
    unsigned GetDeviceType() const { return m_DeviceType; }
    QByteArray GetIconName() const { return m_IconName; }
    QSize GetSize() const { return m_IconSize; }
    bool GetDeviceInfo(unsigned& code, unsigned& number) const;
    QByteArray GetComment() const { return m_Comment; }
    bool GetCmntDspFlag() const { return m_ShowComment; }
    bool GetSigNumDspFlag() const { return m_ShowSigNum; }
    bool GetMntrInfoDspFlag() const { return m_ShowMonitor; }
    int GetNoOfPins() const { return int(m_Pins.size()); }
    CWizPin* GetPinObj(int n) const;
    int GetOperationFlag();
    int IsA() const;

    // ---- operations inside the wizard
    unsigned GetDeviceCode() const { return m_DeviceCode; }
    unsigned GetDeviceNumber() const { return m_DeviceNumber; }
    QString GetDeviceName() const;
    int GetWordOutputPinNo() const { return FirstPinOfType(1); }
    int GetInputPinNo() { return GetChainInputPin(nullptr); }
    int GetSpecialSigNo() const;
    bool Connect(int pin, CWizBlockItem* other, int otherPin);
    bool CopyConnections(const CWizBlockItem* other);
    int DisconnectAll();
    bool HasConnection() const;
    bool IsVacant() const { return m_IconName == "VACANT WHITE"; }
    void MarkDeleted();
    bool IsMarkedDeleted() const { return m_Flag == Delete; }
    bool IsNotDiagramItem() const { return m_Flag != Changed && m_Flag != Imported; }
    void TakeDialogData(const WizItemDialogResult& dlg);
    bool SetDocument(CZNTDoc* doc);
    CZNTDoc* GetDocument() const { return m_Doc; }
    void SetIdMap(CWizMapWWToOb* map) { m_IdMap = map; }
    void ResetLabel() { m_Label.clear(); }
    QString GetLabel() const { return m_Label; }
    bool IsDifferent(const CWizBlockItem* other) const;
    // The flag as stored, without the imported-item check.
    int PeekOperationFlag() const { return m_Flag; }

    // ---- geometry shared with the circuit layout
    // `mode` 0..2 leaves out the option caption.
    DocRect GetFootprintRect(const DocRect& icon, int mode = -1) const;
    DocRect GetNameRect(const DocRect& icon, int width, int height) const;
    static DocRect GetOptionRect(const DocRect& icon, int mode);

protected:
    int FirstPinOfType(int type) const;
    void AddPin(QPoint position, int side, int type);
    void DeletePins();
    // The icon's top-left that puts pin `pin` two units right of the pin
    // feeding it through the node's neighbour; FALSE without such a neighbour.
    bool FedPosition(CWizCircuitNode* node, int pin, QPoint& iconTopLeft) const;
    void SetNodeRectAt(CWizCircuitNode* node, QPoint footprintTopLeft) const;
    void SetNodeRectForIcon(CWizCircuitNode* node, QPoint iconTopLeft) const;
    void DrawDeviceName(QPainter* dc, const DocRect& icon, int state) const;
    void DrawFrame(QPainter* dc, const DocRect& icon, int state) const;
    void DrawDocIcon(QPainter* dc, int x, int y, int state) const;
    void DrawOptionText(QPainter* dc, int x, int y, int state) const;
    void DrawPins(QPainter* dc, int x, int y) const;
    // Stores a monitor text as the label; FALSE when it is the label already.
    bool SetMonitorLabel(const QString& text, DocRect* rect);
    int ConnectedPinIndex(const CZNTBlockItem* block, int pin) const;

    unsigned m_DeviceType = 0;
    QByteArray m_IconName;
    QSize m_IconSize;
    unsigned m_DeviceCode = 0;
    unsigned m_DeviceNumber = 0;
    QByteArray m_Comment;
    bool m_ShowComment = true;
    bool m_ShowSigNum = true;
    bool m_ShowMonitor = true;
    std::vector<CWizPin*> m_Pins;
    int m_Flag = Changed;
    CZNTDoc* m_Doc = nullptr;
    bool m_ParamsSet = false;
    QString m_Label;
    CWizMapWWToOb* m_IdMap = nullptr;
};

// What an item-parameter dialog leaves: the common part and the kind's
// values in the order the kind lists them.
struct WizItemDialogResult {
    QByteArray comment;
    bool showComment = true;
    bool showSigNum = true;
    bool showMonitor = true;
    std::vector<qint64> values;
    QByteArray expression; // the Boolean item's expression
};

// The smallest rectangle holding both; an empty one adds nothing.
DocRect UniteRects(const DocRect& a, const DocRect& b);

// A string of the table filled in printf fashion.
QString FormatString(unsigned id, ...);
