// Commands that arrive while the mouse is still busy on a sheet or on the
// schematic: a wire following the pointer, a drag, a rubber band, a placing
// press, a shape being drawn. Each command ends the gesture first, so that
// nothing is left to the view and to the document (or the undo store) at
// once; the release that follows does nothing more.
#include "hmishell.h"
#include "appstate/zntapp.h"
#include "../linkbox/linktestsupport.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "model/comment.h"
#include "model/connect.h"
#include "editor/clipformat.h"
#include "programdump.h"

#include <QClipboard>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTextStream>

#include <functional>
#include <string>
#include <utility>

namespace {

class CommandsMidGesture : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        activateMain();
        front(shell.mfpC_FbdFrame(0));
    }
    // A dialog the command opens is cancelled.
    static void cancelNextDialog()
    {
        whenDialog([](QDialog* d) { d->reject(); });
    }
    void front(QMdiSubWindow* frame)
    {
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(frame);
        QApplication::processEvents();
    }

    // Opens the menu holding the command as a click on the menu bar does
    // and clicks its item; FALSE when the item is greyed (nothing clicked).
    // The menu opening takes the focus from the sheet, which may already
    // end the gesture.
    bool byMenu(int id)
    {
        CMainFrame* frame = shell.mfpC_MainFrame();
        QAction* item = frame->mfpC_Action(id);
        QMenu* menu = nullptr;
        for (QAction* a : frame->menuBar()->actions())
            if (a->menu() && a->isVisible() && a->menu()->actions().contains(item))
                menu = a->menu();
        EXPECT_TRUE(menu) << id;
        if (!menu)
            return false;

        menu->popup(frame->menuBar()->mapToGlobal(QPoint(0, frame->menuBar()->height())));
        QApplication::processEvents();
        const bool enabled = item->isEnabled();

        if (enabled)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        else
            menu->close();
        QApplication::processEvents();
        return enabled;
    }
    // Clicks the command's button on its toolbar, which leaves the focus
    // where it is; FALSE when it is greyed.
    bool byButton(int barId, int id)
    {
        CMainFrame* frame = shell.mfpC_MainFrame();
        auto* bar = frame->findChild<QToolBar*>(QStringLiteral("IDR_%1").arg(barId));
        EXPECT_TRUE(bar) << barId;
        if (!bar)
            return false;
        bar->show();
        QApplication::processEvents();
        auto* button = bar ? qobject_cast<QToolButton*>(bar->widgetForAction(frame->mfpC_Action(id))) : nullptr;
        if (!button || !button->isEnabled())
            return false;
        cancelNextDialog();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return true;
    }
    void byKey(QWidget* target, const QKeySequence& keys)
    {
        cancelNextDialog();
        QTest::keySequence(target, keys);
        QApplication::processEvents();
    }
};

// Undo while a wire follows the pointer from the pin clicked, with nothing
// before it to undo: the wire not yet made joins neither the program nor
// the store, so Undo is greyed. Opening the menu gives the wire up; its
// keys do nothing, and the wire goes with the Escape or the click that
// ends it.
TEST_F(CommandsMidGesture, UndoTakesBackTheWireStillFollowingThePointer)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    for (const char* way : {"menu", "key"})
        for (const char* end : {"Escape", "click"}) {
            SCOPED_TRACE(std::string(way) + ", then " + end);
            click(on(a, 4));
            ASSERT_TRUE(view()->mfb_IsPinWireMode());
            ASSERT_TRUE(view()->mfpC_WireBeingDrawn());
            EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 0);
            EXPECT_FALSE(view()->mfb_CanEditUndo());
            if (way == std::string("menu")) {
                EXPECT_FALSE(byMenu(cmd::EditUndo));
                EXPECT_FALSE(view()->mfb_IsPinWireMode());
                EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 0);
            } else {
                byKey(view(), QKeySequence(Qt::CTRL | Qt::Key_Z));
                EXPECT_TRUE(view()->mfb_IsPinWireMode());
            }
            if (end == std::string("Escape"))
                key(Qt::Key_Escape);
            else
                click({420, 380});
            EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 0);
            EXPECT_TRUE(a->mfpC_GetPinObj(4)->mfb_IsPinVacant());
            EXPECT_FALSE(view()->mfb_CanEditUndo());
        }
}

