// The records of the analog control blocks (zone compare, Schmitt trigger,
// up/down counter, speed detection, pulse-width modulation, PID), the value
// kinds of a second-series display, and a control display's screen record.
#include "common/fbdwiring.h"
#include "forgetest.h"
#include "recordbench.h"

#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/display/display.h"
#include "blocks/factory/blockfactory.h"
#include "forge/encode.h"
#include "model/controldisplay.h"
#include "model/dispmanagertable.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

using namespace kal::testfakes;

namespace {

// Fixes the controller type at 3 for all tests here, since the expected bytes are those of a
// second-series program.
struct ControlRecordBench : forgetest::RecordBench {
    ControlRecordBench() : RecordBench(3) {}
};

// A constant has neither letter nor number, and its value sits in the third field. In a record it
// becomes 62 and two bytes, low byte first: 1000 is written as 62 E8 03.
_compareInput ControlRecordConst(int value) { return {0, 0, value}; }

} // namespace

TEST(ControlRecords, AnalogControlBlocks)
{
    ControlRecordBench b;
    const _compareInput abc[] = {{'I', 1, 8}, ControlRecordConst(10), ControlRecordConst(300)};
    auto* zone = b.Block<CZNTFuncZoneCmp>(20313, 2);
    zone->mf_SetOwnParams({1});
    zone->mf_SetInputRecords(abc);
    // A record starts with the block number, its total length, the kind and the block's own
    // reference, here 02 00, 14 (20 bytes), 0D and 43 02 00. Three zeros stand for the unwired
    // pin, 01 is the block's own parameter, and then come I1 as 61 01 00, 10 as 62 0A 00 and 300
    // as 62 2C 01.
    EXPECT_EQ(b.Record(zone), "02 00 14 0D 43 02 00 00 00 00 01 61 01 00 62 0A 00 62 2C 01");
    auto* schmitt = b.Block<CZNTFuncSchmitt>(20312, 3);
    schmitt->mf_SetInputRecords(abc);
    // The same three inputs without a parameter byte, so the length drops from 14 to 13.
    EXPECT_EQ(b.Record(schmitt), "03 00 13 0E 43 03 00 00 00 00 61 01 00 62 0A 00 62 2C 01");
    auto* ud = b.Block<CZNTFuncUDCounter>(20307, 4);
    const _compareInput count[] = {ControlRecordConst(1000)};
    ud->mf_SetInputRecords(count);
    EXPECT_EQ(b.Record(ud), "04 00 16 17 43 04 00 00 00 00 00 00 00 00 00 00 00 00 00 62 E8 03");
    auto* speed = b.Block<CZNTFuncSpeedDetect>(20316, 5);
    speed->mf_SetPeriod(50);
    const _compareInput thresholds[] = {ControlRecordConst(200), ControlRecordConst(100)};
    speed->mf_SetInputRecords(thresholds);
    // The period of 50 is written ahead of the thresholds as 68 32 00; then follow 200 and 100 as
    // 62 C8 00 and 62 64 00.
    EXPECT_EQ(b.Record(speed), "05 00 19 18 43 05 00 00 00 00 00 00 00 00 00 00 68 32 00 62 C8 00 62 64 00");
    auto* pwm = b.Block<CZNTFuncPWM>(20317, 6);
    pwm->mf_SetPeriod(30);
    const _compareInput duty[] = {{'B', 3, 35}};
    pwm->mf_SetInputRecords(duty);
    // Here the period of 30 carries the code 64 instead of 68, and the duty input read from block
    // 3 becomes 05 03 00.
    EXPECT_EQ(b.Record(pwm), "06 00 10 19 43 06 00 00 00 00 64 1E 00 05 03 00");
}

