#pragma once
// What wires, sheets, frames, slots and title blocks ask of the FBD document
// beyond the document base: its working flags, its wire map, its sheets, the
// controller counts and the user functions' pin kinds. The FBD document
// implements it beside `CZNTDoc`; `mfpC_FbdHostOf` finds it from a document.
#include <QString>
#include <vector>
#include <memory>

class CFBDWnd;
class CZNTBlockItem;
class CZNTConnect;
class CZNTDoc;
class CZNTDrawObj;
class CZNTSig;
class CZNTViewServices;

class CZNTFbdHost {
public:
    virtual ~CZNTFbdHost() = default;

    // ---- working flags
    // From preparing code generation until the update after it.
    virtual bool mfb_IsGeneratingCode() const = 0;
    // While a loaded sheet or the result of code generation re-routes its
    // wires: the wires keep their stored points.
    virtual bool mfb_IsRestoringLayout() const = 0;
    // While the states of a user-function block wired to itself are deduced.
    virtual bool mfb_IsDeducingUserFuncStates() const { return false; }
    // Version of the data being pasted.
    virtual int mfi_GetPasteVersion() const = 0;

    // ---- wires
    virtual std::vector<CZNTConnect*> mf_GetConnectObjs() const = 0;
    virtual void mf_AddConnectObj(int id, CZNTConnect* wire) = 0;
    virtual void mf_RemoveConnectObj(int id) = 0;
    // Hands a deleted object to the undo buffer of the view of its sheet
    // (which owns it from then on).
    virtual void mf_SaveDeletedForUndo(int wndId, std::unique_ptr<CZNTDrawObj> obj) = 0;
    // The list of wires to re-route after an edit.
    virtual void mf_AddToUpdateList(CZNTConnect* wire) = 0;
    // The old-to-new tables of an exchange archive being read.
    virtual int mfi_TranslateBlockId(int id) const { return id; }
    virtual unsigned mfui_TranslateDeviceNo(unsigned number) const { return number; }
    // A wire's comment handed to the pins of a user function before the wire goes.
    virtual void mf_CopyCommentToUserFunc(CZNTConnect* wire) {}
    // Traces the word value leaving a signal item of a sub-sheet through
    // nested signal items: every (block, input pin) it reaches on the way,
    // and last the block and pin it ends at. FALSE when nothing was traced.
    virtual bool mfb_TraceWordConnection(CZNTSig* sig, std::vector<std::pair<CZNTBlockItem*, int>>& reached)
    {
        return false;
    }
    // The signal items' program-wide propagation value; 0 disables the
    // re-binding of user-function word inputs.
    virtual int mfi_GetWordPropagation() const { return 1; }

    // ---- sheets
    virtual CFBDWnd* mfpC_GetFbdWnd(int wndId) const = 0;
    virtual int mfui_GetTargetPLC() const = 0;
    // The controller type being set by a type change (the new target type).
    virtual int mfi_GetNewTargetPLC() const { return mfui_GetTargetPLC(); }
    virtual void mf_CalculateIO(int type, int& inputs, int& outputs) const = 0;
    // Per-pin kind tables of user function `wndId` (pin numbers from 1):
    // TRUE bit, FALSE word.
    virtual bool mfb_IsUserFuncBitPin(int wndId, bool input, int pinNumber) const = 0;
    // The ask-once flag of the question about icons in removed slots.
    virtual bool mfb_GetAskOnce() const = 0;
    virtual void mf_SetAskOnce(bool on) = 0;
    // Id of the sheet that is active in the FBD frame.
    virtual int mfi_GetActiveWndId() const { return 0; }
    virtual void mf_SetActiveWndId(int id) {}
};

// The FBD document behind `doc`, or NULL (schematic document, no document).
CZNTFbdHost* mfpC_FbdHostOf(const CZNTDoc* doc);

// Takes a wire out of the document's wire map and hands it to the caller.
// Null when a map that files it under another key keeps it: the document
// then stays its owner.
std::unique_ptr<CZNTConnect> mfp_TakeOutWire(CZNTFbdHost* host, CZNTConnect* wire);
