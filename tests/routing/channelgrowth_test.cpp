// How long a drawing's crowded channels keep growing: while more room
// helps, and no more once it has not helped for as many layings in a row
// as the caller allows.
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/services.h"
#include "routing/sheetwiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(ChannelGrowth, StopsOnceMoreRoomStopsHelping)
{
    struct Case {
        int mostStalled;
        std::vector<int> crowded; // how many points each laying left crowded
        std::vector<bool> grows; // up to the first that does not: the policy asks no more
    };
    const Case cases[] = {
        {0, {3, 3, 3, 3}, {true, true, true, true}},
        // Only while each laying leaves fewer than the one before.
        {1, {3, 2, 2}, {true, true, false}},
        {3, {3, 3, 3, 3}, {true, true, true, false}},
        // Fewer than the fewest so far starts the count again; as many
        // as before a better laying does not.
        {3, {3, 4, 4, 2, 3, 2, 2}, {true, true, true, true, true, true, false}},
    };
    RegisterModelClasses();
    CZNTServices services;
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&services);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "most stalled " << c.mostStalled);
        int widened = 0;
        ChannelGrowth growth;
        growth.apart = 50;
        growth.step = 16;
        growth.most = 8;
        growth.mostStalled = c.mostStalled;
        growth.moves = [](const CZNTBlockItem*) { return false; };
        growth.widen = [&widened](int) { ++widened; };
        const MakeRoom grow = GrowChannels(*program.mp_Fbd, growth);
        std::vector<bool> grows;
        for (int count : c.crowded)
            grows.push_back(grow(QList<QPoint>(count, QPoint(100, 100))));
        EXPECT_EQ(grows, c.grows);
        EXPECT_EQ(widened, int(std::count(grows.begin(), grows.end(), true)));
    }
}

} // namespace
