/*
 * Builds small simulator programs with display blocks and compares the LCD character buffer with
 * the expected text, cell by cell. Apart from the number formats, which are called directly, a
 * test adds blocks to a fresh Engine, adjusts them, calls start() and, where needed, step(), then
 * reads a line with row(). The output bit B of a display tells whether it was shown, which the
 * buffer alone cannot say for blank or refused output. Screen selection lives in the application
 * object, not in the Engine, so tests that change it must restore it.
 */
#include "appstate/zntapp.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace simtest;

namespace {
// Rows count from 0 here, while the mi_X and mi_Y of a display count from 1. The explicit length
// keeps trailing blanks in the comparison: 12 cells for the second series, 10 for the first.
QByteArray row(const Engine& e, int r)
{
    return e.scan.mfb_SecondSeries() ? QByteArray(e.scan.m_LCDRK1buff[r], 12) : QByteArray(e.scan.m_LCDbuff[r], 10);
}

CSimFuncDisplay& textDisplay(Engine& e, int id, const char* text, int x, int y)
{
    auto& d = e.add<CSimFuncDisplay>(id, static_cast<unsigned>(id));
    d.mC_Text = text;
    d.mi_X = x;
    d.mi_Y = y;
    // Twelve cells are a full second-series row, so a text at X = 1 stays on one line unless a
    // test narrows the field.
    d.mi_Length = 12;
    return d;
}

// A value display fed by an addition block (a signed value) or a counter
// (an unsigned one).
CSimFuncDisplay& valueDisplay(Engine& e, int id, int sourceId, int kind, int ratio, int x, int y)
{
    auto& d = e.add<CSimFuncDisplay>(id, static_cast<unsigned>(id));
    // The kind picks which value of the source block is read. These tests use 35 for an addition
    // block and 6 for a counter.
    d.mC_Word = blockValue(sourceId, kind);
    d.mi_Ratio = ratio;
    d.mi_X = x;
    d.mi_Y = y;
    return d;
}

void addSource(Engine& e, int id, int value)
{
    auto& add = e.add<CSimFuncAddition>(id, static_cast<unsigned>(id));
    add.mC_A = constant(value);
    // Adding 0 makes the sum equal to the value passed in, so negative numbers reach the display
    // unchanged.
    add.mC_B = constant(0);
}

// Restores the simulated LCD screen of the application object.
struct ScreenGuard {
    ~ScreenGuard()
    {
        theApp().mi_SimLCDPage = 0;
        for (auto& n : theApp().mi_SimLCDBlocks)
            n = 0;
    }
};
} // namespace

