#pragma once
// What the user is doing with the mouse, one for the whole program: the edit
// tool taken up and the palette id it places, the wire tool held down, a
// drag that carries objects between windows, and the turn in which new
// wires take their columns. The
// program's services own one (`CZNTServices::mp_EditState`), made with them
// at start-up and gone with them; every view of the program shares it. A
// view of a document without those services (a test's, a benchmark's)
// keeps one of its own.
#include "editor/gestureholder.h"
#include "model/wireturn.h"

#include <qnamespace.h>

#include <functional>
#include <vector>

class CZNTDrawObj;
class CZNTView;
class QMimeData;

// The edit tool: what the next press on a sheet or on the schematic does.
// Select selects, moves, resizes and draws the rubber band; Place puts the
// armed palette object (`mfi_PaletteId`) where it is clicked; Wire draws a
// wire from pin to pin; Rectangle, Oval and Line draw the schematic's
// shapes out from the press (a sheet takes them as Select); Comment puts a
// comment box at the press. Placing, wiring and comments hand back Select
// when they end.
enum class ZNTEditTool { Select, Place, Wire, Rectangle, Oval, Line, Comment };

// A drag of objects out of a window, from the source's start to its end.
struct ZNTWindowDrag {
    // The view whose drag runs; null when none does (what another running
    // copy of the program drops is then always a copy: its source never
    // learns what this copy did with it).
    CZNTView* source = nullptr;
    // The source's object a move-drop into this program put in its own
    // place; the source frees it when its drag ends.
    CZNTDrawObj* takenOver = nullptr;
    // A drop took over or refused the dragged object.
    bool handled = false;
    // A move-drop into this program took the object and leaves the source
    // to delete its own: the only case in which the source deletes.
    bool movedOut = false;
    // The drop made a comment of it.
    bool madeComment = false;
};

class CZNTEditState {
public:
    CZNTEditState() = default;
    CZNTEditState(const CZNTEditState&) = delete;
    CZNTEditState& operator=(const CZNTEditState&) = delete;

    ZNTEditTool mfe_Tool() const { return me_EditMode; }
    void mf_SetTool(ZNTEditTool tool) { me_EditMode = tool; }
    // Select again, with the wire-tool button up. The armed palette item
    // stays: a palette page shown, a change of controller type or a new
    // view ends placing, but only a placing that made its object, or one
    // given up, forgets what it placed.
    void mf_PutDownTool()
    {
        me_EditMode = ZNTEditTool::Select;
        mb_WireToolSticky = false;
    }
    // The tool put down and the armed palette item forgotten.
    void mf_Disarm()
    {
        mf_PutDownTool();
        mi_PaletteId = 0;
    }
    // The palette id the Place tool places: 20100..20405, a user icon's or
    // a user function's command id; 0 for none.
    int mfi_PaletteId() const { return mi_PaletteId; }
    void mf_SetPaletteId(int id) { mi_PaletteId = id; }
    // The wire-tool button is down: a wire finished or given up takes the
    // wire tool up again.
    bool mfb_WireToolHeld() const { return mb_WireToolSticky; }
    void mf_HoldWireTool(bool held) { mb_WireToolSticky = held; }

    ZNTWindowDrag& mfr_Drag() { return mC_Drag; }
    const ZNTWindowDrag& mfr_Drag() const { return mC_Drag; }
    // Runs a drag instead of the platform's loop (tests deliver the drag
    // events themselves) and answers the effect of the drop.
    std::function<Qt::DropAction(CZNTView*, QMimeData*)> mfn_DragLoop;
    CZNTWireTurn& mfr_WireTurn() { return mC_WireTurn; }

    // The views that share this state, from their making until they go or
    // leave their document.
    void mf_AddView(CZNTGestureHolder* view);
    void mf_RemoveView(CZNTGestureHolder* view);
    // Before a command acts, every view but `except` ends the gesture it
    // has in flight.
    void mf_EndGestures(const CZNTGestureHolder* except = nullptr) const;

private:
    ZNTEditTool me_EditMode = ZNTEditTool::Select;
    int mi_PaletteId = 0;
    bool mb_WireToolSticky = false;
    ZNTWindowDrag mC_Drag;
    CZNTWireTurn mC_WireTurn;
    std::vector<CZNTGestureHolder*> mC_Views;
};
