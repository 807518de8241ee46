// The design set and its function chain on small programs built in a real
// FBD document: choosing the output, conditions and drives, functions
// added and removed, special-signal records, and clearing the design.
#include "wizardnewprogram.h"

#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"

#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/setreset.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/model/blockset.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"

#include <gtest/gtest.h>

namespace {

using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;

// Fixture for designs read from a program that already holds wiring. A test places its blocks and
// wires first and calls design() after them, since the chain and drives it then checks come from
// the document as it stands at that call.
class WizDesign : public WizardNewProgramTest {
protected:

    // Blocks numbered by the document, as the editor places them; the
    // numbers run 1, 2, ... in a new program.
    template <class T> T* block(int expected)
    {
        // The number is asked of the document and then compared, so a block left over in the new
        // program shows up here and not as a confusing wiring failure later.
        const int number = fbd().mfi_CreateBlockItemsId('B', 0);
        EXPECT_EQ(number, expected);
        auto* b = new T(QPoint(60 * number, 200), unsigned(number), &fbd());
        b->mf_SetId(number);
        fbd().mf_AddBlockItem(number, b);
        return b;
    }
    // A wire from the first output of `from` to input `toPin` of `to`.
    void wire(CZNTBlockItem* from, CZNTBlockItem* to, int toPin)
    {
        AddWire(fbd(), from, PinOfType(from, PIN_BIT_OUT), to, toPin);
    }
    // The design of the document, its output O01.
    void design()
    {
        set.SetDocument(&fbd());
        // A failing ASSERT_TRUE leaves only this helper; the test body carries on after the call.
        ASSERT_TRUE(set.SetOutputItem(set.FindItem('O', 1)));
    }
    // Returns null both for a key that is absent and for an entry holding null. Keys count four
    // slots per chain input: 0 to 3 belong to input 0, and 4 is slot 0 of input 1.
    CWizBlockItem* drive(int key)
    {
        // The two GetDriveMap calls must refer to one and the same map, or the iterator could not
        // be compared with end().
        auto it = set.GetDriveMap().find(key);
        return it == set.GetDriveMap().end() ? nullptr : it->second;
    }

