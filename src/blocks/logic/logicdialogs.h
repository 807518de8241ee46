#pragma once
// The real dialogs behind the logic blocks' dialog interface: the start-up
// installs one of these.
#include "blocks/logic/paramdialogs.h"

#include <functional>

class QDialog;

class CZNTLogicParamDialogs : public CZNTParamDialogs {
public:
    bool mfb_RunParamDialog(CZNTBlockItem* block, int dialogId, ZNTParamDialogData& data) override;
    void mf_CallCurrValHandler(CZNTBlockItem* block, int dialogId) override;

    // Runs a dialog modally over the active window.
    static int mfi_Exec(QDialog& dialog);
    // What runs the dialogs: mfi_Exec; tests answer them without a modal loop.
    static std::function<int(QDialog&)> ms_Exec;
};
