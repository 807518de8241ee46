// The main window: zoom box, toolbars, status panes, settings and the
// palette column with its pages.
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/services.h"
#include "platform/profile.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "model/usericonbase.h"

#include <QImage>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QTest>
#include <QToolButton>

using namespace kal::app;

namespace {

// Palette buttons are named after their command, as in IDC_20200. Dropping the four characters of
// the prefix leaves the number, so pages can be compared as plain lists of ids.
std::vector<int> ids(const std::vector<QToolButton*>& buttons)
{
    std::vector<int> out;
    for (QToolButton* b : buttons)
        out.push_back(b->objectName().mid(4).toInt());
    return out;
}

// Most checks go through the window's own accessors and commands. Several tests replace the frame
// by a new one to see what a window does at first need, so pointers taken from the old frame must
// be fetched again.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>();
        // No program: the palettes are those of the controller the window
        // holds, a second-series one.
        frame->mf_HoldControllerType(3, 1);
        frame->show();
    }
    // Brings the window to the state it has with a program open. The ranges are reset for the
    // series the window reports at this moment, and the buttons are made from them afterwards. A
    // test that wants another controller therefore calls mf_HoldControllerType before this.
    void openPalettes()
    {
        frame->mf_SetPaletteDocument(&doc);
        const int series = frame->mfi_PaletteSeries();
        frame->mfr_PaletteRanges().mfi_ResetInputBarRange(series);
        frame->mfr_PaletteRanges().mfi_ResetOutputBarRange(series);
        frame->mfr_PaletteRanges().mfi_ResetFuncBarRange(series);
        frame->mf_CreateSignalPalettes();
        frame->mf_CreateFuncPaletteButtons();
        frame->mf_InitPaletteBars();
    }
    // An empty user-function catalogue in a base folder of its own; the
    // test puts the base folder back.
    static QString userFuncCatalogue(const QTemporaryDir& base)
    {
        // The base folder is state of the whole application, not of the fixture. A test that left
        // it set would hand later tests a temporary folder that is already gone.
        theApp().setBaseDir(base.path());
        const QString uf = theApp().userFuncDir();
        QDir().mkpath(uf);
        const QString inf = uf + "/UserFunc.inf";
        QFile::remove(inf);
        return inf;
    }
    // Catalogue button `n` named `name`, whose function file is there or not.
    static void catalogueEntry(const QString& inf, int n, const QByteArray& name, bool present)
    {
        // Entries count from 1, so the first one is written as Button1, BitmapOff1 and BitmapOn1.
        // The text NULL stands for a function without pictures of its own; a test that wants one
        // overwrites the key afterwards.
        kal::platform::WriteProfileString(inf, "Button Info", "Button" + QByteArray::number(n), name);
        kal::platform::WriteProfileString(inf, "Button Info", "BitmapOff" + QByteArray::number(n), "NULL");
        kal::platform::WriteProfileString(inf, "Button Info", "BitmapOn" + QByteArray::number(n), "NULL");
        // Opening the file for writing is enough to create it, empty, as these tests depend on its
        // presence and not on its contents. For an absent function the file is removed, in case an
        // earlier entry of that name made it.
        QFile f(QFileInfo(inf).path() + "/" + QString::fromLatin1(name) + ".ruf");
        if (present)
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        else
            f.remove();
    }

    // Declared before the frame, because members are destroyed in reverse order: the window is
    // given this document's address in openPalettes and so goes first.
    CZNTDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(Frame, StartsWithTheZoomBoxDisabledAndOnlyTheStandardToolbar)
{
    QComboBox* zoom = frame->findChild<QComboBox*>("IDC_32888");
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->count(), 7);
    EXPECT_EQ(zoom->itemText(0), "200%");
    EXPECT_EQ(zoom->itemText(6), "10%");
    EXPECT_FALSE(zoom->isEnabled());
    // Index -1 means that no zoom is chosen, so the disabled box shows none of its seven entries.
    EXPECT_EQ(zoom->currentIndex(), -1);
    EXPECT_TRUE(frame->mfpC_ToolBar(2)->isVisible());
    for (int bar : {1016, 1006, 1420})
        EXPECT_FALSE(frame->mfpC_ToolBar(bar)->isVisible()) << bar;
    EXPECT_FALSE(frame->mfpC_Bar(2010)->isVisible());
    frame->mf_ShowToolBars();
    EXPECT_TRUE(zoom->isEnabled());
    EXPECT_TRUE(frame->mfpC_ToolBar(1016)->isVisible());
    frame->mf_HideToolBars();
    EXPECT_FALSE(zoom->isEnabled());
}

// A zoom shows in bold whichever comes first, the box enabled or a zoom
// chosen, and taking the bold face does not change the box's size.
TEST_F(Frame, TheZoomBoxShowsItsZoomsInBold)
{
    QComboBox* zoom = frame->mfpC_ZoomBox();
    // The sizes are taken from the fixture's window while no zoom has been shown in it. They are
    // the measure for the new windows made below.
    const QSize empty = zoom->size();
    const QSize hint = zoom->sizeHint();
    const std::function<void()> firstShown[] = {
        [&] { frame->mf_ShowToolBars(); },
        [&] { frame->mf_SelectZoomBox(2); },
    };
    for (const auto& show : firstShown) {
        // This destroys the former window and its zoom box with it, which is why the pointer is
        // fetched again two lines on. The lambdas reach the window through the fixture, so they
        // act on the new one.
        frame = std::make_unique<CMainFrame>();
        frame->show();
        zoom = frame->mfpC_ZoomBox();
        show();
        EXPECT_TRUE(zoom->font().bold());
        EXPECT_EQ(zoom->size(), empty);
        // The hint is compared in height alone; bold text may well ask for another width.
        EXPECT_EQ(zoom->sizeHint().height(), hint.height());
    }
}

