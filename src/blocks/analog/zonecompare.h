#pragma once
// The zone compare block: while enabled, its output tells whether A lies in
// the zone from B to C (option 0) or outside it (option 1).
#include "blocks/analog/analogblock.h"
#include "kinds/typecodes.h"

class CZNTFuncZoneCmp : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncZoneCmp)
public:
    CZNTFuncZoneCmp();
    CZNTFuncZoneCmp(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::ZoneCmp; }
    bool mfb_SkipsUnchangedOnline() const override { return true; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    // A word input's wire going forgets that input's time unit.
    void mf_WireDeleted(int pin) override;

    const ZNTTimeUnitRule* mfpC_TimeUnitRule() const override
    {
        static const ZNTTimeUnitRule rule{{0, 1, 2, 3}, true, kal::analog::PairsWithEnable};
        return &rule;
    }
    void mf_Init();
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfps_GetInputB() { return mfps_GetInput(2); }
    _compareInput* mfps_GetInputC() { return mfps_GetInput(3); }
    bool mfb_GetOption() const { return mi_Option != 0; }
    std::vector<qint32> mfC_GetOwnParams() const override { return {mi_Option}; }
    void mf_SetOwnParams(const std::vector<qint32>& p) override { mi_Option = p[0]; }
    void mf_SetOption(int option) { mi_Option = option; }

private:
    qint32 mi_Option = 0;
};

// The Schmitt trigger: switches OFF at B and ON at C, with hysteresis.
class CZNTFuncSchmitt : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncSchmitt)
public:
    CZNTFuncSchmitt();
    CZNTFuncSchmitt(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Schmitt; }
    bool mfb_SkipsUnchangedOnline() const override { return true; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;
    // A wire going forgets its pin's timer and frees the timers no block
    // needs locked any more.
    void mf_WireDeleted(int pin) override;

    const ZNTTimeUnitRule* mfpC_TimeUnitRule() const override
    {
        static const ZNTTimeUnitRule rule{{0, 1, 2, 3}, true, kal::analog::PairsWithEnable};
        return &rule;
    }
    void mf_Init();
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfps_GetInputB() { return mfps_GetInput(2); }
    _compareInput* mfps_GetInputC() { return mfps_GetInput(3); }
};
