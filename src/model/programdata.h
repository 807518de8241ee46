#pragma once
// The data a program keeps beside the contents of its documents: the
// counters its new blocks, user functions and signal objects take their ids
// from, its summer-time rule and the versions of its file. Each program holds its own, so reading or
// making another program (a scratch document among them) leaves it alone.
#include "model/summertime.h"
#include "platform/archiveformat.h"

struct CZNTProgramData {
    int mi_NextBlockId = 1;
    int mi_NextUserFuncId = 9900;
    int mi_NextObjectId = 12000;
    // Set once the numbers ran out: free ones are then searched for.
    int mb_SearchBlockIds = 0;
    int mb_SearchObjectIds = 0;
    CZNTSummerTime mC_SummerTime;
    // The versions of the program's file as it was read or last written: its
    // format's and its writer's. A new program has the current ones.
    int mi_FileVersion = 350;
    int mi_AppVersion = 350;

    // What a stream the program writes or takes in outside its file (a
    // clipboard, a record copied through its bytes) starts from.
    kal::platform::ArchiveFormat mfo_Format() const { return {mi_FileVersion, mi_AppVersion, false}; }
};
