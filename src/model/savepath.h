#pragma once
// Where and in which file format a program is written. Save As always asks
// (the current format, "Version V1.**", "Version V1.50" or all files); a
// plain Save onto an existing file keeps the format the file was read in.
// When the chosen earlier format cannot hold what the program contains, the
// user is asked and, on consent, the program is converted first. Every
// question and the main sheet's consent come before the first conversion,
// so a No leaves the program as it was.
#include <QString>

#include <functional>

class CFBDDoc;

namespace kal::model {

// The file types of the save dialog.
enum ZNTSaveType { SaveCurrent = 1, SaveV101 = 2, SaveV150 = 3, SaveAllFiles = 4 };

// The save dialog: the chosen path and type; an empty path when cancelled.
using ZNTSaveDialog = std::function<QString(ZNTSaveType& type)>;

// What to write under: the path; empty when the dialog was cancelled or the
// program is too large for an earlier format; a single blank when the user
// refused a conversion. `path` is the program's file, empty for a new one;
// `quiet` lets a plain Save onto that file go without the dialog.
QString GetSavePathName(CFBDDoc& fbd, const QString& path, bool quiet, const ZNTSaveDialog& dialog);

} // namespace kal::model
