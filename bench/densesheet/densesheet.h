#pragma once
// A dense one-sheet program for measuring the paint of a sheet: 200 gates
// with their pictures and comments shown, each of their four inputs wired
// from the output of another gate (one wire per output pin, the others
// branching off it) and a few wires of other thicknesses; the whole sheet is
// 2135 x 1467 pixels at 100 %.
#include "model/programfile.h"

#include <QSize>

struct DenseSheetSize {
    int blocks = 0;
    int wires = 0;
};

// Sets the application to a second-series controller and builds the program.
CZNTProgram makeDenseSheetProgram();
DenseSheetSize sizeOf(const CZNTProgram& program);
// The image the main sheet is painted on at 100 %.
QSize denseSheetPixels(const CZNTProgram& program);
