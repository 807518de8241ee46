// Reply bytes of the controller, fed to the reply checks as they would arrive
// in chunks, then accepted into a destination of the size the request asked.
#include "fuzzsupport.h"
#include "linkbox/linkframe.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace kal::link;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t payload[1] = {data[0]};
    const int destinationSize = data[1];
    const std::uint8_t* reply = data + 2;
    const int count = int(std::min<std::size_t>(size - 2, LINK_BUFFER_SIZE));
    std::vector<std::uint8_t> destination(std::size_t(destinationSize) + 1);
    const std::pair<LinkProgressCheck, LinkCompletionCheck> kinds[] = {{CheckDataReply, AcceptDataReply},
                                                                      {CheckAckReply, AcceptAckReply}};
    for (const auto& [check, accept] : kinds) {
        int expected = 1;
        int got = 0;
        int result = 0;
        while (got < count && result == 0) {
            got = std::min(count, got + 1 + (reply[got] & 7)); // chunks of 1..8 bytes
            result = check(payload, reply, got, &expected);
            if (expected > LINK_BUFFER_SIZE)
                break;
            if (got >= expected)
                break;
        }
        if (result == 0 && got >= expected)
            (void)accept(reply, expected, destination.data(), destinationSize);
    }
    return 0;
}
