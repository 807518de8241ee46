// A program with user functions, flattened for the code generator and put
// back afterwards: while flat the functions are gone and their inner wires
// join the outer blocks; afterwards every block, wire, pin and route is as
// it was.
#include "common/stateguard.h"
#include "common/wordprogram.h"
#include "model/connect.h"
#include "model/pin.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

using kal::testfakes::WordProgram;

namespace {

// Sub-wire ids are kept in a std::vector: Qt 6.4 compares two empty lists of
// ints with memcmp on a null pointer when only one of them holds storage.
struct WireShot {
    int parent;
    std::vector<int> subs;
    QList<QPoint> points;
    unsigned fromLetter, fromNumber, toLetter, toNumber;
    int fromPin, toPin, fromId, toId;
    bool operator==(const WireShot&) const = default;
};

struct ProgramShot {
    std::map<int, CZNTBlockItem*> blocks;
    std::map<int, WireShot> wires;
    std::map<std::pair<int, int>, int> pins; // (block, pin) -> wire id
    bool operator==(const ProgramShot&) const = default;
};

ProgramShot Shoot(CFBDDoc& doc)
{
    ProgramShot s;
    for (const auto& e : *doc.mf_GetBlockItemsMap()) {
        s.blocks[e.key] = e.value;
        for (int i = 0; i < e.value->mfi_GetNoOfPins(); ++i)
            s.pins[{e.key, i}] = e.value->mfpC_GetPinObj(i)->mfi_GetWireId();
    }
    for (const auto& e : doc.mf_GetConnectItemsMap()) {
        const CZNTConnect* w = e.value;
        const QList<int> subs = w->mfC_GetSubWires();
        s.wires[e.key] = {w->mfi_GetParentWireId(),  {subs.begin(), subs.end()}, w->mfp_GetPoints(),
                          w->mfC_GetFrom().letter,   w->mfC_GetFrom().number, w->mfC_GetTo().letter,
                          w->mfC_GetTo().number,     w->mfi_GetFromPinNum(), w->mfi_GetToPinNum(),
                          w->mfi_GetFromId(),        w->mfi_GetToId()};
    }
    return s;
}

class CodeGenFlatten : public ::testing::Test {
protected:
    StateGuard state;
    WordProgram p;
};

TEST_F(CodeGenFlatten, NestedUserFunctionsComeBackAsTheyWere)
{
    // src -> uf1 -> sink on the main sheet; inside uf1: in -> b1 -> uf2 ->
    // out, with a branch of b1's wire to b3; inside uf2: in -> b2 -> out.
    auto* src = p.block(0);
    auto* sink = p.block(0);
    auto* uf1 = p.userFunc(0);
    const int s1 = int(uf1->mfui_GetDeviceNo());
    auto* b1 = p.block(s1);
    auto* b3 = p.block(s1);
    auto* uf2 = p.userFunc(s1);
    const int s2 = int(uf2->mfui_GetDeviceNo());
    auto* b2 = p.block(s2);
    p.wire(src, 1, uf1, 1);
    p.wire(uf1, 3, sink, 0);
    p.wire(p.icon(uf1, 1), 0, b1, 0);
    CZNTConnect* trunk = p.wire(b1, 1, uf2, 1);
    p.branch(trunk, b3, 0);
    p.wire(uf2, 3, p.icon(uf1, 3), 0);
    p.wire(p.icon(uf2, 1), 0, b2, 0);
    p.wire(b2, 1, p.icon(uf2, 3), 0);
    for (const auto& e : p.doc.mf_GetConnectItemsMap())
        e.value->mf_Redraw();
    const ProgramShot before = Shoot(p.doc);
    const int in1 = p.icon(uf1, 1)->mfi_GetId();

    p.doc.mf_GenerateMapsForForge();
    EXPECT_TRUE(p.doc.mfb_IsGeneratingCode());
    EXPECT_FALSE(p.doc.mfpC_GetBlockItem(uf1->mfi_GetId()));
    EXPECT_FALSE(p.doc.mfpC_GetBlockItem(uf2->mfi_GetId()));
    EXPECT_FALSE(p.doc.mfpC_GetBlockItem(in1));
    // The inner wires now join the outer blocks: src feeds b1, b2 feeds sink.
    std::set<std::pair<int, int>> joins;
    for (const auto& e : p.doc.mf_GetConnectItemsMap())
        joins.insert({e.value->mfi_GetFromId(), e.value->mfi_GetToId()});
    EXPECT_TRUE(joins.count({src->mfi_GetId(), b1->mfi_GetId()}));
    EXPECT_TRUE(joins.count({b1->mfi_GetId(), b2->mfi_GetId()}));
    EXPECT_TRUE(joins.count({b1->mfi_GetId(), b3->mfi_GetId()}));
    EXPECT_TRUE(joins.count({b2->mfi_GetId(), sink->mfi_GetId()}));

    p.doc.mf_UpdateAfterForge();
    EXPECT_FALSE(p.doc.mfb_IsGeneratingCode());
    EXPECT_FALSE(p.doc.mfb_IsRestoringLayout());
    const ProgramShot after = Shoot(p.doc);
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.pins, before.pins);
    ASSERT_EQ(after.wires.size(), before.wires.size());
    for (const auto& [id, shot] : before.wires) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(after.wires.count(id));
        EXPECT_EQ(after.wires.at(id), shot);
    }
    // Taken-out blocks stay out of the monitored set.
    EXPECT_EQ(uf1->mfi_GetMonitorMark(), 1);
}

TEST_F(CodeGenFlatten, AUserFunctionWiredToItselfKeepsThatWire)
{
    auto* uf = p.userFunc(0);
    const int s = int(uf->mfui_GetDeviceNo());
    auto* inner = p.block(s);
    p.wire(p.icon(uf, 1), 0, inner, 0);
    p.wire(inner, 1, p.icon(uf, 3), 0);
    CZNTConnect* loop = p.wire(uf, 3, uf, 1);
    for (const auto& e : p.doc.mf_GetConnectItemsMap())
        e.value->mf_Redraw();
    const ProgramShot before = Shoot(p.doc);

    p.doc.mf_GenerateMapsForForge();
    // Flat: the inner block feeds itself.
    bool selfFed = false;
    for (const auto& e : p.doc.mf_GetConnectItemsMap())
        selfFed |= e.value->mfi_GetFromId() == inner->mfi_GetId() && e.value->mfi_GetToId() == inner->mfi_GetId();
    EXPECT_TRUE(selfFed);
    p.doc.mf_UpdateAfterForge();

    EXPECT_EQ(p.doc.mfpC_GetConnectObj(loop->mfi_GetId()), loop);
    EXPECT_EQ(Shoot(p.doc), before);
}

} // namespace
