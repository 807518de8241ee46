#pragma once
// Steps the random edit sequences take as a user takes them: an item of a
// context menu with every dialog it opens cancelled, and a command given by
// its keys, its menu item or its toolbar button; and the program a sequence
// left, kept for a comparison by hand.
#include "app/mainframe.h"
#include "editdecisions.h"
#include "randomedits.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "common/scriptedmessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace kal::testfakes {

// The items of `menu` and of its submenus a click can choose: enabled,
// shown and naming a command.
inline std::vector<QAction*> ChoosableItems(QMenu& menu)
{
    std::vector<QAction*> items;
    std::vector<QMenu*> menus{&menu};
    while (!menus.empty()) {
        QMenu* m = menus.back();
        menus.pop_back();
        for (QAction* a : m->actions())
            if (a->menu())
                menus.push_back(a->menu());
            else if (a->isEnabled() && a->isVisible() && !a->isSeparator() && a->data().toInt())
                items.push_back(a);
    }
    return items;
}

// Chooses `item`; every dialog it opens, one after another, is cancelled.
inline void ChooseCancellingDialogs(QAction* item)
{
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    cancel.start(0);
    item->trigger();
}

// The ways a user gives a command.
enum class CommandWay { Keys, Menu, Button };
inline constexpr int kCommandWays = 3;

// Gives command `id` the way `way` says, to the window `target` for its
// keys; a greyed item or button does nothing, and a command without keys or
// button is chosen from its menu.
inline void GiveCommand(CMainFrame& frame, QWidget* target, int id, CommandWay way)
{
    QAction* action = frame.mfpC_Action(id);
    if (!action)
        return;
    if (way == CommandWay::Keys && !action->shortcut().isEmpty()) {
        QTest::keySequence(target, action->shortcut());
        return;
    }
    if (way == CommandWay::Button)
        for (QToolBar* bar : frame.findChildren<QToolBar*>())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                if (button->isEnabled())
                    QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    if (action->isEnabled())
        action->trigger();
}

// Gives command `id` while a gesture is under way in `view`, the way
// `way` says. A greyed command does nothing and the gesture would go on:
// the user gives it up by Escape then.
inline void GiveCommandMidGesture(CMainFrame& frame, CZNTView& view, int id, CommandWay way)
{
    QAction* action = frame.mfpC_Action(id);
    if (action && action->isEnabled())
        GiveCommand(frame, &view, id, way);
    else
        QTest::keyClick(&view, Qt::Key_Escape);
}

// The main window active again, as a user's is once a dialog or a popup
// closed (the offscreen platform leaves no window active then), so that a
// command's keys reach it.
inline void ActivateAgain(QWidget& main)
{
    if (main.isActiveWindow())
        return;
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
}

// Gives up the gesture under way in `view`, whose window is `own`, the way
// `way` says: a command by its keys, its menu item or its button
// (`commandWay`), another window (`other`) activated and then its own again.
inline void GiveUpGesture(CMainFrame& frame, CZNTView& view, QMdiSubWindow* own, QMdiSubWindow* other, GiveUpWay way,
                          CommandWay commandWay)
{
    switch (way) {
    case GiveUpWay::Escape: QTest::keyClick(&view, Qt::Key_Escape); break;
    case GiveUpWay::ContextMenu: {
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        QWidget* port = view.viewport();
        const QPoint at = port->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
        QApplication::sendEvent(port, &menu);
        break;
    }
    case GiveUpWay::OtherWindow:
        own->mdiArea()->setActiveSubWindow(other);
        QApplication::processEvents();
        own->mdiArea()->setActiveSubWindow(own);
        break;
    default: GiveCommandMidGesture(frame, view, GiveUpCommand(way), commandWay); break;
    }
    QApplication::processEvents();
}

} // namespace kal::testfakes

