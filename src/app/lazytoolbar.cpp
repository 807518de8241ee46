#include "app/lazytoolbar.h"

CZNTLazyToolBar::CZNTLazyToolBar(const QString& title, QWidget* parent, std::function<void(QToolBar&)> fill)
    : QToolBar(title, parent), mfn_Fill(std::move(fill))
{
    hide();
}

void CZNTLazyToolBar::setVisible(bool visible)
{
    // Every way of showing a bar ends here: the View menu, the window's own
    // bar menu and a program's opening.
    if (visible && mfn_Fill) {
        const std::function<void(QToolBar&)> fill = std::move(mfn_Fill);
        mfn_Fill = nullptr;
        fill(*this);
    }
    QToolBar::setVisible(visible);
}
