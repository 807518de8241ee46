#pragma once
// The bytes diagram objects travel in between views, documents and running
// copies of the program: the clipboard form (header, thread token, selection
// flag, object lists) and the drag form (a 32-bit count and the objects).
// Both are outside input when read: only diagram classes are created, every
// count is bounded by the bytes left, and an archive error leaves nothing
// behind.
#include <QByteArray>

#include <functional>
#include <vector>

class CZNTDoc;
class CZNTDrawObj;
class CZNTConnect;

namespace kal::editor {

// MIME types of the two formats on the system clipboard and in a drag.
inline constexpr const char* kClipFormatMime = "application/x-kal-drova-znt";
inline constexpr const char* kDragFormatMime = "application/x-kal-znt-drag-format";
// The message shown when clipboard bytes cannot be read.
inline constexpr unsigned kDamagedClipboard = 13305;

struct ZNTClipHeader {
    unsigned mui_DocKind = 101;   // 101 FBD, 102 schematic
    unsigned mui_Version = 350;
    unsigned mui_UserFuncs = 0;   // written modulo 256
    quint32 mui_Blocks = 0;
    quint32 mui_ThreadId = 0;
    quint32 mui_SelectionFlag = 0;
};

// Writes the clipboard form. The copy list is written only when the
// header counts user functions; the block count and the wires only from
// an FBD document.
QByteArray mfC_WriteClipData(CZNTDoc* doc, const ZNTClipHeader& header, const std::vector<CZNTDrawObj*>& copyList,
                             const std::vector<CZNTDrawObj*>& selection, const std::vector<CZNTConnect*>& wires);

// What a reader got: every object belongs to the caller, each listed once
// in `mC_Owned` (the lists may share objects).
struct ZNTClipContents {
    ZNTClipHeader mC_Header;
    std::vector<CZNTDrawObj*> mC_CopyList;
    std::vector<CZNTDrawObj*> mC_Objects;
    std::vector<CZNTConnect*> mC_Wires;
    std::vector<CZNTDrawObj*> mC_Owned;
};

// Reads the clipboard form into `out`. `accept` sees the header (with the
// block count) before any object is made; FALSE stops with nothing read.
// Returns FALSE when refused; throws the archive's error on bad bytes,
// after freeing everything read so far.
bool mfb_ReadClipData(CZNTDoc* doc, const QByteArray& bytes, ZNTClipContents& out,
                      const std::function<bool(const ZNTClipHeader&)>& accept);

// The drag form of a list of objects, and back (objects belong to the
// caller; throws the archive's error on bad bytes).
QByteArray mfC_WriteDragData(CZNTDoc* doc, const std::vector<CZNTDrawObj*>& objects);
std::vector<CZNTDrawObj*> mfC_ReadDragData(CZNTDoc* doc, const QByteArray& bytes);

} // namespace kal::editor
