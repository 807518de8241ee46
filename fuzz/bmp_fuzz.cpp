// A ".bmp" file chosen as a user picture, fitted to the size of its use
// (the first two bytes); a picture taken writes a ".bmp" that reads back.
#include "fuzzsupport.h"
#include "userfunc/bmpformat.h"
#include "userfunc/userdib.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    if (size < 2)
        return 0;
    const int width = 1 + data[0] % 128, height = 1 + data[1] % 128;
    CZNTUserDIB picture;
    if (!picture.mfb_LoadBmpBytes(kal::fuzz::bytesOf(data + 2, size - 2), width, height))
        return 0;
    (void)picture.mfC_GetImage();
    kal::userfunc::BmpFile again;
    if (kal::userfunc::mfe_ParseBmp(picture.mfC_BmpFileBytes(), again) != kal::userfunc::BmpReadResult::Ok
        || again.header.width != width || again.header.height != height) {
        std::fprintf(stderr, "a picture taken wrote a .bmp of another size or one that does not read\n");
        std::abort();
    }
    return 0;
}
