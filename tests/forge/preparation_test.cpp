// The flat diagram code generation reads: nested user functions dissolved
// into their blocks, and everything put back afterwards.
#include "common/fbdwiring.h"
#include "forgetest.h"

#include "blocks/arith/addition.h"
#include "blocks/arith/register.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "forge/encode.h"
#include "model/compareinput.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/userfunc.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using kal::testfakes::AddWire;

// Adds a user function to sheet `wnd` of the document and opens the sheet that holds its inside.
// One number ties the two together: it becomes the function's device number and the new window's
// number, so the device number can later be passed as the `wnd` of blocks placed inside. Sheet 0
// is the main diagram.
CZNTUserFunc* addUserFunc(CFBDDoc& doc, int wnd, QPoint at)
{
    const int id = doc.mfi_CreateBlockItemsId('F', 0);
    // The number is derived from the id, so an id of 9900 gives function 1 and 9901 gives function
    // 2.
    const int number = id - 9899;
    doc.mb_UFKindsFromLists = 0;
    auto* uf = new CZNTUserFunc(at, number, 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), &doc);
    uf->mf_SetWndId(wnd);
    doc.mfpC_NewFbdWnd(number, 1, 0, 1, 0);
    doc.mf_AddBlockItem(id, uf);
    return uf;
}

// The signal in the sub-sheet slot behind pin `pin` of a user function.
CZNTBlockItem* slot(CFBDDoc& doc, CZNTUserFunc* uf, int pin)
{
    // Goes from the function's device number to its window, and from the window to the id of the
    // block standing for that pin. Seen from inside, slot 0 is where the input signal starts and
    // slot 1 is where the output signal ends.
    return doc.mfpC_GetBlockItem(doc.mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()))->mfi_GetIoRectIdOfPin(pin));
}

// Puts a block on sheet `wnd` with `number` as both its block number and its id. Ids are shared by
// all sheets of the document, so a number may be used only once even when the sheets differ; the
// fixture takes 1 to 3.
template <class T> T* place(CFBDDoc& doc, int number, int wnd)
{
    auto* block = new T(QPoint(300, 60 * number), unsigned(number), &doc);
    block->mf_SetId(number);
    block->mf_SetWndId(wnd);
    doc.mf_AddBlockItem(number, block);
    return block;
}

// Everything code generation may disturb, in one comparable text per object.
std::map<int, QString> stateOf(CFBDDoc& doc)
{
    // An ordered map keyed by id makes two snapshots comparable whatever order the document's own
    // maps are walked in.
    std::map<int, QString> state;
    for (const auto& e : doc.m_BlockItems) {
        QString text = QStringLiteral("block %1 pins").arg(e.value->mfi_GetId());
        // A null pin is written as -2, so a pin that vanishes or appears changes the text as well
        // as a changed wire id does.
        for (CZNTPin* pin : e.value->mfpC_GetPinArray())
            text += QStringLiteral(" %1").arg(pin ? pin->mfi_GetRawWireId() : -2);
        // Word inputs name their source by letter and number instead of a wire, so they need
        // recording of their own. Blocks with fewer than four records simply skip the rest.
        for (int n = 1; n <= 4; ++n)
            if (const _compareInput* in = e.value->mfps_GetWordInputRecord(n))
                text += QStringLiteral(" in%1=%2/%3/%4").arg(n).arg(in->mi_SourceType).arg(in->mi_SourceNo).arg(in->mi_Value);
        state[e.value->mfi_GetId()] = text;
    }
    for (const auto& e : doc.m_ConnectItems) {
        const CZNTConnect* w = e.value;
        QString text = QStringLiteral("wire %1 parent %2 from %3.%4/%5 to %6.%7/%8 subs")
                           .arg(w->mfi_GetId()).arg(w->mfi_GetParentWireId())
                           .arg(w->mfi_GetFromId()).arg(w->mfC_GetFrom().letter).arg(w->mfi_GetFromPinNum())
                           .arg(w->mfi_GetToId()).arg(w->mfC_GetTo().letter).arg(w->mfi_GetToPinNum());
        for (int s : w->mfC_GetSubWires())
            text += QStringLiteral(" %1").arg(s);
        for (const QPoint& p : w->mfp_GetPoints())
            text += QStringLiteral(" (%1,%2)").arg(p.x()).arg(p.y());
        // Wires are shifted by 100000 because a wire and a block may have the same id; wire 5 is
        // stored under 100005, block 5 under 5.
        state[100000 + w->mfi_GetId()] = text;
    }
    return state;
}

