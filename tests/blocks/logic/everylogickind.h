#pragma once
// One block of every logic kind, its settings off the defaults, for the tests
// that save a whole program and look at what comes back: a new logic kind
// added here is covered by all of them.
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kal::testfakes {

// Makes block number `number` for `doc`.
using BlockFactory = std::function<CZNTBlockItem*(unsigned number, CZNTDoc* doc)>;
// Where block number `number` stands on the sheet.
using BlockPlace = QPoint (*)(unsigned number);

template <class T>
BlockFactory PlainBlock(BlockPlace at)
{
    return [at](unsigned number, CZNTDoc* doc) -> CZNTBlockItem* { return new T(at(number), number, doc); };
}

template <class T>
BlockFactory BlockWith(BlockPlace at, ZNTBlockParams params)
{
    return [at, params](unsigned number, CZNTDoc* doc) -> CZNTBlockItem* {
        auto* block = new T(at(number), number, doc);
        block->mf_SetParams(params);
        return block;
    };
}

inline std::vector<BlockFactory> EveryLogicKind(BlockPlace at)
{
    return {PlainBlock<CZNTFuncAnd>(at),
            PlainBlock<CZNTFuncNand>(at),
            PlainBlock<CZNTFuncOr>(at),
            PlainBlock<CZNTFuncNor>(at),
            PlainBlock<CZNTFuncXOr>(at),
            PlainBlock<CZNTFuncNot>(at),
            BlockWith<CZNTFuncBool>(at, {{}, "!4=(0+1)^2"}),
            BlockWith<CZNTFuncSetReset>(at, {{0, 1}, {}}),
            PlainBlock<CZNTFuncAlt>(at),
            PlainBlock<CZNTFuncShift>(at),
            BlockWith<CZNTFuncDelay>(at, {{0, 45, 3}, {}}),
            BlockWith<CZNTFuncDelayAlt>(at, {{12, 0}, {}}),
            BlockWith<CZNTFuncDelayOneShot>(at, {{5, 6, 2, 1}, {}}),
            BlockWith<CZNTFuncOneShot>(at, {{700, 1, 1}, {}}),
            BlockWith<CZNTFuncRandomOneShot>(at, {{90, 10, 2}, {}}),
            BlockWith<CZNTFuncPulse>(at, {{2}, {}}),
            BlockWith<CZNTFuncCounter>(at, {{32767}, {}}),
            BlockWith<CZNTFuncFlicker>(at, {{8, 9, 2, 100, 1}, {}}),
            BlockWith<CZNTFuncRetTimer>(at, {{10, 20, 30, 40, 1}, {}})};
}

// Puts a block of every factory into both documents of `program`, numbered
// and identified from 1 with a comment of its own, the schematic's copy made
// from the diagram's; answers the ids in order.
inline std::vector<int> AddToBothDocuments(CZNTProgram& program, const std::vector<BlockFactory>& factories)
{
    std::vector<int> ids;
    unsigned number = 1;
    for (const BlockFactory& make : factories) {
        CZNTBlockItem* block = make(number, program.mp_Fbd.get());
        block->mf_SetId(int(number));
        block->mf_SetCommentInfo("Block " + QByteArray::number(number), 1, int(number % 2), 1);
        EXPECT_TRUE(program.mp_Fbd->mf_AddBlockItem(int(number), block)) << number;
        CZNTBlockItem* partner = make(number, program.mp_Hmi.get());
        partner->mf_SetId(int(number));
        partner->mf_Copy(block);
        EXPECT_TRUE(program.mp_Hmi->mf_AddBlockItem(int(number), partner)) << number;
        ids.push_back(int(number++));
    }
    return ids;
}

} // namespace kal::testfakes
