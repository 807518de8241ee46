#pragma once
// A toolbar whose buttons are made the first time it is shown. The main
// window starts with most of its bars hidden until a program is open; their
// commands exist from the start, only the buttons wait.
#include <QToolBar>

#include <functional>

class CZNTLazyToolBar : public QToolBar {
public:
    // `fill` puts the buttons on the bar; it runs once, just before the bar
    // first shows. The bar starts hidden.
    CZNTLazyToolBar(const QString& title, QWidget* parent, std::function<void(QToolBar&)> fill);

    void setVisible(bool visible) override;

private:
    std::function<void(QToolBar&)> mfn_Fill;
};
