#include "platform/strings.h"

#include <QFile>
#include <QHash>
#include <mutex>

namespace kal::platform {
namespace {

// Reads one "id<TAB>text" table; "\n" in the text stands for a line break.
// The table is read whole and cut into lines in place: it is read at start.
QHash<unsigned, QString> readTable(const QString& resource)
{
    QHash<unsigned, QString> table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString text = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        while (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const unsigned id = line.left(tab).toUInt(&ok);
        if (!ok)
            continue;
        QString entry = line.mid(tab + 1).toString();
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
