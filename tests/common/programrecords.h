#pragma once
// A program object by object, as its file stores each one: every block,
// signal, wire, comment and slot, the FBD document's own record, the link
// lists, and the schematic's items, shapes, embedded objects, comments and
// images, each under a name of its own and all in one archive format. Two
// programs are the same when their records are: the order in which a map
// lists its objects does not count, so a user function's record stands
// without its sheet, whose objects have records of their own.
#include "common/recordbytes.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/iorect.h"
#include "model/virtualdevice.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kal::testfakes {

using ProgramRecords = std::map<std::string, QByteArray>;

// The FBD document's own record: its settings, the display manager's table
// and the main sheet's frame, without the objects its maps hold.
inline QByteArray FbdDocumentRecord(CFBDDoc& doc, const kal::platform::ArchiveFormat& format)
{
    CFBDWnd& main = *doc.mfpC_GetFBDWindow(0);
    // Reading the program is no change to it: its modified state and
    // change count stay as they were.
    const CZNTDoc::ModifiedState modified = doc.mfC_GetModifiedState();
    CZNTBlockMap blocks, ownBlocks;
    CZNTConnectMap wires;
    kal::platform::WordObjectMap<CZNTConnect> ownWires;
    kal::platform::WordObjectMap<CZNTComment> comments;
    kal::platform::WordObjectMap<CZNTFbdIoRect> slots;
    auto swapAll = [&] {
        std::swap(blocks, doc.m_BlockItems);
        std::swap(wires, doc.m_ConnectItems);
        std::swap(ownBlocks, main.mf_GetBlockItemsMap());
        std::swap(ownWires, main.mf_GetConnectItemsMap());
        std::swap(comments, main.mf_GetCommentMap());
        std::swap(slots, main.mf_GetIoRectsMap());
    };
    CZNTVirtualDevice& links = *doc.mfpC_GetVirtualDevice();
    std::array<CZNTVirtualDevice::DeviceMap, 4> linked;
    auto swapLinks = [&] {
        std::swap(linked[0], links.mf_GetCandidateBits());
        std::swap(linked[1], links.mf_GetBoundBits());
        std::swap(linked[2], links.mf_GetCandidateWords());
        std::swap(linked[3], links.mf_GetBoundWords());
    };
    swapAll();
    swapLinks();
    const QByteArray record = kal::test::store(doc, format);
    swapLinks();
    swapAll();
    doc.mf_RestoreModifiedState(modified);
    return record;
}

// Every record of the program in the current format. A sheet's entry holds
// its show state and name; the windows' states are the caller's to add.
inline ProgramRecords StoredRecords(CFBDDoc& doc, CHMIDoc& schematic)
{
    const kal::platform::ArchiveFormat format{CHMIDoc::kCurrentVersion, CHMIDoc::kCurrentVersion, false};
    ProgramRecords all;
    auto put = [&](const std::string& kind, int id, kal::platform::Object& object) {
        all[kind + ' ' + std::to_string(id)] = kal::test::store(object, format);
    };
    schematic.mb_BlockMapMode = 1;
    for (const auto& e : doc.m_BlockItems)
        put("sheet " + std::to_string(e.value->mfi_GetWndId()) + " block", e.key, *e.value);
    schematic.mb_BlockMapMode = 0;
    for (const auto& e : doc.m_ConnectItems)
        put("sheet " + std::to_string(e.value->mfi_GetWndId()) + " wire", e.key, *e.value);
    for (const auto& e : doc.m_FbdWnds) {
        CFBDWnd& sheet = *e.value;
        const std::string name = "sheet " + std::to_string(e.key);
        all[name] = kal::test::words({sheet.mfi_GetShowState()}) + sheet.mfC_GetWndName();
        for (const auto& c : sheet.mf_GetCommentMap())
            put(name + " comment", c.key, *c.value);
        for (const auto& s : sheet.mf_GetIoRectsMap())
            put(name + " slot", s.key, *s.value);
    }
    all["settings"] = FbdDocumentRecord(doc, format);
    // The link-device table's lists, by key.
    CZNTVirtualDevice& links = *doc.mfpC_GetVirtualDevice();
    int list = 0;
    for (const CZNTVirtualDevice::DeviceMap* map : {&links.mf_GetCandidateBits(), &links.mf_GetBoundBits(),
                                                     &links.mf_GetCandidateWords(), &links.mf_GetBoundWords()}) {
        std::map<int, int> entries;
        for (const auto& e : *map)
            entries[e.key] = e.value ? e.value->mfi_GetId() : -1;
        for (const auto& [key, id] : entries)
            all["link list " + std::to_string(list) + " entry " + std::to_string(key)] = QByteArray::number(id);
        ++list;
    }
    for (const auto& e : schematic.mC_SignalItems)
        put("schematic item", e.key, *e.value);
    for (const auto& e : schematic.mC_Shapes)
        put("schematic shape", e.key, *e.value);
    for (const auto& e : schematic.mC_OleItems)
        put("schematic object", e.key, *e.value);
    for (const auto& e : schematic.mC_Comments)
        put("schematic comment", e.key, *e.value);
    // An image's number is handed out as the program is read, and its
    // members are listed in the order they were read: an image is the set
    // of its members.
    std::set<std::vector<int>> images;
    for (const auto& e : schematic.mC_ImageGroups) {
        std::vector<int> members;
        for (const CZNTDrawObj* member : e.value->mC_Members)
            members.push_back(member->mfi_GetId());
        std::sort(members.begin(), members.end());
        images.insert(members);
    }
    for (const std::vector<int>& members : images)
        if (!members.empty())
            all["image of " + std::to_string(members.size()) + " from " + std::to_string(members.front())] =
                QByteArray(reinterpret_cast<const char*>(members.data()), qsizetype(members.size() * sizeof(int)));
    return all;
}

// The names of the records that differ, are missing or are new.
inline std::vector<std::string> RecordDifferences(const ProgramRecords& want, const ProgramRecords& got)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : want)
        if (!got.count(name) || got.at(name) != bytes)
            names.push_back((got.count(name) ? "changed " : "gone ") + name);
    for (const auto& [name, bytes] : got)
        if (!want.count(name))
            names.push_back("new " + name);
    return names;
}

} // namespace kal::testfakes
