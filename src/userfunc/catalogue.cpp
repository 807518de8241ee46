/*
 * Keeps one section of a profile file in memory and answers numbered lookups from it. A key is a
 * stem followed by an entry number, such as Button3, and both storing and lookup pass it through
 * toUpper1251, so the two sides must stay alike. The kind chosen at construction fixes the file
 * name, the section, the count key and the name stem. Writing goes to the file first and then to
 * the values in memory.
 */
#include "userfunc/catalogue.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QFileInfo>

using namespace kal::platform;

namespace {

// Values are read whole: the library's own names are at most 17 characters,
// paths a few hundred, and nothing longer belongs to a catalogue.
constexpr int kValueBuffer = 4096;

} // namespace

CZNTUFCatalogue::CZNTUFCatalogue(Kind kind, const QString& folder)
    : mi_Kind(kind), mC_Folder(folder), mC_Path(folder + QLatin1Char('/') + mfs_FileName(kind)),
      mC_Section(kind == Library ? "Button Info" : "Exported Userfunc Info")
{
    mf_Read();
}

void CZNTUFCatalogue::mf_Read()
{
    mC_Values.clear();
    for (const auto& [key, value] : ReadProfileSection(mC_Path, mC_Section))
        mC_Values.insert(toUpper1251(key), value.left(kValueBuffer - 1));
    // A missing or negative count becomes 0, so the search loops find no entries.
    mi_Count = std::max(0, mfi_GetInt("", 0, 0));
}

QString CZNTUFCatalogue::mfs_FileName(Kind kind)
{
    return kind == Library ? QStringLiteral("UserFunc.inf") : QStringLiteral("Export_File_Info.inf");
}

QByteArray CZNTUFCatalogue::mfC_Key(const char* stem, int n) const
{
    // An empty stem selects the count key, and the number is ignored.
    if (!*stem)
        return mi_Kind == Library ? "Button Count" : "File Count";
    return QByteArray(stem) + QByteArray::number(n);
}

QByteArray CZNTUFCatalogue::mfC_GetName(int n) const
{
    return mfC_GetValue(mi_Kind == Library ? "Button" : "File Name", n);
}

QByteArray CZNTUFCatalogue::mfC_GetValue(const char* stem, int n) const
{
    return mC_Values.value(toUpper1251(mfC_Key(stem, n)));
}

// The whole number at the start of the value, as profile numbers are read.
int CZNTUFCatalogue::mfi_GetInt(const char* stem, int n, int defaultValue) const
{
    const auto it = mC_Values.constFind(toUpper1251(mfC_Key(stem, n)));
    if (it == mC_Values.cend() || it->isEmpty())
        return defaultValue;
    const QByteArray& v = *it;
    qsizetype i = 0;
    const bool negative = v[0] == '-';
    if (v[0] == '-' || v[0] == '+')
        ++i;
    // Unsigned arithmetic lets overlong numbers wrap without undefined behaviour. "12abc" gives 12
    // and "-5" gives -5, while text without leading digits gives 0, not the default.
    quint32 number = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        number = number * 10 + quint32(v[i] - '0');
    return int(negative ? 0u - number : number);
}

QString CZNTUFCatalogue::mfs_RufFile(const QString& folder, const QByteArray& name)
{
    const QString text = fromCp1251(name);
    if (!isPlainFileName(text))
        return {};
    return pathInside(folder, QString(text + QStringLiteral(".ruf")));
}

int CZNTUFCatalogue::mfi_GetIndex(const QByteArray& name) const
{
    if (!isPlainFileName(fromCp1251(name)))
        return 0;
    // Entries are numbered from 1, which leaves 0 free to mean not found; of equal names the
    // lowest number wins.
    for (int n = 1; n <= mi_Count; ++n)
        if (mfC_GetName(n) == name)
            return n;
    return 0;
}

int CZNTUFCatalogue::mfi_GetType(const QByteArray& name, const QString& rufFolder) const
{
    const QString ruf = mfs_RufFile(rufFolder, name);
    // The type is told only when the .ruf file exists and the catalogue lists the name; otherwise
    // the result is -1.
    if (ruf.isEmpty() || !QFileInfo(ruf).isFile())
        return -1;
    for (int n = 1; n <= mi_Count; ++n)
        if (mfC_GetName(n) == name)
            return mfi_GetInt("Controller Type", n, 0);
    return -1;
}

bool CZNTUFCatalogue::mfb_WriteEntry(int n, const QList<QPair<QByteArray, QByteArray>>& stemValues)
{
    QList<QPair<QByteArray, QByteArray>> entries;
    for (const auto& [stem, value] : stemValues)
        entries.append({mfC_Key(stem.constData(), n), value});
    // On failure the values in memory stay as they were.
    if (!WriteProfileStrings(mC_Path, mC_Section, entries))
        return false;
    for (const auto& [key, value] : entries)
        mC_Values.insert(toUpper1251(key), value.left(kValueBuffer - 1));
    // An empty stem among the written pairs changes the count key, so the count is derived again.
    mi_Count = std::max(0, mfi_GetInt("", 0, 0));
    return true;
}
