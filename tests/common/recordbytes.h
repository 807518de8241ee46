// Helpers for record tests: an object's program-file record stored to bytes
// and loaded back (in the open program's format unless a test gives one),
// little-endian words written out by hand, and the program's file version
// set for the length of a scope.
#pragma once

#include "appstate/zntapp.h"
#include "platform/archive.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <initializer_list>

namespace kal::test {

class FileVersion {
public:
    explicit FileVersion(int version) { theApp().mi_FileVersion = version; }
    ~FileVersion() { theApp().mi_FileVersion = 350; }
};

// The open program's format, as an exchange archive when `exchange` is set.
inline kal::platform::ArchiveFormat programFormat(bool exchange = false)
{
    kal::platform::ArchiveFormat format = theApp().mfo_ProgramFormat();
    format.exchange = exchange;
    return format;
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
