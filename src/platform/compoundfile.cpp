// The one source file, with the library's calls, that speaks to libgsf:
// glib's headers must not meet Qt's (the project builds with QT_NO_KEYWORDS,
// and nothing else includes glib).
#include "platform/compoundfile.h"

#include "platform/gsfcalls.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace kal::platform {
namespace {

// Owns one GObject reference.
template <class T>
struct GRef {
    T* p = nullptr;
    explicit GRef(T* ptr = nullptr) : p(ptr) {}
    ~GRef() { if (p) gsfCalls()->g_object_unref(p); }
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
};

struct ReadLimits {
    qint64 fileSize = 0;
    qint64 total = 0;
    int depth = 0;
};

// Whether a GObject is of a type or one derived from it.
bool isA(void* object, GType type)
{
    return object && gsfCalls()->g_type_check_instance_is_a(static_cast<GTypeInstance*>(object), type);
}

// Reads the children of a storage. Every stream must fit in the file it came
// from, so a damaged directory cannot make us allocate without bound.
bool readStorage(const GsfCalls& gsf, GsfInfile* storage, CompoundFile::Node& node, ReadLimits& limits)
{
    if (++limits.depth > 64)
        return false;
    const int count = gsf.gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        GRef<GsfInput> child(gsf.gsf_infile_child_by_index(storage, i));
        if (!child.p)
            return false;
        auto entry = std::make_unique<CompoundFile::Node>();
        const char* name = gsf.gsf_input_name(child.p);
        entry->name = QString::fromUtf8(name ? name : "");
        auto* asStorage = isA(child.p, gsf.gsf_infile_get_type()) ? reinterpret_cast<GsfInfile*>(child.p) : nullptr;
        if (asStorage && gsf.gsf_infile_num_children(asStorage) >= 0) {
            entry->isStorage = true;
            if (isA(child.p, gsf.gsf_infile_msole_get_type()))
                gsf.gsf_infile_msole_get_class_id(reinterpret_cast<GsfInfileMSOle*>(child.p), entry->classId.data());
            if (!readStorage(gsf, asStorage, *entry, limits))
                return false;
        } else {
            const gsf_off_t size = gsf.gsf_input_size(child.p);
            limits.total += size;
            if (size < 0 || size > limits.fileSize || limits.total > limits.fileSize * 64)
                return false;
            entry->data.resize(qsizetype(size));
            if (size > 0
                && !gsf.gsf_input_read(child.p, size_t(size), reinterpret_cast<guint8*>(entry->data.data())))
                return false;
        }
        node.children.push_back(std::move(entry));
    }
    --limits.depth;
    return true;
}

// A storage's children are storages of the same kind: plain casts serve.
bool writeStorage(const GsfCalls& gsf, GsfOutfile* storage, const CompoundFile::Node& node)
{
    for (const auto& child : node.children) {
        const QByteArray name = child->name.toUtf8();
        GRef<GsfOutput> out(gsf.gsf_outfile_new_child(storage, name.constData(), child->isStorage));
        if (!out.p)
            return false;
        bool ok = true;
        if (child->isStorage) {
            gsf.gsf_outfile_msole_set_class_id(reinterpret_cast<GsfOutfileMSOle*>(out.p), child->classId.data());
            ok = writeStorage(gsf, reinterpret_cast<GsfOutfile*>(out.p), *child);
        } else if (!child->data.isEmpty()) {
            ok = gsf.gsf_output_write(out.p, size_t(child->data.size()),
                                      reinterpret_cast<const guint8*>(child->data.constData()));
        }
        if (!gsf.gsf_output_close(out.p) || !ok)
            return false;
    }
    return true;
}

// Entry names of the format are compared without regard to case.
bool sameEntryName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

qint64 g_failWritesAfter = -1;

QStringList splitPath(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

namespace testhooks {
void failCompoundWritesAfter(qint64 bytes) { g_failWritesAfter = bytes; }
} // namespace testhooks

bool isValidEntryName(const QString& name)
{
    if (name.isEmpty() || name.size() > 31)
        return false;
    for (QChar c : name) {
        if (c.unicode() == 0 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c == QLatin1Char('!'))
            return false;
    }
    return true;
}

CompoundFile::CompoundFile() : m_root(std::make_unique<Node>())
{
    m_root->isStorage = true;
}

CompoundFile::~CompoundFile() = default;
CompoundFile::CompoundFile(CompoundFile&&) noexcept = default;
CompoundFile& CompoundFile::operator=(CompoundFile&&) noexcept = default;

bool CompoundFile::Open(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        m_error = Error::NotFound;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = Error::ReadFailed;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = Error::ReadFailed;
        return false;
    }
    return OpenData(bytes);
}

