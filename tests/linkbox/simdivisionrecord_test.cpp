// A division watched in simulation: the record takes the simulator's inputs,
// quotient and remainder by their names, as from a controller's reply.
#include "kinds/monitorkinds.h"
#include "kinds/typecodes.h"
#include "scriptedsimulator.h"
#include "testblock.h"

#include "linkbox/linkbox.h"
#include "linkbox/monitorrecords.h"
#include "sim/simport.h"

#include <gtest/gtest.h>

namespace {

// Answers every monitor request with the same division, so the test can follow four known values
// from the simulator into the link's record.
class DivisionSimulator : public ScriptedSimulator {
public:
    int SimExecuteMonitor(int, const kal::sim::SimMonitorRef* refs, int count, QByteArray&, int& runState,
                          kal::sim::SimMonitorValues* values) override
    {
        for (int i = 0; i < count; ++i) {
            values[i].filled = true;
            values[i].status = 1;
            // Division rounds toward zero here: -7 / 2 gives -3 with -1 left over, since -3 * 2 -
            // 1 = -7. The four values differ, so a mix-up of names would show.
            values[i].values[MonitorKind::DivisionValue::A] = -7;
            values[i].values[MonitorKind::DivisionValue::B] = 2;
            values[i].values[MonitorKind::DivisionValue::Quotient] = -3;
            values[i].values[MonitorKind::DivisionValue::Remainder] = -1;
        }
        runState = 1;
        return 0;
    }
};

TEST(SimulatedDivisionRecord, QuotientAndRemainderByName)
{
    DivisionSimulator sim;
    // Declared after sim and before link, so link is destroyed first, then the process's own
    // simulator is put back, and sim goes last.
    InstalledSimulator installed(sim);
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    TestBlock division(TypeCode::Division, 3);
    CZNTBlockMap blocks;
    blocks.SetAt(3, &division);
    CMonInfoMap* records = nullptr;
    // Hands back the record map, which ExecuteMonitor then fills; the record is found under the
    // block's key, 3.
    ASSERT_EQ(link.SetMonitorBlocks(blocks, &records), 0);
    int keyChanged = 0, running = 0;
    ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
    const CMonSignal& record = *records->Lookup(3);
    using namespace MonitorKind;
    EXPECT_EQ(std::vector<int>({record.mfi_Value(DivisionValue::A), record.mfi_Value(DivisionValue::B),
                                record.mfi_Value(DivisionValue::Quotient), record.mfi_Value(DivisionValue::Remainder)}),
              std::vector<int>({-7, 2, -3, -1}));
    link.Close();
}

} // namespace
