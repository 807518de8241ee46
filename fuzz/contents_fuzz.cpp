// The "Contents" stream of a program file, read as an opened program; what
// opens must save, and what is saved must open again.
#include "fuzzsupport.h"
#include "model/programfile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    CZNTProgram program = CZNTProgramFile::mfC_OpenContents(kal::fuzz::bytesOf(data, size));
    if (!program)
        return 0;
    const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    program = CZNTProgram();
    if (!CZNTProgramFile::mfC_OpenContents(saved)) {
        std::fprintf(stderr, "a program that opened was saved as a file it refuses\n");
        std::abort();
    }
    return 0;
}
