// A diagram against the program decoded from its own code image: the
// pairing, the pins and the parameters, and what makes them differ.
#include "decodetest.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/register.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/decodedwords.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/register.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "common/fbdwiring.h"
#include "forge/fbdmidcomp.h"
#include "app/midreaders.h"
#include "kinds/blockkinds.h"
#include "model/controldisplay.h"
#include "model/dispmanagertable.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/rtcrowinfo.h"
#include "model/register.h"
#include "model/services.h"
#include "model/sig.h"
#include "model/virtualdevice.h"
#include "online/plcaccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;

namespace {
// The block number doubles as the item id, which lets wires, word inputs and later lookups name a
// block by one small number. It also sets the x position, 60 units per block. The typed pointer is
// returned so that a caller can chain mf_SetParams or mf_SetInputRecords on it.
template <class T> T* Place(CFBDDoc& doc, int number)
{
    auto* block = new T(QPoint(60 * number, 200), unsigned(number), &doc);
    block->mf_SetId(number);
    doc.mf_AddBlockItem(number, block);
    return block;
}

// The signal of a new program's slot, or a new one.
CZNTBlockItem* Signal(CFBDDoc& fbd, int id, const char* icon, unsigned letter, unsigned number, int kind)
{
    // An item already stored under the id is returned unchanged, so icon, letter, number and kind
    // count only when the id is free. No second item is put over the first.
    if (CZNTBlockItem* existing = fbd.mfpC_GetBlockItem(id))
        return existing;
    // The x position comes from the last two digits of the id: 11010 leaves 10 and gives x = 200.
    auto* sig = new CZNTSig(QPoint(20 * (id % 100), 700), icon, letter, number, 0, kind, &fbd);
    sig->mf_SetId(id);
    fbd.mf_AddBlockItem(id, sig);
    return sig;
}

// One block of every kind the program has, at ids 1..24, with settings
// other than their defaults; the on-delay timer is block 1.
CZNTFuncDelay* PlaceAll(CFBDDoc& fbd)
{
    auto* delay = Place<CZNTFuncDelay>(fbd, 1);
    // The numbers are on-delay, off-delay and time unit, in the order in which the random test
    // reads them back. mf_SetParams takes a pair, numbers first and text second; in this function
    // only the boolean block fills the text.
    delay->mf_SetParams({{10, 20, 3}, {}});
    Place<CZNTFuncBool>(fbd, 2)->mf_SetParams({{}, "4=0*1+!2"});
    Place<CZNTFuncCounter>(fbd, 3)->mf_SetParams({{500}, {}});
    Place<CZNTFuncSetReset>(fbd, 4)->mf_SetParams({{1, 0}, {}});
    Place<CZNTFuncOneShot>(fbd, 5)->mf_SetParams({{30, 1, 2}, {}});
    Place<CZNTFuncPulse>(fbd, 6)->mf_SetParams({{2}, {}});
    Place<CZNTFuncAlt>(fbd, 7);
    Place<CZNTFuncFlicker>(fbd, 8)->mf_SetParams({{10, 20, 1, 5, 2}, {}});
    Place<CZNTFuncAnd>(fbd, 9);
    Place<CZNTFuncNand>(fbd, 10);
    Place<CZNTFuncOr>(fbd, 11);
    Place<CZNTFuncNor>(fbd, 12);
    Place<CZNTFuncXOr>(fbd, 13);
    Place<CZNTFuncNot>(fbd, 14);
    Place<CZNTFuncRetTimer>(fbd, 15)->mf_SetParams({{2, 10, 5, 30, 0}, {}});
    Place<CZNTFuncDelayAlt>(fbd, 16)->mf_SetParams({{30, 2}, {}});
    Place<CZNTFuncDelayOneShot>(fbd, 17)->mf_SetParams({{5, 7, 0, 1}, {}});
    Place<CZNTFuncRandomOneShot>(fbd, 18)->mf_SetParams({{40, 10, 2}, {}});
    // Letter 0 and number 0 name no source, so the third field is a constant. The -3 puts a
    // negative value through the round trip as well.
    const _compareInput constants[] = {{0, 0, 7}, {0, 0, -3}, {0, 0, 100}, {0, 0, 1}};
    Place<CZNTFuncAddition>(fbd, 19)->mf_SetInputRecords(constants);
    Place<CZNTFuncSubtraction>(fbd, 20)->mf_SetInputRecords(constants);
    Place<CZNTFuncMultiplication>(fbd, 21)->mf_SetInputRecords(constants);
    Place<CZNTFuncDivision>(fbd, 22)->mf_SetInputRecords(constants);
    Place<CZNTFuncShift>(fbd, 23);
    auto* formula = Place<CZNTFuncCalculation>(fbd, 24);
    formula->mf_SetInputRecords(constants);
    // The formula names A, B and C, while four input records are set.
    formula->mf_SetFormula("Y=A+B*C");
    // The blocks from here to id 33 keep the settings of their constructors. PlaceClockAndMessages
    // starts at id 34, so a block added here must not run past 33.
    Place<CZNTFuncCompare>(fbd, 25);
    Place<CZNTFuncGain>(fbd, 26);
    Place<CZNTFuncZoneCmp>(fbd, 27);
    Place<CZNTFuncSchmitt>(fbd, 28);
    Place<CZNTFuncUDCounter>(fbd, 29);
    Place<CZNTFuncSpeedDetect>(fbd, 30);
    Place<CZNTFuncPWM>(fbd, 31);
    Place<CZNTFuncAnalogOutput>(fbd, 32);
    Place<CZNTFuncPID>(fbd, 33);
    return delay;
}

// Builds one time-switch row. Callers vary the type (0 for the weekly row, 1 for a dated one), the
// date and the time; the on state and the weekday pattern are the same in each row, dated ones
// included.
std::unique_ptr<CZNTrtcRowInfo> Row(int type, int year, int month, int day, int hour, int minute)
{
    auto row = std::make_unique<CZNTrtcRowInfo>();
    row->m_nRowType = type, row->m_nOnOff = 1;
    row->m_nYear = year, row->m_nMonth = month, row->m_nDay = day;
    row->m_nWeekDay = {0, 1, 0, 1, 0, 1, 0};
    row->m_nHour = hour, row->m_nMinute = minute;
    return row;
}

// The clock, display and messaging kinds at ids 34..38: a time switch with a
// weekly and two dated rows, a display of the counter's value, a remote
// command with a word output and a call detect. On the second series also
// an SMS block, a display of the time switch's row, and control display 40
// whose screen shows display 41.
void PlaceClockAndMessages(CFBDDoc& fbd, int type)
{
    auto* rtc = Place<CZNTFuncRTC>(fbd, 34);
    ZNTRtcRows rows;
    rows.push_back(Row(0, 0, 0, 0, 6, 30));
    // This is row 1, at 18:00. The test of changed settings moves its minute from 0 to 1 and
    // expects a difference, so the row's place in the list and its minute matter there.
    rows.push_back(Row(1, 2031, 12, 24, 18, 0));
    rows.push_back(Row(1, 2054, 0, 1, 0, 5));
    rtc->mf_SetRows(rows);
    rtc->mf_SetMainte(1);
    auto* counter = fbd.mfpC_GetBlockItem(3);
    auto* value = Place<CZNTFuncDisplay>(fbd, 35);
    // The source is stated twice and both must agree: here by letter and number (block 3), and
    // below by the wire from the counter's word output to pin 1. Pin 0 of the display takes the
    // bit input.
    value->mf_SetWordInput('B', 3, 15);
    value->mfui_SetRatio(10);
    AddWire(fbd, fbd.mfpC_GetBlockItem(10001), 0, value, 0);
    AddWire(fbd, counter, PinOfType(counter, PIN_WORD_OUT), value, 1);
    value->mf_WireConnected(1); // as the editor tells a display of its new source
    auto* smr = Place<CZNTFnSMR>(fbd, 36);
    ZNTSmrEdit edit;
    // The edit record is first filled from the block, so the fields not named below go back with
    // the values the block already had.
    smr->mf_FillEdit(edit);
    edit.mi_Retentive = 1, edit.mi_OutputKind = 1;
    edit.mi_Min = -50, edit.mi_Max = 400;
    edit.mC_WordChange = "SET", edit.mC_Phone = "+4930";
    smr->mf_SetEdit(edit);
    Place<CZNTFnCallDetect>(fbd, 37)->mf_SetParams(1, 0, 1, "+49(30)123");
    // The first series ends here. Ids 38 to 41 then do not exist, and a lookup of display 39 has
    // to expect null, as the password test does.
    if (type < 3)
        return;
    // These settings belong to the document and not to the SMS block. The reset gives them a known
    // start before the two numbers are filled in.
    CZNTFuncGSMSMS::mf_ResetSettings(fbd.mfC_GetSmsSettings());
    fbd.mfC_GetSmsSettings().mC_MobileNo = "+491";
    fbd.mfC_GetSmsSettings().mC_Dest[0].mC_Phone = "12-3";
    auto* sms = Place<CZNTFuncGSMSMS>(fbd, 38);
    sms->mf_SetEMail("ops@example.org");
    // Runs after the e-mail address and the document's phone numbers are set, because it encodes
    // what they hold at this moment. A later change to the settings needs another call.
    sms->mf_EncodeAddresses();
    AddWire(fbd, fbd.mfpC_GetBlockItem(10002), 0, sms, 0);
    auto* row = Place<CZNTFuncDisplay>(fbd, 39);
    row->mf_SetWordInput('B', 34, 46);
    AddWire(fbd, rtc, PinOfType(rtc, PIN_WORD_OUT), row, 1);
    row->mf_WireConnected(1);
    auto* screen = new CZNTControlDisplay(QPoint(0, 0), 40, &fbd);
    screen->mf_SetId(40);
    screen->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    // Three of the screen's four keys are unused and carry the text for no key. The first key has
    // the screen itself as its target, "(B40)".
    const QByteArray none = CZNTControlDisplay::mfC_GetKeyText(CZNTControlDisplay::kNoKey);
    screen->mf_SetKeysAndTargets({CZNTControlDisplay::mfC_GetKeyText(155), none, none, none}, {"(B40)", "", "", ""});
    fbd.mf_AddBlockItem(40, screen);
    // The last constructor argument, 40, ties the display to its screen; 41 is its own number.
    auto* item = new CZNTFuncDisplay(QPoint(0, 0), 41, &fbd, 40);
    item->mf_SetId(41);
    item->mf_SetTextDisplayParams(0, 1, 1, 5, 5, "START", 0, 0, 0, 0, 1, false);
    fbd.mf_AddBlockItem(41, item);
    // The link between screen and display is also kept in a table of the document: this row names
    // screen 40 and its first cell names display 41. Adding the two items alone does not fill it.
    ZNTDispManagerRow table;
    table.mi_Used = 1;
    table.mi_CDPNum = 40;
    table.mC_Cells[0] = {1, 41, 0};
    fbd.mf_GetDispManagerTable().mC_Rows.push_back(table);
}

// A diagram of every block kind the program has, wired from inputs and a
// special marker, encoded for a controller type and decoded again.
class Verify : public testing::Test {
protected:
    // Makes a new program for the controller type, wires it and ends with Encode, so that on
    // return the diagram and its decoded image agree. A test may call it repeatedly. Each call
    // replaces the program and sets marker and delay anew, so other block pointers from before
    // must be looked up again.
    void Build(int type)
    {
        // The registrations run on each Build, several times within one test, so they have to bear
        // being repeated.
        RegisterModelClasses();
        RegisterLogicClasses();
        RegisterArithClasses();
        RegisterAnalogClasses();
        RegisterDisplayClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, type);
        CFBDDoc& fbd = *program.mp_Fbd;
        // Signal ids follow a pattern: input n is 10000 + n and output n is 11000 + n. Blocks use
        // their plain number, so the two ranges do not meet.
        auto* in1 = fbd.mfpC_GetBlockItem(10001);
        auto* in2 = fbd.mfpC_GetBlockItem(10002);
        auto* in3 = fbd.mfpC_GetBlockItem(10003);
        marker = new CZNTSig(QPoint(20, 600), "CONTINUOUS ON", 'M', 1, 0, 0, &fbd);
        marker->mf_SetId(12000);
        fbd.mf_AddBlockItem(12000, marker);

