// A finished wizard design written into a real FBD document: blocks made,
// kept or deleted, laid out in columns from the inputs, wired, and the
// result surviving a save and an open.
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "wizardprogramtest.h"

#include "blocks/analog/compare.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/pulse.h"
#include "common/testservices.h"
#include "app/midreaders.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "wizard/apply/designresult.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/model/blockset.h"
#include "wizard/model/specialsig.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfactory.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"

#include <gtest/gtest.h>

namespace {

using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;

// The block feeding input `pin` of `block`, or null.
CZNTBlockItem* Source(CZNTBlockItem* block, int pin)
{
    return block ? block->mfpC_GetConnectBlk(pin) : nullptr;
}

class WizApply : public WizardProgramTest {
protected:
    void SetUp() override
    {
        WizardProgramTest::SetUp();
        kal::wizard::ClearWizardAborted();
    }
    void TearDown() override
    {
        set.DeleteAllItems();
        kal::wizard::ClearWizardAborted();
    }
    CFBDWnd* sheet() { return fbd().mfpC_GetFBDWindow(0); }
    CZNTBlockItem* in(int n) { return fbd().mfpC_GetBlockItem(10000 + n); }
    CZNTBlockItem* out(int n) { return fbd().mfpC_GetBlockItem(11000 + n); }
    CZNTBlockItem* blk(int n) { return fbd().mfpC_GetBlockItem(n); }

    template <class T> T* block(QPoint at = {60, 400}) { return kal::testfakes::NewBlock<T>(fbd(), at); }
    void wire(CZNTBlockItem* from, CZNTBlockItem* to, int toPin)
    {
        AddWire(fbd(), from, PinOfType(from, PIN_BIT_OUT), to, toPin);
    }
    // A wizard item of the document's block, flagged delete.
    CWizBlockItem* doomed(CZNTBlockItem* b)
    {
        CWizBlockItem* item = CreateItemForBlockType(int(b->IsA() % 100 + 300));
        if (!item)
            item = new CWizBlockItem;
        owned.emplace_back(item);
        item->ImportBlockItem(b, &fbd());
        item->MarkDeleted();
        return item;
    }
    // A terminal of the wizard's result, its diagram wiring undone.
    CWizBlockItem* rewired(CZNTBlockItem* b)
    {
        auto* item = new CWizSig;
        owned.emplace_back(item);
        item->ImportBlockItem(b, &fbd());
        item->DisconnectAll();
        return item;
    }
    void apply(const CWizBlockItemMap& items, const CWizSpecialSigMap& specials = {})
    {
        CZNTWizardApply(&fbd(), items, specials).mfb_ApplyWizardResult();
    }
    // Push switch, Boolean condition "4=0", on-delay and lamp: what a first
    // run of the wizard on a new program makes. Null members when the design
    // refused a step.
    struct LampChain {
        CWizBool* logic = nullptr;
        CWizDelay* delay = nullptr;
    };
    LampChain designLampChain()
    {
        set.SetDocument(&fbd());
        CWizBlockItem* lamp = set.FindItem('O', 1);
        lamp->SetIconName("LIGHT");
        if (!set.SetOutputItem(lamp) || !set.GetChain()->AddFunction(2004))
            return {};
        set.AddCondition(0);
        LampChain chain{dynamic_cast<CWizBool*>(set.GetCondition(0)),
                        dynamic_cast<CWizDelay*>(set.GetChain()->FindFunction(2004))};
        CWizBlockItem* button = set.FindItem('I', 1);
        button->SetIconName("PUSH SWITCH");
        if (!chain.logic || !chain.delay || !set.AddDriveSignal(button, 0))
            return {};
        chain.logic->SetLogicalExp("4=0");
        return chain;
    }

