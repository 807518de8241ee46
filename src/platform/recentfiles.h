#pragma once
// The recent-file list of the File menu: the newest file first, at most
// `maxCount` entries, kept in the settings under "Recent File List" as
// "File1", "File2" ...
#include <QString>
#include <QStringList>

namespace kal::platform {

class RecentFileList {
public:
    explicit RecentFileList(int maxCount = 8);

    void Load();
    void Save() const;

    // Puts a file at the top; a file already in the list moves there.
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return m_maxCount; }
    int count() const { return int(m_files.size()); }
    QString at(int index) const { return m_files.value(index); }
    const QStringList& files() const { return m_files; }

private:
    int m_maxCount;
    QStringList m_files;
};

} // namespace kal::platform
