/*
 * Backs an archive with bytes in memory by moving one span across them. Reading walks the span
 * over the input; writing fills a buffer that is enlarged whenever the span runs out of room,
 * until written() trims it to what was used and hands it out.
 */
#include "platform/archivebytes.h"

namespace kal::platform {

ArchiveBytes::ArchiveBytes(const QByteArray& bytes) : m_in(bytes)
{
    m_span.next = const_cast<char*>(m_in.constData());
    m_span.end = m_span.next + m_in.size();
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ArchiveBytes::ArchiveBytes() : m_writing(true)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void ArchiveBytes::grow(qint64 size)
{
    // With 4096 bytes used and 4 more wanted, the room becomes 8200.
    setRoom(qMax<qint64>(2 * (m_span.next - m_data + size), 4096));
}

void ArchiveBytes::setRoom(qint64 size)
{
    // Kept as an offset because the resize may move the bytes.
    const qint64 used = m_span.next - m_data;
    // Resizing detaches the bytes from any copy written() handed out.
    m_out.resize(size);
    m_data = m_out.data();
    m_span.next = m_data + used;
    m_span.end = m_data + m_out.size();
}

QByteArray ArchiveBytes::written()
{
    m_out.resize(m_span.next - m_data);
    // The next put grows, and so copies, before it writes.
    m_span.end = m_span.next;
    return m_out;
}

qint64 ArchiveBytes::readData(char* data, qint64 maxSize)
{
    const qint64 size = qMin(maxSize, bytesAvailable());
    return take(data, size) ? size : -1;
}

qint64 ArchiveBytes::writeData(const char* data, qint64 size)
{
    if (!m_writing)
        return -1;
    put(data, size);
    return size;
}

} // namespace kal::platform
