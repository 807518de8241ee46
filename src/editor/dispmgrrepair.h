#pragma once
// Repair of the display-manager table of programs written before display
// blocks were tied to their screens by the table alone: a display block
// whose screen is missing, is no control display, or has no row for it is
// taken out of the program together with the rows and cells that name it.
class CFBDDoc;

namespace kal::editor {

// TRUE when display blocks were removed.
bool mfb_RemoveInvalidDPs(CFBDDoc* doc);

} // namespace kal::editor
