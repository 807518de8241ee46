#pragma once
// The numbers a program hands out next to its blocks, user functions and
// signal objects, as one value: an edit given up before it ended gives
// back what it took by putting them back.
struct ZNTNextIds {
    int block = 1;
    int userFunc = 9900;
    int object = 12000;
    int searchBlocks = 0;
    int searchObjects = 0;
};
