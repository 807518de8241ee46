// The time switch's CSV lines: what a line gives, what is refused, and that
// rows written out read back the same in every date format.
#include "appstate/zntapp.h"
#include "blocks/display/rtccsv.h"
#include "model/doc.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

using namespace kal::display;

// The texts of a row as the grid shows them with date format `format`.
ZNTRtcRowTexts textsIn(const CZNTrtcRowInfo& row, int format)
{
    return RtcRowTexts(row, format);
}

// The row comes back even when the line is refused, so a caller that relies on its fields passes
// `ok` or uses a line known to be accepted.
ZNTRtcCsvRow parse(const QString& line, bool* ok = nullptr)
{
    ZNTRtcCsvRow row;
    const bool valid = RtcCsvParseLine(line, row, 1);
    if (ok)
        *ok = valid;
    return row;
}

bool valid(const QString& line)
{
    bool ok = false;
    parse(line, &ok);
    return ok;
}

TEST(TimeSwitchCsv, AcceptedAndRefusedLines)
{
    struct Case {
        const char* line;
        bool valid;
    };
    // The day is checked against its month but not against the year: 31 April and 30 February are
    // refused, while 29 February passes even for 2009. Days and last field must also agree, so a
    // weekday with ДАТА and a date with ЕЖЕНЕДЕЛЬНО are both refused.
    const Case cases[] = {
        {"ON,7:5,ПОН,ЕЖЕНЕДЕЛЬНО,", true},
        {"on,07:05,пон,ЕЖЕНЕДЕЛЬНО,", true},
        {"ON,7 : 05,ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,7:055,ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,24:00,ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,12:60,ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,123:4,ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,7:05,15/1/2008,ДАТА,", false},
        {"ON,7:05,15/ЯНВАРЬ/2008,ДАТА,", true},
        {"ON,7:05,15.январь.2008,дата,", true},
        {"ON,7:05,2008-Январь-15,ДАТА,", true},
        {"ON,7:05,Январь/15/2008,ДАТА,", true},
        {"ON,7:05,31/АПРЕЛЬ/2008,ДАТА,", false},
        {"ON,7:05,30/ФЕВРАЛЬ/2008,ДАТА,", false},
        {"ON,7:05,29/ФЕВРАЛЬ/2009,ДАТА,", true},
        {"ON,7:05,15/ЯНВАРЬ/1997,ДАТА,", false},
        {"ON,7:05,Каждый год  31  Апрель,ДАТА,", false},
        {"ON,7:05,Каждый год  29  Февраль,ДАТА,", true},
        {"ON,7:05,Каждый месяц  32 ,ДАТА,", false},
        {"ON,7:05,ВТ ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,7:05,ПОН ВТ,3 1 НЕДЕЛЯ(ЛИ),", false},
        {"ON,7:05,ПОН ВТ,1 3НЕДЕЛЯ(ЛИ),", false},
        {"ON,7:05,ПОН ВТ,13 НЕДЕЛЯ(ЛИ),", false},
        {"ON,7:05,ПОН ВТ,1 3 НЕДЕЛЯ(ЛИ) X,", false},
        {"ON,7:05,ПОН,ДАТА,", false},
        {"ON,7:05,15/ЯНВАРЬ/2008,ЕЖЕНЕДЕЛЬНО,", false},
        {"ON,7:05,ПОН", false},
        {"ON,,ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"\"ON\",7:05,ПОН,ЕЖЕНЕДЕЛЬНО,", true},
        {"ON\",7:05,ПОН,ЕЖЕНЕДЕЛЬНО,", false},
        {"ВКЛ,ВРЕМЯ,ДНИ,НЕДЕЛИ,", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valid(QString::fromUtf8(c.line)), c.valid) << c.line;
}

TEST(TimeSwitchCsv, WhatTheFieldsSet)
{
    // The texts are made anew rather than kept as typed: 7:5 becomes "7 : 05", and the two blanks
    // between the weeks become a comma.
    ZNTRtcCsvRow row = parse(QStringLiteral("ON,7:5,ПОН СР,1  3 НЕДЕЛЯ(ЛИ),"));
    EXPECT_EQ(row.row.m_nHour, 7);
    EXPECT_EQ(row.row.m_nMinute, 5);
    EXPECT_EQ(row.texts.time, QStringLiteral("7 : 05"));
    // Index 0 stands for week 1, so weeks 1 and 3 set the first and third entries.
    EXPECT_EQ(row.row.m_nWeekOfMonth, (std::array<qint32, 5>{1, 0, 1, 0, 0}));
    EXPECT_EQ(row.texts.week, QStringLiteral("1,3,НЕДЕЛЯ(ЛИ)"));
    // The week starts with Sunday at index 0; ПОН is therefore entry 1 and СР entry 3.
    EXPECT_EQ(row.row.m_nWeekDay, (std::array<qint32, 7>{0, 1, 0, 1, 0, 0, 0}));

    // Sunday first or last is the same row; the full Thursday word counts.
    const ZNTRtcCsvRow first = parse(QStringLiteral("OFF,23:59,ВСКР ПОН ЧЕТВЕРГ,ЕЖЕНЕДЕЛЬНО,"));
    // Naming all five weeks gives the same row as ЕЖЕНЕДЕЛЬНО, so this line must equal the one
    // above despite its different last field.
    const ZNTRtcCsvRow last = parse(QStringLiteral("OFF,23:59,ПОН ЧТВ ВОСКРЕСЕНЬЕ,1 2 3 4 5 НЕДЕЛЯ(ЛИ),"));
    EXPECT_TRUE(first.row == last.row);
    EXPECT_EQ(first.row.m_nWeekDay, (std::array<qint32, 7>{1, 1, 0, 0, 1, 0, 0}));
    // The text puts Sunday last although the array keeps it first.
    EXPECT_EQ(first.texts.date, QStringLiteral("ПОН ЧТВ ВСКР "));
    EXPECT_EQ(last.texts.week, QStringLiteral("ЕЖЕНЕДЕЛЬНО"));

    const ZNTRtcCsvRow month = parse(QStringLiteral("ON,0:00,Каждый месяц  15 ,ДАТА,"));
    // Row type 1 is a date row. Month 0 stands for every month and year 2054 for every year, one
    // past the last year the calendar dialog accepts.
    EXPECT_EQ(month.row.m_nRowType, 1);
    EXPECT_EQ(month.row.m_nMonth, 0);
    EXPECT_EQ(month.row.m_nYear, 2054);
    EXPECT_EQ(month.row.m_nDay, 15);
}

TEST(TimeSwitchCsv, RowsWrittenOutReadBackInEveryDateFormat)
{
    std::vector<CZNTrtcRowInfo> rows(5);
    rows[0].m_nOnOff = 1, rows[0].m_nHour = 7, rows[0].m_nMinute = 5;
    rows[0].m_nWeekDay = {1, 1, 0, 0, 0, 0, 1};
    rows[0].m_nWeekOfMonth = {1, 0, 1, 0, 1};
    rows[1].m_nWeekDay.fill(1);
    for (int i : {2, 3, 4}) {
        rows[size_t(i)].m_nRowType = 1;
        rows[size_t(i)].m_nWeekOfMonth.fill(0);
        rows[size_t(i)].m_nHour = 12, rows[size_t(i)].m_nMinute = 30;
    }
    // The three kinds of date row: a full date, a day of every year (year 2054) and a day of every
    // month (month 0 as well).
    rows[2].m_nDay = 15, rows[2].m_nMonth = 1, rows[2].m_nYear = 2008;
    rows[3].m_nDay = 29, rows[3].m_nMonth = 2, rows[3].m_nYear = 2054;
    rows[4].m_nDay = 31, rows[4].m_nMonth = 0, rows[4].m_nYear = 2054;
    for (int format : {0, 1, 2}) {
        QByteArray file;
        for (const CZNTrtcRowInfo& row : rows)
            file += kal::platform::toCp1251(RtcCsvExportLine(textsIn(row, format), format));
        EXPECT_TRUE(file.endsWith(",\r\n"));
        file.chop(2); // a last line without an end is read too
        const QStringList lines = RtcCsvLines(file);
        // This has to stop the test on failure, because the loop below indexes the lines by row
        // number.
        ASSERT_EQ(lines.size(), 5);
        for (size_t i = 0; i < rows.size(); ++i) {
            bool ok = false;
            const ZNTRtcCsvRow back = parse(lines[qsizetype(i)], &ok);
            EXPECT_TRUE(ok) << format << " " << lines[qsizetype(i)].toStdString();
            EXPECT_TRUE(back.row == rows[i]) << format << " " << lines[qsizetype(i)].toStdString();
        }
    }
    // Sections count from 0, so 2 is the date field; format 2 puts the month first.
    EXPECT_EQ(RtcCsvExportLine(textsIn(rows[2], 2), 2).section(',', 2, 2), QStringLiteral("Январь/15/2008"));
}

} // namespace
