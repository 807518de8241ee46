#pragma once
// The real dialogs behind the logic blocks' dialog interface: the
// application's services hold one of these.
#include "blocks/logic/paramdialogs.h"

#include <functional>
#include <map>

class QDialog;

class CZNTLogicParamDialogs : public CZNTParamDialogs {
public:
    bool mfb_RunParamDialog(CZNTBlockItem* block, int dialogId, ZNTParamDialogData& data) override;
    void mf_CallCurrValHandler(CZNTBlockItem* block, int dialogId) override;

    // Current-value dialogs of block kinds of other folders, by type code.
    static std::map<unsigned, std::function<void(CZNTBlockItem*)>>& ms_CurValRunners();
    // Parameter dialogs of block kinds of other folders, by dialog id.
    static std::map<int, std::function<bool(CZNTBlockItem*, ZNTParamDialogData&)>>& ms_ParamRunners();
    // Runs a dialog modally over the active window.
    static int mfi_Exec(QDialog& dialog);
    // What runs the dialogs: mfi_Exec; tests answer them without a modal loop.
    static std::function<int(QDialog&)> ms_Exec;
};
