// Each decoded block against the diagram block it came from: a program is
// generated and decoded, the block compares equal with its own image, then
// one setting of the diagram block is changed and the comparison names it.
#include "blocks/analog/pid.h"
#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "blocks/factory/blockfactory.h"
#include "common/fbdwiring.h"
#include "forge/decode.h"
#include "forge/encode.h"
#include "forge/midobjects.h"
#include "forgetest.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/rtcrowinfo.h"
#include "online/plcaccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kal::testfakes;

namespace {

// A block from the palette as the editor adds it: its number is its id.
template <class T> T* MidCmpNew(CFBDDoc& doc, int paletteId)
{
    // The returned id does three jobs here: it is the key in the document's block map, the number
    // in the block's name and the source of its x position. Blocks made one after the other
    // therefore stand 40 units apart per id.
    const int id = doc.mfi_CreateBlockItemsId('B', 0);
    // The cast gives null when the palette number makes some class other than T. EXPECT is used
    // rather than ASSERT because ASSERT cannot leave a function that returns a value; callers have
    // to handle the null themselves.
    auto* block = dynamic_cast<T*>(
        kal::factory::mfpC_CreatePaletteObject(paletteId, QPoint(40 * id, 200), 'B', unsigned(id), &doc));
    EXPECT_NE(block, nullptr) << paletteId;
    if (!block)
        return nullptr;
    // The id is set before the block enters the map, so that the key and the block's own id agree
    // from the start.
    block->mf_SetId(id);
    block->mf_SetWndId(0);
    doc.mf_AddBlockItem(id, block);
    return block;
}

using MidCmpMake = std::function<CZNTBlockItem*(CFBDDoc&)>;
using MidCmpChange = std::function<void(CZNTBlockItem*)>;

// One change and the code the comparison has to give for it on the two controller types. A code of
// 0 means that the comparison must not notice the change.
struct MidCmpItem {
    const char* item;
    MidCmpChange change;
    int first;  // expected on controller type 0
    int second; // expected on controller type 3
};

// A program of the controller type with the block made, generated, decoded.
class MidCmpBench {
public:
    // Makes a new program of the given type and lets `make` fill its document. If `make` fails,
    // `block` stays null, and MidCmpRun tests for that before it calls Decode, which reads the
    // block's number.
    MidCmpBench(int plcType, const MidCmpMake& make)
    {
        RegisterModelClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, plcType);
        block = make(*program.mp_Fbd);
    }
    // The decoded partner of the block, or null.
    CMidBlockItem* Decode()
    {
        CFBDDoc& doc = *program.mp_Fbd;
        {
            // The maps and the encoder live only in this inner scope. The header and code pointers
            // come from the encoder, so the image has to be handed to the decoder before the scope
            // ends.
            CZNTForgeMaps maps(&doc);
            __UserProgramInfo info;
            CZNTPLCAccess::mf_MakeUserProgramInfo(info, doc);
            CEncode encode;
            encode.mf_GetmE_Virtual(doc.mfpC_GetVirtualDevice());
            // A result of 1 counts as success. With any other result there is no image worth
            // decoding, so the encoder's error number is reported and null is returned.
            const int pass = encode.mfi_GenerateExecuteCode(0, &info, *doc.mf_GetBlockItemsMap(),
                                                            doc.mf_GetConnectItemsMap(), 1);
            EXPECT_EQ(pass, 1) << "error " << encode.mfui_GetCGError();
            if (pass != 1)
                return nullptr;
            std::uint8_t* header = nullptr;
            std::uint8_t* code = nullptr;
            int size = 0, used = 0;
            encode.mf_GetExeHeaderInfo(header, size);
            decoder.mf_WriteHeader(header, CEncode::kHeaderSize);
            // Two lengths come back, and only `used` is passed on, so the decoder gets just the
            // bytes that hold generated code.
            encode.mf_GetExeCodeInfo(code, size, used);
            decoder.mf_WriteExeCode(code, used);
        }
        // The decoder is told the controller type before it decodes, because the layout of an
        // object can depend on it: a decoded time switch, for example, has one pin on type 0 and
        // two on type 3.
        decoder.mf_SetPLCType(doc.mfui_GetTargetPLC());
        decodedInfo.mi_TargetPLC = doc.mfui_GetTargetPLC();
        const int result = decoder.mfi_DecodeToMiddle(decodedInfo, mids, midWires);
        EXPECT_EQ(result, 0);
        // The partner is looked up by letter and number, since the program may hold other blocks:
        // a display with a source has two B blocks. The letter is needed too, as another kind of
        // device can have the same number.
        for (const auto& e : mids)
            if (e.value->mui_DevLetter == 'B' && e.value->mui_DevNumber == block->mfui_GetDeviceNo())
                return e.value;
        ADD_FAILURE() << "no decoded partner for B" << block->mfui_GetDeviceNo();
        return nullptr;
    }

