// The wizard's trial run builds simulator objects from items wired to one
// another in a program: each input names the item that drives it, each kind
// takes its settings, and a run starts clean and keeps what it built when an
// item is refused.
#include "blocks/analog/gain.h"
#include "common/fbdwiring.h"
#include "forge/encode.h"
#include "sim/simcontrol.h"
#include "sim/simlogic.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfactory.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"
#include "wizard/trial/encodewizsim.h"

#include <gtest/gtest.h>

namespace {

// Fixture for items wired in a real document. Signal and Item create items and put them in the
// map, Link connects them, and after GenerateWizExecuteCode the tests fetch the objects with Built
// or BuiltAs and compare each input with ExpectDriver.
class WizardTrialWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model classes are registered before the program is created, since creating it builds
        // model objects.
        RegisterModelClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 0);
        encode.mui_CGError = 0;
    }
    void TearDown() override
    {
        items.DeleteAllItems();
        encode.mui_CGError = 0;
    }
    CWizSig* Signal(unsigned code, unsigned number, bool analog = false)
    {
        auto* sig = new CWizSig;
        sig->SetDeviceInfo(code, number);
        sig->InitNewItem(program.mp_Fbd.get());
        if (analog)
            sig->SetOutputPinKind(CWizPin::WordOut);
        items.AddItem(sig);
        return sig;
    }
    template <class T> T* Item(int kind)
    {
        CWizBlockItem* item = CreateItemOfKind(kind);
        // The item gets the map and the document before it is initialised and added. No device
        // number is passed in, so tests read it back from the item. If the kind does not match T,
        // the item stays in the map, the test is marked as failed and null is returned.
        item->SetIdMap(&items);
        item->InitNewItem(program.mp_Fbd.get());
        items.AddItem(item);
        auto* typed = dynamic_cast<T*>(item);
        EXPECT_NE(typed, nullptr) << kind;
        return typed;
    }
    static void Link(CWizBlockItem* from, CWizBlockItem* to, int toPin)
    {
        // A fatal assertion leaves only this helper, so the test continues after a failed link and
        // the driver checks further down fail as well.
        ASSERT_TRUE(to->Connect(toPin, from, from->GetOutputPinIndex())) << "pin " << toPin;
    }
    CSimCode* Built(const CWizBlockItem* item)
    {
        CSimCodeMap* objects = nullptr;
        encode.mf_GetSimCodeInfo(objects);
        const auto it = objects->find(GetWizObjectId(item->GetDeviceCode(), item->GetDeviceNumber()));
        return it == objects->end() ? nullptr : it->second;
    }
    template <class T> T* BuiltAs(const CWizBlockItem* item)
    {
        auto* typed = dynamic_cast<T*>(Built(item));
        EXPECT_NE(typed, nullptr) << char(item->GetDeviceCode()) << item->GetDeviceNumber();
        return typed;
    }
    // An input names its driver twice, by letter and number and by object id. Both are checked,
    // because either could be wrong while the other is right.
    static void ExpectDriver(const CSimDevice& device, const CWizBlockItem* driver)
    {
        EXPECT_EQ(device.mui_Letter, driver->GetDeviceCode());
        EXPECT_EQ(device.mui_Number, driver->GetDeviceNumber());
        EXPECT_EQ(device.mi_SourceId, GetWizObjectId(driver->GetDeviceCode(), driver->GetDeviceNumber()));
    }

    // Declared ahead of the items that are initialised with its document, so it is destroyed after
    // them.
    CZNTProgram program;
    CWizBlockItemMap items;
    CEncode encode;
};

} // namespace