TEST(SimDisplayFormat, NumberFormats)
{
    // The last argument marks the value as unsigned, which drops the sign cell: with ratio 100, -5
    // takes seven cells and an unsigned 5 takes six. Whole numbers need one cell less in both
    // forms. The ratio places the point, so 1234 with ratio 100 gives 12.34, and ratio 0 must
    // print a whole number rather than divide.
    struct Case {
        QByteArray text;
        const char* expected;
    } cases[] = {
        {CSimFuncDisplay::mf_bin7d(1234, 100, false), "  12.34"},
        {CSimFuncDisplay::mf_bin7d(-5, 100, false), "  -0.05"},
        {CSimFuncDisplay::mf_bin7d(5, 100, true), "  0.05"},
        {CSimFuncDisplay::mf_bin7d(7, 1, true), "    7"},
        {CSimFuncDisplay::mf_bin7d(0, 0, false), "     0"},
        {CSimFuncDisplay::mf_bin7d(-32768, 1, false), "-32768"},
        {CSimFuncDisplay::mf_bin7d(123, 10, true), "  12.3"},
        {CSimFuncDisplay::mf_bin7d(-1234, 1000, false), " -1.234"},
        {CSimFuncDisplay::mf_bin7d(32767, 1000, true), "32.767"},
        {CSimFuncDisplay::mf_bin7d(5, 7, true), "    5"}, // an unknown ratio shows whole numbers
        {CSimFuncDisplay::mf_bin6t(0), "   0.0"},
        {CSimFuncDisplay::mf_bin6t(123), "  12.3"},
        {CSimFuncDisplay::mf_bin5u(42), "   42"},
        {CSimFuncDisplay::mf_bin4d(-50), " -50"},
        {CSimFuncDisplay::mf_bin3u(7), "  7"},
        {CSimFuncDisplay::mf_bin2u(7), " 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, QByteArray(c.expected));
}

TEST(SimDisplay, ShowsValuesRightAlignedByTheirRatio)
{
    struct Case {
        int value, kind, ratio;
        bool counter;
        const char* row0;
    } cases[] = {
        {1234, 35, 100, false, "  12.34     "},
        {-5, 35, 100, false, "  -0.05     "},
        {7, 6, 1, true, "    7       "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row0);
        Engine e;
        if (c.counter) {
            auto& counter = e.add<CSimFuncCounter>(2, 2);
            counter.mus_SetCount = 100;
        } else {
            addSource(e, 2, c.value);
        }
        valueDisplay(e, 10, 2, c.kind, c.ratio, 1, 1);
        e.start();
        if (c.counter) {
            // A counter has no constant input to take its value from, so the current value is set
            // on the loaded block after start(), and one more scan brings it to the display.
            e.scan.m_ThreadSimCode[2]->mf_SetCurrentValue(6, c.value);
            e.step();
        }
        EXPECT_EQ(row(e, 0), QByteArray(c.row0));
        EXPECT_EQ(e.bit('B', 10), 1);
        // The block keeps the raw number: 1234 is expected here even though the screen reads
        // 12.34.
        EXPECT_EQ(e.loadedAs<CSimFuncDisplay>(10).mfi_GetWinput(), c.value);
    }
}

TEST(SimDisplay, FirstExecutedDisplayKeepsNumberCellsWhileTextsOverwrite)
{
    // Both value displays claim the same six cells of the first row. Display 11 runs first and its
    // 111 stays, although display 12 was added earlier. The texts 13 and 14 share the second row,
    // and there the later one wins.
    Engine e;
    addSource(e, 2, 111);
    addSource(e, 3, 999);
    valueDisplay(e, 12, 3, 35, 1, 1, 1); // runs after 11 whatever the order
    valueDisplay(e, 11, 2, 35, 1, 1, 1);
    textDisplay(e, 13, "A B", 1, 2);
    textDisplay(e, 14, "xyz", 1, 2);
    e.start();
    e.step(); // displays run by number, so in the first scan before their sources
    EXPECT_EQ(row(e, 0), QByteArray("   111      "));
    EXPECT_EQ(row(e, 1), QByteArray("xyz         "));
}

TEST(SimDisplay, DatesTimesAndTheirCut)
{
    // Content 1 shows the date and 2 the time. Formats 0, 1 and 2 choose the order of year, month
    // and day, and an unlisted format such as 7 falls back to month first.
    struct Case {
        int format, content, x, second;
        const char* row0;
    } cases[] = {
        {0, 1, 1, 0, "2026/06/01  "}, {1, 1, 1, 0, "01/06/2026  "}, {2, 1, 1, 0, "06/01/2026  "},
        {7, 1, 1, 0, "06/01/2026  "}, {0, 1, 5, 0, "    2026/06/"}, // 13 - X = 8 characters
        {0, 2, 1, 0, "12:00       "}, {0, 2, 1, 1, "12 00       "}, // a blinking colon
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row0);
        Engine e;
        auto& d = textDisplay(e, 1, "", c.x, 1);
        d.mi_Content = c.content;
        e.header.mi_DateFormat = c.format;
        // Moving the wall clock on by one second reaches the half of the blink in which the colon
        // is a blank.
        e.wall += c.second;
        e.start();
        EXPECT_EQ(row(e, 0), QByteArray(c.row0));
        // A blank second row shows that the cut date did not wrap, and that the default screen,
        // which puts its date on this row, stayed away.
        EXPECT_EQ(row(e, 1), QByteArray(12, ' '));
    }
}

TEST(SimDisplay, BarGraphLevels)
{
    // The filled length is the value's share of the range times the bar length, rounded down: 55
    // of 0..100 over 10 cells is 5.5, so 5 cells of 0xFD. A share below one cell still leaves a
    // mark, as 5 gives 0.5 and shows a single 0xFF. Values above the maximum stop at the full
    // length, so 500 looks like 100.
    struct Case {
        int value, gmin, gmax, lg, x;
        QByteArray row0;
    } cases[] = {
        {55, 0, 100, 10, 1, QByteArray(5, '\xfd') + QByteArray(7, ' ')},
        {5, 0, 100, 10, 1, QByteArray(1, '\xff') + QByteArray(11, ' ')},
        {100, 0, 100, 10, 1, QByteArray(10, '\xfd') + QByteArray(2, ' ')},
        {500, 0, 100, 10, 1, QByteArray(10, '\xfd') + QByteArray(2, ' ')},
        {100, 0, 100, 10, 9, QByteArray(8, ' ') + QByteArray(4, '\xfd')}, // cut at the row's end
        {3, 7, 7, 4, 1, QByteArray(4, '\xfd') + QByteArray(8, ' ')},      // Gmax = Gmin: full
        {50, 0, 100, 0, 1, QByteArray(1, '\xff') + QByteArray(11, ' ')},  // no length: no division
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.gmin << ".." << c.gmax << " over " << c.lg);
        Engine e;
        addSource(e, 2, c.value);
        auto& d = valueDisplay(e, 10, 2, 35, 1, c.x, 1);
        d.mi_BarGraph = 1;
        d.mi_GMin = c.gmin;
        d.mi_GMax = c.gmax;
        d.mi_LG = c.lg;
        e.start();
        EXPECT_EQ(row(e, 0), c.row0);
        EXPECT_EQ(e.bit('B', 10), 1);
    }
}

