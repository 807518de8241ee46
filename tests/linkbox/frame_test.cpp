// Frames and reply checks, without a line.
#include "linkbox/linkerrors.h"
#include "linkbox/linkframe.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kal::link;

namespace {

// Builds a reply as it arrives on the line: 0x02, a length byte, the data, 0x03, then the sum over
// the data alone, low byte first. A nonzero sumAdjust spoils only the sum, so a rejection can be
// put down to that.
QByteArray dataReply(const QByteArray& data, int sumAdjust = 0)
{
    QByteArray reply;
    reply.append(char(0x02));
    reply.append(char(data.size()));
    reply.append(data);
    reply.append(char(0x03));
    const std::uint16_t sum = std::uint16_t(
        LinkSum(reinterpret_cast<const std::uint8_t*>(data.constData()), int(data.size())) + sumAdjust);
    reply.append(char(sum & 0xFF));
    reply.append(char(sum >> 8));
    return reply;
}

const std::uint8_t* bytes(const QByteArray& a) { return reinterpret_cast<const std::uint8_t*>(a.constData()); }

} // namespace

TEST(LinkFrame, PayloadIsFramedWithLengthEtxAndSumLowByteFirst)
{
    // 0xFF + 0xFF is 0x1FE, sent as FE 01. The leading 0x02, the length and the closing 0x03 stay
    // out of the sum; counting them would change these two bytes.
    const QByteArray frame = LinkBuildFrame(QByteArray("\xFF\xFF", 2));
    EXPECT_EQ(frame, QByteArray("\x02\x02\xFF\xFF\x03\xFE\x01", 7));

    // Framing adds five bytes, so 250 payload bytes give 255. One byte more, or no payload at all,
    // yields an empty array instead of a frame.
    EXPECT_EQ(LinkBuildFrame(QByteArray(250, 'x')).size(), 255);
    EXPECT_TRUE(LinkBuildFrame(QByteArray(251, 'x')).isEmpty());
    EXPECT_TRUE(LinkBuildFrame(QByteArray()).isEmpty());
}

TEST(LinkFrame, DataReplyProgressCheck)
{
    // The first payload byte is the command that the third byte of a reply has to echo.
    const std::uint8_t payload[] = {0x30, 0x01};
    struct Case {
        QByteArray reply;
        int result;
        int expected; // after the check
    };
    const std::vector<Case> cases = {
        {QByteArray(1, char(0x15)), LinkRefused, 9},
        {QByteArray(1, char(0x07)), LinkBadReply, 9},
        {QByteArray("\x02\x00", 2), LinkBadReply, 9},     // zero length refused before the end is read
        {QByteArray("\x02\x04", 2), 0, 9},                // expected becomes LEN + 5
        {QByteArray("\x02\x04\x31", 3), LinkBadReply, 9}, // echo differs from the command
        {QByteArray("\x02\x06\x30", 3), 0, 11},
    };
    for (const Case& c : cases) {
        int expected = 9;
        const int result = CheckDataReply(payload, bytes(c.reply), int(c.reply.size()), &expected);
        EXPECT_EQ(result, c.result) << c.reply.toHex().constData();
        // Only an accepted reply has a length to compare: LEN 6 gives 6 + 5 = 11.
        EXPECT_EQ(expected, c.result == 0 ? c.expected : expected) << c.reply.toHex().constData();
    }
}

TEST(LinkFrame, AcknowledgeChecks)
{
    // The same 0x15 is reported differently by the two steps: the progress check calls it a
    // refusal, the acceptance a bad reply.
    const std::uint8_t ack = 0x06, nak = 0x15, other = 0x41;
    EXPECT_EQ(CheckAckReply(nullptr, &ack, 1, nullptr), 0);
    EXPECT_EQ(CheckAckReply(nullptr, &nak, 1, nullptr), LinkRefused);
    EXPECT_EQ(CheckAckReply(nullptr, &other, 1, nullptr), LinkBadReply);
    EXPECT_EQ(AcceptAckReply(&ack, 1, nullptr, 0), 0);
    EXPECT_EQ(AcceptAckReply(&nak, 1, nullptr, 0), LinkBadReply);
}

TEST(LinkFrame, DataReplyAcceptanceCopiesExactlyWhatTheRequestExpects)
{
    struct Case {
        const char* name;
        QByteArray reply;
        int destinationSize;
        int result;
        QByteArray data;
    };
    // The data starts at a place set by the echoed command: after a count for 0x30, after four
    // bytes for 0x20, after five for 0x00, directly after the echo for 0x32. The "ABC" literal
    // stands apart because its letters would otherwise be read as more hex digits of the escape.
    const std::vector<Case> cases = {
        {"device read", dataReply(QByteArray("\x30\x02\x11\x22", 4)), 2, 0, QByteArray("\x11\x22", 2)},
        {"program read", dataReply(QByteArray("\x20\x10\x00\x02\xAA\xBB", 6)), 2, 0, QByteArray("\xAA\xBB", 2)},
        {"raw read", dataReply(QByteArray("\x00\x01\x02\x03\x02\x5A\xA5", 7)), 2, 0, QByteArray("\x5A\xA5", 2)},
        {"lcd", dataReply(QByteArray("\x32" "ABC", 4)), 3, 0, QByteArray("ABC")},
        {"bad sum", dataReply(QByteArray("\x30\x01\x11", 3), 1), 1, LinkSumError, {}},
        {"unknown echo", dataReply(QByteArray("\x31\x01\x11", 3)), 1, LinkBadReply, {}},
        {"longer than asked", dataReply(QByteArray("\x30\x03\x11\x22\x33", 5)), 2, LinkBadReply, {}},
        {"shorter than asked", dataReply(QByteArray("\x30\x01\x11", 3)), 2, LinkBadReply, {}},
        {"raw count beyond the body", dataReply(QByteArray("\x00\x01\x02\x03\x09\x5A", 6)), 9, LinkBadReply, {}},
    };
    for (const Case& c : cases) {
        // Four extra 0xEE bytes follow the room the request asked for. They are compared for
        // rejected replies too, so a failing case may not write there either.
        QByteArray destination(c.destinationSize + 4, '\xEE');
        const int result = AcceptDataReply(bytes(c.reply), int(c.reply.size()), destination.data(),
                                           c.destinationSize);
        EXPECT_EQ(result, c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(destination.left(c.destinationSize), c.data) << c.name;
        }
        EXPECT_EQ(destination.mid(c.destinationSize), QByteArray(4, '\xEE')) << c.name << ": wrote past the end";
    }
}
