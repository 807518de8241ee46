#include "app/userfunccatalog.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "userfunc/catalogue.h"

#include <QFileInfo>
#include <algorithm>

namespace kal::app {

using namespace kal::platform;

namespace {

// The picture file of an entry's state, or empty for "NULL", a missing file
// or a name that would leave the bitmap folder.
QString pictureFile(const QString& bitmapDir, const QByteArray& value, const QString& name, const char* suffix)
{
    if (value == "NULL" || name.isEmpty())
        return {};
    const QString path = pathInside(bitmapDir, QString(name + QLatin1String(suffix)));
    return (!path.isEmpty() && QFileInfo(path).isFile()) ? path : QString();
}

} // namespace

std::vector<const ZNTUserFuncItem*> ZNTUserFuncCatalog::mfC_Present() const
{
    std::vector<const ZNTUserFuncItem*> out;
    for (const ZNTUserFuncItem& item : mC_Items)
        if (item.mb_Present)
            out.push_back(&item);
    return out;
}

ZNTUserFuncCatalog mfs_ReadUserFuncCatalog(const QString& userFuncDir, const QString& bitmapDir, int series,
                                           quint16 lastTakenId)
{
    ZNTUserFuncCatalog cat;
    const CZNTUFCatalogue file(CZNTUFCatalogue::Library, userFuncDir);
    // Every entry uses up a command id after the last one taken; a count
    // beyond the id range is a damaged catalogue and is cut to what the ids
    // can number.
    cat.mi_Count = std::clamp(file.mfi_GetCount(), 0, 0xFFFF - int(lastTakenId));
    quint16 commandId = lastTakenId;
    for (int n = 1; n <= cat.mi_Count; ++n) {
        if (series == 0 && file.mfi_GetInt("Controller Type", n, 0) != 0)
            continue;
        ZNTUserFuncItem item;
        item.mi_Number = n;
        item.mC_Name = file.mfC_GetName(n);
        const QString name = fromCp1251(item.mC_Name);
        // A name that is not a plain file name counts as a missing function.
        const QString ruf = CZNTUFCatalogue::mfs_RufFile(userFuncDir, item.mC_Name);
        item.mb_Present = !ruf.isEmpty() && QFileInfo(ruf).isFile();
        item.mC_OffFile = pictureFile(bitmapDir, file.mfC_GetValue("BitmapOff", n), name, "_OFF.bmp");
        item.mC_OnFile = pictureFile(bitmapDir, file.mfC_GetValue("BitmapOn", n), name, "_ON.bmp");
        item.mw_CommandId = ++commandId;
        ++cat.mi_Processed;
        if (!item.mb_Present)
            ++cat.mi_Missing;
        cat.mC_Items.push_back(item);
    }
    return cat;
}

int mfi_UserFuncFirstAfterLoad(int presentCount, bool scrollToEnd)
{
    if (!scrollToEnd)
        return 0;
    int first = presentCount - 7;
    if (first > 0 && first % 2 != 0)
        ++first;
    return std::max(0, first);
}

} // namespace kal::app
