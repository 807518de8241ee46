#pragma once
// An image: rectangles, ovals, lines and embedded objects of the schematic
// that are selected, framed and moved as one picture. The group refers to
// its members; the schematic document owns them.
#include "model/drawobj.h"

#include <vector>

class CZNTImageGroup : public CZNTDrawObj {
    KAL_DECLARE_SERIAL(CZNTImageGroup)
public:
    // Most members an image file or a program's group may hold.
    static constexpr int kMaxMembers = 10000;

    CZNTImageGroup() = default;

    unsigned IsA() const override { return 509; }
    // The version word and the member list of an image file; loading puts
    // each member at the head (the order is reversed) and takes only
    // rectangles, ovals, lines and embedded objects. In an image file each
    // member is an object of its own, handed on to whoever takes the group;
    // a damaged file frees what was read of it.
    void Serialize(kal::platform::Archive& ar) override;
    // The same record in a program file, where the members are drawings the
    // schematic stored before its images: loading takes only objects read
    // already, never new ones (those would belong to nobody).
    void mf_SerializeReferences(kal::platform::Archive& ar);

    // TRUE when a member has the id and type code of `obj`.
    bool mfb_Holds(const CZNTDrawObj* obj) const;
    // The union of the members' normalised rectangles.
    DocRect mfC_Bounds() const;
    // Kinds an image may hold.
    static bool mfb_IsDrawable(const CZNTDrawObj* obj);

    int mi_GroupNo = 0;
    std::vector<CZNTDrawObj*> mC_Members;

private:
    enum class Members { Own, References };
    void mf_Serialize(kal::platform::Archive& ar, Members members);
    void mf_SerializeMembers(kal::platform::Archive& ar, Members members);
};