    // These are members rather than locals of Decode because the decoded partner is used after
    // Decode returns. Keep the bench as long as that pointer is in use.
    CZNTProgram program;
    CZNTBlockItem* block = nullptr;
    CDecode decoder;
    __UserProgramInfo decodedInfo;
    CMidBlockMap mids;
    CMidConnectMap midWires;
};

// Runs every change of a kind on both series: equal after the round trip,
// then the code the change gives, and the same code a second time.
void MidCmpRun(const char* kind, const MidCmpMake& make, const std::vector<MidCmpItem>& items, bool firstSeries = true)
{
    // Type 0 selects the `first` code of an item and type 3 the `second`. With `firstSeries` false
    // type 0 is skipped, and the zeros in the `first` column of such tables are not tested.
    for (int plcType : {0, 3}) {
        if (plcType == 0 && !firstSeries)
            continue;
        for (const MidCmpItem& it : items) {
            SCOPED_TRACE(testing::Message() << kind << ", type " << plcType << ": " << it.item);
            // A new bench for each item keeps a change from reaching the next one, so the order of
            // the items does not matter.
            MidCmpBench bench(plcType, make);
            // A failed ASSERT leaves MidCmpRun altogether: the remaining items of this kind and
            // the second controller type then do not run.
            ASSERT_NE(bench.block, nullptr);
            CMidBlockItem* mid = bench.Decode();
            ASSERT_NE(mid, nullptr);
            // Without this check a code after the change would prove nothing, as the two sides
            // might have differed before it.
            ASSERT_EQ(mid->mfi_Compare(bench.block), 0) << "unchanged";
            it.change(bench.block);
            const int expected = plcType == 0 ? it.first : it.second;
            EXPECT_EQ(mid->mfi_Compare(bench.block), expected);
            // The second call shows that comparing leaves both sides as they were; a comparison
            // that altered one of them could give another code here.
            EXPECT_EQ(mid->mfi_Compare(bench.block), expected) << "repeated";
        }
    }
}

// Returns a maker for a block of class T. `setUp` runs while the block is being made, so its
// settings are in the image; a MidCmpChange comes after decoding and touches the diagram block
// alone.
template <class T> MidCmpMake MidCmpPalette(int paletteId, std::function<void(T*)> setUp = {})
{
    return [paletteId, setUp](CFBDDoc& doc) -> CZNTBlockItem* {
        T* block = MidCmpNew<T>(doc, paletteId);
        // An empty std::function throws when it is called, so the default `setUp` has to be tested
        // for first.
        if (block && setUp)
            setUp(block);
        return block;
    };
}

} // namespace

