// Monitor records, request packing and reply parsing, against the fake
// controller and as tables.
#include "kinds/typecodes.h"
#include "linktestsupport.h"
#include "scriptedsimulator.h"
#include "testblock.h"

#include "linkbox/linkbox.h"
#include "linkbox/monitorrecords.h"
#include "linkbox/monitorrequest.h"
#include "sim/simmonitor.h"
#include "sim/simport.h"

#include <functional>
#include <random>

using namespace kal::link;

namespace {

// Owns the blocks of a watched set.
struct BlockSet {
    // Holds plain pointers into `blocks`, which owns the objects. They stay valid while that
    // vector grows, because growing moves the unique_ptrs and not the blocks behind them.
    CZNTBlockMap map;
    std::vector<std::unique_ptr<TestBlock>> blocks;
    // The returned pointer is only borrowed, for adjusting the block before the set is handed to a
    // link; the set must outlive that use.
    TestBlock* add(unsigned type, int id, unsigned letter = 'B', int deviceType = 0)
    {
        blocks.push_back(std::make_unique<TestBlock>(type, id, letter, deviceType));
        map.SetAt(quint16(id), blocks.back().get());
        return blocks.back().get();
    }
};


} // namespace

TEST(MonitorRecords, KindsOfTheBlockTypes)
{
    struct Row {
        unsigned type;
        int deviceType;
        int kind;
        int values;
    };
    // Each row gives a block type, its device type, the kind expected for the pair and the number
    // of values in that kind's record. Signals are the one type listed twice: device type 0 gives
    // kind 0 with a state only, device type 1 gives kind 12 with one value.
    const Row rows[] = {
        {TypeCode::Sig, 0, 0, 0},
        {TypeCode::Sig, 1, 12, 1},
        {TypeCode::FuncBool, 0, 1, 0},
        {TypeCode::RTC, 0, 5, 6},
        {TypeCode::Delay, 0, 6, 4},
        {TypeCode::Flicker, 0, 8, 6},
        {TypeCode::Gain, 0, 11, 6},
        {TypeCode::Schmitt, 0, 15, 3},
        {TypeCode::ZoneCmp, 0, 14, 3},
        {TypeCode::Display, 0, 13, 14},
        {TypeCode::RetTimer, 0, 22, 4},
        {TypeCode::UDCounter, 0, 23, 2},
        {TypeCode::DelayAlt, 0, 34, 2},
        {TypeCode::DelayOneShot, 0, 33, 4},
        {TypeCode::RandomOneShot, 0, 32, 2},
        {TypeCode::SpeedDetect, 0, 24, 5},
        {TypeCode::PWM, 0, 25, 3},
        {TypeCode::Addition, 0, 26, 3},
        {TypeCode::Subtraction, 0, 27, 3},
        {TypeCode::Multiplication, 0, 28, 3},
        {TypeCode::Division, 0, 29, 4},
        {TypeCode::Shift, 0, 31, 0},
        {TypeCode::Calculation, 0, 30, 5},
        {TypeCode::GSMSMS, 0, 36, 1},
        {TypeCode::PID, 0, 38, 4},
        {TypeCode::AnalogOutput, 0, 37, 3},
        {TypeCode::SMR, 0, 39, 1},
        {TypeCode::CallDetect, 0, 40, 0},
        {TypeCode::ControlDisplay, 0, 35, 9},
    };
    for (const Row& r : rows) {
        const int kind = MonitorKindOfEditorType(r.type, r.deviceType);
        EXPECT_EQ(kind, r.kind) << r.type;
        // The record is made from the kind alone, so its value count has to agree with the type
        // table that led to the kind.
        const auto record = MonitorCreateRecord(kind);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->mfi_GetValueCount(), r.values) << r.type;
        EXPECT_EQ(record->mi_Kind, kind);
    }
    // Types that cannot be watched map to MONITOR_NO_KIND and not to kind 0, which is a real kind.
    for (unsigned none : {300u, 324u, 325u, 342u, 908u, 2001u})
        EXPECT_EQ(MonitorKindOfEditorType(none, 0), MONITOR_NO_KIND) << none;
}