bool CompoundFile::OpenData(const QByteArray& bytes)
{
    const GsfCalls* gsf = gsfCalls();
    if (!gsf) {
        m_error = Error::ReadFailed;
        return false;
    }
    m_error = Error::NotCompound;
    if (bytes.isEmpty())
        return false;
    GRef<GsfInput> input(gsf->gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()),
                                                   gsf_off_t(bytes.size()), FALSE));
    if (!input.p)
        return false;
    GError* err = nullptr;
    GRef<GsfInfile> infile(gsf->gsf_infile_msole_new(input.p, &err));
    if (err)
        gsf->g_error_free(err);
    if (!infile.p)
        return false;

    // Some of the library's complaints about damaged entries carry no domain.
    const guint quiet = gsf->g_log_set_handler(nullptr, GLogLevelFlags(G_LOG_LEVEL_WARNING), quietGsfLog, nullptr);
    struct Restore {
        const GsfCalls* gsf;
        guint id;
        ~Restore() { gsf->g_log_remove_handler(nullptr, id); }
    } restore{gsf, quiet};
    auto root = std::make_unique<Node>();
    root->isStorage = true;
    gsf->gsf_infile_msole_get_class_id(reinterpret_cast<GsfInfileMSOle*>(infile.p), root->classId.data());
    ReadLimits limits;
    limits.fileSize = bytes.size();
    if (!readStorage(*gsf, infile.p, *root, limits))
        return false;
    m_root = std::move(root);
    m_error = Error::None;
    return true;
}

namespace {

// The new file's data reach the disk before the rename; the rename itself is
// an entry of the folder, which is only on the disk once the folder is
// synced. Without it a power cut right after a reported save can bring back
// the old file, or none. Only a failed sync fails the save: a folder the
// user may write but not list cannot be opened for it, and a file system
// that cannot sync a folder (EINVAL) keeps its entries by other means.
bool syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const bool synced = rc == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

} // namespace

// Builds the file in memory and hands its bytes to `use(data, size)`, which
// says whether it succeeded; the bytes are gone once it returns. A save
// writes them to disk from there, without a copy of its own.
template <class Use>
bool CompoundFile::withFileBytes(Use use)
{
    const GsfCalls* gsf = gsfCalls();
    if (!gsf) {
        m_error = Error::WriteFailed;
        return false;
    }
    GRef<GsfOutput> sink(gsf->gsf_output_memory_new());
    bool ok = false;
    {
        GRef<GsfOutfile> outfile(gsf->gsf_outfile_msole_new(sink.p));
        if (outfile.p) {
            gsf->gsf_outfile_msole_set_class_id(reinterpret_cast<GsfOutfileMSOle*>(outfile.p), m_root->classId.data());
            ok = writeStorage(*gsf, outfile.p, *m_root);
            ok = gsf->gsf_output_close(reinterpret_cast<GsfOutput*>(outfile.p)) && ok;
        }
    }
    if (ok) {
        const gsf_off_t size = gsf->gsf_output_size(sink.p);
        const guint8* data = gsf->gsf_output_memory_get_bytes(reinterpret_cast<GsfOutputMemory*>(sink.p));
        ok = data && size > 0;
        m_error = ok ? Error::None : Error::WriteFailed;
        ok = ok && use(reinterpret_cast<const char*>(data), qint64(size));
    } else {
        m_error = Error::WriteFailed;
    }
    if (!gsf->gsf_output_is_closed(sink.p))
        gsf->gsf_output_close(sink.p);
    return ok;
}

QByteArray CompoundFile::SaveToData()
{
    QByteArray bytes;
    withFileBytes([&bytes](const char* data, qint64 size) {
        bytes = QByteArray(data, qsizetype(size));
        return true;
    });
    return bytes;
}

bool CompoundFile::Save(const QString& path)
{
    const bool saved = withFileBytes([this, &path](const char* data, qint64 size) {
        QSaveFile file(path);
        const qint64 toWrite = g_failWritesAfter >= 0 ? qMin<qint64>(g_failWritesAfter, size) : size;
        if (!file.open(QIODevice::WriteOnly) || file.write(data, toWrite) != size) {
            file.cancelWriting();
            m_error = Error::WriteFailed;
            return false;
        }
        if (!file.commit() || !syncFolderOf(path)) {
            m_error = Error::WriteFailed;
            return false;
        }
        return true;
    });
    if (saved)
        removeStaleCopies(path);
    return saved;
}

