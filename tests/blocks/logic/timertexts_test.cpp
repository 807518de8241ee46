// Monitor and parameter texts of the timers, the counter and the bit blocks,
// per time unit and controller series.
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "logicfakes.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

// Gives blocks presets and running values and compares the strings they build with literals in
// which spaces and line breaks count. The blocks hand their strings out as code page 1251 bytes,
// so both helpers decode them before the comparison. A test picks the series on the fixture's
// program with setSeries(), then monitor() attaches that program to a block and has the text built
// anew. In the texts the running value stands before the slash and the preset after it, and ###
// can take the running value's place.
QString params(const CZNTBlockItem& block)
{
    return kal::platform::fromCp1251(block.mfC_GetParamString());
}

// The blocks' texts as a program of the series the test sets shows them.
class TimerTexts : public ::testing::Test {
protected:
    void setSeries(int series) { program.mf_UseSeries(series); }
    // The getter alone returns whatever text the block already holds, so the text is prepared
    // again on each call. The document is attached first, so that the block knows its program when
    // it builds the text. A printing value of 1 asks for the printed form.
    QString monitor(CZNTBlockItem& block, int printing = 0)
    {
        block.mf_SetDocument(&program);
        block.mf_PrepareMonitorStr(printing);
        return kal::platform::fromCp1251(block.mfC_GetMonitorText());
    }

    // A fixture member, so it outlives the blocks a test body makes and hands its address to.
    FakeFbdDoc program;
};

} // namespace

TEST_F(TimerTexts, DelayByUnitAndSeries)
{
    // Made before the first setSeries() call, so what it records is the state from before the test
    // picks a series.
    AppStateGuard guard;
    struct Case {
        int series;
        unsigned unit;
        int printing;
        const char* text;
    };
    // In the second series unit 1 reads 10ms, 2 reads 100ms and 3 reads 1s; an unknown unit such
    // as 7 leaves the brackets empty. In the first series the text says 100ms whatever the unit,
    // as {0, 3, 1} shows. A new delay has both presets at 1 and both running values at 0, hence
    // 0/1.
    const Case cases[] = {
        {1, 2, 0, "ONDelay(100ms):\n0/1\nOFFDelay(100ms):\n0/1"},
        {1, 1, 0, "ONDelay(10ms):\n0/1\nOFFDelay(10ms):\n0/1"},
        {1, 3, 0, "ONDelay(1s):\n0/1\nOFFDelay(1s):\n0/1"},
        {1, 7, 0, "ONDelay():\n0/1\nOFFDelay():\n0/1"},
        {0, 1, 0, "ONDelay(100ms):\n0/1\nOFFDelay(100ms):\n0/1"},
        {0, 3, 1, "ONDelay(100ms):\n###/1\nOFFDelay(100ms):\n###/1"},
        {1, 1, 1, "ONDelay(10ms):\n###/1\nOFFDelay(10ms):\n###/1"},
    };
    for (const Case& c : cases) {
        setSeries(c.series);
        CZNTFuncDelay delay;
        delay.mf_SetTimeUnit(int(c.unit));
        EXPECT_EQ(monitor(delay, c.printing), QString::fromUtf8(c.text)) << c.series << " " << c.unit;
    }
    setSeries(1);
    CZNTFuncDelay delay;
    // The parameter text names no time unit and has ### for the running value without any printing
    // flag.
    EXPECT_EQ(params(delay), QStringLiteral("ON_Delay:\n###/1\nOFF_Delay:\n###/1"));
}

