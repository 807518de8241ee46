#pragma once
// The parameter dialogs of the display and messaging blocks: a member of the
// program's services (`CZNTServices::mp_DisplayDialogs`). The blocks'
// dialog library builds and runs them; tests script answers.
class CFBDDoc;
class CZNTFnCallDetect;
class CZNTFnSMR;
class CZNTFuncDisplay;
class CZNTFuncGSMSMS;
class QString;
struct ZNTCallDetectEdit;
struct ZNTSmrEdit;
struct ZNTSmsEdit;

class CZNTDisplayDialogs {
public:
    virtual ~CZNTDisplayDialogs() = default;
    // The display block's dialog of the first series and the extended one;
    // TRUE on OK. They write the values back themselves.
    virtual bool mfb_EditDisplay(CZNTFuncDisplay* block) = 0;
    virtual bool mfb_EditExtendedDisplay(CZNTFuncDisplay* block) = 0;
    // The extended dialog for an item of a control display: the display
    // manager opens it for a row and a cell (1..11) of the document's
    // display-manager table and the control display's device name.
    virtual bool mfb_EditScreenItem(CFBDDoc* doc, int row, int cell, const QString& name) = 0;
    // The messaging blocks' dialogs start from and return the values; TRUE
    // on OK.
    virtual bool mfb_EditSmr(CZNTFnSMR* block, ZNTSmrEdit& values) = 0;
    virtual bool mfb_EditSms(CZNTFuncGSMSMS* block, ZNTSmsEdit& values) = 0;
    virtual bool mfb_EditCallDetect(CZNTFnCallDetect* block, ZNTCallDetectEdit& values) = 0;
};