// A wire's segment dragged aside and given up before the release: the
// segment goes back where the press found it, and the store still holds the
// wire's drawing, which Undo then takes back whole.
TEST_F(CommandsMidGesture, AWireSegmentGivenUpGoesBackAndUndoTakesTheWire)
{
    useGrid(false);
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    auto* b = addBlock<CZNTFuncAnd>({320, 320});
    const kal::testfakes::ProgramDump unwired = kal::testfakes::DumpProgram(*fbd());
    dragWire(a, 4, b, 0);
    ASSERT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 1);
    const kal::testfakes::ProgramDump wired = kal::testfakes::DumpProgram(*fbd());
    ASSERT_TRUE(view()->mfb_CanEditUndo());

    const std::pair<const char*, std::function<void()>> endings[] = {
        {"Escape", [this] { key(Qt::Key_Escape); }},
        {"another window", [this] { front(shell.mfpC_SchematicFrame()); }},
        {"Select all by menu", [this] { byMenu(cmd::EditSelectAll); }},
        {"Select all by its keys", [this] { byKey(view(), QKeySequence(Qt::CTRL | Qt::Key_A)); }},
        {"Copy by menu", [this] { byMenu(cmd::EditCopy); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        front(shell.mfpC_FbdFrame(0));
        CZNTConnect* wire = fbd()->mf_GetConnectObjs().front();
        const QList<QPoint> points = wire->mfp_GetPoints();
        // The middle of the first segment that runs up or down.
        int i = 0;
        while (i + 1 < points.size() && points[i].x() != points[i + 1].x())
            ++i;
        ASSERT_LT(i + 1, points.size());
        const QPoint at = (points[i] + points[i + 1]) / 2;
        press(at);
        moveTo(at + QPoint(10, 0));
        moveTo(at + QPoint(30, 0));
        ASSERT_NE(wire->mfp_GetPoints(), points) << "the segment follows the pointer";
        end();
        release(at + QPoint(30, 0));
        front(shell.mfpC_FbdFrame(0));
        view()->mfi_SelectObj(nullptr, false);
        EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == wired)
            << kal::testfakes::DumpDifference(wired, kal::testfakes::DumpProgram(*fbd()));
        command(cmd::EditUndo);
        EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == unwired)
            << kal::testfakes::DumpDifference(unwired, kal::testfakes::DumpProgram(*fbd()));
        command(cmd::EditRedo);
        ASSERT_TRUE(kal::testfakes::DumpProgram(*fbd()) == wired);
    }
}

