#include "platform/archivebytes.h"

namespace kal::platform {

ArchiveBytes::ArchiveBytes(const QByteArray& bytes) : m_in(bytes)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ArchiveBytes::ArchiveBytes() : m_writing(true)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void ArchiveBytes::grow(qint64 size)
{
    // Resizing detaches the bytes from any copy written() handed out.
    m_out.resize(qMax<qint64>(2 * (m_used + size), 4096));
    m_data = m_out.data();
    m_room = m_out.size();
}

QByteArray ArchiveBytes::written()
{
    m_out.resize(m_used);
    // The next put grows, and so copies, before it writes.
    m_room = m_used;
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
