#pragma once
// How much of the controller's memory a document's program takes: the code
// size estimate with the document's link-device table, as a percentage of the
// code or block capacity, and whether the program still fits.
#include "forge/userprograminfo.h"
#include "model/services.h"

class CZNTDoc;

namespace kal::forge {

// The code-size figures of the document's program (all 0 without a diagram);
// whether its code fits is left with the program.
__CodeInfo CodeInfoOf(CZNTDoc& doc);
// The larger of the code and the block percentages of the figures, each
// truncated.
int UsedMemoryRateOf(const __CodeInfo& info);
// The same for the document's program; -1 without a diagram.
int UsedMemoryRate(CZNTDoc& doc);
// The code bytes the block records of the document's program may take: the
// capacity of the figures less the link-device tables that a second-series
// program keeps at the top of its code area (the bound of ProgramFits).
int FreeCodeCapacity(CZNTDoc& doc, const __CodeInfo& info);
// True when the program's code still fits (and so noted with the program).
bool ProgramFits(CZNTDoc& doc);
// The estimate as the documents ask for it.
class CodeSizeEstimate : public CZNTCodeSizeServices {
public:
    bool mfb_ProgramFits(CZNTDoc& doc) override { return ProgramFits(doc); }
    ZNTCodeSize mfo_CodeSize(CZNTDoc& doc) override;
};

} // namespace kal::forge
