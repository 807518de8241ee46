// The monitor kinds against the tables that must know every kind: the block
// kinds, the simulator's fillers, and where each value comes from. (The
// online layer's applier checks its own rows when it compiles.) Adding a
// kind and forgetting one of its rows fails here.
#include "kinds/blockkinds.h"
#include "kinds/monitorkinds.h"
#include "sim/simcode.h"
#include "sim/simfactory.h"
#include "sim/simmonitorvalues.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(MonitorKinds, EveryBlockKindTheControllerRunsHasOneMonitorKind)
{
    for (const BlockKind& block : BlockKinds()) {
        SCOPED_TRACE(block.className);
        // User functions are watched through their contents, and the
        // display manager only orders the screens.
        const bool watched = block.deviceLetter != 'F' && block.typeCode != TypeCode::DisplayManager;
        const int kind = MonitorKind::KindOfBlockType(block.typeCode, 0);
        ASSERT_EQ(kind != -1, watched);
        if (watched) {
            EXPECT_EQ(MonitorKind::kKinds[kind].typeCode, block.typeCode);
        }
    }
    for (const MonitorKind::KindRow& row : MonitorKind::kKinds) {
        EXPECT_NE(FindBlockKind(row.typeCode), nullptr) << row.kind;
    }
    EXPECT_EQ(MonitorKind::KindOfBlockType(TypeCode::Sig, 1), MonitorKind::AnalogSignal);
}

TEST(MonitorKinds, TheSimulatorFillsTheValuesOfEveryKindThatHasThem)
{
    for (const MonitorKind::KindRow& row : MonitorKind::kKinds) {
        SCOPED_TRACE(row.kind);
        // The simulator gives the clock and the word signals from its own
        // clock and images, and sends no messages: the SMS status stays 0.
        if (row.kind == MonitorKind::Clock || row.kind == MonitorKind::AnalogSignal || row.kind == MonitorKind::GSMSMS)
            continue;
        std::unique_ptr<CSimCode> object(SimCreateObject(row.typeCode));
        if (!object) {
            EXPECT_EQ(row.values, 0) << "values and no simulator object";
            continue;
        }
        int values[MonitorKind::MaxValues] = {};
        EXPECT_EQ(SimFillBlockMonitorValues(*object, row.kind, values), row.values > 0);
    }
}

TEST(MonitorKinds, EveryValueHasOneSourceOnEachSeries)
{
    // A value comes from the reply, or from the simulator where a reply has
    // no room for it; only the clock, which the simulator keeps wider than
    // a reply holds it, has both.
    for (bool secondSeries : {false, true}) {
        for (const MonitorKind::KindRow& row : MonitorKind::kKinds) {
            SCOPED_TRACE(testing::Message() << "kind " << row.kind << (secondSeries ? ", second series" : ""));
            std::vector<int> inReply(MonitorKind::MaxValues), fromSimulator(MonitorKind::MaxValues);
            MonitorKind::ForEachReplyField(row.kind, secondSeries, [&](const MonitorKind::ReplyField& field) {
                for (int n = 0; n < MonitorKind::ReplyFieldValues(field.storage); ++n)
                    ++inReply[size_t(field.value + n)];
            });
            MonitorKind::ForEachSimulatorValue(row.kind, secondSeries, [&](int value) { ++fromSimulator[size_t(value)]; });
            for (int value = 0; value < MonitorKind::MaxValues; ++value) {
                SCOPED_TRACE(value);
                if (value >= row.values) {
                    EXPECT_EQ(inReply[size_t(value)] + fromSimulator[size_t(value)], 0) << "past the kind's values";
                    continue;
                }
                EXPECT_LE(inReply[size_t(value)], 1);
                EXPECT_LE(fromSimulator[size_t(value)], 1);
                EXPECT_EQ(inReply[size_t(value)] + fromSimulator[size_t(value)], row.kind == MonitorKind::Clock ? 2 : 1);
            }
        }
    }
}

} // namespace
