#pragma once
// What may have a gesture in flight (each view): a wire following the
// pointer, a drag, a rubber band, a placing press, a shape being drawn. The
// interaction state the views share asks each one to end it before a
// command acts (`CZNTEditState::mf_EndGestures`).
class CZNTGestureHolder {
public:
    // Gives up the gesture as Escape gives it up; a view whose own mouse
    // handler is running leaves it to that handler.
    virtual void mf_EndGestureFromOutside() = 0;

protected:
    ~CZNTGestureHolder() = default;
};
