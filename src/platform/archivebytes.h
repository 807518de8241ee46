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
        std::memcpy(data, m_in.constData() + m_pos, size_t(size));
        m_pos += size;
        return true;
    }

    bool writing() const { return m_writing; }
    // Appends `size` bytes; room is taken in large steps.
    void put(const char* data, qint64 size)
    {
        if (size <= 0)
            return;
        if (size > m_room - m_used)
            grow(size);
        std::memcpy(m_data + m_used, data, size_t(size));
        m_used += size;
    }
    // Everything written so far. Writing on afterwards leaves the returned
    // bytes as they are.
    QByteArray written();

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_in.size() - m_pos; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void grow(qint64 size);

    QByteArray m_in;
    qint64 m_pos = 0;
    bool m_writing = false;
    // m_out holds m_room bytes at m_data, of which m_used are written.
    QByteArray m_out;
    char* m_data = nullptr;
    qint64 m_room = 0;
    qint64 m_used = 0;
};

} // namespace kal::platform
