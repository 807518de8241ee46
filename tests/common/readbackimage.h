#pragma once
// A random program written as a controller's code image and read back as
// Read from Controller builds it without its stored copy: its blocks placed
// and its wires laid by the program. For the drawing tests and the
// read-back benchmark.
#include "model/grid.h"
#include "model/programfile.h"

#include <QString>

#include <cstdint>
#include <vector>

class CZNTPLCReader;
struct CZNTServices;

namespace kal::testfakes {

struct CodeImage {
    int type = 0;
    std::vector<std::uint8_t> header, code;
};

// The services a program read back needs: the readers of decoded values,
// the wizard's apply step, and a code size every program fits.
CZNTServices* ReadBackServices();
// A random program of `blocks` blocks of the controller type, made from
// `seed` on `grid`, as its code image; FALSE when code generation refused it.
bool WriteImage(int type, int blocks, unsigned seed, CodeImage& image, const CZNTGrid& grid = {});
// The image of a program read out of a controller, kept in a file: the
// controller type, then the header and the code as the controller holds
// them (the code's zeros at its end left off). FALSE when the file cannot
// be read or holds no such image.
bool ReadImageFile(const QString& path, CodeImage& image);
// The program of the image, decoded and built into a new program placed on
// `grid`; none when a block could not be made. `reader` keeps what it decoded.
CZNTProgram ReadBack(CZNTPLCReader& reader, const CodeImage& image, const CZNTGrid& grid = {});
// TRUE when the program is the one the image holds, as Verify compares it.
bool SameAsImage(CFBDDoc& doc, const CodeImage& image);

} // namespace kal::testfakes
