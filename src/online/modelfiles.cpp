/*
 * Reads a model file into three lists, looks models up in them and writes the file back, comparing
 * text as code page 1251 bytes. Parsing fills the lists in one pass: the trimmed lines, the text
 * after each model's first quote, and the names. Command lookups use the entry texts, while an
 * update changes the lines alone, so a changed command reaches lookups only through a new reading.
 * Writing puts a freshly built header before the kept lines.
 */
#include "online/modelfiles.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>
#include <QSaveFile>

namespace kal::online {
namespace {

const QByteArray kModemSection = "[Modem]";

QByteArray text(unsigned id) { return kal::platform::toCp1251(kal::platform::LoadString(id)); }

// Blanks at the front of `s` from `at`; the index of the first other byte.
qsizetype skipBlanks(const QByteArray& s, qsizetype at)
{
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
        ++at;
    // May equal s.size() when only blanks are left, so callers test the bound before they index.
    return at;
}

// After a name's closing quote at `close`: blanks, a comma, blanks, a quote
// and the command up to its closing quote.
std::optional<QByteArray> commandAfter(const QByteArray& s, qsizetype close)
{
    qsizetype at = skipBlanks(s, close + 1);
    if (at >= s.size() || s[at] != ',')
        return std::nullopt;
    at = skipBlanks(s, at + 1);
    if (at >= s.size() || s[at] != '"')
        return std::nullopt;
    const qsizetype end = s.indexOf('"', at + 1);
    if (end < 0)
        return std::nullopt;
    // Two quotes in a row give an empty command that still counts as found; std::nullopt alone
    // marks a damaged entry.
    return s.mid(at + 1, end - at - 1);
}

} // namespace

CZNTModelFile::CZNTModelFile(ModelFileKind kind)
    : me_Kind(kind)
    , mC_Path(kal::platform::baseFile(kind == ModelFileKind::Modem ? u"Modem.ini" : u"GSM.ini"))
{
}

QByteArray CZNTModelFile::mfC_Header(ModelFileKind kind)
{
    static constexpr unsigned kModem[] = {13241, 13242, 13243, 13244, 13245, 13246, 13244, 13247, 13248, 13249, 13250, 13244};
    static constexpr unsigned kGSM[] = {13315, 13316, 13317, 13318, 13319, 13320, 13318, 13321, 13322, 13323, 13324, 13318};
    QByteArray header;
    // Both tables must keep the same length: arrays of different sizes would decay to pointers
    // here and the loop would not compile.
    for (unsigned id : kind == ModelFileKind::Modem ? kModem : kGSM)
        header += text(id).replace("%1", QByteArray::number(kCommandMax)) + '\n';
    return header + kModemSection + '\n';
}

QList<QByteArray> CZNTModelFile::mfC_DefaultLines(ModelFileKind kind)
{
    // Keep the order and number of these lines in step with mfC_DefaultNames; mfb_Write fills its
    // lists from both.
    if (kind == ModelFileKind::Modem)
        return {text(13340), text(13341), text(13342), text(13343)};
    return {text(13345), text(13344)};
}

QStringList CZNTModelFile::mfC_DefaultNames(ModelFileKind kind)
{
    QStringList names;
    for (unsigned id : kind == ModelFileKind::Modem ? QList<unsigned>{61913, 61914, 61915, 61916} : QList<unsigned>{61913, 61917})
        names << kal::platform::LoadString(id);
    return names;
}

QByteArray CZNTModelFile::mfC_DefaultContents(ModelFileKind kind)
{
    QByteArray out = mfC_Header(kind);
    for (const QByteArray& line : mfC_DefaultLines(kind))
        out += line + '\n';
    // Converted once at the end, so the pieces must carry bare line feeds; a CR LF among them
    // would get a second CR.
    return out.replace("\n", "\r\n");
}

CZNTModelFile::ReadResult CZNTModelFile::mfe_Read()
{
    QFile file(mC_Path);
    if (!file.open(QIODevice::ReadOnly)) {
        mC_Names.clear();
        mC_Entries.clear();
        mC_Lines.clear();
        return ReadResult::NotFound;
    }
    return mfe_Parse(file.readAll());
}

CZNTModelFile::ReadResult CZNTModelFile::mfe_Parse(const QByteArray& content)
{
    mC_Names.clear();
    mC_Entries.clear();
    mC_Lines.clear();
    // The CR stays on each piece until trimmed() drops it. For example, 1="A","ATZ" gives the
    // entry A","ATZ", whose first quote ends the name A, and commandAfter then returns ATZ.
    const QList<QByteArray> lines = content.split('\n');
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed() != kModemSection)
        ++i;
    if (i == lines.size())
        return ReadResult::Damaged;
    int entries = 0;
    // A final line feed leaves one empty piece that is no line of the file.
    const qsizetype end = content.endsWith('\n') ? lines.size() - 1 : lines.size();
    for (++i; i < end; ++i) {
        const QByteArray line = lines[i].trimmed();
        mC_Lines << line;
        // Blank lines stay in mC_Lines and are written back, but make no entry, so indexes into
        // the two lists can differ.
        if (line.isEmpty())
            continue;
        ++entries;
        const qsizetype equals = line.indexOf('=');
        const qsizetype open = equals < 0 ? -1 : skipBlanks(line, equals + 1);
        if (open < 0 || open >= line.size() || line[open] != '"')
            return ReadResult::Damaged;
        const QByteArray entry = line.mid(open + 1).trimmed();
        // Stored before the checks below, so that mfb_EntryDamaged can find the entry the reading
        // stopped at. Without a closing quote it has no matching name.
        mC_Entries << entry;
        const qsizetype close = entry.indexOf('"');
        if (close < 0)
            return ReadResult::Damaged;
        mC_Names << kal::platform::fromCp1251(entry.left(close).trimmed());
        if (!commandAfter(entry, close))
            return ReadResult::Damaged;
    }
    return entries == 0 ? ReadResult::NoEntries : ReadResult::Read;
}

