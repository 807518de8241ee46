#pragma once
// The undo guard's decision of every edit, read: an edit that empties the
// program's undo stores, or whose step is dropped, must be one of the few
// that do so on purpose, each for its reason. Any other is an edit that
// forgot to record its step (or recorded one for nothing).
#include "appstate/commandids.h"
#include "editor/viewgesture.h"
#include "editor/zntview.h"
#include "model/doc.h"
#include "model/editguard.h"
#include "model/programdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace kal::testfakes {

// The bit a gesture's id has for kind `Kind`.
template <class Kind, size_t I = 0>
constexpr int GestureBit()
{
    if constexpr (std::is_same_v<std::variant_alternative_t<I, ZNTViewGesture>, Kind>)
        return 1 << I;
    else
        return GestureBit<Kind, I + 1>();
}

// An edit that empties the stores on purpose, and why.
struct EmptyingOnPurpose {
    ZNTEditKind kind;
    bool (*matches)(int id);
    const char* why;
};

inline constexpr EmptyingOnPurpose kEmptyingsOnPurpose[] = {
        {ZNTEditKind::Drop, [](int) { return true; }, "every drop empties the store of the window it lands in"},
        {ZNTEditKind::Dialog, [](int) { return true; },
         "a dialog changes values, and the store takes back only moves, additions and deletions"},
        {ZNTEditKind::Gesture, [](int id) { return (id & GestureBit<ZNTSelectionMove>()) != 0; },
         "a move its block refuses, or whose selection begins with a wire, records no step"},
        {ZNTEditKind::Gesture, [](int id) { return (id & GestureBit<ZNTFrameDrag>()) != 0; },
         "the store cannot take back the size of a sheet's frame"},
        {ZNTEditKind::Command, [](int id) { return CZNTView::mfi_PaletteIdOfInsertCommand(id) != 0; },
         "an insert-function command may change a block's function, which the store cannot take back"},
        {ZNTEditKind::Command, [](int id) { return id == kal::app::cmd::ExportImage; },
         "an image group filed into the program, which the store cannot take back"},
        {ZNTEditKind::Command, [](int id) { return id == kal::app::cmd::EditDelete; },
         "deleting a user function takes its sheet, which the store cannot give back"},
};

inline const char* EditKindName(ZNTEditKind kind)
{
    switch (kind) {
    case ZNTEditKind::Command: return "command";
    case ZNTEditKind::Gesture: return "gesture";
    case ZNTEditKind::Dialog: return "dialog";
    case ZNTEditKind::Drop: return "drop";
    }
    return "?";
}

inline bool EmptiesOnPurpose(const ZNTEditName& edit)
{
    return std::any_of(std::begin(kEmptyingsOnPurpose), std::end(kEmptyingsOnPurpose),
                       [&](const EmptyingOnPurpose& e) { return e.kind == edit.kind && e.matches(edit.id); });
}

// Takes the decisions `doc`'s program kept since the last look and fails
// on an emptying or a dropped step that is not on purpose. An emptying that
// only follows one inside the same edit is that one's.
inline void ExpectEditDecisionsOnPurpose(CZNTDoc& doc)
{
    for (const ZNTEditOutcome& o : doc.mfr_ProgramData().mC_EditOutcomes.mfC_Take()) {
        if (o.decision == ZNTEditDecision::Kept || o.followed)
            continue;
        const bool emptied = o.decision == ZNTEditDecision::Emptied;
        if (emptied && EmptiesOnPurpose(o.edit))
            continue;
        ADD_FAILURE() << "the " << EditKindName(o.edit.kind) << ' ' << o.edit.id << ' '
                      << (emptied ? "emptied the undo stores: it changed the program and recorded no step"
                                  : "recorded a step that changed nothing, which was dropped");
    }
}

} // namespace kal::testfakes