namespace kal::testfakes {

// A long run by hand that sets KAL_EDIT_SAVE_DIR keeps the program each
// sequence left, named by its test and seed, with the steps it took beside
// it: two builds' files compare byte for byte.
inline void KeepSequenceProgram(CHMIDoc& schematic, int seed, const QString& steps)
{
    const QString dir = qEnvironmentVariable("KAL_EDIT_SAVE_DIR");
    if (dir.isEmpty())
        return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString::fromLatin1(test->test_suite_name()) + '.' + QString::fromLatin1(test->name());
    name.replace('/', '_');
    const QString path = QStringLiteral("%1/%2-%3").arg(dir, name).arg(seed);
    schematic.OnSaveDocument(path + QStringLiteral(".kal"));
    QFile log(path + QStringLiteral(".steps"));
    if (log.open(QIODevice::WriteOnly))
        log.write(steps.toUtf8());
}

// A run by hand that sets KAL_EDIT_TRACE to a file appends a line per
// step: the test, the seed, the step, the ids of the messages it showed and
// a digest of the program after it. Two builds' traces diff line by line;
// the first line that differs is the step where they part.
class EditTrace {
public:
    explicit EditTrace(CHMIDoc& schematic) : mC_Fbd(static_cast<CFBDDoc*>(schematic.mfpC_GetPartnerDoc()))
    {
        const QString path = qEnvironmentVariable("KAL_EDIT_TRACE");
        if (path.isEmpty() || !mC_Fbd)
            return;
        mC_File.setFileName(path);
        if (!mC_File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        mC_Test = QByteArray(test->test_suite_name()) + '.' + test->name();
    }
    void before() { mi_Shown = shown().size(); }
    void after(int seed, int n, const char* step)
    {
        if (!mC_File.isOpen())
            return;
        QByteArray line = mC_Test + ' ' + QByteArray::number(seed) + ' ' + QByteArray::number(n) + ' ' + step + " |";
        const auto& all = shown();
        for (size_t i = std::min(mi_Shown, all.size()); i < all.size(); ++i)
            line += ' ' + QByteArray::number(all[i].stringId);
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const auto& [name, bytes] : DumpProgram(*mC_Fbd)) {
            digest.addData(QByteArrayView(name.data(), qsizetype(name.size() + 1)));
            digest.addData(QByteArray::number(bytes.size()) + ':' + bytes);
        }
        mC_File.write(line + " | " + digest.result().toHex().left(16) + '\n');
        mC_File.flush();
    }

private:
    // The messages the tests' fake recorded, if it is the one installed.
    static const std::vector<kal::platform::Message>& shown()
    {
        static const std::vector<kal::platform::Message> none;
        auto* fake = dynamic_cast<ScriptedMessages*>(kal::platform::messageService());
        return fake ? fake->shown() : none;
    }
    CFBDDoc* mC_Fbd;
    QFile mC_File;
    QByteArray mC_Test;
    size_t mi_Shown = 0;
};

// Runs a sequence's steps until it has checked enough Undos and Redos,
// fails below that floor, and keeps the program it left where a run by hand
// asks for it.
template <class Step, size_t N>
void RunCheckedSequence(std::mt19937& random, int seed, int steps, const int (&weights)[N],
                        const char* const (&names)[N], const std::function<void(Step)>& doStep,
                        const EditUndoExpectation& expect, CHMIDoc& schematic)
{
    QString log;
    EditTrace trace(schematic);
    int n = 0;
    RunEditSteps<Step>(
        random, seed, steps, weights, names,
        [&](Step step) {
            log += QString::fromLatin1(names[int(step)]) + QLatin1Char('\n');
            trace.before();
            doStep(step);
            // The step's edits each left their step or emptied on purpose.
            ExpectEditDecisionsOnPurpose(schematic);
            trace.after(seed, n++, names[int(step)]);
        },
        [&] { return CheckedEnough(expect); });
    if (!::testing::Test::HasFailure())
        ExpectEnoughChecks(expect);
    KeepSequenceProgram(schematic, seed, log);
}

} // namespace kal::testfakes
