// The wizard's circuit built for the simulated controller from its items:
// what builds and what is refused, the ids that tie objects, inputs and
// monitor records together, and a trial run in "sim1".
#include "linktestsupport.h"

#include "blocks/logic/logicclasses.h"
#include "forge/encode.h"
#include "wizard/trial/encodewizsim.h"
#include "wizard/trial/wizmonitor.h"
#include "linkbox/linkbox.h"
#include "linkbox/monitorrecords.h"
#include "sim/scan.h"
#include "sim/simcontrol.h"
#include "sim/simport.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/services.h"
#include "model/register.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizmap.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"

#include <atomic>

using namespace kal::link;

namespace {

// Stands in for the edit dialogs: it accepts at once and hands back the values the test has set.
struct ScriptedDialogs : kal::wizard::CWizItemDialogs {
    std::vector<qint64> values;
    bool mfb_EditItem(CWizBlockItem*, CWizCircuitMap*, QWidget*, WizItemDialogResult& result) override
    {
        result.values = values;
        return true;
    }
};

// Builds wizard circuits item by item, generates code from them and looks up the simulator objects
// that result.
class WizardCircuit : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        RegisterModelClasses();
        RegisterLogicClasses();
        // The services keep a pointer to the dialogs, which are declared first and so outlive
        // them.
        services.mp_ItemDialogs = &dialogs;
        program = CZNTProgramFile::mfC_NewProgram(&services);
    }
    void TearDown() override
    {
        // The items go while the program they were initialised with still exists.
        map.DeleteAllItems();
        LinkTest::TearDown();
    }
    // Gives an item the id map and the program's document before it joins the map, then returns it
    // so that calls can be chained.
    template <class T> T* add(T* item)
    {
        item->SetIdMap(&map);
        item->InitNewItem(program.mp_Fbd.get());
        map.AddItem(item);
        return item;
    }
    // The device code and number are set before the item is added. The METER icon is what turns an
    // input into an analog one, with device type 1.
    CWizSig* signal(unsigned code, unsigned number, bool analog = false)
    {
        auto* sig = new CWizSig;
        sig->SetDeviceInfo(code, number);
        add(sig);
        if (analog)
            sig->SetIconName("METER");
        return sig;
    }
    // The values must be in place before EditParam, which takes them from the scripted dialog.
    template <class T> T* edited(std::vector<qint64> values)
    {
        T* item = add(new T);
        dialogs.values = std::move(values);
        item->EditParam(nullptr, nullptr);
        return item;
    }
    int generate() { return GenerateWizExecuteCode(encode, &map); }
    // Looks up with find, so asking for an absent id gives null and adds no entry to the map.
    CSimCode* object(int id)
    {
        auto it = encode.m_SimExecuteCode.find(id);
        return it == encode.m_SimExecuteCode.end() ? nullptr : it->second;
    }

    ScriptedDialogs dialogs;
    CZNTServices services;
    CZNTProgram program;
    CWizBlockItemMap map;
    CEncode encode; // the image and simulator objects of the last generation
};

TEST_F(WizardCircuit, AnalogInputsOnlyUpToI08)
{
    CWizSig* analog = signal('I', 5, true);
    EXPECT_EQ(analog->GetDeviceType(), 1u);
    // Generation returns 1 when it succeeds; on 0 the reason is in mfui_GetCGError.
    EXPECT_EQ(generate(), 1);
    EXPECT_EQ(encode.mfi_GetExeCodeStatus(1), 1);
    // The valid I05 stays in the circuit, so I09 alone makes the second generation fail.
    signal('I', 9, true);
    EXPECT_EQ(generate(), 0);
    EXPECT_EQ(encode.mfui_GetCGError(), 106u);
}

TEST_F(WizardCircuit, TimeSwitchRowsUpToFifty)
{
    std::vector<qint64> rows;
    // A row is 19 values, of which only the last differs here, so fifty rows make 950 values.
    for (int i = 0; i < 50; ++i)
        rows.insert(rows.end(), {0, 1, 2054, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 8, i});
    CWizRTC* clock = edited<CWizRTC>(rows);
    ASSERT_EQ(clock->GetRowArray().size(), 50u);
    EXPECT_EQ(generate(), 1);
    rows.insert(rows.end(), rows.begin(), rows.begin() + 19);
    dialogs.values = rows;
    clock->EditParam(nullptr, nullptr);
    EXPECT_EQ(generate(), 0);
    EXPECT_EQ(encode.mfui_GetCGError(), 104u);
}

TEST_F(WizardCircuit, ConstantCompareInputsHaveNoSource)
{
    // Both operands are constants, which the simulator object shows as source id -1; the last
    // value, 1, arrives as the operator.
    CWizCompare* compare = edited<CWizCompare>({0, 0, 100, 0, 0, 200, 1});
    ASSERT_EQ(generate(), 1);
    auto* o = dynamic_cast<CSimFuncCompare*>(object(int(compare->GetDeviceNumber())));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->mC_A.mi_SourceId, -1);
    EXPECT_EQ(o->mC_B.mi_SourceId, -1);
    EXPECT_EQ(o->mi_Operator, 1);
}

