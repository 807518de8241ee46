#pragma once
// The program's style: the platform's own, except that the pictures it gives
// for no option, a plain one or a dock window's are made when first drawn.
// Qt's widgets ask the style for the pictures of buttons that mostly stay
// hidden (the extension buttons of the menu bar and the toolbars, the title
// buttons of dock windows), and
// the style decodes every size of such a picture, loading the image readers
// to do so, as soon as it is asked.
#include <QProxyStyle>

namespace kal::app {

class LazyIconStyle : public QProxyStyle {
public:
    // Takes `base` over, as a proxy style does.
    explicit LazyIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace kal::app
