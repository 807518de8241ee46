/*
 * Stands in for the FBD document so that wires and sheets can run without a real one. Tests set
 * plain fields, which the host queries read back, while calls that report something are recorded
 * in lists for the test to inspect. Sheets are looked up by window id, and a sheet found there
 * takes precedence over the base rectangle and slots of the simpler fake document. Helpers build
 * sheets, blocks and wires already registered with the document; blocks must exist before the
 * wires that join them.
 */
#pragma once
// A scripted FBD document for wires and sheets: the fake document of
// fakes.h plus the FBD document's working flags, wire map, sheets,
// controller counts and user-function pin kinds.
#include "fakes.h"
#include "model/fbdbaserect.h"
#include "model/fbdhost.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"

#include <map>

class FakeFbd : public FakeDoc, public CZNTFbdHost {
public:
    FakeFbd() : FakeDoc(101)
    {
        ioCounts[0] = {4, 2};
        ioCounts[4] = {8, 6};
        ioCounts[5] = {12, 8};
    }
    ~FakeFbd() override
    {
        // Sheets and undo objects are owned here. Clearing the map makes a sheet lookup during the
        // undo deletions find nothing instead of a deleted sheet.
        for (auto& [id, sheet] : sheets)
            delete sheet;
        sheets.clear();
        for (CZNTDrawObj* obj : undo)
            delete obj;
    }

    // ---- CZNTFbdHost
    bool mfb_IsGeneratingCode() const override { return codeGen; }
    bool mfb_IsRestoringLayout() const override { return restoring; }
    int mfi_GetPasteVersion() const override { return pasteVersion; }
    std::vector<CZNTConnect*> mf_GetConnectObjs() const override
    {
        std::vector<CZNTConnect*> out;
        for (auto& [id, w] : wires)
            out.push_back(w);
        return out;
    }
    void mf_AddConnectObj(int id, CZNTConnect* wire) override { wires[id] = wire; }
    void mf_RemoveConnectObj(int id) override { wires.erase(id); }
    // Ownership passes from the unique_ptr to the raw list, which the destructor frees.
    void mf_SaveDeletedForUndo(int, std::unique_ptr<CZNTDrawObj> obj) override { undo.push_back(obj.release()); }
    void mf_AddToUpdateList(CZNTConnect* wire) override { updateList.push_back(wire); }
    // Keeps the id rather than the pointer, so a test can still check it once the wire is gone.
    void mf_CopyCommentToUserFunc(CZNTConnect* wire) override { commentsCopied.push_back(wire->mfi_GetId()); }
    CFBDWnd* mfpC_GetFbdWnd(int id) const override
    {
        auto it = sheets.find(id);
        return it == sheets.end() ? nullptr : it->second;
    }
    int mfui_GetTargetPLC() const override { return target; }
    // A negative newTarget means no change is pending: with target 3 and newTarget -1 the answer
    // is 3.
    int mfi_GetNewTargetPLC() const override { return newTarget < 0 ? target : newTarget; }
    void mf_CalculateIO(int type, int& in, int& out) const override
    {
        // Types without an entry get 6 inputs and 4 outputs; type 4, for example, gets 8 and 6.
        auto it = ioCounts.find(type);
        in = it == ioCounts.end() ? 6 : it->second.first;
        out = it == ioCounts.end() ? 4 : it->second.second;
    }
    bool mfb_IsUserFuncBitPin(int wndId, bool input, int pin) const override
    {
        // Only the presence of the key counts, so an entry stored as false still marks a word pin.
        auto it = wordPins.find({wndId, input, pin});
        return it == wordPins.end();
    }
    bool mfb_GetAskOnce() const override { return askOnce; }
    void mf_SetAskOnce(bool on) override { askOnce = on; }

    // ---- document overrides that follow the sheets
    DocRect mfC_GetBaseRect(int wndId) const override
    {
        if (CFBDWnd* sheet = mfpC_GetFbdWnd(wndId); sheet && sheet->mfpC_GetBaseRect())
            return sheet->mfpC_GetBaseRect()->mfC_GetRect();
        return base;
    }
    std::vector<CZNTFbdIoRect*> mf_GetIoRects(int wndId) const override
    {
        // An existing sheet answers even when its list is empty; the fallback serves only ids
        // without a sheet.
        if (CFBDWnd* sheet = mfpC_GetFbdWnd(wndId)) {
            std::vector<CZNTFbdIoRect*> out;
            for (CZNTFbdIoRect* s : sheet->mf_GetIoRectList())
                out.push_back(s);
            return out;
        }
        return slots;
    }
    CZNTSig* mfpC_CreateVacantSignal(CZNTFbdIoRect* slot) override
    {
        // Slots with id 0 go to the base fake; the others get a signal that shares the slot's id
        // and window.
        if (!slot->mfi_GetId())
            return FakeDoc::mfpC_CreateVacantSignal(slot);
        const DocRect r = slot->mfC_GetRect();
        const bool input = slot->mfb_IsInputSlot();
        const bool sub = slot->mfi_GetWndId() != 0;
        const QByteArray name = sub ? QByteArrayLiteral("SUBFBD IO PIN") : QByteArrayLiteral("VACANT WHITE");
        auto* sig = new CZNTSig(r.TopLeft(), name, slot->mfui_GetLetter(), slot->mfui_GetNumber(), 0, input ? 0 : 1, this);
        sig->mf_SetId(slot->mfi_GetId());
        sig->mf_SetWndId(slot->mfi_GetWndId());
        // The signal's rectangle is the slot's, widened by 15 on each side, so a 24 by 24 slot
        // gives 54 by 54.
        sig->mf_SetRect(r.Inflated(15, 15));
        sig->mf_CreatePins();
        mf_AddBlockItem(sig->mfi_GetId(), sig);
        slot->mf_SetIconPresent(true);
        return sig;
    }

