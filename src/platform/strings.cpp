#include "platform/strings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

namespace kal::platform {
namespace {

// A line's id: decimal digits, at most nine of them.
std::optional<unsigned> parseId(QByteArrayView digits)
{
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    unsigned id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        id = id * 10 + unsigned(c - '0');
    }
    return id;
}

// One "id<TAB>text" table, kept as the resource's own bytes with an index of
// where each text lies; "\n" in a text stands for a line break. A text becomes
// a string only when asked for: a start asks for a few dozen of the ~1,000.
class Table {
public:
    explicit Table(const QString& resource) : m_file(resource)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        // Compiled-in resources are stored uncompressed and map in place.
        if (const uchar* mapped = m_file.map(0, m_file.size()))
            m_bytes = QByteArrayView(mapped, m_file.size());
        else
            m_bytes = m_copy = m_file.readAll();
        index();
    }

    QString text(unsigned id) const
    {
        // The last line with an id wins, as it would in a map filled in order.
        const auto after = std::upper_bound(m_entries.begin(), m_entries.end(), id,
                                            [](unsigned key, const Entry& e) { return key < e.id; });
        if (after == m_entries.begin() || std::prev(after)->id != id)
            return {};
        const Entry& found = *std::prev(after);
        QString entry = QString::fromUtf8(m_bytes.sliced(found.offset, found.length));
        if (entry.contains(u'\\'))
            entry.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        return entry;
    }

private:
    // Where a text lies in the table's bytes: twelve bytes an entry, as
    // every page of memory the start touches first costs it.
    struct Entry {
        unsigned id;
        quint32 offset;
        quint32 length;
    };

    void index()
    {
        for (qsizetype start = 0; start < m_bytes.size();) {
            qsizetype end = m_bytes.indexOf('\n', start);
            if (end < 0)
                end = m_bytes.size();
            QByteArrayView line = m_bytes.sliced(start, end - start);
            start = end + 1;
            while (line.endsWith('\r'))
                line.chop(1);
            const qsizetype tab = line.indexOf('\t');
            if (tab <= 0)
                continue;
            if (const std::optional<unsigned> id = parseId(line.first(tab)))
                m_entries.push_back({*id, quint32(line.data() + tab + 1 - m_bytes.data()), quint32(line.size() - tab - 1)});
        }
        // The tables are kept in id order; one that is not is sorted here.
        const auto byId = [](const Entry& a, const Entry& b) { return a.id < b.id; };
        if (!std::is_sorted(m_entries.begin(), m_entries.end(), byId))
            std::stable_sort(m_entries.begin(), m_entries.end(), byId);
    }

    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_bytes;
    std::vector<Entry> m_entries;
};

const Table& strings()
{
    static const Table table(QStringLiteral(":/strings/strings.tsv"));
    return table;
}

const Table& menus()
{
    static const Table table(QStringLiteral(":/strings/menu-texts.tsv"));
    return table;
}

const Table& prompts()
{
    static const Table table(QStringLiteral(":/strings/command-status-texts.tsv"));
    return table;
}

} // namespace

QString LoadString(unsigned id) { return strings().text(id); }
QString LoadMenuText(unsigned commandId) { return menus().text(commandId); }
QString LoadCommandStatusText(unsigned commandId) { return prompts().text(commandId); }

} // namespace kal::platform
