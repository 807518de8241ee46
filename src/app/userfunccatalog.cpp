#include "app/userfunccatalog.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/profile.h"

#include <QFileInfo>
#include <algorithm>

namespace kal::app {

using namespace kal::platform;

namespace {

constexpr QByteArrayView kSection = "Button Info";

QByteArray key(const char* stem, int n)
{
    return QByteArray(stem) + QByteArray::number(n);
}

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

ZNTUserFuncCatalog mfs_ReadUserFuncCatalog(const QString& userFuncDir, const QString& bitmapDir, int series)
{
    ZNTUserFuncCatalog cat;
    const QString file = userFuncDir + QStringLiteral("/UserFunc.inf");
    // Every entry uses up a command id after 20500; a count beyond the id
    // range is a damaged catalogue and is cut to what the ids can number.
    constexpr quint16 kFirstCommandId = 20500;
    cat.mi_Count = std::clamp(ReadProfileInt(file, kSection, "Button Count", 0), 0, 0xFFFF - kFirstCommandId);
    quint16 commandId = kFirstCommandId;
    for (int n = 1; n <= cat.mi_Count; ++n) {
        if (series == 0 && ReadProfileInt(file, kSection, key("Controller Type", n), 0) != 0)
            continue;
        ZNTUserFuncItem item;
        item.mi_Number = n;
        item.mC_Name = ReadProfileString(file, kSection, key("Button", n), "", 100);
        const QString name = fromCp1251(item.mC_Name);
        // A name from the file names files of the library; one that would
        // leave its folder counts as a missing function.
        const QString ruf = name.isEmpty() ? QString() : pathInside(userFuncDir, QString(name + QStringLiteral(".ruf")));
        item.mb_Present = !ruf.isEmpty() && QFileInfo(ruf).isFile();
        item.mC_OffFile = pictureFile(bitmapDir, ReadProfileString(file, kSection, key("BitmapOff", n), "", 260), name, "_OFF.bmp");
        item.mC_OnFile = pictureFile(bitmapDir, ReadProfileString(file, kSection, key("BitmapOn", n), "", 260), name, "_ON.bmp");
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
