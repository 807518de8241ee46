#include "model/labeltext.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStaticText>
#include <gtest/gtest.h>

namespace {

// A ground of changing colours, so that every glyph edge is blended onto
// something different.
QImage ground()
{
    QImage image(120, 60, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 120, 60);
    gradient.setColorAt(0, QColor(250, 250, 120));
    gradient.setColorAt(1, QColor(40, 90, 200));
    p.fillRect(image.rect(), gradient);
    return image;
}

} // namespace

// Text cut off at its box has the pixels of the same text drawn through a
// clip at the box, at whole and part pixel positions, scaled or not, the
// first time and when drawn again.
TEST(LabelText, TextCutAtItsBoxHasThePixelsOfClippedDrawing)
{
    struct Case {
        int pixelSize;
        bool bold;
        QString text;
        QRect box;
    };
    const Case cases[] = {
        {14, false, "OFF", {31, 10, 40, 14}}, // taller than its box
        {14, false, "ON", {5, 30, 40, 14}},
        {16, true, "User Func", {3, 3, 30, 12}}, // wider and taller
        {12, false, "wider than its box", {10, 10, 50, 40}},
    };
    const QColor colours[] = {Qt::black, QColor(200, 0, 0)};
    for (const Case& c : cases) {
        const QFont& font = CZNTLabelText::mfC_Font(QStringLiteral("LinePrinter"), c.pixelSize, c.bold, false, false);
        for (const QTransform& t : {QTransform(), QTransform::fromTranslate(-7, 3), QTransform::fromTranslate(0.5, 0),
                                    QTransform::fromScale(1.5, 1.5)}) {
            for (const QColor& colour : colours) {
                SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(t.dx()) + "," + std::to_string(t.m11()));
                QImage clipped = ground();
                {
                    QPainter p(&clipped);
                    p.setTransform(t);
                    p.setFont(font);
                    p.setPen(colour);
                    p.setClipRect(c.box);
                    QStaticText line(c.text);
                    line.setTextFormat(Qt::PlainText);
                    line.prepare(QTransform(), font);
                    p.drawStaticText(c.box.topLeft(), line);
                }
                for (int round = 0; round < 2; ++round) {
                    QImage boxed = ground();
                    QPainter p(&boxed);
                    p.setTransform(t);
                    p.setPen(colour);
                    CZNTLabelText::mf_DrawInBox(&p, font, c.box, c.text);
                    p.end();
                    EXPECT_TRUE(boxed == clipped) << "round " << round;
                }
            }
        }
    }
}
