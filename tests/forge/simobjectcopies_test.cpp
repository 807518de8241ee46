// Simulator objects built from real diagram blocks: the settings each kind
// copies into its object (time-switch rows, speed detection, division,
// formula, random one-shot and displays on either series).
#include "appstate/zntapp.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/factory/blockfactory.h"
#include "blocks/logic/randomoneshot.h"
#include "common/fbdwiring.h"
#include "forge/encode.h"
#include "forge/encodesim.h"
#include "forgetest.h"
#include "sim/simarith.h"
#include "sim/simcontrol.h"
#include "sim/simdisplay.h"
#include "sim/simtimers.h"
#include "sim/simtimeswitch.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/rtcrowinfo.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kal::testfakes;

namespace {

// Holds the program and encoder for one test. Start has to run before anything else, since the
// document comes from the program it creates. Blocks are then placed, wired and given settings,
// and Build turns a single block into its object.
class SimObjectCopies : public ::testing::Test {
protected:
    // May be called more than once: each call sets the encoder's type again and replaces the
    // program, and with it the document.
    void Start(int plcType)
    {
        RegisterModelClasses();
        encode.mf_SetPLCType(plcType);
        program = CZNTProgramFile::mfC_NewProgram(nullptr, plcType);
    }
    // Looks the document up on each call instead of keeping a pointer, so it follows the program
    // that Start last put in place.
    CFBDDoc& doc() { return *program.mp_Fbd; }
    // The number becomes the device number and the id in the document, so it must be unique there.
    // T must fit the palette id; a mismatch is recorded as a failure.
    template <class T> T* Place(int paletteId, unsigned number)
    {
        auto* obj = kal::factory::mfpC_CreatePaletteObject(paletteId, QPoint(40 * int(number), 40), 'B', number, &doc());
        auto* block = dynamic_cast<T*>(obj);
        EXPECT_NE(block, nullptr) << paletteId;
        return AddBlock(doc(), block, number);
    }
    CZNTBlockItem* Gate(unsigned number) { return Place<CZNTBlockItem>(20400, number); }
    // Finds the source's bit output by pin type, so the caller need not know its index. The target
    // is told of the wire only once the wire is in the document.
    void Wire(CZNTBlockItem* from, CZNTBlockItem* to, int toPin)
    {
        AddWire(doc(), from, PinOfType(from, PIN_BIT_OUT), to, toPin);
        to->mf_WireConnected(toPin);
    }
    // Calls the block encoder directly. The first pointer owns the object until the cast has
    // succeeded and then releases it to the typed one; on a mismatch it still owns the object and
    // destroys it, and the caller gets null.
    template <class T> std::unique_ptr<T> Build(CZNTBlockItem* block)
    {
        CEncodeSim coder(&encode);
        std::unique_ptr<CSimCode> object(coder.mfi_EncodeEachBlock(block));
        auto* typed = dynamic_cast<T*>(object.get());
        EXPECT_NE(typed, nullptr);
        if (typed)
            object.release();
        return std::unique_ptr<T>(typed);
    }

    CEncode encode;
    CZNTProgram program;
};

// dayFlag is the index (0 to 6) of the single weekday to set: 3 sets the fourth entry. The weeks
// are always 1, 0, 1, 0, 1, a pattern in which a shift by one place would show.
CZNTrtcRowInfo MakeSimCopyRow(int type, int year, int month, int day, int onOff, int hour, int minute, int dayFlag)
{
    CZNTrtcRowInfo row;
    row.m_nRowType = type;
    row.m_nYear = year;
    row.m_nMonth = month;
    row.m_nDay = day;
    row.m_nOnOff = onOff;
    row.m_nHour = hour;
    row.m_nMinute = minute;
    row.m_nWeekDay.fill(0);
    row.m_nWeekDay[size_t(dayFlag)] = 1;
    row.m_nWeekOfMonth = {1, 0, 1, 0, 1};
    return row;
}

} // namespace