        // Blocks must exist before the wires, which look them up by id. Id 3 is the counter and id
        // 19 the addition, for example, so renumbering in PlaceAll has to be carried through here
        // and into the tests.
        delay = PlaceAll(fbd);
        AddWire(fbd, in1, 0, delay, 0);
        // On the on-delay timer pin 0 is the input, pin 2 the bit output and pin 3 a word output,
        // which feeds the addition further down.
        AddWire(fbd, delay, 2, fbd.mfpC_GetBlockItem(11001), 0);
        auto* boolean = fbd.mfpC_GetBlockItem(2);
        AddWire(fbd, in2, 0, boolean, 0);
        AddWire(fbd, in3, 0, boolean, 1);
        // First of the marker's two readers; the counter's pin 1 is the other. The matching test
        // counts decoded markers and expects two, so a further wire from the marker has to be
        // weighed against that count.
        AddWire(fbd, marker, 0, boolean, 2);
        auto* counter = fbd.mfpC_GetBlockItem(3);
        AddWire(fbd, delay, 2, counter, 0);
        AddWire(fbd, marker, 0, counter, 1);
        // Signals of the other letters: an ASI input and a key read by the
        // set/reset block, an ASI output and a special output driven by gates.
        auto* setReset = fbd.mfpC_GetBlockItem(4);
        AddWire(fbd, Signal(fbd, 10201, "ASI INPUT", 'E', 1, 0), 0, setReset, 0);
        AddWire(fbd, Signal(fbd, 12001, "ESC KEY", 'K', 2, 0), 0, setReset, 1);
        AddWire(fbd, fbd.mfpC_GetBlockItem(9), 4, Signal(fbd, 11401, "ASI OUTPUT", 'A', 1, 1), 0);
        AddWire(fbd, fbd.mfpC_GetBlockItem(10), 4, Signal(fbd, 11203, "LCD LIGHT CONTROLLER", 'N', 3, 1), 0);
        // Word inputs from a block's value and from an analog input.
        auto* addition = static_cast<CZNTFuncAddition*>(fbd.mfpC_GetBlockItem(19));
        // The record and the wire below describe the same link. The record says block 1 by letter
        // and number, the wire joins that block to pin 1, the pin of the first word input.
        const _compareInput fromDelay[] = {{'B', 1, 9}};
        addition->mf_SetInputRecords(fromDelay);
        AddWire(fbd, delay, 3, addition, 1);
        auto* analog = Signal(fbd, 10005, "ANALOG INPUT DC", 'I', 5, 0);
        // Signal hands back an existing I05 as it is and ignores the icon passed to it, so the
        // device type is set separately for either case.
        analog->mf_SetDeviceType(1);
        auto* subtraction = static_cast<CZNTFuncSubtraction*>(fbd.mfpC_GetBlockItem(20));
        const _compareInput fromAnalog[] = {{'I', 5, 8}};
        subtraction->mf_SetInputRecords(fromAnalog);
        AddWire(fbd, analog, 0, subtraction, 1);
        PlaceClockAndMessages(fbd, type);
        // Expansion signals where the controller has them: EI01 into the OR
        // gate on type 7, the XOR gate driving EO01 on type 8.
        if (type == 7)
            AddWire(fbd, Signal(fbd, 10016, "BINARY INPUT DC", 'J', 16, 0), 0, fbd.mfpC_GetBlockItem(11), 0);
        if (type == 8) {
            auto* gate = fbd.mfpC_GetBlockItem(13);
            // The output pin is found by its type, so the code does not depend on its position in
            // the gate.
            AddWire(fbd, gate, PinOfType(gate, PIN_BIT_OUT), Signal(fbd, 11010, "BINARY OUTPUT", 'P', 10, 1), 0);
        }
        if (type >= 3) {
            // Link devices: the delay's output as bit 2, the counter's count as word 0.
            CZNTVirtualDevice& table = *fbd.mfpC_GetVirtualDevice();
            table.mf_SetDevice(1);
            delay->mf_SetBitLinkSlot(2);
            // The map is keyed by the block's id, here 1, while the slot was set on the block
            // itself. After decoding, entry 2 of the bit links holds 1: the slot is the index and
            // the block the value.
            table.mf_GetBoundBits().SetAt(1, delay);
            // The 5 of this entry comes back in the high byte of the decoded word link, with the
            // counter's id 3 in the low byte: 5 * 256 + 3 = 1283.
            counter->mfC_GetParamInfo().append({5, "CurCount", 1, 0});
            table.mf_GetBoundWords().SetAt(3, counter);
            // The whole list is given again, with the values of PlaceAll, although just the last
            // number changes from 0 to 1. The same holds for the timer below.
            static_cast<CZNTFuncSetReset*>(fbd.mfpC_GetBlockItem(4))->mf_SetParams({{1, 1}, {}});
            static_cast<CZNTFuncRetTimer*>(fbd.mfpC_GetBlockItem(15))->mf_SetParams({{2, 10, 5, 30, 1}, {}});
            fbd.mfpC_GetBlockItem(7)->mf_SetRetainOption(1); // the toggle keeps its state
        }
        // Must stay last: the image is taken from the diagram as it stands now, and anything set
        // afterwards would show up as a difference.
        Encode(type);
    }