// Builds one diagram with the two hard cases for flattening: a function nested in another, and a
// function whose output feeds its own input. The pointers to its blocks are raw and belong to the
// current program; running SetUp again replaces them all.
class Preparation : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program);
        CFBDDoc& doc = fbd();
        // I01 -> outer -> O01; inside outer: inner; inside inner: a delay.
        outer = addUserFunc(doc, 0, QPoint(200, 100));
        const int outerSheet = int(outer->mfui_GetDeviceNo());
        inner = addUserFunc(doc, outerSheet, QPoint(200, 100));
        const int innerSheet = int(inner->mfui_GetDeviceNo());
        delay = place<CZNTFuncDelay>(doc, 1, innerSheet);
        // The signal path is drawn in pieces, two wires per sheet, and no wire crosses from one
        // sheet to another. Only the slots join the pieces, so following I01 to the delay means
        // passing pin 0 and slot 0 of both functions.
        AddWire(doc, doc.mfpC_GetBlockItem(10001), 0, outer, 0);
        AddWire(doc, outer, 1, doc.mfpC_GetBlockItem(11001), 0);
        AddWire(doc, slot(doc, outer, 0), 0, inner, 0);
        AddWire(doc, inner, 1, slot(doc, outer, 1), 0);
        AddWire(doc, slot(doc, inner, 0), 0, delay, 0);
        AddWire(doc, delay, 2, slot(doc, inner, 1), 0);
        // A function wired to itself, a NOT inside; an adder reading the delay.
        self = addUserFunc(doc, 0, QPoint(200, 300));
        const int selfSheet = int(self->mfui_GetDeviceNo());
        auto* gate = place<CZNTFuncNot>(doc, 2, selfSheet);
        // Output pin 1 goes straight back to input pin 0. With the function dissolved, the NOT
        // inside is left as its own source.
        AddWire(doc, self, 1, self, 0);
        AddWire(doc, slot(doc, self, 0), 0, gate, 0);
        AddWire(doc, gate, 1, slot(doc, self, 1), 0);
        adder = place<CZNTFuncAddition>(doc, 3, 0);
        *adder->mfps_GetWordInputRecord(1) = {'B', 1, 0};
    }

    CFBDDoc& fbd() { return *program.mp_Fbd; }

    CZNTProgram program;
    CZNTUserFunc* outer = nullptr;
    CZNTUserFunc* inner = nullptr;
    CZNTUserFunc* self = nullptr;
    CZNTFuncDelay* delay = nullptr;
    CZNTFuncAddition* adder = nullptr;
};

} // namespace