// A part is left out of both texts when its preset and its running value are both 0. The icon's
// logical name follows the presets alone.
TEST_F(TimerTexts, DelayPartsAndIcon)
{
    AppStateGuard guard;
    setSeries(1);
    struct Case {
        unsigned on, off, curOn, curOff;
        const char* icon;
        const char* text;
        const char* param;
    };
    // In the fourth case the presets are 0 but the on part has run to 3, so the text still shows
    // 3/0 while the icon stays DELAY. An on part with no off part after it keeps its closing line
    // break.
    const Case cases[] = {
        {50, 0, 12, 0, "ON DELAY", "ONDelay(100ms):\n12/50\n", "ON_Delay:\n###/50\n"},
        {0, 5, 0, 0, "OFF DELAY", "OFFDelay(100ms):\n0/5", "OFF_Delay:\n###/5"},
        {0, 0, 0, 0, "DELAY", "", ""},
        {0, 0, 3, 0, "DELAY", "ONDelay(100ms):\n3/0\n", "ON_Delay:\n###/0\n"},
        {4, 6, 0, 2, "DELAY", "ONDelay(100ms):\n0/4\nOFFDelay(100ms):\n2/6", "ON_Delay:\n###/4\nOFF_Delay:\n###/6"},
    };
    for (const Case& c : cases) {
        CZNTFuncDelay delay;
        delay.mf_SetParams({{c.on, c.off, 2}, {}});
        delay.mf_SetCurrentValues(c.curOn, c.curOff);
        // The logical icon name is brought up to date by this call after the presets are set;
        // mfC_GetIconName stays DELAY in every case.
        delay.mf_UpdateIconName();
        EXPECT_EQ(delay.mfC_GetIconLogicalName(), QByteArray(c.icon));
        EXPECT_EQ(delay.mfC_GetIconName(), QByteArray("DELAY"));
        EXPECT_EQ(monitor(delay), QString::fromUtf8(c.text)) << c.on << "/" << c.off;
        EXPECT_EQ(params(delay), QString::fromUtf8(c.param));
    }
}

TEST_F(TimerTexts, SecondSeriesOnlyTimers)
{
    AppStateGuard guard;
    // The series flag does not force 100 ms for these: they exist only in
    // the second series.
    setSeries(0);
    CZNTFuncDelayAlt alt;
    // A new block of this type holds no monitor text until one is prepared, unlike the counter,
    // whose text can be read at once.
    EXPECT_TRUE(alt.mfC_GetMonitorText().isEmpty());
    EXPECT_EQ(monitor(alt), QStringLiteral("Время задержки(100ms) :\n0/1"));
    EXPECT_EQ(monitor(alt, 1), QStringLiteral("Время задержки(100ms) :\n###/1"));
    // The unit codes of these timers start one lower than those of CZNTFuncDelay: here 0 is 10ms
    // and 2 is 1s.
    alt.mf_SetTimeUnit(0);
    EXPECT_EQ(monitor(alt), QStringLiteral("Время задержки(10ms) :\n0/1"));
    EXPECT_EQ(params(alt), QStringLiteral("Время задержки :\n###/1"));

    CZNTFuncDelayOneShot shot;
    shot.mf_SetTimeUnit(2);
    EXPECT_EQ(monitor(shot), QStringLiteral("Время задержки(1s) :\n0/1\nВремя однократного выполнения :\n0/1"));
    EXPECT_EQ(monitor(shot, 1), QStringLiteral("Время задержки(1s) :\n###/1\nВремя однократного выполнения :\n###/1"));
    EXPECT_EQ(params(shot), QStringLiteral("Время задержки :\n###/1\nВремя однократного выполнения :\n###/1\n"
                                           "Запуск задержки = От OFF к ON"));
    // The fourth parameter is the edge that starts the delay: 1 means from ON to OFF. A value with
    // no text, such as 5 below, leaves nothing after the equals sign.
    shot.mf_SetParams({{1, 1, 2, 1}, {}});
    EXPECT_TRUE(params(shot).endsWith(QStringLiteral("Запуск задержки = От ON к OFF")));
    shot.mf_SetParams({{1, 1, 2, 5}, {}});
    EXPECT_TRUE(params(shot).endsWith(QStringLiteral("Запуск задержки = ")));

    CZNTFuncRandomOneShot random;
    EXPECT_TRUE(random.mfC_GetMonitorText().isEmpty());
    int current = 7, drawn = 20;
    // The drawn time, not a threshold, stands after the slash: 7 of 20 gives 7/20.
    random.mf_SetCurrentValues(current, drawn);
    EXPECT_EQ(monitor(random), QStringLiteral("Верхнее пороговое значение 1\nНижнее пороговое значение 1\n"
                                              "Произвольное время однократного выполнения (100ms) :\n 7/20 "));
    random.mf_SetParams({{9, 30, 2}, {}}); // a lower threshold above the upper is kept
    EXPECT_EQ(params(random), QStringLiteral("Верхний = 9\nНижний = 30"));
    // Unit 2 set above reads 1s here, and the printed form of this block keeps the running value 7
    // instead of ###.
    EXPECT_TRUE(monitor(random, 1).contains(QStringLiteral("(1s) :\n 7/20 ")));
}

