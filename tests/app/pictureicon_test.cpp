// Icons made when first asked for must look exactly like the icons made at
// once: in every mode and state, at every size, through every way a widget
// asks for them.
#include "app/lazyicon.h"
#include "app/lazyiconstyle.h"
#include "app/pictureicon.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kal::app::LazyIcon;
using kal::app::LazyIconStyle;
using kal::app::PictureIcon;
using kal::app::RenderedPictureIcon;

namespace {

struct Picture {
    QString file;
    QSize size;
};

// The command pictures and the palette's, at the sizes they are drawn at.
std::vector<Picture> pictures()
{
    std::vector<Picture> all;
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("cmd-*.svg")}))
        all.push_back({QStringLiteral(":/icons/") + name, {24, 24}});
    all.push_back({QStringLiteral(":/icons/bitbuttoninu.svg"), {13, 24}});
    all.push_back({QStringLiteral(":/icons/buttonupu.svg"), {33, 14}});
    all.push_back({QStringLiteral(":/icons/bitbuttonuserfuncu.svg"), {32, 32}});
    all.push_back({QStringLiteral(":/icons/no-such-picture.svg"), {24, 24}}); // stays transparent
    return all;
}

QImage painted(const QIcon& icon, QSize image, qreal ratio, QRect rect, QIcon::Mode mode, QIcon::State state)
{
    QImage out(image * ratio, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::white);
    QPainter p(&out);
    icon.paint(&p, rect, Qt::AlignCenter, mode, state);
    return out;
}

// The lazy icon answers size, pixmap and painting questions as the eager one.
void expectSameIcon(const QIcon& lazy, const QIcon& eager, const std::string& name)
{
    const QSize sizes[] = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {20, 30}, {30, 12}};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    EXPECT_FALSE(lazy.isNull()) << name;
    for (QIcon::State state : {QIcon::Off, QIcon::On})
        for (QIcon::Mode mode : modes)
            for (QSize size : sizes) {
                const std::string what = name + " " + std::to_string(size.width()) + "x"
                                         + std::to_string(size.height()) + " mode " + std::to_string(mode);
                EXPECT_EQ(lazy.actualSize(size, mode, state), eager.actualSize(size, mode, state)) << what;
                for (qreal ratio : {1.0, 2.0}) {
                    EXPECT_EQ(lazy.pixmap(size, ratio, mode, state).toImage(),
                              eager.pixmap(size, ratio, mode, state).toImage())
                        << what << " ratio " << ratio;
                    const QRect rect(QPoint(3, 2), size);
                    EXPECT_EQ(painted(lazy, {60, 60}, ratio, rect, mode, state),
                              painted(eager, {60, 60}, ratio, rect, mode, state))
                        << what << " painted, ratio " << ratio;
                }
            }
    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes()) << name;
}

} // namespace

TEST(PictureIcon, LooksLikeThePictureDrawnAtOnce)
{
    const std::vector<Picture> all = pictures();
    ASSERT_GT(all.size(), 4u);
    for (const auto& [file, own] : all) {
        const QIcon lazy = PictureIcon(file, own);
        const QIcon eager = RenderedPictureIcon(file, own);
        // A copy detached before the first drawing draws on its own.
        QIcon detached = lazy;
        detached.detach();
        expectSameIcon(lazy, eager, file.toStdString());
        EXPECT_EQ(detached.pixmap(own).toImage(), eager.pixmap(own).toImage()) << file.toStdString();
    }
}

// The toolbar's pictures from the style, made when first drawn.
TEST(LazyIcon, LooksLikeTheStylesPicture)
{
    for (QStyle::StandardPixmap picture : {QStyle::SP_FileIcon, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
                                           QStyle::SP_MessageBoxInformation, QStyle::SP_DialogHelpButton}) {
        int made = 0;
        const QIcon lazy = LazyIcon([&made, picture] {
            ++made;
            return QApplication::style()->standardIcon(picture);
        });
        EXPECT_EQ(made, 0);
        expectSameIcon(lazy, QApplication::style()->standardIcon(picture), "style picture " + std::to_string(picture));
        EXPECT_EQ(made, 1);
    }
}

// Every picture of the program's style, made when first asked for, is the
// platform style's own: asked for with no option, with a plain one as the
// toolbars' extension buttons ask (left to right and right to left), or
// with a dock window's as its title buttons ask.
TEST(LazyIconStyle, GivesThePicturesOfTheStyleItWraps)
{
    const QString name = QApplication::style()->name();
    const LazyIconStyle lazy(QStyleFactory::create(name));
    const std::unique_ptr<QStyle> eager(QStyleFactory::create(name));
    QWidget widget;
    QStyleOption leftToRight;
    leftToRight.initFrom(&widget);
    QStyleOption rightToLeft = leftToRight;
    rightToLeft.direction = Qt::RightToLeft;
    QStyleOptionDockWidget dock;
    dock.initFrom(&widget);
    dock.title = QStringLiteral("Dock");
    dock.closable = dock.movable = dock.floatable = true;
    QStyleOptionDockWidget verticalDock = dock;
    verticalDock.verticalTitleBar = true;
    verticalDock.state &= ~QStyle::State_Enabled;
    const QStyleOption* const options[] = {nullptr, &leftToRight, &rightToLeft, &dock, &verticalDock};
    for (const QStyleOption* option : options)
        for (int picture = QStyle::SP_TitleBarMenuButton; picture < int(QStyle::NStandardPixmap); ++picture) {
            const auto sp = QStyle::StandardPixmap(picture);
            const QIcon made = lazy.standardIcon(sp, option, option ? &widget : nullptr);
            expectSameIcon(made, eager->standardIcon(sp, option, option ? &widget : nullptr),
                           "picture " + std::to_string(picture) + (option ? " with an option" : ""));
        }
}
