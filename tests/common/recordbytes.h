// Helpers for record tests: an object's program-file record stored to bytes
// and loaded back (in the current format unless a test gives one),
// little-endian words written out by hand, and the file version they use
// set for the length of a scope.
#pragma once

#include "platform/archive.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <initializer_list>

namespace kal::test {

// The file version the helpers store and load in: the current one unless a
// test sets another for a scope.
inline int& recordFileVersion()
{
    static int version = 350;
    return version;
}

class FileVersion {
public:
    explicit FileVersion(int version) { recordFileVersion() = version; }
    ~FileVersion() { recordFileVersion() = 350; }
};

// The format records are stored and loaded in, as an exchange archive when
// `exchange` is set.
inline kal::platform::ArchiveFormat programFormat(bool exchange = false)
{
    return {recordFileVersion(), 350, exchange};
}

inline QByteArray store(kal::platform::Object& object, const kal::platform::ArchiveFormat& format = programFormat())
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        ar.setFormat(format);
        object.Serialize(ar);
    }
    return buffer.data();
}

// Loads the record and expects it to use every byte.
inline void load(kal::platform::Object& object, const QByteArray& bytes,
                 const kal::platform::ArchiveFormat& format = programFormat())
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    ar.setFormat(format);
    object.Serialize(ar);
    EXPECT_EQ(ar.bytesLeft(), 0);
}

// A short string as records store it: its length in one byte, then its bytes.
inline QByteArray str(const QByteArray& text) { return char(text.size()) + text; }

inline QByteArray words(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (qint32 v : values) {
        char le[4];
        qToLittleEndian(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

} // namespace kal::test
