#pragma once
// The data a program keeps beside the contents of its documents: the
// counters its new blocks, user functions and signal objects take their ids
// from, and its summer-time rule. Each program holds its own, so reading or
// making another program (a scratch document among them) leaves it alone.
#include "model/summertime.h"

struct CZNTProgramData {
    int mi_NextBlockId = 1;
    int mi_NextUserFuncId = 9900;
    int mi_NextObjectId = 12000;
    // Set once the numbers ran out: free ones are then searched for.
    int mb_SearchBlockIds = 0;
    int mb_SearchObjectIds = 0;
    CZNTSummerTime mC_SummerTime;
};
