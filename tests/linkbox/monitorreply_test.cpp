// The monitor reply of every kind on both series: laid out within its bytes,
// written by the simulated controller and read back by the link unchanged.
#include "kinds/monitorkinds.h"
#include "linkbox/monitorrecords.h"
#include "sim/simmonitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

using namespace kal::link;

namespace {

// Paints each field's bytes into a map of the reply, so an overlap or a field past the end shows
// up for every kind on both series.
TEST(MonitorReply, FieldsLieInsideTheReplyApartAndWithinTheRecord)
{
    for (bool second : {false, true}) {
        size_t rows = 0;
        for (int kind = 0; kind < MonitorKind::Count; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " second series " << second);
            const int size = MonitorKind::ReplyBytes(kind, second);
            std::vector<int> owner(size_t(size), -1); // the field on each byte; -2 the state
            // The state takes byte 0 before any field is placed, so a field that also starts at 0
            // is reported as a byte written twice.
            if (MonitorKind::ReplyHasState(kind))
                owner[0] = -2;
            const auto record = MonitorCreateRecord(kind);
            MonitorKind::ForEachReplyField(kind, second, [&](const MonitorKind::ReplyField& field) {
                ++rows;
                const int end = field.at + MonitorKind::ReplyFieldBytes(field.storage);
                // These two bounds must hold before the map is indexed below. An ASSERT inside the
                // lambda leaves only this call, so the walk goes on with the next field.
                ASSERT_GE(field.at, 0);
                ASSERT_LE(end, size) << "field at " << field.at;
                for (int at = field.at; at < end; ++at) {
                    EXPECT_EQ(owner[size_t(at)], -1) << "byte " << at << " written twice";
                    owner[size_t(at)] = field.at;
                }
                // A field can fill several values in a row starting at field.value, so its last
                // one must still fit the record.
                EXPECT_LE(field.value + MonitorKind::ReplyFieldValues(field.storage), record->mfi_GetValueCount())
                    << "field at " << field.at;
            });
        }
        // The total is compared on the second series only. A table row whose kind lies outside 0
        // to Count - 1 is never visited and leaves the sum short.
        if (second) { // every row names a kind
            EXPECT_EQ(rows, std::size(MonitorKind::kReplyFields));
        }
    }
}

// What a record of the field's storage reads back of a value.
int stored(MonitorKind::Storage storage, int value)
{
    // A Word holding 40000 reads back as 40000, a SignedWord as -25536, and -1 in a Word comes
    // back as 65535. Clock values return unchanged.
    switch (storage) {
    case MonitorKind::Storage::Word: return value & 0xFFFF;
    case MonitorKind::Storage::SignedWord: return std::int16_t(value & 0xFFFF);
    case MonitorKind::Storage::Clock: break;
    }
    return value;
}

TEST(MonitorReply, WhatTheSimulatedControllerWritesTheLinkReadsBack)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Marks what the parse must leave alone. It is put into the state and all values first, so a
    // stray write shows as a difference.
    constexpr int kUntouched = -123456;
    for (int round = 0; round < 20; ++round)
        for (bool second : {false, true})
            for (int kind = 0; kind < MonitorKind::Count; ++kind) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " second series " << second);
                kal::sim::SimMonitorValues values;
                values.filled = true;
                values.status = round % 2;
                // Full 32-bit numbers, so the cut to 16 bits and the sign are exercised.
                for (int& v : values.values)
                    v = int(random());
                if (kind == MonitorKind::Clock) { // a date a controller holds
                    const int clock[6] = {between(1998, 2037), between(1, 12), between(1, 31), between(0, 23),
                                          between(0, 59), 0};
                    std::copy(std::begin(clock), std::end(clock), values.values);
                }
                // The four bytes in front show that the reply is appended after what the array
                // already holds. The parse below therefore starts at offset 4.
                QByteArray reply("head");
                SimAppendMonitorReply(kind, values, second, reply);
                ASSERT_EQ(reply.size(), 4 + MonitorKind::ReplyBytes(kind, second));

                const auto record = MonitorCreateRecord(kind);
                record->mi_State = kUntouched;
                for (int i = 0; i < record->mfi_GetValueCount(); ++i)
                    record->mfri_Value(i) = kUntouched;
                MonitorParseReply(*record, reinterpret_cast<const std::uint8_t*>(reply.constData()) + 4, second);

                EXPECT_EQ(record->mi_State, MonitorKind::ReplyHasState(kind) ? values.status : kUntouched);
                const int* written = values.values;
                // Values without a field in this series keep the marker, and the comparison at the
                // end covers them too.
                std::vector<int> expected(size_t(record->mfi_GetValueCount()), kUntouched);
                MonitorKind::ForEachReplyField(kind, second, [&](const MonitorKind::ReplyField& field) {
                    for (int i = 0; i < MonitorKind::ReplyFieldValues(field.storage); ++i)
                        expected[size_t(field.value + i)] = stored(field.storage, written[field.value + i]);
                });
                std::vector<int> read;
                for (int i = 0; i < record->mfi_GetValueCount(); ++i)
                    read.push_back(record->mfri_Value(i));
                EXPECT_EQ(read, expected);
            }
}

} // namespace
