#pragma once
// What the analog and comparison blocks share: the block frame with letter
// 'B', the word inputs on the pins their policy names, the stored input
// references, the time-unit slots with the timers recorded for them, and the
// value texts of their monitor lines. Each block adds its own parameters,
// record and texts.
#include "blocks/arith/arithblock.h"
#include "blocks/analog/timeunits.h"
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
    // A block read back from the controller: the inputs, then the block's
    // own parameters in the order mfC_GetOwnParams lists them.
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_GetWireDelete() const override { return mb_WireDelete != 0; }
    void mfb_SetWireDelete(bool flag) override { mb_WireDelete = flag ? 1 : 0; }

    void mf_WireConnected(int pin) override;
    void mf_WireDeleted(int pin) override;

    // ---- time units of the timers that feed the block
    // Records the units of the timers feeding the rule's pins and locks the
    // timers of pairs that must keep their units.
    int mfi_SetTimeUnit() override;
    void mf_CheckWireConnected(int pin);
    void mf_CompareTimeUnits(int pin, CZNTBlockItem* source);
    void mf_CompareTimeUnitsRK1(int pin, CZNTBlockItem* source);
    bool mfb_IsPinEmpty(int pin) const;
    void mf_SetConnectDelete();
    void mf_SetConnect();
    // The timer last recorded for a pin (looked up by its id, so a deleted
    // timer is never reached), and the pin's recorded unit (-1 none).
    CZNTBlockItem* mfpC_GetSourceTimer(int pin) const;
    qint32 mfi_GetPinTimeUnit(int pin) const;
    // Whether a recorded pair of this block keeps the timer locked.
    bool mfb_NeedsLock(int timerId) const;
    unsigned mfui_GetTimeUnit() const override { return 1; }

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

    CZNTBlockItem* mfpC_GetSourceTimerById(int id) const;
    // The block's time-unit rule; NULL: the block takes no part.
    virtual const ZNTTimeUnitRule* mfpC_TimeUnitRule() const { return nullptr; }
    // Forgets the pin's unit and, with `forgetTimer`, its timer (wire
    // deletion of some kinds).
    void mf_ClearTimeUnit(int pin, bool forgetTimer);
    // Forgets the pin's unit and timer, releases the locks of the timers
    // recorded before that no block needs any more, then locks again what
    // this block still needs.
    void mf_ReleaseTimeUnitLocks(int pin);

    qint32 mb_WireDelete = 0;

private:
    // Pairs (i < j) of the rule's pins whose two timers must stay locked.
    template <class Visit>
    void mf_ForEachLockedPair(Visit visit) const;

    std::vector<int> mi_SourceTimerIds; // 0: none
    // Sources of the bit inputs that are not word inputs (letter, number):
    // the record and the one saved when its wire went, by pin.
    std::vector<_compareInput> m_BitRecords;
    std::vector<_compareInput> m_BitSaved;
};
