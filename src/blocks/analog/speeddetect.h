/*
 * Declares two analog blocks that lean on CZNTAnalogBlock for their inputs and add their own
 * run-time readings. The speed detection block has a measuring period, which travels through the
 * own-parameter vector, and two atomics for the current speed and current period. The up/down
 * counter keeps its current count in an atomic in the same way. Both give the base class a static
 * time-unit rule that names the pins to check and the pairs of timers to lock.
 */
#pragma once
// The speed detection block: counts pulses over a measuring period and
// compares the speed with an upper (pin 3) and a lower threshold (pin 4).
#include "blocks/analog/analogblock.h"
#include "kinds/typecodes.h"

#include <atomic>

class CZNTFuncSpeedDetect : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncSpeedDetect)
public:
    CZNTFuncSpeedDetect();
    CZNTFuncSpeedDetect(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::SpeedDetect; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;

    const ZNTTimeUnitRule* mfpC_TimeUnitRule() const override
    {
        // Pins 0 to 4 take part, and with flagBySeries false two different units raise the flag on
        // either series. BitWithThreshold picks the pairs locked only for different timers: (1, 3)
        // is one, (0, 2) and (3, 4) are not.
        static const ZNTTimeUnitRule rule{{0, 1, 2, 3, 4}, false, kal::analog::BitWithThreshold, true};
        return &rule;
    }
    void mf_Init();
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfps_GetInputB() { return mfps_GetInput(2); }
    _compareInput* mfs_GetInputA() { return mfs_GetInput(1); }
    _compareInput* mfs_GetInputB() { return mfs_GetInput(2); }
    unsigned mfui_GetPeriod() const { return mui_Period; }
    void mf_SetPeriod(unsigned period) { mui_Period = period; }
    std::vector<qint32> mfC_GetOwnParams() const override { return {qint32(mui_Period)}; }
    // Expects the vector built by mfC_GetOwnParams, so at least one element; the casts to qint32
    // and back keep all 32 bits of the period.
    void mf_SetOwnParams(const std::vector<qint32>& p) override { mui_Period = quint32(p[0]); }
    unsigned mfui_GetCurrentSpeedValue() const { return mui_CurrentSpeed.load(); }
    void mf_SetCurrentSpeedValue(unsigned speed) { mui_CurrentSpeed = speed; }
    unsigned mfui_GetCurrentPeriod() const { return mui_CurrentPeriod.load(); }
    void mf_SetCurrentPeriod(unsigned value) { mui_CurrentPeriod = value; }

protected:
    QString mfC_ParamText() const override;

private:
    QString mfC_ThresholdText(int n) const;

    // Atomic, so a reader on another thread sees a whole value; speed and period are stored
    // separately and do not form one snapshot.
    std::atomic<unsigned> mui_CurrentSpeed{0};
    quint32 mui_Period = 100;
    std::atomic<unsigned> mui_CurrentPeriod{0};
};

// The up/down counter: counts up or down towards the set count (pin 4).
class CZNTFuncUDCounter : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncUDCounter)
public:
    CZNTFuncUDCounter();
    CZNTFuncUDCounter(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::UDCounter; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;

    const ZNTTimeUnitRule* mfpC_TimeUnitRule() const override
    {
        static const ZNTTimeUnitRule rule{{0, 1, 2, 3, 4}, true, kal::analog::PairsWithSetCount, true};
        return &rule;
    }
    void mf_Init();
    // The input number is not the pin number: the set count is input 1 but sits on pin 4, the pin
    // PairsWithSetCount tests.
    _compareInput* mfps_GetSetCount() { return mfps_GetInput(1); }
    _compareInput* mfs_GetSetCount() { return mfs_GetInput(1); }
    void mf_SetCurrentValues(int count) { mi_CurrentCount = count; }
    void mf_GetCurrentValues(int& count) const { count = mi_CurrentCount.load(); }

protected:
    QString mfC_ParamText() const override;

private:
    // "B03:Sum" for a source (with the given display mode), else empty.
    QString mfC_SourceText() const;
    bool mfb_PinWired(int pin) const;

    std::atomic<int> mi_CurrentCount{0};
};