TEST(SimDisplay, FlickerShowsTheTextForHalfItsPeriod)
{
    Engine e;
    auto& d = textDisplay(e, 1, "HELLO", 1, 1);
    d.mi_TextMode = 1;
    d.mi_Speed = 10; // 1 s
    e.start();
    // One letter is recorded per 100 ms sample: V for the text, h for the hidden phase, in which
    // the five text cells hold 0xFF instead of blanks. The question mark makes an unexpected row
    // visible in the failure message.
    QByteArray seen;
    for (int i = 0; i < 20; ++i) {
        if (i > 0)
            e.step(100);
        const QByteArray r = row(e, 0);
        if (r.startsWith("HELLO"))
            seen += 'V';
        else if (r == QByteArray(5, '\xff') + QByteArray(7, ' '))
            seen += 'h';
        else
            seen += '?';
    }
    // Twenty samples span two periods of 1 s. The sample five steps in still shows the text, hence
    // six V and four h in each period.
    EXPECT_EQ(seen, QByteArray("VVVVVVhhhhVVVVVVhhhh"));
}

TEST(SimDisplay, ScrollMovesAWindowOverThePaddedText)
{
    Engine e;
    // The text is padded to the field length, giving a ring of four characters: A, B and two
    // blanks. Each step starts the window one character later, so the fifth window equals the
    // first.
    auto& d = textDisplay(e, 1, "AB", 1, 1);
    d.mi_TextMode = 2;
    d.mi_Length = 4;
    d.mi_Speed = 2; // a step every 100 ms
    // Speed 0 keeps the text at its start. Column 9 leaves room for four of the sixteen letters,
    // and the rest must not continue on the next row.
    auto& still = textDisplay(e, 2, "ABCDEFGHIJKLMNOP", 9, 3);
    still.mi_TextMode = 2;
    still.mi_Speed = 0;
    e.start();
    const char* windows[] = {"AB  ", "B  A", "  AB", " AB ", "AB  "};
    for (const char* w : windows) {
        EXPECT_EQ(row(e, 0).left(4), QByteArray(w));
        e.step(100);
    }
    EXPECT_EQ(row(e, 2), QByteArray("        ABCD"));
    EXPECT_EQ(row(e, 3), QByteArray(12, ' '));
}

TEST(SimDisplay, SecondSeriesTextWrapsInItsField)
{
    Engine e;
    auto& d = textDisplay(e, 1, "ABCDEFGH", 3, 1);
    // The field is three cells wide from column 3, so the eight letters break after C and F, and
    // each part starts in column 3 again.
    d.mi_Length = 3;
    e.start();
    EXPECT_EQ(row(e, 0), QByteArray("  ABC       "));
    EXPECT_EQ(row(e, 1), QByteArray("  DEF       "));
    EXPECT_EQ(row(e, 2), QByteArray("  GH        "));
}

TEST(SimDisplay, ControlDisplayItemsFollowTheShownScreen)
{
    ScreenGuard guard;
    Engine e;
    auto& item = textDisplay(e, 20, "ITEM", 1, 1);
    // With this window id the block belongs to control display screen 3 and is shown while that
    // page is selected.
    item.mi_WinId = -12;
    item.mi_CtrlDisplay = 3;
    e.start();
    EXPECT_EQ(e.bit('B', 20), 0);
    theApp().mi_SimLCDPage = 3;
    e.step();
    EXPECT_EQ(row(e, 0), QByteArray("ITEM        "));
    theApp().mi_SimLCDPage = 4;
    e.step();
    EXPECT_EQ(e.bit('B', 20), 0);
    theApp().mi_SimLCDBlocks[0] = 7;
    theApp().mi_SimLCDBlocks[1] = 20; // shown as a copy on screen 4
    e.step();
    EXPECT_EQ(e.bit('B', 20), 1);
    // Entry 1 still holds 20, so the block disappears only because reading stops at the 0 before
    // it.
    theApp().mi_SimLCDBlocks[0] = 0; // the list ends at the first 0
    e.step();
    EXPECT_EQ(e.bit('B', 20), 0);
}

