/*
 * Turns a failed open or save into one error box that names the file. The probes run after the
 * failure and look at the disk as it is then, returning the first cause that holds; a file that
 * passes them all is reported as damaged or not written.
 */
#include "model/filemessages.h"

#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>

namespace kal::model {

void ShowFileError(unsigned id, const QString& path)
{
    using namespace kal::platform;
    const QString name = QDir::toNativeSeparators(path);
    if (LoadString(id).contains(QLatin1String("%1")))
        ShowMessage(id, MessageIcon::Error, MessageButtons::Ok, name);
    else
        ShowMessageAbout(id, name, MessageIcon::Error);
}

unsigned mfui_OpenFailureOf(const QString& path)
{
    const QFileInfo info(path);
    // The order matters: a missing file is also unreadable, and a readable folder would otherwise
    // end up as damaged.
    if (!info.exists())
        return kFileNotFound;
    if (info.isDir())
        return kFileIsFolder;
    if (!info.isReadable())
        return kFileNotReadable;
    return kFileDamaged;
}

void ShowOpenFailure(const QString& path)
{
    ShowFileError(mfui_OpenFailureOf(path), path);
}

unsigned mfui_SaveFailureOf(const QString& path)
{
    const QFileInfo info(path);
    // The directory part of the absolute path, so a relative name is checked against the current
    // directory.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return kFolderNotFound;
    if (info.isDir())
        return kFileIsFolder;
    // The file is written beside the target and renamed over it, so the
    // folder must be writable even when the file itself is.
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
        return kFolderNotWritable;
    return kFileNotWritten;
}

void ShowSaveFailure(const QString& path)
{
    ShowFileError(mfui_SaveFailureOf(path), path);
}

} // namespace kal::model
