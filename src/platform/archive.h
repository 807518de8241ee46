#pragma once
// The archive: reads and writes program data in the framework's byte layout
// (little-endian values, length-prefixed code page 1251 strings, counts and
// object records with one numbering of classes and objects).
//
// Loading treats the stream as outside input: every length and count is
// checked against the bytes left before anything is allocated, and any
// malformed record raises an ArchiveError instead of crashing.
#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/archiveerror.h"
#include "platform/archiveformat.h"
#include "platform/object.h"
#include "platform/writtenindex.h"

class QIODevice;

namespace kal::platform {

// Bytes in memory an archive reads or writes in place: [next, end) is what
// is left to read, or the room left to write. The device that owns them
// (ArchiveBytes) moves `next` for every read or write, whoever makes it.
struct ArchiveSpan {
    char* next = nullptr;
    char* end = nullptr;
};

class Archive {
public:
    enum class Mode { Load, Store };
    static constexpr int kMaxObjectDepth = 500;

    // The device must be open in the matching direction; the archive does not
    // own it. Loading wants a device that knows its size (a file or a buffer),
    // since lengths and counts are checked against the bytes left.
    Archive(QIODevice* device, Mode mode);
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    bool IsStoring() const { return m_mode == Mode::Store; }
    bool IsLoading() const { return m_mode == Mode::Load; }
    QIODevice* device() const { return m_device; }

    // The document that loaded objects attach themselves to.
    void setDocument(Object* document) { m_document = document; }
    Object* document() const { return m_document; }

    // The format of the records being read or written; versioned records
    // ask here, never the open program.
    void setFormat(const ArchiveFormat& format) { m_format = format; }
    const ArchiveFormat& format() const { return m_format; }
    void setVersion(int version) { m_format.version = version; }
    int version() const { return m_format.version; }
    void setWriterVersion(int version) { m_format.writerVersion = version; }
    int writerVersion() const { return m_format.writerVersion; }
    void setExchange(bool exchange) { m_format.exchange = exchange; }
    bool isExchange() const { return m_format.exchange; }
    bool hasVersion200Fields() const { return m_format.hasVersion200Fields(); }

    // Schema number of the class record of the object now being read
    // (0xFFFF outside an object).
    quint16 objectSchema() const { return m_objectSchema; }

    // Bytes not yet read (loading); -1 while storing.
    qint64 bytesLeft() const;

    // Plain values are copied straight into bytes in memory when the device
    // holds them; anything else (another device, too few bytes left) takes
    // the checked way through the device.
    Archive& operator<<(quint8 v) { return putPlain(v); }
    Archive& operator<<(quint16 v) { return putPlain(v); }
    Archive& operator<<(qint16 v) { return putPlain(v); }
    Archive& operator<<(qint32 v) { return putPlain(v); }
    Archive& operator<<(quint32 v) { return putPlain(v); }
    Archive& operator<<(float v) { return putPlain(std::bit_cast<quint32>(v)); }
    Archive& operator<<(double v) { return putPlain(std::bit_cast<quint64>(v)); }
    // RECT: left, top, right, bottom, where right and bottom are the QRect's
    // right() and bottom() exactly as stored (build it from two corners).
    Archive& operator<<(const QRect& v);
    Archive& operator<<(const QPoint& v);
    Archive& operator<<(const QSize& v);
    // A string of code page 1251 bytes with the framework's length prefix.
    Archive& operator<<(const QByteArray& v);

    Archive& operator>>(quint8& v) { return getPlain(v); }
    Archive& operator>>(quint16& v) { return getPlain(v); }
    Archive& operator>>(qint16& v) { return getPlain(v); }
    Archive& operator>>(qint32& v) { return getPlain(v); }
    Archive& operator>>(quint32& v) { return getPlain(v); }
    Archive& operator>>(float& v)
    {
        quint32 bits;
        getPlain(bits);
        v = std::bit_cast<float>(bits);
        return *this;
    }
    Archive& operator>>(double& v)
    {
        quint64 bits;
        getPlain(bits);
        v = std::bit_cast<double>(bits);
        return *this;
    }
    Archive& operator>>(QRect& v);
    Archive& operator>>(QPoint& v);
    Archive& operator>>(QSize& v);
    Archive& operator>>(QByteArray& v);

