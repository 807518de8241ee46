#pragma once
// What the undo guard decided at the end of each edit of a program, named
// by its edit, kept in the program for whoever checks that no edit empties
// the stores by mistake. Apart from the guard, so that the program's data
// can hold it without knowing the documents the guard watches.
#include <cstddef>
#include <vector>

// What the guard did to the stores at the end of an edit.
enum class ZNTEditDecision {
    Kept,    // left as the edit left them
    Emptied, // every store of the program emptied
    Dropped, // the steps the edit recorded taken out again
};

// Which edit a guard watched: a command by its id, a gesture of the mouse
// from its press to its end (its id has a bit for each kind of gesture it
// went through), a dialog an object opened (by the object's type code), a
// drop.
enum class ZNTEditKind { Command, Gesture, Dialog, Drop };
struct ZNTEditName {
    ZNTEditKind kind = ZNTEditKind::Command;
    int id = 0;
};

// What the guard decided at the end of an edit. `followed`: an edit inside
// it had emptied the stores already, and this emptying only follows that.
struct ZNTEditOutcome {
    ZNTEditName edit;
    ZNTEditDecision decision = ZNTEditDecision::Kept;
    bool followed = false;
};

// The outcomes of a program's last edits, kept for whoever checks that no
// edit empties the stores by mistake; the oldest go once there are many.
class ZNTEditOutcomes {
public:
    void mf_Add(const ZNTEditOutcome& outcome);
    // The outcomes kept, which are forgotten then.
    std::vector<ZNTEditOutcome> mfC_Take();
    // How many were ever added.
    unsigned mfu_Count() const { return mu_Count; }
    // Whether one added after the first `count` emptied the stores.
    bool mfb_EmptiedSince(unsigned count) const;

private:
    static constexpr size_t kKept = 256;
    std::vector<ZNTEditOutcome> mC_Last;
    unsigned mu_Count = 0;
};