// The zoom list opens with the zoom shown marked, as a user opens it: a
// click on the box, the pointer resting where it clicked. The window stands
// at the screen's top, where a list laid over the box is pushed down.
TEST_F(Frame, TheZoomListOpensWithTheZoomShownMarked)
{
    frame->move(0, 0);
    frame->mf_ShowToolBars();
    QComboBox* zoom = frame->mfpC_ZoomBox();
    for (int index = 0; index < zoom->count(); ++index) {
        SCOPED_TRACE(zoom->itemText(index).toStdString());
        // The zoom is set from the program and not by picking a line, so the list has to take its
        // mark from the box when it opens.
        frame->mf_SelectZoomBox(index);
        QTest::mouseClick(zoom, Qt::LeftButton);
        QAbstractItemView* list = zoom->view();
        ASSERT_TRUE(list->isVisible());
        // The window system tells the list where the resting pointer is.
        QWidget* lines = list->viewport();
        // The centre of the box is turned into a screen position and then into the list's own
        // coordinates, as the list is a separate popup window that may lie elsewhere.
        const QPoint pointer = zoom->mapToGlobal(zoom->rect().center());
        // A move without any button pressed is mere hovering. Hovering can make the line under the
        // pointer current, which would replace the mark of the shown zoom; the checks below would
        // then find another row.
        QMouseEvent rest(QEvent::MouseMove, lines->mapFromGlobal(pointer), pointer, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(lines, &rest);
        EXPECT_EQ(list->currentIndex().row(), index);
        const QModelIndexList marked = list->selectionModel()->selectedRows();
        // This check does not stop the test, so the next line uses value(0): with nothing marked
        // it gives an invalid index of row -1 instead of reading past the list.
        EXPECT_EQ(marked.size(), 1);
        EXPECT_EQ(marked.value(0).row(), index);
        // The list is closed before the next round, so that the next click lands on the box and
        // opens it anew.
        zoom->hidePopup();
    }
}

// The palette column top to bottom: each bar, and the buttons it is made
// with, where they sit. The palettes' own pages come with a program.
QStringList columnOutline(CMainFrame& frame)
{
    QStringList out;
    // The column is looked up as a child by name rather than through a bar accessor, since asking
    // the frame for a bar already counts as needing it and would build the column.
    QLayout* column = frame.findChild<QDockWidget*>("ZNTPaletteColumn")->widget()->layout();
    for (int i = 0; i < column->count(); ++i) {
        // The last entry of the layout is a spacer and has no widget, so a null here is written as
        // "stretch".
        QWidget* bar = column->itemAt(i)->widget();
        QString line = bar ? bar->objectName() : QStringLiteral("stretch");
        // The four palette bars contribute their name alone, as their page buttons depend on the
        // program and the page. Their line never grows, so the lookup by name keeps matching; for
        // the other bars it never matches, whatever has been added to the line.
        for (QWidget* w : bar ? bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly) : QList<QWidget*>())
            if (w->objectName().startsWith("IDC_") && !QStringList{"IDD_2002", "IDD_2003", "IDD_2004", "IDD_2040"}.contains(line))
                line += QStringLiteral(" %1@%2,%3").arg(w->objectName()).arg(w->x()).arg(w->y());
        out << line;
    }
    return out;
}