// A text of the output kind in use has its own code, 12 for the word change and 6 for bit on,
// while the text of the other kind gives 0. The period gives 7 when 5 hours become 6, which is 300
// minutes against 360.
TEST(MidComparison, RemoteCommandAsItsRecordKeepsIt)
{
    // Reads the whole set of settings, lets `f` alter one and writes the set back, so that no
    // other setting changes along with it.
    auto smr = [](std::function<void(ZNTSmrEdit&)> f) {
        return [f](CZNTBlockItem* b) {
            auto* block = static_cast<CZNTFnSMR*>(b);
            ZNTSmrEdit e;
            block->mf_FillEdit(e);
            f(e);
            block->mf_SetEdit(e);
        };
    };
    // Both texts are set whatever the output kind is. That gives the tests a text which the record
    // of that kind does not hold and whose change must go unnoticed.
    auto start = [](int outputKind) {
        return [outputKind](CZNTFnSMR* b) {
            ZNTSmrEdit e;
            b->mf_FillEdit(e);
            e.mC_BitOn = "ON";
            e.mC_WordChange = "SET";
            e.mC_Phone = "12345";
            e.mi_OutputKind = outputKind;
            e.mC_Period = {5, false, 0, false, e.mC_Period.slider}; // 5 hours: the record holds 300 minutes
            b->mf_SetEdit(e);
        };
    };
    // The record holds the storage period as one validity code, and only the
    // command texts of its output kind.
    MidCmpRun("SMS remote command, word output", MidCmpPalette<CZNTFnSMR>(20330, start(1)),
              {{"word-change command", smr([](ZNTSmrEdit& e) { e.mC_WordChange = "SETX"; }), 12, 12},
               {"bit-on command of a word output", smr([](ZNTSmrEdit& e) { e.mC_BitOn = "X"; }), 0, 0},
               {"period", smr([](ZNTSmrEdit& e) { e.mC_Period.a = 6; }), 7, 7}});
    // "ON" against "on" gives 6, so the comparison of the command text heeds upper and lower case.
    MidCmpRun("SMS remote command, bit output", MidCmpPalette<CZNTFnSMR>(20330, start(0)),
              {{"bit-on command, case", smr([](ZNTSmrEdit& e) { e.mC_BitOn = "on"; }), 6, 6},
               {"word-change command of a bit output", smr([](ZNTSmrEdit& e) { e.mC_WordChange = "SETX"; }), 0, 0}});
}

TEST(MidComparison, TimeSwitchMaintenanceAndRowOrder)
{
    // Type 1 makes a dated row, 6 May 2030, and another type a weekly one. Only the fields of the
    // chosen kind are filled; the rest keep their defaults.
    auto row = [](int type, int hour) {
        CZNTrtcRowInfo r;
        r.m_nRowType = type;
        r.m_nOnOff = 1;
        r.m_nHour = hour;
        r.m_nMinute = 30;
        if (type == 1) {
            r.m_nYear = 2030;
            r.m_nMonth = 5;
            r.m_nDay = 6;
        } else {
            r.m_nWeekDay = {0, 1, 0, 1, 0, 1, 0};
            r.m_nWeekOfMonth = {1, 1, 0, 1, 1};
        }
        return r;
    };
    // The rows are held by unique_ptr and cannot be copied, while a std::function must be
    // copyable. The makers below therefore carry the plain type and hour pairs and build new rows
    // at each call.
    auto rows = [row](std::vector<std::pair<int, int>> spec) {
        ZNTRtcRows out;
        for (auto [type, hour] : spec)
            out.push_back(std::make_unique<CZNTrtcRowInfo>(row(type, hour)));
        return out;
    };
    auto setRows = [rows](std::vector<std::pair<int, int>> spec) {
        return [rows, spec](CZNTBlockItem* b) { static_cast<CZNTFuncRTC*>(b)->mf_SetRows(rows(spec)); };
    };
    auto start = [rows](CZNTFuncRTC* b) { b->mf_SetRows(rows({{0, 6}, {1, 7}})); };
    // Rows are compared by position: swapping the two gives 3, the same code as a changed hour,
    // although the set of rows is the same. A different number of rows gives 2 instead.
    MidCmpRun("time switch", MidCmpPalette<CZNTFuncRTC>(20310, start),
              {{"maintenance alone", [](CZNTBlockItem* b) { auto* t = static_cast<CZNTFuncRTC*>(b); t->mf_SetMainte(!t->mfi_GetMainte()); }, 1, 1},
               {"row count", setRows({{0, 6}}), 2, 2},
               {"a row's hour", setRows({{0, 6}, {1, 8}}), 3, 3},
               {"rows in another order", setRows({{1, 7}, {0, 6}}), 3, 3}});

}

