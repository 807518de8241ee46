// The diagram flattened for the code generator and put back afterwards:
// which word inputs are saved by block type, and the word wires around a
// user function told again once everything is back.
#include "fakes.h"

#include "common/fbdwiring.h"
#include "common/stateguard.h"
#include "kinds/typecodes.h"
#include "model/compareinput.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/userfunc.h"

#include <gtest/gtest.h>


using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;

namespace {

using PrepTold = std::vector<std::pair<int, int>>;

// An FBD document that counts its used-memory refreshes.
class PrepDoc : public CFBDDoc {
public:
    void mf_DisplayUsedMemory() override { ++usedMemoryShown; }
    int usedMemoryShown = 0;
};

// A block of any type code with one word input (pin 0), one word output
// (pin 1), a bit input (pin 2) and a bit output (pin 3), four stored word
// input records, and a log of the wires it is told about. A telling
// scribbles on its records, as a block that looks its sources up would.
class PrepBlock : public CZNTBlockItem {
public:
    PrepBlock(CFBDDoc* doc, PrepTold* log, unsigned code) : CZNTBlockItem(QPoint(0, 0), 36, 36, doc), mp_Log(log), mui_Code(code)
    {
        const int types[] = {PIN_WORD_IN, PIN_WORD_OUT, PIN_BIT_IN, PIN_BIT_OUT};
        mf_SetNoOfPins(4);
        for (int i = 0; i < 4; ++i) {
            auto* pin = new CZNTPin(doc);
            const bool out = types[i] == PIN_WORD_OUT || types[i] == PIN_BIT_OUT;
            pin->mf_SetPinInfo(i, out ? 36 : 0, 6 + 8 * i, out ? 1 : 0, types[i]);
            mf_SetPinObj(i, pin);
        }
        for (int n = 0; n < 4; ++n)
            m_Inputs[n] = {'B', 10 * (n + 1), n + 1};
    }
    unsigned IsA() const override { return mui_Code; }
    _compareInput* mfps_GetWordInputRecord(int n) override { return n >= 1 && n <= 4 ? &m_Inputs[n - 1] : nullptr; }
    void mf_WireConnected(int pin) override
    {
        mp_Log->emplace_back(mfi_GetId(), pin);
        m_Inputs[0].mi_SourceNo = 77;
    }

    _compareInput m_Inputs[4];

private:
    PrepTold* mp_Log;
    unsigned mui_Code;
};

class ForgePreparation : public ::testing::Test {
protected:
    PrepBlock* block(int sheet, unsigned code = TypeCode::Addition)
    {
        auto* b = new PrepBlock(&doc, &log, code);
        const int id = ++nextId;
        b->mf_SetId(id);
        b->mf_SetDeviceInfo('B', unsigned(id));
        b->mf_SetWndId(sheet);
        doc.mf_AddBlockItem(id, b);
        return b;
    }
    // A user function with a bit input (pin 0), a word input (pin 1), a bit
    // output (pin 2) and a word output (pin 3), and its sheet.
    CZNTUserFunc* userFunc(int sheet)
    {
        const int id = doc.mfi_CreateBlockItemsId('F', 0);
        const int number = id - CZNTUserFunc::kFirstUserFuncId;
        doc.mb_UFKindsFromLists = 0;
        auto* uf = new CZNTUserFunc(QPoint(100, 100), number, 1, 1, 1, 1, CZNTUserFunc::mfi_IconHeightFor(2, 2), &doc);
        uf->mf_SetId(id);
        uf->mf_SetWndId(sheet);
        doc.mfpC_NewFbdWnd(number, 1, 1, 1, 1);
        doc.mf_AddBlockItem(id, uf);
        return uf;
    }
    CZNTBlockItem* pinSignal(CZNTUserFunc* uf, int pin)
    {
        return doc.mfpC_GetBlockItem(doc.mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()))->mfi_GetIoRectIdOfPin(pin));
    }
    int toldCount(int id, int pin) const { return int(std::count(log.begin(), log.end(), std::make_pair(id, pin))); }

    StateGuard guard;
    PrepDoc doc;
    PrepTold log;
    int nextId = 0;
};

} // namespace

