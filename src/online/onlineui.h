#pragma once
// What the controller operations ask of the windows: the password and
// write-option dialogs, the progress of a transfer and the diagnosis. The
// program's services hold the windows (`CZNTServices::mp_OnlineUi`); tests
// put a scripted fake there or hand it to the controller access.
class CPLCDiagnosis;

class CZNTOnlineUi {
public:
    virtual ~CZNTOnlineUi() = default;
    // The password dialog in `mode` (0 set, 1 unlock for reading, 2 unlock
    // for overwriting) for a controller of `series`; TRUE on OK with the
    // value (0xFFFF: none) entered.
    virtual bool mfb_AskPassword(int mode, int series, unsigned& password) = 0;
    // The write options; FALSE on Cancel.
    virtual bool mfb_AskWriteOptions(int& relocation, int& start) = 0;
    // Progress of a transfer: `done` of `total` bytes (the total may change
    // between calls); `done` == `total` ends it.
    virtual void mf_Progress(int done, int total) = 0;
    // The diagnostics dialog, modal, for one diagnosis and the link's GSM
    // status word, laid out for a controller of `series`.
    virtual void mf_ShowDiagnosis(const CPLCDiagnosis& diagnosis, int gsmStatus, int series)
    {
        (void)diagnosis;
        (void)gsmStatus;
        (void)series;
    }
};
