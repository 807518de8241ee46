#pragma once
// What the arithmetic blocks and the formula block share as blocks: word
// inputs on pins 1.., the enable input on pin 0, the wire hooks, the
// refresh, the monitor and parameter texts around the block's own result
// lines, copying and comparing the input references.
#include "blocks/arith/wordedit.h"
#include "blocks/arith/wordinputs.h"
#include "model/blockitem.h"

#include <QStringList>

#include <span>

struct ZNTArithPin {
    int x;
    int y;
    int side; // 0 left edge, 1 right edge
    int type; // ZNTPinType
};

class CZNTWordBlock : public CZNTBlockItem {
    KAL_DECLARE_DYNAMIC(CZNTWordBlock)
public:
    CZNTWordBlock(const ZNTWordPolicy& policy, int timeSlots);
    CZNTWordBlock(QPoint position, int iconWidth, int iconHeight, CZNTDoc* doc, const ZNTWordPolicy& policy,
                  int timeSlots);

    // ---- the family's operations
    _compareInput* mfps_GetInput(int n) { return m_Inputs.mfps_GetInput(this, n); }
    _compareInput* mfs_GetInput(int n) { return m_Inputs.mfs_GetInput(n); }
    _compareInput* mfps_GetWordInputRecord(int n) override
    {
        return n >= 1 && n <= m_Inputs.mfi_GetInputCount() ? m_Inputs.mfs_GetInput(n) : nullptr;
    }
    qint32 mfi_GetValue(int n) const { return m_Inputs.mfC_Input(n).mi_Value; }
    void mf_SetValue(int n, qint32 value) { m_Inputs.mfC_Input(n).mi_Value = value; }
    QString mfC_GetValueName(int n) const { return m_Inputs.mfC_Input(n).mC_ValueName; }
    void mf_SetValueName(int n, const QString& name) { m_Inputs.mfC_Input(n).mC_ValueName = name; }
    unsigned mfui_GetConnectDevIsA(int pin) const { return m_Inputs.mfui_GetConnectDevIsA(this, pin); }
    void mf_ComboStrings(const CZNTBlockItem* source, int n) { m_Inputs.mf_ComboStrings(source, n); }
    void mf_SetValues(const CZNTBlockItem* source, int n) { m_Inputs.mf_SetValues(source, n); }
    // Refreshes the inputs from their real sources and, when the refresh ran
    // to its end, the result (for the blocks that compute one here).
    virtual void mf_ValueUpdation();
    CZNTWordInputs& mfC_GetInputs() { return m_Inputs; }
    const CZNTWordInputs& mfC_GetInputs() const { return m_Inputs; }
    CZNTComnInput& mfC_GetComnInput() { return m_Inputs.mC_ComnInput; }
    // The references of a block decoded from the controller, in input order.
    void mf_SetInputRecords(std::span<const _compareInput> records);

    // ---- the double click
    // The values a parameter dialog starts from, and what an online change
    // keeps to put back.
    virtual void mf_FillEditState(ZNTWordEditState& state) const;
    // Takes the dialog's value kinds or constants; `online` also the values
    // an online change sends (the formula block's result and flags).
    virtual void mf_ApplyEditState(const ZNTWordEditState& state, bool online);
    // Online, a dialog that changed nothing sends nothing (addition block).
    virtual bool mfb_SkipsUnchangedOnline() const { return false; }

    // ---- virtual operations of the block base
    void OnLButtonDblClk(unsigned flags) override;
    void mf_WireConnected(int pin) override;
    void mf_WireDeleted(int pin) override;
    void mf_ResetBlkParams() override;
    // Every input that names a block or an input becomes the constant its
    // kind gives a pasted input.
    void mf_ResetInputRefs() override;
    void mf_UpdateReNumBlk() override;
    unsigned mfui_GetTimeUnit() const override { return m_Inputs.mfui_GetTimeUnit(); }
    void mf_PrepareMonitorStr(int printing) override;
    QByteArray mfC_GetParamString() const override;
    void mf_Copy(const CZNTBlockItem* other) override;
    // A program read back: the word inputs the controller holds.
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;

protected:
    // The constant a pasted input n takes in place of its source.
    virtual qint32 mfi_PastedConstant(int n) const
    {
        (void)n;
        return 0;
    }
    // The block's result by its own rule (word blocks that compute offline).
    virtual void mf_RecomputeResult() {}
    // Whether connections and refreshes recompute the result.
    virtual bool mfb_RecomputesOffline() const { return true; }
    // The result lines of the monitor text, and the parameter text.
    virtual QString mfC_MonitorResultLines() const = 0;
    virtual QString mfC_BuildParamString(const QStringList& inputTexts) const = 0;
    void mf_CreatePinsFrom(std::span<const ZNTArithPin> pins);
    // Monitor text, partner copy: after a reference changed.
    void mf_AfterRecordChange();

    CZNTWordInputs m_Inputs;
};
