// Monitor requests: building the monitor set from the watched blocks,
// packing it into frames and taking the replies apart.
#include "linkbox/monitorrequest.h"

#include "forge/devicerefs.h"

#include "appstate/zntapp.h"
#include "kinds/monitorkinds.h"
#include "linkbox/linkbox.h"
#include "linkbox/linksimulator.h"
#include "linkbox/monitorrecords.h"
#include "linkbox/plcdevice.h"
#include "model/blockitem.h"
#include "sim/simport.h"

#include <vector>

using namespace kal::link;

namespace kal::link {
namespace {

// Every reference is three bytes: a code, then the number low byte first. Code 0 with number 401
// (0x0191) gives 00 91 01.
void appendCodedReference(QByteArray& payload, int code, int number)
{
    payload.append(char(code));
    payload.append(char(number & 0xFF));
    payload.append(char((number >> 8) & 0xFF));
}

// Must append exactly as many references as MonitorReferenceCount reports for the kind, since the
// packer counts with that function and the count goes into the frame.
void appendItemReferences(QByteArray& payload, const MonitorItem& item, int controllerType)
{
    std::uint8_t device[3];
    switch (MonitorReferenceOf(item.kind)) {
    case MonitorReference::Device:
    case MonitorReference::Analog:
        kal::forge::SetBinaryDevice(item.letter, item.number, device, controllerType);
        // Only the code byte is replaced; the two number bytes stay as SetBinaryDevice encoded
        // them.
        if (MonitorReferenceOf(item.kind) == MonitorReference::Analog)
            device[0] = 0x61;
        payload.append(reinterpret_cast<const char*>(device), 3);
        break;
    case MonitorReference::ClockPair:
        appendCodedReference(payload, 0x01, LinkMonitorBlockNumber(item.key));
        appendCodedReference(payload, 0x02, LinkMonitorBlockNumber(item.key));
        break;
    case MonitorReference::Block:
        appendCodedReference(payload, 0x00, LinkMonitorBlockNumber(item.key));
        break;
    }
}

MonitorRequest startRequest(int first, int controllerType)
{
    MonitorRequest request;
    request.payload.append(char(0x30));
    request.payload.append(char(0)); // count, set when full
    std::uint8_t reference[3];
    // These two words come before any item in every frame, so each reply can be checked for key
    // changes and run state on its own. SetCollectData reads them at fixed places in the reply
    // head, so their order matters.
    for (int word : {17, 8}) {
        kal::forge::SetBinaryDevice('R', word, reference, controllerType);
        request.payload.append(reinterpret_cast<const char*>(reference), 3);
    }
    request.replyBytes = MonitorKind::ReplyHeadBytes;
    request.first = first;
    return request;
}

void finishRequest(MonitorRequest& request, int references)
{
    // The count byte holds references, not items: three block items and one clock pair give 2 + 3
    // + 2 = 7, and a payload of 2 + 7 * 3 = 23 bytes.
    request.payload[1] = char(references);
    // The 7 bytes around the data are STX, the length, two bytes ahead of the data, ETX and the
    // 16-bit sum, matching how AcceptDataReply unpacks a 0x30 reply.
    request.expectedLength = request.replyBytes + 7;
}

} // namespace

// Maps a record key to the number sent on the wire: 101 becomes 401 and 200 becomes 500, while 100
// and 201 stay as they are. The monitor set itself is still keyed by the unmapped value.
int LinkMonitorBlockNumber(int key)
{
    return key >= 101 && key <= 200 ? key + 300 : key;
}

// Fills frames greedily in item order and never splits an item. Each request notes its first item
// and item count, so the caller can match replies to records by index. An empty list gives no
// requests.
std::vector<MonitorRequest> LinkPackMonitorRequests(const std::vector<MonitorItem>& items, int controllerType)
{
    const bool secondSeries = CZNTApp::seriesOfType(controllerType) == 1;
    std::vector<MonitorRequest> requests;
    MonitorRequest request = startRequest(0, controllerType);
    int references = 2; // R17 and R8
    for (int i = 0; i < int(items.size()); ++i) {
        const int bytes = MonitorKind::ReplyBytes(items[size_t(i)].kind, secondSeries);
        const int refs = MonitorReferenceCount(items[size_t(i)].kind);
        // A frame is closed before the item that would break either limit. The count test keeps a
        // frame without items from being sent, so an item too large for the limits still gets a
        // frame to itself.
        if (request.count > 0 &&
            (request.replyBytes + bytes > MONITOR_MAX_REPLY_BYTES || references + refs > MONITOR_MAX_REFERENCES)) {
            finishRequest(request, references);
            requests.push_back(request);
            request = startRequest(i, controllerType);
            references = 2;
        }
        appendItemReferences(request.payload, items[size_t(i)], controllerType);
        request.replyBytes += bytes;
        references += refs;
        ++request.count;
    }
    if (request.count > 0) {
        finishRequest(request, references);
        requests.push_back(request);
    }
    return requests;
}

} // namespace kal::link