// A special relay gets one id per generation: its object's, the one its
// readers name, and its monitor record's key.
TEST_F(WizardCircuit, SpecialRelayHasOneIdPerGeneration)
{
    // Not made through signal() because SetSpecialSig takes the document itself and stands in for
    // both the device info and InitNewItem.
    auto* always = new CWizSig;
    always->SetIdMap(&map);
    always->SetSpecialSig(1, program.mp_Fbd.get());
    map.AddItem(always);
    CWizSig* out = signal('O', 1);
    always->Connect(0, out, 0);
    ASSERT_EQ(generate(), 1);
    // O01 has object id 11001, and its source id is the one given to the special relay it is wired
    // to.
    auto* o = dynamic_cast<CSimSig*>(object(11001));
    ASSERT_NE(o, nullptr);
    const int id = o->mC_Source.mi_SourceId;
    EXPECT_GT(id, 12000);
    EXPECT_EQ(GetWizObjectId('M', 1), id);

    CLinkbox link;
    CMonInfoMap* records = nullptr;
    EXPECT_EQ(link.SetMonitorBlocks(WizMonitorItems(map), &records), 0);
    ASSERT_NE(records, nullptr);
    // Monitor records are keyed by 16-bit object id, so the id is narrowed for the lookup.
    CMonSignal* record = records->Lookup(quint16(id));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mi_DeviceLetter, 'M');

    ASSERT_EQ(generate(), 1);
    auto* again = dynamic_cast<CSimSig*>(object(11001));
    EXPECT_NE(again->mC_Source.mi_SourceId, id) << "a new id at the next generation";
    link.ClearMonitorBlocks();
}

// I01 -> on-delay of one second -> O01, tried in the simulated controller
// with its clock in the test's hands.
TEST_F(WizardCircuit, TrialRunShowsTheOutputAfterItsDelay)
{
    CWizSig* in = signal('I', 1);
    // The 10 stands for one second, in steps of a tenth.
    CWizDelay* delay = edited<CWizDelay>({10, 0});
    CWizSig* out = signal('O', 1);
    ASSERT_TRUE(in->Connect(0, delay, 0));
    ASSERT_TRUE(delay->Connect(2, out, 0));
    // Static, so that the tick lambda can read it without a capture, and atomic because the scan
    // thread reads it while the test advances it.
    static std::atomic<std::uint64_t> clock{1'000'000};
    CLinkbox link;
    ASSERT_EQ(GenerateWizExecuteCode(link.mfr_Encode(), &map), 1);
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    int slot = -1;
    ASSERT_EQ(SimOpen(slot), 1);
    // The tick source is swapped during the scan's own turn, so no scan runs halfway between two
    // clocks.
    SimWithTurn(slot, [](CScan& scan) { scan.mf_SetTickSource([] { return clock.load(); }); });
    // The controller is stopped for the write and starts only after the monitor blocks are set.
    ASSERT_EQ(link.SetRunStop(0), 0);
    ASSERT_EQ(link.WriteProgram(0), 0);
    CMonInfoMap* records = nullptr;
    ASSERT_EQ(link.SetMonitorBlocks(WizMonitorItems(map), &records), 0);
    ASSERT_EQ(link.SetRunStop(1), 0);

    const tagPLCDev i1{'I', 1};
    const std::uint8_t on = 1;
    ASSERT_EQ(link.SetBitDevices(&i1, &on, 1), 0);
    // Runs one monitor pass and then reads the state from the O01 record, so the value comes
    // through the records and not straight from the device.
    auto outputRecord = [&] {
        int changed = 0, running = 0;
        link.ExecuteMonitor(&changed, &running);
        return records->Lookup(quint16(11001))->mi_State;
    };
    // The scan runs on its own thread; a read of O01 waits for its turn.
    const tagPLCDev o1{'O', 1};
    auto scanned = [&] {
        // Starts at 9, neither off nor on, so a read that fills in nothing cannot pass for a
        // state.
        std::uint8_t value = 9;
        link.GetBitDevices(&o1, &value, 1);
        return value;
    };
    scanned(); // the delay sees I01 on
    // 900 ticks are short of the 1000 that make a second; the 200 added below bring the total to
    // 1100.
    clock += 900;
    scanned();
    EXPECT_EQ(outputRecord(), 0) << "still delaying";
    clock += 200;
    // Waits until a scan has carried the delay through to O01, but for 50 reads at most, so a
    // failure ends the test instead of hanging it.
    for (int turns = 0; turns < 50 && scanned() != 1; ++turns) {
    }
    EXPECT_EQ(outputRecord(), 1) << "O01 is on in its record after the delay";

    ASSERT_EQ(link.SetRunStop(0), 0);
    // The test clock is taken out before the slot is closed, so later scans do not run on it.
    SimWithTurn(slot, [](CScan& scan) { scan.mf_SetTickSource(nullptr); });
    SimClose(slot);
    link.ClearMonitorBlocks();
    link.Close();
}

} // namespace
