#pragma once
// The strip of the controller's eight panel keys drawn under the LCD panel
// picture while a second-series program with several screens runs: our own
// picture of 226 x 24 pixels (up, down, left, right, ESC, +, -, OK from left
// to right) and the areas a click on it presses.
#include <QPoint>
#include <QSize>

class QPainter;

struct ZNTLcdKey {
    int signal;  // the key signal K01..K08 it presses
    int code;    // the key code the navigation compares
    int left, right; // x range from the strip's left, both exclusive
    const char* signalIcon; // the key signal's icon name
};

class CZNTLcdKeyStrip {
public:
    static constexpr QSize kSize{226, 24};
    // The strip's top-left corner at `origin`.
    static void mf_Draw(QPainter* painter, QPoint origin);
    // The key under `point`, relative to the LCD area's bottom-left corner;
    // null between the keys and off the strip.
    static const ZNTLcdKey* mfpC_KeyAt(QPoint point);
    // The key that presses key signal `signal` (1..8); null for others.
    static const ZNTLcdKey* mfpC_KeyOfSignal(int signal);
};