TEST_F(ForgePreparation, WordInputsAreSavedByTheirBlockType)
{
    // Which inputs a type saves: A..D as 1..4, the rest zeros.
    const std::vector<std::pair<unsigned, int>> saved = {
        {TypeCode::Compare, 2},     {TypeCode::Schmitt, 3},     {TypeCode::ZoneCmp, 3},  {TypeCode::Display, 1},
        {TypeCode::UDCounter, 1},   {TypeCode::SpeedDetect, 2}, {TypeCode::PWM, 1},      {TypeCode::Addition, 2},
        {TypeCode::Subtraction, 2}, {TypeCode::Multiplication, 2}, {TypeCode::Division, 2}, {TypeCode::Calculation, 4},
        {TypeCode::PID, 2},         {TypeCode::AnalogOutput, 1}, {TypeCode::Delay, 0},   {TypeCode::Gain, 0},
        {TypeCode::Shift, 0},       {TypeCode::SMR, 0}};
    std::map<int, int> expected;
    for (auto [code, count] : saved)
        expected[block(0, code)->mfi_GetId()] = count;

    doc.mf_GenerateMapsForForge();
    EXPECT_EQ(doc.usedMemoryShown, 1);
    for (auto [id, count] : expected) {
        SCOPED_TRACE(id);
        auto it = doc.mC_SavedInputs.find(id);
        if (count == 0) {
            EXPECT_TRUE(it == doc.mC_SavedInputs.end());
            continue;
        }
        ASSERT_TRUE(it != doc.mC_SavedInputs.end());
        EXPECT_EQ(it->second.mi_Id, id);
        for (int n = 0; n < 4; ++n) {
            const std::array<qint32, 3> want = n < count ? std::array<qint32, 3>{'B', 10 * (n + 1), n + 1}
                                                          : std::array<qint32, 3>{0, 0, 0};
            EXPECT_EQ(it->second.mC_Inputs[size_t(n)], want) << n;
        }
    }
    doc.mf_UpdateAfterForge();
    EXPECT_EQ(doc.mb_Preparing, 0);
}

TEST_F(ForgePreparation, AroundAUserFunctionWordWiresAreToldAndReferencesComeBack)
{
    CZNTUserFunc* uf = userFunc(0);
    PrepBlock* source = block(0, TypeCode::Addition);
    PrepBlock* inner = block(int(uf->mfui_GetDeviceNo()), TypeCode::Addition);
    PrepBlock* consumer = block(0, TypeCode::Compare);
    PrepBlock* shift = block(0, TypeCode::Gain); // a word input of a type not told
    CZNTBlockItem* in = pinSignal(uf, 1);
    CZNTBlockItem* out = pinSignal(uf, 3);
    ASSERT_TRUE(in && out);
    AddWire(doc, source, 1, uf, 1);
    AddWire(doc, in, PinOfType(in, PIN_WORD_OUT), inner, 0);
    AddWire(doc, inner, 1, out, PinOfType(out, PIN_WORD_IN));
    AddWire(doc, uf, 3, consumer, 0);
    AddWire(doc, source, 1, shift, 0);
    doc.mfr_ProgramData().mi_NextUserFuncId = uf->mfi_GetId() + 1;

    std::map<int, CZNTConnect*> wiresBefore;
    for (const auto& e : doc.m_ConnectItems)
        wiresBefore[e.key] = e.value;
    const _compareInput consumerBefore = consumer->m_Inputs[0];
    const _compareInput innerBefore = inner->m_Inputs[0];

    doc.mf_GenerateMapsForForge();
    // Flat: the source feeds the inner block, the inner block the consumer.
    EXPECT_FALSE(doc.mfpC_GetBlockItem(uf->mfi_GetId()));
    // The consumer now fed by the inner block was told of its wire.
    EXPECT_GE(toldCount(consumer->mfi_GetId(), 0), 1);
    // Written back raw at the end of the preparation.
    EXPECT_EQ(consumer->m_Inputs[0], consumerBefore);
    EXPECT_EQ(inner->m_Inputs[0], innerBefore);
    log.clear();
    doc.mf_UpdateAfterForge();

    // Every word wire into a told type is told once more; others are not.
    EXPECT_GE(toldCount(consumer->mfi_GetId(), 0), 1);
    EXPECT_GE(toldCount(inner->mfi_GetId(), 0), 1);
    EXPECT_EQ(toldCount(shift->mfi_GetId(), 0), 0);
    // ... and the references are as before all the same.
    EXPECT_EQ(consumer->m_Inputs[0], consumerBefore);
    EXPECT_EQ(inner->m_Inputs[0], innerBefore);
    // The temporary copies are gone: the list is empty and the map holds
    // the very wires it held before.
    EXPECT_TRUE(doc.mC_UpdateList.empty());
    std::map<int, CZNTConnect*> wiresAfter;
    for (const auto& e : doc.m_ConnectItems)
        wiresAfter[e.key] = e.value;
    EXPECT_EQ(wiresAfter, wiresBefore);
    EXPECT_TRUE(doc.mC_SavedInputs.empty());
    EXPECT_TRUE(doc.mC_SavedWires.empty());
    EXPECT_EQ(doc.mb_Preparing, 0);
    EXPECT_EQ(doc.mb_BulkReroute, 0);
}
