#pragma once
// What the analog and comparison blocks share: the block frame with letter
// 'B', the word inputs on the pins their policy names, the stored input
// references, the time-unit slots with the timers recorded for them, and the
// value texts of their monitor lines. Each block adds its own parameters,
// record and texts.
#include "blocks/arith/arithblock.h"
#include "blocks/arith/wordblock.h"

#include <span>

namespace kal::platform {
class Archive;
}

class CZNTAnalogBlock : public CZNTWordBlock {
    KAL_DECLARE_DYNAMIC(CZNTAnalogBlock)
public:
    QByteArray mfC_GetParamString() const override;
    void mf_FillEditState(ZNTWordEditState& state) const override;
    void mf_ApplyEditState(const ZNTWordEditState& state, bool online) override;
    // The block's own parameters as a dialog edits them, in a fixed order.
    virtual std::vector<qint32> mfC_GetOwnParams() const { return {}; }
    virtual void mf_SetOwnParams(const std::vector<qint32>&) {}
    bool mfb_GetWireDelete() const override { return mb_WireDelete != 0; }
    void mfb_SetWireDelete(bool flag) override { mb_WireDelete = flag ? 1 : 0; }

    // The timer last recorded for a pin's time unit (not owned).
    CZNTBlockItem* mfpC_GetSourceTimer(int pin) const;
    void mf_SetSourceTimer(int pin, CZNTBlockItem* timer);
    qint32 mfi_GetPinTimeUnit(int pin) const { return m_Inputs.mfi_TimeSlot(pin); }

    // Icon name, frame size and device type of a block kind.
    struct Identity {
        const char* icon;
        int width;
        int height;
        int deviceType;
    };

protected:
    // Loading constructor: block number 1, no pins.
    CZNTAnalogBlock(const ZNTWordPolicy& policy, int pinCount, const Identity& identity);
    CZNTAnalogBlock(QPoint position, unsigned number, CZNTDoc* doc, const ZNTWordPolicy& policy, int pinCount,
                    const Identity& identity);

    // The parameter text: the monitor text of the printed form unless a
    // block has its own.
    virtual QString mfC_ParamText() const;
    QString mfC_MonitorResultLines() const override { return {}; }
    QString mfC_BuildParamString(const QStringList&) const override { return {}; }
    bool mfb_RecomputesOffline() const override { return false; }

    // Input n's reference as three stored integers.
    void mf_SerializeInput(kal::platform::Archive& ar, int n);
    // Clears every input reference and its saved copy, and the enable record.
    void mf_ClearInputs();
    void mf_SetReferableValues(const QList<_paramInfo>& values);
    void mf_SetMonitorText(const QString& text);

    bool mfb_IsWired(int n) const { return m_Inputs.mfC_Input(n).mC_Record.mi_SourceType != 0; }
    // "B03", the stored letter and number of input n.
    QString mfC_DeviceText(int n) const;
    // The source's device name followed by ':', or empty for a constant.
    QString mfC_DevicePrefix(int n) const;
    QString mfC_ValueText(int n) const { return m_Inputs.mfC_GetValueText(this, n); }
    // "Sum (B03)" or the constant.
    QString mfC_ParamValueText(int n) const { return m_Inputs.mfC_GetParamText(this, n); }

    qint32 mb_WireDelete = 0;

private:
    std::vector<CZNTBlockItem*> mp_SourceTimers;
};