    // Turns the current program into an image and decodes that image into mids and midWires. Tests
    // call it again after changing the diagram when the change should be part of the image. It
    // uses ASSERT_EQ, which in GoogleTest needs a function returning void.
    void Encode(int type)
    {
        CFBDDoc& fbd = *program.mp_Fbd;
        // The header as a write fills it: display passwords, SMS settings.
        __UserProgramInfo info;
        CZNTPLCAccess::mf_MakeUserProgramInfo(info, fbd);
        info.mi_TargetPLC = type;
        info.mC_ProgramName = "VERIFY";
        CEncode encode;
        // The encoder gets the link device table before it generates code, so the bound bits and
        // words can go into the image.
        encode.mf_GetmE_Virtual(fbd.mfpC_GetVirtualDevice());
        // The encoder reports success with 1, the decoder below with 0.
        ASSERT_EQ(encode.mfi_GenerateExecuteCode(0, &info, Blocks(), fbd.mf_GetConnectItemsMap(), 1), 1);
        // The decoder is given the 256 header bytes, the code bytes and the controller type, but
        // no part of the diagram. A match therefore shows that the settings compared went through
        // the image.
        decoder.mf_WriteHeader(encode.m_ExecuteParameter.mB_Bytes.data(), 256);
        decoder.mf_WriteExeCode(encode.mB_ExecuteCode.data(), CEncode::kCodeSize);
        decoder.mf_SetPLCType(type);
        // Starts from an empty record, so no value of an earlier decode can pass for one of this
        // program.
        read = {};
        read.mi_TargetPLC = type;
        mids.RemoveAll(); // the decoder frees the objects of its last decode
        midWires.RemoveAll();
        ASSERT_EQ(decoder.mfi_DecodeToMiddle(read, mids, midWires), 0);
    }

