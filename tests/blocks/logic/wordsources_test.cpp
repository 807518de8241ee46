// The timers' and the counter's values as word inputs of other blocks read
// them, by value kind.
#include "blocks/arith/wordsource.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/wordsources.h"
#include "logicfakes.h"

#include <gtest/gtest.h>

namespace {

// Reads timer and counter values through the same ReadSourceValue call that takes any block and a
// numeric kind, and lists what comes back. Pairs keep the order of the kinds asked for, and a kind
// the block does not answer is left out, so a wrong answer changes the list's length or content.
// The value starts at -99, which would show up if a read reported success without storing
// anything.
std::vector<std::pair<int, qint32>> valuesOf(const CZNTBlockItem& block, std::initializer_list<int> kinds)
{
    std::vector<std::pair<int, qint32>> out;
    for (int kind : kinds) {
        qint32 value = -99;
        if (kal::arith::ReadSourceValue(&block, kind, value))
            out.emplace_back(kind, value);
    }
    return out;
}

using Values = std::vector<std::pair<int, qint32>>;

} // namespace

TEST(LogicWordSources, ValuesByKind)
{
    AppStateGuard guard;
    // Comes before the first read, so that the logic blocks' sources are registered when
    // valuesOf() asks for them.
    RegisterLogicWordSources();
    FakeFbdDoc program;
    program.mf_UseSeries(1);

    CZNTFuncDelay delay;
    delay.mf_SetParams({{30, 40, 2}, {}});
    delay.mf_SetCurrentValues(3, 4);
    // Kinds 9 and 10 are the presets, 0 and 1 the running values. Kind 11 is the one-shot's
    // preset, so the delay gives no pair for it.
    EXPECT_EQ(valuesOf(delay, {9, 0, 10, 1, 11}), (Values{{9, 30}, {0, 3}, {10, 40}, {1, 4}}));

    CZNTFuncOneShot shot;
    shot.mf_SetCurrentValues(7);
    EXPECT_EQ(valuesOf(shot, {11, 2, 9}), (Values{{11, 1}, {2, 7}}));

    CZNTFuncFlicker flicker;
    flicker.mf_SetParams({{5, 6, 1, 8, 2}, {}});
    unsigned on = 1, off = 2, count = 3;
    flicker.mf_SetCurrentValues(on, off, count);
    // Kind 14 gives the option's preset 8 and kind 5 its running count 3; neither is the mode,
    // which is 1.
    EXPECT_EQ(valuesOf(flicker, {12, 3, 13, 4, 14, 5}), (Values{{12, 5}, {3, 1}, {13, 6}, {4, 2}, {14, 8}, {5, 3}}));

    CZNTFuncCounter counter;
    int current = 12;
    counter.mf_SetCurrentValues(current);
    EXPECT_EQ(valuesOf(counter, {15, 6}), (Values{{15, 1}, {6, 12}}));

    CZNTFuncDelayAlt alt;
    unsigned curDelay = 9;
    alt.mf_SetCurrentValues(&curDelay);
    EXPECT_EQ(valuesOf(alt, {28, 29}), (Values{{28, 1}, {29, 9}}));

    CZNTFuncDelayOneShot delayed;
    unsigned d = 2, o = 3;
    delayed.mf_SetCurrentValues(&d, &o);
    EXPECT_EQ(valuesOf(delayed, {22, 23, 24, 25}), (Values{{22, 1}, {23, 2}, {24, 1}, {25, 3}}));

    CZNTFuncRandomOneShot random;
    int now = 4, drawn = 17;
    random.mf_SetCurrentValues(now, drawn);
    // Kind 26 gives the drawn time 17, not a threshold, and 27 the running time 4.
    EXPECT_EQ(valuesOf(random, {26, 27}), (Values{{26, 17}, {27, 4}}));

    CZNTFuncRetTimer timer;
    timer.mf_SetDocument(&program);
    timer.mf_SetParams({{5, 30, 2, 15, 1}, {}});
    timer.mf_SetCurrentValues(1, 2);
    // Mode 1 in the second series selects the minutes and seconds presets, so 18 and 19 give 2 and
    // 15, not 5 and 30.
    EXPECT_EQ(valuesOf(timer, {18, 16, 19, 17}), (Values{{18, 2}, {16, 1}, {19, 15}, {17, 2}}));
    EXPECT_EQ(kal::arith::ReadDisplayMode(&timer), 1);
    program.mf_UseSeries(0);
    // The timer follows its document's series at the time of reading: the same parameters now give
    // the hours and minutes pair.
    EXPECT_EQ(valuesOf(timer, {18, 19}), (Values{{18, 5}, {19, 30}}));
}