TEST_F(TimerTexts, OneShotCounterPulse)
{
    AppStateGuard guard;
    setSeries(1);
    struct Case {
        int series;
        int unit;
        int printing;
        const char* text;
    };
    // The units are coded as for CZNTFuncDelay, and the first series again reads 100ms for units 3
    // and 1.
    const Case cases[] = {
        {1, 2, 0, "Время однократного выполнения(100ms):\n0/1"},
        {1, 1, 0, "Время однократного выполнения(10ms):\n0/1"},
        {1, 3, 1, "Время однократного выполнения(1s):\n###/1"},
        {0, 3, 0, "Время однократного выполнения(100ms):\n0/1"},
        {0, 1, 1, "Время однократного выполнения(100ms):\n###/1"},
    };
    for (const Case& c : cases) {
        setSeries(c.series);
        CZNTFuncOneShot shot;
        shot.mf_SetTimeUnit(c.unit);
        EXPECT_EQ(monitor(shot, c.printing), QString::fromUtf8(c.text));
    }
    CZNTFuncOneShot shot;
    EXPECT_EQ(params(shot), QStringLiteral("Время однократного выполнения:\n###/1\nOutputClearCond:\nNone"));
    // The second parameter is the output's clear condition: the new block above reads None, and 1
    // reads When Input is OFF.
    shot.mf_SetParams({{40, 1, 2}, {}});
    shot.mf_SetCurrentValues(12);
    EXPECT_EQ(params(shot), QStringLiteral("Время однократного выполнения:\n###/40\nOutputClearCond:\nWhen Input is OFF"));
    EXPECT_EQ(monitor(shot), QStringLiteral("Время однократного выполнения(100ms):\n12/40"));

    CZNTFuncCounter counter;
    // The counter has its text from the start, with a preset of 1 and nothing counted.
    EXPECT_EQ(kal::platform::fromCp1251(counter.mfC_GetMonitorText()), QStringLiteral("Count: 0/1"));
    EXPECT_EQ(monitor(counter, 1), QStringLiteral("Count: ###/1"));
    int count = 17;
    counter.mf_SetCurrentValues(count);
    counter.mf_SetCount(5000);
    EXPECT_EQ(monitor(counter), QStringLiteral("Count: 17/5000"));
    EXPECT_EQ(params(counter), QStringLiteral("Count: ###/5000"));

    CZNTFuncPulse pulse;
    // Option 1, from OFF to ON, is the default; 0 is the opposite edge and 2 is both, with the ON
    // to OFF line first.
    EXPECT_EQ(pulse.mfui_GetOption(), 1u);
    EXPECT_EQ(kal::platform::fromCp1251(pulse.mfC_GetMonitorText()), QStringLiteral("От OFF к ON"));
    pulse.mf_SetParams({{0}, {}});
    EXPECT_EQ(monitor(pulse), QStringLiteral("От ON к OFF"));
    pulse.mf_SetParams({{2}, {}});
    EXPECT_EQ(monitor(pulse), QStringLiteral("От ON к OFF\nОт OFF к ON"));
    pulse.mf_SetParams({{9}, {}});
    EXPECT_EQ(monitor(pulse), QStringLiteral("От ON к OFF\nОт OFF к ON")); // left as it was
    EXPECT_EQ(params(pulse), QStringLiteral("От ON к OFF\nОт OFF к ON"));
}