    // The live map of the current program. The reference must not be kept across a Build, which
    // puts another program in place.
    CZNTBlockMap& Blocks() { return *program.mp_Fbd->mf_GetBlockItemsMap(); }
    // Compares the diagram with the last decode and gives 0 for a match and 1 for a difference.
    // The tests show what the mode adds: mode 0 reacts to missing blocks, other kinds and wiring,
    // while mode 1 also reacts to changed settings. A map passed in replaces the blocks alone; the
    // wires still come from the program.
    int Compare(int mode, CZNTBlockMap* blocks = nullptr)
    {
        CFBDMidComp comp;
        return comp.mfi_CompareFBDMid(blocks ? *blocks : Blocks(), program.mp_Fbd->mf_GetConnectItemsMap(), mids,
                                      midWires, mode);
    }
    // The diagram's blocks with one left out or one added.
    CZNTBlockMap Without(int id)
    {
        // The copy holds the same block pointers, so changing a block through it changes the
        // diagram too, while adding or leaving out entries does not. An id that is not present,
        // such as -1, gives a full copy.
        CZNTBlockMap copy;
        for (const auto& e : Blocks()) {
            if (e.key != id)
                copy.SetAt(e.key, e.value);
        }
        return copy;
    }
    // Gives the decoded pin itself, so a test can alter the decoded side by writing to it. The id
    // must belong to a decoded block, as the result of the lookup is used at once.
    CMidPin* MidPin(int id, int pin) { return mids.Lookup(std::uint16_t(id))->mfpC_GetPinObj(pin); }

    CZNTProgram program;
    CZNTSig* marker = nullptr;
    // The block whose settings tests change. It points into program and has to be set again
    // whenever program is replaced.
    CZNTFuncDelay* delay = nullptr;
    CDecode decoder;
    __UserProgramInfo read;
    // Refers to objects that the decoder frees, so entries are good only until the next decode.
    // Members are destroyed in reverse order, so this map goes before the decoder does.
    CMidBlockMap mids;
    CMidConnectMap midWires;
};
} // namespace

// Type 1 stands for the first series and the others for the second. Types 7 and 8 bring in the
// expansion input and the expansion output.
TEST_F(Verify, ADiagramMatchesItsOwnImageOnBothSeries)
{
    for (int type : {1, 6, 7, 8}) {
        SCOPED_TRACE(type);
        Build(type);
        EXPECT_EQ(read.mi_TargetPLC, type);
        EXPECT_EQ(Compare(0), 0);
        EXPECT_EQ(Compare(1), 0);
        int markers = 0;
        for (const auto& e : mids)
            markers += e.value->mui_DevLetter == 'M' ? 1 : 0;
        EXPECT_EQ(markers, 2) << "the marker has two readers, decoded as two signals";
        for (const unsigned letter : {'I', 'O', 'M', 'K', 'E', 'A', 'N', 'J', 'P'}) {
            bool found = false;
            for (const auto& e : mids)
                found = found || e.value->mui_DevLetter == letter;
            // The check works both ways: J must be found on type 7 and be absent elsewhere, P
            // likewise on type 8, and the other letters must be found on each type.
            EXPECT_EQ(found, (letter != 'J' || type == 7) && (letter != 'P' || type == 8)) << char(letter);
        }
        // Every kind that has a record came back as its own object.
        for (const BlockKind& kind : BlockKinds()) {
            const bool secondOnly = kind.typeCode == TypeCode::GSMSMS || kind.typeCode == TypeCode::ControlDisplay;
            // A kind without a record must not turn up among the decoded objects either. The two
            // kinds placed from type 3 on are expected there and must be missing on type 1.
            const bool recorded = kind.deviceLetter != 'F' && kind.typeCode != TypeCode::DisplayManager &&
                                  (!secondOnly || type >= 3);
            bool found = false;
            for (const auto& e : mids)
                found = found || e.value->IsA() == unsigned(TypeCode::Mid(kind.typeCode));
            EXPECT_EQ(found, recorded) << kind.className;
        }
        if (type >= 3) {
            EXPECT_EQ(read.mw_BitLinkDevices[2], 1);
            EXPECT_EQ(read.mw_WordLinkDevices[0], 5 << 8 | 3);
        }
        // Changes the diagram after the image was made and does not encode again. On-delay goes
        // from 10 to 11 and time unit from 3 to 2, while the wiring stays, so mode 0 still finds a
        // match.
        delay->mf_SetParams({{11, 20, 2}, {}});
        EXPECT_EQ(Compare(0), 0);
        EXPECT_EQ(Compare(1), 1) << "a changed on-delay";
    }
}