TEST(MonitorRecords, ReplySizesFollowTheKindAndTheSeries)
{
    // The link and the simulated controller both read one table; only the
    // display's record grows on the second series, and no kind has none.
    for (int kind = 0; kind < MONITOR_KINDS; ++kind)
        for (bool second : {false, true}) {
            EXPECT_GT(MonitorKind::ReplyBytes(kind, second), 0) << kind;
            if (kind != MonitorKind::Display) {
                EXPECT_EQ(MonitorKind::ReplyBytes(kind, second), MonitorKind::ReplyBytes(kind, !second)) << kind;
            }
        }
    EXPECT_EQ(MonitorKind::ReplyBytes(MonitorKind::Display, false), 4);
    EXPECT_EQ(MonitorKind::ReplyBytes(MonitorKind::Display, true), 8);
    // Out-of-range kinds have size 0; MONITOR_KINDS itself is one past the last valid kind.
    EXPECT_EQ(MonitorKind::ReplyBytes(MONITOR_NO_KIND, false), 0);
    EXPECT_EQ(MonitorKind::ReplyBytes(MONITOR_KINDS, true), 0);
}

TEST(MonitorRecords, EachKindReadsItsFieldsAtTheirOffsets)
{
    // Reply byte j holds j + 1, so the word at offset o reads (o + 1) + 256 (o + 2).
    const auto at = [](int o) { return (o + 1) + 256 * (o + 2); };
    using namespace MonitorKind;
    struct Row {
        int kind;
        std::vector<std::pair<int, int>> valueAt; // a value's name and its offset in the reply
    };
    // The offsets count from the first byte of the block's own part of the reply, and words are
    // low byte first at odd or even places. A delay's SetOn at offset 3 reads bytes 4 and 5, so 4
    // + 256 * 5 = 1284. Since neighbouring offsets give different numbers, a field read one byte
    // off cannot pass.
    const Row rows[] = {
        {MonitorKind::Delay, {{DelayValue::SetOn, 3}, {DelayValue::CurrentOn, 5}, {DelayValue::SetOff, 7}, {DelayValue::CurrentOff, 9}}},
        {MonitorKind::OneShot, {{OneShotValue::Set, 3}, {OneShotValue::Current, 5}}},
        {MonitorKind::Flicker, {{FlickerValue::SetOn, 2}, {FlickerValue::CurrentOn, 4}, {FlickerValue::SetOff, 6},
                   {FlickerValue::CurrentOff, 8}, {FlickerValue::SetCount, 10}, {FlickerValue::CurrentCount, 12}}},
        {MonitorKind::Counter, {{CounterValue::Set, 3}, {CounterValue::Current, 5}}},
        {MonitorKind::Compare, {{CompareValue::A, 2}, {CompareValue::B, 4}}},
        {MonitorKind::Gain, {{GainValue::Numerator, 4}, {GainValue::Denominator, 6}, {GainValue::Offset, 8}, {GainValue::Lower, 10},
                {GainValue::Upper, 12}, {GainValue::Output, 14}}},
        {MonitorKind::AnalogSignal, {{AnalogValue::Value, 0}}},
        {MonitorKind::ZoneCmp, {{ThreeInputValue::A, 2}, {ThreeInputValue::B, 4}, {ThreeInputValue::C, 6}}},
        {MonitorKind::Schmitt, {{ThreeInputValue::C, 6}}},
        {MonitorKind::RetTimer, {{RetTimerValue::SetFirst, 3}, {RetTimerValue::CurrentFirst, 5}, {RetTimerValue::SetSecond, 7},
                    {RetTimerValue::CurrentSecond, 9}}},
        {MonitorKind::UDCounter, {{CounterValue::Set, 5}, {CounterValue::Current, 7}}},
        {MonitorKind::SpeedDetect, {{SpeedDetectValue::SetPeriod, 4}, {SpeedDetectValue::CurrentPeriod, 6}, {SpeedDetectValue::Upper, 8},
                       {SpeedDetectValue::Lower, 10}, {SpeedDetectValue::LastCount, 12}}},
        {MonitorKind::PWM, {{PwmValue::SetPeriod, 2}, {PwmValue::CurrentPeriod, 4}, {PwmValue::Duty, 6}}},
        {MonitorKind::Addition, {{ArithValue::A, 2}, {ArithValue::B, 4}, {ArithValue::Result, 6}}},
        {MonitorKind::Subtraction, {{ArithValue::Result, 6}}},
        {MonitorKind::Multiplication, {{ArithValue::Result, 6}}},
        {MonitorKind::Division, {{DivisionValue::A, 2}, {DivisionValue::B, 4}, {DivisionValue::Quotient, 6}, {DivisionValue::Remainder, 8}}},
        {MonitorKind::Calculation, {{CalculationValue::A, 2}, {CalculationValue::B, 4}, {CalculationValue::C, 6}, {CalculationValue::D, 8},
                       {CalculationValue::Result, 10}}},
        {MonitorKind::RandomOneShot, {{RandomOneShotValue::Drawn, 7}, {RandomOneShotValue::Current, 9}}},
        {MonitorKind::DelayOneShot, {{DelayOneShotValue::SetDelay, 3}, {DelayOneShotValue::CurrentDelay, 5},
                        {DelayOneShotValue::SetPulse, 7}, {DelayOneShotValue::CurrentPulse, 9}}},
        {MonitorKind::DelayAlt, {{DelayAltValue::SetDelay, 3}, {DelayAltValue::CurrentDelay, 5}}},
        {MonitorKind::GSMSMS, {{SmsValue::Status, 2}}},
        {MonitorKind::AnalogOutput, {{AnalogOutputValue::Input, 3}}},
        {MonitorKind::PID, {{PidValue::SetValue, 4}, {PidValue::ProcessValue, 6}, {PidValue::Manipulated, 28}, {PidValue::ErrorCode, 30}}},
        {MonitorKind::SMR, {{SmrValue::Output, 3}}},
    };
    // Forty bytes reach past the furthest field in the table, the PID error code at offsets 30 and
    // 31.
    std::uint8_t reply[40];
    for (int j = 0; j < 40; ++j)
        reply[j] = std::uint8_t(j + 1);
    for (const Row& row : rows) {
        const int kind = row.kind;
        SCOPED_TRACE(kind);
        auto record = MonitorCreateRecord(kind);
        MonitorParseReply(*record, reply, true);
        for (const auto& [name, offset] : row.valueAt)
            EXPECT_EQ(record->mfi_Value(name), at(offset)) << "value " << name;
        // Kind 12 has no state byte: its value starts at offset 0, where the other kinds here
        // carry the state.
        if (kind != 12) {
            EXPECT_EQ(record->mi_State, 1);
        }
    }
    // The state-only kinds take their state from the first byte.
    for (int kind : {0, 1, 2, 3, 4, 16, 17, 18, 19, 20, 21, 31, 35, 40}) {
        // One record takes both replies, on and then off, so the second check shows that an
        // earlier 1 is cleared and not merely left unset.
        auto record = MonitorCreateRecord(kind);
        // The nines after the zero would turn the state on if a byte other than the first were
        // consulted.
        const std::uint8_t off[5] = {0, 9, 9, 9, 9};
        MonitorParseReply(*record, reply, false);
        EXPECT_EQ(record->mi_State, 1) << kind;
        MonitorParseReply(*record, off, false);
        EXPECT_EQ(record->mi_State, 0) << kind;
    }
}

