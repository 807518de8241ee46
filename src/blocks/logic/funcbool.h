#pragma once
// The Boolean expression block: one bit output computed from up to four
// bit inputs by an expression kept in digit form (4=0*1, !4=(0+1)*2). It
// shows the gate symbol the expression amounts to, spells the expression
// with the connected signals in its monitor text and keeps the wizard's
// rules so the wizard can import it again.
#include "blocks/logic/paramdialogs.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"

#include <QList>

class CRule;

class CZNTFuncBool : public CZNTBlockItem {
    KAL_DECLARE_SERIAL(CZNTFuncBool)
public:
    CZNTFuncBool();
    CZNTFuncBool(QPoint position, unsigned blockNo, CZNTDoc* doc);
    ~CZNTFuncBool() override;

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return TypeCode::FuncBool; }
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_DrawIcon(ZNTPaintContext& dc) override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    void mf_WireConnected(int pin) override;
    void mf_WireDeleted(int pin) override;
    void mf_ResetAfterPaste() override;
    void mf_UpdateReNumBlk() override;
    void mf_UpdateIconName() override;

    QByteArray mfC_GetLogicalExp() const { return mC_LogicalExp; }
    QList<CRule*>& mfpC_GetRules() { return mC_Rules; }
    QByteArray mfC_GetIconLogicalName() const { return mC_IconLogicalName; }
    QByteArray mfC_GetPendingExp() const { return mC_PendingExp; }

    // The expression as the dialog sees it (text).
    ZNTBlockParams mf_GetParams() const { return {{}, mC_LogicalExp}; }
    void mf_SetParams(const ZNTBlockParams& params) { mC_LogicalExp = params.text; }

    // The icon logical name of an expression.
    static QByteArray mfC_IconNameOf(const QByteArray& expression);
    // A text cut into lines of 20 characters (a multiple of 20 ends with a
    // line break).
    static QByteArray mfC_WrapMonitorText(const QByteArray& text);

private:
    void mf_DeleteRules();
    bool mfb_InputHasSource(int pin) const;
    int mfi_OperatorStyle() const;

    QByteArray mC_LogicalExp;
    QByteArray mC_IconLogicalName = "BOOLEAN";
    QList<CRule*> mC_Rules;
    QByteArray mC_PendingExp;
};
