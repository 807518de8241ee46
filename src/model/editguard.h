#pragma once
// One edit of a program watched from before it runs to after it: a command,
// a gesture of the mouse from its press to its end, a dialog. The edit need
// not remember the undo stores of the program's views; the guard looks at
// what it did:
// - it changed the program and left no step of its own in any store: every
//   store of the program is emptied, so that an Undo never meets a program
//   it does not know. A store the edit emptied itself holds no step: its
//   emptying does not spare the others;
// - it left a step and changed nothing: the step is dropped, so that an
//   Undo never takes back nothing.
// A change is seen through the documents' change counts, a step through
// the number of the step each store holds: two readings of counters,
// whatever the program's size.
#include "model/editoutcomes.h"

#include <vector>

class CZNTDoc;
class CZNTViewServices;

// Empties the undo store of every view of `doc`'s program (both documents).
void EmptyProgramUndoStores(CZNTDoc* doc);

class ZNTEditGuard {
public:
    // `doc`: either document of the program, or none.
    ZNTEditGuard(CZNTDoc* doc, ZNTEditName edit);

    // `now` is the program's document after the edit. When the edit closed
    // or replaced the program, `now` is another one (or none), whose views
    // have stores of their own: nothing is looked at then. The program
    // keeps the outcome with its edit's name.
    ZNTEditDecision mf_Finish(CZNTDoc* now) const;
    // A gesture went on as a kind of its own: bit `kind` joins its id.
    void mf_NoteGestureKind(int kind) { mC_Edit.id |= 1 << kind; }
    // The edit took back all it did: both documents are as unchanged as the
    // guard found them, modified flag and change count.
    void mf_PutBackModifiedState() const;

private:
    struct Store {
        const CZNTViewServices* view;
        unsigned step;
    };
    bool mfb_Changed() const;
    // The views whose store holds a step recorded or played back since the
    // guard began, a view that came since included.
    std::vector<CZNTViewServices*> mfC_NewSteps() const;

    ZNTEditDecision mfe_Decide() const;

    CZNTDoc* mp_Doc = nullptr;
    ZNTEditName mC_Edit;
    // The outcomes the program had when the edit began.
    unsigned mu_OutcomesBefore = 0;
    // A document's modified flag and change count as the edit found them.
    struct Modified {
        bool modified = false;
        unsigned changes = 0;
    };
    static Modified mfC_ModifiedOf(const CZNTDoc* doc);
    static void mf_PutBack(CZNTDoc* doc, const Modified& state);

    Modified mC_Modified;
    Modified mC_PartnerModified;
    std::vector<Store> mC_Stores;
};
