#pragma once
// Texts drawn on a sheet at every paint (block labels, the words on function
// blocks): their fonts are made once and their laid-out text is kept, so a
// paint only copies glyphs. The layout is made again when the text or the
// zoom changes. Printers and other vector devices get the text drawn anew.
#include <QByteArray>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

class CZNTLabelText {
public:
    // The font of a face at a font height as the sheet's texts are given one:
    // a positive height is the whole character cell (ascent and descent), a
    // negative one the characters' own height, in pixels. Kept for the whole
    // program run; `typeWriter` makes a missing face fall back to a
    // fixed-pitch one.
    static const QFont& mfC_Font(const QString& face, int height, bool bold, bool italic, bool typeWriter = true);
    // The LCD pictures' font at a cell height: "Arial CYR" under the code
    // page of the program's texts (1251, Cyrillic), else "LinePrinter".
    static const QFont& mfC_LcdFont(int height);
    // Sizes `font` to such a height.
    static void mf_SetHeight(QFont& font, int height);
    // Draws one line of text with the top-left corner of its line at `topLeft`;
    // `font` is one that mfC_Font gave.
    static void mf_Draw(QPainter* painter, const QFont& font, QPoint topLeft, const QString& text);
    // The same with the line's base line at `baseLine`.
    static void mf_DrawOnBaseLine(QPainter* painter, const QFont& font, QPoint baseLine, const QString& text);
    // The same at the top left of `box`, cut off at the box when it does not
    // fit, as text drawn into a rectangle is.
    static void mf_DrawInBox(QPainter* painter, const QFont& font, const QRect& box, const QString& text);
    // "OFF" (state 0) or "ON" (state 1) beside a watched device's picture:
    // 7 right of the picture, 14 above its lower edge; a display or gain
    // block, which is enabled rather than switched, says "INACTIVE" or
    // "ACTIVE" there instead. Other states and the analog output's picture
    // get no word.
    static void mf_DrawStateWord(QPainter* painter, const QByteArray& name, QPoint picture, QSize pictureSize, int state);
};
