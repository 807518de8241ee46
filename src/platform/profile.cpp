#include "platform/profile.h"

#include <QFile>
#include <QSaveFile>

#include "platform/codepage.h"

namespace kal::platform {
namespace {

struct Line {
    enum Kind { Other, Section, Entry };
    Kind kind = Other;
    QByteArray text;  // the line as it stands in the file
    QByteArray name;  // section name or key
    QByteArray value; // entry value, trimmed and unquoted
};

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && toUpper1251(a) == toUpper1251(b);
}

QByteArray unquoted(const QByteArray& value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

Line parseLine(const QByteArray& text)
{
    Line line;
    line.text = text;
    const QByteArray t = text.trimmed();
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        line.kind = Line::Section;
        line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return line;
    }
    const qsizetype eq = t.indexOf('=');
    if (t.startsWith(';') || eq <= 0)
        return line;
    line.kind = Line::Entry;
    line.name = t.left(eq).trimmed();
    line.value = unquoted(t.mid(eq + 1).trimmed());
    return line;
}

QList<Line> readLines(const QString& path)
{
    QList<Line> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray all = file.readAll();
    QList<QByteArray> raw = all.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast(); // the newline that ends the last line
    for (QByteArray& r : raw) {
        if (r.endsWith('\r'))
            r.chop(1);
        lines.append(parseLine(r));
    }
    return lines;
}

bool writeLines(const QString& path, const QList<Line>& lines)
{
    QByteArray out;
    for (const Line& l : lines)
        out += l.text + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(out) != out.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

qsizetype findSection(const QList<Line>& lines, QByteArrayView section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Section && sameName(lines[i].name, section))
            return i;
    }
    return -1;
}

// One past the last line of the section that starts at `header`.
qsizetype sectionEnd(const QList<Line>& lines, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Section)
        ++i;
    return i;
}

qsizetype findKey(const QList<Line>& lines, qsizetype header, QByteArrayView key)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines[i].kind == Line::Entry && sameName(lines[i].name, key))
            return i;
    }
    return -1;
}

const Line* findEntry(const QList<Line>& lines, QByteArrayView section, QByteArrayView key)
{
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return nullptr;
    const qsizetype at = findKey(lines, header, key);
    return at < 0 ? nullptr : &lines[at];
}

// A line break in a name or value would add lines of its own to the file;
// a section name with ']' or a key with '=' would read back as something else.
bool storable(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    auto hasBreak = [](QByteArrayView v) { return v.contains('\r') || v.contains('\n') || v.contains('\0'); };
    if (section.trimmed().isEmpty() || hasBreak(section) || section.contains(']'))
        return false;
    if (key.trimmed().isEmpty() || hasBreak(key) || key.contains('=') || key.trimmed().startsWith('[')
        || key.trimmed().startsWith(';'))
        return false;
    return !hasBreak(value);
}

QByteArray cut(QByteArrayView text, int bufferSize)
{
    if (bufferSize <= 1)
        return {};
    return text.first(qMin<qsizetype>(text.size(), bufferSize - 1)).toByteArray();
}

} // namespace

QByteArray ReadProfileString(const QString& file, QByteArrayView section, QByteArrayView key,
                             QByteArrayView defaultValue, int bufferSize)
{
    const QList<Line> lines = readLines(file);
    const Line* entry = findEntry(lines, section, key);
    return cut(entry ? QByteArrayView(entry->value) : defaultValue, bufferSize);
}

int ReadProfileInt(const QString& file, QByteArrayView section, QByteArrayView key, int defaultValue)
{
    const QList<Line> lines = readLines(file);
    const Line* entry = findEntry(lines, section, key);
    if (!entry || entry->value.isEmpty())
        return defaultValue;
    const QByteArray& v = entry->value;
    qsizetype i = 0;
    bool negative = false;
    if (v[0] == '-' || v[0] == '+') {
        negative = v[0] == '-';
        ++i;
    }
    quint32 n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10 + quint32(v[i] - '0'); // wraps like the 32-bit original
    return int(negative ? 0u - n : n);
}

bool WriteProfileString(const QString& file, QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    if (!storable(section, key, value))
        return false;
    QList<Line> lines = readLines(file);
    Line entry = parseLine(key.trimmed().toByteArray() + '=' + value.toByteArray());
    qsizetype header = findSection(lines, section);
    if (header < 0) {
        lines.append(parseLine('[' + section.trimmed().toByteArray() + ']'));
        lines.append(entry);
        return writeLines(file, lines);
    }
    const qsizetype at = findKey(lines, header, key);
    if (at >= 0) {
        lines[at] = entry;
        return writeLines(file, lines);
    }
    // After the section's last entry, so blank lines before the next section stay.
    qsizetype insertAt = header + 1;
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines[i].kind == Line::Entry)
            insertAt = i + 1;
    }
    lines.insert(insertAt, entry);
    return writeLines(file, lines);
}

bool RemoveProfileKey(const QString& file, QByteArrayView section, QByteArrayView key)
{
    QList<Line> lines = readLines(file);
    const qsizetype header = findSection(lines, section);
    const qsizetype at = header < 0 ? -1 : findKey(lines, header, key);
    if (at < 0)
        return true;
    lines.removeAt(at);
    return writeLines(file, lines);
}

bool RemoveProfileSection(const QString& file, QByteArrayView section)
{
    QList<Line> lines = readLines(file);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return true;
    lines.remove(header, sectionEnd(lines, header) - header);
    return writeLines(file, lines);
}

QList<QByteArray> ReadProfileSections(const QString& file)
{
    QList<QByteArray> names;
    for (const Line& l : readLines(file)) {
        if (l.kind == Line::Section)
            names.append(l.name);
    }
    return names;
}

QList<QByteArray> ReadProfileKeys(const QString& file, QByteArrayView section)
{
    QList<QByteArray> keys;
    const QList<Line> lines = readLines(file);
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return keys;
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines[i].kind == Line::Entry)
            keys.append(lines[i].name);
    }
    return keys;
}

} // namespace kal::platform