    // ---- building blocks of the tests
    // A sheet registered under its id.
    // The main sheet laid out for controller type `type`.
    CFBDWnd* mainSheet(int type)
    {
        // The layout call below takes no type, so the target has to be set first.
        target = type;
        CFBDWnd* sheet = addSheet(0, 0, 0, 0, 0);
        sheet->mfi_CreateIoRectsForTarget();
        return sheet;
    }

    CFBDWnd* addSheet(int id, int bitIn, int wordIn, int bitOut, int wordOut, int expIn = 0, int expOut = 0)
    {
        // Use an id once: the destructor deletes only the sheets still in the map, and a second
        // sheet would replace the first.
        auto* sheet = new CFBDWnd(this, id, bitIn, wordIn, bitOut, wordOut, expIn, expOut);
        sheets[id] = sheet;
        return sheet;
    }

    // A 'B' block with its icon at `icon` (w x h), input pins on the left
    // at the given heights and one output pin on the right at `outY`.
    CZNTBlockItem* block(int id, QPoint icon, int w, int h, std::vector<int> inYs, int outY, bool word = false)
    {
        auto* b = new CZNTBlockItem(icon, w, h, this);
        b->mf_SetDeviceInfo('B', unsigned(id));
        b->mf_SetId(id);
        // Pins are numbered from 0 through the inputs, and the output takes the next number: two
        // heights in inYs give inputs 0 and 1 and output 2.
        int n = 0;
        for (int y : inYs) {
            auto* pin = new CZNTPin(this);
            pin->mf_SetPinInfo(n, 0, y, 0, word ? PIN_WORD_IN : PIN_BIT_IN);
            b->mf_SetPinObj(n++, pin);
        }
        // A negative outY makes a block without an output pin.
        if (outY >= 0) {
            auto* pin = new CZNTPin(this);
            pin->mf_SetPinInfo(n, w, outY, 1, word ? PIN_WORD_OUT : PIN_BIT_OUT);
            b->mf_SetPinObj(n, pin);
        }
        mf_AddBlockItem(id, b);
        return b;
    }

    // A new wire from (block, pin) to (block, pin), entered in the wire map
    // and routed.
    CZNTConnect* wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin, int wndId = 0)
    {
        auto* w = new CZNTConnect(DocRect(), this);
        const int id = nextWire++;
        w->mf_SetId(id);
        w->mf_SetWndId(wndId);
        w->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), fromPin);
        w->mf_SetFromPinId(from->mfi_GetId());
        w->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), toPin);
        w->mf_SetToPinId(to->mfi_GetId());
        // Width follows the source pin, 2 for bit and 4 for word, so that pin must exist on the
        // block.
        w->mf_SetWidth(from->mfpC_GetPinObj(fromPin)->mfb_IsBitPin() ? 2 : 4);
        wires[id] = w;
        // Routing comes last, when both ends, the width and the map entry are in place.
        w->mf_Redraw();
        return w;
    }

    bool codeGen = false, restoring = false, askOnce = true;
    int pasteVersion = 350;
    int target = 0, newTarget = -1;
    std::map<int, std::pair<int, int>> ioCounts;
    std::map<std::tuple<int, bool, int>, bool> wordPins; // present = word pin
    std::map<int, CFBDWnd*> sheets;
    std::vector<CZNTDrawObj*> undo;
    // Borrowed pointers, which the destructor leaves alone, unlike those in sheets and undo.
    std::vector<CZNTConnect*> updateList;
    std::vector<int> commentsCopied;
};

// The program of a test: an FBD document and its schematic partner.
struct FakeFbdProgram {
    FakeFbdProgram() : hmi(102)
    {
        // Both members are constructed by now, so each can be given the other's address. On
        // destruction hmi goes first, as the later member.
        fbd.mf_SetPartnerDoc(&hmi);
        hmi.mf_SetPartnerDoc(&fbd);
    }
    FakeFbd fbd;
    FakeDoc hmi;
};

using QPoints = QList<QPoint>;