// Checks one difference at a time. Block changes are made on copies of the map, and each change to
// a decoded pin is undone before the next, so a result of 1 can come from a single cause.
TEST_F(Verify, Differences)
{
    Build(3);
    ASSERT_EQ(Compare(1), 0);
    CZNTBlockMap lacksBlock = Without(5);
    EXPECT_EQ(Compare(0, &lacksBlock), 1) << "a decoded block the diagram lacks";

    CZNTBlockMap extra = Without(-1);
    // Number 60 lies beyond the block ids Build uses, which end at 41. The block goes into the
    // copied map alone, so the document's own map stays as it was.
    CZNTFuncNot added(QPoint(0, 0), 60, program.mp_Fbd.get());
    added.mf_SetId(60);
    extra.SetAt(60, &added);
    EXPECT_EQ(Compare(0, &extra), 1) << "a diagram block the program lacks";

    CZNTBlockMap otherKind = Without(9);
    // Same id and number as the AND gate it replaces, so the pairing by id succeeds and the kind
    // is what differs.
    CZNTFuncOr orBlock(QPoint(0, 0), 9, program.mp_Fbd.get());
    orBlock.mf_SetId(9);
    otherKind.SetAt(9, &orBlock);
    EXPECT_EQ(Compare(0, &otherKind), 1) << "an OR where the program has an AND";

    // Pin 0 of block 1 is wired from I01, so its decoded source number is 1. Setting 4 alters the
    // source while the pin stays connected.
    MidPin(1, 0)->mui_DependNumber = 4;
    EXPECT_EQ(Compare(0), 1) << "fed by I04 instead of I01";
    MidPin(1, 0)->mui_DependNumber = 1;
    ASSERT_EQ(Compare(0), 0);
    // Build leaves the one-shot, block 5, without wires, which makes its pin 0 a fitting unwired
    // input.
    MidPin(5, 0)->mb_Connected = 1;
    EXPECT_EQ(Compare(0), 1) << "an unwired input whose decoded pin is connected";
    MidPin(5, 0)->mb_Connected = 0;
    MidPin(3, 0)->mui_DependLetter = 0;
    EXPECT_EQ(Compare(0), 1) << "a wired input whose decoded pin has no source";
}

// An object of no known kind compares equal with any block by itself, but
// has no diagram counterpart: the verifier counts it as another kind.
TEST_F(Verify, AnObjectOfNoKnownKindIsADifference)
{
    Build(3);
    CFBDDoc& fbd = *program.mp_Fbd;
    // Kept so that the decoder's own object can be put back after the swap.
    CMidBlockItem* gate = mids.Lookup(9);
    ASSERT_NE(gate, nullptr);
    const std::uint8_t record[] = {9, 0, 10, 16, 0x43, 9, 0, 0, 0, 0};
    CMidUnknown unknown(9, gate->mui_DevLetter, gate->mui_DevNumber, int(sizeof record), record);
    EXPECT_EQ(unknown.IsA(), 10350u);
    EXPECT_EQ(unknown.mpB_RawRecord, QByteArray(reinterpret_cast<const char*>(record), sizeof record));
    EXPECT_EQ(unknown.mfi_GetNoOfPins(), 0);
    // A length of zero gives a null array, even though the pointer passed is valid.
    EXPECT_TRUE(CMidUnknown(9, 'B', 9, 0, record).mpB_RawRecord.isNull());
    for (int id : {9, 1, 10005}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(unknown.mfi_Compare(fbd.mfpC_GetBlockItem(id)), 0) << "no base check, whatever the block";
    }
    mids.SetAt(9, &unknown);
    EXPECT_EQ(Compare(0), 1);
    EXPECT_EQ(Compare(1), 1);
    // Puts the decoded gate back before the local object goes out of scope. The match that follows
    // shows that the swap alone caused the difference.
    mids.SetAt(9, gate);
    EXPECT_EQ(Compare(1), 0);
}

TEST_F(Verify, AChangedClockDisplayOrMessageSettingIsADifference)
{
    // Looks the block up when it is called, not when the table of cases is made, since each case
    // builds a new program.
    const auto block = [this](int id) { return program.mp_Fbd->mfpC_GetBlockItem(id); };
    const auto smrLimit = [&] {
        auto* smr = static_cast<CZNTFnSMR*>(block(36));
        ZNTSmrEdit edit;
        smr->mf_FillEdit(edit);
        // One above the -50 that PlaceClockAndMessages sets; the other fields return as they were
        // read.
        edit.mi_Min = -49;
        smr->mf_SetEdit(edit);
    };
    const QByteArray none = CZNTControlDisplay::mfC_GetKeyText(CZNTControlDisplay::kNoKey);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"time switch out of maintenance", [&] { static_cast<CZNTFuncRTC*>(block(34))->mf_SetMainte(0); }},
        {"a time-switch row a minute later", [&] { static_cast<CZNTFuncRTC*>(block(34))->mfpC_GetRowArray()[1]->m_nMinute = 1; }},
        {"another ratio of a value display", [&] { static_cast<CZNTFuncDisplay*>(block(35))->mfui_SetRatio(100); }},
        {"another lower limit of a remote command", smrLimit},
        {"another number to detect", [&] { static_cast<CZNTFnCallDetect*>(block(37))->mf_SetParams(1, 0, 1, "+49(30)124"); }},
        {"another e-mail address", [&] { static_cast<CZNTFuncGSMSMS*>(block(38))->mf_SetEMail("ops@example.net"); }},
        {"another key on the screen",
         [&] {
             static_cast<CZNTControlDisplay*>(block(40))
                 ->mf_SetKeysAndTargets({CZNTControlDisplay::mfC_GetKeyText(156), none, none, none}, {"(B40)", "", "", ""});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program for each case keeps the changes from adding up. Type 6 is needed because
        // the SMS block and the screen do not exist below type 3.
        Build(6);
        ASSERT_EQ(Compare(1), 0);
        c.change();
        // These are settings and not wiring, so mode 0 must stay blind to them.
        EXPECT_EQ(Compare(0), 0);
        EXPECT_EQ(Compare(1), 1);
    }
}