void CLinkbox::mf_AddMonitorRecord(int key, int kind, int letter, int number)
{
    // The kind must be a real one, which is why both callers drop MONITOR_NO_KIND first.
    std::unique_ptr<CMonSignal> record = MonitorCreateRecord(kind);
    record->mi_DeviceLetter = letter;
    record->mi_DeviceNo = number;
    if (CMonSignal* old = m_MonInfoMap.Lookup(quint16(key)))
        delete old; // a key given twice keeps one record
    // The key is cut to 16 bits here as in the lookup above, and release() passes ownership to the
    // map.
    m_MonInfoMap.SetAt(quint16(key), record.release());
}

int CLinkbox::SetMonitorBlocks(const CZNTBlockMap& blocks, CMonInfoMap** map)
{
    // The caller's pointer is cleared before the old records are deleted, as any record pointers
    // taken from the set earlier are about to become invalid.
    if (map)
        *map = nullptr;
    RemoveAllMonitorInfo(m_MonInfoMap);
    int result = 0;
    for (const auto& entry : blocks) {
        const CZNTBlockItem* block = entry.value;
        const int kind = block ? MonitorKindOfEditorType(block->IsA(), block->mfb_GetDeviceType()) : MONITOR_NO_KIND;
        if (kind == MONITOR_NO_KIND) {
            // A block without a record does not stop the others: the set is still built and handed
            // out, and -2 only reports that it is incomplete.
            result = -2;
            continue;
        }
        unsigned letter = 0, number = 0;
        block->mf_GetDeviceInfo(letter, number);
        mf_AddMonitorRecord(entry.key, kind, int(letter), int(number));
    }
    if (map)
        *map = &m_MonInfoMap;
    return result;
}

int CLinkbox::SetMonitorBlocks(const std::vector<ZNTMonitorItem>& items, CMonInfoMap** map)
{
    if (map)
        *map = nullptr;
    RemoveAllMonitorInfo(m_MonInfoMap);
    int result = 0;
    for (const ZNTMonitorItem& item : items) {
        if (item.kind == MONITOR_NO_KIND) {
            result = -2;
            continue;
        }
        mf_AddMonitorRecord(item.key, item.kind, item.letter, item.number);
    }
    if (map)
        *map = &m_MonInfoMap;
    return result;
}

int CLinkbox::ClearMonitorBlocks()
{
    // Record pointers held by callers end here; a following ExecuteMonitor on an open link returns
    // -2 for the empty set.
    RemoveAllMonitorInfo(m_MonInfoMap);
    return 0;
}

void CLinkbox::RemoveAllMonitorInfo(CMonInfoMap& map) { map.RemoveAllMonitorInfo(); }

bool CLinkbox::SetCollectData(const std::uint8_t* data, CMonSignal* const* records, int first, int count,
                              int* keyChanged, int* running)
{
    const int touched = Get2byteData(data + MonitorKind::ReplyKeysAt);
    // Any value but 0 or 2 means keys changed data. The test comes before anything is stored, so
    // neither the records nor the run state are touched in that case.
    if (touched != 0 && touched != 2) {
        *keyChanged = 1;
        return false;
    }
    *running = Get2byteData(data + MonitorKind::ReplyRunAt) == 2 ? 1 : 0;
    int at = MonitorKind::ReplyHeadBytes;
    const bool second = mfb_SecondSeries();
    for (int i = first; i < first + count; ++i) {
        // Replies carry no keys, so records are found purely by position: the offset advances by
        // each kind's size for this series, in the order the items were packed.
        MonitorParseReply(*records[i], data + at, second);
        at += MonitorKind::ReplyBytes(records[i]->mi_Kind, second);
    }
    return true;
}

