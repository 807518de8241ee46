#include "blocks/display/decodedmessages.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/services.h"

namespace kal::display {

CZNTDecodedMessageReader* DecodedReaderOf(const CZNTBlockItem& block)
{
    const CZNTDoc* doc = block.mfpC_GetDocument();
    return doc ? doc->mfr_Services().mp_DecodedMessages : nullptr;
}

} // namespace kal::display