// The display passwords guard a display's key combination (on for a new
// display), and only a display that uses it on the second series compares
// them.
TEST_F(Verify, DisplayPasswordsCountOnlyBehindTheKeyCombination)
{
    // Gives null when the program has no such display, as with id 39 on the first series.
    const auto display = [this](int id) { return static_cast<CZNTFuncDisplay*>(program.mp_Fbd->mfpC_GetBlockItem(id)); };
    const struct {
        const char* name;
        int type;
        int keyed; // the display that uses the key combination, or 0
        int result;
    } cases[] = {
        {"no display behind the key, second series", 6, 0, 0},
        {"no display behind the key, first series", 1, 0, 0},
        {"a value display behind the key", 6, 35, 1},
        {"a time-switch row display behind the key", 6, 39, 1},
        {"a value display with the key flag, first series", 1, 35, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.type);
        for (int id : {35, 39}) {
            if (CZNTFuncDisplay* d = display(id))
                d->mfb_SetCheckOption1(id == c.keyed);
        }
        // The flags changed after Build had made its image, so the image is made again. The match
        // below then leaves the password as the one difference.
        Encode(c.type);
        ASSERT_EQ(Compare(1), 0);
        program.mp_Fbd->mf_SetDisplayPassword(2, "1234");
        EXPECT_EQ(Compare(0), 0);
        EXPECT_EQ(Compare(1), c.result);
    }
}

// A display password that differs is reported as the display's own item:
// the three passwords follow the key level, and a value's ratio after it.
TEST_F(Verify, ADifferentDisplayPasswordIsItsDisplaysOwnItem)
{
    const struct {
        const char* name;
        int id;
        // Password n is reported as first + n - 1: for a value display, password 3 is item 9 + 3 -
        // 1 = 11, and for the other two kinds it is item 9.
        int first; // the item of password 1
    } cases[] = {
        {"a value display", 35, 9},
        {"a time-switch row display", 39, 7},
        {"a date display", 42, 7},
    };
    for (const auto& c : cases) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(testing::Message() << c.name << ", password " << level);
            Build(6);
            // Added after Build in each case, whichever display is under test, so the program must
            // be encoded again before the date display has a decoded partner.
            auto* date = Place<CZNTFuncDisplay>(*program.mp_Fbd, 42);
            date->mf_SetTextDisplayParams(0, 1, 2, 5, 5, "", 0, 0, 0, 1, 1, false);
            auto* display = static_cast<CZNTFuncDisplay*>(program.mp_Fbd->mfpC_GetBlockItem(c.id));
            display->mfb_SetCheckOption1(true);
            Encode(6);
            // Compares one decoded object with its block directly. Here the result is the number
            // of the item that differs, or 0, and not the plain 0 or 1 of the whole comparison.
            ASSERT_EQ(mids.Lookup(std::uint16_t(c.id))->mfi_Compare(display), 0);
            program.mp_Fbd->mf_SetDisplayPassword(level, "1234");
            EXPECT_EQ(mids.Lookup(std::uint16_t(c.id))->mfi_Compare(display), c.first + level - 1);
        }
    }
}

