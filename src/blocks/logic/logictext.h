#pragma once
// Texts of the logic blocks: string-table entries in the code page the
// program stores, printf-style formatting into stored bytes, and the labels
// of the two time-unit codings.
#include <QByteArray>

class CZNTBlockItem;

namespace kal::platform {
class Archive;
}

namespace kal::logic {

// String `id` of the string table as UTF-8, for a "%s" of Format.
QByteArray Utf8(unsigned id);

// printf-style formatting; "%s" arguments are UTF-8, the result is code page
// 1251 bytes as monitor texts are stored.
QByteArray Format(const char* format, ...);

// Unit label of the first coding (1 = 10 ms, 2 = 100 ms, 3 = 1 s): "10ms",
// "100ms", "1s", empty for any other code.
const char* UnitLabelOf123(unsigned code);
// Unit label of the second coding (0 = 10 ms, 1 = 100 ms, 2 = 1 s).
const char* UnitLabelOf012(int code);

// Unit label of a timer of the first coding in its monitor text: the first
// series knows only 100 ms.
const char* TimerUnitLabel(const CZNTBlockItem* block, unsigned code);

// The controller series of the block's program is the second; a block
// outside a program takes the first series' form.
bool IsSecondSeries(const CZNTBlockItem* block);

// Streams from version 300 on hold the second-series fields of a block's
// record (time unit, display mode, retentive output).
bool RecordHoldsSecondSeriesFields(const kal::platform::Archive& ar);

} // namespace kal::logic