TEST_F(SimObjectCopies, TimeSwitchRowsInOrderWithoutALimit)
{
    Start(3);
    auto* rtc = Place<CZNTFuncRTC>(20310, 5);
    ZNTRtcRows rows;
    rows.push_back(std::make_unique<CZNTrtcRowInfo>(MakeSimCopyRow(1, 2031, 7, 14, 1, 6, 30, 3)));
    rows.push_back(std::make_unique<CZNTrtcRowInfo>(MakeSimCopyRow(0, 2054, 0, 0, 0, 22, 5, 6)));
    // Adds 58 rows to the two above, for 60 in all. Each has its own minute, so rows in a wrong
    // order are noticed; for i = 30 the row is off, 6:30, weekday index 2.
    for (int i = 0; i < 58; ++i)
        rows.push_back(std::make_unique<CZNTrtcRowInfo>(MakeSimCopyRow(0, 2054, 0, 0, i % 2, i % 24, i, i % 7)));
    rtc->mf_SetRows(rows);
    ASSERT_EQ(rtc->mfpC_GetRowArray().size(), 60u);

    auto object = Build<CSimFuncRTC>(rtc);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->mC_Rows.size(), 60u);
    for (size_t i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        // Compares with the local rows, which are still intact after being passed to the block.
        const CZNTrtcRowInfo& in = *rows[i];
        const CSimclkRowInfo& out = object->mC_Rows[i];
        EXPECT_EQ(out.mi_Kind, in.m_nRowType);
        EXPECT_EQ(out.mi_Year, in.m_nYear);
        EXPECT_EQ(out.mi_Month, in.m_nMonth);
        EXPECT_EQ(out.mi_Day, in.m_nDay);
        EXPECT_EQ(out.mi_Action, in.m_nOnOff);
        EXPECT_EQ(out.mi_Hour, in.m_nHour);
        EXPECT_EQ(out.mi_Minute, in.m_nMinute);
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(out.mi_Weekday[d], in.m_nWeekDay[size_t(d)]) << "weekday " << d;
        for (int w = 0; w < 5; ++w)
            EXPECT_EQ(out.mi_Week[w], in.m_nWeekOfMonth[size_t(w)]) << "week " << w;
    }
}

TEST_F(SimObjectCopies, SpeedDetectionTakesItsPinsCrossedAndItsSettings)
{
    Start(3);
    auto* speed = Place<CZNTFuncSpeedDetect>(20316, 5);
    CZNTBlockItem* gate = Gate(10);
    CZNTBlockItem* pulses = Gate(11);
    CZNTBlockItem* reset = Gate(12);
    // Three separate gates, numbered 10 to 12, drive pins 0 to 2, so each input of the object can
    // be traced back to one pin.
    Wire(gate, speed, 0);
    Wire(pulses, speed, 1);
    Wire(reset, speed, 2);
    *speed->mfps_GetInputA() = {0, 0, 1200};
    *speed->mfps_GetInputB() = {'B', 7, 30};
    speed->mf_SetPeriod(250);
    speed->mf_SetCurrentSpeedValue(37);

    auto object = Build<CSimFuncSpeedDetect>(speed);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->mC_Gate.mi_SourceId, gate->mfi_GetId());
    EXPECT_EQ(object->mC_Gate.mui_Number, 10u);
    // bit input 3 from pin 1, bit input 2 from pin 2
    EXPECT_EQ(object->mC_Pulse.mi_SourceId, pulses->mfi_GetId());
    EXPECT_EQ(object->mC_Pulse.mui_Number, 11u);
    EXPECT_EQ(object->mC_Reset.mi_SourceId, reset->mfi_GetId());
    EXPECT_EQ(object->mC_Reset.mui_Number, 12u);
    // Letter 0 makes the upper limit the constant 1200, yet it still carries a source id, that of
    // the block on pin 1. The lower limit, device B7, likewise takes the block on pin 2. Both pins
    // thus feed a bit input and a word input.
    EXPECT_EQ(object->mC_Upper.mi_Letter, 0);
    EXPECT_EQ(object->mC_Upper.mui_Value, 1200u);
    EXPECT_EQ(object->mC_Upper.mi_SourceId, pulses->mfi_GetId());
    EXPECT_EQ(object->mC_Lower.mi_Letter, 'B');
    EXPECT_EQ(object->mC_Lower.mui_Number, 7u);
    EXPECT_EQ(object->mC_Lower.mui_Value, 30u);
    EXPECT_EQ(object->mC_Lower.mi_SourceId, reset->mfi_GetId());
    EXPECT_EQ(object->mi_Period, 250);
    // The block's current speed value becomes the object's last count.
    EXPECT_EQ(object->mi_LastCount, 37);
}

