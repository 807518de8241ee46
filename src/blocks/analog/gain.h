#pragma once
// The gain block: y = (A/B) x + C, limited to the lower and upper clamp. The
// controller computes it; the block holds the parameters and shows the
// output value monitoring delivers.
#include "blocks/analog/analogblock.h"
#include "kinds/typecodes.h"


class CZNTFuncGain : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncGain)
public:
    CZNTFuncGain();
    CZNTFuncGain(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Gain; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    // The gain's recorded sources are no settings: a paste keeps them for
    // its wires to rebuild.
    void mf_ResetInputRefs() override {}
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    int mfi_GetAnalogValue() const override { return mi_CurrentValue; }
    void mf_SetAnalogValue(int value) override;
    // A single click while running: asks for a new current value and
    // writes it to the controller; the block takes it once written.
    void mf_TestDevice() override;
    // The gain's dialog opens in the schematic window too; online its values
    // go through the FBD twin.
    void OnLButtonDblClk(unsigned flags) override;

    const ZNTTimeUnitRule* mfpC_TimeUnitRule() const override
    {
        static const ZNTTimeUnitRule rule{{0, 1}, true, kal::analog::EveryPair};
        return &rule;
    }
    void mf_Init();
    int mfi_GetGainNumerator() const { return mi_Numerator; }
    int mfi_GetGainDenominator() const { return mi_Denominator; }
    int mfi_GetOffset() const { return mi_Offset; }
    int mfi_GetPositiveClump() const { return mi_Upper; }
    int mfi_GetNegativeClump() const { return mi_Lower; }
    // Numerator / denominator truncated toward zero; 1 for a zero denominator.
    int mfi_GetGain() const { return mi_Denominator == 0 ? 1 : mi_Numerator / mi_Denominator; }
    void mf_SetParams(int numerator, int denominator, int offset, int upper, int lower);
    std::vector<qint32> mfC_GetOwnParams() const override
    {
        return {mi_Numerator, mi_Denominator, mi_Offset, mi_Upper, mi_Lower};
    }
    void mf_SetOwnParams(const std::vector<qint32>& p) override { mf_SetParams(p[0], p[1], p[2], p[3], p[4]); }

    // "y =  (3/4)x + 10" for the given parameters.
    static QString mfC_FormulaLine(int numerator, int denominator, int offset);

protected:
    QString mfC_ParamText() const override;

public:
    // The word blocks that read a new analog value (of a gain or an analog
    // input signal) take it.
    static void ms_RefreshReaders(const CZNTDoc* doc);

private:
    qint32 mi_Numerator = 1;
    qint32 mi_Denominator = 1;
    qint32 mi_Offset = 0;
    qint32 mi_Upper = 32767;
    qint32 mi_Lower = -32768;
    qint32 mi_CurrentValue = 0;
};
