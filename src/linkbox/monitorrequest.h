#pragma once
// Packing of the monitor set into request frames. Every request reads R17
// (data changed on the controller's keys) and R8 (run state) first, then as
// many records as fit: at most 80 references and 248 reply bytes, so both
// the request and its reply stay within one frame.
#include <QByteArray>

#include <vector>

namespace kal::link {

inline constexpr int MONITOR_MAX_REFERENCES = 80;
inline constexpr int MONITOR_MAX_REPLY_BYTES = 248;

// One watched record: the block's key and the record's kind and device.
struct MonitorItem {
    int key = 0;
    int kind = 0;
    int letter = 0;
    int number = 0;
};

struct MonitorRequest {
    QByteArray payload;
    int replyBytes = 0;     // data bytes of the reply: R17, R8 and the records
    int expectedLength = 0; // reply bytes on the line, framing included
    int first = 0;          // the records it carries
    int count = 0;
};

// The number the controller knows a block by: keys 101..200 are the second
// series' blocks 401..500.
int LinkMonitorBlockNumber(int key);

// The requests of one monitoring pass to a controller of `controllerType`,
// in the records' order.
std::vector<MonitorRequest> LinkPackMonitorRequests(const std::vector<MonitorItem>& items, int controllerType);
// A series is no controller type.
std::vector<MonitorRequest> LinkPackMonitorRequests(const std::vector<MonitorItem>& items, bool) = delete;

} // namespace kal::link