TEST(MonitorRecords, SignedValuesDisplaysAndWordSignals)
{
    // State 1, then the word 0xFFFE at every even offset from 2 to 14. Read as signed it is -2,
    // read as unsigned 65534, so each kind's choice of sign becomes visible.
    const std::uint8_t ones[32] = {1, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF,
                                   0xFE, 0xFF, 0xFE, 0xFF};
    auto gain = MonitorCreateRecord(11);
    MonitorParseReply(*gain, ones, false);
    EXPECT_EQ(gain->mfi_Value(MonitorKind::GainValue::Output), -2);
    auto compare = MonitorCreateRecord(10); // compare values are unsigned
    MonitorParseReply(*compare, ones, false);
    EXPECT_EQ(compare->mfi_Value(MonitorKind::CompareValue::A), 0xFFFE);

    // A word signal changes its value only.
    auto word = MonitorCreateRecord(12);
    // An unlikely state is planted beforehand, so that any write to it during parsing would show.
    word->mi_State = 7;
    // Skipping two bytes puts an 0xFFFE word at offset 0, where this kind reads its value.
    MonitorParseReply(*word, ones + 2, false);
    EXPECT_EQ(word->mi_State, 7);
    EXPECT_EQ(word->mfi_Value(MonitorKind::AnalogValue::Value), -2);

    // A display: the state only on the first series; values 1, 6, 5 on the second.
    const std::uint8_t display[8] = {1, 0, 0x10, 0, 0x60, 0, 0x50, 0};
    // On the first series the words are ignored even though the buffer holds 0x10 at offset 2, and
    // the value keeps its initial 0.
    auto first = MonitorCreateRecord(13);
    MonitorParseReply(*first, display, false);
    EXPECT_EQ(first->mi_State, 1);
    EXPECT_EQ(first->mfi_Value(MonitorKind::DisplayValue::Word), 0);
    // The second series adds the words at offsets 2, 4 and 6, which is why its reply takes 8 bytes
    // where the first series has 4.
    auto second = MonitorCreateRecord(13);
    MonitorParseReply(*second, display, true);
    EXPECT_EQ(second->mfi_Value(MonitorKind::DisplayValue::Word), 0x10);
    EXPECT_EQ(second->mfi_Value(MonitorKind::DisplayValue::GraphMax), 0x60);
    EXPECT_EQ(second->mfi_Value(MonitorKind::DisplayValue::GraphMin), 0x50);
}