bool CZNTModelFile::mfb_Write()
{
    if (mC_Lines.isEmpty()) {
        mC_Lines = mfC_DefaultLines(me_Kind);
        mC_Names = mfC_DefaultNames(me_Kind);
        mC_Entries.clear();
        for (const QByteArray& line : mC_Lines)
            mC_Entries << line.mid(line.indexOf('"') + 1);
    }
    QByteArray out = mfC_Header(me_Kind);
    for (const QByteArray& line : mC_Lines)
        out += line + '\n';
    // QSaveFile replaces the old file only in commit(), which also reports an earlier write error,
    // so a failed write leaves the old file whole.
    QSaveFile file(mC_Path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(out.replace("\n", "\r\n"));
    return file.commit();
}

void CZNTModelFile::mf_UpdateLine(const QString& name, const QByteArray& command)
{
    const QByteArray bytes = kal::platform::toCp1251(name);
    for (qsizetype i = 0; i < mC_Lines.size(); ++i)
        if (mC_Lines[i].contains(bytes)) {
            // The number is the line's place among the kept lines, blank ones included; parsing
            // ignores what stands before the equals sign. The command must hold no quote, as
            // reading would end it there.
            mC_Lines[i] = QByteArray::number(i + 1) + "=\"" + bytes + "\",\"" + command + '"';
            return;
        }
}

std::optional<QByteArray> CZNTModelFile::mfC_TakeCommand(const QString& name) const
{
    const QByteArray bytes = kal::platform::toCp1251(name);
    for (const QByteArray& entry : mC_Entries)
        if (entry.contains(bytes)) {
            const qsizetype close = entry.indexOf('"');
            return close < 0 ? std::nullopt : commandAfter(entry, close);
        }
    return std::nullopt;
}

bool CZNTModelFile::mfb_EntryDamaged(const QString& name) const
{
    const QByteArray bytes = kal::platform::toCp1251(name);
    // Tells a damaged entry from an unknown name, since mfC_TakeCommand gives std::nullopt for
    // both.
    for (const QByteArray& entry : mC_Entries)
        if (entry.contains(bytes))
            return !mfC_TakeCommand(name);
    return false;
}

} // namespace kal::online