TEST(SimDisplay, SpecialBitN4HidesDisplaysWithTheirEnableOn)
{
    ScreenGuard guard;
    theApp().mi_SimLCDPage = 3;
    Engine e;
    textDisplay(e, 1, "A", 1, 1).mC_Enable = in(1);
    textDisplay(e, 2, "B", 1, 2); // ordinary, unwired
    auto& item = textDisplay(e, 3, "C", 1, 3);
    item.mi_WinId = -12;
    item.mi_CtrlDisplay = 3;
    // Display 1 has its enable on and display 2 has none wired, yet N4 hides both. The item on the
    // selected control display screen stays visible. Clearing N4 brings the first two back in the
    // next scan.
    e.start();
    e.set('I', 1, 1);
    e.set('N', 4, 1);
    e.step();
    EXPECT_EQ(e.bit('B', 1), 0);
    EXPECT_EQ(e.bit('B', 2), 0);
    EXPECT_EQ(e.bit('B', 3), 1);
    e.set('N', 4, 0);
    e.step();
    EXPECT_EQ(row(e, 0).left(1), QByteArray("A"));
    EXPECT_EQ(row(e, 1).left(1), QByteArray("B"));
}

TEST(SimDisplay, NothingIsWrittenOutsideTheBuffer)
{
    const QByteArray long63(63, 'W');
    struct Case {
        // Types 6 and 1 stand for the two series. The positions lie before the first cell or at
        // the last one, where a long text has no room to wrap, and the lengths include a negative
        // one.
        int type, x, y, length;
        const char* text;
    } cases[] = {
        {6, 0, 1, 12, "XYZ"}, {6, 1, 0, 12, "XYZ"}, {6, -100, -100, 12, "XYZ"}, {6, 12, 4, 1, long63.constData()},
        {6, 1, 4, 12, long63.constData()}, {6, 12, 4, -3, long63.constData()}, {1, 10, 4, 10, long63.constData()},
        {1, 0, 0, 10, "XYZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.x << "," << c.y);
        Engine e(c.type);
        auto& d = textDisplay(e, 1, c.text, c.x, c.y);
        d.mi_Length = c.length;
        e.start();
        // The other series' buffer lies beside this one and stays untouched.
        const char* other = c.type > 2 ? &e.scan.m_LCDbuff[0][0] : &e.scan.m_LCDRK1buff[0][0];
        const std::size_t size = c.type > 2 ? sizeof e.scan.m_LCDbuff : sizeof e.scan.m_LCDRK1buff;
        EXPECT_EQ(QByteArray(other, static_cast<int>(size)), QByteArray(static_cast<int>(size), ' '));
    }
    // A text beyond 63 characters is not shown.
    Engine e;
    textDisplay(e, 1, QByteArray(64, 'L').constData(), 1, 1);
    e.start();
    EXPECT_EQ(e.bit('B', 1), 0);
}

TEST(SimDisplay, TooLittleRoomShowsNothing)
{
    Engine e;
    addSource(e, 2, 5);
    valueDisplay(e, 10, 2, 35, 1, 9, 4); // 4 cells left: a plain value needs 6
    valueDisplay(e, 11, 2, 35, 1, 7, 4); // 6 cells left
    e.start();
    EXPECT_EQ(e.bit('B', 10), 0);
    EXPECT_EQ(e.bit('B', 11), 1);
    // The 5 is right-aligned in columns 7 to 12, so it ends in the last cell. The refused display
    // 10 leaves no partial number in the cells they share.
    EXPECT_EQ(row(e, 3), QByteArray("           5"));
}

TEST(SimDisplay, FirstSeriesTextAndTenths)
{
    Engine e(2);
    textDisplay(e, 1, "AB CD", 2, 1);
    addSource(e, 2, 123);
    // The value 123 appears as 12.3; had the ratio of 100 been applied, it would read 1.23.
    valueDisplay(e, 3, 2, 35, 100, 1, 2); // any other kind: tenths, ratio unused
    e.start();
    EXPECT_EQ(row(e, 0), QByteArray(" AB CD    "));
    EXPECT_EQ(row(e, 1), QByteArray("  12.3    "));
}

TEST(SimDefaultScreen, DateAndTimeWhenNoDisplayWrites)
{
    struct Case {
        int format;
        const char* date;
    } cases[] = {{0, "2026/06/01"}, {1, "01/06/2026"}, {2, "06/01/2026"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        for (int type : {6, 1}) {
            Engine e(type);
            e.header.mi_DateFormat = c.format;
            // A display block that writes nothing but blanks does not count as writing, so the
            // date and time still appear.
            textDisplay(e, 1, "      ", 1, 1); // a blank text leaves the screen blank
            e.start();
            const int width = type > 2 ? 12 : 10;
            EXPECT_EQ(row(e, 1).left(10), QByteArray(c.date));
            EXPECT_EQ(row(e, 2), QByteArray("  12:00") + QByteArray(width - 7, ' '));
            EXPECT_EQ(row(e, 0), QByteArray(width, ' '));
        }
    }
}
