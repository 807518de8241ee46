#pragma once
// The function kinds of wizard items, one per block type the wizard
// handles. A kind fixes its icon, size and pins, the block parameters it
// keeps (exchanged with blocks, dialogs and code generation as a list of
// values in the kind's order), how they are edited, and its monitor label.
#include "kinds/typecodes.h"
#include "model/compareinput.h"
#include "wizard/model/wizblockitem.h"

#include <QtGlobal>
#include <array>
#include <vector>

class CWizFuncItem : public CWizBlockItem {
public:
    bool InitNewItem(CZNTDoc* doc) override;
    bool CopyItem(const CWizBlockItem* other) override;
    bool ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc) override;
    void EditParam(CWizCircuitMap* map, QWidget* parent) override;
    int GetChainInputPin(CWizPin** pin) override;
    bool IsChainFunction() const override { return true; }

    // The kind's parameters in its order; empty for kinds without any.
    virtual std::vector<qint64> GetValues() const { return {}; }
    virtual void SetValues(const std::vector<qint64>&) {}

protected:
    CWizFuncItem(const char* iconName, int width, int height, bool paramsSet);
    // Builds the kind's pins for its icon size.
    virtual void MakePins() = 0;
    // Parameters set to their values for a new item.
    virtual void ResetValues() {}
    // TRUE: a copy carries the parameters.
    virtual bool CopiesValues() const { return true; }
    // TRUE: the parameters count as set after the dialog even on Cancel.
    virtual bool SetAfterAnyClose() const { return false; }
    // Reads the block's parameters through the reader of its type.
    bool ReadBlockValues(const CZNTBlockItem* block);
    // After the dialog's values were taken (OK only).
    virtual void AfterEdit() {}
    // Pins of the common timer layout: set, second input, output, word output.
    void MakeTimerPins();
};

class CWizSetReset : public CWizFuncItem {
public:
    CWizSetReset() : CWizFuncItem("SET RESET", 36, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizSetReset; }
    int GetBlockType() const override { return TypeCode::SetReset; }
    void PlaceNode(CWizCircuitNode* node, int x, int y) override;
    std::vector<qint64> GetValues() const override { return {m_Priority}; }
    void SetValues(const std::vector<qint64>& v) override;
    int GetPriority() const { return m_Priority; }

protected:
    void MakePins() override;
    void ResetValues() override { m_Priority = 1; }
    bool SetAfterAnyClose() const override { return true; }

private:
    int m_Priority = 1;
};

class CWizDelay : public CWizFuncItem {
public:
    CWizDelay() : CWizFuncItem("DELAY", 36, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizDelay; }
    bool ImportBlockItem(CZNTBlockItem* block, CZNTDoc* doc) override;
    int GetBlockType() const override { return TypeCode::Delay; }
    bool UpdateLabel(CMonSignal* record, DocRect* rect) override;
    std::vector<qint64> GetValues() const override { return {m_OnDelay, m_OffDelay}; }
    void SetValues(const std::vector<qint64>& v) override;
    unsigned GetOnDelay() const { return m_OnDelay; }
    unsigned GetOffDelay() const { return m_OffDelay; }

protected:
    void MakePins() override { MakeTimerPins(); }
    void ResetValues() override { m_OnDelay = m_OffDelay = 0; }
    bool CopiesValues() const override { return false; }
    void AfterEdit() override;

private:
    unsigned m_OffDelay = 0;
    unsigned m_OnDelay = 0;
};

// The pulse item: its output stands for an edge of its input.
class CWizSwitch : public CWizFuncItem {
public:
    CWizSwitch() : CWizFuncItem("PULSE", 36, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizSwitch; }
    int GetBlockType() const override { return TypeCode::Pulse; }
    bool IsEdgeItem() const override { return true; }
    std::vector<qint64> GetValues() const override { return {m_Option}; }
    void SetValues(const std::vector<qint64>& v) override;
    unsigned GetSwitchOption() const { return m_Option; }
    void SetSwitchOption(unsigned option);

protected:
    void MakePins() override;
    void ResetValues() override { m_Option = 1; }
    bool SetAfterAnyClose() const override { return true; }

private:
    unsigned m_Option = 1;
};

class CWizAlt : public CWizFuncItem {
public:
    CWizAlt() : CWizFuncItem("ALT", 36, 36, true) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizAlt; }
    int GetBlockType() const override { return TypeCode::Alt; }

protected:
    void MakePins() override;
    bool SetAfterAnyClose() const override { return true; }
};