// The column shows empty at start; its bars are made, all of them and in
// order, by whatever first needs any of them.
TEST_F(Frame, ThePaletteColumnAppearsCompleteHoweverItIsFirstNeeded)
{
    // Asking for a bar is the first need in this window and makes the whole column. The outline
    // taken next is the pattern for all the other ways below.
    ASSERT_TRUE(frame->mfpC_Bar(2010));
    const QStringList made = columnOutline(*frame);
    QStringList bars;
    // The text up to the first space is the bar's name; the button places follow after it.
    for (const QString& line : made)
        bars << line.section(' ', 0, 0);
    EXPECT_EQ(bars, (QStringList{"IDD_2010", "IDD_2002", "IDD_2003", "IDD_2004", "IDD_2036", "IDD_2040", "IDD_2025",
                                 "IDR_1007", "IDD_1419", "stretch"}));
    // Each listed button adds a space and its IDC_ name, so counting that pair of marks counts the
    // buttons of the bar.
    EXPECT_EQ(made[0].count(" IDC_"), 5);
    EXPECT_EQ(made[4].count(" IDC_"), int(mfC_LogicPaletteEntries().size()));
    EXPECT_EQ(made[6].count(" IDC_"), 3); // up, down and the trackbar

    // A way to need the column, and a check that it also had its own effect. The column must come
    // out the same each time, while the effect differs.
    struct FirstNeed {
        const char* what;
        std::function<void(CMainFrame&)> need;
        std::function<bool(CMainFrame&)> shows;
    };
    const FirstNeed needs[] = {
        {"a program opens",
         [this](CMainFrame& f) {
             f.mf_SetPaletteDocument(&doc);
             f.mf_CreateSignalPalettes();
             f.mf_CreateFuncPaletteButtons();
             f.mf_InitPaletteBars();
         },
         [](CMainFrame& f) { return f.mfpC_Bar(2002)->isVisible() && f.mfpC_ToolBar(1007)->isVisible(); }},
        {"View Palettes", [](CMainFrame& f) { f.mf_OnCommand(cmd::ViewAccessories); },
         [](CMainFrame& f) { return f.mfpC_SelectorButton(cmd::SelectIn)->isChecked(); }},
        {"View wire bar", [](CMainFrame& f) { f.mf_OnCommand(cmd::ViewWireBar); },
         [](CMainFrame& f) { return f.mfpC_ToolBar(1007)->isVisible() && !f.mfpC_ToolBar(1007)->actions().isEmpty(); }},
        {"View user-function bar", [](CMainFrame& f) { f.mf_OnCommand(cmd::ViewUserFuncBar); },
         [](CMainFrame& f) { return f.mfpC_Bar(1419)->isVisible(); }},
        {"the logic selector", [](CMainFrame& f) { f.mf_OnCommand(cmd::SelectLogic); },
         [](CMainFrame& f) { return f.mfpC_Bar(2036)->isVisible() && !f.mfpC_Bar(2025)->isVisible(); }},
        {"the document pages", [](CMainFrame& f) { f.mf_SetScroller(3, 1); },
         [](CMainFrame& f) { return f.mfpC_Trackbar()->maximum() == 3 && f.mfpC_Trackbar()->value() == 1; }},
        {"a run mode", [](CMainFrame& f) { f.mf_EnablePaletteBars(false); },
         [](CMainFrame& f) { return !f.mfpC_Bar(2010)->isEnabled() && !f.mfpC_Bar(1419)->isEnabled(); }},
        {"new pictures", [](CMainFrame& f) { f.mf_UpdatePaletteBitmaps(); },
         [](CMainFrame& f) { return !f.mfC_LogicButtons().front()->icon().isNull(); }},
    };
    for (const FirstNeed& n : needs) {
        frame = std::make_unique<CMainFrame>();
        frame->show();
        // Looked up with findChildren on purpose: mfpC_Bar would make the bars, and the test could
        // no longer show that a new window has none.
        EXPECT_TRUE(frame->findChildren<CZNTDialogBar*>().isEmpty()) << n.what;
        EXPECT_FALSE(frame->findChild<QToolBar*>("IDR_1007")) << n.what;
        n.need(*frame);
        // The outline is compared before the effect is checked, because the checks call accessors
        // that make the column themselves. In this order it is proved that the need alone built
        // it.
        EXPECT_EQ(columnOutline(*frame), made) << n.what;
        EXPECT_TRUE(n.shows(*frame)) << n.what;
    }
}

// A bar hidden at start takes its place in the top area with its command
// buttons, in order, however it is first shown: with a program, from the
// View menu, from the window's menu of bars (which lists every bar in order).
TEST_F(Frame, AHiddenBarShowsItsButtonsHoweverItIsFirstShown)
{
    const std::vector<int> drawing{cmd::DrawLine, cmd::DrawRect, cmd::DrawOval, cmd::PenThin, cmd::PenMedium,
                                   cmd::PenThick, cmd::LineColor, cmd::BrushColor, cmd::Align};
    // Qt hands the popup menu over to the caller, hence the owning pointer. Separators and
    // untitled entries are left out, so the list holds just the titles of the bars.
    auto barsMenu = [this] {
        QStringList titles;
        std::unique_ptr<QMenu> menu(frame->createPopupMenu());
        for (QAction* a : menu->actions())
            if (!a->text().isEmpty() && !a->isSeparator())
                titles << a->text();
        return titles;
    };
    const std::function<void()> firstShown[] = {
        [&] { frame->mf_ShowToolBars(); },
        [&] { frame->mf_OnCommand(cmd::ViewDrawingBar); },
        [&] {
            ASSERT_EQ(barsMenu(), (QStringList{"Стандартная", "Контроллер", "Рисование", "Изображение"}));
            std::unique_ptr<QMenu> menu(frame->createPopupMenu());
            for (QAction* a : menu->actions())
                if (a->text() == "Рисование")
                    a->trigger();
        },
    };
    for (const auto& show : firstShown) {
        frame = std::make_unique<CMainFrame>();
        frame->show();
        // The drawing commands exist as actions before their bar has ever been shown; what comes
        // later is their place on the bar.
        ASSERT_TRUE(frame->mfpC_Action(cmd::DrawLine));
        show();
        QToolBar* bar = frame->mfpC_ToolBar(1006);
        ASSERT_TRUE(bar->isVisible());
        std::vector<int> shown;
        for (QAction* a : bar->actions()) {
            shown.push_back(a->data().toInt());
            // An action can be listed by a toolbar without a button having been made for it, so
            // the button is asked for separately.
            EXPECT_TRUE(bar->widgetForAction(a)) << shown.back();
        }
        EXPECT_EQ(shown, drawing);
        // On a line of its own under the standard bar, the image bar after
        // it; the controller bar on the standard bar's line.
        QToolBar* standard = frame->mfpC_ToolBar(2);
        EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_GT(bar->y(), standard->y());
        EXPECT_EQ(bar->x(), standard->x());
        EXPECT_TRUE(frame->toolBarBreak(bar));
        EXPECT_FALSE(frame->toolBarBreak(frame->mfpC_ToolBar(1016)));
        EXPECT_FALSE(frame->toolBarBreak(frame->mfpC_ToolBar(1420)));
        // Dragged away, the image bar goes to the left side only.
        EXPECT_EQ(frame->mfpC_ToolBar(1420)->allowedAreas(), Qt::LeftToolBarArea);
        // Filling the bar late must neither add it to the menu a second time nor move it: the same
        // four titles in the same order as before the first showing.
        EXPECT_EQ(barsMenu(), (QStringList{"Стандартная", "Контроллер", "Рисование", "Изображение"}));
    }
}

