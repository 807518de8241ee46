#include "blocks/display/decodedmessages.h"

namespace kal::display {

ZNTDecodedReaders& DecodedReaders()
{
    static ZNTDecodedReaders readers;
    return readers;
}

} // namespace kal::display
