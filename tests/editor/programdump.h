#pragma once
// A program object by object as its file stores each one (every byte of
// every block, wire, comment, slot and schematic object, the word inputs'
// sources among them), with the frames of its sheets and of the schematic:
// two dumps are equal when the user sees and keeps the same program.
#include "common/programrecords.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"

#include <optional>
#include <string>

namespace kal::testfakes {

using ProgramDump = ProgramRecords;

inline QByteArray FrameBytes(const DocRect& r)
{
    return QByteArray::number(r.left) + ',' + QByteArray::number(r.top) + ',' + QByteArray::number(r.right) + ',' +
           QByteArray::number(r.bottom);
}

inline ProgramDump DumpProgram(CFBDDoc& fbd)
{
    auto* hmi = static_cast<CHMIDoc*>(fbd.mfpC_GetPartnerDoc());
    ProgramDump dump = StoredRecords(fbd, *hmi);
    // The document's own record keeps where the main sheet's window stands
    // and how far it is scrolled, which are the user's view and no Undo's
    // to give back; what an edit changes in it, the frame and the title
    // block, stands here for each sheet (a sub-sheet's lies in its user
    // function's record, which stands here without its sheet).
    dump.erase("settings");
    for (const auto& s : fbd.mf_GetFbdWndMap()) {
        const std::string name = "sheet " + std::to_string(s.key);
        if (const CZNTDrawObj* frame = s.value->mfpC_GetBaseRect())
            dump[name + " frame"] = FrameBytes(frame->mfC_GetRect());
        if (CZNTFbdTitleRect* title = s.value->mfpC_GetTitleRect())
            dump[name + " title"] = kal::test::store(*title);
    }
    if (const CZNTDrawObj* frame = hmi->mfpC_GetBaseRect())
        dump["schematic frame"] = FrameBytes(frame->mfC_GetRect());
    return dump;
}

// The id of the block a dump's entry stands for, if it stands for one.
inline std::optional<int> BlockIdOf(const std::string& name)
{
    const auto at = name.find(" block ");
    if (name.rfind("sheet ", 0) != 0 || at == std::string::npos)
        return std::nullopt;
    return std::stoi(name.substr(at + 7));
}

// The names of the objects that differ between two dumps, for a failure's
// message.
inline std::string DumpDifference(const ProgramDump& a, const ProgramDump& b)
{
    std::string out;
    for (const std::string& name : RecordDifferences(a, b)) {
        out += name;
        // A changed record: where it starts to differ, and the bytes there.
        const auto was = a.find(name.substr(name.find(' ') + 1));
        const auto now = b.find(name.substr(name.find(' ') + 1));
        if (name.rfind("changed ", 0) == 0 && was != a.end() && now != b.end()) {
            qsizetype at = 0;
            while (at < was->second.size() && at < now->second.size() && was->second[at] == now->second[at])
                ++at;
            out += " at byte " + std::to_string(at) + " of " + std::to_string(was->second.size()) + ": " +
                   was->second.mid(at, 12).toHex(' ').toStdString() + " -> " + now->second.mid(at, 12).toHex(' ').toStdString();
        }
        out += "; ";
    }
    return out;
}

} // namespace kal::testfakes