// The menus shown only with a program hold their items, separators and
// popups in order once a program opens.
TEST_F(Frame, TheProgramMenusHoldTheirItemsInOrderOnceAProgramOpens)
{
    // One text per entry: a dash for a separator, the title for a popup and the command number for
    // a plain item. Popups are not opened up here, unlike in menuOutline.
    auto entries = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->text() : QString::number(a->data().toInt()));
        return out;
    };
    frame->mf_SetProgramMenus(true);
    // The Edit menu is reached through one of its popups, whose parent it is. If that popup were
    // moved into another menu, this would pick up the wrong list.
    QMenu* edit = qobject_cast<QMenu*>(frame->findChild<QMenu*>("EditInsertFunction")->parentWidget());
    ASSERT_TRUE(edit);
    EXPECT_EQ(entries(edit), (QStringList{QString::number(cmd::EditUndo), QString::number(cmd::EditRedo), "-",
                                          QString::number(cmd::EditCut), QString::number(cmd::EditCopy),
                                          QString::number(cmd::EditPaste), QString::number(cmd::EditDelete),
                                          QString::number(cmd::EditSelectAll), "-", "Вставить функцию",
                                          "Смена функции", "Вставить логику", "Изменить логику"}));
    QMenu* controller = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->text() == QStringLiteral("&Контроллер"))
            controller = top->menu();
    ASSERT_TRUE(controller);
    // The first eight entries are skipped and just the tail is compared. With the three named here
    // the menu has 11 entries, the number expected again at the end.
    EXPECT_EQ(entries(controller).mid(8), (QStringList{"-", "Мониторинг/Испытание", "Моделирование"}));
    EXPECT_EQ(entries(controller->actions().last()->menu()),
              (QStringList{QString::number(cmd::SimulationStart), QString::number(cmd::SimulationStop)}));
    // Closing and reopening a program must show the same menus again and not append the items a
    // second time.
    frame->mf_SetProgramMenus(false);
    frame->mf_SetProgramMenus(true);
    EXPECT_EQ(entries(controller).size(), 11);
}

// The menu bar's menus in order, each with its entries and popups.
QStringList menuOutline(QMenuBar* bar)
{
    // The lambda calls itself for popups, which needs a declared std::function captured by
    // reference; an auto lambda could not name itself. A popup is written as its title with its
    // entries in brackets, to any depth.
    std::function<QString(QMenu*)> entries = [&entries](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-")
                    : a->menu()      ? a->text() + "(" + entries(a->menu()) + ")"
                                     : QString::number(a->data().toInt()));
        return out.join(' ');
    };
    QStringList out;
    // Each top entry is taken to have a menu; a plain command in the bar would give a null here.
    for (QAction* top : bar->actions())
        out << top->text() + ": " + entries(top->menu());
    return out;
}

// The menus shown only with a program take their places in the menu bar,
// complete, whatever first needs them; until then the bar holds the others.
TEST_F(Frame, TheProgramMenusTakeTheirPlacesHoweverTheyAreFirstNeeded)
{
    // Hidden entries are listed too. Three titles at start therefore mean that the program menus
    // are not in the bar at all, not merely invisible.
    auto titles = [this] {
        QStringList out;
        for (QAction* top : frame->menuBar()->actions())
            out << top->text();
        return out;
    };
    const QStringList atStart{"&Файл", "&Вид", "&Справка"};
    ASSERT_EQ(titles(), atStart);
    frame->mf_SetProgramMenus(true);
    EXPECT_EQ(titles(), (QStringList{"&Файл", "П&равка", "&Вид", "Вст&авить", "&" + kal::platform::LoadString(61733),
                                     "&Поиск", "&Контроллер", "Co&m", "&" + kal::platform::LoadString(13310), "Ок&но",
                                     "&Справка"}));
    // The full outline of a window that got its menus in the ordinary way, kept as the pattern for
    // the second window.
    const QStringList opened = menuOutline(frame->menuBar());

    // A run mode greys menus by their places before any program showed them.
    frame = std::make_unique<CMainFrame>();
    frame->mf_HoldControllerType(3, 1); // the series the first window held
    frame->show();
    ASSERT_EQ(titles(), atStart);
    // Place 3 counts in the full bar of eleven. At start the bar has just places 0 to 2, so the
    // frame must first put the program menus in, and then grey the right one.
    frame->mf_EnableMenuEntry(3, false);
    const QList<QAction*> menus = frame->menuBar()->actions();
    ASSERT_EQ(menus.size(), 11);
    EXPECT_EQ(menus[3]->text(), "Вст&авить");
    EXPECT_FALSE(menus[3]->isEnabled());
    // The menus are in their places but still hidden, as no program is open: place 1 is a program
    // menu, place 2 is one of the three that were there from the start.
    EXPECT_FALSE(menus[1]->isVisible());
    EXPECT_TRUE(menus[2]->isVisible());
    // Hidden or not, the menus must already be complete, so that showing them later adds nothing.
    EXPECT_EQ(menuOutline(frame->menuBar()), opened);
    frame->mf_SetProgramMenus(true);
    EXPECT_TRUE(menus[1]->isVisible());
    EXPECT_EQ(menuOutline(frame->menuBar()), opened);
}