int CLinkbox::mfi_SimMonitor(int* keyChanged, int* running)
{
    std::vector<kal::sim::SimMonitorRef> refs;
    std::vector<CMonSignal*> records;
    const bool second = mfb_SecondSeries();
    // Adds up the size a reply would have in this link's series; comparing it with the actual size
    // below decides how the reply is read.
    int replyBytes = MonitorKind::ReplyHeadBytes;
    for (const auto& entry : m_MonInfoMap) {
        const CMonSignal* r = entry.value;
        refs.push_back({entry.key, r->mi_Kind, std::uint32_t(r->mi_DeviceLetter), std::uint32_t(r->mi_DeviceNo)});
        records.push_back(entry.value);
        replyBytes += MonitorKind::ReplyBytes(r->mi_Kind, second);
    }
    std::vector<kal::sim::SimMonitorValues> values(refs.size());
    QByteArray reply;
    int runState = 0;
    const int result = mfi_SimResult(
        LinkSimulator()->SimExecuteMonitor(mi_Port, refs.data(), int(refs.size()), reply, runState, values.data()));
    if (result != 0)
        return result;
    // The simulated controller replies as a controller does, and the reply
    // is read the same way; the simulator adds only the values a reply
    // cannot carry. A simulator that runs a program of the other series
    // lays its records out for that series: then its states and values are
    // taken as it gives them.
    if (reply.size() == replyBytes) {
        // Simulator values are applied after the reply so that they can add to it. When keys
        // changed data they are skipped too, and the pass still returns 0 with the flag set.
        if (!SetCollectData(reinterpret_cast<const std::uint8_t*>(reply.constData()), records.data(), 0,
                            int(records.size()), keyChanged, running))
            return 0;
        for (size_t i = 0; i < records.size(); ++i)
            if (values[i].filled)
                MonitorTakeSimulatorValues(*records[i], values[i].values, second);
        return 0;
    }
    *running = runState ? 1 : 0;
    // Records the simulator did not fill keep their values from the previous pass.
    for (size_t i = 0; i < records.size(); ++i) {
        if (!values[i].filled)
            continue;
        if (MonitorKind::ReplyHasState(records[i]->mi_Kind))
            records[i]->mi_State = values[i].status ? 1 : 0;
        MonitorTakeValues(*records[i], values[i].values);
    }
    return 0;
}

int CLinkbox::ExecuteMonitor(int* keyChanged, int* running)
{
    if (mfb_Closed())
        return -1;
    *keyChanged = 0;
    if (m_MonInfoMap.IsEmpty())
        return -2;
    if (mb_Simulator)
        return mfi_SimMonitor(keyChanged, running);

    // Items and records are built in one walk over the map, so index i means the same block in
    // both and a request's first and count apply to either.
    std::vector<MonitorItem> items;
    std::vector<CMonSignal*> records;
    for (const auto& entry : m_MonInfoMap) {
        const CMonSignal* r = entry.value;
        items.push_back({entry.key, r->mi_Kind, r->mi_DeviceLetter, r->mi_DeviceNo});
        records.push_back(entry.value);
    }
    for (const MonitorRequest& request : LinkPackMonitorRequests(items, mi_ControllerType)) {
        std::vector<std::uint8_t> data(size_t(request.replyBytes));
        // The buffer size is also the exact data size AcceptDataReply demands, so a reply of
        // another length fails the pass. Records from earlier frames are already refreshed by
        // then.
        if (mfi_SendDataRequest(request.payload, request.expectedLength, data.data(), request.replyBytes) != 0)
            return -1;
        // A key change ends the pass without sending the remaining requests. It counts as success,
        // so callers must look at keyChanged before relying on the records or the run state.
        if (!SetCollectData(data.data(), records.data(), request.first, request.count, keyChanged, running))
            return 0;
    }
    return 0;
}
