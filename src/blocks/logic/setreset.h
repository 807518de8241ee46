#pragma once
// The set/reset block, a latch with a choice of the input that wins when
// both are on and, on the second series, a retentive output.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

class CZNTFuncSetReset : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncSetReset)
public:
    CZNTFuncSetReset();
    CZNTFuncSetReset(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::SetReset; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;

    // 0 set priority, 1 reset priority.
    int mfb_GetPriority() const { return mi_Priority; }
    // 1 keeps the output over a power cut (second series).
    int mfb_GetOutputSignal() const { return mi_Retentive; }

    // Parameters as the dialogs see them: priority, retentive output.
    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its parameter fields, described like the timers' fields.
    static kal::logic::ZNTParamFields<CZNTFuncSetReset> ParamFields();

private:
    int mi_Priority = 1;
    int mi_Retentive = 0;
};