// A command shows its own picture exactly when the icons have one for it;
// the standard bar's five file and help commands take the style's.
TEST_F(Frame, ACommandHasAnIconExactlyWhenTheIconsHaveItsPicture)
{
    QSet<int> pictured;
    // The command number is what remains of the file name without its prefix and extension:
    // cmd-123.svg would give 123.
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("cmd-*.svg")}))
        pictured.insert(name.mid(4).chopped(4).toInt());
    ASSERT_FALSE(pictured.isEmpty());
    const QSet<int> styled{cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::AppAbout, cmd::ContextHelp};
    int checked = 0;
    for (QAction* a : frame->findChildren<QAction*>()) {
        const int id = a->data().toInt();
        // Actions without a command name or number have no picture to look for, and the styled
        // five take theirs from elsewhere, so they would break the rule being tested.
        if (!a->objectName().startsWith(QStringLiteral("ID_")) || id == 0 || styled.contains(id))
            continue;
        EXPECT_EQ(!a->icon().isNull(), pictured.contains(id)) << id;
        ++checked;
    }
    // Guards against a loop that saw too little. More commands checked than there are pictures
    // means that some without a picture were among them, so the rule was tried both ways.
    EXPECT_GT(checked, pictured.size());
}

TEST_F(Frame, StatusPanesShowTheSeries)
{
    QLabel* series = frame->findChild<QLabel*>("IDC_59143");
    ASSERT_TRUE(series);
    frame->mf_UpdateSeriesPane();
    EXPECT_EQ(series->text(), QStringLiteral("Kaldor2 Серии"));
    // The pane is refreshed after the type changes; the test does not expect the new type to reach
    // the text by itself.
    frame->mf_HoldControllerType(0, 0);
    frame->mf_UpdateSeriesPane();
    EXPECT_EQ(series->text(), QStringLiteral("Kaldor Серии"));
    frame->mf_SetMemoryPaneText("42%  использовано");
    EXPECT_EQ(frame->findChild<QLabel*>("IDC_59142")->text(), QStringLiteral("42%  использовано"));
}

TEST_F(Frame, ToggingAToolbarTwiceRestoresItAndTheCheckMarkFollows)
{
    QAction* drawing = frame->mfpC_Action(cmd::ViewDrawingBar);
    frame->mf_OnCommand(cmd::ViewDrawingBar);
    // The check mark is read after the command states have been updated, on showing as on hiding.
    frame->mf_UpdateCommandStates();
    EXPECT_TRUE(frame->mfpC_ToolBar(1006)->isVisible());
    EXPECT_TRUE(drawing->isChecked());
    frame->mf_OnCommand(cmd::ViewDrawingBar);
    frame->mf_UpdateCommandStates();
    EXPECT_FALSE(frame->mfpC_ToolBar(1006)->isVisible());
    EXPECT_FALSE(drawing->isChecked());
}

TEST_F(Frame, SettingsAreKeptAndBroughtIntoRange)
{
    // The store is filled before the second window is made, as the values are expected from it
    // straight after construction.
    kal::platform::SettingsStore store;
    store.WriteString("CommPort", "COM10");
    store.WriteInt("DateFormat", 7);
    store.WriteString("ModemBaudRate", "9600");
    const QString modem = QString::fromUtf8("Модем Р-56");
    store.WriteString("ModemName", modem);
    CMainFrame second;
    EXPECT_STREQ(second.mfpc_GetCommPort(), "COM10");
    // The stored 7 is out of range and is brought down to 2, not refused and not replaced by 0.
    EXPECT_EQ(second.mfi_GetDateFormat(), 2);
    EXPECT_EQ(second.mfi_GetBaudRate(), 9600);
    EXPECT_TRUE(second.mfb_ConnectPhoneLine());
    second.mf_SetCommPort("COM3");
    second.mf_SetDateFormat(0);
    // The changed values must be written out before the third window is made, which reads them
    // from the store and not from the second window.
    second.mf_WriteSettings();
    CMainFrame third;
    EXPECT_STREQ(third.mfpc_GetCommPort(), "COM3");
    EXPECT_EQ(third.mfi_GetDateFormat(), 0);
    // Cyrillic names survive the frame's round trip through the settings.
    QString kept;
    ASSERT_TRUE(store.ReadString("ModemName", kept, 100));
    EXPECT_EQ(kept, modem);
}

TEST_F(Frame, TheInputPaletteOpensOnItsFirstPage)
{
    openPalettes();
    EXPECT_TRUE(frame->mfpC_Bar(2002)->isVisible());
    EXPECT_TRUE(frame->mfpC_Bar(2025)->isVisible());
    EXPECT_TRUE(frame->mfpC_SelectorButton(cmd::SelectIn)->isChecked());
    EXPECT_EQ(frame->mfC_InputItems().size(), 39u);
    const auto page = ids(frame->mfC_PageButtons(ZNTPaletteBar::Input));
    ASSERT_EQ(page.size(), 12u);
    // The ids are also compared at the end of the page, so a gap or a changed order among the
    // first twelve entries shows up.
    EXPECT_EQ(page.front(), 20200);
    EXPECT_EQ(page[11], 20211); // HUMAN SENSOR ends the first page
    EXPECT_EQ(frame->mfC_LogicButtons().size(), 6u);
    EXPECT_EQ(frame->mfe_GetVisibleBar(), ZNTPaletteBar::Input);
}