TEST_F(SimObjectCopies, WordResultsFormulaAndDrawnTime)
{
    Start(3);
    auto* division = Place<CZNTFuncDivision>(20321, 5);
    // The result is set by hand and no operands are given, so the object must copy quotient and
    // remainder as they stand.
    division->mf_SetResult(-17, 3);
    auto quotient = Build<CSimFuncDivision>(division);
    ASSERT_NE(quotient, nullptr);
    EXPECT_EQ(quotient->mi_Quotient, -17);
    EXPECT_EQ(quotient->mi_Remainder, 3);

    auto* formula = Place<CZNTFuncCalculation>(20322, 6);
    formula->mf_SetFormula("Y=(A+B)*C-D");
    // Without this check, two empty formulas would pass the comparison below.
    ASSERT_FALSE(formula->mfC_GetPostfix().isEmpty());
    auto calc = Build<CSimFuncCalculation>(formula);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->mC_Formula, formula->mfC_GetPostfix());
    EXPECT_EQ(calc->mi_StackStart, formula->mfi_GetStackTop());

    auto* random = Place<CZNTFuncRandomOneShot>(20325, 7);
    int current = 4, drawn = 77;
    // Of the two values, the test follows the second, 77, into the object.
    random->mf_SetCurrentValues(current, drawn);
    auto oneShot = Build<CSimFuncRandomOneShot>(random);
    ASSERT_NE(oneShot, nullptr);
    EXPECT_EQ(oneShot->mi_Drawn, 77);
}

namespace {
// One display setup and what the object must then hold. The first group is set on the block before
// the build; the second is compared with the object afterwards.
struct SimDisplayCase {
    const char* name;
    int plcType;
    bool manager;       // kept by the display manager
    bool wiredWord;     // pin 1 wired (outside the manager) / record names a source (inside)
    unsigned dateTime;  // text/date/time option
    unsigned textMode;  // fixed/flicker/scroll
    bool barGraph;
    // expected
    int length, mode, speed, content;
    bool textKept;
};
} // namespace