namespace {

// A display block, optionally fed by the word output of a block of palette
// `sourcePalette` showing value kind `kind`, with the settings of `setUp`.
MidCmpMake MidCmpDisplay(int sourcePalette, int kind, std::function<void(CZNTFuncDisplay*)> setUp)
{
    // A `sourcePalette` of 0 means no source. Otherwise the source is made first, since the wire
    // and the word input need it, and the input's letter, number and value kind are written after
    // the wire is connected.
    return [=](CFBDDoc& doc) -> CZNTBlockItem* {
        CZNTBlockItem* source = sourcePalette ? MidCmpNew<CZNTBlockItem>(doc, sourcePalette) : nullptr;
        auto* display = MidCmpNew<CZNTFuncDisplay>(doc, 20314);
        if (!display)
            return nullptr;
        if (source) {
            AddWire(doc, source, PinOfType(source, PIN_WORD_OUT), display, 1);
            display->mf_WireConnected(1);
            *display->mfps_GetWordInput() = {'B', int(source->mfui_GetDeviceNo()), kind};
        }
        display->mfui_SetPositionX(2);
        display->mfui_SetPositionY(3);
        display->mfC_SetText("AB");
        // The caller's settings come last, so they win over the position and text set above.
        if (setUp)
            setUp(display);
        return display;
    };
}
// The cast is not checked. Use this only on blocks from MidCmpDisplay, which has already confirmed
// their class.
template <class F> MidCmpChange MidCmpOnDisplay(F f)
{
    return [f](CZNTBlockItem* b) { f(static_cast<CZNTFuncDisplay*>(b)); };
}
} // namespace

TEST(MidComparison, DisplaysOfAValue)
{
    using D = CZNTFuncDisplay;
    // A counter's current count (value kind 15).
    MidCmpRun("value display", MidCmpDisplay(20306, 15, {}),
              {{"option", MidCmpOnDisplay([](D* d) { d->mf_SetOption(!d->mfb_GetOption()); }), 7, 0},
               {"source value", MidCmpOnDisplay([](D* d) { d->mfps_GetWordInput()->mi_Value = 16; }), 4, 4},
               {"key combination", MidCmpOnDisplay([](D* d) { d->mfb_SetCheckOption1(false); }), 0, 5},
               {"bar graph", MidCmpOnDisplay([](D* d) { d->mfb_SetCheckOption2(true); }), 0, 6},
               {"ratio", MidCmpOnDisplay([](D* d) { d->mfui_SetRatio(10); }), 0, 8},
               {"text of a value", MidCmpOnDisplay([](D* d) { d->mfC_SetText("ZZ"); }), 0, 0}});
    // With a key combination the level takes code 7 and the ratio 8.
    MidCmpRun("protected value display", MidCmpDisplay(20306, 15, [](D* d) { d->mfb_SetCheckOption1(true); d->mfui_SetSLevel(1); }),
              {{"level", MidCmpOnDisplay([](D* d) { d->mfui_SetSLevel(2); }), 0, 7},
               {"ratio", MidCmpOnDisplay([](D* d) { d->mfui_SetRatio(100); }), 0, 8}},
              false);
    // Without a key combination the level drops out and the ratio moves up from 8 to 7. A code
    // therefore names a setting only together with the kind of display.
    MidCmpRun("open value display", MidCmpDisplay(20306, 15, [](D* d) { d->mfb_SetCheckOption1(false); }),
              {{"ratio", MidCmpOnDisplay([](D* d) { d->mfui_SetRatio(100); }), 0, 7}}, false);
    // With the bar graph on, 7, 8 and 9 stand for its minimum, maximum and length, so 7 and 8 have
    // yet another meaning here.
    MidCmpRun("bar graph", MidCmpDisplay(20306, 15, [](D* d) {
                  d->mfb_SetCheckOption1(false);
                  d->mfb_SetCheckOption2(true);
                  d->mf_SetGminVal(-5);
                  d->mf_SetGmaxVal(50);
                  d->mfui_SetPositionLG(4);
              }),
              {{"graph minimum", MidCmpOnDisplay([](D* d) { d->mf_SetGminVal(-6); }), 0, 7},
               {"graph maximum", MidCmpOnDisplay([](D* d) { d->mf_SetGmaxVal(51); }), 0, 8},
               {"graph length", MidCmpOnDisplay([](D* d) { d->mfui_SetPositionLG(5); }), 0, 9}},
              false);
    // A gain's value (value kind 7) on the first series is compared by its
    // ratio alone.
    MidCmpRun("gain value", MidCmpDisplay(20311, 7, {}),
              {{"ratio", MidCmpOnDisplay([](D* d) { d->mfui_SetRatio(10); }), 4, 8},
               {"option", MidCmpOnDisplay([](D* d) { d->mf_SetOption(!d->mfb_GetOption()); }), 0, 0}});
    // A time switch's set time (value kind 46).
    MidCmpRun("time-switch row", MidCmpDisplay(20310, 46, [](D* d) { d->mfui_SetStime(1); }),
              {{"key combination", MidCmpOnDisplay([](D* d) { d->mfb_SetCheckOption1(false); }), 0, 5},
               {"row", MidCmpOnDisplay([](D* d) { d->mfui_SetStime(2); }), 0, 7}},
              false);
    // For a time switch's row the level gives 6, not 7 as for a counter's value, and the row
    // follows with 7.
    MidCmpRun("protected time-switch row", MidCmpDisplay(20310, 46, [](D* d) {
                  d->mfui_SetStime(1);
                  d->mfb_SetCheckOption1(true);
                  d->mfui_SetSLevel(1);
              }),
              {{"level", MidCmpOnDisplay([](D* d) { d->mfui_SetSLevel(3); }), 0, 6},
               {"row", MidCmpOnDisplay([](D* d) { d->mfui_SetStime(2); }), 0, 7}},
              false);
}

