#pragma once
// What may have a gesture in flight (each view): a wire following the
// pointer, a drag, a rubber band, a placing press, a shape being drawn. The
// interaction state the views share asks each one to end it before a
// command acts (`CZNTEditState::mf_EndGestures`).
class CZNTGestureHolder {
public:
    // Finishes a placing press as its release would; gives up anything
    // else as Escape gives it up.
    virtual void mf_EndGesture() = 0;

protected:
    ~CZNTGestureHolder() = default;
};
