#include "model/labeltext.h"

#include "model/charcodeconv.h"
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Monitor values change all the time; past this many texts the kept layouts
// start again from none.
constexpr qsizetype kMaxKeptTexts = 4096;

struct LaidOut {
    const QFont* font; // one of the kept fonts
    QString text;
    bool operator==(const LaidOut& o) const { return text == o.text && font == o.font; }
};

size_t qHash(const LaidOut& l, size_t seed = 0) { return qHashMulti(seed, quintptr(l.font), l.text); }


} // namespace

namespace {

// A font asked for: its face, height and style bits. Looked up at every
// label of every paint, so it is compared as it is, not written out as text.
struct FontKey {
    QString face;
    int height;
    int style;
    bool operator==(const FontKey& o) const { return height == o.height && style == o.style && face == o.face; }
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const { return qHashMulti(0, k.face, k.height, k.style); }
};

} // namespace

void CZNTLabelText::mf_SetHeight(QFont& font, int height)
{
    if (height < 0) {
        font.setPixelSize(-height);
        return;
    }
    // A cell of `height` pixels: the face's ascent and descent at a large
    // size give its share of the em.
    font.setPixelSize(256);
    const qreal cell = QFontMetricsF(font).height();
    font.setPixelSize(std::max(1, int(std::lround(height * 256.0 / std::max<qreal>(cell, 1)))));
}

const QFont& CZNTLabelText::mfC_Font(const QString& face, int height, bool bold, bool italic, bool typeWriter)
{
    // Fonts stay where they are for the whole run: laid-out texts name them.
    static std::unordered_map<FontKey, QFont, FontKeyHash> fonts;
    const FontKey key{face, height, (bold ? 1 : 0) | (italic ? 2 : 0) | (typeWriter ? 4 : 0)};
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        QFont font(kal::platform::mapFontFamily(face));
        if (bold)
            font.setWeight(QFont::Bold);
        if (italic)
            font.setItalic(true);
        if (typeWriter)
            font.setStyleHint(QFont::TypeWriter);
        mf_SetHeight(font, height);
        it = fonts.emplace(key, font).first;
    }
    return it->second;
}

const QFont& CZNTLabelText::mfC_LcdFont(int height)
{
    const bool cyrillic = kAnsiCodePage == 1251;
    return mfC_Font(QLatin1String(cyrillic ? "Arial CYR" : "LinePrinter"), height, false, false, !cyrillic);
}

namespace {

bool rasterDevice(QPainter* painter)
{
    const QPaintEngine* engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

const QStaticText& laidOut(const QFont& font, const QString& text)
{
    static QHash<LaidOut, QStaticText> kept;
    const LaidOut key{&font, text};
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= kMaxKeptTexts)
            kept.clear();
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        it = kept.insert(key, laidOut);
    }
    return *it;
}

// A text cut off at its box is drawn once into a transparent picture of the
// box's size, whose edge cuts the glyphs where a clip would; each paint then
// copies the picture. Setting a clip costs the painter a table as tall as the
// whole device, several times what the glyphs cost.
struct BoxedText {
    const QFont* font;
    QString text;
    QSize size;
    QRgb colour;
    int hints;
    bool operator==(const BoxedText& o) const
    {
        return font == o.font && text == o.text && size == o.size && colour == o.colour && hints == o.hints;
    }
};

size_t qHash(const BoxedText& b, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(b.font), b.text, b.size.width(), b.size.height(), b.colour, b.hints);
}

