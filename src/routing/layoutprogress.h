#pragma once
// The progress of a drawing the program lays out itself (a program read
// back without its stored drawing, a wizard result). Laying out a large
// program takes seconds: the router tells how far it is, so that the window
// can show that it is working and paint meanwhile. The program's services
// hold the one the main window shows (`CZNTServices::mp_LayoutProgress`);
// tests put a recording fake there.
class CFBDDoc;

class CZNTLayoutProgress {
public:
    virtual ~CZNTLayoutProgress() = default;
    // A layout starts: the time it takes counts from here.
    virtual void mf_Begin() = 0;
    // `done` of the `total` steps of the current pass are done. A layout
    // may take several passes (the router lays the wires again in another
    // order); each starts again from 0.
    virtual void mf_Step(int done, int total) = 0;
    // The layout has ended, whatever its result.
    virtual void mf_End() = 0;
};

// The progress of one layout of `doc`, from the watch's making to its end,
// told to the progress its program's services hold; a program without one
// (a headless run) is laid out unwatched.
class ZNTLayoutWatch {
public:
    explicit ZNTLayoutWatch(const CFBDDoc& doc);
    ~ZNTLayoutWatch();
    ZNTLayoutWatch(const ZNTLayoutWatch&) = delete;
    ZNTLayoutWatch& operator=(const ZNTLayoutWatch&) = delete;

private:
    CZNTLayoutProgress* mp_Progress;
};

// Tells the progress `doc`'s program watches a layout with (if any) that
// `done` of `total` steps of the current pass are done.
void ReportLayoutStep(const CFBDDoc& doc, int done, int total);