TEST_F(WizardTrialWiring, WiredCircuitGivesEachKindItsInputsAndSettings)
{
    CWizSig* i1 = Signal('I', 1);
    CWizSig* i2 = Signal('I', 2);
    CWizSig* i3 = Signal('I', 3);
    CWizSig* i4 = Signal('I', 4);
    auto* logic = Item<CWizBool>(2002);
    // The numbers 0 to 3 in the expression match the input pins wired below, I01 and I02 forming
    // the first product and I03 and I04 the second.
    logic->SetLogicalExp("4=0*1+2*3"); // answers whether the expression is empty
    Link(i1, logic, 0);
    Link(i2, logic, 1);
    Link(i3, logic, 2);
    Link(i4, logic, 3);
    auto* oneShot = Item<CWizOneShot>(2011);
    oneShot->SetValues({25, 1});
    Link(logic, oneShot, 0);
    // I02 drives two items, pin 1 of the logic and the reset of the one-shot, so each has to name
    // it independently.
    Link(i2, oneShot, 1);
    auto* pulse = Item<CWizSwitch>(2005);
    pulse->SetValues({2});
    Link(oneShot, pulse, 0);
    auto* flicker = Item<CWizFlicker>(2007);
    // The order is on time, off time, mode and limit. All four differ, so two settings swapped on
    // the way would show in the checks below.
    flicker->SetValues({11, 12, 1, 5});
    Link(pulse, flicker, 0);
    auto* compare = Item<CWizCompare>(2009);
    compare->SetValues({0, 0, 100, 0, 0, 50, 4});
    Link(flicker, compare, 0);
    CWizSig* o1 = Signal('O', 1);
    Link(compare, o1, 0);

    ASSERT_EQ(GenerateWizExecuteCode(encode, &items), 1);
    EXPECT_EQ(encode.mfui_GetCGError(), 0u);

    auto* b = BuiltAs<CSimFuncBool>(logic);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->IsA(), 11302u);
    EXPECT_EQ(b->mC_Expression, QByteArray("4=0*1+2*3"));
    // Listed in pin order: input k of the object must name the signal linked to pin k.
    const CWizBlockItem* inputs[4] = {i1, i2, i3, i4};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ExpectDriver(b->mC_In[k], inputs[k]);
    }
    auto* s = BuiltAs<CSimFuncOneShot>(oneShot);
    ASSERT_NE(s, nullptr);
    ExpectDriver(s->mC_In, logic);
    ExpectDriver(s->mC_Reset, i2);
    EXPECT_EQ(s->mi_Time, 25);
    EXPECT_EQ(s->mi_ClearOption, 1);
    auto* p = BuiltAs<CSimFuncPulse>(pulse);
    ASSERT_NE(p, nullptr);
    ExpectDriver(p->mC_In, oneShot);
    EXPECT_EQ(p->mui_Mode, 2u);
    auto* f = BuiltAs<CSimFuncFlicker>(flicker);
    ASSERT_NE(f, nullptr);
    ExpectDriver(f->mC_In, pulse);
    EXPECT_EQ(f->mi_OnTime, 11);
    EXPECT_EQ(f->mi_OffTime, 12);
    EXPECT_EQ(f->mi_Mode, 1);
    EXPECT_EQ(f->mi_Limit, 5);
    auto* c = BuiltAs<CSimFuncCompare>(compare);
    ASSERT_NE(c, nullptr);
    ExpectDriver(c->mC_Enable, flicker);
    EXPECT_EQ(c->mi_Operator, 4);
    auto* out = BuiltAs<CSimSig>(o1);
    ASSERT_NE(out, nullptr);
    ExpectDriver(out->mC_Source, compare);
}

TEST_F(WizardTrialWiring, GainTakesTheAnalogInputOfItsBlock)
{
    CFBDDoc& doc = *program.mp_Fbd;
    CZNTSig* analog = kal::testfakes::PutInputSignal(doc, 3, "ANALOG INPUT DC");
    auto* gainBlock = kal::testfakes::AddBlock(doc, new CZNTFuncGain(QPoint(200, 100), 5, &doc), 5);
    const int wordIn = kal::testfakes::PinOfType(gainBlock, PIN_WORD_IN);
    ASSERT_EQ(wordIn, 1);
    kal::testfakes::AddWire(doc, analog, kal::testfakes::PinOfType(analog, PIN_WORD_OUT), gainBlock, wordIn);
    // AddWire makes the wire and this call tells the block about it. Both come before the import,
    // so the wizard item is made from a block that is already wired.
    gainBlock->mf_WireConnected(wordIn);

    CWizBlockItem* gain = CreateItemOfKind(2012);
    ASSERT_TRUE(gain->ImportBlockItem(gainBlock, &doc));
    // Only the gain goes into the map. The analog signal does not, so its letter, number and id
    // must come from what the import recorded.
    items.AddItem(gain);

    ASSERT_EQ(GenerateWizExecuteCode(encode, &items), 1);
    auto* g = BuiltAs<CSimFuncGain>(gain);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->mC_Analog.mui_Letter, 0x4149u);
    EXPECT_EQ(g->mC_Analog.mui_Number, 3u);
    EXPECT_EQ(g->mC_Analog.mi_SourceId, GetWizObjectId('I', 3));
    EXPECT_TRUE(g->mC_Enable.mb_IsEmpty());
}