// Undo while a wire follows the pointer from the pin clicked: the wire not
// yet made goes, and Undo takes back the step before it, on the main sheet
// as on a user function's sheet.
TEST_F(CommandsMidGesture, UndoWhileAWireFollowsThePointerTakesBackTheStepBefore)
{
    for (const bool functionSheet : {false, true}) {
        SCOPED_TRACE(functionSheet ? "a user function's sheet" : "the main sheet");
        if (functionSheet)
            workOnUserFunctionSheet({500, 400});
        const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
        const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        CZNTBlockItem* delay = placeFromPalette(20302, {frame.left + 150, frame.top + 100});
        ASSERT_TRUE(delay);
        const int out = kal::testfakes::PinOfType(delay, PIN_BIT_OUT);
        ASSERT_GE(out, 0);
        click(on(delay, out));
        ASSERT_TRUE(view()->mfb_IsPinWireMode());
        byKey(view(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        EXPECT_FALSE(view()->mfb_IsPinWireMode());
        EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before)
            << kal::testfakes::DumpDifference(before, kal::testfakes::DumpProgram(*fbd()));
        EXPECT_TRUE(view()->mfb_CanEditRedo());
    }
}

// Delete, Cut and Copy by their keys while the block the press selected is
// dragged: the drag is given up and the command acts on the block.
TEST_F(CommandsMidGesture, KeysActOnTheBlockTheDraggingPressSelected)
{
    struct Case {
        const char* name;
        QKeySequence keys;
        bool removes;
    };
    const Case cases[] = {
        {"Delete", QKeySequence(Qt::Key_Delete), true},
        {"Cut", QKeySequence(Qt::CTRL | Qt::Key_X), true},
        {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->clear();
        auto* a = addBlock<CZNTFuncAnd>({150, 200});
        const int id = a->mfi_GetId();
        const DocRect placed = a->mfC_GetRect();
        view()->mfi_SelectObj(nullptr, false);
        const DocRect icon = a->mfC_GetIconRect();
        const QPoint at((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
        press(at);
        moveTo(at + QPoint(20, 10));
        moveTo(at + QPoint(40, 20));
        byKey(view(), c.keys);
        release(at + QPoint(40, 20));
        CZNTBlockItem* left = fbd()->mfpC_GetBlockItem(id);
        EXPECT_EQ(left == nullptr, c.removes);
        if (left) {
            EXPECT_TRUE(left->mfC_GetRect() == placed);
        }
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const bool copied = data && data->hasFormat(QString::fromLatin1(kal::editor::kClipFormatMime));
        EXPECT_EQ(copied, c.keys != QKeySequence(Qt::Key_Delete));
        if (left)
            command(cmd::EditDelete);
    }
}

// ---------------------------------------------------------------- the sweep

// A command as the user reaches it: its menu item and, where it has them,
// its keys and its toolbar button.
enum class Way { Menu, Keys, Button };
struct Command {
    const char* name;
    int id;
    bool menu;
    QKeySequence keys;
    // The toolbar holding its button, 0 for none.
    int bar = 0;
};

const Command kCommands[] = {
    {"Undo", cmd::EditUndo, true, QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"Redo", cmd::EditRedo, true, QKeySequence(Qt::CTRL | Qt::Key_Y)},
    {"Delete", cmd::EditDelete, true, QKeySequence(Qt::Key_Delete)},
    {"Cut", cmd::EditCut, true, QKeySequence(Qt::CTRL | Qt::Key_X), 2},
    {"Copy", cmd::EditCopy, true, QKeySequence(Qt::CTRL | Qt::Key_C), 2},
    {"Paste", cmd::EditPaste, true, QKeySequence(Qt::CTRL | Qt::Key_V), 2},
    {"Select all", cmd::EditSelectAll, true, QKeySequence(Qt::CTRL | Qt::Key_A)},
    {"Align", cmd::Align, false, {}, 1006},
    {"Schematic", cmd::ViewSchematic, true, {}},
    {"Diagram", cmd::ViewFbd, true, {}},
};

// A gesture left in flight, and the user's next step with the mouse (the
// release of the press, or the click that would end a wire).
struct Gesture {
    const char* name;
    bool schematic;
    void (*begin)(class CommandsSweep&);
    void (*next)(class CommandsSweep&);
};

class CommandsSweep : public CommandsMidGesture, public ::testing::WithParamInterface<Gesture> {
public:
    // What the gestures' steps do, as a user does it.
    using CommandsMidGesture::arm;
    using CommandsMidGesture::base;
    using CommandsMidGesture::click;
    using CommandsMidGesture::command;
    using CommandsMidGesture::hmove;
    using CommandsMidGesture::hpress;
    using CommandsMidGesture::hrelease;
    using CommandsMidGesture::key;
    using CommandsMidGesture::moveTo;
    using CommandsMidGesture::on;
    using CommandsMidGesture::press;
    using CommandsMidGesture::release;

    void SetUp() override
    {
        CommandsMidGesture::SetUp();
        findOrMakeObjects();
    }
    // The blocks and the rectangle again, made anew when a command took
    // them away.
    void findOrMakeObjects()
    {
        a = fbd()->mfpC_GetBlockItem(mi_A);
        b = fbd()->mfpC_GetBlockItem(mi_B);
        if (!a || !b || mi_A == mi_B) {
            a = addBlock<CZNTFuncAnd>({150, 200});
            b = addBlock<CZNTFuncAnd>({300, 200});
            dragWire(a, 4, b, 0);
            mi_A = a->mfi_GetId();
            mi_B = b->mfi_GetId();
        }
        shape = hmi()->mC_Shapes.Lookup(quint16(mi_Shape));
        if (!shape) {
            front(shell.mfpC_SchematicFrame());
            shape = drawShape(cmd::DrawRect, {base().left + 60, base().top + 60}, {base().left + 140, base().top + 120});
            ASSERT_TRUE(shape);
            mi_Shape = shape->mfi_GetId();
        }
    }

    // Where the objects of both documents lie, as text.
    std::string layout() const
    {
        QString text;
        QTextStream out(&text);
        auto rect = [&out](const char* kind, int id, const DocRect& r) {
            out << kind << id << ':' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ' ';
        };
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            rect("B", e.key, e.value->mfC_GetRect());
        for (const auto& e : fbd()->mf_GetConnectItemsMap()) {
            rect("W", e.key, e.value->mfC_GetRect());
            for (QPoint p : e.value->mfp_GetPoints())
                out << p.x() << ',' << p.y() << ' ';
        }
        for (const auto& e : sheet()->mf_GetCommentMap())
            rect("C", e.key, e.value->mfC_GetRect());
        for (const auto& e : hmi()->mC_Shapes)
            rect("S", e.key, e.value->mfC_GetRect());
        for (const auto& e : hmi()->mC_SignalItems)
            rect("H", e.key, e.value->mfC_GetRect());
        for (const auto& e : hmi()->mC_Comments)
            rect("T", e.key, e.value->mfC_GetRect());
        return text.toStdString();
    }
    void frontOfGesture()
    {
        // A window the last command closed comes back by its command.
        if (!shell.mfpC_SchematicFrame()->isVisible())
            command(cmd::ViewSchematic);
        if (!shell.mfpC_FbdFrame(0)->isVisible())
            command(cmd::ViewFbd);
        front(GetParam().schematic ? static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame()) : shell.mfpC_FbdFrame(0));
    }
    bool inFlight() const
    {
        return view()->mfb_IsPinWireMode() || view()->mfb_IsRubberBanding() || hview()->mfb_IsRubberBanding();
    }
    QPoint centreOf(const CZNTDrawObj* obj) const
    {
        const DocRect r = obj->mfC_GetRect().Normalized();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The command by its menu item or its keys, any dialog it opens
    // cancelled.
    // TRUE when the command was reached (its item or keys not greyed).
    bool give(const Command& c, Way way)
    {
        switch (way) {
        case Way::Menu: return byMenu(c.id);
        case Way::Button: return byButton(c.bar, c.id);
        case Way::Keys: break;
        }
        const bool enabled = shell.mfpC_MainFrame()->mfpC_Action(c.id)->isEnabled();
        byKey(GetParam().schematic ? static_cast<QWidget*>(hview()) : view(), c.keys);
        return enabled;
    }

    // The two blocks, joined by a wire, and the rectangle of the
    // schematic; the commands may take them away.
    CZNTBlockItem* a = nullptr;
    CZNTBlockItem* b = nullptr;
    CZNTDrawObj* shape = nullptr;
    int mi_A = 0, mi_B = 0, mi_Shape = 0;
    QPoint mC_Held;
};

const Gesture kGestures[] = {
    {"a wire following the pointer", false, [](CommandsSweep& t) { t.click(t.on(t.a, 4)); },
     [](CommandsSweep& t) { t.click({420, 380}); }},
    {"a wire drawn with the wire tool", false,
     [](CommandsSweep& t) {
         t.arm(cmd::InsertWire);
         t.press(t.on(t.a, 4));
         t.moveTo({250, 300});
     },
     [](CommandsSweep& t) {
         t.release(t.on(t.b, 1));
         t.key(Qt::Key_Escape);
     }},
    {"a block dragged", false,
     [](CommandsSweep& t) {
         t.mC_Held = t.centreOf(t.b) + QPoint(0, 2);
         t.press(t.mC_Held);
         t.moveTo(t.mC_Held + QPoint(20, 30));
         t.moveTo(t.mC_Held + QPoint(40, 60));
     },
     [](CommandsSweep& t) { t.release(t.mC_Held + QPoint(40, 60)); }},
    {"a rubber band on the sheet", false,
     [](CommandsSweep& t) {
         t.press({100, 120});
         t.moveTo({400, 300});
     },
     [](CommandsSweep& t) { t.release({400, 300}); }},
    {"a placing press", false,
     [](CommandsSweep& t) {
         t.arm(20224);
         t.press({420, 380});
     },
     [](CommandsSweep& t) { t.release({420, 380}); }},
    {"a shape being drawn", true,
     [](CommandsSweep& t) {
         t.command(cmd::DrawOval);
         t.hpress({t.base().left + 200, t.base().top + 200});
         t.hmove({t.base().left + 260, t.base().top + 240});
     },
     [](CommandsSweep& t) { t.hrelease({t.base().left + 260, t.base().top + 240}); }},
    {"a shape dragged", true,
     [](CommandsSweep& t) {
         t.mC_Held = t.centreOf(t.shape);
         t.hpress(t.mC_Held);
         t.hmove(t.mC_Held + QPoint(30, 20));
     },
     [](CommandsSweep& t) { t.hrelease(t.mC_Held + QPoint(30, 20)); }},
    {"a rubber band on the schematic", true,
     [](CommandsSweep& t) {
         t.hpress({t.base().left + 20, t.base().top + 20});
         t.hmove({t.base().left + 300, t.base().top + 300});
     },
     [](CommandsSweep& t) { t.hrelease({t.base().left + 300, t.base().top + 300}); }},
};

// Every command, by its menu and by its keys, ends the gesture before it
// acts; the user's next step with the mouse then changes nothing, and the
// undo store and the document never hold one object both (the sanitizer
// build sees that).
TEST_P(CommandsSweep, EndsTheGestureBeforeItActs)
{
    for (const Command& c : kCommands)
        for (Way way : {Way::Menu, Way::Keys, Way::Button}) {
            if ((way == Way::Menu && !c.menu) || (way == Way::Keys && c.keys.isEmpty()) || (way == Way::Button && !c.bar))
                continue;
            SCOPED_TRACE(std::string(c.name) + (way == Way::Menu ? " from the menu" : way == Way::Keys ? " by its keys" : " by its button"));
            findOrMakeObjects();
            frontOfGesture();
            GetParam().begin(*this);
            const bool reached = give(c, way);
            const std::string after = layout();
            frontOfGesture();
            if (reached) {
                EXPECT_FALSE(inFlight());
            }
            // A greyed command leaves the gesture to the user's next step.
            GetParam().next(*this);
            if (reached) {
                EXPECT_EQ(layout(), after);
            }
            EXPECT_FALSE(inFlight());
            // What the command recorded plays back and forth.
            for (const Command& step : {kCommands[0], kCommands[1]})
                give(step, Way::Keys);
        }
}

INSTANTIATE_TEST_SUITE_P(Gestures, CommandsSweep, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<Gesture>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// Commands that close the program, make or open another, read one from the
// controller or start the simulator, given while a wire follows the pointer
// or a block is dragged: the gesture ends with the program's views or
// before the mode changes, and the user's next step finds nothing left over.
TEST_F(CommandsMidGesture, CommandsThatChangeTheProgramEndTheGestureFirst)
{
    const Command commands[] = {
        {"Close", cmd::FileClose, true, {}},
        {"New", cmd::FileNew, true, QKeySequence(Qt::CTRL | Qt::Key_N), 2},
        {"Open", cmd::FileOpen, true, QKeySequence(Qt::CTRL | Qt::Key_O), 2},
        {"Read from Controller", cmd::ReadFromController, true, {}, 2},
        {"Simulation", cmd::Simulation, false, {}, 1016},
    };
    // The Open dialog is cancelled; the read finds a controller that does
    // not answer.
    shell.mfpC_MainFrame()->mfn_AskOpenPath = [](const QString&) { return QString(); };
    const SilentControllerOnCom1 line;
    shell.mfpC_MainFrame()->mf_SetCommPort("COM1");
    for (const Command& c : commands)
        for (const char* gesture : {"wire", "drag"})
            for (Way way : {Way::Menu, Way::Keys, Way::Button}) {
                if ((way == Way::Menu && !c.menu) || (way == Way::Keys && c.keys.isEmpty()) || (way == Way::Button && !c.bar))
                    continue;
                SCOPED_TRACE(std::string(c.name) + ", " + gesture + ", way " + std::to_string(int(way)));
                if (!shell.mfb_IsProgramOpen()) {
                    shell.OnFileNew();
                    ASSERT_TRUE(shell.mfb_IsProgramOpen());
                }
                front(shell.mfpC_FbdFrame(0));
                auto* a = addBlock<CZNTFuncAnd>({150, 200});
                const QPoint held = a->mfC_GetRect().Normalized().TopLeft() + QPoint(20, 30);
                if (gesture == std::string("wire")) {
                    click(on(a, 4));
                    ASSERT_TRUE(view()->mfb_IsPinWireMode());
                } else {
                    press(held);
                    moveTo(held + QPoint(40, 40));
                }
                // No save question: the program is as it was saved.
                for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
                    doc->SetModifiedFlag(false);
                switch (way) {
                case Way::Menu: byMenu(c.id); break;
                case Way::Keys: byKey(view(), c.keys); break;
                case Way::Button: byButton(c.bar, c.id); break;
                }
                if (!shell.mfb_IsProgramOpen())
                    continue;
                EXPECT_FALSE(view()->mfb_IsPinWireMode());
                if (gesture == std::string("drag"))
                    release(held + QPoint(40, 40));
                else
                    click({420, 380});
                EXPECT_FALSE(view()->mfb_IsPinWireMode());
                if (RunStateOf(shell).mfb_IsSimulating())
                    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Simulation);
            }
}

// A right click's menu and a double click's dialog, while a wire follows
// the pointer: the wire is given up before either opens.
TEST_F(CommandsMidGesture, AContextMenuOrABlockDialogGivesUpTheWire)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    auto* b = addBlock<CZNTFuncAnd>({300, 200});
    for (const char* way : {"context menu", "block dialog"}) {
        SCOPED_TRACE(way);
        click(on(a, 4));
        ASSERT_TRUE(view()->mfb_IsPinWireMode());
        const DocRect icon = b->mfC_GetIconRect();
        const QPoint at = client({(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
        if (way == std::string("context menu")) {
            QTimer::singleShot(0, [] {
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
            });
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, port()->mapToGlobal(at));
            QApplication::sendEvent(port(), &menu);
        } else {
            EXPECT_TRUE(openBlockDialog(b, [](QDialog*) {}));
        }
        EXPECT_FALSE(view()->mfb_IsPinWireMode());
        EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 0);
        EXPECT_TRUE(a->mfpC_GetPinObj(4)->mfb_IsPinVacant());
        key(Qt::Key_Escape);
    }
}

// Opening a menu takes the focus from the window: a rubber band ends there,
// on the schematic as on a sheet, even when the user then picks nothing (or
// only a greyed item); the pointer passing over afterwards draws no band.
TEST_F(CommandsMidGesture, OpeningAMenuEndsARubberBand)
{
    QMenuBar* bar = shell.mfpC_MainFrame()->menuBar();
    QMenu* menu = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible() && !menu)
            menu = a->menu();
    ASSERT_TRUE(menu);
    for (bool schematic : {false, true}) {
        SCOPED_TRACE(schematic ? "schematic" : "sheet");
        const DocRect r = base();
        const auto banding = [&] { return schematic ? hview()->mfb_IsRubberBanding() : view()->mfb_IsRubberBanding(); };
        if (schematic) {
            front(shell.mfpC_SchematicFrame());
            hpress({r.left + 20, r.top + 20});
            hmove({r.left + 200, r.top + 160});
        } else {
            front(shell.mfpC_FbdFrame(0));
            press({100, 120});
            moveTo({300, 260});
        }
        ASSERT_TRUE(banding());
        menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
        QApplication::processEvents();
        menu->close();
        QApplication::processEvents();
        EXPECT_FALSE(banding());
        if (schematic)
            hmove({r.left + 240, r.top + 200});
        else
            moveTo({340, 300});
        EXPECT_FALSE(banding());
    }
}

// A rubber band given up by Undo leaves nothing of its press behind: the
// pointer passing over the sheet afterwards keeps the wire where Undo put
// it, on the pins of the block it took back.
TEST_F(CommandsMidGesture, ARubberBandGivenUpLeavesTheWiresToTheCommand)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    auto* b = addBlock<CZNTFuncAnd>({300, 200});
    dragWire(a, 4, b, 0);
    ASSERT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 1);
    const CZNTConnect* wire = (*fbd()->mf_GetConnectItemsMap().begin()).value;
    const DocRect icon = b->mfC_GetIconRect();
    const QPoint held((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    drag(held, held + QPoint(40, 80));
    const auto moved = wire->mfp_GetPoints();
    // The press on the empty sheet finds the wire as the move left it.
    press({420, 420});
    moveTo({500, 480});
    byKey(view(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    release({500, 480});
    const auto undone = wire->mfp_GetPoints();
    ASSERT_NE(undone, moved);
    for (QPoint p : {QPoint(460, 440), QPoint(470, 450)}) {
        QMouseEvent hover(QEvent::MouseMove, client(p), port()->mapToGlobal(client(p)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(port(), &hover);
    }
    EXPECT_EQ(wire->mfp_GetPoints(), undone);
}

} // namespace
