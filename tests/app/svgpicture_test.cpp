// Our SVG pictures, read through the image reader, show exactly as the SVG
// renderer drew them: every picture the program shows, at the sizes and in
// the states it shows them. A missing SVG image format fails here: the
// renderer's drawings are never empty.
#include "app/iconpicturecache.h"
#include "app/pictureicon.h"
#include "app/splashdlg.h"
#include "app/svgpicture.h"
#include "app/systemicons.h"
#include "app/timedmsgdlg.h"
#include "appstate/zntapp.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using kal::app::ReadSvgPicture;
using kal::app::RenderedPicture;

namespace {

// The renderer's drawing of `file` over the whole of a pixmap of `size` (the
// picture's own size when invalid) filled with `background`.
QImage rendererDrawing(const QString& file, QSize size = {}, const QColor& background = Qt::transparent)
{
    QSvgRenderer renderer(file);
    EXPECT_TRUE(renderer.isValid()) << file.toStdString();
    QPixmap pixmap(size.isValid() ? size : renderer.defaultSize());
    pixmap.fill(background);
    QPainter p(&pixmap);
    renderer.render(&p);
    p.end();
    return pixmap.toImage();
}

// The pictures of devices and blocks, in both their states.
std::vector<QString> systemPictureFiles()
{
    std::set<QString> files;
    for (const CZNTSystemIconInfo& info : CZNTSystemIcons::mfC_Table())
        for (int state : {0, 1})
            files.insert(CZNTSystemIcons::mfC_PictureFile(
                info.mC_Name, CZNTApp::mfi_SystemIconState(info.mi_Kind, state, 0)));
    return {files.begin(), files.end()};
}

constexpr QSize kSheetCanvas{100, 100};

// A sheet picture as the screen showed it at `scale`: rendered by the
// renderer for the device pixels it covers, then copied there.
QImage rendererSheetDrawing(const QString& file, qreal scale, QPoint pos)
{
    QImage canvas(kSheetCanvas, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QSvgRenderer renderer(file);
    const QRectF target = QTransform::fromScale(scale, scale).mapRect(QRectF(pos, renderer.defaultSize()));
    QImage picture(target.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter pp(&picture);
    renderer.render(&pp, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    pp.end();
    QPainter p(&canvas);
    p.drawImage(target.topLeft().toPoint(), picture);
    return canvas;
}

QImage sheetDrawing(const QString& file, qreal scale, QPoint pos)
{
    QImage canvas(kSheetCanvas, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.scale(scale, scale);
    EXPECT_TRUE(CZNTIconPictureCache::mfb_Draw(&p, file, pos)) << file.toStdString();
    return canvas;
}

} // namespace

TEST(SvgPicture, IconsAndSystemPicturesAreTheRenderersDrawings)
{
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("svg")) << "Qt's SVG image format is not installed";
    struct Shown {
        QString file;
        QSize size;
    };
    std::vector<Shown> shown;
    for (const QString& name : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("cmd-*.svg")}))
        shown.push_back({QStringLiteral(":/icons/") + name, {24, 24}});
    ASSERT_GT(shown.size(), 10u);
    for (const char* name : {"bitbuttonin", "bitbuttonfunc", "bitbuttonlogic", "bitbuttonout", "bitbuttonuser"})
        shown.push_back({QStringLiteral(":/icons/%1u.svg").arg(QLatin1String(name)), {13, 24}});
    for (const char* name : {"buttonupu", "buttondownu"})
        shown.push_back({QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)), {33, 14}});
    for (const char* name : {"bitbuttonuserfuncu", "bitbuttonreguserfunc"})
        shown.push_back({QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)), {32, 32}});
    shown.push_back({QStringLiteral(":/icons/kal.svg"), {48, 48}}); // the About box's
    for (const auto& [file, size] : shown) {
        const QImage drawn = RenderedPicture(file, size).toImage();
        EXPECT_EQ(drawn, rendererDrawing(file, size)) << file.toStdString();
        EXPECT_EQ(kal::app::RenderedPictureIcon(file, size).pixmap(size).toImage(), drawn) << file.toStdString();
    }

    // The palettes' and dialogs' device and block pictures, by name and state.
    for (const CZNTSystemIconInfo& info : CZNTSystemIcons::mfC_Table())
        for (int state : {0, 1}) {
            const QString file = CZNTSystemIcons::mfC_PictureFile(
                info.mC_Name, CZNTApp::mfi_SystemIconState(info.mi_Kind, state, 0));
            EXPECT_EQ(CZNTSystemIcons::mfpC_GetSystemBitmap(info.mC_Name, state, 0).toImage(), rendererDrawing(file))
                << info.mC_Name.toStdString() << " state " << state;
        }
}

