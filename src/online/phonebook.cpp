/*
 * Converts phone book bytes to entries and back in memory, leaving the file itself to the caller.
 * Lines and fields are split as bytes and only then decoded from code page 1251. Writing doubles
 * the quotes that splitFields later undoes, and FormatPhoneBook numbers the entries afresh by
 * position.
 */
#include "online/phonebook.h"

#include "platform/codepage.h"
#include "platform/paths.h"

namespace kal::online {
namespace {

// The fields of one line; a quoted field may hold commas and doubled quotes.
QList<QByteArray> splitFields(const QByteArray& line)
{
    QList<QByteArray> fields;
    QByteArray field;
    // `quoted` holds between the quotes, `wasQuoted` from the opening quote to the next comma
    // outside them.
    bool quoted = false, wasQuoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A doubled quote stands for one: 1,"a""b",5 gives the fields 1, a"b and 5.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field.append('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.append(c);
            }
        } else if (c == '"' && field.trimmed().isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            field.clear();
        } else if (c == ',') {
            fields << field;
            field.clear();
            wasQuoted = false;
        } else if (!wasQuoted && c != '"' && c != '\'') {
            field.append(c); // after a closing quote nothing counts up to the comma
        }
    }
    // The last field has no comma after it, so it is added here, even when empty.
    fields << field;
    return fields;
}

QByteArray csvQuoted(const QString& text)
{
    QByteArray bytes = kal::platform::toCp1251(text);
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

} // namespace

QString PhoneBookPath() { return kal::platform::baseFile(u"TelNum.csv"); }

std::vector<ZNTPhoneEntry> ParsePhoneBook(const QByteArray& content, bool* complete)
{
    std::vector<ZNTPhoneEntry> entries;
    if (complete)
        *complete = true;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Blank lines, including the empty piece after the final newline, do not count as damage.
        if (line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> fields = splitFields(line);
        if (fields.size() < 3) {
            if (complete)
                *complete = false;
            break;
        }
        // The running number must be present but is not used. The name keeps its outer spaces; the
        // number loses them.
        entries.push_back({kal::platform::fromCp1251(fields[1]), kal::platform::fromCp1251(fields[2]).trimmed()});
    }
    return entries;
}

QByteArray PhoneBookLine(int runningNumber, const ZNTPhoneEntry& entry)
{
    return QByteArray::number(runningNumber) + ',' + csvQuoted(entry.name) + ',' + csvQuoted(entry.number) + '\n';
}

QByteArray FormatPhoneBook(const std::vector<ZNTPhoneEntry>& entries)
{
    QByteArray out;
    for (size_t i = 0; i < entries.size(); ++i)
        out += PhoneBookLine(int(i) + 1, entries[i]);
    return out;
}

int FindPhoneEntry(const std::vector<ZNTPhoneEntry>& entries, const QString& name, const QString& number)
{
    // Names must match exactly, case and spaces included; the first match wins.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name && entries[i].number.trimmed() == number.trimmed())
            return int(i);
    return -1;
}

} // namespace kal::online