TEST_F(Preparation, NestedUserFunctionsAreFlattenedAndPutBack)
{
    CFBDDoc& doc = fbd();
    const std::map<int, QString> before = stateOf(doc);
    const int blocks = doc.m_BlockItems.GetCount();
    const int wires = doc.m_ConnectItems.GetCount();
    {
        // The object's lifetime is the flat period: its constructor dissolves the functions and
        // the end of this scope restores them. All checks on the flat diagram must therefore stay
        // inside the braces.
        CZNTForgeMaps flat(&doc);
        EXPECT_TRUE(doc.mfb_IsGeneratingCode());
        for (const auto& e : doc.m_BlockItems) {
            EXPECT_NE(e.value->IsA(), 324u) << "no user function is left";
            EXPECT_FALSE(e.value->mfb_IsSubFbdIoPin()) << e.value->mfi_GetId();
        }
        unsigned letter = 0, number = 0;
        // Pin 0 is traced back to the device that drives it, given as a letter and a number. The
        // answer must no longer mention a slot or a function.
        ASSERT_TRUE(delay->mfb_GetConnectDeviceInfo(0, letter, number));
        EXPECT_EQ(QString(QChar(letter)) + QString::number(number), "I1") << "the delay reads I01 directly";
        ASSERT_TRUE(doc.mfpC_GetBlockItem(11001)->mfb_GetConnectDeviceInfo(0, letter, number));
        EXPECT_EQ(QString(QChar(letter)) + QString::number(number), "B1") << "O01 reads the delay";
        ASSERT_TRUE(doc.mfpC_GetBlockItem(2)->mfb_GetConnectDeviceInfo(0, letter, number));
        EXPECT_EQ(QString(QChar(letter)) + QString::number(number), "B2") << "the NOT reads its own output";

        CEncode encode;
        encode.mf_GetmE_Virtual(doc.mfpC_GetVirtualDevice());
        __UserProgramInfo info;
        info.mi_TargetPLC = 3;
        EXPECT_EQ(encode.mfi_GenerateExecuteCode(0, &info, *doc.mf_GetBlockItemsMap(), doc.mf_GetConnectItemsMap(), 0), 1);
        *adder->mfps_GetWordInputRecord(1) = {0, 0, 77}; // disturbed while flat
    }
    EXPECT_FALSE(doc.mfb_IsGeneratingCode());
    EXPECT_EQ(doc.m_BlockItems.GetCount(), blocks);
    EXPECT_EQ(doc.m_ConnectItems.GetCount(), wires);
    // This comparison also covers the adder's word input, overwritten inside the scope: a 77 left
    // in its record would change the text for block 3.
    EXPECT_EQ(stateOf(doc), before);
}

