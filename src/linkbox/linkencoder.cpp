/*
 * Keeps one set of decode buffers per process, built on first use.
 */
#include "linkbox/linkencoder.h"

namespace kal::link {

DecodeBuffers& LinkDecodeBuffers()
{
    static DecodeBuffers buffers;
    return buffers;
}

} // namespace kal::link
