#pragma once
// Why a program file could not be opened or written, each cause with its own
// message that names the file.
#include <QString>

namespace kal::model {

// String ids of the file messages.
inline constexpr unsigned kFileNotFound = 61712;
inline constexpr unsigned kFileIsFolder = 61714;
inline constexpr unsigned kFileNotReadable = 61715;
inline constexpr unsigned kFileDamaged = 61716;
inline constexpr unsigned kFolderNotWritable = 61717;
inline constexpr unsigned kFolderNotFound = 61718;
inline constexpr unsigned kFileNotWritten = 61719;

// The error box of `id` for the file `path`: its "%1" becomes the file name;
// a text without "%1" gets the file name as its first line.
void ShowFileError(unsigned id, const QString& path);
// A file that could not be opened: missing, a folder, unreadable, or (when
// none of these) damaged.
unsigned mfui_OpenFailureOf(const QString& path);
void ShowOpenFailure(const QString& path);
// A file that could not be written: its folder is missing or not writable,
// the file itself is write-protected, or the writing failed.
unsigned mfui_SaveFailureOf(const QString& path);
void ShowSaveFailure(const QString& path);

} // namespace kal::model