TEST_F(SimObjectCopies, DisplaySettingsBySeriesAndSource)
{
    // On the first series length is 10, mode and speed are 0, and the text stays. On the second,
    // speed follows the requested mode (9 for flicker, 40 for scroll, 0 for fixed) even when a
    // word source or the date forces the mode itself to 0. Content repeats the option, except that
    // 3 becomes 0.
    const SimDisplayCase cases[] = {
        {"first series, time option", 1, false, false, 2, 1, false, 10, 0, 0, 2, true},
        {"first series, option 3 counts as text", 1, false, false, 3, 2, false, 10, 0, 0, 0, true},
        {"second series, flicker text", 3, false, false, 0, 1, false, 12, 1, 9, 0, true},
        {"second series, scroll text", 3, false, false, 0, 2, false, 12, 2, 40, 0, true},
        {"second series, word value fixes the text", 3, false, true, 0, 2, false, 12, 0, 40, 0, true},
        {"second series, bar graph empties the text", 3, false, true, 0, 0, true, 12, 0, 0, 0, false},
        {"second series, date empties the text", 3, false, false, 1, 2, false, 12, 0, 40, 1, false},
        {"manager item with a source", 3, true, true, 0, 1, false, 12, 0, 9, 0, true},
        {"manager item without a source", 3, true, false, 0, 1, false, 12, 1, 9, 0, true},
    };
    for (const SimDisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.plcType);
        CZNTFuncDisplay* display = nullptr;
        CZNTBlockItem* driver = nullptr;
        CZNTBlockItem* source = nullptr;
        if (c.manager) {
            // A manager item is made directly, not from the palette, and has no wires. The window
            // id marks it, and its word record alone tells whether it has a source; the 4 comes
            // back as mi_CtrlDisplay.
            display = new CZNTFuncDisplay(QPoint(0, 0), 8, &doc(), 4);
            AddBlock(doc(), display, 8)->mf_SetWndId(CFBDDoc::kDispManagerWndId);
            if (c.wiredWord)
                *display->mfps_GetWordInput() = {'B', 9, 43};
        } else {
            display = Place<CZNTFuncDisplay>(20314, 8);
            // Outside the manager the gate on pin 0 drives the enable input. The word source needs
            // both the wire on pin 1 and the record naming B9.
            driver = Gate(10);
            Wire(driver, display, 0);
            if (c.wiredWord) {
                source = Place<CZNTBlockItem>(20318, 9);
                AddWire(doc(), source, PinOfType(source, PIN_WORD_OUT), display, 1);
                display->mf_WireConnected(1);
                *display->mfps_GetWordInput() = {'B', 9, 35};
            }
        }
        // These settings are the same for all cases apart from the three taken from c, so any
        // difference in the results comes from the table.
        display->mfui_SetPositionX(3);
        display->mfui_SetPositionY(2);
        display->mfui_SetRatio(100);
        display->mf_SetOption(false);
        display->mfC_SetText("HELLO");
        display->mfui_SetTextDateTimeOpt(c.dateTime);
        display->mfui_SetFixedFlickerScrollOpt(c.textMode);
        display->mfui_SetFlickerVal(9);
        display->mfui_SetScrollVal(40);
        // The length 12 is taken over on the second series only; the first gives 10, which is not
        // the text's length of 5 either.
        display->mfui_SetPositionL(12);
        display->mfui_SetPositionLG(6);
        display->mfui_SetStime(5);
        display->mf_SetGmaxVal(900);
        display->mf_SetGminVal(-100);
        display->mfb_SetCheckOption2(c.barGraph);

        auto object = Build<CSimFuncDisplay>(display);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->mi_X, 3);
        EXPECT_EQ(object->mi_Y, 2);
        EXPECT_EQ(object->mi_Ratio, 100);
        EXPECT_EQ(object->mi_Option, 0);
        EXPECT_EQ(object->mC_Text, c.textKept ? QByteArray("HELLO") : QByteArray());
        EXPECT_EQ(object->mi_Length, c.length);
        EXPECT_EQ(object->mi_TextMode, c.mode);
        EXPECT_EQ(object->mi_Speed, c.speed);
        EXPECT_EQ(object->mi_Content, c.content);
        // These five fields are checked for the second series only.
        if (c.plcType >= 3) {
            EXPECT_EQ(object->mi_LG, 6);
            EXPECT_EQ(object->mi_STime, 5);
            EXPECT_EQ(object->mi_GMax, 900);
            EXPECT_EQ(object->mi_GMin, -100);
            EXPECT_EQ(object->mi_BarGraph, c.barGraph ? 1 : 0);
        }
        if (c.manager) {
            // A manager item gets window -12, any other display 0.
            EXPECT_EQ(object->mi_WinId, -12);
            EXPECT_EQ(object->mi_CtrlDisplay, 4);
            // Without a source the word input keeps letter 0.
            EXPECT_EQ(object->mC_Word.mi_Letter, c.wiredWord ? 'B' : 0);
            if (c.wiredWord) {
                EXPECT_EQ(object->mC_Word.mui_Number, 9u);
                EXPECT_EQ(object->mC_Word.mui_Value, 43u);
            }
        } else {
            EXPECT_EQ(object->mi_WinId, 0);
            EXPECT_EQ(object->mC_Enable.mi_SourceId, driver->mfi_GetId());
            if (c.wiredWord) {
                EXPECT_EQ(object->mC_Word.mi_Letter, 'B');
                // The source id comes from the block at the other end of the wire, the letter from
                // the record.
                EXPECT_EQ(object->mC_Word.mi_SourceId, source->mfi_GetId());
            }
        }
        // Puts an empty program in place at the end of each pass, so doc() must not be used again
        // until the next Start.
        program = CZNTProgram();
    }
}