    // Declared before the set, so the scripted answers are still there while the set is destroyed.
    kal::testfakes::ScriptedMessages messages;
    CWizBlockSet set;
};

// With no function in between, the output's own pin 0 is the one chain input, and without a
// condition that input has a single drive slot.
TEST_F(WizDesign, OutputFedByAnInputIsDrivenInSlotZero)
{
    wire(in(1), out(1), 0);
    design();
    EXPECT_EQ(set.GetChain()->GetNoOfInputs(), 1);
    CWizBlockItem* item = nullptr;
    // Starts at -1 because the expected pin is 0; a GetInput that left it unwritten would
    // otherwise pass.
    int pin = -1;
    ASSERT_TRUE(set.GetChain()->GetInput(0, item, pin));
    EXPECT_EQ(item, set.FindItem('O', 1));
    EXPECT_EQ(pin, 0);
    EXPECT_EQ(drive(0), set.FindItem('I', 1));
    EXPECT_EQ(set.GetNoOfDriveSlots(0), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(WizDesign, ChoosingOutputsAsksOnlyAfterChanges)
{
    wire(in(1), out(1), 0);
    design();
    EXPECT_TRUE(set.SetOutputItem(set.FindItem('O', 1)));
    EXPECT_TRUE(messages.shown().empty()) << "the same output again asks nothing";

    // The numbers passed to AddFunction and FindFunction are the kind codes that IsA returns.
    ASSERT_TRUE(set.GetChain()->AddFunction(2004)); // a delay: the design changed
    CWizBlockItem* delay = set.GetChain()->FindFunction(2004);
    // The answer is queued before the call, because SetOutputItem asks and acts on the reply
    // before it returns.
    messages.answer(kal::platform::IdNo);
    EXPECT_FALSE(set.SetOutputItem(set.FindItem('O', 2)));
    EXPECT_EQ(messages.ids(), QList<unsigned>{24665});
    EXPECT_EQ(set.GetOutputItem(), set.FindItem('O', 1));
    EXPECT_EQ(set.GetChain()->FindFunction(2004), delay) << "No keeps the whole design";

    messages.answer(kal::platform::IdYes);
    EXPECT_TRUE(set.SetOutputItem(set.FindItem('O', 2)));
    EXPECT_EQ(set.GetOutputItem(), set.FindItem('O', 2));
    EXPECT_EQ(set.GetChain()->FindFunction(2004), nullptr);
}

// An AND gate in front of the Boolean block is more than the design takes. SetOutputItem still
// returns true, so the abort is seen only in the flag and in the single message.
TEST_F(WizDesign, LogicTheWizardCannotHandleAbortsOnce)
{
    auto* gate = block<CZNTFuncAnd>(1);
    wire(in(1), gate, 0);
    auto* logic = block<CZNTFuncBool>(2);
    wire(gate, logic, 0);
    wire(in(2), logic, 1);
    wire(logic, out(1), 0);
    design();
    EXPECT_TRUE(kal::wizard::IsWizardAborted());
    EXPECT_EQ(messages.ids(), QList<unsigned>{24670});
}

TEST_F(WizDesign, BooleanBlockBecomesTheConditionAndPulsesAreLookedThrough)
{
    auto* pulse = block<CZNTFuncPulse>(1);
    wire(in(1), pulse, 0);
    auto* logic = block<CZNTFuncBool>(2);
    wire(pulse, logic, 0);
    wire(in(3), logic, 2);
    wire(logic, out(1), 0);
    design();
    ASSERT_NE(set.GetCondition(0), nullptr);
    EXPECT_EQ(set.GetCondition(0)->IsA(), 2002);
    EXPECT_TRUE(set.HasBoolCondition(0));
    // A Boolean condition offers all four slots, wired or not. The slot is the input's pin number,
    // so the unwired pin 1 leaves a null gap between I01 and I03.
    EXPECT_EQ(set.GetNoOfDriveSlots(0), 4);
    EXPECT_EQ(drive(0), set.FindItem('I', 1)) << "through the pulse";
    EXPECT_EQ(drive(1), nullptr);
    EXPECT_EQ(drive(2), set.FindItem('I', 3));
    EXPECT_FALSE(kal::wizard::IsWizardAborted());
}

TEST_F(WizDesign, AlwaysActiveInputsAndConditions)
{
    wire(in(1), out(1), 0);
    design();
    set.SetAlwaysActive(0);
    CWizBlockItem* always = set.FindSpecialSig(1);
    ASSERT_NE(always, nullptr);
    EXPECT_EQ(drive(0), always);
    EXPECT_FALSE(set.IsDependent(0));
    EXPECT_EQ(set.GetNoOfDriveSlots(0), 0);
    // A second special signal item would raise this count, even if the drive still looked right.
    const int count = set.GetCount();
    set.SetAlwaysActive(0);
    EXPECT_EQ(set.GetCount(), count) << "a second time changes nothing";
    EXPECT_EQ(drive(0), always);

    // Making the input conditional again drops the always-active signal and leaves the four slots
    // empty.
    set.AddCondition(0);
    EXPECT_TRUE(set.IsDependent(0));
    EXPECT_EQ(set.GetNoOfDriveSlots(0), 4);
    EXPECT_EQ(drive(0), nullptr);

    // Four drive slots, and no fifth signal.
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(set.AddDriveSignal(set.FindItem('I', unsigned(n)), 0)) << n;
    // Plain auto copies the map here. A reference would compare the map with itself after the
    // refused call and prove nothing.
    const auto drives = set.GetDriveMap();
    CWizBlockItem* fifth = set.FindItem('O', 2);
    ASSERT_NE(fifth, nullptr);
    EXPECT_FALSE(set.AddDriveSignal(fifth, 0));
    EXPECT_EQ(set.GetDriveMap(), drives);
    EXPECT_FALSE(fifth->HasConnection());
    // The slots are full, yet this succeeds, because I02 already has one and needs no other.
    EXPECT_TRUE(set.AddDriveSignal(set.FindItem('I', 2), 0)) << "a signal already driving the input";
}

// The delay feeds the set input, so that pin is not free. The chain inputs left are pin 0 of the
// delay and pin 1 of the set/reset, in that order.
TEST_F(WizDesign, ChainOfSetResetAndDelay)
{
    auto* delay = block<CZNTFuncDelay>(1);
    wire(in(1), delay, 0);
    auto* sr = block<CZNTFuncSetReset>(2);
    wire(delay, sr, 0);
    wire(in(2), sr, 1);
    wire(sr, out(1), 0);
    design();
    CWizFuncChain* chain = set.GetChain();
    ASSERT_EQ(chain->GetNoOfInputs(), 2);
    CWizBlockItem* item = nullptr;
    int pin = -1;
    chain->GetInput(0, item, pin);
    EXPECT_EQ(item->IsA(), 2004);
    EXPECT_EQ(pin, 0);
    chain->GetInput(1, item, pin);
    EXPECT_EQ(item->IsA(), 2003);
    EXPECT_EQ(pin, 1);
    EXPECT_EQ(drive(0), set.FindItem('I', 1));
    // Input 1, slot 0: 1 * 4 + 0 = 4.
    EXPECT_EQ(drive(4), set.FindItem('I', 2));
    EXPECT_FALSE(chain->AddFunction(2004)) << "one function of a kind";

    // Removing the delay bridges it: the set/reset is fed by the input.
    CWizBlockItem* wizDelay = chain->FindFunction(2004);
    // Both items are looked up before the removal. The delay can still be read afterwards because
    // an item from the document is only marked deleted, not freed.
    CWizBlockItem* wizSr = chain->FindFunction(2003);
    EXPECT_TRUE(chain->RemoveFunction(2004));
    EXPECT_EQ(set.FindConnected(wizSr, 0), set.FindItem('I', 1));
    chain->GetInput(0, item, pin);
    EXPECT_EQ(item, wizSr);
    EXPECT_EQ(pin, 0);
    EXPECT_EQ(wizDelay->GetOperationFlag(), 1) << "a block of the document is deleted there";
}

TEST_F(WizDesign, AddedFunctionGoesInFrontOfTheInput)
{
    wire(in(1), out(1), 0);
    design();
    CWizFuncChain* chain = set.GetChain();
    ASSERT_TRUE(chain->AddFunction(2004));
    CWizBlockItem* delay = chain->FindFunction(2004);
    EXPECT_EQ(delay->GetOperationFlag(), 2);
    EXPECT_EQ(set.FindConnected(delay, 0), set.FindItem('I', 1));
    EXPECT_EQ(set.FindConnected(set.FindItem('O', 1), 0), delay);
    CWizBlockItem* item = nullptr;
    int pin = -1;
    chain->GetInput(0, item, pin);
    EXPECT_EQ(item, delay);
    EXPECT_FALSE(chain->AddFunction(2002)) << "four inputs would be more than a chain takes";
    // The set/reset uses up the one free input and brings two of its own: 1 - 1 + 2 = 2.
    EXPECT_TRUE(chain->AddFunction(2003));
    EXPECT_EQ(chain->GetNoOfInputs(), 2);
}

TEST_F(WizDesign, SpecialSignalRecordsHoldOnlyWhatChanges)
{
    wire(in(1), out(1), 0);
    design();
    set.SetAlwaysActive(0);
    CWizSpecialSigMap records;
    set.MakeSpecialSigInfo(records);
    ASSERT_EQ(records.size(), 1u);
    const CWizSpecialSigInfo& record = *records.begin()->second;
    EXPECT_EQ(record.GetOperationFlag(), 2);
    unsigned code = 0, number = 0;
    int pin = -1;
    ASSERT_TRUE(record.GetConnectInfo(0, code, number, pin));
    EXPECT_EQ(code, unsigned('O'));
    EXPECT_EQ(number, 1u);
    // Flag 3 marks an item that is unchanged since import, which needs no record.
    for (const auto& [id, r] : records)
        EXPECT_NE(r->GetOperationFlag(), 3);
}

// Run under the address sanitizer: terminal items stay valid in the
// terminal maps however the design is cleared.
TEST_F(WizDesign, ClearingTheDesignKeepsEveryTerminal)
{
    auto* delay = block<CZNTFuncDelay>(1);
    wire(in(1), delay, 0);
    wire(delay, out(1), 0);
    design();
    // The set/reset gives the chain a second input, which is the one I02 drives in the next step.
    set.GetChain()->AddFunction(2003);
    set.AddDriveSignal(set.FindItem('I', 2), 1);
    messages.answer(kal::platform::IdYes);
    ASSERT_TRUE(set.SetOutputItem(nullptr));
    for (int kind : {0, 1}) {
        CWizBlockItemMap* terminals = set.GetTerminalMap(kind);
        ASSERT_FALSE(terminals->IsEmpty());
        for (CWizBlockItem* item : terminals->Items()) {
            // Getting the same pointer back shows that the set still holds the item itself; the
            // call after it reads the item, so a freed one would be reported.
            EXPECT_EQ(set.FindSameItem(item), item);
            EXPECT_TRUE(item->IsSignal());
        }
    }
    EXPECT_EQ(set.FindItem('B', 1), nullptr);
}

} // namespace
