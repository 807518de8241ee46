// A function file (".ruf") placed from the user-function palette into a new
// program, read the way placing reads it: the head with its counts, the
// check against the program's special outputs, then the function's sheet.
// A file refused on the way leaves nothing of itself behind.
#include "fuzzsupport.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/programfile.h"
#include "model/sheetstorage.h"
#include "model/userfunc.h"
#include "userfunc/regduserfunc.h"

#include <QBuffer>

namespace {

using kal::platform::Archive;

bool placeFunction(CFBDDoc& fbd, const QByteArray& bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    CZNTRegdUserFunc head;
    try {
        Archive ar(&in, Archive::Mode::Load);
        ar.setDocument(&fbd);
        head.Serialize(ar);
    } catch (const kal::platform::ArchiveError&) {
        return false;
    }
    const int id = fbd.mfi_CreateBlockItemsId('F', 0);
    if (id < 0)
        return false;
    const int number = id - 9899;
    const int bi = head.mfi_GetBitInputCount(), wi = head.mfi_GetWordInputCount();
    const int bo = head.mfi_GetBitOutputCount(), wo = head.mfi_GetWordOutputCount();
    auto* block = new CZNTUserFunc(QPoint(200, 100), number, bi, wi, bo, wo,
                                   CZNTUserFunc::mfi_IconHeightFor(bi + wi, bo + wo), &fbd);
    block->mf_SetIconName("FUZZ");
    CFBDWnd* sheet = fbd.mfpC_NewFbdWnd(number, bi, wi, bo, wo);
    if (!sheet || !fbd.mf_AddBlockItem(id, block)) {
        delete block;
        return false;
    }
    bool placed = false;
    try {
        in.seek(0);
        {
            Archive ar(&in, Archive::Mode::Load);
            ar.setDocument(&fbd);
            head.Serialize(ar);
            ar.setFormat(head.mfo_SheetFormat());
            if (CZNTSheetStorage::mfb_CheckInsertConflicts(*sheet, ar))
                throw kal::platform::ArchiveError(kal::platform::ArchiveError::Generic);
        }
        in.seek(0);
        Archive ar(&in, Archive::Mode::Load);
        ar.setDocument(&fbd);
        head.Serialize(ar);
        ar.setFormat(head.mfo_SheetFormat());
        placed = CZNTSheetStorage::mfb_SerializeUserFunc(*sheet, ar);
    } catch (const kal::platform::ArchiveError&) {
        placed = false;
    }
    if (!placed) {
        // As the palette does: the function cannot go into this program.
        fbd.mf_RemoveBlockItem(id);
        sheet->mf_CloseFbdFrames(true);
        delete block;
    }
    return placed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 5);
    if (!program)
        return 0;
    if (placeFunction(*program.mp_Fbd, kal::fuzz::bytesOf(data, size)))
        (void)CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi); // a placed function saves with its program
    return 0;
}
