#pragma once
// The PID block: the controller drives the manipulated value from the set
// value SV (pin 3) and the process value PV (pin 4) with the block's twelve
// parameters; monitoring delivers the manipulated value and the error code.
#include "blocks/analog/analogblock.h"
#include "kinds/typecodes.h"

#include <atomic>

// The twelve parameters, in the codes the block stores: direction 1 forward,
// 0 reverse (the dialog's first button is forward).
struct ZNTPidParams {
    qint32 mi_ControlResponse = 1;
    qint32 mi_Direction = 0;
    qint32 mi_ControlAfterAT = 2;
    quint32 mui_UpperLimit = 4000;
    quint32 mui_DerivativeTime = 100;
    quint32 mui_SamplingTime = 50;
    quint32 mui_ProportionalGain = 75;
    quint32 mui_NoiseFilter = 50;
    quint32 mui_IntegrationTime = 40;
    quint32 mui_DerivativeGain = 50;
    qint32 mi_AutoTuning = 0;
    quint32 mui_LowerLimit = 0;
    bool operator==(const ZNTPidParams&) const = default;
};

class CZNTFuncPID : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncPID)
public:
    CZNTFuncPID();
    CZNTFuncPID(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::PID; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;

    void mf_Init();
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfps_GetInputB() { return mfps_GetInput(2); }
    _compareInput* mfs_GetInputA() { return mfs_GetInput(1); }
    _compareInput* mfs_GetInputB() { return mfs_GetInput(2); }

    const ZNTPidParams& mfC_GetParams() const { return m_Params; }
    void mf_SetParams(const ZNTPidParams& params) { m_Params = params; }
    // The twelve parameters in their stored order.
    std::vector<qint32> mfC_GetOwnParams() const override;
    void mf_SetOwnParams(const std::vector<qint32>& p) override;
    unsigned mfi_GetSamplingTime() const { return m_Params.mui_SamplingTime; }
    unsigned mfi_GetNoiseFilter() const { return m_Params.mui_NoiseFilter; }
    unsigned mfi_GetProportionGain() const { return m_Params.mui_ProportionalGain; }
    unsigned mfi_GetIntegrationTime() const { return m_Params.mui_IntegrationTime; }
    unsigned mfi_GetTimeDerivative() const { return m_Params.mui_DerivativeTime; }
    unsigned mfi_GetGainDerivative() const { return m_Params.mui_DerivativeGain; }
    unsigned mfi_GetLowerLimit() const { return m_Params.mui_LowerLimit; }
    unsigned mfi_GetUpperLimit() const { return m_Params.mui_UpperLimit; }
    int mfi_GetAutoTuning() const { return m_Params.mi_AutoTuning; }
    int mfi_GetDirection() const { return m_Params.mi_Direction; }
    int mfi_GetControlResponse() const { return m_Params.mi_ControlResponse; }
    int mfi_GetPIDControlAfterAT() const { return m_Params.mi_ControlAfterAT; }

    // Current values: written by monitoring and the manipulated-value dialog.
    int mfi_GetManipulatedValue() const { return mi_ManipulatedValue.load(); }
    void mf_SetManipulatedValue(int value) { mi_ManipulatedValue = value; }
    void mf_SetErrorCode(int code) { mi_ErrorCode = code; }
    void mf_GetCurrentValues(int& manipulated, int& errorCode) const;

protected:
    QString mfC_ParamText() const override;

private:
    QString mfC_InputLine(int n, unsigned label, bool trailingBlank, bool param) const;

    ZNTPidParams m_Params;
    std::atomic<int> mi_ManipulatedValue{0};
    std::atomic<int> mi_ErrorCode{0};
};
