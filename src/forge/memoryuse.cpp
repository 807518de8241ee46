/*
 * Measures a program by running the encoder's size calculation over its diagram's blocks and
 * connections. CodeInfoOf does the work: it returns the figures and leaves the fit flag in the
 * program data. The percentages, the fit test and the size summary all start from one of those
 * two.
 */
#include "forge/memoryuse.h"

#include "forge/encode.h"
#include "model/fbddoc.h"
#include "model/virtualdevice.h"

namespace kal::forge {

namespace {

// The diagram whose code is meant: the schematic document of a program
// answers with its FBD document's program.
CFBDDoc* memoryUseDiagramOf(CZNTDoc& doc)
{
    return dynamic_cast<CFBDDoc*>(doc.mfpC_GetFbdDoc());
}

} // namespace

__CodeInfo CodeInfoOf(CZNTDoc& doc)
{
    __CodeInfo info;
    CFBDDoc* fbd = memoryUseDiagramOf(doc);
    if (!fbd) {
        doc.mfr_ProgramData().mb_CodeFits = 1;
        return info;
    }
    CEncode encode;
    encode.mf_GetmE_Virtual(fbd->mfpC_GetVirtualDevice());
    __UserProgramInfo program;
    program.mi_TargetPLC = fbd->mfui_GetTargetPLC();
    encode.mfi_CalcCodeSize(&program, *fbd->mf_GetBlockItemsMap(), fbd->mf_GetConnectItemsMap(), &info);
    fbd->mfr_ProgramData().mb_CodeFits = encode.mfb_CodeFits() ? 1 : 0;
    return info;
}

int UsedMemoryRate(CZNTDoc& doc)
{
    if (!memoryUseDiagramOf(doc))
        return -1;
    return UsedMemoryRateOf(CodeInfoOf(doc));
}

int UsedMemoryRateOf(const __CodeInfo& info)
{
    // A zero capacity or limit gives 0 instead of a division by zero. With 150 of 400 bytes and 30
    // of 40 blocks the rates are 37 and 75, so 75 is returned.
    const int code = info.mi_CodeCapacity ? info.mi_CodeSize * 100 / info.mi_CodeCapacity : 0;
    const int blocks = info.mi_BlockLimit ? info.mi_BlockCount * 100 / info.mi_BlockLimit : 0;
    return std::max(code, blocks);
}

int FreeCodeCapacity(CZNTDoc& doc, const __CodeInfo& info)
{
    const CFBDDoc* fbd = memoryUseDiagramOf(doc);
    const int type = fbd ? int(fbd->mfui_GetTargetPLC()) : 0;
    const CZNTVirtualDevice* links = fbd ? fbd->mfpC_GetVirtualDevice() : nullptr;
    if (type < 3 || type > 9 || !links)
        return info.mi_CodeCapacity;
    return info.mi_CodeCapacity - links->mfi_GetLinkProgMemory();
}

bool ProgramFits(CZNTDoc& doc)
{
    // Called for the flag it sets, not its figures; without it the flag could be stale.
    CodeInfoOf(doc);
    return doc.mfr_ProgramData().mb_CodeFits != 0;
}

ZNTCodeSize CodeSizeEstimate::mfo_CodeSize(CZNTDoc& doc)
{
    const __CodeInfo info = CodeInfoOf(doc);
    // The last figure is the link tables' share: capacity 1000 with 880 free gives 120.
    return {info.mi_CodeCapacity, info.mi_CodeSize, info.mi_BlockCount,
            info.mi_CodeCapacity - FreeCodeCapacity(doc, info)};
}

} // namespace kal::forge
