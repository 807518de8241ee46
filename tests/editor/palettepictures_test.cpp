// A registered function's pictures: a state without its picture file shows
// the built-in user-function picture, on the diagram and on the palette.
#include "editorshell.h"

#include "../userfunc/bmpfiles.h"
#include "appstate/commandids.h"
#include "common/userinput.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QToolButton>

namespace {

class PalettePictures : public EditorShell {
protected:
    // A picture of one colour.
    static QByteArray bmpOf(QRgb colour, int size)
    {
        bmptest::Spec spec;
        spec.width = size;
        spec.height = size;
        spec.bits = 8;
        spec.colours = {qRgb(0, 0, 0), colour};
        spec.fullTable = false;
        return bmptest::makeBmp(spec);
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QToolButton* pageButton(ZNTPaletteBar bar, int id) const
    {
        for (QToolButton* b : shell.mfpC_MainFrame()->mfC_PageButtons(bar))
            if (b->objectName() == QStringLiteral("IDC_%1").arg(id))
                return b;
        return nullptr;
    }
    static QColor middleOf(const QIcon& icon)
    {
        const QImage image = icon.pixmap(QSize(36, 36)).toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // ---- the user-function library: catalogue, function files, pictures
    struct Function {
        QString name;
        bool present;
        QRgb off; // 0: no OFF picture ("NULL")
        QRgb on;  // 0: no ON picture
    };
    void writeLibrary(const std::vector<Function>& functions)
    {
        const QString funcDir = theApp().userFuncDir(), bitmapDir = theApp().bitmapDir();
        QDir().mkpath(funcDir);
        QDir().mkpath(bitmapDir);
        QByteArray inf = "[Button Info]\r\nButton Count=" + QByteArray::number(int(functions.size())) + "\r\n";
        int n = 0;
        for (const Function& f : functions) {
            ++n;
            const QByteArray N = QByteArray::number(n);
            inf += "Button" + N + "=" + f.name.toLatin1() + "\r\n";
            inf += "BitmapOff" + N + "=" + (f.off ? f.name.toLatin1() + "_OFF.bmp" : QByteArray("NULL")) + "\r\n";
            inf += "BitmapOn" + N + "=" + (f.on ? f.name.toLatin1() + "_ON.bmp" : QByteArray("NULL")) + "\r\n";
            if (f.present)
                writeFile(funcDir + "/" + f.name + ".ruf", "x");
            if (f.off)
                writeFile(bitmapDir + "/" + f.name + "_OFF.bmp", bmpOf(f.off, 36));
            if (f.on)
                writeFile(bitmapDir + "/" + f.name + "_ON.bmp", bmpOf(f.on, 36));
        }
        writeFile(funcDir + "/UserFunc.inf", inf);
    }
    void pressUser()
    {
        kal::testfakes::Click(shell.mfpC_MainFrame()->mfpC_SelectorButton(cmd::SelectUser));
    }
    // The picture drawn for a name and state, 36 x 36 on white.
    QImage drawn(const QByteArray& name, int state) const
    {
        QImage image(36, 36, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        CZNTDoc::mfb_DrawUserOrSystemIcon(fbd(), &p, name, QPoint(0, 0), state, QSize(36, 36));
        return image;
    }
    static bool allWhite(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }
};

TEST_F(PalettePictures, AStateWithoutItsFileShowsTheBuiltInPicture)
{
    writeLibrary({{"PUMP", true, qRgb(255, 0, 0), 0},
                  {"VALVE", true, 0, 0},
                  {"FAN", true, 0, qRgb(0, 0, 255)}});
    pressUser();
    ASSERT_EQ(shell.mfpC_MainFrame()->mfC_UserFuncItems().size(), 3u);

    // The built-in user-function picture, as a function without pictures
    // shows it on the palette.
    const QImage builtInOff = drawn("UserFunc", 0), builtInOn = drawn("UserFunc", 1);
    ASSERT_FALSE(allWhite(builtInOff));
    ASSERT_FALSE(allWhite(builtInOn));
    // PUMP has only its OFF picture: ON is the built-in one, not a blank.
    EXPECT_EQ(drawn("PUMP", 0).pixelColor(18, 18), QColor(255, 0, 0));
    EXPECT_EQ(drawn("PUMP", 1), builtInOn);
    // FAN has only its ON picture: OFF is the built-in one.
    EXPECT_EQ(drawn("FAN", 1).pixelColor(18, 18), QColor(0, 0, 255));
    EXPECT_EQ(drawn("FAN", 0), builtInOff);
    // On the palette FAN and VALVE show the built-in OFF picture.
    const quint16 first = shell.mfpC_MainFrame()->mfC_UserFuncItems().at(1).mw_CommandId;
    QToolButton* pump = pageButton(ZNTPaletteBar::UserFunction, first);
    QToolButton* valve = pageButton(ZNTPaletteBar::UserFunction, first + 1);
    QToolButton* fan = pageButton(ZNTPaletteBar::UserFunction, first + 2);
    ASSERT_TRUE(pump && valve && fan);
    EXPECT_EQ(middleOf(pump->icon()), QColor(255, 0, 0));
    EXPECT_EQ(fan->icon().pixmap(QSize(36, 36)).toImage(), valve->icon().pixmap(QSize(36, 36)).toImage());
    EXPECT_FALSE(valve->icon().isNull());
}

} // namespace
