#pragma once
// The state a user function shows while the program runs: ON while a block
// that one of its outputs leads to shows ON. The way from an output goes on
// into the sheets of the functions it meets and out of a sheet through the
// enclosing function's pin.
class CFBDDoc;
class CZNTUserFunc;

// TRUE when a block reached from any output of `function` shows ON.
bool UserFuncDrivesOn(const CFBDDoc& doc, const CZNTUserFunc& function);