    kal::testfakes::ScriptedMessages messages;
    CWizBlockSet set;
    std::vector<std::unique_ptr<CWizBlockItem>> owned;
};

TEST_F(WizApply, NewChainIsLaidOutInColumnsWiredAndSaved)
{
    const auto [logic, delay] = designLampChain();
    ASSERT_TRUE(logic && delay);
    delay->SetValues({5, 0});

    ASSERT_TRUE(kal::wizard::ApplyDesignResult(set));

    CZNTBlockItem* b1 = blk(int(logic->GetDeviceNumber()));
    CZNTBlockItem* b2 = blk(int(delay->GetDeviceNumber()));
    ASSERT_NE(b1, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b1->IsA(), TypeCode::FuncBool);
    EXPECT_EQ(static_cast<CZNTFuncBool*>(b1)->mfC_GetLogicalExp(), QByteArray("4=0"));
    EXPECT_EQ(static_cast<CZNTFuncDelay*>(b2)->mfui_GetOnDelay(), 5u);
    EXPECT_EQ(b1->mfC_GetRect().TopLeft(), QPoint(100, 70));
    EXPECT_EQ(b2->mfC_GetRect().TopLeft(), QPoint(200, 70));
    EXPECT_EQ(in(1)->mfC_GetIconName(), QByteArray("PUSH SWITCH"));
    EXPECT_EQ(out(1)->mfC_GetIconName(), QByteArray("LIGHT"));
    EXPECT_EQ(Source(b1, 0), in(1));
    EXPECT_EQ(Source(b2, 0), b1);
    EXPECT_EQ(Source(out(1), 0), b2);
    const DocRect frame = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    for (CZNTFbdIoRect* slot : sheet()->mf_GetIoRectList())
        if (slot->mfui_GetLetter() == 'O') {
            EXPECT_GT(slot->mfC_GetRect().right, frame.right) << "output slots stand right of the frame";
        }
    EXPECT_TRUE(fbd().IsModified());

    // Saved and opened again, the diagram is the same.
    const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    set.DeleteAllItems();
    CZNTProgram again = CZNTProgramFile::mfC_OpenContents(saved);
    ASSERT_TRUE(again);
    for (int id : {10001, 11001, b1->mfi_GetId(), b2->mfi_GetId()}) {
        CZNTBlockItem* a = fbd().mfpC_GetBlockItem(id);
        CZNTBlockItem* b = again.mp_Fbd->mfpC_GetBlockItem(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_TRUE(a->mfb_IsEqual(b, 0)) << id;
        EXPECT_EQ(a->mfC_GetRect(), b->mfC_GetRect()) << id;
    }
    EXPECT_EQ(again.mp_Fbd->mf_GetConnectItemsMap().GetCount(), fbd().mf_GetConnectItemsMap().GetCount());
}

// A block the wizard deletes stays when something outside the wizard still
// uses it; only its wires to wizard items go.
TEST_F(WizApply, DeletedBlocksStayWhileOutsideBlocksUseThem)
{
    struct Case {
        const char* name;
        bool outsideInput;
        bool branchOnOutput;
        bool kept;
    };
    const Case cases[] = {
        {"input from outside the wizard", true, false, true},
        {"branch wires on the output", false, true, true},
        {"used only by the wizard", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program = CZNTProgramFile::mfC_NewProgram();
        auto* gate = block<CZNTFuncAnd>();
        wire(in(1), gate, 0);
        if (c.outsideInput)
            wire(in(2), gate, 1);
        wire(gate, out(1), 0);
        if (c.branchOnOutput) {
            CZNTConnect* trunk = fbd().mfpC_GetConnectObj(out(1)->mfpC_GetPinObj(0)->mfi_GetWireId());
            auto* other = block<CZNTFuncAnd>({300, 400});
            CZNTConnect* branch = AddWire(fbd(), gate, PinOfType(gate, PIN_BIT_OUT), other, 0);
            trunk->mf_AddSubWire(branch->mfi_GetId());
            branch->mf_SetParentWireId(trunk->mfi_GetId());
            gate->mfpC_GetPinObj(PinOfType(gate, PIN_BIT_OUT))->mf_SetPinConnect(trunk->mfi_GetId());
        }
        const int id = gate->mfi_GetId();
        CWizBlockItemMap items;
        items.AddItem(doomed(gate));
        items.AddItem(rewired(in(1)));
        items.AddItem(rewired(out(1)));
        apply(items);

        ASSERT_EQ(blk(id) != nullptr, c.kept);
        EXPECT_EQ(Source(out(1), 0), nullptr) << "the wire to the wizard's output is cut either way";
        if (c.kept) {
            EXPECT_EQ(Source(blk(id), 0), nullptr) << "its wizard input is cut";
            EXPECT_EQ(Source(blk(id), 1), c.outsideInput ? in(2) : nullptr);
        }
        for (const auto& e : fbd().mf_GetConnectItemsMap())
            EXPECT_TRUE(e.value->mfi_GetFromId() != id || c.kept) << "no wire left on a deleted block";
        owned.clear();
    }
}

// A new block goes to the first free cell: a taken cell moves it down, the
// next collision right.
TEST_F(WizApply, TakenCellsMoveNewBlocksDownThenRight)
{
    struct Case {
        std::vector<QPoint> taken;
        QPoint expected;
    };
    const Case cases[] = {
        {{}, {100, 70}},
        {{{100, 70}}, {100, 140}},
        {{{100, 70}, {100, 140}}, {200, 140}},
    };
    for (const Case& c : cases) {
        program = CZNTProgramFile::mfC_NewProgram();
        for (QPoint p : c.taken)
            block<CZNTFuncAnd>(p);
        auto* switchItem = new CWizSig;
        owned.emplace_back(switchItem);
        switchItem->SetDeviceInfo('I', 1);
        switchItem->SetIconName("PUSH SWITCH");
        switchItem->InitNewItem(&fbd());
        CWizBlockItem* logic = CreateItemOfKind(2002);
        owned.emplace_back(logic);
        logic->InitNewItem(&fbd());
        ASSERT_TRUE(logic->Connect(0, switchItem, 0));
        CWizBlockItemMap items;
        items.AddItem(switchItem);
        items.AddItem(logic);
        apply(items);
        CZNTBlockItem* b = fbd().mfpC_GetBlockItem('B', logic->GetDeviceNumber());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->mfC_GetRect().TopLeft(), c.expected) << c.taken.size() << " cells taken";
        EXPECT_EQ(Source(b, 0), in(1));
        owned.clear();
    }
}

// An always-active input: a new CONTINUOUS ON in the first column, wired to
// the output.
TEST_F(WizApply, NewSpecialSignalIsPlacedAndWired)
{
    wire(in(1), out(1), 0);
    set.SetDocument(&fbd());
    ASSERT_TRUE(set.SetOutputItem(set.FindItem('O', 1)));
    set.SetAlwaysActive(0);
    ASSERT_TRUE(kal::wizard::ApplyDesignResult(set));
    CZNTBlockItem* always = fbd().mfpC_GetBlockItem('M', 1);
    ASSERT_NE(always, nullptr);
    EXPECT_EQ(always->mfC_GetIconName(), QByteArray("CONTINUOUS ON"));
    EXPECT_EQ(always->mfC_GetRect().left, 100);
    EXPECT_NE(always->mfC_GetRect().top, 0);
    EXPECT_EQ(Source(out(1), 0), always);
}

// A special signal is a bit signal: its wires are drawn thin whatever input
// they lead to.
TEST_F(WizApply, SpecialSignalWiresAreThin)
{
    for (int pin : {0, 1}) {
        SCOPED_TRACE(pin);
        program = CZNTProgramFile::mfC_NewProgram(&services);
        auto* compare = block<CZNTFuncCompare>({300, 400});
        auto* target = new CWizBlockItem;
        owned.emplace_back(target);
        target->ImportBlockItem(compare, &fbd());
        const int relayId = fbd().mfi_CreateBlockItemsId('M', 1);
        auto relay = std::make_unique<CWizSpecialSigInfo>(GetSpecialSigType('M', 1));
        relay->AddConnection(target, pin);
        CWizSpecialSigMap specials;
        specials[relayId] = std::move(relay);
        apply(CWizBlockItemMap(), specials);
        ASSERT_EQ(Source(compare, pin), fbd().mfpC_GetBlockItem(relayId));
        CZNTConnect* wire = fbd().mfpC_GetConnectObj(compare->mfpC_GetPinObj(pin)->mfi_GetWireId());
        ASSERT_NE(wire, nullptr);
        EXPECT_EQ(wire->mfi_GetWireThickness(), 2);
        owned.clear();
    }
}

// Logic that fed only what the user took out of the design goes with it:
// a set/reset unchecked takes its reset condition along, and an input made
// always active takes the pulse in front of its old condition.
TEST_F(WizApply, LogicThatFedOnlyARemovedItemLeavesTheDiagram)
{
    {
        SCOPED_TRACE("set/reset with a reset condition, then unchecked");
        wire(in(1), out(1), 0);
        CWizBlockSet design;
        design.SetDocument(&fbd());
        ASSERT_TRUE(design.SetOutputItem(design.FindItem('O', 1)));
        ASSERT_TRUE(design.GetChain()->AddFunction(2003));
        design.AddCondition(1);
        ASSERT_TRUE(design.AddDriveSignal(design.FindItem('I', 2), 1));
        ASSERT_TRUE(design.GetChain()->RemoveFunction(2003));
        ASSERT_TRUE(kal::wizard::ApplyDesignResult(design));
        for (const auto& e : *fbd().mf_GetBlockItemsMap())
            EXPECT_NE(e.value->IsA(), unsigned(TypeCode::FuncBool)) << "a Boolean block feeding nothing was made";
        EXPECT_EQ(Source(out(1), 0), in(1));
    }
    program = CZNTProgramFile::mfC_NewProgram(&services);
    {
        SCOPED_TRACE("condition behind a pulse, then always active");
        auto* pulse = block<CZNTFuncPulse>();
        wire(in(1), pulse, 0);
        auto* logic = block<CZNTFuncBool>({200, 400});
        wire(pulse, logic, 0);
        wire(in(2), logic, 1);
        wire(logic, out(1), 0);
        const int pulseId = pulse->mfi_GetId(), logicId = logic->mfi_GetId();
        CWizBlockSet design;
        design.SetDocument(&fbd());
        ASSERT_TRUE(design.SetOutputItem(design.FindItem('O', 1)));
        design.SetAlwaysActive(0);
        ASSERT_TRUE(kal::wizard::ApplyDesignResult(design));
        EXPECT_EQ(blk(logicId), nullptr);
        EXPECT_EQ(blk(pulseId), nullptr) << "the pulse is left feeding nothing";
        EXPECT_EQ(Source(out(1), 0), fbd().mfpC_GetBlockItem('M', 1));
    }
}

// Blocks the document refuses for want of memory are freed and left out of
// the wiring; the user is told once.
TEST_F(WizApply, RefusedBlocksAreLeftOutWithOneMessage)
{
    const auto [logic, delay] = designLampChain();
    ASSERT_TRUE(logic && delay);
    const unsigned numbers[] = {delay->GetDeviceNumber(), logic->GetDeviceNumber()};

    // The signals fit; neither function block does. An earlier refusal in
    // the editor left the document's message switched off.
    fbd().mf_SetAskOnce(false);
    bool applied = false;
    {
        ScriptedCodeSize codeSize;
        codeSize.fits = [&numbers](CZNTDoc& doc) {
            return !doc.mfpC_GetBlockItem('B', numbers[0]) && !doc.mfpC_GetBlockItem('B', numbers[1]);
        };
        TestServices withCodeSize({program.mp_Hmi.get(), &fbd()});
        withCodeSize.services.mp_CodeSize = &codeSize;
        applied = kal::wizard::ApplyDesignResult(set);
    }
    EXPECT_TRUE(applied);

    EXPECT_EQ(messages.ids(), QList<unsigned>{13335});
    for (unsigned n : numbers)
        EXPECT_EQ(fbd().mfpC_GetBlockItem('B', n), nullptr) << n;
    EXPECT_EQ(in(1)->mfC_GetIconName(), QByteArray("PUSH SWITCH"));
    EXPECT_EQ(out(1)->mfC_GetIconName(), QByteArray("LIGHT"));
    EXPECT_EQ(Source(out(1), 0), nullptr);
    EXPECT_EQ(fbd().mf_GetConnectItemsMap().GetCount(), 0) << "no wire to a refused block";
}

// Nothing to apply: the document is not called; the applier itself on an
// empty result only puts the title block back under the frame.
TEST_F(WizApply, EmptyResultOnlyAlignsTheTitle)
{
    set.SetDocument(&fbd());
    EXPECT_FALSE(kal::wizard::ApplyDesignResult(set));

    CZNTFbdTitleRect* title = sheet()->mfpC_GetTitleRect();
    title->mf_SetRect(DocRect(5, 5, 50, 50));
    const DocRect aligned(5, 5, sheet()->mfpC_GetBaseRect()->mfC_GetRect().right, 50);
    const int blocks = fbd().mf_GetBlockItemsMap()->GetCount();
    fbd().SetModifiedFlag(false);
    apply(CWizBlockItemMap());
    EXPECT_EQ(title->mfC_GetRect(), aligned);
    EXPECT_EQ(fbd().mf_GetBlockItemsMap()->GetCount(), blocks);
    EXPECT_FALSE(fbd().IsModified());
}

} // namespace
