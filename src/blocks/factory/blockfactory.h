#pragma once
// The block factory behind the palettes: which object each palette id
// creates (signals, function blocks, gates, user functions and the user
// icons of the program-wide button map), the palette texts that tool tips
// and the status line show, and the controller series each id needs.
#include <QByteArray>
#include <QPoint>
#include <QString>

class CZNTDoc;
class CZNTDrawObj;

namespace kal::factory {

// The pin counts and height of a new user-function block.
struct ZNTUserFuncShape {
    int bitInputs = 0, wordInputs = 0, bitOutputs = 0, wordOutputs = 0, height = 0;
    QByteArray registeredName; // empty: a new, unnamed function
};

// A new object of the kind `paletteId` names, at `position` (top-left,
// document units), not yet in the document; NULL for ids nothing creates.
CZNTDrawObj* mfpC_CreatePaletteObject(int paletteId, QPoint position, unsigned letter, unsigned number, CZNTDoc* doc,
                                      const ZNTUserFuncShape& userFunc = {});
// TRUE when the factory has a creator for a built-in palette id.
bool mfb_HasCreator(int paletteId);
// Signal ids: TRUE for an input icon (20200..20241), an output icon, analog.
bool mfb_IsInputSignalId(int paletteId);
bool mfb_IsOutputSignalId(int paletteId);
// An id of `program`'s user signals counts only with the program.
bool mfb_IsAnalogSignalId(const CZNTDoc* program, int paletteId);
// Message id refusing `paletteId` on the controller (0: allowed).
unsigned mfui_SeriesRefusal(int paletteId, int series, int controllerType);
// The palette id whose object has this icon name; -1 for none.
int mfi_GetPaletteIdOfIcon(const QByteArray& iconName);
// The palette text of an id (tool tip, status line), a user signal's from
// `program` (none without one); empty for none.
QString mfC_GetPaletteText(const CZNTDoc* program, int id);
// The tool-tip form: a line break before the first "(", at most 63
// characters.
QString mfC_ToolTipText(const QString& paletteText);

} // namespace kal::factory