TEST_F(Preparation, AnExceptionDuringGenerationStillPutsEverythingBack)
{
    CFBDDoc& doc = fbd();
    const std::map<int, QString> before = stateOf(doc);
    try {
        CZNTForgeMaps flat(&doc);
        // Unwinding destroys `flat` before the handler runs, so the diagram is already restored
        // when the catch block is entered.
        throw std::runtime_error("generation failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(stateOf(doc), before);
    // A second round on the restored diagram flattens it the same way.
    {
        CZNTForgeMaps flat(&doc);
        // The lookup by id fails while flat, yet the id is read through `outer` itself: the
        // function is taken out of the document but its object must stay alive.
        EXPECT_EQ(doc.mfpC_GetBlockItem(outer->mfi_GetId()), nullptr);
    }
    EXPECT_EQ(stateOf(doc), before);
}

TEST_F(Preparation, ABlockInsideAFunctionIsEncodedWithItsOutsideSources)
{
    CFBDDoc& doc = fbd();
    CEncode encode;
    encode.mf_SetPLCType(3);
    std::uint8_t record[256] = {};
    {
        CZNTForgeMaps flat(&doc);
        // The length 19 is also byte 2 of the record, 0x13. Seven bytes of number, length, kind
        // and own reference come first, which is why the input reference is read at offset 7.
        ASSERT_EQ(encode.mfi_EncodePLCSingleObject(delay, record), 19);
    }
    EXPECT_EQ(forgetest::Hex(record + 7, 3), "41 01 00") << "I01 through both functions";
    EXPECT_EQ(forgetest::Hex(record, 4), "01 00 13 03");
}

// Inside the outer function its input feeds the inner function and, by a
// branch of that wire, a NOT beside it (or the other way round): flat, both
// read I01.
TEST_F(Preparation, ABranchOfAnInputWireInsideAFunctionReadsTheOutsideSourceToo)
{
    for (const bool innerOnBranch : {false, true}) {
        SCOPED_TRACE(innerOnBranch);
        if (innerOnBranch) {
            // The first round has rewired the diagram, so the second needs a new program. The
            // document reference and sheet number are fetched inside the loop for the same reason.
            program.mf_Close();
            SetUp();
        }
        CFBDDoc& doc = fbd();
        const int outerSheet = int(outer->mfui_GetDeviceNo());
        auto* gate = place<CZNTFuncNot>(doc, 4, outerSheet);
        CZNTBlockItem* in = slot(doc, outer, 0);
        // Take the straight wire from the slot to the inner function away and
        // draw the trunk and its branch.
        CZNTConnect* straight = doc.mfpC_GetConnectObj(inner->mfpC_GetPinObj(0)->mfi_GetRawWireId());
        ASSERT_TRUE(straight);
        // The wire is detached from its pins before it leaves the document, so that no pin keeps
        // the id of a deleted wire. After removal the caller deletes it.
        straight->mf_ResetConnectPin();
        doc.mf_RemoveConnectObj(straight->mfi_GetId());
        delete straight;
        CZNTBlockItem* first = innerOnBranch ? static_cast<CZNTBlockItem*>(gate) : inner;
        CZNTBlockItem* second = innerOnBranch ? static_cast<CZNTBlockItem*>(inner) : gate;
        CZNTConnect* trunk = AddWire(doc, in, 0, first, 0);
        CZNTConnect* branch = AddWire(doc, in, 0, second, 0);
        // Both wires start at the same slot pin, which can hold one wire id; it has to be the
        // trunk's. The branch is reached through the trunk, so parent and sub-wire links are set
        // in both directions.
        in->mfpC_GetPinObj(0)->mf_SetPinConnect(trunk->mfi_GetId());
        branch->mf_SetParentWireId(trunk->mfi_GetId());
        trunk->mf_AddSubWire(branch->mfi_GetId());
        const std::map<int, QString> before = stateOf(doc);
        {
            CZNTForgeMaps flat(&doc);
            for (CZNTBlockItem* reader : {static_cast<CZNTBlockItem*>(delay), static_cast<CZNTBlockItem*>(gate)}) {
                unsigned letter = 0, number = 0;
                ASSERT_TRUE(reader->mfb_GetConnectDeviceInfo(0, letter, number)) << reader->mfi_GetId();
                EXPECT_EQ(QString(QChar(letter)) + QString::number(number), "I1") << reader->mfi_GetId();
            }
            // Each wire left in the flat diagram must have both ends on blocks that are still in
            // the document, not on a removed function or slot.
            for (const auto& e : doc.m_ConnectItems) {
                EXPECT_TRUE(doc.mfpC_GetBlockItem(e.value->mfi_GetFromId())) << "wire " << e.key << " starts nowhere";
                EXPECT_TRUE(doc.mfpC_GetBlockItem(e.value->mfi_GetToId())) << "wire " << e.key << " ends nowhere";
            }
        }
        EXPECT_EQ(stateOf(doc), before);
    }
}

TEST_F(Preparation, StatesOfUserFunctionsComeFromTheBlocksInside)
{
    CFBDDoc& doc = fbd();
    unsigned on = 0, off = 0, edit = 0;
    doc.mf_GetWireClrInfo(on, off, edit);
    // Only the input and the delay get a state by hand. The slots and the function's outgoing wire
    // must have theirs worked out from these two.
    doc.mfpC_GetBlockItem(10001)->mf_SetIconState(1);
    delay->mf_SetIconState(1);
    doc.mf_DeduceStatesForLeftOutBlockItems();
    EXPECT_EQ(slot(doc, outer, 0)->mfi_GetIconState(), 1) << "the input reaches the outer sheet";
    EXPECT_EQ(slot(doc, inner, 1)->mfi_GetIconState(), 1) << "the delay's output leaves the inner sheet";
    EXPECT_EQ(slot(doc, outer, 1)->mfi_GetIconState(), 1) << "through the inner function";
    CZNTConnect* out = doc.mfpC_GetConnectObj(outer->mfpC_GetPinObj(1)->mfi_GetRawWireId());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->mfC_GetColor(), on);

    // I01 stays on while the delay goes off, so the outer function's output can only be following
    // the block inside, not its input.
    delay->mf_SetIconState(0);
    doc.mf_DeduceStatesForLeftOutBlockItems();
    EXPECT_EQ(slot(doc, outer, 1)->mfi_GetIconState(), 0);
    EXPECT_EQ(out->mfC_GetColor(), off);
}
