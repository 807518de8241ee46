#pragma once
// A right click on the main sheet and an item of the context menu chosen
// with the mouse, in the popup or one of its submenus.
#include "editorshell.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <set>

// Clicks, in the open popup and its submenus, the item carrying `command`.
inline QAction* FindCommand(QMenu* menu, int command, QAction** via)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            QAction* inner = FindCommand(a->menu(), command, via);
            if (inner) {
                *via = a; // the outermost submenu on the way
                return inner;
            }
        } else if (a->data().toInt() == command) {
            return a;
        }
    }
    return nullptr;
}

inline void PickInPopup(int command, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 10, [command, tries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (tries > 0)
                PickInPopup(command, tries - 1);
            return;
        }
        QAction* via = nullptr;
        QAction* target = FindCommand(menu, command, &via);
        if (!target) {
            ADD_FAILURE() << "no item " << command;
            menu->close();
            return;
        }
        if (via && menu->actions().contains(via)) {
            // Into the submenu with the keys.
            menu->setActiveAction(via);
            QTest::keyClick(menu, Qt::Key_Right);
            PickInPopup(command, tries - 1);
            return;
        }
        if (!target->isEnabled()) {
            ADD_FAILURE() << "item " << command << " disabled";
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
    });
}

// A right click at `at` on a view's `port` and the item `command` chosen in
// the menu it opens.
inline void ContextCommandAt(QWidget* port, QPoint at, int command)
{
    QTest::mousePress(port, Qt::RightButton, {}, at);
    QTest::mouseRelease(port, Qt::RightButton, {}, at);
    PickInPopup(command);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
    QApplication::sendEvent(port, &ev);
}

class ContextShell : public EditorShell {
protected:
    // A right click at a document point and the item `command` chosen.
    void contextCommand(QPoint doc, int command) { ContextCommandAt(port(), client(doc), command); }
    // A right click at a document point; `look` sees the popup, which is
    // then closed.
    void contextLook(QPoint doc, std::function<void(QMenu*)> look)
    {
        const QPoint c = client(doc);
        QTest::mousePress(port(), Qt::RightButton, {}, c);
        QTest::mouseRelease(port(), Qt::RightButton, {}, c);
        QTimer::singleShot(0, [look] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no popup";
                return;
            }
            look(menu);
            menu->close();
        });
        QContextMenuEvent ev(QContextMenuEvent::Mouse, c, port()->mapToGlobal(c));
        QApplication::sendEvent(port(), &ev);
    }
    QPoint centre(const CZNTBlockItem* b) const
    {
        const DocRect r = b->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    CZNTBlockItem* newest(const std::set<int>& before) const
    {
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    }
    std::set<int> ids() const
    {
        std::set<int> s;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            s.insert(e.key);
        return s;
    }
};

