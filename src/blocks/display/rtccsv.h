#pragma once
// Time-switch rows as CSV text: one line per row, four comma-terminated
// fields (on/off, time, days or date, weeks or the date word), lines ending
// CR LF, text in code page 1251, month names instead of month numbers.
// Writing takes the texts the time-switch dialog shows; reading accepts
// them and a few looser forms and checks every field.
#include "blocks/display/rtctexts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kal::display {

// One line read: the row and the texts its fields gave.
struct ZNTRtcCsvRow {
    CZNTrtcRowInfo row;
    ZNTRtcRowTexts texts;
};

// 1..12 for a month name of either list (any letter case), else 0.
int RtcCsvMonthValue(const QString& text);
// The short and full day words, Monday first (0 Monday .. 6 Sunday); empty
// for other values.
QString RtcCsvDay(int day);
QString RtcCsvFullDay(int day);

// The four fields of a line; FALSE when it has fewer or one is empty.
bool RtcCsvTokenize(QString line, QStringList& fields);
// Each check fills its part of the row and its text; FALSE when invalid.
// Field 3 decides the row type, on which field 4 depends; its text shows a
// single date in `dateFormat` (as the grid does).
bool RtcCsvFirstField(const QString& field, ZNTRtcCsvRow& out);
bool RtcCsvSecondField(const QString& field, ZNTRtcCsvRow& out);
bool RtcCsvThirdField(const QString& field, ZNTRtcCsvRow& out, int dateFormat);
bool RtcCsvFourthField(const QString& field, ZNTRtcCsvRow& out);
// A whole line: FALSE when any field is invalid.
bool RtcCsvParseLine(const QString& line, ZNTRtcCsvRow& out, int dateFormat);

// One exported line (with its CR LF) from the four texts of a grid line;
// `dateFormat` says where the month number of a single date stands.
QString RtcCsvExportLine(const ZNTRtcRowTexts& texts, int dateFormat);

// The lines of a file: CR LF or LF, any length, a last line without an end
// included.
QStringList RtcCsvLines(const QByteArray& file);

} // namespace kal::display
