#pragma once
// The controller types 0..9 and the choices of the controller-type dialog
// that stand for them.
namespace kal::app {

struct ZNTControllerChoice {
    int series = -1;     // 0 first, 1 second
    int firstBase = -1;  // 0 4/2, 1 6/4, 2 12/8
    int secondBase = -1; // 0 8/6, 1 15/9, 2 6/4
    int expansion = -1;  // 0 none, 1 four inputs, 2 four outputs
    bool operator==(const ZNTControllerChoice&) const = default;
};

// The type a choice gives; -1 when the choice is incomplete.
int mfi_ControllerTypeOf(const ZNTControllerChoice& choice);
// The choice that shows a type (the other series' fields stay -1).
ZNTControllerChoice mfs_ChoiceOfType(int type);

} // namespace kal::app
