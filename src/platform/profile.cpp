/*
 * Turns INI text into a list of tagged lines, answers reads from a cache of parsed files, and
 * makes changes by editing a copy of the lines and rewriting the whole file. A single value is
 * found through the hash index built at parse time, while edits and listings scan the line list.
 * Both follow the same rule: the first section of a name and the first key in it count. Parsed
 * files are shared as constant objects, so a reader can go on using one after the cache has
 * replaced it. The mutex covers the cache and the file access made through it.
 */
#include "platform/profile.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSaveFile>

#include <sys/stat.h>

#include <memory>
#include <ctime>
#include <mutex>

#include "platform/codepage.h"

namespace kal::platform {
namespace {

// A write puts out only `text`, so comments, blank lines and unknown lines survive an edit. `name`
// and `value` are derived from it and must agree with it.
struct Line {
    enum Kind { Other, Section, Entry };
    Kind kind = Other;
    QByteArray text;  // the line as it stands in the file
    QByteArray name;  // section name or key
    QByteArray value; // entry value, trimmed and unquoted
};

// Names of different length are told apart before any upper-case copy is made.
bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && toUpper1251(a) == toUpper1251(b);
}

// Removes one pair of matching outer quotes: "a b" in double quotes gives a b. A lone quote or a
// mismatched pair stays, since both ends must hold the same character and be two separate bytes.
QByteArray unquoted(const QByteArray& value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// The first '=' splits an entry, so ` Key = "a=b" ` gives the name Key and the value a=b. Text
// after a section's ']' is ignored, and a header without ']' takes the rest of the line as its
// name.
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
    // `eq <= 0` covers both a line without '=' (-1) and one with nothing before it (0). Such lines
    // stay of kind Other and keep only their text.
    if (t.startsWith(';') || eq <= 0)
        return line;
    line.kind = Line::Entry;
    line.name = t.left(eq).trimmed();
    line.value = unquoted(t.mid(eq + 1).trimmed());
    return line;
}

// A file that cannot be opened gives the same empty list as an empty file.
QList<Line> readFileLines(const QString& path)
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
        // The writer adds CR LF to each line, so a CR left here would be doubled at the next
        // write.
        if (r.endsWith('\r'))
            r.chop(1);
        lines.append(parseLine(r));
    }
    return lines;
}

// QSaveFile collects the bytes in a temporary file, and only commit() puts it in place of the old
// one. A file that had bare LF line ends comes out with CR LF.
bool writeFileLines(const QString& path, const QList<Line>& lines)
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

// A file's lines with the first section of each name and the first key of
// each name in a section found at once (names compared without case).
struct ProfileLines {
    // The hashes below hold positions in this list, so it must not change after construction.
    QList<Line> lines;
    QHash<QByteArray, qsizetype> sections;                 // upper-case name -> header line
    QHash<qsizetype, QHash<QByteArray, qsizetype>> keys;   // header line -> upper-case key -> line

    // Entries before the first header, or under a repeated one, are not indexed. With [A] x=1 x=2
    // followed by [a] y=3, looking up x in A gives 1 and y is not found.
    explicit ProfileLines(QList<Line> all) : lines(std::move(all))
    {
        qsizetype header = -1;
        bool firstOfName = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (l.kind == Line::Section) {
                header = i;
                firstOfName = !sections.contains(toUpper1251(l.name));
                if (firstOfName)
                    sections.insert(toUpper1251(l.name), i);
            } else if (l.kind == Line::Entry && header >= 0 && firstOfName) {
                QHash<QByteArray, qsizetype>& names = keys[header];
                const QByteArray key = toUpper1251(l.name);
                if (!names.contains(key))
                    names.insert(key, i);
            }
        }
    }

    // The pointer leads into `lines`, so the caller must keep the profile alive while using it.
    const Line* entry(QByteArrayView section, QByteArrayView key) const
    {
        const auto header = sections.constFind(toUpper1251(section));
        if (header == sections.cend())
            return nullptr;
        // A section without entries has a header in `sections` but no record in `keys`.
        const auto names = keys.constFind(*header);
        if (names == keys.cend())
            return nullptr;
        const auto at = names->constFind(toUpper1251(key));
        return at == names->cend() ? nullptr : &lines[*at];
    }
};

