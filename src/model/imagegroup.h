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
    // The version word and the member list; loading puts each member at the
    // head (the order is reversed) and takes only rectangles, ovals, lines
    // and embedded objects.
    void Serialize(kal::platform::Archive& ar) override;

    // TRUE when a member has the id and type code of `obj`.
    bool mfb_Holds(const CZNTDrawObj* obj) const;
    // The union of the members' normalised rectangles.
    DocRect mfC_Bounds() const;
    // Kinds an image may hold.
    static bool mfb_IsDrawable(const CZNTDrawObj* obj);

    int mi_GroupNo = 0;
    std::vector<CZNTDrawObj*> mC_Members;
};