TEST(MonitorRecords, TimeSwitchClock)
{
    struct Case {
        std::uint32_t packed;
        std::vector<int> clock;
    };
    // Minute sits at bit 1, hour at 7, day at 12, month at 17 and years since 1990 from bit 21.
    // The wrong values used below, month 13, hour 24 and minute 60, still fit their fields, so
    // none spills into its neighbour.
    const auto pack = [](int year, int month, int day, int hour, int minute) {
        return std::uint32_t((year - 1990) << 21 | month << 17 | day << 12 | hour << 7 | minute << 1);
    };
    // A clock that is no valid date or time falls back as a whole to 1995-01-01 00:00, not field
    // by field. An all-zero word does so because its month and day are 0. The year 2037 is still
    // taken and 2038 is not. Bit 0, set in the second case, does not reach the seconds, which read
    // 0.
    const Case cases[] = {
        {0, {1995, 1, 1, 0, 0, 0}},
        {pack(2026, 12, 31, 23, 59) | 1, {2026, 12, 31, 23, 59, 0}},
        {pack(1998, 1, 1, 0, 0), {1998, 1, 1, 0, 0, 0}},
        {pack(2037, 6, 15, 8, 30), {2037, 6, 15, 8, 30, 0}},
        {pack(2038, 6, 15, 8, 30), {1995, 1, 1, 0, 0, 0}},
        {pack(2026, 13, 1, 0, 0), {1995, 1, 1, 0, 0, 0}},
        {pack(2026, 1, 0, 0, 0), {1995, 1, 1, 0, 0, 0}},
        {pack(2026, 1, 1, 24, 0), {1995, 1, 1, 0, 0, 0}},
        {pack(2026, 1, 1, 0, 60), {1995, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The clock follows the state byte with its high byte first, the reverse of the word
        // values. The second case packs to 0x0499FBF7 and arrives as 04 99 FB F7.
        const std::uint8_t bytes[5] = {0, std::uint8_t(c.packed >> 24), std::uint8_t(c.packed >> 16),
                                       std::uint8_t(c.packed >> 8), std::uint8_t(c.packed)};
        auto record = MonitorCreateRecord(5);
        MonitorParseReply(*record, bytes, false);
        std::vector<int> clock;
        for (int name = 0; name < MonitorKind::ClockValue::Count; ++name)
            clock.push_back(record->mfi_Value(name));
        EXPECT_EQ(clock, c.clock)
            << std::hex << c.packed;
    }
}

TEST(MonitorPacking, OneDelayBlock)
{
    // An item is the block's id, its kind, and its device letter and number. The payload is the
    // command 0x30, a count of three, then three bytes per reference: R17 and R8 lead each
    // request, and block 5 follows.
    const auto requests = LinkPackMonitorRequests({{5, 6, 'B', 5}}, 3);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].payload, QByteArray("\x30\x03\x60\x11\x00\x60\x08\x00\x00\x05\x00", 11));
    // Two leading words make 4 bytes, a delay record 11, and 7 bytes surround the data: command,
    // count and the five of the frame.
    EXPECT_EQ(requests[0].expectedLength, 22);
}