TEST_F(Frame, TheTrackbarThumbAtThreeShowsThePageFromIndexSix)
{
    openPalettes();
    frame->mf_ShowInputPalette();
    // The thumb moves by rows of two buttons. With 39 entries and 12 on a page, 27 are left over,
    // which takes 14 steps of two.
    EXPECT_EQ(frame->mfpC_Trackbar()->maximum(), 14);
    // The first index shown is twice the thumb's place: 3 gives 6. The button there carries 20206.
    frame->mf_OnTrackbar(QAbstractSlider::SliderMove, 3);
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarFirst, 6);
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::Input)).front(), 20206);
    EXPECT_EQ(frame->mfpC_Trackbar()->value(), 3);
    // A page step moves by one row, from index 6 to 4, and not by a full page. The 0 passed as
    // position is not taken as the new place.
    frame->mf_OnTrackbar(QAbstractSlider::SliderPageStepSub, 0);
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarFirst, 4);
    // A place beyond the end is held at the maximum: 99 becomes 14, so the page starts at 28 and
    // shows the remaining 39 - 28 = 11 entries.
    frame->mf_OnTrackbar(QAbstractSlider::SliderMove, 99);
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarFirst, 28); // the last page
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::Input)).size(), 11u);
}

TEST_F(Frame, LogicHidesTheScrollerAndFuncBringsItBack)
{
    openPalettes();
    frame->mf_OnCommand(cmd::SelectLogic);
    // The six logic buttons fit without paging, so the scroller goes away with this palette and
    // returns with the next one that pages.
    EXPECT_FALSE(frame->mfpC_Bar(2025)->isVisible());
    EXPECT_TRUE(frame->mfpC_Bar(2036)->isVisible());
    EXPECT_TRUE(frame->mfpC_SelectorButton(cmd::SelectLogic)->isChecked());
    EXPECT_FALSE(frame->mfpC_SelectorButton(cmd::SelectIn)->isChecked());
    frame->mf_OnCommand(cmd::SelectFunc);
    EXPECT_TRUE(frame->mfpC_Bar(2025)->isVisible());
    EXPECT_TRUE(frame->mfpC_Bar(2004)->isVisible());
    EXPECT_FALSE(frame->mfpC_Bar(2036)->isVisible());
    const auto page = ids(frame->mfC_PageButtons(ZNTPaletteBar::Function));
    EXPECT_EQ(page, (std::vector<int>{20300, 20301, 20302, 20303, 20304, 20305, 20306, 20307}));
    EXPECT_TRUE(frame->mfpC_Trackbar()->isEnabled());
}

TEST_F(Frame, TheScrollerButtonsPageThroughTheDocument)
{
    openPalettes();
    CZNTServices services;
    // The window is made the document's host, the way a document reaches the palette pages in this
    // test.
    services.mp_DocHost = frame.get();
    doc.mf_SetServices(&services);
    frame->mf_OnCommand(cmd::ScrollUp); // first = 0: nothing
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarFirst, 0);
    frame->mf_OnCommand(cmd::ScrollDown);
    // One press moves the page by a row of two entries, so the page begins with 20202.
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarFirst, 2);
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::Input)).front(), 20202);
    // The services are a local of this test, while the document belongs to the fixture and
    // outlives them. Without this it would keep a pointer to a destroyed object.
    doc.mf_SetServices(nullptr);
}

// The pages belong to the palette: programs made or read with the window as
// their host leave them where they stand.
TEST_F(Frame, AnotherProgramMadeOrReadLeavesThePalettePagesWhereTheyStand)
{
    openPalettes();
    frame->mf_ShowInputPalette();
    frame->mf_OnTrackbar(QAbstractSlider::SliderMove, 3);
    CZNTPaletteRanges& ranges = frame->mfr_PaletteRanges();
    // A count that no load has produced. If making or reading the other program reset the ranges,
    // the 2 would be lost and the check at the end would show it.
    ranges.mi_UserFuncCount = 2;
    RegisterModelClasses();
    CZNTServices services;
    services.mp_DocHost = frame.get();
    {
        CZNTProgram other = CZNTProgramFile::mfC_NewProgram(&services, 3);
        // The other program gets a user signal of its own, which must not be counted among the
        // functions of the palette.
        other.mp_Fbd->mfb_AddAccUSigInfo(20501, 0, 0, "LAMP");
        const QByteArray bytes = CZNTProgramFile::mfC_WriteContents(*other.mp_Hmi);
        // The written contents are read back with the same host, so reading is tried as well as
        // making. Both programs are gone before the ranges are checked.
        EXPECT_TRUE(CZNTProgramFile::mfC_OpenContents(bytes, {}, &services));
    }
    EXPECT_EQ(ranges.mi_InputBarFirst, 6);
    // The last index of 39 entries counted from 0.
    EXPECT_EQ(ranges.mi_InputBarLast, 38);
    EXPECT_EQ(ranges.mi_UserFuncCount, 2);
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::Input)).front(), 20206);
}

TEST_F(Frame, HidingThePalettesReleasesEverySelectorButton)
{
    openPalettes();
    frame->mf_OnCommand(cmd::ViewAccessories);
    EXPECT_FALSE(frame->mfpC_Bar(2010)->isVisible());
    EXPECT_FALSE(frame->mfpC_SelectorButton(cmd::SelectIn)->isChecked());
    // The same command brings the palettes back, opening on the input palette again.
    frame->mf_OnCommand(cmd::ViewAccessories);
    EXPECT_TRUE(frame->mfpC_Bar(2002)->isVisible());
    // The registered functions stay reachable from every program.
    EXPECT_TRUE(frame->mfpC_SelectorButton(cmd::SelectUser)->isEnabled());
}

