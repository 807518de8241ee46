#pragma once
// The analog output block: sends a word value to channel 1 or 2 of the
// analog output, as voltage or current; monitoring delivers what goes out.
#include "blocks/analog/analogblock.h"
#include "kinds/typecodes.h"

#include <atomic>

class CZNTFuncAnalogOutput : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncAnalogOutput)
public:
    CZNTFuncAnalogOutput();
    CZNTFuncAnalogOutput(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::AnalogOutput; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;

    void mf_Init();
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    int mfi_GetChannel() const { return mi_Channel; }
    void mf_SetChannel(int channel) { mi_Channel = channel; }
    std::vector<qint32> mfC_GetOwnParams() const override { return {mi_Channel}; }
    void mf_SetOwnParams(const std::vector<qint32>& p) override { mi_Channel = p[0]; }

    // What monitoring delivers: the input value, the mode (non-zero current
    // in mA, 0 voltage in V) and the output value.
    void mf_SetMonitoredValues(int input, int outputMode, float output);
    int mfi_GetOutputMode() const { return mi_OutputMode.load(); }

protected:
    QString mfC_ParamText() const override;

private:
    QString mfC_ChannelText() const;

    qint32 mi_SecondInputValue = 0; // stored, no role of its own
    std::atomic<int> mi_MonitoredInput{0};
    std::atomic<int> mi_OutputMode{0};
    std::atomic<float> mf_OutputValue{0.0f};
    qint32 mi_Channel = 0;
};
