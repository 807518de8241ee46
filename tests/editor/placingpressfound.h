#pragma once
// What a placing in flight must leave as its press found it.
#include "editor/zntview.h"
#include "model/fbddoc.h"
#include "model/programdata.h"
#include "programdump.h"

#include <gtest/gtest.h>

namespace kal::testfakes {

// What a placing in flight leaves as its press found it: the program's
// records, the numbers it hands out next, its modified mark and the undo
// store; the object pressed onto the sheet is only shown until the release.
class PlacingPressFound {
public:
    PlacingPressFound(CFBDDoc& fbd, const CZNTView& view)
        : mr_Fbd(fbd), mr_View(view), mC_Program(DumpProgram(fbd)), mC_Ids(fbd.mfr_ProgramData().mfC_NextIds()),
          mb_Modified(mfb_AnyModified()), mu_Revision(view.mfu_UndoRevision())
    {
    }
    void mf_ExpectKept() const
    {
        const ProgramDump now = DumpProgram(mr_Fbd);
        EXPECT_TRUE(now == mC_Program) << "a placing in flight put into the program "
                                       << DumpDifference(mC_Program, now);
        const ZNTNextIds ids = mr_Fbd.mfr_ProgramData().mfC_NextIds();
        EXPECT_TRUE(ids.block == mC_Ids.block && ids.userFunc == mC_Ids.userFunc && ids.object == mC_Ids.object)
            << "a placing in flight took a number";
        EXPECT_EQ(mfb_AnyModified(), mb_Modified) << "a placing in flight marked the program";
        EXPECT_EQ(mr_View.mfu_UndoRevision(), mu_Revision) << "a placing in flight touched the undo store";
    }

private:
    // Either of the program's documents marked changed.
    bool mfb_AnyModified() const
    {
        const CZNTDoc* schematic = mr_Fbd.mfpC_GetPartnerDoc();
        return mr_Fbd.IsModified() || (schematic && schematic->IsModified());
    }

    CFBDDoc& mr_Fbd;
    const CZNTView& mr_View;
    ProgramDump mC_Program;
    ZNTNextIds mC_Ids;
    bool mb_Modified;
    unsigned mu_Revision;
};

} // namespace kal::testfakes
