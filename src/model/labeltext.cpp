#include "model/labeltext.h"

#include <QFontMetrics>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QStaticText>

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

const QFont& CZNTLabelText::mfC_Font(const QString& face, int pixelSize, bool bold, bool italic, bool typeWriter)
{
    // Fonts stay where they are for the whole run: laid-out texts name them.
    static std::unordered_map<QString, QFont> fonts;
    const QString key = face + QLatin1Char('/') + QString::number(pixelSize) + (bold ? QLatin1Char('b') : QLatin1Char('n'))
                        + (italic ? QLatin1Char('i') : QLatin1Char('r')) + (typeWriter ? QLatin1Char('t') : QLatin1Char('a'));
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        QFont font(face);
        font.setPixelSize(pixelSize);
        if (bold)
            font.setWeight(QFont::Bold);
        if (italic)
            font.setItalic(true);
        if (typeWriter)
            font.setStyleHint(QFont::TypeWriter);
        it = fonts.emplace(key, font).first;
    }
    return it->second;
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
    painter->save();
    painter->setClipRect(box, Qt::IntersectClip);
    painter->drawStaticText(box.topLeft(), line);
    painter->restore();
}
