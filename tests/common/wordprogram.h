#pragma once
// Small FBD programs of word blocks and user functions, built by hand for
// the word walk's tests and bench: blocks that note every telling, user
// functions with one word input and output and their sheets, wires and
// branches between any pins.
#include "common/fbdwiring.h"
#include "kinds/typecodes.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/timerows.h"
#include "model/userfunc.h"

#include <utility>
#include <vector>

namespace kal::testfakes {

// (block id, pin) of every telling; negative ids for "connected".
using Told = std::vector<std::pair<int, int>>;

// A word block of any kind with a word input (pin 0) and a word output
// (pin 1) that notes every telling.
class Recorder : public CZNTBlockItem {
public:
    Recorder(CFBDDoc* doc, Told* log, unsigned kind) : CZNTBlockItem(QPoint(0, 0), 36, 36, doc), mp_Log(log), mui_Kind(kind)
    {
        mf_SetNoOfPins(2);
        for (int i = 0; i < 2; ++i) {
            auto* pin = new CZNTPin(doc);
            pin->mf_SetPinInfo(i, i ? 36 : 0, 18, i, i ? PIN_WORD_OUT : PIN_WORD_IN);
            mf_SetPinObj(i, pin);
        }
    }
    unsigned IsA() const override { return mui_Kind; }
    void mf_WireDeleted(int pin) override { mp_Log->emplace_back(mfi_GetId(), pin); }
    void mf_WireConnected(int pin) override { mp_Log->emplace_back(-mfi_GetId(), pin); }

private:
    Told* mp_Log;
    unsigned mui_Kind;
};

// A time switch as the display rule sees it: its rows are counted.
class TimeSwitch : public Recorder, public CZNTTimeRows {
public:
    TimeSwitch(CFBDDoc* doc, Told* log, int rows) : Recorder(doc, log, TypeCode::RTC), mi_Rows(rows) {}
    int mfi_GetRowCount() const override { return mi_Rows; }
    bool mfb_GetRowTime(int, int&, int&) const override { return false; }

private:
    int mi_Rows;
};

class WordProgram {
public:
    Recorder* block(int wnd, unsigned kind = TypeCode::Addition)
    {
        auto* b = new Recorder(&doc, &log, kind);
        const int id = ++mi_NextId;
        b->mf_SetId(id);
        b->mf_SetDeviceInfo('B', unsigned(id));
        b->mf_SetWndId(wnd);
        doc.mf_AddBlockItem(id, b);
        return b;
    }
    // A user function with one word input (pin 1) and one word output
    // (pin 3) on sheet `wnd`, and its own sheet.
    CZNTUserFunc* userFunc(int wnd) { return AddUserFunction(doc, QPoint(100, 100), wnd); }
    // The icon in the sub-sheet standing for pin `pin` of the function.
    CZNTBlockItem* icon(CZNTUserFunc* uf, int pin)
    {
        return doc.mfpC_GetBlockItem(doc.mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()))->mfi_GetIoRectIdOfPin(pin));
    }
    CZNTConnect* wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        return AddWire(doc, from, fromPin, to, toPin);
    }
    // A further wire from the pin `parent` leaves.
    CZNTConnect* branch(CZNTConnect* parent, CZNTBlockItem* to, int toPin)
    {
        CZNTBlockItem* from = doc.mfpC_GetBlockItem(parent->mfi_GetFromId());
        CZNTConnect* b = wire(from, parent->mfi_GetFromPinNum(), to, toPin);
        from->mfpC_GetPinObj(parent->mfi_GetFromPinNum())->mf_SetPinConnect(parent->mfi_GetId());
        b->mf_SetParentWireId(parent->mfi_GetId());
        parent->mf_AddSubWire(b->mfi_GetId());
        return b;
    }
    TimeSwitch* timeSwitch(int rows)
    {
        auto* b = new TimeSwitch(&doc, &log, rows);
        const int id = ++mi_NextId;
        b->mf_SetId(id);
        b->mf_SetDeviceInfo('B', unsigned(id));
        doc.mf_AddBlockItem(id, b);
        return b;
    }

    CFBDDoc doc;
    Told log;
    int mi_NextId = 0;
};

} // namespace kal::testfakes