TEST_F(WizardTrialWiring, ARunStartsCleanAndKeepsTheHeadersRuleAndFormat)
{
    CSimCodeHeader* header = nullptr;
    encode.mf_GetSimHeaderInfo(header);
    // Two header fields the run must leave alone, set to non-zero values so that a general reset
    // of the header would be noticed.
    header->mC_Summer.ms_Rule = 3;
    header->mi_DateFormat = 2;
    CSimCodeMap* objects = nullptr;
    encode.mf_GetSimCodeInfo(objects);
    (*objects)[30000] = new CSimSig; // left from an earlier generation
    encode.mui_CGError = 104;      // an earlier refusal

    Signal('I', 1); // built as nothing, without an error
    auto* delay = Item<CWizDelay>(2004);
    ASSERT_EQ(GenerateWizExecuteCode(encode, &items), 1);
    // The stale error is cleared although nothing in this run failed; otherwise a caller reading
    // the code after a success would still see 104.
    EXPECT_EQ(encode.mfui_GetCGError(), 0u);
    // The object map fetched before the run is the one the run empties and refills, so the old
    // entry at 30000 is gone and the pointer still serves.
    EXPECT_EQ(objects->count(30000), 0u);
    EXPECT_NE(Built(delay), nullptr);
    EXPECT_EQ(header->mC_Summer.ms_Rule, 3);
    EXPECT_EQ(header->mi_DateFormat, 2);
    EXPECT_EQ(header->mi_ControllerType, 0);
}

TEST_F(WizardTrialWiring, AnalogInputsBeyondTheEighthEndTheRunKeepingWhatWasBuilt)
{
    // Analog I05 builds and analog I09 does not, which puts both sides of the limit of eight into
    // one test.
    Signal('I', 5, true);
    Item<CWizDelay>(2004);
    ASSERT_EQ(GenerateWizExecuteCode(encode, &items), 1) << "I05 as an analog input builds";
    EXPECT_EQ(encode.mfui_GetCGError(), 0u);

    Signal('I', 9, true);
    // More items are added so that some come before I09 in the map's order. That order need not be
    // the order of adding, so the loop below walks the map itself.
    for (int i = 0; i < 6; ++i)
        Item<CWizAlt>(2006);
    EXPECT_EQ(GenerateWizExecuteCode(encode, &items), 0);
    EXPECT_EQ(encode.mfui_GetCGError(), 106u);
    EXPECT_EQ(encode.mfi_GetExeCodeStatus(1), 0);
    // Items before the refused one in the map's order keep their objects.
    bool refusedSeen = false;
    int keptBefore = 0;
    for (CWizBlockItem* item : items.Items()) {
        // Input signals get no object even in a good run, so they are left out of the comparison;
        // I09 only marks where the run stopped.
        if (item->GetDeviceCode() == 'I') {
            refusedSeen = refusedSeen || item->GetDeviceNumber() == 9;
            continue;
        }
        if (refusedSeen) {
            // The run stops at the refused item instead of skipping it, so nothing later in the
            // order may have an object.
            EXPECT_EQ(Built(item), nullptr) << "built after the refusal: B" << item->GetDeviceNumber();
        } else {
            EXPECT_NE(Built(item), nullptr) << "lost: B" << item->GetDeviceNumber();
            ++keptBefore;
        }
    }
    // Guards against an empty check: if I09 came first in the map, the loop would pass without
    // having seen a single kept object.
    EXPECT_GT(keptBefore, 0) << "no item came before the refused one; the check says nothing";
}
