#pragma once
// Another running copy of the program in the same test, reached as a user
// reaches it: its main window's commands, the mouse on its main sheet and
// its schematic, and drags out of it that end in a window of the other
// copy as between two processes.
#include "app/appshell.h"
#include "app/childframe.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/commandids.h"
#include "editor/editstate.h"
#include "editor/fbdview.h"
#include "editor/hmiview.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "programdump.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace kal::testfakes {

// A drag loop that ends in window `into` at document point `doc`: enter,
// move and drop, as between two processes, where the source learns only
// the answer to the last move.
inline std::function<Qt::DropAction(CZNTView*, QMimeData*)> DragLoopInto(CZNTView* into, QPoint doc)
{
    return [into, doc](CZNTView*, QMimeData* data) {
        QPoint at = doc;
        into->mf_DocToClient(at);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QWidget* port = into->viewport();
        QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(move.dropAction());
        QApplication::sendEvent(port, &drop);
        return move.dropAction();
    };
}

// What `after` must keep of `before`: every record as it was.
inline void ExpectKept(const ProgramDump& before, const ProgramDump& after)
{
    for (const auto& [name, bytes] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            ADD_FAILURE() << name << " is gone";
        else
            EXPECT_EQ(found->second, bytes) << name << " changed";
    }
}

// One running copy of the program, reached as a user reaches it: through
// its main window's commands and the mouse on its main sheet.
struct Running {
    CZNTAppShell& app;

    CFBDView* view() const { return qobject_cast<CFBDView*>(app.mfpC_FbdFrame(0)->widget()); }
    CHMIView* hview() const { return qobject_cast<CHMIView*>(app.mfpC_SchematicFrame()->widget()); }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(app.mfpC_Program()->mfpC_FbdDoc()); }
    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(fbd()->mfpC_GetPartnerDoc()); }
    CFBDWnd* sheet() const { return fbd()->mfpC_GetFBDWindow(0); }
    void command(int id) const { app.mfpC_MainFrame()->mf_OnCommand(id); }
    ProgramDump dump() const { return DumpProgram(*fbd()); }

    QPoint client(CZNTView* v, QPoint doc) const
    {
        v->mf_DocToClient(doc);
        return doc;
    }
    void moveTo(CZNTView* v, QPoint doc) const
    {
        QMouseEvent move(QEvent::MouseMove, client(v, doc), v->viewport()->mapToGlobal(client(v, doc)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &move);
    }
    // A drag in a few steps, as a hand makes it.
    void drag(CZNTView* v, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) const
    {
        QTest::mousePress(v->viewport(), Qt::LeftButton, keys, client(v, from));
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            moveTo(v, from + step * i);
        moveTo(v, to);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, keys, client(v, to));
    }
    CZNTBlockItem* place(int paletteId, QPoint at) const
    {
        std::set<int> before;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            before.insert(e.key);
        command(paletteId);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, client(view(), at));
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    }
    void drawWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin) const
    {
        command(kal::app::cmd::InsertWire);
        drag(view(), pinPoint(from, fromPin), pinPoint(to, toPin));
        command(kal::app::cmd::InsertWire);
    }
    static QPoint pinPoint(CZNTBlockItem* block, int pin)
    {
        const bool input = block->mfpC_GetPinObj(pin)->mfb_IsInputPin();
        return block->mfC_GetPinPosition(pin) + (input ? QPoint(-2, 0) : QPoint(4, 0));
    }
    // The next drag out of this program goes to `into` at `doc`.
    void dragsInto(CZNTView* into, QPoint doc) const { view()->mfr_EditState().mfn_DragLoop = DragLoopInto(into, doc); }
};

// Two gates placed from the palette and a wire drawn between them with the
// wire tool: two new programs' take the same ids.
struct DrawnGates {
    CZNTBlockItem* a = nullptr;
    CZNTBlockItem* b = nullptr;
    int wire = -1;
};

inline DrawnGates DrawGatesAndWire(const Running& p)
{
    constexpr int kAndPalette = 20400, kOrPalette = 20401;
    DrawnGates d;
    d.a = p.place(kAndPalette, {150, 110});
    d.b = p.place(kOrPalette, {300, 110});
    if (!d.a || !d.b)
        return d;
    const size_t wires = p.fbd()->mf_GetConnectObjs().size();
    p.drawWire(d.a, d.a->mfi_GetNoOfPins() - 1, d.b, 0);
    if (p.fbd()->mf_GetConnectObjs().size() == wires + 1)
        d.wire = d.a->mfpC_GetPinObj(d.a->mfi_GetNoOfPins() - 1)->mfi_GetRawWireId();
    return d;
}

} // namespace kal::testfakes