TEST(MonitorPacking, BlockNumbersAndReferences)
{
    // Mixes the ways an item becomes a reference: blocks go by block number, while the input and
    // the analog value go by device number, so ids 30 and 31 appear nowhere in the payload.
    const auto requests = LinkPackMonitorRequests(
        {{150, 6, 'B', 150}, {100, 6, 'B', 100}, {7, 5, 'B', 7}, {30, 0, 'I', 3}, {31, 12, 'A', 2}}, 3);
    ASSERT_EQ(requests.size(), 1u);
    const QByteArray& p = requests[0].payload;
    // The fixed R17 and R8 count as two, and the clock as two as well, which makes 8 references
    // for five items.
    EXPECT_EQ(std::uint8_t(p[1]), 2 + 1 + 1 + 2 + 1 + 1);
    // Skips the command, the count and the two fixed references, 2 + 2 * 3 = 8 bytes. Block 150 is
    // sent as 450, which is 0x1C2, so C2 01.
    EXPECT_EQ(p.mid(8), QByteArray("\x00\xC2\x01"     // 150 as 450
                                   "\x00\x64\x00"     // 100 stays
                                   "\x01\x07\x00\x02\x07\x00" // clock pair
                                   "\x41\x03\x00"     // input I3
                                   "\x61\x02\x00",    // its analog value
                                   18));
    // The clock takes two references but returns a single 5-byte record. With the 4 leading bytes,
    // two delays of 11, the input's 1, the analog 2 and the 7 around the data, the total is 41.
    EXPECT_EQ(requests[0].expectedLength, 4 + 11 + 11 + 5 + 1 + 2 + 7);
}

TEST(MonitorPacking, LimitsSplitTheRequests)
{
    // Yields the number of items in each request, not of references; the two differ by the fixed
    // pair and by clocks.
    const auto count = [](const std::vector<MonitorRequest>& r) {
        std::vector<int> counts;
        for (const auto& q : r)
            counts.push_back(q.count);
        return counts;
    };
    std::vector<MonitorItem> bits;
    for (int i = 0; i < 80; ++i)
        bits.push_back({i + 1, 0, 'M', i + 1});
    // A request holds 80 references, two of them fixed, which leaves room for 78 single ones.
    EXPECT_EQ(count(LinkPackMonitorRequests(bits, 3)), (std::vector<int>{78, 2}));

    // 77 blocks and R17/R8 make 79 references: a clock pair no longer fits.
    std::vector<MonitorItem> withClock(bits.begin(), bits.begin() + 77);
    // The pair would need references 80 and 81. It is never divided between requests, so the clock
    // moves to the next one and the first stays at 77.
    withClock.push_back({90, 5, 'B', 90});
    EXPECT_EQ(count(LinkPackMonitorRequests(withClock, 3)), (std::vector<int>{77, 1}));

    std::vector<MonitorItem> pids;
    for (int i = 0; i < 8; ++i)
        pids.push_back({i + 1, 38, 'B', i + 1});
    const auto pidRequests = LinkPackMonitorRequests(pids, 3);
    // Here the reply size decides, not the reference count. Seven PID records of 32 bytes plus the
    // 4 leading bytes make 228; an eighth would make 260, more than a one-byte length can state.
    EXPECT_EQ(count(pidRequests), (std::vector<int>{7, 1}));
    EXPECT_EQ(pidRequests[0].replyBytes, 228);
    // With nothing to watch there is no request at all, not one that carries just the two fixed
    // words.
    EXPECT_TRUE(LinkPackMonitorRequests({}, 3).empty());
}

TEST(MonitorPacking, RandomSetsStayWithinOneFrame)
{
    // The fixed seed makes every run draw the same sets, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<MonitorItem> items(random() % 300);
        // Sets may be empty or hold up to 299 items. Ids run from 1 to 200 and then repeat, so the
        // packer meets numbers on both sides of 100 as well as duplicates.
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = {int(i % 200) + 1, int(random() % MONITOR_KINDS), 'M', int(i)};
        int covered = 0;
        for (const MonitorRequest& r : LinkPackMonitorRequests(items, random() % 2 == 0 ? 3 : 0)) {
            // Each request starts where the previous one ended. Together with the total after the
            // loop this proves that no item is dropped, doubled or reordered, which matters
            // because reply data carries no ids and is matched by position.
            EXPECT_EQ(r.first, covered);
            covered += r.count;
            EXPECT_LE(std::uint8_t(r.payload[1]), MONITOR_MAX_REFERENCES);
            // The count byte has to agree with the bytes that really follow, three per reference.
            EXPECT_EQ(r.payload.size(), 2 + 3 * std::uint8_t(r.payload[1]));
            EXPECT_LE(r.replyBytes, MONITOR_MAX_REPLY_BYTES);
            EXPECT_EQ(r.expectedLength, r.replyBytes + 7);
        }
        EXPECT_EQ(covered, int(items.size()));
    }
}

