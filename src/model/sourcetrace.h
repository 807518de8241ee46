#pragma once
// Where the value reaching an input really comes from. The wire on an
// input may end at a signal in a sub-sheet's slot or at a user-function
// block; the value comes from the block behind them. A walk climbs out of a
// sub-sheet through the pin of its user-function block (the pin numbered
// like the signal, less one) and descends into a user function through the
// signal in the sub-sheet's slot behind the pin the wire reaches.
//
// Every tracer of the program walks with ZNTSourceWalk: the block base's
// word-input tracers (mfpC_TraceSourceBlk, mfpC_TraceSourceBlkEx), the
// block dialogs' step through user functions, the word inputs of the
// arithmetic and analog blocks and the Boolean block's inputs. They differ
// only in the rules of ZNTTraceRules and in what they make of the end.
class CZNTBlockItem;
class CZNTDoc;

// What a walk asks of the document. The program model answers for every
// document with sheets (DocTraceHost); tests may script it.
class CZNTTraceHost {
public:
    virtual ~CZNTTraceHost() = default;
    // The item with this device reference as seen from sheet `wndId`: signals
    // of that sheet, blocks of any sheet. NULL when there is none.
    virtual CZNTBlockItem* mfpC_GetBlockItem(unsigned letter, unsigned number, int wndId) const = 0;
    // Letter and number at the far end of the wire on the block's pin; FALSE
    // when the pin does not exist or carries no wire.
    virtual bool mfb_GetConnectDeviceInfo(const CZNTBlockItem* block, int pin, unsigned& letter,
                                          unsigned& number) const = 0;
    // The item at the far end of the wire on the block's pin, and the pin
    // number there; NULL when there is none.
    virtual CZNTBlockItem* mfpC_GetConnectBlk(const CZNTBlockItem* block, int pin, int* farPin = nullptr) const = 0;
    // The signal in the slot of a user function's sub-sheet that stands behind
    // the user-function block's pin; NULL when the slot holds no signal.
    virtual CZNTBlockItem* mfpC_GetSubSheetSignal(const CZNTBlockItem* userFunc, int pin) const = 0;
};

// The answers of a document with sheets; NULL for any other document.
const CZNTTraceHost* DocTraceHost(const CZNTDoc* doc);

// A signal whose value is analog: a meter or an analog input.
bool IsAnalogSignal(const CZNTBlockItem* item);

struct ZNTTraceRules {
    // The start may be a user-function block: first into it, from the pin
    // the wire reaches.
    bool descendFirst = false;
    // Expansion signals 'J' and 'P' lead out of sub-sheets like 'I' and 'O'.
    bool expansionClimbs = true;
    // A signal of the main sheet is the source only when it is analog;
    // otherwise there is none. Without it any signal there is the source.
    bool analogOnlyOnMain = true;
};

// One walk along wires: where it stands, the device that stands for it and
// the pin of that item the last wire reached.
struct ZNTSourceWalk {
    const CZNTTraceHost* host = nullptr;
    CZNTBlockItem* item = nullptr;
    unsigned letter = 0;
    unsigned number = 0;
    int pin = -1;
    bool left = false; // a sub-sheet was left
    int steps = 0;

    // At the far end of the wire on a block's pin; FALSE when there is none.
    bool mfb_StartAt(const CZNTBlockItem* block, int pin);
    // A signal stands for its own device.
    void mf_TakeOwnDevice();
    // Into user functions: behind the pin reached, the signal in the
    // sub-sheet's slot and the item wired to it; stops where one is missing.
    void mf_Descend();
    // Out of sub-sheet `sheet` through its user-function block's pin; FALSE
    // when that pin carries no wire.
    bool mfb_StepOut(int sheet);
    // A chain longer than any nesting of user functions is a loop in a
    // damaged program and ends the walk.
    bool mfb_TooLong();

    // The whole walk by the rules: the source, or NULL.
    CZNTBlockItem* mfpC_Trace(const ZNTTraceRules& rules);
};