    void WriteCount(quint32 count);
    quint32 ReadCount();
    // A count of elements that take at least `minElementSize` bytes each;
    // a count the rest of the stream cannot hold is an end-of-file error.
    quint32 ReadCount(qint64 minElementSize);

    void WriteObject(const Object* object);
    // Whether the object was already written to this archive (a later
    // WriteObject then writes only a back-reference).
    bool IsStored(const Object* object) const { return m_storedObjects.find(object) != 0; }
    // Reads an object record. A new object belongs to the caller; a
    // back-reference returns the pointer already handed out. When `expected`
    // is given, an object of another class is a bad-class error. When an
    // object's fields fail to load, that object is deleted before the error
    // passes on, so its Serialize must not hand `this` to anyone else.
    // Objects nested deeper than kMaxObjectDepth are a generic error. After
    // any error the archive is not read further.
    Object* ReadObject(const ClassInfo* expected = nullptr);

    // Reads an object the caller will own: null or a new object. A
    // back-reference would give the object a second owner (freed twice), so
    // it is a bad-index error.
    Object* ReadOwnedObject(const ClassInfo* expected = nullptr);

    // Reads a pointer the caller does not own: null or a back-reference to an
    // object read before. A new object here would belong to nobody, so it is
    // a bad-index error.
    Object* ReadReference(const ClassInfo* expected = nullptr);

    template <class T>
    T* ReadObjectAs()
    {
        return static_cast<T*>(ReadObject(KAL_CLASS(T)));
    }

    template <class T>
    T* ReadOwnedObjectAs()
    {
        return static_cast<T*>(ReadOwnedObject(KAL_CLASS(T)));
    }

    template <class T>
    T* ReadReferenceAs()
    {
        return static_cast<T*>(ReadReference(KAL_CLASS(T)));
    }

    // Raw bytes, for records that are not archive values.
    void WriteRaw(const char* data, qint64 size);
    void ReadRaw(char* data, qint64 size);
    QByteArray ReadRaw(qint64 size);

private:
    friend Object* ReadSharedReference(Archive& ar, const ClassInfo* expected);

    struct LoadEntry {
        const ClassInfo* cls = nullptr;
        Object* object = nullptr;
    };

    template <class T>
    Archive& putPlain(T v)
    {
        if constexpr (std::endian::native == std::endian::little) {
            if (m_span && m_span->end - m_span->next >= qint64(sizeof(T))) {
                std::memcpy(m_span->next, &v, sizeof(T));
                m_span->next += sizeof(T);
                return *this;
            }
        }
        writeValue(quint64(v), sizeof(T));
        return *this;
    }

    template <class T>
    Archive& getPlain(T& v)
    {
        if constexpr (std::endian::native == std::endian::little) {
            if (m_span && m_span->end - m_span->next >= qint64(sizeof(T))) {
                std::memcpy(&v, m_span->next, sizeof(T));
                m_span->next += sizeof(T);
                return *this;
            }
        }
        v = T(readValue(sizeof(T)));
        return *this;
    }

    // The low `size` bytes of a value, little-endian, through the device.
    void writeValue(quint64 v, int size);
    quint64 readValue(int size);

    enum class Accept { Any, NewOnly, ReferenceOnly };
    Object* readRecord(const ClassInfo* expected, Accept accept);
    void writeTag(quint32 index, bool isClass);
    void writeClass(const ClassInfo* cls);
    const ClassInfo* readNewClass();
    quint32 readStringLength(int& charSize);
    void checkLeft(qint64 size);

    QIODevice* m_device;
    // The device's bytes when it holds them in memory and is open in the
    // archive's direction; null otherwise.
    ArchiveSpan* m_span = nullptr;
    Mode m_mode;
    Object* m_document = nullptr;
    ArchiveFormat m_format;
    quint16 m_objectSchema = 0xFFFF;
    int m_depth = 0;

    quint32 m_nextIndex = 1;
    WrittenIndex m_storedClasses;
    WrittenIndex m_storedObjects;
    std::vector<LoadEntry> m_loaded;
    // Objects a shared reference met first that no owner has claimed yet;
    // freed with the archive.
    std::vector<std::unique_ptr<Object>> m_unclaimed;
    // Set by ReadSharedReference for the one record it asks for.
    bool m_sharedRead = false;
};

} // namespace kal::platform
