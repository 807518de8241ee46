/*
 * Keeps a bounded list of distinct paths in memory and exchanges it with the settings file only in
 * Load and Save, so a change by Add or Remove lasts only once Save has run.
 */
#include "platform/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace kal::platform {
namespace {

const QString kSection = QStringLiteral("Recent File List");

QString entryName(int index) { return QStringLiteral("File%1").arg(index + 1); }

} // namespace

RecentFileList::RecentFileList(int maxCount) : m_maxCount(qMax(1, maxCount)) {}

void RecentFileList::Load()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvik"), QStringLiteral("Kaldor-Soft"));
    s.beginGroup(kSection);
    m_files.clear();
    for (int i = 0; i < m_maxCount; ++i) {
        const QString path = s.value(entryName(i)).toString();
        // Gaps close up: with only File1 and File3 stored, the list has two entries.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
    s.endGroup();
}

void RecentFileList::Save() const
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvik"), QStringLiteral("Kaldor-Soft"));
    s.beginGroup(kSection);
    for (int i = 0; i < m_maxCount; ++i) {
        // Slots past the end are removed, or a shortened list would regain old entries at the next
        // Load.
        if (i < m_files.size())
            s.setValue(entryName(i), m_files[i]);
        else
            s.remove(entryName(i));
    }
    s.endGroup();
    s.sync();
}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    // Made absolute first, so a relative path matches its existing entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    m_files.removeAll(full);
    m_files.prepend(full);
    while (m_files.size() > m_maxCount)
        m_files.removeLast();
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

} // namespace kal::platform
