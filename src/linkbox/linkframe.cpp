#include "linkbox/linkframe.h"

#include "linkbox/linkerrors.h"

#include <cstring>

namespace kal::link {

std::uint16_t LinkSum(const std::uint8_t* bytes, int count)
{
    std::uint16_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum = static_cast<std::uint16_t>(sum + bytes[i]);
    return sum;
}

QByteArray LinkBuildFrame(const QByteArray& payload)
{
    const int n = int(payload.size());
    if (n < 1 || n > MAX_PAYLOAD)
        return {};
    const std::uint16_t sum = LinkSum(reinterpret_cast<const std::uint8_t*>(payload.constData()), n);
    QByteArray frame;
    frame.reserve(n + 5);
    frame.append(char(STX));
    frame.append(char(n));
    frame.append(payload);
    frame.append(char(ETX));
    frame.append(char(sum & 0xFF));
    frame.append(char(sum >> 8));
    return frame;
}

extern "C" {

int CheckAckReply(const std::uint8_t*, const std::uint8_t* reply, int count, int*)
{
    if (count < 1)
        return 0;
    if (reply[0] == ACK)
        return 0;
    return reply[0] == NAK ? LinkRefused : LinkBadReply;
}

int AcceptAckReply(const std::uint8_t* reply, int count, void*, int)
{
    return count >= 1 && reply[0] == ACK ? 0 : LinkBadReply;
}

int CheckDataReply(const std::uint8_t* payload, const std::uint8_t* reply, int count, int* expected)
{
    if (count >= 1) {
        if (reply[0] == NAK)
            return LinkRefused;
        if (reply[0] != STX)
            return LinkBadReply;
    }
    if (count >= 2) {
        if (reply[1] == 0)
            return LinkBadReply;
        *expected = reply[1] + 5;
    }
    if (count >= 3 && reply[2] != payload[0])
        return LinkBadReply;
    return 0;
}

// Where the data of a data body lie, by the echoed command code. The data must
// lie inside the body and fill the destination exactly: a reply that carries
// more or fewer data than the request asked for is a bad reply, so nothing is
// copied past the destination and no value is left stale.
int AcceptDataReply(const std::uint8_t* reply, int count, void* destination, int destinationSize)
{
    if (count < 5)
        return LinkBadReply;
    const int len = reply[1];
    if (count < len + 5)
        return LinkBadReply;
    const std::uint16_t stored = std::uint16_t(reply[len + 3] | (reply[len + 4] << 8));
    if (LinkSum(reply + 2, len) != stored)
        return LinkSumError;
    int offset = 0;
    int size = 0;
    switch (reply[2]) {
    case 0x00:
        if (len < 5)
            return LinkBadReply;
        offset = 7;
        size = reply[6];
        break;
    case 0x20:
        offset = 6;
        size = len - 4;
        break;
    case 0x30:
        offset = 4;
        size = len - 2;
        break;
    case 0x32:
        offset = 3;
        size = len - 1;
        break;
    default:
        return LinkBadReply;
    }
    if (size < 0 || offset + size > len + 2 || size != destinationSize)
        return LinkBadReply;
    if (size > 0 && destination)
        std::memcpy(destination, reply + offset, size_t(size));
    return 0;
}

} // extern "C"

} // namespace kal::link
