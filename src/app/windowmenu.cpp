// The Window menu lists the program's open windows below its own commands,
// numbered 1 to 9 in the order they were opened, the active one ticked;
// choosing one brings it to the front.
#include "app/windowmenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

constexpr int kListedWindows = 9;
const char* const kListEntry = "windowListEntry";

} // namespace

namespace kal::app {

void FillWindowList(QMenu* menu, QMdiArea* area)
{
    for (QAction* action : menu->actions())
        if (action->property(kListEntry).toBool())
            delete action;
    int number = 0;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isHidden() || number == kListedWindows)
            continue;
        if (number == 0)
            menu->addSeparator()->setProperty(kListEntry, true);
        ++number;
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
        entry->setProperty(kListEntry, true);
        entry->setCheckable(true);
        entry->setChecked(sub == area->activeSubWindow());
        QObject::connect(entry, &QAction::triggered, area, [area, sub = QPointer<QMdiSubWindow>(sub)] {
            if (!sub)
                return;
            if (sub->isMinimized())
                sub->showNormal();
            area->setActiveSubWindow(sub);
        });
    }
}

} // namespace kal::app