// The SMS block's settings that differ are reported as their own items:
// the validity, then the five address fields byte by byte.
TEST_F(Verify, ADifferentSmsSettingIsItsOwnItem)
{
    const struct {
        const char* name;
        std::function<void(ZNTSmsSettings&)> change;
        int item;
    } cases[] = {
        {"validity", [](ZNTSmsSettings& s) { s.mui_ValidVal = 168; }, 4},
        {"mobile number", [](ZNTSmsSettings& s) { s.mC_MobileNo = "+492"; }, 5},
        {"first destination", [](ZNTSmsSettings& s) { s.mC_Dest[0].mC_Phone = "12-4"; }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(6);
        auto* sms = static_cast<CZNTFuncGSMSMS*>(program.mp_Fbd->mfpC_GetBlockItem(38));
        ASSERT_EQ(mids.Lookup(38)->mfi_Compare(sms), 0);
        c.change(program.mp_Fbd->mfC_GetSmsSettings());
        // Encodes the addresses again from the changed settings, the same step that follows the
        // filling of them in PlaceClockAndMessages.
        sms->mf_EncodeAddresses();
        EXPECT_EQ(mids.Lookup(38)->mfi_Compare(sms), c.item);
    }
}

// O05 is in a new type 3 program from the start but has no wire, so it must not count as a block
// the image lacks. Wiring it after the decode leaves it without a decoded partner, which even mode
// 0 reports.
TEST_F(Verify, UnwiredOutputsTakeNoPartButWiredOnesMust)
{
    Build(3);
    CFBDDoc& fbd = *program.mp_Fbd;
    ASSERT_NE(fbd.mfpC_GetBlockItem(11005), nullptr);
    EXPECT_EQ(Compare(0), 0) << "O05 has no wire";
    AddWire(fbd, delay, 2, fbd.mfpC_GetBlockItem(11005), 0);
    EXPECT_EQ(Compare(0), 1) << "a wired O05 needs its decoded partner";
}

TEST_F(Verify, BlocksReadBackTakeTheControllersValues)
{
    // The blocks read back belong to a program of the controller's type
    // whose services read them.
    kal::app::MidSourceReader reader;
    // Reader and services are declared before the document that uses them, so they outlive it.
    CZNTServices services;
    reader.mf_Serve(services);
    CFBDDoc readBack;
    readBack.mf_SetServices(&services);
    for (int type : {1, 6}) {
        SCOPED_TRACE(type);
        Build(type);
        readBack.mf_SetTargetPLC(unsigned(type));
        CZNTProgram fresh = CZNTProgramFile::mfC_NewProgram();
        CFBDDoc& doc = *fresh.mp_Fbd;
        // Blocks with default settings must compare as different first. Without that, the matches
        // further down could hold without anything having been copied.
        Place<CZNTFuncDelay>(doc, 1);
        Place<CZNTFuncCalculation>(doc, 24);
        EXPECT_NE(mids.Lookup(1)->mfi_Compare(doc.mfpC_GetBlockItem(1)), 0) << "a new block has other settings";
        EXPECT_NE(mids.Lookup(24)->mfi_Compare(doc.mfpC_GetBlockItem(24)), 0);
        // The same kinds with their default settings take over the decoded ones.
        for (int id = 1; id <= 24; ++id) {
            SCOPED_TRACE(id);
            CZNTBlockItem* source = Blocks().Lookup(std::uint16_t(id));
            // Creates another block of the source's class through its runtime class information,
            // with default settings and without naming the class. The unique_ptr owns it, as it is
            // not added to a document's map.
            std::unique_ptr<CZNTBlockItem> block(static_cast<CZNTBlockItem*>(source->classInfo()->create()));
            CMidBlockItem* mid = mids.Lookup(std::uint16_t(id));
            // The document must be set before the copy, because the reading goes through its
            // services and depends on its controller type.
            block->mf_SetDocument(&readBack);
            // A new block takes the decoded object's id; a block of the
            // stored copy keeps its own.
            block->mf_SetId(999);
            // The second argument picks the case: 1 keeps the id 999 set above, 0 takes the id of
            // the decoded object.
            block->mf_CopyFromMid(mid, 1);
            EXPECT_EQ(block->mfi_GetId(), 999);
            block->mf_CopyFromMid(mid, 0);
            EXPECT_EQ(block->mfi_GetId(), mid->mi_ObjectId);
            EXPECT_EQ(mid->mfi_Compare(block.get()), 0);
        }
    }
}

namespace {
// A random program: blocks of every kind with random settings, inputs
// wired from inputs, a marker or earlier blocks, outputs from blocks.
class RandomProgram {
public:
    // The generator is held by reference and shared by successive programs, so each one continues
    // the sequence. Signals come first, then blocks, then outputs. A block can be fed only by what
    // is already listed as a source, so the bit wiring has no loops. With at least one block,
    // firstDelay is set, as block 1 is a delay.
    RandomProgram(std::mt19937& random, int type, int blocks) : m_random(random)
    {
        program = CZNTProgramFile::mfC_NewProgram(nullptr, type);
        CFBDDoc& fbd = *program.mp_Fbd;
        const int inputs = type <= 2 ? 6 : type == 3 ? 8 : 15;
        const int outputs = type <= 2 ? 4 : type == 3 ? 6 : 9;
        for (int n = 1; n <= inputs; ++n)
            m_sources.push_back(Signal(fbd, 10000 + n, "BINARY INPUT DC", 'I', unsigned(n), 0));
        m_sources.push_back(Signal(fbd, 12000, "CONTINUOUS ON", 'M', 1, 0));
        for (int n = 1; n <= blocks; ++n)
            AddBlock(fbd, n);
        for (int n = 1; n <= outputs; ++n) {
            // About half of the outputs get a wire. The size check guards Pick, which takes a
            // remainder by the size of the list and cannot work on an empty one.
            if (Chance(2) && m_outputs.size() > 0) {
                CZNTBlockItem* from = Pick(m_outputs);
                AddWire(fbd, from, PinOfType(from, PIN_BIT_OUT), Signal(fbd, 11000 + n, "BINARY OUTPUT", 'O', unsigned(n), 1), 0);
            }
        }
    }
    CZNTProgram program;
    // Each delay that AddBlock places takes over this pointer, so after construction it names the
    // latest one, which need not be block 1.
    CZNTFuncDelay* firstDelay = nullptr;

private:
    bool Chance(int oneIn) { return m_random() % unsigned(oneIn) == 0; }
    // Both ends are included: Between(1, 3) adds a remainder of 0, 1 or 2 to 1.
    int Between(int low, int high) { return low + int(m_random() % unsigned(high - low + 1)); }
    template <class T> T Pick(const std::vector<T>& from) { return from[m_random() % from.size()]; }

    void AddBlock(CFBDDoc& fbd, int n)
    {
        CZNTBlockItem* block = nullptr;
        // Block 1 is fixed as a delay, so the test has a setting it can change. Later blocks draw
        // from 24 choices, and 23 falls to the default branch.
        const int t = n == 1 ? 0 : Between(0, 23);
        const auto time = [&] { return Between(0, 9999); };
        switch (t) {
        case 0: block = firstDelay = Place<CZNTFuncDelay>(fbd, n), firstDelay->mf_SetParams({{time(), time(), Between(1, 3)}, {}}); break;
        case 1:
            block = Place<CZNTFuncBool>(fbd, n);
            static_cast<CZNTFuncBool*>(block)->mf_SetParams({{}, Pick<QByteArray>({"4=0*1", "4=!0+1*2", "4=(0+1)*(2^3)", "4=0"})});
            break;
        // The comma expression stores the base pointer for the wiring below and then yields the
        // typed one, which has the settings call.
        case 2: (block = Place<CZNTFuncCounter>(fbd, n), static_cast<CZNTFuncCounter*>(block))->mf_SetParams({{time()}, {}}); break;
        case 3: (block = Place<CZNTFuncSetReset>(fbd, n), static_cast<CZNTFuncSetReset*>(block))->mf_SetParams({{Between(0, 1), Between(0, 1)}, {}}); break;
        case 4: (block = Place<CZNTFuncOneShot>(fbd, n), static_cast<CZNTFuncOneShot*>(block))->mf_SetParams({{time(), Between(0, 1), Between(1, 3)}, {}}); break;
        case 5: (block = Place<CZNTFuncPulse>(fbd, n), static_cast<CZNTFuncPulse*>(block))->mf_SetParams({{Between(0, 2)}, {}}); break;
        case 6: block = Place<CZNTFuncAlt>(fbd, n); break;
        case 7:
            (block = Place<CZNTFuncFlicker>(fbd, n), static_cast<CZNTFuncFlicker*>(block))
                ->mf_SetParams({{time(), time(), Between(0, 2), time(), Between(1, 3)}, {}});
            break;
        case 8: block = Place<CZNTFuncAnd>(fbd, n); break;
        case 9: block = Place<CZNTFuncNand>(fbd, n); break;
        case 10: block = Place<CZNTFuncOr>(fbd, n); break;
        case 11: block = Place<CZNTFuncNor>(fbd, n); break;
        case 12: block = Place<CZNTFuncXOr>(fbd, n); break;
        case 13: block = Place<CZNTFuncNot>(fbd, n); break;
        case 14:
            (block = Place<CZNTFuncRetTimer>(fbd, n), static_cast<CZNTFuncRetTimer*>(block))
                ->mf_SetParams({{time(), Between(0, 59), Between(0, 59), Between(0, 59), Between(0, 1)}, {}});
            break;
        case 15: (block = Place<CZNTFuncDelayAlt>(fbd, n), static_cast<CZNTFuncDelayAlt*>(block))->mf_SetParams({{time(), Between(0, 2)}, {}}); break;
        case 16:
            (block = Place<CZNTFuncDelayOneShot>(fbd, n), static_cast<CZNTFuncDelayOneShot*>(block))
                ->mf_SetParams({{time(), time(), Between(0, 2), Between(0, 1)}, {}});
            break;
        case 17:
            (block = Place<CZNTFuncRandomOneShot>(fbd, n), static_cast<CZNTFuncRandomOneShot*>(block))
                ->mf_SetParams({{time(), time(), Between(0, 2)}, {}});
            break;
        case 18: block = Words(Place<CZNTFuncAddition>(fbd, n), fbd); break;
        case 19: block = Words(Place<CZNTFuncSubtraction>(fbd, n), fbd); break;
        case 20: block = Words(Place<CZNTFuncMultiplication>(fbd, n), fbd); break;
        case 21: block = Words(Place<CZNTFuncDivision>(fbd, n), fbd); break;
        case 22: block = Place<CZNTFuncShift>(fbd, n); break;
        default: {
            auto* formula = Place<CZNTFuncCalculation>(fbd, n);
            formula->mf_SetFormula(Pick<QByteArray>({"Y=A+B", "Y=(A-B)*C", "Y=A/D%B"}));
            block = Words(formula, fbd);
            break;
        }
        }
        // Wires about half of the bit inputs. This happens before the block joins the sources, so
        // it cannot feed itself.
        for (int pin = 0; pin < block->mfi_GetNoOfPins(); ++pin) {
            const int kind = block->mfpC_GetPinObj(pin)->mfi_GetPinType();
            if ((kind == PIN_BIT_IN || kind == PIN_BIT_IN2) && Chance(2)) {
                CZNTBlockItem* from = Pick(m_sources);
                // PinOfType is negative when no pin of that type is found; pin 0 is used then.
                AddWire(fbd, from, std::max(PinOfType(from, PIN_BIT_OUT), 0), block, pin);
            }
        }
        // A block without a bit output joins neither list, so it is not picked as the source of a
        // bit input or an output signal.
        if (PinOfType(block, PIN_BIT_OUT) >= 0) {
            m_sources.push_back(block);
            m_outputs.push_back(block);
        }
    }

    // Constant word inputs, the first one fed by the first delay's on-delay now and then.
    template <class T> CZNTBlockItem* Words(T* block, CFBDDoc& fbd)
    {
        std::vector<_compareInput> records;
        for (int i = 0; i < 4; ++i)
            records.push_back({0, 0, Between(-32768, 32767)});
        // For about one block in three the first constant gives way to a link. The record and the
        // wire to pin 1 must name the same delay, whose number is read from the block.
        if (firstDelay && Chance(3)) {
            records[0] = {'B', int(firstDelay->mfui_GetDeviceNo()), 9};
            AddWire(fbd, firstDelay, 3, block, 1);
        }
        block->mf_SetInputRecords(records);
        return block;
    }

    std::mt19937& m_random;
    // Signals and blocks that may feed a bit input; m_outputs holds the blocks alone, so outputs
    // are not wired straight from an input.
    std::vector<CZNTBlockItem*> m_sources;
    std::vector<CZNTBlockItem*> m_outputs;
};
} // namespace

TEST_F(Verify, RandomProgramsMatchTheirImagesAndTellAChangedSetting)
{
    // The fixed seed gives the same programs in each run, and the trace names the round, type and
    // block count of a failure.
    std::mt19937 random(2222);
    for (int round = 0; round < 60; ++round) {
        // The three types take turns, which makes 20 rounds of each.
        const int type = std::array{1, 3, 6}[size_t(round % 3)];
        const int blocks = 1 + int(random() % (type <= 2 ? 40 : 200));
        SCOPED_TRACE(testing::Message() << "round " << round << ", type " << type << ", " << blocks << " blocks");
        RandomProgram generated(random, type, blocks);
        // Moving the program hands over the document without moving the document itself, so the
        // delay pointer stays good.
        program = std::move(generated.program);
        delay = generated.firstDelay;
        Encode(type);
        ASSERT_EQ(Compare(1), 0);
        // The remainder keeps the new on-delay within 0 to 9999 and different from the old one:
        // 9999 becomes 0. Off-delay and time unit are passed back unchanged.
        delay->mf_SetParams({{(delay->mfui_GetOnDelay() + 1) % 10000, delay->mfui_GetOffDelay(), delay->mfui_GetTimeUnit()}, {}});
        EXPECT_EQ(Compare(0), 0);
        EXPECT_EQ(Compare(1), 1);
    }
}
