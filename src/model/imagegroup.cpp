/*
 * Keeps a list of drawings as one picture: stores and loads the list, tests membership and
 * computes the common frame. Both public serialize calls run through mf_Serialize, which prepares
 * the archive, and then mf_SerializeMembers, which handles the record. The two differ on loading
 * only: one creates the members, the other looks up drawings read earlier, and that decides
 * whether a failed load may delete them.
 */
#include "model/imagegroup.h"

#include "kinds/typecodes.h"
#include "model/doc.h"

using kal::platform::Archive;
using kal::platform::ArchiveError;

KAL_IMPLEMENT_SERIAL(CZNTImageGroup, CZNTDrawObj, 0)

namespace {
constexpr qint32 kImageVersion = 350;
} // namespace

bool CZNTImageGroup::mfb_IsDrawable(const CZNTDrawObj* obj)
{
    // A null is treated as type 0 and not dereferenced, so the loader can pass in whatever a read
    // returned.
    const unsigned t = obj ? obj->IsA() : 0;
    return t == TypeCode::Rect || t == TypeCode::Oval || t == TypeCode::Line || t == TypeCode::Ole;
}

void CZNTImageGroup::Serialize(Archive& ar) { mf_Serialize(ar, Members::Own); }

void CZNTImageGroup::mf_SerializeReferences(Archive& ar) { mf_Serialize(ar, Members::References); }

void CZNTImageGroup::mf_Serialize(Archive& ar, Members members)
{
    // The program the group belongs to was last written by this version.
    if (auto* doc = dynamic_cast<CZNTDoc*>(ar.document()))
        doc->mfr_ProgramData().mi_AppVersion = kImageVersion;
    ar.setWriterVersion(kImageVersion);
    // A group's record is an exchange archive of its own; what follows it is not.
    ar.setExchange(true);
    mf_SerializeMembers(ar, members);
    ar.setExchange(false);
}

void CZNTImageGroup::mf_SerializeMembers(Archive& ar, Members members)
{
    if (ar.IsStoring()) {
        ar << kImageVersion;
        ar.WriteCount(quint32(mC_Members.size()));
        for (const CZNTDrawObj* member : mC_Members)
            ar.WriteObject(member);
        return;
    }
    // The version is read to step past it; the layout below does not depend on it.
    qint32 version = 0;
    ar >> version;
    const quint32 count = ar.ReadCount();
    // Checked before the loop, so a damaged count cannot drive it: 10000 passes, 10001 throws.
    if (count > quint32(kMaxMembers))
        throw ArchiveError(ArchiveError::BadIndex);
    // Members gather here first, so a load that throws leaves mC_Members as it was.
    std::vector<CZNTDrawObj*> read;
    try {
        for (quint32 i = 0; i < count; ++i) {
            // Both reads check the class: what comes back is a drawing or null.
            auto* obj = static_cast<CZNTDrawObj*>(members == Members::Own ? ar.ReadOwnedObject(KAL_CLASS(CZNTDrawObj))
                                                                          : ar.ReadReference(KAL_CLASS(CZNTDrawObj)));
            // Noted before the kind check, so that an object of a refused kind is also freed
            // below.
            if (obj)
                read.push_back(obj);
            if (!mfb_IsDrawable(obj))
                throw ArchiveError(ArchiveError::BadClass);
        }
    } catch (...) {
        // Referenced drawings belong to the schematic; deleting them here would leave its maps
        // with dangling pointers.
        if (members == Members::Own)
            for (CZNTDrawObj* obj : read)
                delete obj;
        throw;
    }
    // A, B, C in the file become C, B, A, ahead of members already present.
    for (CZNTDrawObj* obj : read)
        mC_Members.insert(mC_Members.begin(), obj);
}

bool CZNTImageGroup::mfb_Holds(const CZNTDrawObj* obj) const
{
    if (!obj)
        return false;
    // The id alone is not enough: shapes and embedded objects are filed in separate maps, so one
    // of each may share a number.
    for (const CZNTDrawObj* m : mC_Members)
        if (m == obj || (m->mfi_GetId() == obj->mfi_GetId() && m->IsA() == obj->IsA()))
            return true;
    return false;
}

DocRect CZNTImageGroup::mfC_Bounds() const
{
    if (mC_Members.empty())
        return DocRect(0, 0, 0, 0);
    // Starts from a real member, since a zero rectangle would stretch the frame to the origin.
    // Members spanning 10 to 20 and 30 to 50 give 10 to 50.
    DocRect box = mC_Members.front()->mfC_GetRect().Normalized();
    for (const CZNTDrawObj* m : mC_Members) {
        const DocRect r = m->mfC_GetRect().Normalized();
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}
