// The guard around an edit decides what the undo stores of the program keep:
// the step the edit left, nothing when it changed the program without one,
// and what they held when the edit changed nothing.
#include "fakes.h"

#include "model/editguard.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Edit {
    const char* name;
    std::function<void(FakeProgram&, FakeView& sheet, FakeView& picture)> run;
    ZNTEditDecision decision;
    // The steps the sheet's and the picture's stores hold after it.
    unsigned sheetStep, pictureStep;
};

} // namespace

TEST(EditGuard, KeepsTheEditsStepEmptiesWhatItCannotUndoDropsAStepThatChangedNothing)
{
    // Before every edit the sheet's store holds step 5, the picture's 7.
    const Edit edits[] = {
        {"a step recorded with the change", [](FakeProgram& p, FakeView& sheet, FakeView&) {
             p.fbd.SetModifiedFlag();
             sheet.undoStep = 6;
         },
         ZNTEditDecision::Kept, 6, 7},
        {"a change recorded nowhere", [](FakeProgram& p, FakeView&, FakeView&) { p.fbd.SetModifiedFlag(); },
         ZNTEditDecision::Emptied, 0, 0},
        {"a change of the picture recorded nowhere", [](FakeProgram& p, FakeView&, FakeView&) { p.hmi.SetModifiedFlag(); },
         ZNTEditDecision::Emptied, 0, 0},
        {"a change whose edit emptied its own store", [](FakeProgram& p, FakeView& sheet, FakeView&) {
             sheet.mf_ClearUndoBuffer();
             p.fbd.SetModifiedFlag();
         },
         ZNTEditDecision::Emptied, 0, 0},
        {"a step recorded, then emptied, with the change", [](FakeProgram& p, FakeView& sheet, FakeView&) {
             sheet.undoStep = 6;
             p.fbd.SetModifiedFlag();
             sheet.mf_ClearUndoBuffer();
         },
         ZNTEditDecision::Emptied, 0, 0},
        {"a step recorded, nothing changed", [](FakeProgram&, FakeView&, FakeView& picture) { picture.undoStep = 8; },
         ZNTEditDecision::Dropped, 5, 0},
        {"nothing changed, a store emptied", [](FakeProgram&, FakeView& sheet, FakeView&) { sheet.mf_ClearUndoBuffer(); },
         ZNTEditDecision::Kept, 0, 7},
        {"nothing at all", [](FakeProgram&, FakeView&, FakeView&) {}, ZNTEditDecision::Kept, 5, 7},
    };
    for (const Edit& e : edits) {
        FakeProgram program;
        FakeView sheet(&program.fbd), picture(&program.hmi);
        program.fbd.mf_AddView(&sheet);
        program.hmi.mf_AddView(&picture);
        sheet.undoStep = 5;
        picture.undoStep = 7;

        const ZNTEditGuard guard(&program.hmi, {ZNTEditKind::Command, 57643});
        e.run(program, sheet, picture);
        EXPECT_EQ(guard.mf_Finish(&program.hmi), e.decision) << e.name;
        // The program keeps the decision under the edit's name.
        const std::vector<ZNTEditOutcome> kept = program.fbd.mfr_ProgramData().mC_EditOutcomes.mfC_Take();
        ASSERT_EQ(kept.size(), 1u) << e.name;
        EXPECT_EQ(kept[0].decision, e.decision) << e.name;
        EXPECT_EQ(kept[0].edit.id, 57643) << e.name;
        EXPECT_FALSE(kept[0].followed) << e.name;
        EXPECT_EQ(sheet.undoStep, e.sheetStep) << e.name;
        EXPECT_EQ(picture.undoStep, e.pictureStep) << e.name;

        program.fbd.mf_RemoveView(&sheet);
        program.hmi.mf_RemoveView(&picture);
    }
}

// An edit that closed the program leaves the stores of what came after it
// alone.
TEST(EditGuard, AProgramClosedByTheEditIsNotLookedAt)
{
    FakeProgram program, next;
    FakeView sheet(&program.fbd);
    program.fbd.mf_AddView(&sheet);
    sheet.undoStep = 5;
    const ZNTEditGuard guard(&program.fbd, {ZNTEditKind::Gesture, 0});
    program.fbd.SetModifiedFlag();
    EXPECT_EQ(guard.mf_Finish(&next.fbd), ZNTEditDecision::Kept);
    EXPECT_EQ(sheet.undoStep, 5u);
    program.fbd.mf_RemoveView(&sheet);
}

// An edit inside another (a drop inside the drag that carried it) that
// emptied the stores: the outer edit's emptying follows it, and says so;
// one whose inner edit kept its step says nothing of the kind.
TEST(EditGuard, AnEmptyingThatFollowsAnInnerEditsSaysSo)
{
    for (const bool innerRecords : {false, true}) {
        FakeProgram program;
        FakeView sheet(&program.fbd);
        program.fbd.mf_AddView(&sheet);
        sheet.undoStep = 5;
        const ZNTEditGuard outer(&program.fbd, {ZNTEditKind::Gesture, 0});
        {
            const ZNTEditGuard inner(&program.fbd, {ZNTEditKind::Drop, 0});
            program.fbd.SetModifiedFlag();
            if (innerRecords)
                sheet.undoStep = 6;
            EXPECT_EQ(inner.mf_Finish(&program.fbd),
                      innerRecords ? ZNTEditDecision::Kept : ZNTEditDecision::Emptied);
        }
        program.fbd.SetModifiedFlag();
        sheet.undoStep = 0;
        EXPECT_EQ(outer.mf_Finish(&program.fbd), ZNTEditDecision::Emptied);
        const std::vector<ZNTEditOutcome> kept = program.fbd.mfr_ProgramData().mC_EditOutcomes.mfC_Take();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].edit.kind, ZNTEditKind::Drop);
        EXPECT_FALSE(kept[0].followed);
        EXPECT_EQ(kept[1].edit.kind, ZNTEditKind::Gesture);
        EXPECT_EQ(kept[1].followed, !innerRecords);
        program.fbd.mf_RemoveView(&sheet);
    }
}
