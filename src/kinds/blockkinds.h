#pragma once
// One row per block kind: everything the program looks up by a block's type
// code. Adding a kind means its own files, one row here and one row in each
// subsystem table keyed by its type code (the simulator's factory, code
// generation); tests/kinds checks that they agree.
#include "kinds/typecodes.h"

#include <span>

// Whether a kind's current value can be changed from the editor's
// "current value" command, and from which views.
enum class CurrentValueCommand { None, FbdOnly, FbdAndSchematic };

struct BlockKind {
    int typeCode;
    const char* className;   // the stored class (archive name)
    char deviceLetter;       // 'B' blocks, 'F' user functions; 0: the signal's own letter
    const char* paletteName; // palette button and built-in icon name; nullptr when none
    int paletteCommand;      // the palette button's command id; 0 when none
    int helpContext;         // context help of the kind; -1 when none
    int firstSeriesDialog;   // parameter dialog ids; 0 when the kind has none
    int secondSeriesDialog;
    int defaultValueKind;    // value kind a word input takes from it first; 0: none
    bool secondSeries;       // a kind of the second series: the first series has no such block
    // A sheet pasted into a program of the first series keeps its blocks of
    // the kind. A block pasted or dropped on its own is refused there when
    // its kind is of the second series: SMR and CD, kept with a sheet, are.
    bool pastableOnFirstSeries;
    bool linkWordValues;     // its word values can be bound to word link points
    bool linkDevice;         // entered into the link-device table itself
    bool simObject;          // the simulator has an object of this kind
    CurrentValueCommand currentValue;
};

std::span<const BlockKind> BlockKinds();
// The row of a type code; nullptr for a code that is no block kind.
const BlockKind* FindBlockKind(int typeCode);
// The row whose palette button has this command id; nullptr when none.
const BlockKind* FindBlockKindByPaletteCommand(int command);
// Parameter dialog of a kind for the series (0 first, 1 second); 0 when none.
int BlockKindDialog(int typeCode, int series);
// Whether the type code is a block kind of the second series only: the
// first series' editor refuses such a block wherever it would enter a program.
bool IsSecondSeriesKind(int typeCode);
// Whether the type code is a block of the function palettes: no signal,
// user function or display-manager object.
bool IsFunctionBlockKind(int typeCode);
// Value kind a word input takes first from a block of this type; 0 when none.
int BlockKindDefaultValueKind(int typeCode);