// A link to the fake controller, opened as type 3, and an empty set for the test to fill. The type
// is set before opening. As in the base fixture's own order, the link closes before the controller
// goes away.
class MonitorTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        link.mf_SetControllerType(3);
        ASSERT_EQ(link.Open(QStringLiteral("COM1")), 0);
    }
    void TearDown() override
    {
        link.Close();
        LinkTest::TearDown();
    }
    CLinkbox link;
    BlockSet set;
};

TEST_F(MonitorTest, PassRefreshesTheRecords)
{
    set.add(TypeCode::Delay, 5);
    // The block's id is 40 but its device is I2: the record is found under 40, while the request
    // and the fake controller's data use input 2.
    set.add(TypeCode::Sig, 40, 'I', 0)->mf_SetDeviceInfo('I', 2);
    CMonInfoMap* records = nullptr;
    ASSERT_EQ(link.SetMonitorBlocks(set.map, &records), 0);
    ASSERT_EQ(records->GetCount(), 2);
    // State 1, two bytes the test does not look at, then the words 0x10, 0x20, 0x30 and 0x40 at
    // offsets 3, 5, 7 and 9.
    controller->setMonitorBytes(0x00, 5, QByteArray("\x01\x00\x00\x10\x00\x20\x00\x30\x00\x40\x00", 11));
    controller->setDevice(0x41, 2, 1);
    // R8 holding 2 is what the link reports as running = 1.
    controller->setWord(8, 2);
    // Starting from 5 shows that the pass writes both results, even the one that becomes 0.
    int keyChanged = 5, running = 5;
    ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
    EXPECT_EQ(keyChanged, 0);
    EXPECT_EQ(running, 1);
    const CMonSignal& delay = *records->Lookup(5);
    EXPECT_EQ(delay.mi_State, 1);
    EXPECT_EQ(delay.mfi_Value(MonitorKind::DelayValue::SetOn), 0x10);
    EXPECT_EQ(delay.mfi_Value(MonitorKind::DelayValue::CurrentOff), 0x40);
    EXPECT_EQ(delay.mi_DeviceLetter, 'B');
    EXPECT_EQ(records->Lookup(40)->mi_State, 1);
    EXPECT_EQ(records->Lookup(40)->mi_DeviceNo, 2);
    // Both records and the two status words came in a single exchange.
    ASSERT_EQ(controller->frames().size(), 1u);
}

TEST_F(MonitorTest, KeyChangeLeavesRecordsAndRunFlag)
{
    set.add(TypeCode::Counter, 3);
    CMonInfoMap* records = nullptr;
    ASSERT_EQ(link.SetMonitorBlocks(set.map, &records), 0);
    controller->setMonitorBytes(0x00, 3, QByteArray("\x01\x00\x00\x09\x00\x04\x00", 7));
    controller->setWord(8, 2);
    // R17 holding 1 signals the key change. The pass then still succeeds, but leaves the run flag
    // at 9 and the counter at its initial 0, although the reply carried values for both.
    controller->setWord(17, 1);
    int keyChanged = 0, running = 9;
    ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
    EXPECT_EQ(keyChanged, 1);
    EXPECT_EQ(running, 9);
    EXPECT_EQ(records->Lookup(3)->mfi_Value(MonitorKind::CounterValue::Current), 0);

    controller->setWord(17, 2); // no change
    // With the signal gone, the same counter bytes are taken over: the current value 4 stands at
    // offset 5.
    ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
    EXPECT_EQ(keyChanged, 0);
    EXPECT_EQ(records->Lookup(3)->mfi_Value(MonitorKind::CounterValue::Current), 4);
}

TEST_F(MonitorTest, ManyRecordsTakeSeveralFrames)
{
    // Eighty signals are two more than one request can reference, so the pass needs a second
    // frame.
    for (int i = 1; i <= 80; ++i)
        set.add(TypeCode::Sig, i, 'M', 0);
    CMonInfoMap* records = nullptr;
    ASSERT_EQ(link.SetMonitorBlocks(set.map, &records), 0);
    // States alternate, so a record filled from its neighbour's byte would have the wrong state.
    for (int i = 1; i <= 80; ++i)
        controller->setDevice(0x40, i, i % 2);
    int keyChanged = 0, running = 0;
    ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
    EXPECT_EQ(controller->frames().size(), 2u);
    for (int i = 1; i <= 80; ++i)
        EXPECT_EQ(records->Lookup(quint16(i))->mi_State, i % 2) << i;
}