TEST(ControlRecords, PidCodes)
{
    ControlRecordBench b;
    const struct {
        int response, afterAT;
        QString codes;
    } cases[] = {{0, 0, "01 01 02"}, {1, 2, "01 00 00"}, {3, 1, "01 03 01"}};
    // The three code bytes are direction, response and the choice after auto-tuning. The stored
    // numbers differ from the settings: response 0 is written as 1 and 1 as 0, while 3 stays;
    // after auto-tuning 0 is written as 2 and 2 as 0, while 1 stays.
    for (const auto& c : cases) {
        auto* pid = b.Block<CZNTFuncPID>(20329, 7);
        ZNTPidParams p;
        p.mi_Direction = 1;
        p.mi_ControlResponse = c.response;
        p.mi_ControlAfterAT = c.afterAT;
        p.mui_SamplingTime = 50;
        p.mui_ProportionalGain = 75;
        p.mui_IntegrationTime = 40;
        p.mui_DerivativeTime = 100;
        p.mui_DerivativeGain = 51;
        p.mui_NoiseFilter = 52;
        p.mui_UpperLimit = 4000;
        p.mui_LowerLimit = 1;
        p.mi_AutoTuning = 7;
        pid->mf_SetParams(p);
        const _compareInput svpv[] = {ControlRecordConst(500), {'I', 2, 8}};
        pid->mf_SetInputRecords(svpv);
        // After the codes come the two inputs and then the parameters in the order they are set
        // above. The differing values show a swap at once, for instance gain 75 as 62 4B 00 and
        // upper limit 4000 as 62 A0 0F.
        EXPECT_EQ(b.Record(pid), "07 00 34 2A 43 07 00 00 00 00 00 00 00 00 00 00 " + c.codes +
                                     " 62 F4 01 61 02 00 68 32 00 62 4B 00 64 28 00 68 64 00 62 33 00 62 34 00 "
                                     "62 A0 0F 62 01 00 62 07 00")
            << c.response << " " << c.afterAT;
        // The next case places its block under number 7 again, so this one has to leave the
        // document and be deleted first.
        b.doc->mf_RemoveBlockItem(7);
        delete pid;
    }
}

TEST(ControlRecords, SecondSeriesDisplayValues)
{
    ControlRecordBench b;
    auto* rtc = b.Block(20310, 12);
    auto* gain = b.Block(20311, 2);
    auto* bit = b.Block(20402, 40);
    const struct {
        bool screen;
        int letter, number, kind;
        bool barGraph, keys;
        unsigned level, ratio;
        // In the first tail byte, bit 0 is set for a display on a screen and 20 appears with kind
        // 46. In the second, keys give 40 plus 8 times the level, so level 3 makes 58; without
        // keys the level is left out. Ratio 100 gives 3, 1000 gives 4 and 7 gives 1. A bar graph
        // writes 80 plus its position instead, here 85, and appends its limits.
        QString tail; // from byte 12
    } cases[] = {
        {false, 'B', 12, 46, false, true, 3, 1, "A0 58 05 0C 00"},
        {true, 'B', 12, 46, false, false, 1, 1, "A1 00 05 0C 00"},
        {false, 'B', 2, 7, true, false, 1, 1, "80 85 09 02 00 62 E8 03 62 9C FF"},
        {false, 'B', 2, 7, false, true, 1, 100, "80 4B 09 02 00"},
        {false, 'B', 2, 7, false, false, 1, 7, "80 01 09 02 00"},
        {true, 'I', 1, 8, false, false, 1, 1000, "81 04 61 01 00"},
    };
    unsigned number = 20;
    for (const auto& c : cases) {
        auto* display = b.Block<CZNTFuncDisplay>(20314, number);
        CZNTBlockItem* source = c.number == 12 ? rtc : gain;
        AddWire(*b.doc, source, PinOfType(source, PIN_WORD_OUT), display, 1);
        AddWire(*b.doc, bit, PinOfType(bit, PIN_BIT_OUT), display, 0);
        display->mf_WireConnected(1);
        // Set after the wire, so that the record follows these values and not the wired block: the
        // last case is wired from block 2 but must record I1 as 61 01 00.
        display->mf_SetWordInput(c.letter, c.number, c.kind);
        if (c.screen)
            display->mf_SetWndId(-12);
        display->mfui_SetStime(3);
        display->mfb_SetCheckOption1(c.keys);
        display->mfui_SetSLevel(c.level);
        display->mfb_SetCheckOption2(c.barGraph);
        // Position and limits are set in each case, though they may show up just in the bar
        // graph's record, where 1000 becomes 62 E8 03 and -100 becomes 62 9C FF.
        display->mfui_SetPositionLG(5);
        display->mf_SetGmaxVal(1000);
        display->mf_SetGminVal(-100);
        display->mfui_SetRatio(c.ratio);
        const QString record = b.Record(display);
        // A byte takes two digits and a blank, with no blank after the last, hence the + 1. The
        // tail "A0 58 05 0C 00" has 14 characters, so 5 bytes and a length of 17, written as 11.
        // For the same reason byte 12 starts at character 36 below.
        const int length = 12 + (int(c.tail.size()) + 1) / 3;
        EXPECT_EQ(record.left(8), QStringLiteral("%1 00 %2").arg(number, 2, 16).arg(length, 2, 16, QLatin1Char('0')).toUpper())
            << number;
        EXPECT_EQ(record.mid(21, 8), c.screen ? "00 00 00" : "43 28 00") << "pin 0, none on a screen";
        EXPECT_EQ(record.mid(36), c.tail) << number;
        ++number;
    }
}

