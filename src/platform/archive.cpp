/*
 * Turns values, strings, counts and linked objects into a byte stream and back, reporting failures
 * as ArchiveError exceptions. Storing and loading number classes and objects in one shared
 * sequence from 1, so both sides must hand out indexes in the same order. Object records recurse:
 * the archive calls an object's Serialize, which calls the archive again for its fields. Bytes
 * pass through the device or, when it is an ArchiveBytes, directly through its memory.
 */
#include "platform/archive.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/archivebytes.h"
#include "platform/codepage.h"
#include "platform/sharedreference.h"

namespace kal::platform {
namespace {

// The first 16 bits of a record tell its kind: 0 is null, 0xFFFF introduces a class not met
// before, the top bit marks a known class whose new object follows, and other numbers refer back
// to an object. 0x7FFF announces a 32-bit index with its own class bit.
constexpr quint16 kNullTag = 0x0000;
constexpr quint16 kNewClassTag = 0xFFFF;
constexpr quint16 kClassTag = 0x8000;
constexpr quint32 kBigClassTag = 0x80000000;
constexpr quint16 kBigObjectTag = 0x7FFF;
// Caps the load table, which keeps indexes well below the class bit 0x80000000.
constexpr quint32 kMaxMapCount = 0x3FFFFFFE;
// Longest class name a record may carry; anything longer is not one of ours.
constexpr quint16 kMaxClassNameLength = 64;

} // namespace

const char* ArchiveError::what() const noexcept
{
    switch (m_cause) {
    case EndOfFile: return "archive: unexpected end of file";
    case BadIndex: return "archive: bad index";
    case BadClass: return "archive: bad class";
    case BadSchema: return "archive: bad schema";
    case Generic: break;
    }
    return "archive: generic error";
}

Archive::Archive(QIODevice* device, Mode mode) : m_device(device), m_mode(mode)
{
    // The span is used only if the memory device works in the same direction as the archive. It
    // points into the device, so the device must outlive the archive's use.
    if (ArchiveBytes* bytes = ArchiveBytes::of(device); bytes && bytes->writing() == (mode == Mode::Store))
        m_span = &bytes->span();
    if (mode == Mode::Load)
        m_loaded.push_back({}); // index 0 is the null pointer
}

Archive::~Archive() = default;

Object* ReadSharedReference(Archive& ar, const ClassInfo* expected)
{
    // The flag is consumed by the next readRecord call, so it must be set immediately before the
    // read.
    ar.m_sharedRead = true;
    return ar.ReadObject(expected);
}

qint64 Archive::bytesLeft() const
{
    if (IsStoring() || !m_device)
        return -1;
    return m_device->bytesAvailable();
}

void Archive::checkLeft(qint64 size)
{
    // While storing, bytesLeft() is -1, so even a size of 0 is refused here.
    if (size < 0 || size > bytesLeft())
        throw ArchiveError(ArchiveError::EndOfFile);
}

void Archive::WriteRaw(const char* data, qint64 size)
{
    if (!IsStoring() || !m_device)
        throw ArchiveError(ArchiveError::Generic);
    if (ArchiveBytes* bytes = ArchiveBytes::of(m_device); bytes && bytes->writing() && size >= 0) {
        bytes->put(data, size);
        return;
    }
    if (m_device->write(data, size) != size)
        throw ArchiveError(ArchiveError::Generic);
}

void Archive::ReadRaw(char* data, qint64 size)
{
    if (!IsLoading() || !m_device)
        throw ArchiveError(ArchiveError::Generic);
    // An empty string or block succeeds even at the very end of the stream.
    if (size == 0)
        return;
    if (ArchiveBytes* bytes = ArchiveBytes::of(m_device)) {
        if (!bytes->take(data, size))
            throw ArchiveError(ArchiveError::EndOfFile);
        return;
    }
    if (m_device->read(data, size) != size)
        throw ArchiveError(ArchiveError::EndOfFile);
}

QByteArray Archive::ReadRaw(qint64 size)
{
    // Checked before the allocation, so a damaged length cannot request more memory than the
    // stream has bytes.
    checkLeft(size);
    QByteArray bytes(size, Qt::Uninitialized);
    ReadRaw(bytes.data(), size);
    return bytes;
}

void Archive::writeValue(quint64 v, int size)
{
    char buf[sizeof v];
    // Little-endian order puts the low bytes first, so cutting to `size` keeps the value: a qint16
    // of -2 is widened to 64 bits and still leaves FE FF.
    qToLittleEndian(v, buf);
    WriteRaw(buf, size);
}

quint64 Archive::readValue(int size)
{
    // The unread upper bytes must be zero; the caller's cast to its own type then restores the
    // sign.
    char buf[sizeof(quint64)] = {};
    ReadRaw(buf, size);
    return qFromLittleEndian<quint64>(buf);
}

Archive& Archive::operator<<(const QRect& v)
{
    return *this << qint32(v.left()) << qint32(v.top()) << qint32(v.right()) << qint32(v.bottom());
}

Archive& Archive::operator<<(const QPoint& v) { return *this << qint32(v.x()) << qint32(v.y()); }
Archive& Archive::operator<<(const QSize& v) { return *this << qint32(v.width()) << qint32(v.height()); }

Archive& Archive::operator<<(const QByteArray& v)
{
    const qint64 length = v.size();
    // Lengths up to 254 take one byte; 300 becomes FF 2C 01. 65534 already needs the 32-bit form,
    // because 0xFFFE in the 16-bit field marks a wide string.
    if (length < 0xFF) {
        *this << quint8(length);
    } else if (length < 0xFFFE) {
        *this << quint8(0xFF) << quint16(length);
    } else {
        *this << quint8(0xFF) << quint16(0xFFFF) << quint32(length);
    }
    WriteRaw(v.constData(), length);
    return *this;
}

Archive& Archive::operator>>(QRect& v)
{
    qint32 l, t, r, b;
    *this >> l >> t >> r >> b;
    v = QRect(QPoint(l, t), QPoint(r, b));
    return *this;
}

Archive& Archive::operator>>(QPoint& v)
{
    qint32 x, y;
    *this >> x >> y;
    v = QPoint(x, y);
    return *this;
}

Archive& Archive::operator>>(QSize& v)
{
    qint32 w, h;
    *this >> w >> h;
    v = QSize(w, h);
    return *this;
}

// The length prefix; a wide-string marker (0xFF, 0xFFFE) switches to 16-bit
// characters and is followed by the length again.
quint32 Archive::readStringLength(int& charSize)
{
    charSize = 1;
    quint8 b;
    *this >> b;
    if (b < 0xFF)
        return b;
    quint16 w;
    *this >> w;
    // For example, FF FE FF 05 means five 16-bit characters, thus ten bytes of text.
    if (w == 0xFFFE) {
        charSize = 2;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    quint32 dw;
    *this >> dw;
    return dw;
}

Archive& Archive::operator>>(QByteArray& v)
{
    int charSize = 1;
    const qint64 length = readStringLength(charSize);
    // The product is 64-bit, so doubling the largest 32-bit length does not overflow before
    // ReadRaw checks it.
    const QByteArray raw = ReadRaw(length * charSize);
    if (charSize == 1) {
        v = raw;
        return *this;
    }
    QString wide(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        wide[i] = QChar(qFromLittleEndian<quint16>(raw.constData() + 2 * i));
    v = toCp1251(wide);
    return *this;
}

void Archive::WriteCount(quint32 count)
{
    // 65535 itself takes the long form, since 0xFFFF is the escape value.
    if (count < 0xFFFF) {
        *this << quint16(count);
    } else {
        *this << quint16(0xFFFF) << count;
    }
}

quint32 Archive::ReadCount()
{
    return ReadCount(1);
}

quint32 Archive::ReadCount(qint64 minElementSize)
{
    quint16 w;
    *this >> w;
    quint32 count = w;
    if (w == 0xFFFF)
        *this >> count;
    // A count of 100 with a minimum of 8 needs 800 bytes left. A minimum of 0 or less switches
    // this check off.
    if (qint64(count) * qMax<qint64>(minElementSize, 0) > bytesLeft())
        throw ArchiveError(ArchiveError::EndOfFile);
    return count;
}

void Archive::writeTag(quint32 index, bool isClass)
{
    // Class 5 is written as 0x8005. Index 0x7FFF cannot use the short form: it is the escape
    // itself, and with the class bit it would read as 0xFFFF, a new class.
    if (index < kBigObjectTag) {
        *this << quint16(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << quint32(isClass ? (kBigClassTag | index) : index);
    }
}

void Archive::writeClass(const ClassInfo* cls)
{
    // Index 0 means not stored yet, which works because numbering starts at 1.
    if (const quint32 index = m_storedClasses.find(cls)) {
        writeTag(index, true);
        return;
    }
    const QByteArray name(cls->name);
    *this << kNewClassTag << cls->schema << quint16(name.size());
    WriteRaw(name.constData(), name.size());
    m_storedClasses.insert(cls, m_nextIndex++);
}

void Archive::WriteObject(const Object* object)
{
    if (!IsStoring())
        throw ArchiveError(ArchiveError::Generic);
    if (!object) {
        *this << kNullTag;
        return;
    }
    if (const quint32 index = m_storedObjects.find(object)) {
        writeTag(index, false);
        return;
    }
    const ClassInfo* cls = object->classInfo();
    if (!cls->create) // a class without a factory could never be read back
        throw ArchiveError(ArchiveError::BadClass);
    // The class takes its index before the object, and the object before its fields, so a cycle
    // ends in a back-reference. The first object gets class 1 and object 2; a second of that class
    // writes tag 0x8001 and becomes 3.
    writeClass(cls);
    m_storedObjects.insert(object, m_nextIndex++);
    // Serialize is not const in the framework's design; storing does not change the object.
    const_cast<Object*>(object)->Serialize(*this);
}

const ClassInfo* Archive::readNewClass()
{
    quint16 schema, nameLength;
    *this >> schema >> nameLength;
    const QByteArray name = ReadRaw(nameLength);
    // An overlong name is consumed but not looked up, and ends as a bad class.
    const ClassInfo* cls = nameLength <= kMaxClassNameLength ? findClass(name) : nullptr;
    if (!cls || !cls->create)
        throw ArchiveError(ArchiveError::BadClass);
    if (cls->schema != schema)
        throw ArchiveError(ArchiveError::BadSchema);
    return cls;
}

Object* Archive::ReadObject(const ClassInfo* expected) { return readRecord(expected, Accept::Any); }
Object* Archive::ReadOwnedObject(const ClassInfo* expected) { return readRecord(expected, Accept::NewOnly); }
Object* Archive::ReadReference(const ClassInfo* expected) { return readRecord(expected, Accept::ReferenceOnly); }

Object* Archive::readRecord(const ClassInfo* expected, Accept accept)
{
    // Only the record ReadSharedReference asks for is shared, not the records
    // nested in it.
    const bool shared = std::exchange(m_sharedRead, false);
    if (!IsLoading())
        throw ArchiveError(ArchiveError::Generic);

    quint16 tag;
    *this >> tag;
    quint32 index = 0;
    bool isClass = false;
    bool isNewClass = false;
    if (tag == kBigObjectTag) {
        quint32 big;
        *this >> big;
        isClass = (big & kBigClassTag) != 0;
        index = big & ~kBigClassTag;
    } else if (tag == kNewClassTag) {
        isNewClass = true;
    } else {
        isClass = (tag & kClassTag) != 0;
        index = tag & ~quint32(kClassTag);
    }

    if (!isNewClass && !isClass) {
        // Null or a back-reference to an object read before.
        if (index >= m_loaded.size() || (index != 0 && !m_loaded[index].object))
            throw ArchiveError(ArchiveError::BadIndex);
        // Index 0 yields null in all accept modes; class slots and failed objects were refused
        // above.
        Object* object = m_loaded[index].object;
        const auto kept = std::find_if(m_unclaimed.begin(), m_unclaimed.end(),
                                       [object](const auto& o) { return object && o.get() == object; });
        const bool waiting = kept != m_unclaimed.end();
        // An owner takes an object a shared reference met first; a plain
        // reference could outlive it.
        if (object && ((accept == Accept::NewOnly && !waiting) || (accept == Accept::ReferenceOnly && waiting)))
            throw ArchiveError(ArchiveError::BadIndex);
        if (object && expected && !object->isKindOf(expected))
            throw ArchiveError(ArchiveError::BadClass);
        // The owner takes the object: the archive no longer frees it.
        if (waiting && !shared) {
            // Released before the erase, which would otherwise delete the object being returned.
            kept->release();
            m_unclaimed.erase(kept);
        }
        return object;
    }

    if (accept == Accept::ReferenceOnly)
        throw ArchiveError(ArchiveError::BadIndex);
    const ClassInfo* cls = nullptr;
    if (isNewClass) {
        cls = readNewClass();
        if (m_loaded.size() >= kMaxMapCount)
            throw ArchiveError(ArchiveError::BadIndex);
        // The class fills its slot before its object does, mirroring writeClass.
        m_loaded.push_back({cls, nullptr});
    } else {
        if (index == 0 || index >= m_loaded.size() || !m_loaded[index].cls)
            throw ArchiveError(ArchiveError::BadIndex);
        cls = m_loaded[index].cls;
    }
    // Checked before creation, so an object of an unwanted class is not even constructed.
    if (expected && !cls->isDerivedFrom(expected))
        throw ArchiveError(ArchiveError::BadClass);
    if (m_loaded.size() >= kMaxMapCount)
        throw ArchiveError(ArchiveError::BadIndex);

    // A damaged stream could nest records until the stack runs out.
    if (m_depth >= kMaxObjectDepth)
        throw ArchiveError(ArchiveError::Generic);
    std::unique_ptr<Object> object(cls->create());
    if (!object)
        throw ArchiveError(ArchiveError::BadClass);
    // The object takes its index before its fields, so they may refer back to it.
    const size_t slot = m_loaded.size();
    m_loaded.push_back({nullptr, object.get()});
    // Nested records replace the schema, so the outer one is restored on both the normal and the
    // error path.
    const quint16 outerSchema = m_objectSchema;
    m_objectSchema = cls->schema;
    ++m_depth;
    try {
        object->Serialize(*this);
    } catch (...) {
        // The half-read object goes; nothing may use its slot any more.
        m_loaded[slot].object = nullptr;
        m_objectSchema = outerSchema;
        --m_depth;
        throw;
    }
    m_objectSchema = outerSchema;
    --m_depth;
    if (shared) {
        Object* kept = object.get();
        // The archive keeps ownership until an owning read claims the object. It joins the list
        // only after its fields have loaded, so an owned read of it from within those fields is
        // refused.
        m_unclaimed.push_back(std::move(object));
        return kept;
    }
    return object.release();
}

} // namespace kal::platform
