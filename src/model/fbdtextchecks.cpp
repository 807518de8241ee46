// The program's checks of the texts its blocks put on the controller's screen
// or take from short messages, before a run and before a write.
#include "model/blockitem.h"
#include "model/charcodeconv.h"
#include "model/fbddoc.h"
#include "model/mapvalues.h"
#include "model/messages.h"

#include <algorithm>

bool CFBDDoc::mf_CheckDisplayCode()
{
    for (CZNTBlockItem* block : valuesOf(m_BlockItems))
        if (!block->mfb_ScreenTextShowsOnPc())
            return CZNTCharCodeConv::mfi_AskContinueUnsupported() == kal::model::IdYes;
    return true;
}

bool CFBDDoc::mf_CheckRussianCode() const
{
    const auto blocks = valuesOf(m_BlockItems);
    return std::any_of(blocks.begin(), blocks.end(), [](const CZNTBlockItem* b) { return b->mfb_HoldsNonLatinText(); });
}
