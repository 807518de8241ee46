#pragma once
// The pulse block: an edge of its input (ON to OFF, OFF to ON or both)
// gives a pulse on its output.
#include "blocks/logic/paramfields.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

class CZNTFuncPulse : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncPulse)
public:
    CZNTFuncPulse();
    CZNTFuncPulse(QPoint position, unsigned blockNo, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::Pulse; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;

    // 0 ON to OFF, 1 OFF to ON, 2 both edges.
    unsigned mfui_GetOption() const { return unsigned(mi_Option); }

    ZNTBlockParams mf_GetParams() const;
    void mf_SetParams(const ZNTBlockParams& params);
    // Its one parameter field, described like the timers' fields.
    static kal::logic::ZNTParamFields<CZNTFuncPulse> ParamFields();

private:
    int mi_Option = 1;
};