// What tells a file on disk apart from the one parsed before: a rewrite
// (which replaces the file) changes the inode, and any change the time or
// size.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // When stat fails, for whatever reason, the stamp keeps its defaults and the file counts as
    // missing.
    static FileStamp of(const QString& path)
    {
        FileStamp stamp;
        struct stat st{};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return stamp;
        stamp.exists = true;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modified = st.st_mtim;
        return stamp;
    }
    // Compares whole seconds strictly: a file changed at second 100 is older than 2 seconds from
    // second 103 on. A time in the future never counts as old.
    bool olderThan(int seconds) const
    {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return modified.tv_sec + seconds < now.tv_sec;
    }
    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// Profile files as parsed, kept until the file changes on disk or is written
// here: a catalogue reads hundreds of keys from one file, and parsing the
// file for each of them made loading it quadratic.
class ProfileCache {
public:
    std::shared_ptr<const ProfileLines> lines(const QString& path)
    {
        // The stamp is taken before the file is read. If the file changes in between, the new
        // lines are stored with the old stamp, and the next call sees the difference and parses
        // again. Taken afterwards, the stamp could hide that change.
        const FileStamp stamp = FileStamp::of(path);
        std::lock_guard guard(m_lock);
        auto it = m_files.find(path);
        // A missing file is never settled, so each read looks again and notices when it appears.
        if (it == m_files.end() || !it->settled || !(it->stamp == stamp)) {
            const bool settled = stamp.exists && stamp.olderThan(kTimeStampGrain);
            it = m_files.insert(path, Parsed{stamp, settled, parsed(stamp.exists ? readFileLines(path) : QList<Line>())});
        }
        return it->profile;
    }

    // The lock is held over the write and the cache update, so no reader sees one without the
    // other. After a failed write the entry is dropped and the next read goes to the disk.
    bool write(const QString& path, const QList<Line>& lines)
    {
        std::lock_guard guard(m_lock);
        const bool written = writeFileLines(path, lines);
        if (written) {
            const FileStamp stamp = FileStamp::of(path);
            m_files.insert(path, Parsed{stamp, stamp.olderThan(kTimeStampGrain), parsed(lines)});
        }
        else
            m_files.remove(path);
        return written;
    }

private:
    // A file changed again within the file system's time-stamp grain can keep
    // its stamp, so a file that new is parsed again on every read until it is
    // older.
    static constexpr int kTimeStampGrain = 2;
    struct Parsed {
        // Both this stamp and `settled` describe the moment of parsing; `settled` turns true only
        // through a later parse that finds the file old enough.
        FileStamp stamp;
        bool settled = false;
        std::shared_ptr<const ProfileLines> profile;
    };
    static std::shared_ptr<const ProfileLines> parsed(QList<Line> lines)
    {
        return std::make_shared<const ProfileLines>(std::move(lines));
    }
    std::mutex m_lock;
    QHash<QString, Parsed> m_files;
};

ProfileCache& cache()
{
    // Built on first use, which C++ guarantees to happen once even with several threads.
    static ProfileCache instance;
    return instance;
}

std::shared_ptr<const ProfileLines> readProfile(const QString& path)
{
    return cache().lines(path);
}

// The caller gets its own list to edit. QList shares the data until the first change, so the
// cached profile stays as it was.
QList<Line> readLines(const QString& path)
{
    return readProfile(path)->lines;
}

bool writeLines(const QString& path, const QList<Line>& lines)
{
    return cache().write(path, lines);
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

// `header` must be the index of a section line, as findSection returns it when it is not -1.
qsizetype findKey(const QList<Line>& lines, qsizetype header, QByteArrayView key)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines[i].kind == Line::Entry && sameName(lines[i].name, key))
            return i;
    }
    return -1;
}

// A line break in a name or value would add lines of its own to the file;
// a section name with ']' or a key with '=' would read back as something else.
bool storable(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    auto hasBreak = [](QByteArrayView v) { return v.contains('\r') || v.contains('\n') || v.contains('\0'); };
    if (section.trimmed().isEmpty() || hasBreak(section) || section.contains(']'))
        return false;
    // The key is tested trimmed because setEntry stores it trimmed; a leading '[' or ';' would
    // make parseLine take the line for a header or a comment.
    if (key.trimmed().isEmpty() || hasBreak(key) || key.contains('=') || key.trimmed().startsWith('[')
        || key.trimmed().startsWith(';'))
        return false;
    return !hasBreak(value);
}

