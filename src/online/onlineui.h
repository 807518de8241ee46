#pragma once
// What the controller operations ask of the windows: the password and
// write-option dialogs and the progress of a transfer. The application
// installs the dialogs; tests a scripted fake.
class CZNTOnlineUi {
public:
    virtual ~CZNTOnlineUi() = default;
    // The password dialog in `mode` (0 set, 1 unlock for reading, 2 unlock
    // for overwriting); TRUE on OK with the value (0xFFFF: none) entered.
    virtual bool mfb_AskPassword(int mode, unsigned& password) = 0;
    // The write options; FALSE on Cancel.
    virtual bool mfb_AskWriteOptions(int& relocation, int& start) = 0;
    // Progress of a transfer: `done` of `total` parts; `done` == `total` ends it.
    virtual void mf_Progress(int done, int total) = 0;
};

CZNTOnlineUi* onlineUi();
void setOnlineUi(CZNTOnlineUi* ui);
