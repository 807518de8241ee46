#pragma once
// The document that objects read from an archive attach themselves to.
#include "model/doc.h"
#include "platform/archive.h"

// The archive's document when it is a program document, else null. Every
// object read asks for it, so the class record answers rather than a walk
// of the C++ type tree.
inline CZNTDoc* mfpC_ArchiveDoc(const kal::platform::Archive& ar)
{
    kal::platform::Object* doc = ar.document();
    return doc && doc->isKindOf(KAL_CLASS(CZNTDoc)) ? static_cast<CZNTDoc*>(doc) : nullptr;
}
