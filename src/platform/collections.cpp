/*
 * Stores and loads lists of plain values through one template that handles both directions, chosen
 * by the archive's mode. The public functions only fix the element type and the element size
 * handed to ReadCount.
 */
#include "platform/collections.h"

#include <utility>

namespace kal::platform {
namespace {

template <class V>
void serializeValues(Archive& ar, QList<V>& values, qint64 elementSize)
{
    if (ar.IsStoring()) {
        ar.WriteCount(quint32(values.size()));
        // A non-const walk would allocate for an empty list.
        for (const V& v : std::as_const(values))
            ar << v;
        return;
    }
    const quint32 count = ar.ReadCount(elementSize);
    // Elements gather in a separate list, so an exception partway through leaves the caller's
    // values as they were.
    QList<V> read;
    read.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        V v{};
        ar >> v;
        read.append(v);
    }
    values = std::move(read);
}

} // namespace

void SerializeDWordArray(Archive& ar, QList<quint32>& values) { serializeValues(ar, values, 4); }
void SerializeWordArray(Archive& ar, QList<quint16>& values) { serializeValues(ar, values, 2); }
void SerializeStringArray(Archive& ar, QList<QByteArray>& values) { serializeValues(ar, values, 1); }
void SerializePointArray(Archive& ar, QList<QPoint>& values) { serializeValues(ar, values, 8); }

} // namespace kal::platform
