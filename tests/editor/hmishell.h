#pragma once
// The real main window with a new program, and the mouse and keys of a
// person on its schematic window. Points are given in document units.
#include "appstate/commandids.h"
#include "editor/hmiview.h"
#include "editorshell.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMimeData>
#include <QPainter>

class HmiShell : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        CChildFrame* frame = shell.mfpC_SchematicFrame();
        ASSERT_TRUE(frame);
        frame->showNormal();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(frame);
        ASSERT_TRUE(hview());
        hview()->resize(900, 700);
        useGrid(false);
    }
    void TearDown() override { useGrid(true); }

    CHMIView* hview() const { return qobject_cast<CHMIView*>(shell.mfpC_SchematicFrame()->widget()); }
    CHMIDoc* hmi() const { return hview()->mfpC_GetHmiDoc(); }
    DocRect base() const { return hmi()->mfpC_GetBaseRect()->mfC_GetRect(); }
    QWidget* hport() const { return hview()->viewport(); }
    QPoint hclient(QPoint doc) const
    {
        hview()->mf_DocToClient(doc);
        return doc;
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    void hpress(QPoint doc, Qt::KeyboardModifiers mods = {}) { QTest::mousePress(hport(), Qt::LeftButton, mods, hclient(doc)); }
    void hrelease(QPoint doc, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(hport(), Qt::LeftButton, mods, hclient(doc));
    }
    void hmove(QPoint doc, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent move(QEvent::MouseMove, hclient(doc), hport()->mapToGlobal(hclient(doc)), Qt::NoButton,
                         Qt::LeftButton, mods);
        QApplication::sendEvent(hport(), &move);
    }
    void hclick(QPoint doc, Qt::KeyboardModifiers mods = {})
    {
        hpress(doc, mods);
        hrelease(doc, mods);
    }
    void hdrag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        hpress(from, mods);
        const QPoint step = (to - from) / 3;
        hmove(from + step);
        hmove(from + step * 2);
        hmove(to);
        hrelease(to, mods);
    }
    // The same with the path laid out on the window as the press finds it:
    // a view that scrolls on the way does not bend it.
    void hHandDrag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        const QPoint step = (to - from) / 3;
        const QPoint path[] = {hclient(from), hclient(from + step), hclient(from + step * 2), hclient(to)};
        QTest::mousePress(hport(), Qt::LeftButton, mods, path[0]);
        for (int i = 1; i < 4; ++i) {
            QMouseEvent move(QEvent::MouseMove, path[i], hport()->mapToGlobal(path[i]), Qt::NoButton, Qt::LeftButton, mods);
            QApplication::sendEvent(hport(), &move);
        }
        QTest::mouseRelease(hport(), Qt::LeftButton, mods, path[3]);
    }
    void hkey(Qt::Key k) { QTest::keyClick(hview(), k); }
    // The main window becomes the active one, as a person's first click
    // makes it: keys, focus and the give-ups that follow a window change
    // need it.
    void activateMain()
    {
        QWidget* main = shell.mfpC_MainFrame();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }
    // Keys given to the schematic's view as a person gives them: the Edit
    // menu's keys reach their commands in the active window only.
    void hkeys(const QKeySequence& k)
    {
        if (!shell.mfpC_MainFrame()->isActiveWindow())
            activateMain();
        QTest::keySequence(hview(), k);
        QApplication::processEvents();
    }
    // Ctrl-drags the block out of its sheet into the schematic, where a
    // picture of it lands at `at`.
    void copyIntoSchematic(CZNTBlockItem* block, QPoint at)
    {
        editState().mfn_DragLoop = [this, at](CZNTView*, QMimeData* data) {
            const QPoint p = hclient(at);
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(p, offered, data, Qt::LeftButton, Qt::ControlModifier);
            QApplication::sendEvent(hport(), &enter);
            QDragMoveEvent move(p, offered, data, Qt::LeftButton, Qt::ControlModifier);
            QApplication::sendEvent(hport(), &move);
            QDropEvent drop(QPointF(p), offered, data, Qt::LeftButton, Qt::ControlModifier);
            drop.setDropAction(move.dropAction());
            QApplication::sendEvent(hport(), &drop);
            return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        };
        view()->mfi_SelectObj(block, false);
        view()->mfi_DragObject(block, 0, block->mfC_GetIconPos());
        editState().mfn_DragLoop = nullptr;
        view()->mfi_SelectObj(nullptr, false);
    }
    // A shape drawn with a toolbar tool.
    CZNTDrawObj* drawShape(int tool, QPoint from, QPoint to)
    {
        const int before = hmi()->mC_Shapes.GetCount();
        command(tool);
        hdrag(from, to);
        for (const auto& e : hmi()->mC_Shapes)
            if (e.value->mfi_GetId() == hmi()->mi_NextShapeId - 1 && hmi()->mC_Shapes.GetCount() > before)
                return e.value;
        return nullptr;
    }
};
