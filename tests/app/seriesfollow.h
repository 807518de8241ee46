#pragma once
// What a user sees of the controller series of the program in front: the
// series and its status-bar pane, each palette paged to its end with the
// scroller's down button, the user-function palette (against a library with
// one function registered for each series) and the menus whose items depend
// on the series.
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "appstate/zntapp.h"
#include "common/userinput.h"
#include "platform/strings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kal::testfakes {

// Library functions FIRST (registered for the first series) and SECOND (for
// the second); a first-series program offers only FIRST.
inline void WriteLibraryOfBothSeries()
{
    const QString funcDir = theApp().userFuncDir();
    ASSERT_FALSE(funcDir.isEmpty());
    QDir().mkpath(funcDir);
    for (const char* name : {"FIRST", "SECOND"}) {
        QFile f(funcDir + "/" + name + ".ruf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QFile inf(funcDir + "/UserFunc.inf");
    ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
    inf.write("[Button Info]\r\nButton Count=2\r\n"
              "Button1=FIRST\r\nController Type1=0\r\nBitmapOff1=NULL\r\nBitmapOn1=NULL\r\n"
              "Button2=SECOND\r\nController Type2=1\r\nBitmapOff2=NULL\r\nBitmapOn2=NULL\r\n");
}

// The command ids on every page of a palette: its selector pressed, then its
// pages turned with the scroller's down button until nothing new shows.
inline std::set<int> PagedThrough(CMainFrame& frame, int selector, ZNTPaletteBar bar, bool& allEnabled)
{
    kal::testfakes::Click(frame.mfpC_SelectorButton(selector));
    auto* down = frame.findChild<QToolButton*>(QStringLiteral("IDC_%1").arg(kal::app::cmd::ScrollDown));
    EXPECT_TRUE(down);
    std::set<int> ids;
    allEnabled = true;
    for (int page = 0; page < 30; ++page) {
        const std::size_t before = ids.size();
        for (QToolButton* b : frame.mfC_PageButtons(bar)) {
            ids.insert(b->objectName().mid(4).toInt());
            allEnabled = allEnabled && b->isEnabled();
        }
        if ((page > 0 && ids.size() == before) || !down)
            break;
        QTest::mouseClick(down, Qt::LeftButton);
    }
    return ids;
}

inline std::vector<std::string> UserFunctionsOffered(CMainFrame& frame)
{
    kal::testfakes::Click(frame.mfpC_SelectorButton(kal::app::cmd::SelectUser));
    std::vector<std::string> names;
    for (const auto& [key, entry] : frame.mfC_UserFuncItems())
        names.push_back(entry.mC_Name.toStdString());
    return names;
}

// Items of the Edit menu's insert-function list once the Edit menu opens.
inline int InsertFunctionItems(CMainFrame& frame)
{
    QMenu* insert = frame.findChild<QMenu*>(QStringLiteral("EditInsertFunction"));
    auto* edit = insert ? qobject_cast<QMenu*>(insert->menuAction()->associatedObjects().value(0)) : nullptr;
    if (!edit)
        return -1;
    edit->popup(QPoint(0, 0));
    QApplication::processEvents();
    edit->hide();
    return int(insert->actions().size());
}

// The main window speaks to controller `type` and everything above shows
// its series.
inline void ExpectFrameFollowsType(CMainFrame& frame, int type)
{
    const int series = type >= 3 ? 1 : 0;
    EXPECT_EQ(frame.mfi_FrontControllerType(), type);
    EXPECT_EQ(frame.mfi_PaletteSeries(), series);
    auto* pane = frame.statusBar()->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(kal::app::cmd::PaneSeries));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->text(), kal::platform::LoadString(series == 1 ? 61786 : 61785));

    bool enabled = false;
    std::set<int> functions;
    for (int id = 20300; id <= 20300 + (series == 1 ? 31 : 15); ++id)
        functions.insert(id);
    EXPECT_EQ(PagedThrough(frame, kal::app::cmd::SelectFunc, ZNTPaletteBar::Function, enabled), functions)
        << "the function palette";
    EXPECT_TRUE(enabled) << "a function button greyed";
    EXPECT_EQ(PagedThrough(frame, kal::app::cmd::SelectIn, ZNTPaletteBar::Input, enabled).size(), series == 1 ? 39u : 27u)
        << "the input palette";
    EXPECT_EQ(PagedThrough(frame, kal::app::cmd::SelectOut, ZNTPaletteBar::Output, enabled).size(), series == 1 ? 16u : 13u)
        << "the output palette";

    const std::vector<std::string> registered =
        series == 1 ? std::vector<std::string>{"FIRST", "SECOND"} : std::vector<std::string>{"FIRST"};
    EXPECT_EQ(UserFunctionsOffered(frame), registered) << "the user-function palette";
    EXPECT_EQ(InsertFunctionItems(frame), series == 1 ? 2 : 16) << "the Edit menu's insert-function list";
    EXPECT_EQ(frame.mfpC_Action(kal::app::cmd::OptUsedMemory)->text(), kal::platform::LoadString(series == 1 ? 61897 : 61896));
}

} // namespace kal::testfakes
