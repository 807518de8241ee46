#pragma once
// A device's picture in a state as a sheet shows it. On screen a watched
// device also gets "OFF" or "ON" beside its picture, placed by the size the
// picture has on the sheet (a gate's is taller than a signal's, and its block
// number stands where a short picture's word would).
#include <QByteArray>
#include <QRect>

#include <limits>

class CZNTBlockItem;
class CZNTDoc;
class QPainter;

// How a picture meets the rectangle it is drawn for: from its top left at
// its own size, or stretched to fill the rectangle (a picture whose own size
// is not the rectangle's, such as a user function's square picture in its
// wider frame).
enum class PictureFit { OwnSize, Stretched };

// Draws the picture of `name` (a user picture of `program`'s, else a
// built-in one) at `picture`'s top left, the OFF picture on paper; FALSE when
// there is no picture. The word starts no higher than `wordFloor` (document
// units).
bool DrawStatePicture(const CZNTDoc* program, QPainter* painter, const QByteArray& name, const QRect& picture, int state, bool printing,
                      PictureFit fit = PictureFit::OwnSize, int wordFloor = std::numeric_limits<int>::min());

// Where the word of `item` may start at the highest: an output slot's label
// stands right of the signal in it, on the line the word would take, and the
// word goes under it; anywhere else the word keeps its own line.
int StateWordFloorOf(const CZNTBlockItem& item);
