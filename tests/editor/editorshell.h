#pragma once
// The real main window with a new program (controller type 3) in a
// temporary base folder, and the mouse and keys of a person on the main
// sheet's view. Points are given in document units.
#include "app/appshell.h"
#include "app/childframe.h"
#include "app/controllertype.h"
#include "app/mainframe.h"
#include "app/modelprogram.h"
#include "appstate/commandids.h"
#include "appstate/zntapp.h"
#include "common/blockclicks.h"
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "common/testhome.h"
#include "common/testshell.h"
#include "editor/editstate.h"
#include "editor/fbdview.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/userfunc.h"
#include "platform/messageservice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <QTest>

using namespace kal::app;

class EditorShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_NO_FATAL_FAILURE(startWithNewProgram(shell));
        shell.mfpC_MainFrame()->resize(1200, 900);
        ASSERT_TRUE(view());
        view()->viewport()->resize(1000, 700);
    }

    // Starts `running` as tests start it and makes a new program of the
    // fixture's controller type in it.
    static void startWithNewProgram(CZNTAppShell& running)
    {
        ASSERT_TRUE(StartPlainTestShell(running));
        running.mfn_AskControllerType = [](int, kal::app::ZNTControllerChoice& c) {
            c = kal::app::mfs_ChoiceOfType(ms_ControllerType);
            return true;
        };
        running.OnFileNew();
        ASSERT_TRUE(running.mfb_IsProgramOpen());
    }

    // The controller-type dialog, when it next opens, is answered with `type`.
    void answerControllerType(int type)
    {
        AnswerControllerType(shell, type);
    }
    // Options, controller type, answered with `type`; the first `yeses`
    // questions the change asks are answered Yes.
    void chooseControllerType(int type, int yeses)
    {
        answerControllerType(type);
        for (int i = 0; i < yeses; ++i)
            messages.answer(kal::platform::IdYes);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::OptControllerType);
    }

    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(shell.mfpC_Program()->mfpC_FbdDoc()); }
    CFBDView* view() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(mi_Sheet)->widget()); }
    CFBDWnd* sheet() const { return fbd()->mfpC_GetFBDWindow(mi_Sheet); }
    // The tool and the drag the program's views share.
    CZNTEditState& editState() const { return view()->mfr_EditState(); }
    CZNTGrid& programGrid() const { return fbd()->mfr_Grid(); }
    QWidget* port() const { return view()->viewport(); }

    QPoint client(QPoint doc) const
    {
        view()->mf_DocToClient(doc);
        return doc;
    }
    void press(QPoint doc, Qt::KeyboardModifiers mods = {}) { QTest::mousePress(port(), Qt::LeftButton, mods, client(doc)); }
    void release(QPoint doc, Qt::KeyboardModifiers mods = {}) { QTest::mouseRelease(port(), Qt::LeftButton, mods, client(doc)); }
    void moveTo(QPoint doc)
    {
        QMouseEvent move(QEvent::MouseMove, client(doc), port()->mapToGlobal(client(doc)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port(), &move);
    }
    void click(QPoint doc, Qt::KeyboardModifiers mods = {})
    {
        press(doc, mods);
        release(doc, mods);
    }
    // A drag in a few steps, as a hand makes it, aiming at points of the
    // sheet where they are shown at each step.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        press(from, mods);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            moveTo(from + step * i);
        moveTo(to);
        release(to, mods);
    }
    // The same with the path laid out on the window as the press finds it:
    // a view that scrolls on the way does not bend it.
    void handDrag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        const QPoint step = (to - from) / 4;
        std::vector<QPoint> path;
        for (int i = 0; i < 4; ++i)
            path.push_back(client(from + step * i));
        path.push_back(client(to));
        QTest::mousePress(port(), Qt::LeftButton, mods, path.front());
        for (size_t i = 1; i < path.size(); ++i)
            moveAt(path[i]);
        QTest::mouseRelease(port(), Qt::LeftButton, mods, path.back());
    }
    // The pointer, with the left button held, at a point of the window.
    void moveAt(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, port()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port(), &move);
    }
    void key(Qt::Key k) { QTest::keyClick(view(), k); }
    // A double click in the middle of `r` on the sheet.
    void doubleClickIn(const DocRect& r)
    {
        QTest::mouseDClick(port(), Qt::LeftButton, {}, client({(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    }
    // A double click in the middle of the block's icon.
    void doubleClick(CZNTBlockItem* block) { kal::testfakes::DoubleClickBlock(view(), block); }
    // Opens the display manager with a double click on its button and runs
    // `act` in it; the sheet is drawn first, which places the button.
    void inDisplayManager(std::function<void(QDialog*)> act)
    {
        whenDialog(std::move(act));
        view()->viewport()->grab();
        doubleClickIn(view()->mfC_DispMgrButton());
    }

    // Double clicks the block and runs `act` on the dialog that opens; a
    // dialog `act` leaves open is cancelled. TRUE when a dialog opened.
    bool openBlockDialog(CZNTBlockItem* block, std::function<void(QDialog*)> act)
    {
        auto opened = std::make_shared<bool>(false);
        whenDialog([act, opened](QDialog* d) {
            *opened = true;
            act(d);
            if (d->isVisible())
                d->reject();
        });
        doubleClick(block);
        return *opened;
    }

    // Adds a block under a new 'B' id at an icon position on sheet `wnd`,
    // its pins made as the palette makes them.
    template <class Block>
    Block* addBlock(QPoint iconPos, int wnd = 0)
    {
        return kal::testfakes::NewBlock<Block>(*fbd(), iconPos, wnd, kal::testfakes::Pins::Created);
    }
    std::vector<unsigned> shownIds() const
    {
        std::vector<unsigned> ids;
        for (const auto& m : messages.shown())
            ids.push_back(m.stringId);
        return ids;
    }

    // The next modal dialog gets `act` (OK, Cancel, filling controls).
    static void whenDialog(std::function<void(QDialog*)> act)
    {
        QTimer::singleShot(0, [act] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                act(dlg);
        });
    }
    // The sheet's grid at 8 units both ways, snapping on or off.
    void useGrid(bool snapping) const
    {
        programGrid().mb_GridChecked = snapping ? 1 : 0;
        programGrid().mi_HorzSpace = 8;
        programGrid().mi_VertSpace = 8;
    }
    // A point on a pin, inside its narrow area: where a wire drag starts or ends.
    static QPoint on(CZNTBlockItem* block, int pin)
    {
        const bool input = block->mfpC_GetPinObj(pin)->mfb_IsInputPin();
        return block->mfC_GetPinPosition(pin) + (input ? QPoint(-2, 0) : QPoint(4, 0));
    }
    // Draws a wire by a drag with the wire tool, which is taken up before
    // and put down after.
    void dragWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
        drag(on(from, fromPin), on(to, toPin));
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    }
    // Arms a palette id through the main window's command routing.
    void arm(int paletteId) { shell.mfpC_MainFrame()->mf_OnCommand(paletteId); }
    // Arms a palette id, clicks at `at` and answers the block that appeared
    // (null when the click placed nothing).
    CZNTBlockItem* placeFromPalette(int paletteId, QPoint at)
    {
        std::set<int> before;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            before.insert(e.key);
        arm(paletteId);
        click(at);
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    }
    CZNTFbdIoRect* slotOf(unsigned letter, int number) const { return sheet()->mfpC_GetIoRect(letter, number); }
    // Arms a palette signal, clicks on the slot and answers what the slot
    // then holds (its vacant signal when the click placed nothing).
    CZNTBlockItem* placeInSlot(int paletteId, unsigned letter, int number)
    {
        arm(paletteId);
        click(slotCentre(letter, number));
        return slotOf(letter, number)->mfpC_GetItem();
    }
    QPoint slotCentre(unsigned letter, int number) const
    {
        const DocRect r = slotOf(letter, number)->mfC_GetRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // A user function at `at` on the main sheet; its sheet's window opens,
    // and the mouse and keys work there from now on.
    void workOnUserFunctionSheet(QPoint at)
    {
        const int id = fbd()->mfi_CreateBlockItemsId('F', 0);
        const int number = id - CZNTUserFunc::kFirstUserFuncId;
        fbd()->mb_UFKindsFromLists = 0;
        auto* uf = new CZNTUserFunc(at, number, 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), fbd());
        uf->mf_SetId(id);
        uf->mf_SetWndId(0);
        ASSERT_TRUE(fbd()->mf_AddBlockItem(id, uf));
        shell.mf_NewSubFbdWnd(number, 1, 0, 1, 0);
        ASSERT_TRUE(shell.mfpC_FbdFrame(number));
        shell.mfpC_FbdFrame(number)->showNormal();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(number));
        mi_Sheet = number;
        view()->viewport()->resize(1000, 700);
    }

    static inline int ms_ControllerType = 3;
    // The sheet whose view the mouse and keys work on: the main sheet, or
    // a user function's sheet a test opened.
    int mi_Sheet = 0;
    TestHome home;
    kal::testfakes::ScriptedMessages messages;
    CZNTAppShell shell;
};

// The same on a program of controller type `Type`; the tests after it start
// on the third type again.
template <int Type>
class EditorShellOfType : public EditorShell {
protected:
    void SetUp() override
    {
        ms_ControllerType = Type;
        EditorShell::SetUp();
    }
    void TearDown() override
    {
        EditorShell::TearDown();
        ms_ControllerType = 3;
    }
};
