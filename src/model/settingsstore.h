#pragma once
// The few application settings the model reads and writes (display font,
// grid, last controller type), under the application's settings group.
#include <QByteArray>

struct CZNTGrid;

namespace kal::model {

class CZNTSettings {
public:
    static int mfi_ReadInt(const char* name, int fallback);
    static void mf_WriteInt(const char* name, int value);
    // A text longer than the reader's buffer (with its terminator) does not
    // fit and leaves the fallback.
    static QByteArray mfC_ReadString(const char* name, int bufferSize, const QByteArray& fallback);
    static void mf_WriteString(const char* name, const QByteArray& value);

    // The grid's switch and spacings; the dots are shown again.
    static void mf_ReadGrid(CZNTGrid& grid);
    static void mf_WriteGrid(const CZNTGrid& grid);
};

} // namespace kal::model
