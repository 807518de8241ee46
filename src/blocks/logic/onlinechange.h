#pragma once
// Online changes of a block in the running controller or the simulated
// controller: parameters and current values, each through a short-lived
// link, and the program's radio-clock settings. The program's services hold
// the link (`CZNTServices::mp_OnlineLink`); tests put a scripted one there.
class CFBDDoc;
class CZNTBlockItem;
class CZNTDoc;

class CZNTOnlineLinkService {
public:
    virtual ~CZNTOnlineLinkService() = default;
    // Opens a link for one online write of the block (to the simulated
    // controller while simulating); FALSE after showing the link's message.
    virtual bool mfb_Open(CZNTBlockItem* block) = 0;
    // The link's answers: -3 parameter error, -2 block too large to change
    // online, -1 link error; anything else is success.
    virtual int mfi_ChangeParameter(CZNTBlockItem* block) = 0;
    // -4 write-protected, -3 out of limits, -2 not changeable, -1 link error.
    virtual int mfi_ChangeCurrentValue(CZNTBlockItem* block, int valueKind, int value) = 0;
    // Shows the link's own error message.
    virtual void mf_ShowLinkError() = 0;
    virtual void mf_Close() = 0;
    // The program's radio-clock settings into the program the controller
    // holds; TRUE on success, else after the message (none when the user
    // would not stop the controller).
    virtual bool mfb_WriteRadioClockToCntr(const CFBDDoc& doc) = 0;
};

namespace kal::logic {

// Sends the block's parameters (a schematic block through its FBD partner);
// TRUE only when the controller took them. Each refusal shows its message.
bool ChangeParamInCntr(CZNTBlockItem* block);

// Writes one current value; TRUE after the success notice.
bool ChangeCurValInCntr(CZNTBlockItem* block, int valueKind, int value);

// The guard of the dialogs' OK and of current-value writes: TRUE, after
// message 13347, while the controller of `block`'s program has its data
// write-protected.
bool RefusedForWriteProtection(const CZNTBlockItem* block);
bool RefusedForWriteProtection(const CZNTDoc& program);

} // namespace kal::logic
