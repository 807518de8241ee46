#pragma once
// Random valid programs of the open controller type, made through the
// program's own model as a user could draw them: blocks of every kind the
// series has (display blocks among them), made by the palette's factory;
// every input slot holding a signal (bit signals, and analog inputs with
// word signals where the controller takes them), bit signals wired only to
// bit pins and word signals to word pins, markers that feed several blocks,
// and most output slots driven. The same seed gives the same program.
#include <random>

class CFBDDoc;

namespace kal::testfakes {

// Fills the main sheet of `doc`, a new program of the open controller type,
// with `blocks` blocks and their wires.
void BuildRandomProgram(CFBDDoc& doc, std::mt19937& random, int blocks);

} // namespace kal::testfakes