QImage drawnInBox(const BoxedText& key, const QStaticText& line)
{
    QImage picture(key.size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHints(QPainter::RenderHints(key.hints));
    p.setFont(*key.font);
    p.setPen(QColor::fromRgba(key.colour));
    p.drawStaticText(QPointF(0, 0), line);
    return picture;
}

// Copying is right only where a glyph blended onto the picture and the
// picture onto the sheet give what the glyph blended onto the sheet gives;
// font engines that correct the gamma of glyph edges blend otherwise. Tried
// once per font and colour on a coloured ground.
bool copiesLikeDrawing(const BoxedText& key, const QStaticText& line, const QImage& picture)
{
    static QHash<BoxedText, bool> known;
    const BoxedText probe{key.font, QString(), QSize(), key.colour, key.hints};
    if (auto it = known.constFind(probe); it != known.constEnd())
        return *it;
    QImage drawn(key.size + QSize(2, 2), QImage::Format_RGB32);
    drawn.fill(QColor(160, 110, 60));
    QImage copied = drawn.copy();
    {
        QPainter p(&drawn);
        p.setRenderHints(QPainter::RenderHints(key.hints));
        p.setFont(*key.font);
        p.setPen(QColor::fromRgba(key.colour));
        p.setClipRect(QRect(QPoint(1, 1), key.size));
        p.drawStaticText(QPointF(1, 1), line);
    }
    {
        QPainter p(&copied);
        p.drawImage(QPoint(1, 1), picture);
    }
    return *known.insert(probe, drawn == copied);
}

// The picture of a text cut off at its box, or none where copying it would
// not give the very pixels that drawing it does: a scaled or turned painter,
// a position between pixels, a pen other than a plain colour, blending other
// than painting over.
const QImage* boxedPicture(QPainter* painter, const QFont& font, const QStaticText& line, const QRect& box)
{
    const QTransform t = painter->deviceTransform();
    const QPen& pen = painter->pen();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())
        || pen.brush().style() != Qt::SolidPattern || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || box.isEmpty())
        return nullptr;
    static QHash<BoxedText, QImage> kept;
    const BoxedText key{&font, line.text(), box.size(), pen.color().rgba(), int(painter->renderHints())};
    auto it = kept.constFind(key);
    if (it == kept.constEnd()) {
        if (kept.size() >= kMaxKeptTexts)
            kept.clear();
        it = kept.insert(key, drawnInBox(key, line));
    }
    return copiesLikeDrawing(key, line, *it) ? &*it : nullptr;
}

} // namespace

void CZNTLabelText::mf_Draw(QPainter* painter, const QFont& font, QPoint topLeft, const QString& text)
{
    if (!painter || text.isEmpty())
        return;
    painter->setFont(font);
    if (!rasterDevice(painter)) {
        painter->drawText(QRect(topLeft, QSize(4000, QFontMetrics(font).height())),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        return;
    }
    painter->drawStaticText(topLeft, laidOut(font, text));
}

void CZNTLabelText::mf_DrawOnBaseLine(QPainter* painter, const QFont& font, QPoint baseLine, const QString& text)
{
    if (!painter || text.isEmpty())
        return;
    painter->setFont(font);
    if (!rasterDevice(painter)) {
        painter->drawText(baseLine, text);
        return;
    }
    mf_Draw(painter, font, baseLine - QPoint(0, painter->fontMetrics().ascent()), text);
}

void CZNTLabelText::mf_DrawInBox(QPainter* painter, const QFont& font, const QRect& box, const QString& text)
{
    if (!painter || text.isEmpty())
        return;
    painter->setFont(font);
    if (!rasterDevice(painter)) {
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
        return;
    }
    const QStaticText& line = laidOut(font, text);
    const QSizeF size = line.size();
    if (size.width() <= box.width() && size.height() <= box.height()) {
        painter->drawStaticText(box.topLeft(), line);
        return;
    }
    if (const QImage* picture = boxedPicture(painter, font, line, box)) {
        painter->drawImage(box.topLeft(), *picture);
        return;
    }
    painter->save();
    painter->setClipRect(box, Qt::IntersectClip);
    painter->drawStaticText(box.topLeft(), line);
    painter->restore();
}

void CZNTLabelText::mf_DrawStateWord(QPainter* painter, const QByteArray& name, QPoint picture, QSize pictureSize,
                                     int state)
{
    // A display or gain block is enabled rather than switched: its word says so.
    const bool activeWords = name == "DISPLAY" || name == "GAIN";
    if (!painter || (state != 0 && state != 1) || name == "ANALOG OUTPUT")
        return;
    painter->save();
    painter->setPen(Qt::black);
    const QFont& font = mfC_Font(QStringLiteral("LinePrinter"), 14, false, false, false);
    const QPoint at(picture.x() + pictureSize.width() + 7, picture.y() + pictureSize.height() - 14);
    if (activeWords)
        mf_Draw(painter, font, at, state == 1 ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"));
    else
        mf_DrawInBox(painter, font, QRect(at, QSize(40, 14)), state == 1 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    painter->restore();
}
