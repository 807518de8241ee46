#pragma once
// A change of the program that the views' one-step undo stores cannot take
// back: a dialog's values, a setting, an online change, what a transfer
// stamps into the program. Noted before it runs and finished after it: when
// the program was marked modified in between, every view of the program
// empties its store, so that an Undo never meets a program it does not
// know. Moves, additions and deletions record themselves in the store and
// do not pass through here.
class CZNTDoc;

// Empties the undo store of every view of `doc`'s program (both documents).
void EmptyProgramUndoStores(CZNTDoc* doc);

class ZNTNonUndoableChange {
public:
    // `doc`: either document of the program, or none.
    explicit ZNTNonUndoableChange(CZNTDoc* doc);

    // `now` is the program's document after the change. When the change
    // closed or replaced the program, `now` is another one (or none), whose
    // views have stores of their own: nothing is emptied then.
    void mf_Finish(CZNTDoc* now) const;

private:
    CZNTDoc* mp_Doc = nullptr;
    unsigned mu_Changes = 0;
    unsigned mu_PartnerChanges = 0;
};