TEST(SvgPicture, NoPictureIsNothingDrawn)
{
    const QString missing = QStringLiteral(":/icons/no-such-picture.svg");
    EXPECT_TRUE(ReadSvgPicture(missing).isNull());
    EXPECT_FALSE(kal::app::SvgPictureSize(missing).isValid());
    QImage blank(24, 24, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(RenderedPicture(missing, {24, 24}).toImage(), blank);
    EXPECT_TRUE(CZNTSystemIcons::mfpC_GetSystemBitmap("NO SUCH DEVICE", 0, 0).isNull());
    QPainter p(&blank);
    EXPECT_FALSE(CZNTIconPictureCache::mfb_Draw(&p, missing, {0, 0}));
}

// Sheets draw device and block pictures at every zoom, and dialogs draw them
// scaled into their boxes.
TEST(SvgPicture, SheetPicturesAreTheRenderersAtEveryZoom)
{
    const std::vector<QString> files = systemPictureFiles();
    ASSERT_GT(files.size(), 100u);
    const qreal scales[] = {2.0, 1.5, 1.0, 0.75, 0.5, 0.25, 0.1, 48.0 / 36.0, 1.37};
    for (const QString& file : files)
        for (qreal scale : scales)
            EXPECT_EQ(sheetDrawing(file, scale, {3, 5}), rendererSheetDrawing(file, scale, {3, 5}))
                << file.toStdString() << " at " << scale;
}

TEST(SvgPicture, SplashAndAboutBoxShowTheRenderersPictures)
{
    CZNTSplashDlg splash(nullptr, 60000);
    const QImage reference = rendererDrawing(QStringLiteral(":/icons/splash.svg"), {}, Qt::white);
    EXPECT_EQ(splash.size(), reference.size());
    EXPECT_EQ(splash.grab().toImage().convertToFormat(QImage::Format_RGB32),
              reference.convertToFormat(QImage::Format_RGB32));

    CZNTAboutDlg about;
    int pictures = 0;
    for (const QLabel* label : about.findChildren<QLabel*>())
        if (!label->pixmap().isNull()) {
            ++pictures;
            EXPECT_EQ(label->pixmap().toImage(), rendererDrawing(QStringLiteral(":/icons/kal.svg"), {48, 48}));
        }
    EXPECT_EQ(pictures, 1);
}

// A printer gets the picture the screen would show at the printer's
// resolution, and a printed page holds each picture once however many
// blocks show it.
TEST(IconPictureCache, PrintersGetTheScreensPictureAtTheirResolution)
{
    const QString file = CZNTSystemIcons::mfC_PictureFile("AND", 0);
    QPicture recorded;
    QPainter recorder(&recorded);
    recorder.scale(2.5, 2.5);
    ASSERT_TRUE(CZNTIconPictureCache::mfb_Draw(&recorder, file, {3, 5}));
    recorder.end();
    QImage printed(kSheetCanvas, QImage::Format_ARGB32_Premultiplied);
    printed.fill(Qt::white);
    QPainter player(&printed);
    recorded.play(&player);
    player.end();
    EXPECT_EQ(printed, sheetDrawing(file, 2.5, {3, 5}));

    QTemporaryDir dir;
    auto pdfSize = [&](int blocks) {
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(blocks));
        QPdfWriter writer(path);
        QPainter p(&writer);
        p.scale(16, 16);
        for (int i = 0; i < blocks; ++i)
            CZNTIconPictureCache::mfb_Draw(&p, file, {40 * (i % 10), 40 * (i / 10)});
        p.end();
        return QFileInfo(path).size();
    };
    const qint64 one = pdfSize(1);
    EXPECT_LT(pdfSize(50), one + 20000);
}
