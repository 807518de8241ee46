#pragma once
// Bytes in memory as an archive's device. Program files are read and written
// through a buffer of bytes; a QBuffer costs a device call with its own
// bookkeeping for every value. The archive reads and writes this device
// directly (a copy per value), and anyone else may use it as a plain
// sequential device. The archive's bytes and errors are the same as over a
// buffer.
#include <QByteArray>
#include <QIODevice>

#include <cstring>
#include <typeinfo>

#include "platform/archive.h"

namespace kal::platform {

class ArchiveBytes final : public QIODevice {
public:
    // Open for reading `bytes` from the start.
    explicit ArchiveBytes(const QByteArray& bytes);
    // Open for writing; written() gives what was written.
    ArchiveBytes();

    // The device as ArchiveBytes, or null when it is another kind.
    static ArchiveBytes* of(QIODevice* device)
    {
        return device && typeid(*device) == typeid(ArchiveBytes) ? static_cast<ArchiveBytes*>(device) : nullptr;
    }

    // Copies `size` bytes out; FALSE (and nothing read) when fewer are left.
    bool take(char* data, qint64 size)
    {
        if (size < 0 || size > bytesAvailable())
            return false;
        std::memcpy(data, m_span.next, size_t(size));
        m_span.next += size;
        return true;
    }

    bool writing() const { return m_writing; }
    // Appends `size` bytes; room is taken in large steps.
    void put(const char* data, qint64 size)
    {
        if (size <= 0)
            return;
        if (size > m_span.end - m_span.next)
            grow(size);
        std::memcpy(m_span.next, data, size_t(size));
        m_span.next += size;
    }
    // Makes room for `size` bytes in all at once, as when about as many
    // were written the last time; writing past it grows the room as usual.
    void reserve(qint64 size)
    {
        if (m_writing && size > m_span.end - m_data)
            setRoom(size);
    }
    // Everything written so far. Writing on afterwards leaves the returned
    // bytes as they are.
    QByteArray written();

    // What is left to read, or the room left to write; an archive over this
    // device reads and writes plain values there itself.
    ArchiveSpan& span() { return m_span; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_writing ? 0 : m_span.end - m_span.next; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void grow(qint64 size);
    void setRoom(qint64 size);

    bool m_writing = false;
    // Reading: the bytes read, with m_span over those not read yet. The span
    // is never written through while reading.
    QByteArray m_in;
    // Writing: m_out's bytes from m_data to m_span.next are written, and
    // m_span.end ends the room.
    QByteArray m_out;
    char* m_data = nullptr;
    ArchiveSpan m_span;
};

} // namespace kal::platform
