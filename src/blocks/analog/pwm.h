/*
 * Declares the block that joins an editable period with a current one. The period travels through
 * mfC_GetOwnParams and mf_SetOwnParams as a list of one number. Setting either period leaves the
 * monitor text as it was, so mf_PrepareMonitorStr must follow.
 */
#pragma once
// The pulse-width modulation block: a cycle of `period` x 100 ms, ON for the
// duty's percentage of it. The duty (pin 1) is a constant or a source value.
#include "blocks/analog/analogblock.h"
#include "kinds/typecodes.h"

#include <atomic>

class CZNTFuncPWM : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncPWM)
public:
    CZNTFuncPWM();
    CZNTFuncPWM(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::PWM; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;

    const ZNTTimeUnitRule* mfpC_TimeUnitRule() const override
    {
        // Built once and shared by the PWM blocks; the pointer stays valid after a block is
        // deleted.
        static const ZNTTimeUnitRule rule{{0, 1}, false, kal::analog::EveryPair};
        return &rule;
    }
    void mf_Init();
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfs_GetInputA() { return mfs_GetInput(1); }
    unsigned mfui_GetPeriod() const { return mui_Period; }
    void mf_SetPeriod(unsigned period) { mui_Period = period; }
    std::vector<qint32> mfC_GetOwnParams() const override { return {qint32(mui_Period)}; }
    // Needs a list with at least one entry; the index is not checked.
    void mf_SetOwnParams(const std::vector<qint32>& p) override { mui_Period = quint32(p[0]); }
    unsigned mfui_GetCurrentPeriod() const { return mui_CurrentPeriod.load(); }
    void mf_SetCurrentPeriod(unsigned value) { mui_CurrentPeriod = value; }

protected:
    QString mfC_ParamText() const override;

private:
    // Atomic, so one thread can store it while another builds the text.
    std::atomic<unsigned> mui_CurrentPeriod{0};
    quint32 mui_Period = 10;
};