TEST_F(TimerTexts, FlickerByOptionAndSeries)
{
    AppStateGuard guard;
    struct Case {
        int series;
        unsigned mode, unit;
        int printing;
        const char* text;
    };
    // The mode picks the third part: 0 has none, 1 counts cycles and 2 measures time. On screen it
    // is one line, as in Цикл: 0/5; in print the option's name and ###/5 take a line each.
    const Case cases[] = {
        {1, 0, 2, 0, "Время включения(100ms) :\n0/1\nВремя выключения(100ms) :\n0/1"},
        {1, 1, 1, 0, "Время включения(10ms) :\n0/1\nВремя выключения(10ms) :\n0/1\nЦикл: 0/5"},
        {1, 2, 3, 0, "Время включения(1s) :\n0/1\nВремя выключения(1s) :\n0/1\nВремя: 0/5"},
        {0, 2, 1, 0, "Время включения(100ms) :\n0/1\nВремя выключения(100ms) :\n0/1\nВремя: 0/5"},
        {1, 1, 2, 1, "Время включения(100ms) :\n###/1\nВремя выключения(100ms) :\n###/1\nОпция: Цикл\n###/5"},
        {1, 2, 2, 1, "Время включения(100ms) :\n###/1\nВремя выключения(100ms) :\n###/1\nОпция: Время\n###/5"},
        {0, 0, 3, 1, "Время включения(100ms) :\n###/1\nВремя выключения(100ms) :\n###/1"},
    };
    for (const Case& c : cases) {
        setSeries(c.series);
        CZNTFuncFlicker flicker;
        // The order is on time, off time, mode, the option's preset and unit. The third part
        // therefore ends in /5 and the other two in /1.
        flicker.mf_SetParams({{1, 1, c.mode, 5, c.unit}, {}});
        EXPECT_EQ(monitor(flicker, c.printing), QString::fromUtf8(c.text)) << c.mode << " " << c.unit;
    }
    CZNTFuncFlicker flicker;
    EXPECT_EQ(params(flicker), QStringLiteral("Время включения :\n###/1\nВремя выключения :\n###/1"));
    // The parameter text lays the option out as the printed monitor text does, but without units:
    // mode 2 with preset 9 gives Опция: Время and ###/9.
    flicker.mf_SetParams({{3, 4, 2, 9, 2}, {}});
    EXPECT_EQ(params(flicker), QStringLiteral("Время включения :\n###/3\nВремя выключения :\n###/4\nОпция: Время\n###/9"));
}

TEST_F(TimerTexts, RetentiveTimerAndSetReset)
{
    AppStateGuard guard;
    setSeries(1);
    CZNTFuncRetTimer timer;
    EXPECT_EQ(kal::platform::fromCp1251(timer.mfC_GetMonitorText()), QStringLiteral("Погрешность [Часы:Минуты]\n 0:0/1:0"));
    EXPECT_EQ(monitor(timer, 1), QStringLiteral("Погрешность = ###/1:0"));
    // Two preset pairs are stored side by side: 5:30 for hours and minutes, 3:45 for minutes and
    // seconds. The last value is the mode, and in the second series mode 1 selects the 3:45 pair.
    // The running pair 2:10 is shared, so it stays the same whichever preset is shown.
    timer.mf_SetParams({{5, 30, 3, 45, 1}, {}});
    timer.mf_SetCurrentValues(2, 10);
    EXPECT_EQ(monitor(timer), QStringLiteral("Погрешность [Минуты:Секунды]\n 2:10/3:45"));
    EXPECT_EQ(monitor(timer, 1), QStringLiteral("Погрешность = ###/3:45"));
    EXPECT_EQ(timer.mfi_GetTimeUnit(), 1);
    // The first series runs the hours:minutes pair, whatever the mode.
    setSeries(0);
    EXPECT_EQ(monitor(timer), QStringLiteral("Погрешность [Часы:Минуты]\n 2:10/5:30"));
    // A mode that is neither 0 nor 1 gives an empty text, in the first series too.
    timer.mf_SetParams({{5, 30, 3, 45, 4}, {}});
    EXPECT_EQ(monitor(timer), QString());
    // An out-of-range unit reads back as radio choice 1.
    timer.mf_SetTimeUnit(9);
    EXPECT_EQ(timer.mfb_WhichRadio(), 1);

    CZNTFuncSetReset latch;
    EXPECT_EQ(latch.mfb_GetPriority(), 1);
    // Priority 1 reads RESET after three spaces and priority 0 reads SET after two, so the
    // literals differ in more than the word.
    EXPECT_EQ(kal::platform::fromCp1251(latch.mfC_GetMonitorText()), QStringLiteral("Предыдущий   = RESET"));
    latch.mf_SetParams({{0, 0}, {}});
    EXPECT_EQ(monitor(latch), QStringLiteral("Предыдущий  = SET"));
    latch.mf_SetParams({{4, 0}, {}});
    EXPECT_EQ(monitor(latch), QStringLiteral("Предыдущий  = SET")); // left as it was
    EXPECT_EQ(params(latch), QStringLiteral("Предыдущий  = SET"));
}
