#include "platform/archivebytes.h"

namespace kal::platform {

ArchiveBytes::ArchiveBytes(const QByteArray& bytes) : m_in(bytes)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ArchiveBytes::ArchiveBytes(QByteArray* out) : m_out(out)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ArchiveBytes::readData(char* data, qint64 maxSize)
{
    const qint64 size = qMin(maxSize, bytesAvailable());
    return take(data, size) ? size : -1;
}

qint64 ArchiveBytes::writeData(const char* data, qint64 size)
{
    if (!m_out)
        return -1;
    put(data, size);
    return size;
}

} // namespace kal::platform
