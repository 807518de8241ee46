// The wizard's trial run: the simulator objects and header built from the
// wizard's items, and the ids the items' devices are known by.
#include "forge/encode.h"
#include "sim/simcontrol.h"
#include "sim/simlogic.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"
#include "sim/simtimeswitch.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizfactory.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizsig.h"
#include "wizard/trial/encodewizsim.h"

#include <gtest/gtest.h>

namespace {

// Signals (kind 2001) are made directly and every other kind through the factory. The letter and
// number are set before the item enters the map, and the tests later find the item and its object
// by them.
CWizBlockItem* Item(CWizBlockItemMap& map, int kind, unsigned letter, unsigned number)
{
    CWizBlockItem* item = kind == 2001 ? new CWizSig : CreateItemOfKind(kind);
    item->SetDeviceInfo(letter, number);
    map.AddItem(item);
    return item;
}

// The cast is unchecked, so this is only for kinds whose class derives from CWizFuncItem. The
// letter is fixed at B, which leaves the number to tell a test's function items apart.
CWizFuncItem* Func(CWizBlockItemMap& map, int kind, unsigned number)
{
    return static_cast<CWizFuncItem*>(Item(map, kind, 'B', number));
}

// The id counter of keys and special relays runs on for the whole process;
// each test gives it back as it found it, so a test that runs it up to its
// end leaves the next one (or the same one repeated) ids to count.
class WizardTrialObjects : public ::testing::Test {
protected:
    void TearDown() override { kal::forge::RestoreWizIds(m_Ids); }

private:
    // Initialised when the fixture is constructed, before the test body can draw any id; TearDown
    // puts this state back.
    kal::forge::WizIdState m_Ids = kal::forge::SaveWizIds();
};

// Looks an object up by the id worked out from its device, and gives null when the run built none.
// Tests rely on that null for input signals, so a result that may be missing has to be checked
// before use.
CSimCode* Object(CEncode& encode, unsigned letter, unsigned number)
{
    CSimCodeMap* objects = nullptr;
    encode.mf_GetSimCodeInfo(objects);
    const auto it = objects->find(GetWizObjectId(letter, number));
    return it == objects->end() ? nullptr : it->second;
}

TEST_F(WizardTrialObjects, IdsByDevice)
{
    const struct {
        unsigned letter, number;
        int id;
    } cases[] = {{'A', 5, 11405}, {'B', 7, 7}, {'E', 3, 10203}, {'I', 4, 10004}, {'J', 2, 10002}, {'N', 1, 11201},
                 {'O', 2, 11002}, {'P', 3, 11003}, {0, 4, -1}, {'C', 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetWizObjectId(c.letter, c.number), c.id) << char(c.letter) << c.number;

    // K and M have no fixed base: they draw from a counter above 12000, so two devices in one
    // generation must get different ids.
    kal::forge::BeginWizGeneration();
    const int key = GetWizObjectId('K', 1);
    const int marker = GetWizObjectId('M', 1);
    EXPECT_GT(key, 12000);
    EXPECT_GT(marker, 12000);
    EXPECT_NE(key, marker);
    kal::forge::BeginWizGeneration();
    EXPECT_NE(GetWizObjectId('K', 1), key) << "a key gets a new id in the next generation";
    // The counter stops at 32767.
    for (int i = 0; i < 21000; ++i) {
        kal::forge::BeginWizGeneration();
        // Only 20767 ids lie between 12000 and 32767, so 21000 generations drawing one each run
        // past the end. From there the counter repeats 32767 instead of growing, as the check
        // after the loop confirms for another device.
        ASSERT_LE(GetWizObjectId('M', 1), 32767);
    }
    EXPECT_EQ(GetWizObjectId('K', 3), 32767);
}

TEST_F(WizardTrialObjects, CircuitBuildsWithFirstSeriesSettingsAndAWizardHeader)
{
    // Every field gets a value that differs from what the wizard's run should leave, so the header
    // checks below prove that the run replaced them: target 5 becomes controller type 0, Plant
    // becomes Wizard, and the time stamp and summer time settings go to zero.
    __UserProgramInfo program;
    program.mi_TargetPLC = 5;
    program.mC_ProgramName = "Plant";
    program.mB_TimeStamp = {1, 2, 3, 4, 5, 6};
    program.mi_SummerOn = 1;
    program.mi_SummerShift = 60;
    program.mi_SummerStartMonth = 3;
    program.mi_SummerEndMonth = 10;
    CEncode encode;
    encode.mf_EncodeSimHeader(&program);

    CWizBlockItemMap map;
    Item(map, 2001, 'I', 1);
    Item(map, 2001, 'O', 1);
    Func(map, 2003, 1)->SetValues({1});
    Func(map, 2004, 2)->SetValues({30, 40});
    Item(map, 2005, 'B', 3);
    Item(map, 2006, 'B', 4);
    Item(map, 2007, 'B', 5);
    Func(map, 2008, 6)->SetValues({0x12345});
    Item(map, 2009, 'B', 7);
    Item(map, 2010, 'B', 8);
    Item(map, 2011, 'B', 9);
    Item(map, 2012, 'B', 10);
    ASSERT_EQ(GenerateWizExecuteCode(encode, &map), 1) << encode.mfui_GetCGError();
    EXPECT_EQ(encode.mfi_GetExeCodeStatus(1), 1);

    CSimCodeHeader* header = nullptr;
    encode.mf_GetSimHeaderInfo(header);
    EXPECT_EQ(header->mi_ControllerType, 0);
    EXPECT_EQ(header->mC_Name, QByteArray("Wizard"));
    EXPECT_EQ(header->mC_Stamp, (std::array<std::uint8_t, 6>{}));
    EXPECT_EQ(header->mC_Summer.mi_On, 0);
    EXPECT_EQ(header->mC_Summer.ms_Adjust, 0);
    EXPECT_EQ(header->mC_Summer.ms_StartMonth, 0);
    EXPECT_EQ(header->mC_Summer.ms_EndMonth, 0);

    EXPECT_EQ(Object(encode, 'I', 1), nullptr) << "an input signal has no object";
    // The types mostly follow the order of the kinds, with one exception: kind 2011, here B09,
    // gives type 11305, and kinds 2005 to 2010 therefore give 11306 to 11311.
    const struct {
        unsigned letter, number, type;
    } kinds[] = {{'O', 1, 11301}, {'B', 1, 11303}, {'B', 2, 11304}, {'B', 3, 11306}, {'B', 4, 11307},
                 {'B', 5, 11308}, {'B', 6, 11309}, {'B', 7, 11310}, {'B', 8, 11311}, {'B', 9, 11305},
                 {'B', 10, 11312}};
    for (const auto& k : kinds) {
        CSimCode* o = Object(encode, k.letter, k.number);
        ASSERT_NE(o, nullptr) << char(k.letter) << k.number;
        EXPECT_EQ(o->IsA(), k.type) << char(k.letter) << k.number;
        EXPECT_EQ(o->mi_ObjectId, GetWizObjectId(k.letter, k.number));
        EXPECT_EQ(o->mC_Output.mui_Letter, k.letter);
        EXPECT_EQ(o->mC_Output.mui_Number, k.number);
    }
    auto* setReset = dynamic_cast<CSimFuncSetReset*>(Object(encode, 'B', 1));
    EXPECT_EQ(setReset->mi_Priority, 1);
    EXPECT_EQ(setReset->mi_OutputOption, 0);
    auto* delay = dynamic_cast<CSimFuncDelay*>(Object(encode, 'B', 2));
    EXPECT_EQ(delay->mi_OnDelay, 30);
    EXPECT_EQ(delay->mi_OffDelay, 40);
    // Only two values were set for the delay, yet its time unit is 2, the same as for the flicker
    // and the one-shot that were given no values at all.
    EXPECT_EQ(delay->mi_TimeUnit, 2);
    EXPECT_EQ(dynamic_cast<CSimFuncFlicker*>(Object(encode, 'B', 5))->mi_TimeUnit, 2);
    EXPECT_EQ(dynamic_cast<CSimFuncOneShot*>(Object(encode, 'B', 9))->mi_TimeUnit, 2);
    // The object's count keeps the low 16 bits: 0x12345 becomes 0x2345.
    EXPECT_EQ(dynamic_cast<CSimFuncCounter*>(Object(encode, 'B', 6))->mus_SetCount, 0x2345);
    auto* compare = dynamic_cast<CSimFuncCompare*>(Object(encode, 'B', 7));
    // A source id of -1 marks an input that nothing drives.
    EXPECT_EQ(compare->mC_A.mi_SourceId, -1);
    EXPECT_EQ(compare->mC_B.mi_SourceId, -1);
    auto* gain = dynamic_cast<CSimFuncGain*>(Object(encode, 'B', 10));
    // An untouched gain passes its input through, 1/1 with offset 0, limited to the signed 16-bit
    // range.
    EXPECT_EQ(gain->mi_Numerator, 1);
    EXPECT_EQ(gain->mi_Denominator, 1);
    EXPECT_EQ(gain->mi_Offset, 0);
    EXPECT_EQ(gain->mi_Upper, 32767);
    EXPECT_EQ(gain->mi_Lower, -32768);
    EXPECT_TRUE(setReset->mC_Set.mb_IsEmpty());
    map.DeleteAllItems();
}

TEST_F(WizardTrialObjects, RefusedItemsEndTheRun)
{
    CEncode encode;
    // Builds n rows of schedule values in one flat list, as SetValues takes them. The remainder
    // keeps the varying value within 0 to 23 whatever n is; row 50 gets 50 % 24 = 2.
    auto rows = [](int n) {
        std::vector<qint64> v;
        for (int r = 0; r < n; ++r)
            v.insert(v.end(), {0, 1, 2054, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, r % 24, 0});
        return v;
    };
    {
        CWizBlockItemMap map;
        Func(map, 2010, 1)->SetValues(rows(50));
        // Shows that the item split the flat list into 50 rows, so the object's row count below is
        // compared with a known input.
        ASSERT_EQ(static_cast<CWizRTC*>(map.FindItem('B', 1))->GetRowArray().size(), 50u);
        EXPECT_EQ(GenerateWizExecuteCode(encode, &map), 1);
        auto* rtc = dynamic_cast<CSimFuncRTC*>(Object(encode, 'B', 1));
        ASSERT_NE(rtc, nullptr);
        EXPECT_EQ(rtc->mC_Rows.size(), 50u);
        map.DeleteAllItems();
    }
    {
        CWizBlockItemMap map;
        Func(map, 2010, 1)->SetValues(rows(51));
        // The item itself accepts 51 rows. The limit of 50 is applied when the object is
        // generated, which ends the run with error 104 and status 0.
        ASSERT_EQ(static_cast<CWizRTC*>(map.FindItem('B', 1))->GetRowArray().size(), 51u);
        EXPECT_EQ(GenerateWizExecuteCode(encode, &map), 0);
        EXPECT_EQ(encode.mfui_GetCGError(), 104u);
        EXPECT_EQ(encode.mfi_GetExeCodeStatus(1), 0);
        map.DeleteAllItems();
    }
    {
        CWizBlockItemMap map;
        Item(map, 2002, 'B', 1); // no expression yet
        EXPECT_EQ(GenerateWizExecuteCode(encode, &map), 0);
        // A logic item without an expression has a code of its own, 103, distinct from the 104 for
        // too many rows.
        EXPECT_EQ(encode.mfui_GetCGError(), 103u);
        map.DeleteAllItems();
    }
    {
        CWizBlockItemMap map;
        map.AddItem(new CWizBlockItem); // a kind without an object is passed over
        // The same encoder succeeds again straight after two refused runs, so a failure does not
        // carry over.
        EXPECT_EQ(GenerateWizExecuteCode(encode, &map), 1);
        map.DeleteAllItems();
    }
}

} // namespace
