#pragma once
// The compare block: while enabled, its output tells whether A relates to B
// by one of six operators. A and B are constants or values of wired sources.
#include "blocks/analog/analogblock.h"
#include "kinds/typecodes.h"

class CZNTFuncCompare : public CZNTAnalogBlock {
    KAL_DECLARE_SERIAL(CZNTFuncCompare)
public:
    CZNTFuncCompare();
    CZNTFuncCompare(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::Compare; }
    // Online, a dialog that changed nothing sends nothing.
    bool mfb_SkipsUnchangedOnline() const override { return true; }
    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    // A wizard's compare item: A, B and the operator.
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;

    const ZNTTimeUnitRule* mfpC_TimeUnitRule() const override
    {
        static const ZNTTimeUnitRule rule{{0, 1, 2}, true, kal::analog::PairsWithEnable};
        return &rule;
    }
    void mf_Init();
    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfps_GetInputB() { return mfps_GetInput(2); }
    _compareInput* mfs_GetInputA() { return mfs_GetInput(1); }
    _compareInput* mfs_GetInputB() { return mfs_GetInput(2); }
    unsigned mfui_GetOperator() const { return mui_Operator; }
    std::vector<qint32> mfC_GetOwnParams() const override { return {qint32(mui_Operator)}; }
    void mf_SetOwnParams(const std::vector<qint32>& p) override { mui_Operator = unsigned(p[0]); }
    void mf_SetOperator(unsigned code) { mui_Operator = code; }
    // ">", ">=", "=", "!=", "<=", "<"; empty for any other code.
    static QString mfC_GetOperatorStr(unsigned code);

private:
    unsigned mui_Operator = 2;
};