TEST_F(Frame, PaletteHelpFollowsTheVisiblePaletteAndTheButtonUnderThePoint)
{
    openPalettes();
    CZNTDialogBar* input = frame->mfpC_Bar(2002);
    // Points are given in the coordinates of the bar asked about. That is why the geometry of a
    // button, which is relative to its parent, can be used as it stands below.
    EXPECT_EQ(frame->mfi_GetPaletteHelpId(input, {30, 30}), 0x10000 + 13190);
    // The scroller has no topic of its own: it answers with that of the palette it is scrolling,
    // here the input palette.
    EXPECT_EQ(frame->mfi_GetPaletteHelpId(frame->mfpC_Bar(2025), {2, 2}), 0x10000 + cmd::SelectIn);
    const QToolButton* logicSelector = frame->mfpC_SelectorButton(cmd::SelectLogic);
    EXPECT_EQ(frame->mfi_GetPaletteHelpId(frame->mfpC_Bar(2010), logicSelector->geometry().center()), 0x10000 + cmd::SelectLogic);
    frame->mf_OnCommand(cmd::SelectFunc);
    frame->mf_OnTrackbar(QAbstractSlider::SliderMove, 12); // the page from index 24
    CZNTDialogBar* func = frame->mfpC_Bar(2004);
    const auto page = frame->mfC_PageButtons(ZNTPaletteBar::Function);
    ASSERT_GE(page.size(), 7u);
    EXPECT_EQ(frame->mfi_GetPaletteHelpId(func, page[0]->geometry().center()), 0x10000 + 61600); // GSMSMS
    // A function without its own topic falls back on that of the palette, as does a point that
    // meets no button.
    EXPECT_EQ(frame->mfi_GetPaletteHelpId(func, page[6]->geometry().center()), 0x10000 + cmd::SelectFunc);  // SMR
    EXPECT_EQ(frame->mfi_GetPaletteHelpId(func, {1, 1}), 0x10000 + cmd::SelectFunc);
    frame->mf_OnCommand(cmd::SelectLogic);
    EXPECT_EQ(frame->mfi_GetPaletteHelpId(frame->mfpC_Bar(2036), frame->mfC_LogicButtons()[3]->geometry().center()),
              0x10000 + 13039); // NOT
}

TEST_F(Frame, TheUserFunctionPaletteLoadsThePresentFunctionsOfTheCatalogue)
{
    openPalettes();
    QTemporaryDir base;
    const QString inf = userFuncCatalogue(base);
    auto entry = [&](int n, const QByteArray& name, bool present) { catalogueEntry(inf, n, name, present); };
    kal::platform::WriteProfileString(inf, "Button Info", "Button Count", "3");
    entry(1, "PUMP", true);
    entry(2, "FAN", false);
    entry(3, "MIX", true);
    // Cleared for the first load, which must then begin at index 0. The second load below is done
    // without clearing it and goes to the end.
    frame->mb_ScrollToEnd = 0;
    frame->mf_LoadUserFuncButtons();
    // The id follows the entry's number in the catalogue, 20500 plus 3 for MIX. The missing FAN
    // leaves its id unused instead of moving MIX down to 20502.
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::UserFunction)), (std::vector<int>{20501, 20503}));
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_UserFuncCount, 2);
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_UserFuncBarFirst, 0);
    ASSERT_TRUE(doc.mfpC_GetAccUSigInfo(20503));
    EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20503)->mC_Name, QByteArray("MIX"));
    EXPECT_FALSE(doc.mfpC_GetAccUSigInfo(20502));
    // The list of items keeps the place of the missing function, unlike the buttons on the page:
    // entry 3 is still at index 2.
    EXPECT_EQ(frame->mfC_UserFuncItems().at(2).mw_CommandId, 20503);

    // After a registration the palette opens on its last page.
    kal::platform::WriteProfileString(inf, "Button Info", "Button Count", "14");
    for (int n = 1; n <= 14; ++n)
        entry(n, "UF" + QByteArray::number(n), true);
    frame->mf_LoadUserFuncButtons();
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_UserFuncCount, 14);
    // The trackbar's last place is 4, and two functions to a row make that index 8.
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_UserFuncBarFirst, 8);
    EXPECT_EQ(frame->mfC_PageButtons(ZNTPaletteBar::UserFunction).size(), 8u); // the first present ones
    // Entry 1 is now UF1, so the name from the former catalogue must be gone, whether or not the
    // id is in use.
    EXPECT_FALSE(doc.mfpC_GetAccUSigInfo(20501) && doc.mfpC_GetAccUSigInfo(20501)->mC_Name == "PUMP");
    frame->mf_OnCommand(cmd::SelectUser);
    EXPECT_TRUE(frame->mfpC_Bar(2040)->isVisible());
    EXPECT_EQ(frame->mb_UserPaletteActive, 1);
    EXPECT_EQ(frame->mfpC_Trackbar()->maximum(), 4); // ceil((14 - 7) / 2)
    theApp().setBaseDir(QString());
}

