#pragma once
// A block pointer of the program file that is not its block's owner (a
// display's source) holds the block itself where the stream meets the block
// first, before the block's own entry in its map.
#include "platform/archive.h"

namespace kal::platform {

// Reads such a pointer: null, a back-reference, or a new object. A new object
// stays the archive's until an owner reads its back-reference with
// ReadOwnedObject or ReadObject; the archive frees it at its end if no owner
// does, so the caller keeps nothing of it past the load but what it copies.
// A plain ReadReference to an object no owner has taken yet is a bad index.
Object* ReadSharedReference(Archive& ar, const ClassInfo* expected = nullptr);

template <class T>
T* ReadSharedReferenceAs(Archive& ar)
{
    return static_cast<T*>(ReadSharedReference(ar, KAL_CLASS(T)));
}

} // namespace kal::platform
