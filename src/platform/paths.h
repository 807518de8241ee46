#pragma once
// Folders of the program and the one helper that builds every path.
//
// The base folder is $KAL_HOME when set, else the user's data folder
// (~/.local/share/Morvik/Kaldor-Soft). Folder
// paths written with backslashes ("Library\UserFunc") become '/'-separated and
// lower case ("library/userfunc"); file names keep their case. A name that
// comes from a user or from a file is checked so it cannot leave its folder.
#include <QString>

namespace kal::platform {

QString baseDir();

// base folder + a relative folder path, separators and case normalised.
QString folderPath(QStringView relativeFolder);

QString userFuncDir(); // library/userfunc
QString bitmapDir();   // library/bitmap
QString imageDir();    // library/image
QString relDir();      // rel
QString progDir();     // prog

// Makes the base folder and library/{userfunc,bitmap,image}, rel and prog;
// false when one of them could not be made.
bool createStandardFolders();

// A file of the base folder itself ("Modem.ini"); empty when the name is unsafe.
QString baseFile(QStringView name);

// `folder` + `name`, where `name` may hold sub-folders (either separator) but
// no ".." step, no drive or root, no empty or control-character component.
// Empty when the name would leave the folder or is not a usable name.
QString pathInside(const QString& folder, QStringView name);

// A plain file name: one component, no separator, not "." or "..".
bool isPlainFileName(QStringView name);

// The file of `folder` named by a name a controller or a program file stores
// (code page 1251 bytes, kept as they are); empty when the name is not a
// plain file name, so nothing it names lies outside the folder.
QString storedNameFile(const QString& folder, const QByteArray& storedName);

} // namespace kal::platform
