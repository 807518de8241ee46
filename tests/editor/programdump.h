#pragma once
// A program's diagram object by object, as the clipboard writes each one
// (place, pins, wire courses, values, comments), keyed by sheet, kind and
// id: two dumps are equal when the user sees and keeps the same program.
#include "editor/clipformat.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"

#include <map>
#include <string>
#include <tuple>

namespace kal::testfakes {

using ProgramDump = std::map<std::tuple<int, char, int>, QByteArray>;

inline QByteArray ObjectBytes(CZNTDoc& doc, CZNTDrawObj* obj)
{
    return kal::editor::mfC_WriteDragData(&doc, {obj});
}

inline ProgramDump DumpProgram(CFBDDoc& fbd, CHMIDoc* hmi = nullptr)
{
    ProgramDump dump;
    for (const auto& e : *fbd.mf_GetBlockItemsMap())
        dump[{e.value->mfi_GetWndId(), 'B', e.key}] = ObjectBytes(fbd, e.value);
    for (const auto& e : fbd.mf_GetConnectItemsMap())
        dump[{e.value->mfi_GetWndId(), 'W', e.key}] = ObjectBytes(fbd, e.value);
    for (const auto& s : fbd.mf_GetFbdWndMap()) {
        for (const auto& c : s.value->mf_GetCommentMap())
            dump[{s.key, 'C', c.key}] = ObjectBytes(fbd, c.value);
        // The frame: the output slots stand along its right edge.
        if (const CZNTDrawObj* frame = s.value->mfpC_GetBaseRect()) {
            const DocRect r = frame->mfC_GetRect();
            dump[{s.key, 'F', 0}] = QByteArray::number(r.left) + ',' + QByteArray::number(r.top) + ',' +
                                    QByteArray::number(r.right) + ',' + QByteArray::number(r.bottom);
        }
    }
    if (hmi) {
        for (const auto& e : *hmi->mf_GetBlockItemsMap())
            dump[{-1, 'B', e.key}] = ObjectBytes(*hmi, e.value);
        for (const auto& c : hmi->mf_GetCommentMap())
            dump[{-1, 'C', c.key}] = ObjectBytes(*hmi, c.value);
        for (const auto& e : hmi->mC_Shapes)
            dump[{-1, 'S', e.key}] = ObjectBytes(*hmi, e.value);
    }
    return dump;
}

// The keys of the objects that differ between two dumps, for a failure's
// message.
inline std::string DumpDifference(const ProgramDump& a, const ProgramDump& b)
{
    std::string out;
    auto name = [](const auto& key) {
        return std::to_string(std::get<0>(key)) + std::get<1>(key) + std::to_string(std::get<2>(key)) + " ";
    };
    for (const auto& [key, bytes] : a)
        if (!b.count(key) || b.at(key) != bytes)
            out += (b.count(key) ? "changed " : "gone ") + name(key);
    for (const auto& [key, bytes] : b)
        if (!a.count(key))
            out += "new " + name(key);
    return out;
}

} // namespace kal::testfakes