class CWizFlicker : public CWizFuncItem {
public:
    CWizFlicker() : CWizFuncItem("FLICKER", 36, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizFlicker; }
    int GetBlockType() const override { return TypeCode::Flicker; }
    bool UpdateLabel(CMonSignal* record, DocRect* rect) override;
    std::vector<qint64> GetValues() const override { return {m_OnTime, m_OffTime, m_Mode, m_Count}; }
    void SetValues(const std::vector<qint64>& v) override;
    unsigned GetOnTime() const { return m_OnTime; }
    unsigned GetOffTime() const { return m_OffTime; }
    void GetOption(unsigned& mode, unsigned& count) const { mode = m_Mode; count = m_Count; }

protected:
    void MakePins() override;
    void ResetValues() override { m_OnTime = m_OffTime = 1; m_Mode = m_Count = 0; }
    bool CopiesValues() const override { return false; }

private:
    unsigned m_OnTime = 1, m_OffTime = 1, m_Mode = 0, m_Count = 0;
};

class CWizCounter : public CWizFuncItem {
public:
    CWizCounter() : CWizFuncItem("COUNTER", 36, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizCounter; }
    int GetBlockType() const override { return TypeCode::Counter; }
    bool UpdateLabel(CMonSignal* record, DocRect* rect) override;
    std::vector<qint64> GetValues() const override { return {m_Count}; }
    void SetValues(const std::vector<qint64>& v) override;
    unsigned GetCount() const { return m_Count; }

protected:
    void MakePins() override { MakeTimerPins(); }
    void ResetValues() override { m_Count = 1; }

private:
    unsigned m_Count = 1;
};

class CWizCompare : public CWizFuncItem {
public:
    CWizCompare() : CWizFuncItem("COMPARE", 36, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizCompare; }
    int GetBlockType() const override { return TypeCode::Compare; }
    bool IsEdited() override;
    std::vector<qint64> GetValues() const override;
    void SetValues(const std::vector<qint64>& v) override;
    // The input records refreshed from what pins 1 and 2 are wired to.
    _compareInput* GetInputA() { return Refresh(m_InputA, 1); }
    _compareInput* GetInputB() { return Refresh(m_InputB, 2); }
    unsigned GetOperator() const { return m_Operator; }

protected:
    void MakePins() override;
    void ResetValues() override { m_InputA = m_InputB = {}; m_Operator = 0; }
    bool SetAfterAnyClose() const override { return true; }
    void AfterEdit() override { SetChanged(); }

private:
    _compareInput* Refresh(_compareInput& input, int pin);
    bool SourceMatches(const _compareInput& input, int pin) const;
    _compareInput m_InputA, m_InputB;
    unsigned m_Operator = 0;
};

class CWizOneShot : public CWizFuncItem {
public:
    CWizOneShot() : CWizFuncItem("ONE SHOT", 36, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizOneShot; }
    int GetBlockType() const override { return TypeCode::OneShot; }
    bool UpdateLabel(CMonSignal* record, DocRect* rect) override;
    std::vector<qint64> GetValues() const override { return {m_Time, m_Option}; }
    void SetValues(const std::vector<qint64>& v) override;
    unsigned GetOneShot() const { return m_Time; }
    int GetOption() const { return m_Option; }

protected:
    void MakePins() override { MakeTimerPins(); }
    void ResetValues() override { m_Time = 1; m_Option = 0; }

private:
    unsigned m_Time = 1;
    int m_Option = 0;
};

// One time-switch row: kind, action, year, month, day, seven weekday flags
// (Sunday first), five week-of-month flags, hour, minute.
struct CWizrtcRowInfo {
    static constexpr int kValues = 19;
    std::array<qint32, kValues> values{};
    bool Copy(const qint32* row);
};

class CWizRTC : public CWizFuncItem {
public:
    CWizRTC() : CWizFuncItem("REAL TIME CLOCK", 48, 36, false) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizRTC; }
    int GetChainInputPin(CWizPin**) override { return -1; }
    bool IsChainFunction() const override { return false; }
    int GetBlockType() const override { return TypeCode::RTC; }
    void PlaceNode(CWizCircuitNode* node, int x, int y) override { SetNodeRectAt(node, QPoint(x, y)); }
    bool IsTimeSwitch() const { return true; }
    // The rows, 19 values each.
    std::vector<qint64> GetValues() const override;
    void SetValues(const std::vector<qint64>& v) override;
    const std::vector<CWizrtcRowInfo>& GetRowArray() const { return m_Rows; }

protected:
    void MakePins() override;
    void ResetValues() override { m_Rows.clear(); }
    bool CopiesValues() const override { return false; }

private:
    std::vector<CWizrtcRowInfo> m_Rows;
};

// A gain block: kept only as an imported item, with the block's own pins.
class CWizGain : public CWizFuncItem {
public:
    CWizGain() : CWizFuncItem("", 0, 0, true) {}
    CWizBlockItem* CreateSameKind() const override { return new CWizGain; }
    void EditParam(CWizCircuitMap*, QWidget*) override {}
    int GetChainInputPin(CWizPin**) override { return -1; }
    bool IsChainFunction() const override { return false; }
    int GetBlockType() const override { return TypeCode::Gain; }

protected:
    void MakePins() override {}
};
