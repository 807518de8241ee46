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

namespace kal::platform {

class ArchiveBytes final : public QIODevice {
public:
    // Open for reading `bytes` from the start.
    explicit ArchiveBytes(const QByteArray& bytes);
    // Open for writing: appends to `*out`, which must outlive the device.
    explicit ArchiveBytes(QByteArray* out);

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
        std::memcpy(data, m_in.constData() + m_pos, size_t(size));
        m_pos += size;
        return true;
    }

    // Appends `size` bytes, the room for them taken in large steps.
    void put(const char* data, qint64 size)
    {
        const qsizetype at = m_out->size();
        if (m_out->capacity() < at + size)
            m_out->reserve(qMax<qsizetype>(2 * (at + size), 4096));
        m_out->resize(at + size);
        std::memcpy(m_out->data() + at, data, size_t(size));
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_in.size() - m_pos; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QByteArray m_in;
    qint64 m_pos = 0;
    QByteArray* m_out = nullptr;
};

} // namespace kal::platform