TEST_F(Frame, FunctionButtonsTakeIdsAboveTheUserSignalsAndShowTheirFittedPictures)
{
    openPalettes();
    QTemporaryDir base;
    const QString inf = userFuncCatalogue(base);
    // Two user signals of the program hold 20501 and 20502.
    doc.mfb_AddAccUSigInfo(20501, 0, 0, "LAMP");
    doc.mfb_AddAccUSigInfo(20502, 1, 0, "HORN");
    kal::platform::WriteProfileString(inf, "Button Info", "Button Count", "2");
    catalogueEntry(inf, 1, "PUMP", true);
    catalogueEntry(inf, 2, "FAN", true);
    // PUMP has an OFF picture of 40 x 30: it is fitted to 36 x 36; for its
    // missing ON picture the built-in one is drawn.
    QDir().mkpath(theApp().bitmapDir());
    {
        // Wider and lower than the 36 x 36 of a button picture, so that fitting has to cut on one
        // side and fill on the other.
        QImage picture(40, 30, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        picture.fill(0);
        ASSERT_TRUE(picture.save(theApp().bitmapDir() + "/PUMP_OFF.bmp", "BMP"));
    }
    // Any text other than NULL is enough here. The picture is found under the function's name, as
    // PUMP_OFF.bmp, and not under the text of this key.
    kal::platform::WriteProfileString(inf, "Button Info", "BitmapOff1", "x");
    frame->mf_LoadUserFuncButtons();

    // The ids go on after the program's own signals: with 20501 and 20502 taken, PUMP gets 20503
    // and FAN 20504. In an otherwise empty program the first entry would have 20501.
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::UserFunction)), (std::vector<int>{20503, 20504}));
    ASSERT_TRUE(doc.mfpC_GetAccUSigInfo(20501));
    EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20501)->mC_Name, QByteArray("LAMP"));
    EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20502)->mC_Name, QByteArray("HORN"));
    EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20503)->mC_Name, QByteArray("PUMP"));
    CZNTUserIconBase* icon = doc.mfpC_GetUserIcon("PUMP");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->mfi_GetKind(), 3);
    EXPECT_EQ(icon->mfC_GetImage(0).size(), QSize(36, 36));
    // The picture is cut, not scaled: column 35 is the last one kept of 40, and row 29 the last of
    // its 30. Rows 30 to 35 do not come from the file and are filled with colour 15.
    EXPECT_EQ(icon->mfC_GetImage(0).pixelIndex(35, 29), 0);  // kept picture
    EXPECT_EQ(icon->mfC_GetImage(0).pixelIndex(0, 30), 15); // 16-colour fill below
    EXPECT_TRUE(icon->mfC_GetImage(1).isNull()); // no ON picture of its own
    // Both picture keys of FAN are NULL, so the document holds no icon for it.
    EXPECT_FALSE(doc.mfpC_GetUserIcon("FAN"));

    // Loading again keeps the signals and gives the functions the same ids.
    frame->mf_LoadUserFuncButtons();
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::UserFunction)), (std::vector<int>{20503, 20504}));
    EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20501)->mC_Name, QByteArray("LAMP"));
    theApp().setBaseDir(QString());
}

TEST_F(Frame, TheFirstSeriesHasTwentySevenInputEntries)
{
    frame->mf_HoldControllerType(0, 0);
    openPalettes();
    EXPECT_EQ(frame->mfC_InputItems().size(), 27u);
    EXPECT_EQ(frame->mfC_OutputItems().size(), 13u);
    // The last index is 27 although 27 entries end at index 26, so the page arithmetic allows for
    // one more than there is.
    EXPECT_EQ(frame->mfr_PaletteRanges().mi_InputBarLast, 27);
    frame->mf_ShowInputPalette();
    // Place 8 starts the page at index 16. Twelve buttons would reach index 27, one past the
    // entries, so this page is where a missing end check would show.
    frame->mf_OnTrackbar(QAbstractSlider::SliderMove, 8);
    // Index 27 has no entry: the last page shows 26 and stops.
    EXPECT_EQ(ids(frame->mfC_PageButtons(ZNTPaletteBar::Input)).back(), 20231);
}

} // namespace

TEST_F(Frame, PaletteButtonPicturesFallBackOnTheBuiltInSetExceptForUserFunctions)
{
    openPalettes();
    frame->mf_UpdatePaletteBitmaps();
    for (QToolButton* b : frame->mfC_LogicButtons())
        EXPECT_FALSE(b->icon().isNull());
    const auto func = frame->mfC_PageButtons(ZNTPaletteBar::Function);
    ASSERT_FALSE(func.empty());
    EXPECT_FALSE(func[0]->icon().isNull());
    // The cache key names the picture behind an icon, so two keys tell whether a button's picture
    // was changed without comparing pixels.
    const qint64 shown = func[0]->icon().cacheKey();
    frame->mf_SetFuncButtonBitmap(0, QStringLiteral("NO SUCH BLOCK"));
    EXPECT_TRUE(func[0]->icon().isNull()); // no picture of that name: blank
    frame->mf_SetFuncButtonBitmap(int(func.size()), QStringLiteral("AND")); // past the page: nothing happens

    QTemporaryDir base;
    const QString inf = userFuncCatalogue(base);
    kal::platform::WriteProfileString(inf, "Button Info", "Button Count", "1");
    catalogueEntry(inf, 1, "PUMP", true);
    frame->mf_LoadUserFuncButtons();
    const auto user = frame->mfC_PageButtons(ZNTPaletteBar::UserFunction);
    ASSERT_EQ(user.size(), 1u);
    // PUMP has no pictures in the catalogue, so this is the key of the general picture that such a
    // function is shown with.
    const qint64 generic = user[0]->icon().cacheKey();
    // A built-in block's name does not give a user function its picture.
    frame->mf_SetUserFuncButtonBitmap(0, QStringLiteral("AND"));
    EXPECT_EQ(user[0]->icon().cacheKey(), generic);
    frame->mf_SetFuncButtonBitmap(0, QStringLiteral("AND"));
    // The same name does change a function button, which shows that AND has a built-in picture and
    // that the user palette above passed it over.
    EXPECT_NE(func[0]->icon().cacheKey(), shown);
    theApp().setBaseDir(QString());
}