TEST_F(MonitorTest, ShortReplyIsALinkErrorAndChangesNothing)
{
    set.add(TypeCode::Delay, 5);
    CMonInfoMap* records = nullptr;
    ASSERT_EQ(link.SetMonitorBlocks(set.map, &records), 0);
    controller->setMonitorBytes(0x00, 5, QByteArray("\x01\x00\x00\x10\x00\x20\x00\x30\x00\x40", 10)); // one short
    int keyChanged = 0, running = 0;
    // The state and three whole words did arrive, yet none may reach the record: a pass that fails
    // leaves the previous values, here the initial zeros, and sets a link error.
    EXPECT_EQ(link.ExecuteMonitor(&keyChanged, &running), -1);
    EXPECT_NE(link.GetCommError(), 0);
    EXPECT_EQ(records->Lookup(5)->mi_State, 0);
    EXPECT_EQ(records->Lookup(5)->mfi_Value(MonitorKind::DelayValue::SetOn), 0);
}

TEST_F(MonitorTest, BlocksWithoutARecordAndEmptySets)
{
    int keyChanged = 0, running = 0;
    // A pass before any block was set returns -2 and touches no line.
    EXPECT_EQ(link.ExecuteMonitor(&keyChanged, &running), -2);
    set.add(TypeCode::UserFunc, 1); // user function
    set.add(TypeCode::And, 2);
    CMonInfoMap* records = nullptr;
    // The result is -2 because one block has no record kind, but the call still hands out a map
    // with the records it could make. Callers must not take -2 to mean that the map is missing.
    EXPECT_EQ(link.SetMonitorBlocks(set.map, &records), -2);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->GetCount(), 1);
    EXPECT_NE(records->Lookup(2), nullptr);
    EXPECT_EQ(link.ClearMonitorBlocks(), 0);
    // Clearing empties the map that the earlier pointer refers to; the pointer itself remains
    // usable.
    EXPECT_TRUE(records->IsEmpty());
    EXPECT_EQ(link.ExecuteMonitor(&keyChanged, &running), -2);
    EXPECT_TRUE(controller->frames().empty());
}

namespace {

// A simulated controller that answers monitor passes with fixed values,
// 100 + each value's name, and with the reply a controller gives for them.
// The values it gives beside the reply are `besideOffset` more.
class MonitoringSimulator : public ScriptedSimulator {
public:
    // Fills two outputs per reference: the reply bytes, as a controller would send them, and the
    // values beside the reply. The test can make them differ and so see which source the link
    // used.
    int SimExecuteMonitor(int, const kal::sim::SimMonitorRef* refs, int count, QByteArray& reply, int& runState,
                          kal::sim::SimMonitorValues* values) override
    {
        runState = 1;
        reply = QByteArray(MonitorKind::ReplyHeadBytes, '\0');
        // 2 at this place in the reply head means running, as R8 does on the line.
        reply[MonitorKind::ReplyRunAt] = 2;
        for (int i = 0; i < count; ++i) {
            seen.push_back(refs[i].key);
            kal::sim::SimMonitorValues inReply;
            // Kind 0, a plain signal, is marked as not filled and gets state 0; every other kind
            // gets state 1.
            inReply.filled = refs[i].kind != 0;
            inReply.status = inReply.filled ? 1 : 0;
            // Fourteen is the value count of the display record, the largest among the kinds.
            for (int v = 0; v < 14; ++v)
                inReply.values[v] = 100 + v;
            // Copied before the offset is added, so inReply keeps the plain numbers for the reply
            // written below.
            values[i] = inReply;
            for (int& value : values[i].values)
                value += besideOffset;
            if (writesReply)
                SimAppendMonitorReply(refs[i].kind, inReply, secondSeries, reply);
        }
        return 0;
    }
    // When false the reply is the head alone, which the link cannot use for the records.
    bool writesReply = true;
    bool secondSeries = false; // the series of the program it runs
    int besideOffset = 0;
    std::vector<int> seen;
};

} // namespace

