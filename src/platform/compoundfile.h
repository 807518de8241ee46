#pragma once
// Compound files (structured storage): a root storage holding streams and
// sub-storages. A program file keeps its archive in the root stream
// "Contents"; whatever else an opened file holds is kept as it was and
// written back when the file is saved again.
//
// The whole tree is held in memory; saving writes a temporary file in the
// target folder and renames it over the target, so a failed save leaves the
// old file as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace kal::platform {

class CompoundFile {
public:
    enum class Error { None, NotFound, NotCompound, ReadFailed, WriteFailed, BadName };

    struct Node {
        QString name;
        bool isStorage = false;
        QByteArray data;                         // streams
        std::array<quint8, 16> classId{};        // storages
        std::vector<std::unique_ptr<Node>> children; // storages
    };

    CompoundFile();
    ~CompoundFile();
    CompoundFile(CompoundFile&&) noexcept;
    CompoundFile& operator=(CompoundFile&&) noexcept;

    // Replaces this tree by the file's; false (and the tree unchanged) when
    // the file cannot be read or is not a compound file.
    bool Open(const QString& path);
    bool OpenData(const QByteArray& bytes);

    bool Save(const QString& path);
    QByteArray SaveToData();

    Error lastError() const { return m_error; }

    // Entries by path, storages separated by '/': "Contents", "ObjectPool/_1/Ole".
    // Names compare without regard to case, as the format has it.
    bool hasStream(const QString& path) const;
    QByteArray stream(const QString& path) const;
    // Creates the stream (and its storages) or replaces its data.
    bool setStream(const QString& path, const QByteArray& data);
    bool createStorage(const QString& path);
    bool remove(const QString& path);
    // Names of the entries of a storage ("" for the root), in the order read or added.
    QStringList entries(const QString& storagePath = QString()) const;

    Node& root() { return *m_root; }
    const Node& root() const { return *m_root; }

private:
    template <class Use>
    bool withFileBytes(Use use);
    static void removeStaleCopies(const QString& path);
    const Node* find(const QString& path) const;
    Node* findOrCreateStorage(const QStringList& parts, bool create);

    std::unique_ptr<Node> m_root;
    Error m_error = Error::None;
};

// Names the compound format can hold: 1..31 characters, none of '/', '\\',
// ':' or '!' and no NUL.
bool isValidEntryName(const QString& name);

namespace testhooks {
// Makes every save stop after this many bytes, as a full disk would (-1: off).
void failCompoundWritesAfter(qint64 bytes);
} // namespace testhooks

} // namespace kal::platform
