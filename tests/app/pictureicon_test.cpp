// Command icons drawn when first asked for must look exactly like the
// pictures drawn at once: in every mode and state, at every size, through
// every way a widget asks for them.
#include "app/commandicon.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using kal::app::CommandIcon;
using kal::app::RenderedCommandIcon;

namespace {

QStringList commandPictures()
{
    QStringList files;
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("cmd-*.svg")}))
        files << QStringLiteral(":/icons/") + name;
    return files;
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

} // namespace

TEST(CommandIcon, LooksLikeThePictureDrawnAtOnce)
{
    const QStringList files = commandPictures();
    ASSERT_FALSE(files.isEmpty());
    const QSize sizes[] = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {20, 30}, {30, 12}};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const QString& file : files) {
        const QIcon lazy = CommandIcon(file);
        const QIcon eager = RenderedCommandIcon(file);
        EXPECT_FALSE(lazy.isNull()) << file.toStdString();
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            for (QIcon::Mode mode : modes)
                for (QSize size : sizes) {
                    const std::string what = file.toStdString() + " " + std::to_string(size.width()) + "x"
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
        EXPECT_EQ(lazy.availableSizes(), eager.availableSizes()) << file.toStdString();
    }
}

TEST(CommandIcon, CopiesShareOneDrawing)
{
    const QString file = commandPictures().value(0);
    ASSERT_FALSE(file.isEmpty());
    QIcon first = CommandIcon(file);
    const QIcon copy = first;
    const QImage shown = first.pixmap(24, 24).toImage();
    EXPECT_EQ(copy.pixmap(24, 24).toImage(), shown);
    // A detached copy (a second engine) keeps the picture too.
    QIcon detached = copy;
    detached.detach();
    EXPECT_EQ(detached.pixmap(24, 24).toImage(), shown);
}
