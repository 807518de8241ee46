#pragma once
// The dialogs of the display and messaging blocks as the application runs
// them, and the registration of the time switch's dialog and the SMS
// remote command's current value among the block dialogs.
#include "blocks/display/displayblockdialogs.h"

class CZNTBlockItem;

class CZNTDisplayDialogsUi : public CZNTDisplayDialogs {
public:
    bool mfb_EditDisplay(CZNTFuncDisplay* block) override;
    bool mfb_EditExtendedDisplay(CZNTFuncDisplay* block) override;
    bool mfb_EditScreenItem(CFBDDoc* doc, int row, int cell, const QString& name) override;
    bool mfb_EditSmr(CZNTFnSMR* block, ZNTSmrEdit& values) override;
    bool mfb_EditSms(CZNTFuncGSMSMS* block, ZNTSmsEdit& values) override;
    bool mfb_EditCallDetect(CZNTFnCallDetect* block, ZNTCallDetectEdit& values) override;
};

namespace kal::display {
void RegisterDisplayDialogs();
// The SMS remote command's current output while the program runs.
void RunSmrCurrentValue(CZNTBlockItem* item);
}