namespace {

// Whether `name` is `prefix` ("FILE.") and six letters or digits, as the
// temporary copy of a save is named.
bool isCopyName(const char* name, const QByteArray& prefix)
{
    constexpr size_t kSuffix = 6;
    if (std::strlen(name) != size_t(prefix.size()) + kSuffix || std::strncmp(name, prefix.constData(), prefix.size()) != 0)
        return false;
    return std::all_of(name + prefix.size(), name + prefix.size() + kSuffix, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

} // namespace

// A save killed between writing its temporary copy ("NAME.XXXXXX" beside the
// file) and renaming it leaves the copy behind; the next save of the file
// removes such copies. The folder's names are read as the system gives them:
// a pattern compiled for them on every save cost more than reading them.
void CompoundFile::removeStaleCopies(const QString& path)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    const QByteArray prefix = QFile::encodeName(target.fileName()) + '.';
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    QStringList copies;
    while (const dirent* entry = readdir(dir))
        if (isCopyName(entry->d_name, prefix))
            copies.append(folder + QLatin1Char('/') + QFile::decodeName(entry->d_name));
    closedir(dir);
    for (const QString& copy : copies)
        if (QFileInfo(copy).isFile())
            QFile::remove(copy);
}

const CompoundFile::Node* CompoundFile::find(const QString& path) const
{
    const Node* node = m_root.get();
    for (const QString& part : splitPath(path)) {
        const Node* next = nullptr;
        for (const auto& child : node->children) {
            if (sameEntryName(child->name, part)) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

CompoundFile::Node* CompoundFile::findOrCreateStorage(const QStringList& parts, bool create)
{
    Node* node = m_root.get();
    for (const QString& part : parts) {
        Node* next = nullptr;
        for (auto& child : node->children) {
            if (sameEntryName(child->name, part)) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            if (!create || !isValidEntryName(part))
                return nullptr;
            auto storage = std::make_unique<Node>();
            storage->name = part;
            storage->isStorage = true;
            next = storage.get();
            node->children.push_back(std::move(storage));
        }
        if (!next->isStorage)
            return nullptr;
        node = next;
    }
    return node;
}

bool CompoundFile::hasStream(const QString& path) const
{
    const Node* node = find(path);
    return node && !node->isStorage;
}

QByteArray CompoundFile::stream(const QString& path) const
{
    const Node* node = find(path);
    return node && !node->isStorage ? node->data : QByteArray();
}

bool CompoundFile::setStream(const QString& path, const QByteArray& data)
{
    QStringList parts = splitPath(path);
    if (parts.isEmpty() || !isValidEntryName(parts.last())) {
        m_error = Error::BadName;
        return false;
    }
    const QString name = parts.takeLast();
    Node* storage = findOrCreateStorage(parts, true);
    if (!storage) {
        m_error = Error::BadName;
        return false;
    }
    for (auto& child : storage->children) {
        if (sameEntryName(child->name, name)) {
            if (child->isStorage) {
                m_error = Error::BadName;
                return false;
            }
            child->data = data;
            return true;
        }
    }
    auto stream = std::make_unique<Node>();
    stream->name = name;
    stream->data = data;
    storage->children.push_back(std::move(stream));
    return true;
}

bool CompoundFile::createStorage(const QString& path)
{
    return findOrCreateStorage(splitPath(path), true) != nullptr;
}

bool CompoundFile::remove(const QString& path)
{
    QStringList parts = splitPath(path);
    if (parts.isEmpty())
        return false;
    const QString name = parts.takeLast();
    Node* storage = findOrCreateStorage(parts, false);
    if (!storage)
        return false;
    for (auto it = storage->children.begin(); it != storage->children.end(); ++it) {
        if (sameEntryName((*it)->name, name)) {
            storage->children.erase(it);
            return true;
        }
    }
    return false;
}

QStringList CompoundFile::entries(const QString& storagePath) const
{
    QStringList names;
    const Node* node = find(storagePath);
    if (node && node->isStorage) {
        for (const auto& child : node->children)
            names.append(child->name);
    }
    return names;
}

} // namespace kal::platform