// A buffer of 5 leaves room for 4 bytes, so COM10 becomes COM1. A size of 1 or less gives an empty
// result.
QByteArray cut(QByteArrayView text, int bufferSize)
{
    if (bufferSize <= 1)
        return {};
    return text.first(qMin<qsizetype>(text.size(), bufferSize - 1)).toByteArray();
}

} // namespace

// A key that is present but empty gives an empty result, not the default. The default is cut to
// the buffer as well.
QByteArray ReadProfileString(const QString& file, QByteArrayView section, QByteArrayView key,
                             QByteArrayView defaultValue, int bufferSize)
{
    const auto profile = readProfile(file);
    const Line* entry = profile->entry(section, key);
    return cut(entry ? QByteArrayView(entry->value) : defaultValue, bufferSize);
}

// Reading stops at the first non-digit: -12abc gives -12, and a lone sign gives 0.
int ProfileIntValue(QByteArrayView value, int defaultValue)
{
    if (value.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (value[0] == '-' || value[0] == '+') {
        negative = value[0] == '-';
        ++i;
    }
    quint32 n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = n * 10 + quint32(value[i] - '0'); // wraps like the 32-bit original
    // Negating while still unsigned avoids signed overflow for -2147483648.
    return int(negative ? 0u - n : n);
}

int ReadProfileInt(const QString& file, QByteArrayView section, QByteArrayView key, int defaultValue)
{
    const auto profile = readProfile(file);
    const Line* entry = profile->entry(section, key);
    return entry ? ProfileIntValue(entry->value, defaultValue) : defaultValue;
}

namespace {

// Sets one key in the lines held in memory.
void setEntry(QList<Line>& lines, QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    // Parsing the finished line gives the entry in memory the same name and value a later read of
    // the file would find.
    Line entry = parseLine(key.trimmed().toByteArray() + '=' + value.toByteArray());
    qsizetype header = findSection(lines, section);
    if (header < 0) {
        lines.append(parseLine('[' + section.trimmed().toByteArray() + ']'));
        lines.append(entry);
        return;
    }
    const qsizetype at = findKey(lines, header, key);
    if (at >= 0) {
        lines[at] = entry;
        return;
    }
    // After the section's last entry, so blank lines before the next section stay.
    qsizetype insertAt = header + 1;
    // With the header at 0, a=1 at 1, a blank line at 2 and the next header at 3, the new entry
    // goes in at 2. A section without entries gets it right below its header.
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines[i].kind == Line::Entry)
            insertAt = i + 1;
    }
    lines.insert(insertAt, entry);
}

} // namespace

bool WriteProfileString(const QString& file, QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    return WriteProfileStrings(file, section, {{key.toByteArray(), value.toByteArray()}});
}

bool WriteProfileStrings(const QString& file, QByteArrayView section, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    // Every pair is checked before the first change, so one unusable pair leaves the file
    // untouched.
    for (const auto& [key, value] : entries)
        if (!storable(section, key, value))
            return false;
    QList<Line> lines = readLines(file);
    for (const auto& [key, value] : entries)
        setEntry(lines, section, key, value);
    return writeLines(file, lines);
}

// A key or section that is not there counts as success, and the file is not rewritten.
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
    // Takes the header and all up to the next one, comments and blank lines included: a header at
    // 4 with the end at 7 removes three lines.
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

QList<QPair<QByteArray, QByteArray>> ReadProfileSection(const QString& file, QByteArrayView section)
{
    QList<QPair<QByteArray, QByteArray>> entries;
    const auto profile = readProfile(file);
    const QList<Line>& lines = profile->lines;
    const qsizetype header = findSection(lines, section);
    if (header < 0)
        return entries;
    // Holds upper-case keys to spot repeats, while the result keeps the spelling of the file.
    QSet<QByteArray> seen;
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& l = lines[i];
        if (l.kind != Line::Entry)
            continue;
        const QByteArray key = toUpper1251(l.name);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        entries.append({l.name, l.value});
    }
    return entries;
}

// Unlike ReadProfileSection, this lists a repeated key each time it occurs.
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
