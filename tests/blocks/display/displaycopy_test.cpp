// A display block's copy (undo, the partner document's twin) carries every
// setting the block shows and keeps its own screen number and file field;
// the comparison looks at the settings the controller gets.
#include "blocks/display/display.h"
#include "common/fbdwiring.h"
#include "displayprogram.h"
#include "model/fbddoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Fills one display block with unusual settings, copies it into a second block and checks field by
// field what arrived. LayoutOf gathers a block's layout settings into one plain struct, and
// ExpectLayout holds that against kScrambled, the written-out result of Scramble. The test then
// turns to the comparison: it must stay true after a change it ignores and turn false after a
// single change to any setting in the table.
struct DisplayLayout {
    unsigned x, y, l, ratio, user, prop, lg, stime, level;
    int gmin, gmax;
    bool option, special, bar;
};

// The braces fill DisplayLayout by position, so the getters must keep the order of its fields. Two
// neighbours of the same type that are swapped still compile and only show up as wrong values.
DisplayLayout LayoutOf(const CZNTFuncDisplay& d)
{
    return {d.mfui_GetPositionX(), d.mfui_GetPositionY(), d.mfui_GetPositionL(), d.mfui_GetRatio(),
            d.mfui_GetTextDateTimeOpt(), d.mfui_GetFixedFlickerScrollOpt(), d.mfui_GetPositionLG(), d.mfui_GetStime(),
            d.mfui_GetSLevel(), d.mfui_GetGminVal(), d.mfui_GetGmaxVal(), d.mfb_GetOption(), d.mfb_GetCheckOption1(),
            d.mfb_GetCheckOption2()};
}

// EXPECT rather than ASSERT, so one run reports all the fields that differ instead of stopping at
// the first.
void ExpectLayout(const CZNTFuncDisplay& d, const DisplayLayout& e)
{
    const DisplayLayout a = LayoutOf(d);
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
    EXPECT_EQ(a.l, e.l);
    EXPECT_EQ(a.ratio, e.ratio);
    EXPECT_EQ(a.user, e.user);
    EXPECT_EQ(a.prop, e.prop);
    EXPECT_EQ(a.lg, e.lg);
    EXPECT_EQ(a.stime, e.stime);
    EXPECT_EQ(a.level, e.level);
    EXPECT_EQ(a.gmin, e.gmin);
    EXPECT_EQ(a.gmax, e.gmax);
    EXPECT_EQ(a.option, e.option);
    EXPECT_EQ(a.special, e.special);
    EXPECT_EQ(a.bar, e.bar);
}

// A layout far from every default.
void Scramble(CZNTFuncDisplay& d)
{
    d.mfui_SetPositionX(5);
    d.mfui_SetPositionY(3);
    d.mfui_SetPositionL(4);
    d.mfui_SetRatio(100);
    d.mfui_SetTextDateTimeOpt(2);
    d.mfui_SetFixedFlickerScrollOpt(1);
    d.mfui_SetPositionLG(6);
    d.mfui_SetStime(9);
    d.mfui_SetSLevel(2);
    d.mf_SetGminVal(-7);
    d.mf_SetGmaxVal(70);
    d.mf_SetOption(false);
    d.mfb_SetCheckOption1(false);
    d.mfb_SetCheckOption2(true);
}
// Must be kept in step with Scramble, in the field order of DisplayLayout: X 5, Y 3, L 4, ratio
// 100 and so on to the bar flag, true.
const DisplayLayout kScrambled{5, 3, 4, 100, 2, 1, 6, 9, 2, -7, 70, false, false, true};

} // namespace

TEST(DisplayBlockCopy, CarriesEveryShownFieldAndComparesTheSettings)
{
    CZNTProgram program = kal::test::NewDisplayProgram(1);
    ASSERT_TRUE(program);
    CFBDDoc* fbd = program.mp_Fbd.get();
    CZNTFuncDisplay* a = kal::testfakes::AddBlock(*fbd, new CZNTFuncDisplay(QPoint(40, 100), 1, fbd), 1);
    a->mf_SetWordInput('B', 4, 6);
    Scramble(*a);
    a->mfC_SetText("###");
    a->mfui_SetFlickerVal(21);
    a->mfui_SetScrollVal(22);
    a->mfui_SetPrevPosL(2);
    // Set on the source only so that the 0 expected in the copy proves that this number stays
    // behind.
    a->mfui_SetCDPNum(5);
    a->mfi_SetConnectionType(1);
    a->mf_SetOwnerMark(3);
    // The same block number: the common part compares it.
    auto owned = std::make_unique<CZNTFuncDisplay>(QPoint(40, 100), 1, fbd);
    // The copy is not passed to AddBlock; owned keeps it and frees it when the test ends.
    CZNTFuncDisplay* b = owned.get();
    b->mf_SetId(a->mfi_GetId());
    b->mf_Copy(a);
    ExpectLayout(*b, kScrambled);
    EXPECT_EQ(b->mfC_GetText(), QByteArray("###"));
    EXPECT_EQ(b->mfui_GetFlickerVal(), 21u);
    EXPECT_EQ(b->mfui_GetScrollVal(), 22u);
    EXPECT_EQ(b->mfui_GetPrevPosL(), 2u);
    EXPECT_EQ(b->mfi_GetConnectionType(), 1);
    EXPECT_EQ(b->mfs_GetWordInput()->mi_Value, 6);
    EXPECT_EQ(b->mfui_GetCDPNum(), 0u); // not copied
    EXPECT_EQ(b->mfi_GetOwnerMark(), 12);
    // Equal although the CDP numbers differ, 5 in the source and 0 in the copy.
    EXPECT_TRUE(b->mfb_IsEqual(a, 0));
    b->mfui_SetPositionL(9); // not compared
    EXPECT_TRUE(b->mfb_IsEqual(a, 0));
    // Each change picks a value other than the one the source holds, for example X 1 against 5 or
    // option true against false; an equal value would leave the blocks alike and fail the check.
    const struct {
        const char* what;
        std::function<void(CZNTFuncDisplay&)> change;
    } compared[] = {
        {"kind", [](CZNTFuncDisplay& d) { d.mfps_GetWordInput()->mi_Value = 7; }},
        {"X", [](CZNTFuncDisplay& d) { d.mfui_SetPositionX(1); }},
        {"Y", [](CZNTFuncDisplay& d) { d.mfui_SetPositionY(1); }},
        {"text", [](CZNTFuncDisplay& d) { d.mfC_SetText("##"); }},
        {"option", [](CZNTFuncDisplay& d) { d.mf_SetOption(true); }},
        {"ratio", [](CZNTFuncDisplay& d) { d.mfui_SetRatio(1); }},
        {"user option", [](CZNTFuncDisplay& d) { d.mfui_SetTextDateTimeOpt(0); }},
    };
    // A fresh copy for each entry, so exactly one setting differs. The number is set as well,
    // because a different number alone could make the comparison false and hide a setting that is
    // not compared.
    for (const auto& c : compared) {
        CZNTFuncDisplay x(QPoint(40, 100), 1, fbd);
        x.mf_SetId(a->mfi_GetId());
        x.mf_Copy(a);
        c.change(x);
        EXPECT_FALSE(x.mfb_IsEqual(a, 0)) << c.what;
    }
}
