#pragma once
// Builds ".bmp" file bytes for the picture tests: a 4- or 8-bit picture
// whose pixel (x, y) (y from the top) has the index `pixel(x, y)`.
#include <QByteArray>
#include <QList>
#include <QRgb>
#include <functional>

namespace bmptest {

struct Spec {
    int width = 8;
    int height = 8;
    int bits = 8;
    QList<QRgb> colours;     // the table written (colours used = its size, 0 = full table)
    bool fullTable = true;   // write 2^bits entries and colours used 0
    std::function<int(int x, int y)> pixel = [](int, int) { return 1; };
};

QByteArray makeBmp(const Spec& spec);

// Index of pixel (x, y) from the top of bottom-up rows.
int pixelAt(const QByteArray& rows, int width, int height, int bits, int x, int y);

} // namespace bmptest
