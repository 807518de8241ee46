// The "Contents" stream of a program file, read as an opened program.
#include "appstate/zntapp.h"
#include "fuzzsupport.h"
#include "model/programfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kal::fuzz::Start();
    theApp().mi_TargetPLCType = 5;
    theApp().mi_ControllerSeries = 1;
    theApp().mi_FileVersion = 350;
    theApp().mi_AppVersion = 350;
    CZNTProgram program = CZNTProgramFile::mfC_OpenContents(kal::fuzz::bytesOf(data, size));
    if (program)
        (void)CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi); // what opens must save
    return 0;
}