// A screen item that shows an analog input compares its bar graph and
// nothing of the key combination; a display of its own compares them.
TEST(MidComparison, ScreenItemOfAnAnalogInputKeepsOnlyItsBarGraph)
{
    using kal::forge::DisplayValues;
    // `own` is copied from `item` and differs in the window id alone, so differing results for the
    // two come from that id.
    DisplayValues item;
    item.head.windowId = -12;
    item.word = {'I', 3, 8};
    item.keyCombination = 1, item.level = 1, item.ratio = 1;
    DisplayValues own = item;
    own.head.windowId = 0;
    const struct {
        const char* what;
        std::function<void(DisplayValues&)> change;
        int item, own;
    } cases[] = {
        {"key combination", [](DisplayValues& v) { v.keyCombination = 0; }, 0, 5},
        {"level", [](DisplayValues& v) { v.level = 2; }, 0, 7},
        {"ratio", [](DisplayValues& v) { v.ratio = 10; }, 0, 8},
        {"bar graph", [](DisplayValues& v) { v.barGraph = 1; }, 6, 6},
    };
    // Each case starts from fresh copies, so changes do not add up. The bar graph gives 6 on both
    // sides; the other three changes give 0 for the screen item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayValues changedItem = item, changedOwn = own;
        c.change(changedItem);
        c.change(changedOwn);
        EXPECT_EQ(kal::forge::CompareMid(item, changedItem, 10315, 6), c.item);
        EXPECT_EQ(kal::forge::CompareMid(own, changedOwn, 10315, 6), c.own);
    }
    // The result depends on the window id and on the last argument: for 6 the screen item gives 0
    // and the other display 9, while that same display gives 0 for 1.
    EXPECT_EQ(kal::forge::DisplayPasswordItem(item, 6), 0);
    EXPECT_EQ(kal::forge::DisplayPasswordItem(own, 6), 9);
    EXPECT_EQ(kal::forge::DisplayPasswordItem(own, 1), 0);
}

// The PID block's three choices are compared on their low 16 bits, as all its
// settings are: a value no dialog makes equals what its record gives back,
// and another value still differs.
TEST(MidComparison, PidChoicesCompareOnTheirLowWords)
{
    // 0x10001 is 65537, and its low 16 bits are 1. The record gives back 1, and the unchanged
    // comparison must still report 0. The other value, 0, differs in the low word and gives code
    // 13.
    const struct {
        const char* what;
        qint32 ZNTPidParams::*field;
        qint32 stored, other;
        int code;
    } cases[] = {
        {"direction", &ZNTPidParams::mi_Direction, 0x10001, 0, 13},
        {"control response", &ZNTPidParams::mi_ControlResponse, 0x10002, 3, 14},
        {"control after auto-tuning", &ZNTPidParams::mi_ControlAfterAT, 0x10001, 0, 15},
    };
    for (const auto& c : cases) {
        // The member pointer is captured by value, so one lambda serves the three fields. It is
        // used both as `setUp` and as the change, which is why the block is made as a plain
        // CZNTBlockItem below.
        const auto set = [field = c.field](qint32 value) {
            return [field, value](CZNTBlockItem* b) {
                auto* pid = static_cast<CZNTFuncPID*>(b);
                ZNTPidParams p = pid->mfC_GetParams();
                p.*field = value;
                pid->mf_SetParams(p);
            };
        };
        MidCmpRun(c.what, MidCmpPalette<CZNTBlockItem>(20329, set(c.stored)), {{"another value", set(c.other), c.code, c.code}},
                  false);
    }
}
