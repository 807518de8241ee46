#include "platform/strings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <mutex>

namespace kal::platform {
namespace {

// Reads one "id<TAB>text" table; "\n" in the text stands for a line break.
// The tables are read at every start: the bytes are read where the resource
// keeps them, and only the texts become strings.
QHash<unsigned, QString> readTable(const QString& resource)
{
    QHash<unsigned, QString> table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QByteArray copy;
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        copy = file.readAll();
    const QByteArrayView bytes = mapped ? QByteArrayView(mapped, file.size()) : QByteArrayView(copy);
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        while (line.endsWith('\r'))
            line.chop(1);
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const unsigned id = QByteArray::fromRawData(line.data(), tab).toUInt(&ok);
        if (!ok)
            continue;
        QString entry = QString::fromUtf8(line.sliced(tab + 1));
        if (entry.contains(u'\\'))
            entry.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        table.insert(id, entry);
    }
    return table;
}

struct Tables {
    QHash<unsigned, QString> strings;
    QHash<unsigned, QString> menus;
    QHash<unsigned, QString> prompts;
};

const Tables& tables()
{
    static const Tables loaded = [] {
        Tables t;
        t.strings = readTable(QStringLiteral(":/strings/strings.tsv"));
        t.menus = readTable(QStringLiteral(":/strings/menu-texts.tsv"));
        t.prompts = readTable(QStringLiteral(":/strings/command-status-texts.tsv"));
        return t;
    }();
    return loaded;
}

} // namespace

QString LoadString(unsigned id) { return tables().strings.value(id); }
QString LoadMenuText(unsigned commandId) { return tables().menus.value(commandId); }
QString LoadCommandStatusText(unsigned commandId) { return tables().prompts.value(commandId); }

} // namespace kal::platform
