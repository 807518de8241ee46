/*
 * Turns lists of diagram objects into bytes and back, in a clipboard form and a shorter drag form.
 * Writer and reader of each form must visit the same fields in the same order under the same
 * conditions, since nothing in the stream marks which parts are present. The clipboard reader
 * decodes the header, lets the caller refuse it, and only then builds objects. Both readers gather
 * new objects in one owning list, which is freed before an error from reading them goes on to the
 * caller.
 */
#include "editor/clipformat.h"

#include "model/connect.h"
#include "model/doc.h"
#include "model/drawobj.h"
#include "platform/archive.h"

#include <QBuffer>

#include <algorithm>

using kal::platform::Archive;
using kal::platform::ArchiveError;

namespace kal::editor {

namespace {

template <class T>
void writeList(Archive& ar, const std::vector<T*>& list)
{
    ar.WriteCount(quint32(list.size()));
    for (T* obj : list)
        ar.WriteObject(obj);
}

// One list of diagram objects; new objects join `owned`. A back-reference
// (the smallest record) takes two bytes.
std::vector<CZNTDrawObj*> readList(Archive& ar, std::vector<CZNTDrawObj*>& owned)
{
    const quint32 count = ar.ReadCount(2);
    std::vector<CZNTDrawObj*> list;
    for (quint32 i = 0; i < count; ++i) {
        auto* obj = static_cast<CZNTDrawObj*>(ar.ReadObject(KAL_CLASS(CZNTDrawObj)));
        if (!obj)
            continue;
        // A back-reference yields an object that was already read, perhaps in an earlier list. It
        // joins this list again but is owned once, or freeAll would delete it twice.
        if (std::find(owned.begin(), owned.end(), obj) == owned.end())
            owned.push_back(obj);
        list.push_back(obj);
    }
    return list;
}

void freeAll(std::vector<CZNTDrawObj*>& owned)
{
    for (CZNTDrawObj* obj : owned)
        delete obj;
    owned.clear();
}

} // namespace

QByteArray mfC_WriteClipData(CZNTDoc* doc, const ZNTClipHeader& header, const std::vector<CZNTDrawObj*>& copyList,
                             const std::vector<CZNTDrawObj*>& selection, const std::vector<CZNTConnect*>& wires)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    ar.setDocument(doc);
    ar.setFormat(CZNTDoc::mfo_FormatOf(doc));
    ar.setVersion(int(header.mui_Version));
    const bool fbd = header.mui_DocKind == 101;
    const bool v200 = header.mui_Version >= 200;
    // Kind sits in bits 0-7, version in bits 8-23 and the user function count in bits 24-31: kind
    // 101, version 350 and 2 functions give 0x02015E65.
    ar << quint32((header.mui_DocKind & 0xFF) | ((header.mui_Version | (header.mui_UserFuncs << 16)) << 8));
    if (fbd && v200)
        ar << header.mui_Blocks;
    ar << header.mui_ThreadId;
    if (v200)
        ar << quint32(header.mui_SelectionFlag == 1 ? 1 : 0);
    // Tests the count as the reader will see it: 256 functions are stored as 0, so no copy list
    // may follow.
    if (v200 && (header.mui_UserFuncs & 0xFF))
        writeList(ar, copyList);
    writeList(ar, selection);
    if (fbd && v200)
        writeList(ar, wires);
    return bytes;
}

bool mfb_ReadClipData(CZNTDoc* doc, const QByteArray& bytes, ZNTClipContents& out,
                      const std::function<bool(const ZNTClipHeader&)>& accept)
{
    QBuffer buffer(const_cast<QByteArray*>(&bytes));
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    ar.setDocument(doc);
    ar.setFormat(CZNTDoc::mfo_FormatOf(doc));
    ZNTClipHeader& h = out.mC_Header;
    quint32 word = 0;
    ar >> word;
    h.mui_DocKind = word & 0x7F;
    h.mui_Version = (word >> 8) & 0xFFFF;
    h.mui_UserFuncs = word >> 24;
    const bool v200 = h.mui_Version >= 200;
    if (v200 && h.mui_DocKind == 101)
        ar >> h.mui_Blocks;
    ar >> h.mui_ThreadId;
    // Any other flag value is not ours to take: the reader keeps its own.
    h.mui_SelectionFlag = 0xFFFFFFFF;
    if (v200)
        ar >> h.mui_SelectionFlag;
    if (accept && !accept(h))
        return false;
    // A version of 0 is read as 101. The archive needs its version before the first object is
    // loaded.
    const int version = h.mui_Version == 0 ? 101 : int(h.mui_Version);
    ar.setVersion(version);
    try {
        if (v200 && h.mui_UserFuncs > 0)
            out.mC_CopyList = readList(ar, out.mC_Owned);
        out.mC_Objects = readList(ar, out.mC_Owned);
        if (v200 && h.mui_DocKind == 101) {
            for (CZNTDrawObj* obj : readList(ar, out.mC_Owned)) {
                auto* wire = dynamic_cast<CZNTConnect*>(obj);
                // readList has already put the object in mC_Owned, so one of the wrong class is
                // freed by the handler below.
                if (!wire)
                    throw ArchiveError(ArchiveError::BadClass);
                out.mC_Wires.push_back(wire);
            }
        }
    } catch (...) {
        // These lists only borrow from mC_Owned, so they are emptied before their objects are
        // deleted.
        out.mC_CopyList.clear();
        out.mC_Objects.clear();
        out.mC_Wires.clear();
        freeAll(out.mC_Owned);
        throw;
    }
    return true;
}

QByteArray mfC_WriteDragData(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& objects)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    ar.setDocument(doc);
    ar.setFormat(CZNTDoc::mfo_FormatOf(doc));
    // The drag form carries no version, so this number must match the one in mfC_ReadDragData.
    ar.setVersion(350);
    ar << quint32(objects.size());
    for (CZNTDrawObj* obj : objects)
        ar.WriteObject(obj);
    return bytes;
}

std::vector<CZNTDrawObj*> mfC_ReadDragData(CZNTDoc* doc, const QByteArray& bytes)
{
    QBuffer buffer(const_cast<QByteArray*>(&bytes));
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    ar.setDocument(doc);
    ar.setFormat(CZNTDoc::mfo_FormatOf(doc));
    ar.setVersion(350);
    quint32 count = 0;
    ar >> count;
    // Each object takes at least two bytes. The product is widened because 0x80000000 * 2 would
    // wrap to 0 in 32 bits and pass.
    if (qint64(count) * 2 > ar.bytesLeft())
        throw ArchiveError(ArchiveError::EndOfFile);
    std::vector<CZNTDrawObj*> owned;
    try {
        for (quint32 i = 0; i < count; ++i) {
            // Results are not checked for duplicates as in readList, so this call must not yield
            // the same object twice.
            auto* obj = static_cast<CZNTDrawObj*>(ar.ReadOwnedObject(KAL_CLASS(CZNTDrawObj)));
            if (obj)
                owned.push_back(obj);
        }
    } catch (...) {
        freeAll(owned);
        throw;
    }
    return owned;
}

} // namespace kal::editor
