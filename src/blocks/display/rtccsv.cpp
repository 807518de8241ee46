/*
 * Reads a CSV line into a time-switch row plus the texts the grid shows for it, and writes such
 * texts back as a line. RtcCsvParseLine clears the result, splits the line and runs the four field
 * checks from left to right, stopping at the first that fails. Each check fills its own part of
 * one shared ZNTRtcCsvRow, so after a failure the result is half filled and must not be used. The
 * third check must run before the fourth, which reads the row type it stored. Words are compared
 * with string resources, so the loaded strings decide which words are accepted.
 */
#include "blocks/display/rtccsv.h"

#include "blocks/display/rtcrowcheck.h"
#include "model/doc.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kal::display {

using kal::platform::LoadString;

namespace {

// Short and full day words, Monday first.
constexpr unsigned kShortDays[7] = {62005, 62006, 62007, 62008, 62009, 62010, 62004};
// In both tables of day words the string ids run Sunday first. Sunday, the lowest id, therefore
// stands last here, so that index 0 is Monday and index 6 is Sunday.
constexpr unsigned kFullDays[7] = {62012, 62013, 62014, 62015, 62016, 62017, 62011};
// Day words of the texts, Monday first; the row's flags are Sunday first.
constexpr unsigned kTextDays[7] = {32850, 32851, 32859, 32863, 32864, 32866, 32876};

// QChar::isDigit also accepts digits of other scripts, hence the limit to codes up to 127. An
// empty text, a sign or a blank gives false, so callers can use toInt on the text without further
// checks.
bool isDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

bool hasDigit(const QString& s)
{
    for (QChar c : s)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

QString upper(const QString& s) { return s.toUpper(); }

// Only the space character counts as a blank here; a tab stops the loop.
void stripLeadingBlanks(QString& s)
{
    qsizetype n = 0;
    while (n < s.size() && s.at(n) == ' ')
        ++n;
    s.remove(0, n);
}

// The second argument is a set of characters, not a prefix: characters are removed in any order
// and number until one outside the set appears. With the set "12", the text "12 X" becomes " X".
void stripLeadingOf(QString& s, const QString& set)
{
    qsizetype n = 0;
    while (n < s.size() && set.contains(s.at(n)))
        ++n;
    s.remove(0, n);
}

// Removes the two words of a repeating-date text from the front of `s`.
bool removeWords(QString& s, unsigned stringId)
{
    const QStringList words = upper(LoadString(stringId)).split(' ', Qt::SkipEmptyParts);
    if (words.size() != 2 || !s.contains(words[0]) || !s.contains(words[1]))
        return false;
    // Each word is taken off as a set of letters. The words come from a split at blanks and so
    // hold none themselves, which means a blank between them stops the first strip before the
    // second word. The text is changed only when the function returns true.
    stripLeadingOf(s, words[0]);
    stripLeadingBlanks(s);
    stripLeadingOf(s, words[1]);
    return true;
}

// `matched` separates "not this form" from "this form, but invalid": with it true, the caller
// takes the result as final. The text comes in by value, so a failed attempt leaves the caller's
// text whole for the next form.
bool everyMonth(QString t, ZNTRtcCsvRow& out, bool& matched)
{
    matched = removeWords(t, 33042);
    if (!matched)
        return false;
    if (!t.startsWith(' ') || !hasDigit(t))
        return false;
    stripLeadingBlanks(t);
    // One or two characters must all be digits. Three may end in something else: "5TH" gives day 5
    // and "15." gives day 15, while "155" is read as 155 and falls to the range check below. A
    // text that doesn't begin with a digit yields 0 and fails there too.
    if (t.size() > 3 || (t.size() == 1 && !isDigits(t)) || (t.size() == 2 && !isDigits(t)))
        return false;
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    const int day = t.left(n).toInt();
    if (day < 1 || day > 31)
        return false;
    out.row.m_nDay = day;
    // Month 0 together with kRepeatYear marks a date that repeats monthly. A yearly date uses the
    // same year value but keeps its real month.
    out.row.m_nMonth = 0;
    out.row.m_nYear = CZNTrtcRowInfo::kRepeatYear;
    out.texts.date = RtcRepeatingDateText(day, 0, CZNTrtcRowInfo::kRepeatYear);
    return true;
}

bool everyYear(QString t, ZNTRtcCsvRow& out, bool& matched)
{
    matched = removeWords(t, 33043);
    if (!matched)
        return false;
    if (!t.startsWith(' '))
        return false;
    stripLeadingBlanks(t);
    // The blank must follow a day of one or two characters. A text without a blank gives -1 and is
    // refused as well, since the month name would be absent.
    const qsizetype blank = t.indexOf(' ');
    if (blank != 1 && blank != 2)
        return false;
    const QString dayText = t.left(blank);
    if (!isDigits(dayText))
        return false;
    const int day = dayText.toInt();
    stripLeadingOf(t, dayText);
    stripLeadingBlanks(t);
    // The whole rest must equal a month name; a trailing character makes the month 0.
    const int month = RtcCsvMonthValue(t);
    if (!RtcDayFitsMonth(day, month))
        return false;
    out.row.m_nDay = day;
    out.row.m_nMonth = month;
    out.row.m_nYear = CZNTrtcRowInfo::kRepeatYear;
    out.texts.date = RtcRepeatingDateText(day, month, CZNTrtcRowInfo::kRepeatYear);
    return true;
}

// Consumes `word` from the front of `t` when it stands there as a word.
int takeWord(QString& t, const QString& word)
{
    if (!t.startsWith(word))
        return 0;
    // The result has three values: 1 when the word was taken, 0 when the text doesn't start with
    // it, and -1 when more letters follow it directly. The last makes the whole day list invalid.
    const QString rest = t.mid(word.size());
    if (!rest.isEmpty() && !rest.startsWith(' '))
        return -1;
    t = rest.isEmpty() ? rest : rest.mid(1);
    return 1;
}

bool dayList(QString t, ZNTRtcCsvRow& out)
{
    // Sunday may stand first: it moves to the end.
    for (const QString& sunday : {upper(RtcCsvFullDay(6)), upper(RtcCsvDay(6))}) {
        if (!t.startsWith(sunday))
            continue;
        // The startsWith test above rules out 0 here, so a negative result is the only failure.
        const int taken = takeWord(t, sunday);
        if (taken < 0)
            return false;
        stripLeadingBlanks(t);
        // Sunday is put back in the spelling that was found, so the Monday-first loop below meets
        // it last: "SUN MON" becomes "MON SUN".
        t = t.isEmpty() ? sunday : t + ' ' + sunday;
        break;
    }
    int count = 0;
    QString text;
    // One pass from Monday to Sunday, each day tried once at the front of the text. A day that is
    // repeated or out of order is never consumed and stays in the text, which the check after the
    // loop refuses.
    for (int d = 0; d < 7; ++d) {
        stripLeadingBlanks(t);
        // The full word must be tried before the short one. If the short word begins the full one,
        // as MON begins MONDAY, trying it first would find letters after it and return -1.
        int taken = takeWord(t, upper(RtcCsvFullDay(d)));
        if (taken == 0)
            taken = takeWord(t, upper(RtcCsvDay(d)));
        if (taken < 0)
            return false;
        if (taken == 1) {
            out.row.m_nWeekDay[size_t(kFlagOfDay[d])] = 1;
            text += LoadString(kTextDays[d]);
            ++count;
        }
    }
    stripLeadingBlanks(t);
    if (!t.isEmpty() || count == 0)
        return false;
    // All seven days are shown by the one word that RtcCsvThirdField also accepts as input.
    out.texts.date = count == 7 ? LoadString(32886) : text;
    return true;
}

// The shape of the first part decides the order: four characters with a digit mean year, month,
// day; another part with a digit means day, month, year; no digit means month, day, year. So
// 2024/MAY/5, 5.MAY.2024 and MAY-5-2024 split into the same three values. The month has to be a
// name, as RtcCsvMonthValue returns 0 for a number. `dateFormat` affects only the text shown, not
// the reading.
bool singleDate(QString t, ZNTRtcCsvRow& out, int dateFormat)
{
    t.replace('.', '/').replace('-', '/');
    const QStringList parts = t.split('/');
    if (parts.size() != 3)
        return false;
    const QString &p1 = parts[0], &p2 = parts[1], &p3 = parts[2];
    QString dayPart, monthPart, yearPart;
    if (hasDigit(p1) && p1.size() == 4) {
        if (!hasDigit(p3) || p3.size() > 2)
            return false;
        yearPart = p1, monthPart = p2, dayPart = p3;
    } else if (hasDigit(p1)) {
        dayPart = p1, monthPart = p2, yearPart = p3;
    } else {
        monthPart = p1, dayPart = p2, yearPart = p3;
    }
    if (dayPart.size() > 2 || !isDigits(dayPart) || yearPart.size() != 4 || !isDigits(yearPart))
        return false;
    const int day = dayPart.toInt(), year = yearPart.toInt(), month = RtcCsvMonthValue(monthPart);
    if (year < kFirstRowYear || year > kLastRowYear || !RtcDayFitsMonth(day, month))
        return false;
    out.row.m_nDay = day;
    out.row.m_nMonth = month;
    out.row.m_nYear = year;
    out.texts.date = CZNTDoc::mfC_FormatDate(day, month, year, dateFormat);
    return true;
}

// Week numbers in rising order, each followed by blanks, then the week word.
bool weekList(QString t, ZNTRtcCsvRow& out)
{
    const QString word = upper(LoadString(32877));
    int last = 0;
    QString text;
    while (!t.isEmpty() && t.at(0) >= '1' && t.at(0) <= '5') {
        const int week = t.at(0).unicode() - '0';
        // The comparison with the last week refuses both repeats and falling order, and a digit
        // without a blank after it is refused too.
        if (week <= last || t.size() < 2 || t.at(1) != ' ')
            return false;
        last = week;
        out.row.m_nWeekOfMonth[size_t(week - 1)] = 1;
        // Week 5 can only come last, so it is followed by a blank instead of a comma: "1 3 5 "
        // gives "1,3,5 " and "1 3 " gives "1,3,", each followed by the week word.
        text += week == 5 ? QStringLiteral("5 ") : QStringLiteral("%1,").arg(week);
        t.remove(0, 1);
        stripLeadingBlanks(t);
    }
    // The week word without a number before it is refused, as is anything after the word.
    if (last == 0 || t != word)
        return false;
    out.texts.week = text + LoadString(32877);
    return true;
}

} // namespace

// The first list takes ids 62018 to 62029, the second the eleven ids 62030 to 62040. Without May
// the later ids move down by one: April is 62033 and June 62034.
int RtcCsvMonthValue(const QString& text)
{
    const QString t = upper(text);
    for (int m = 1; m <= 12; ++m)
        if (t == upper(LoadString(unsigned(62017 + m))))
            return m;
    // The second list has no May.
    for (int m = 1; m <= 12; ++m)
        if (m != 5 && t == upper(LoadString(unsigned(m < 5 ? 62029 + m : 62028 + m))))
            return m;
    return 0;
}

QString RtcCsvDay(int day) { return day >= 0 && day < 7 ? LoadString(kShortDays[day]) : QString(); }
QString RtcCsvFullDay(int day) { return day >= 0 && day < 7 ? LoadString(kFullDays[day]) : QString(); }

bool RtcCsvTokenize(QString line, QStringList& fields)
{
    fields.clear();
    // Reading stops after four fields, so whatever follows the fourth comma is ignored, including
    // the empty rest an exported line leaves. The fourth field may also end without a comma.
    while (fields.size() < 4) {
        if (line.isEmpty())
            return false;
        const qsizetype comma = line.indexOf(',');
        QString field = (comma < 0 ? line : line.left(comma)).trimmed();
        line = comma < 0 ? QString() : line.mid(comma + 1);
        if (field.startsWith('"')) {
            const auto quotes = [](const QString& s, bool fromEnd) {
                int n = 0;
                for (qsizetype i = 0; i < s.size(); ++i) {
                    const QChar c = s.at(fromEnd ? s.size() - 1 - i : i);
                    if (c == '"')
                        ++n;
                    else if (c != ' ')
                        break;
                }
                return n;
            };
            // The quotes at both ends are counted across blanks and must be equal in number, so
            // doubled quotes pass as long as both ends have them. Commas are split off earlier, so
            // quotes don't protect a comma inside a field.
            const int open = quotes(field, false), close = quotes(field, true);
            if (open != close || field.size() < 2)
                return false;
            // For a field of nothing but quotes and blanks the first search gives -1 and mid keeps
            // the whole text; the second search then gives -1 + 1 = 0, left returns an empty text,
            // and the check below refuses it.
            field = field.mid(field.indexOf(QRegularExpression(QStringLiteral("[^\" ]"))));
            field = field.left(field.lastIndexOf(QRegularExpression(QStringLiteral("[^\" ]"))) + 1);
        } else if (field.endsWith('"')) {
            return false;
        }
        if (field.isEmpty())
            return false;
        fields << field;
    }
    return true;
}

bool RtcCsvFirstField(const QString& field, ZNTRtcCsvRow& out)
{
    QString t = upper(field);
    if (t.isEmpty() || t == QStringLiteral(" "))
        return false;
    stripLeadingBlanks(t);
    if (t != QStringLiteral("ON") && t != QStringLiteral("OFF"))
        return false;
    out.row.m_nOnOff = t == QStringLiteral("ON") ? 1 : 0;
    out.texts.onOff = t;
    return true;
}

bool RtcCsvSecondField(const QString& t, ZNTRtcCsvRow& out)
{
    const qsizetype colon = t.indexOf(':');
    if (t.isEmpty() || t == QStringLiteral(" ") || colon < 0)
        return false;
    // Hour and minute may each have one or two digits: "7:5", "7:05", "12:5" and "12:05" all pass,
    // and the stored text is rebuilt from the numbers.
    const bool shapeOk = (t.size() == 3 && colon == 1) || (t.size() == 4 && (colon == 1 || colon == 2))
        || (t.size() == 5 && colon == 2);
    const QString hour = t.left(colon), minute = t.mid(colon + 1);
    if (!shapeOk || !isDigits(hour) || !isDigits(minute))
        return false;
    const int h = hour.toInt(), m = minute.toInt();
    if (h > 23 || m > 59)
        return false;
    out.row.m_nHour = h;
    out.row.m_nMinute = m;
    out.texts.time = RtcTimeText(h, m);
    return true;
}

bool RtcCsvThirdField(const QString& field, ZNTRtcCsvRow& out, int dateFormat)
{
    if (field.isEmpty() || field == QStringLiteral(" "))
        return false;
    const QString t = upper(field);
    // A digit anywhere makes this a date row (type 1), otherwise a weekday row (type 0). This is
    // stored before the form is known, because the fourth check depends on it.
    out.row.m_nRowType = hasDigit(t) ? 1 : 0;
    if (t == LoadString(32886)) {
        out.row.m_nWeekDay.fill(1);
        out.texts.date = LoadString(32886);
        return true;
    }
    bool matched = false;
    const bool month = everyMonth(t, out, matched);
    // Once the words of a repeating date are found, its result is final, even when the day or
    // month is bad, so the text doesn't fall through to the day list or single date.
    if (matched)
        return month;
    const bool year = everyYear(t, out, matched);
    if (matched)
        return year;
    if (!t.contains('/') && !t.contains('.') && !t.contains('-'))
        return dayList(t, out);
    return singleDate(t, out, dateFormat);
}

bool RtcCsvFourthField(const QString& field, ZNTRtcCsvRow& out)
{
    if (field.isEmpty() || field == QStringLiteral(" "))
        return false;
    QString t = upper(field);
    while (t.endsWith(' '))
        t.chop(1);
    // A date row has no weeks: its fourth field must be one fixed word, and the week flags stay at
    // 0.
    if (out.row.m_nRowType == 1) {
        if (t != upper(LoadString(32887)))
            return false;
        out.texts.week = LoadString(32887);
        return true;
    }
    const QString word = upper(LoadString(32877)), every = upper(LoadString(32878));
    bool allListed = t.contains(word);
    for (const char* n : {"1 ", "2 ", "3 ", "4 ", "5 "})
        allListed = allListed && t.contains(QLatin1String(n));
    // All five numbers with the week word mean the same as the word for every week, and both end
    // with that word as the text. When only that word is found, nothing else may stand beside it.
    if (allListed || t.contains(every)) {
        if (!allListed && t != every)
            return false;
        out.row.m_nWeekOfMonth.fill(1);
        out.texts.week = LoadString(32878);
        return true;
    }
    return weekList(t, out);
}

bool RtcCsvParseLine(const QString& line, ZNTRtcCsvRow& out, int dateFormat)
{
    out = ZNTRtcCsvRow();
    // weekList sets only the flags of the weeks it reads, so they have to start at 0.
    out.row.m_nWeekOfMonth.fill(0);
    QStringList f;
    if (!RtcCsvTokenize(line, f))
        return false;
    return RtcCsvFirstField(f[0], out) && RtcCsvSecondField(f[1], out) && RtcCsvThirdField(f[2], out, dateFormat)
        && RtcCsvFourthField(f[3], out);
}

QString RtcCsvExportLine(const ZNTRtcRowTexts& texts, int dateFormat)
{
    QString date = texts.date;
    if (date.contains('.') || date.contains('-'))
        date.replace('.', '/').replace('-', '/');
    if (date.contains('/')) {
        QStringList parts = date.split('/');
        // Format 2 has the month first, the others have it in the middle. The number becomes a
        // name because singleDate reads names only: with format 0, "05.03.2024" has its "03"
        // replaced by the name of month 3.
        const int at = dateFormat == 2 ? 0 : 1;
        if (at < parts.size())
            parts[at] = RtcMonthName(parts[at].toInt());
        date = parts.join('/');
    }
    QString time = texts.time;
    // RtcCsvSecondField refuses blanks inside a time, so they are removed here.
    time.remove(' ');
    QString week = texts.week;
    // A comma inside the weeks would be read back as the end of the field. With blanks, "1,3,"
    // before the week word becomes the "1 3 " form that weekList reads.
    week.replace(',', ' ');
    return texts.onOff + ',' + time + ',' + date + ',' + week + QStringLiteral(",\r\n");
}

QStringList RtcCsvLines(const QByteArray& file)
{
    QStringList lines = kal::platform::fromCp1251(file).split('\n');
    // A final line feed leaves one empty piece after the split, which is dropped; an empty file
    // thus gives no lines. Empty lines in the middle stay in the list.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace kal::display
