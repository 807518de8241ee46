#pragma once
// What every fuzz target needs before its first input: a headless Qt
// application, a base folder of its own, every class a program file can name,
// and a message service that answers without showing anything.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

namespace kal::platform {
class Object;
}

namespace kal::fuzz {

void Start();
// An object's bytes as its Serialize stores them.
QByteArray StoredBytes(kal::platform::Object& object);
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace kal::fuzz