TEST(MonitorSimulator, RecordsGetEveryValueTheSimulatorKnows)
{
    // The reply gives the states and the run state, the simulator the values
    // a reply has no room for; a reply laid out for the other series (here:
    // none) gives nothing, and the simulator's states are taken.
    for (bool writesReply : {true, false}) {
        SCOPED_TRACE(writesReply);
        MonitoringSimulator sim;
        sim.writesReply = writesReply;
        InstalledSimulator installed(sim);
        CLinkbox link;
        ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
        BlockSet set;
        set.add(TypeCode::AnalogOutput, 4);
        set.add(TypeCode::Sig, 9, 'I');
        CMonInfoMap* records = nullptr;
        ASSERT_EQ(link.SetMonitorBlocks(set.map, &records), 0);
        int keyChanged = 0, running = 0;
        ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
        EXPECT_EQ(running, 1);
        EXPECT_EQ(sim.seen.size(), 2u);
        const CMonSignal& output = *records->Lookup(4);
        EXPECT_EQ(output.mi_State, 1);
        using namespace MonitorKind;
        // The three values come out alike in both rounds, whether the reply supplied a part of
        // them or the simulator gave them all.
        EXPECT_EQ(std::vector<int>({output.mfi_Value(AnalogOutputValue::Mode), output.mfi_Value(AnalogOutputValue::Input),
                                    output.mfi_Value(AnalogOutputValue::Output)}),
                  std::vector<int>({100, 101, 102}));
        // Signal 9 is of kind 0, for which the simulator reports state 0.
        EXPECT_EQ(records->Lookup(9)->mi_State, 0);
        link.Close();
    }
}

TEST(MonitorSimulator, TheReplyGivesEveryValueItCarriesAndTheSimulatorTheRest)
{
    // Beside the reply each value is 1000 more, so a value taken from the
    // wrong source shows. The reply's clock is no date and reads as
    // 1995-01-01: the simulator's is taken.
    using namespace MonitorKind;
    for (int series : {0, 1}) {
        SCOPED_TRACE(series);
        MonitoringSimulator sim;
        // The simulator's reply layout and the link's controller type have to name the same
        // series; type 3 below stands for the second one.
        sim.secondSeries = series == 1;
        sim.besideOffset = 1000;
        InstalledSimulator installed(sim);
        CLinkbox link;
        link.mf_SetControllerType(series == 1 ? 3 : 0);
        ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
        BlockSet set;
        // One block for each row of the kind table, keyed by kind + 1. Signals have two kinds
        // under one type code, so device type 1 picks the analog one.
        for (const KindRow& row : kKinds)
            set.add(unsigned(row.typeCode), row.kind + 1, row.typeCode == TypeCode::Sig ? 'I' : 'B',
                    row.kind == AnalogSignal ? 1 : 0);
        CMonInfoMap* records = nullptr;
        ASSERT_EQ(link.SetMonitorBlocks(set.map, &records), 0);
        int keyChanged = 0, running = 0;
        ASSERT_EQ(link.ExecuteMonitor(&keyChanged, &running), 0);
        auto valuesOf = [&](int kind) {
            const CMonSignal& record = *records->Lookup(quint16(kind + 1));
            std::vector<int> values;
            for (int v = 0; v < record.mfi_GetValueCount(); ++v)
                values.push_back(record.mfi_Value(v));
            return values;
        };
        // A delay's reply holds all four values, so none shows the extra 1000.
        EXPECT_EQ(valuesOf(Delay), (std::vector<int>{100, 101, 102, 103}));
        // The reply carries only the input, at offset 3; mode and output come from the simulator.
        EXPECT_EQ(valuesOf(AnalogOutput), (std::vector<int>{1100, 101, 1102}));
        // The display's word is in the reply on the second series only, while its text mode is in
        // neither.
        EXPECT_EQ(valuesOf(Display)[DisplayValue::Word], series == 1 ? 100 : 1100);
        EXPECT_EQ(valuesOf(Display)[DisplayValue::TextMode], 1101);
        EXPECT_EQ(valuesOf(Clock), (std::vector<int>{1100, 1101, 1102, 1103, 1104, 1105}));
        for (const KindRow& row : kKinds) {
            SCOPED_TRACE(row.kind);
            std::vector<int> expected(size_t(row.values));
            for (int v = 0; v < row.values; ++v)
                expected[size_t(v)] = 100 + v;
            // Adds 1000 to each value that the link's own table leaves to the simulator. That
            // table is thereby tested against the parser for every kind, and the literal numbers
            // above pin a few kinds independently of it.
            ForEachSimulatorValue(row.kind, series == 1, [&](int v) { expected[size_t(v)] += 1000; });
            EXPECT_EQ(valuesOf(row.kind), expected);
        }
        link.Close();
    }
}
