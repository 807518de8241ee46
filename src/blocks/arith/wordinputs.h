#pragma once
// The word inputs of a block: for each input its stored reference, its last
// value, the name of the value it takes and the reference saved when its
// wire went; the enable input's reference; the per-pin time-unit indexes.
// One implementation follows wires to the real source (through user
// functions and their sub-sheets), fetches offline values, and keeps the
// references right when wires come and go, blocks are pasted or renumbered.
// Blocks differ only in the few points their ZNTWordPolicy states.
#include "model/comninput.h"
#include "model/compareinput.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace kal::platform {
class Archive;
}

class CZNTBlockItem;
class CZNTWordInputHost;

struct ZNTWordInput {
    _compareInput mC_Record;
    _compareInput mC_Saved;
    qint32 mi_Value = 0;
    QString mC_ValueName;
};

struct ZNTWordPolicy {
    int inputs = 2;
    // The addition block's refresh skips an input whose wire leads nowhere;
    // the other blocks end the refresh there (an unwired input A ends it,
    // an unwired later input is left as it is).
    bool skipsUnresolvedInput = false;
    // The addition block's refresh names each input's value after its
    // reference again; the others fetch by the name the input holds, so a
    // name no value of the source carries (a block just loaded) fetches
    // nothing, and a value chosen in a dialog arrives with its refresh.
    bool refreshRenamesInputs = false;
    // Removing an input's wire empties the time-unit slot of that input
    // (formula block: slot n-1 for input n).
    bool wireDeleteClearsTimeSlot = false;
    // Removing an input's wire leaves the value last taken from its source
    // (the analog output stores it); the other blocks' input becomes 0.
    bool wireDeleteKeepsValue = false;
    // Input n sits on pin firstInputPin + n - 1; the enable input, when the
    // block has one, on pin 0.
    int firstInputPin = 1;
    bool hasEnablePin = true;
    // The analog blocks also climb out of sub-sheets through expansion
    // signals 'J' and 'P', and a trace that ends at an input 'I' or 'J'
    // inside a sub-sheet yields nothing.
    bool expansionLeavesSubSheet = false;
    // Whether connecting a source fetches its value and value name.
    bool fetchesValues = true;
    // Whether the getters of inputs other than A leave the display mode of
    // a retentive-timer source alone.
    bool onlyInputATakesMode = false;
    // Whether the parameter text names a retentive timer's values by the
    // display mode, as the monitor text does (formula block, analog
    // output), rather than always by hours and minutes.
    bool paramTextByDisplayMode = false;
};

// Where a wire was followed to.
struct ZNTSourceTrace {
    CZNTBlockItem* source = nullptr; // NULL: the input has no source
    unsigned letter = 0;
    unsigned number = 0;
    bool leftSubSheet = false;
};

class CZNTWordInputs {
public:
    // `timeSlots`: the per-pin time-unit indexes the block keeps.
    CZNTWordInputs(const ZNTWordPolicy& policy, int timeSlots);

    const ZNTWordPolicy& mfC_GetPolicy() const { return m_Policy; }
    int mfi_GetInputCount() const { return m_Policy.inputs; }
    // The pin of input n, and the input on a pin: 0 the enable input, -1 none.
    int mfi_PinOfInput(int n) const { return m_Policy.firstInputPin + n - 1; }
    int mfi_InputOfPin(int pin) const;
    // Input n is 1..count (A, B, C, D on pins 1..4); any other n is the last.
    ZNTWordInput& mfC_Input(int n);
    const ZNTWordInput& mfC_Input(int n) const;
    // The stored reference, without any lookup.
    _compareInput* mfs_GetInput(int n) { return &mfC_Input(n).mC_Record; }
    // Every input back to the constant 0 with no value or name, the enable
    // input unwired.
    void mf_Clear();
    // Stores or loads input n's reference as the program file keeps it.
    void mf_SerializeRecord(kal::platform::Archive& ar, int n);
    // The reference, after taking a retentive-timer source's display mode.
    _compareInput* mfps_GetInput(CZNTBlockItem* owner, int n);

    // ---- following a wire
    // Steps from the item at the far end of the pin's wire to the real source
    // (into user functions, out of sub-sheets); with `passThrough` a source
    // reached out of a sub-sheet that is a plain signal is followed on until
    // an analog signal or a block.
    ZNTSourceTrace mf_Trace(const CZNTBlockItem* owner, int pin, bool passThrough) const;
    // Type code of the real source of a word pin, 0 when there is none.
    unsigned mfui_GetConnectDevIsA(const CZNTBlockItem* owner, int pin) const;

    // ---- values
    // Takes the source's default value (its name and value) into input n.
    void mf_ComboStrings(const CZNTBlockItem* source, int n);
    // Fetches input n's value from the source by the input's value kind.
    void mf_SetValues(const CZNTBlockItem* source, int n);
    // Refreshes the inputs from their real sources; TRUE when it ran to its
    // end (the block then recomputes its result).
    bool mf_ValueUpdation(CZNTBlockItem* owner);

    // ---- wiring; each TRUE when the block's texts and partner need updating
    bool mf_WireConnected(CZNTBlockItem* owner, int pin);
    bool mf_WireDeleted(CZNTBlockItem* owner, int pin);
    // After a paste: re-resolves wired inputs (while the document re-links
    // pasted blocks), forgets references of unwired ones.
    bool mf_ResetBlkParams(CZNTBlockItem* owner);
    bool mf_UpdateReNumBlk(CZNTBlockItem* owner);

    // ---- time units
    qint32& mfi_TimeSlot(int slot) { return mi_TimeSlots[size_t(slot)]; }
    qint32 mfi_TimeSlot(int slot) const { return mi_TimeSlots[size_t(slot)]; }
    int mfi_GetTimeSlotCount() const { return int(mi_TimeSlots.size()); }
    // The first of the input slots 1.. that holds an index becomes the
    // block's own; the own index is returned.
    unsigned mfui_GetTimeUnit() const;

    // ---- texts
    // "Sum", "SigAnalogPTVal", or the constant: input n's value without its device.
    QString mfC_GetValueText(const CZNTBlockItem* owner, int n) const
    {
        return mfC_SourceValueName(owner, mfC_Input(n).mC_Record, mC_ComnInput);
    }
    // "B03:Sum", "I02:SigAnalogPTVal", or the constant.
    QString mfC_GetMonitorLine(const CZNTBlockItem* owner, int n) const;
    // "Sum (B03)", or the constant; kinds 16..19 by their hours:minutes names
    // unless the policy names them by the display mode.
    QString mfC_GetParamText(const CZNTBlockItem* owner, int n) const;

    CZNTComnInput mC_ComnInput;
    _compareInput mC_Enable;
    _compareInput mC_SavedEnable;

private:
    CZNTWordInputHost* mfpC_Host(const CZNTBlockItem* owner) const;
    CZNTBlockItem* mfpC_FindSource(const CZNTBlockItem* owner, const _compareInput& record) const;
    QString mfC_SourceValueName(const CZNTBlockItem* owner, const _compareInput& record,
                                const CZNTComnInput& names) const;
    void mf_TakeDisplayMode(const CZNTBlockItem* source);
    void mf_FetchByKind(const CZNTBlockItem* source, int n, int kind, bool atConnection);
    // The kind input n's value name stands for at this source, or -1.
    int mfi_KindOfName(const CZNTBlockItem* source, int n) const;

    ZNTWordPolicy m_Policy;
    std::vector<ZNTWordInput> m_Inputs;
    std::vector<qint32> mi_TimeSlots;
    mutable qint32 mi_OwnTimeUnit = 0;
};
