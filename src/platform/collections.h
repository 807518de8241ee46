#pragma once
// The framework's array and list records: a count, then the elements.
// Loading an array replaces its contents; loading an object list appends, as
// the framework's list does. Object containers hold pointers they do not own,
// but what is read into them has no other owner: a back-reference in an
// object array is a bad-index error.
#include <QList>

#include <utility>

#include "platform/archive.h"

namespace kal::platform {

void SerializeDWordArray(Archive& ar, QList<quint32>& values);
void SerializeWordArray(Archive& ar, QList<quint16>& values);
void SerializeStringArray(Archive& ar, QList<QByteArray>& values);
void SerializePointArray(Archive& ar, QList<QPoint>& values);

template <class T>
void SerializeObjectArray(Archive& ar, QList<T*>& objects, bool append = false)
{
    if (ar.IsStoring()) {
        ar.WriteCount(quint32(objects.size()));
        for (const T* o : std::as_const(objects))
            ar.WriteObject(o);
        return;
    }
    if (!append)
        objects.clear();
    quint32 count = ar.ReadCount(2); // every record has at least a WORD tag
    objects.reserve(objects.size() + qsizetype(count));
    while (count--)
        objects.append(ar.template ReadOwnedObjectAs<T>());
}

template <class T>
void SerializeObjectList(Archive& ar, QList<T*>& objects)
{
    SerializeObjectArray(ar, objects, true);
}

} // namespace kal::platform