TEST(ControlRecords, ControlDisplayScreen)
{
    ControlRecordBench b;
    auto* screen = new CZNTControlDisplay(QPoint(0, 0), 3, b.doc);
    screen->mf_SetId(3);
    b.doc->mf_AddBlockItem(3, screen);
    screen->mf_SetKeysAndTargets({CZNTControlDisplay::mfC_GetKeyText(150), CZNTControlDisplay::mfC_GetKeyText(158),
                                  CZNTControlDisplay::mfC_GetKeyText(157), CZNTControlDisplay::mfC_GetKeyText(166)},
                                 {CZNTControlDisplay::mfC_GetCDPText(5), CZNTControlDisplay::mfC_GetCDPText(0),
                                  CZNTControlDisplay::mfC_GetCDPText(105), CZNTControlDisplay::mfC_GetCDPText(7)});
    // Makes sure the key text was understood as key 150 before the bytes built from it are
    // compared.
    ASSERT_EQ(screen->mfi_GetArrowCombo(1, 3), 150);
    const QString record = b.Record(screen);
    const int displays = screen->mfi_GetDPCountFromDlg(3);
    const bool first = screen->mfi_GetFirstCDP() == 3;
    EXPECT_EQ(record.left(20), "03 00 20 23 43 03 00") << displays << " displays";
    // Four pairs of key and target, three bytes each. Key 150 is 44 01 00 and leads to screen 5,
    // key 158 is 41 01 00 with no target, key 157 is 44 08 00 and leads to 105 (69), and key 166
    // has an empty reference but keeps its target 7.
    EXPECT_EQ(record.mid(21, 71), "44 01 00 43 05 00 41 01 00 00 00 00 44 08 00 43 69 00 00 00 00 43 07 00");
    // Byte 31 holds the number of displays, with 80 added on the first screen.
    EXPECT_EQ(record.mid(93, 2), QStringLiteral("%1").arg((first ? 0x80 : 0) + displays, 2, 16, QLatin1Char('0')).toUpper());
}

// The display blocks a screen lists in the display manager's table: the
// first screen is marked, copies carry their flag, at most ten entries.
TEST(ControlRecords, ControlDisplayEntries)
{
    ControlRecordBench b;
    ZNTDispManagerTable& table = b.doc->mf_GetDispManagerTable();
    table.mC_Rows.clear();
    ZNTDispManagerRow first;
    first.mi_Used = 1;
    first.mi_CDPNum = 3;
    // A cell holds a used mark, the number of a display block and the copy flag. The flag comes
    // back as the last byte of the entry, so block 7 gives 43 07 01.
    first.mC_Cells[0] = {1, 5, 0};
    first.mC_Cells[1] = {1, 7, 1};
    ZNTDispManagerRow full;
    full.mi_Used = 1;
    full.mi_CDPNum = 4;
    for (int i = 0; i < 10; ++i)
        full.mC_Cells[size_t(i)] = {1, 10 + i, 0};
    table.mC_Rows = {first, full};
    QString records[2];
    for (int cdp : {3, 4}) {
        auto* screen = new CZNTControlDisplay(QPoint(0, 0), unsigned(cdp), b.doc);
        screen->mf_SetId(cdp);
        b.doc->mf_AddBlockItem(cdp, screen);
        records[cdp - 3] = b.Record(screen);
    }
    // A screen without displays takes 32 bytes and each display adds 3: two make 38 (26) and ten
    // make 62 (3E). The tenth entry therefore starts at byte 32 + 27 = 59, which is character 177.
    EXPECT_EQ(records[0].left(8), "03 00 26");
    EXPECT_EQ(records[0].mid(93), "82 43 05 00 43 07 01") << "the first screen, two displays, the second a copy";
    EXPECT_EQ(records[1].left(8), "04 00 3E");
    EXPECT_EQ(records[1].mid(93, 5), "0A 43");
    EXPECT_EQ(records[1].mid(177), "43 13 00") << "the tenth entry ends the record";
}
