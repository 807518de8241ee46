#pragma once
// The registered user functions as the user-function palette loads them
// from the library catalogue "UserFunc.inf" (section "Button Info"): which
// entries are present, the command id each one takes and the pictures it
// has, and the palette values that follow.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace kal::app {

struct ZNTUserFuncItem {
    int mi_Number = 0;        // N of the catalogue keys
    QByteArray mC_Name;       // as stored (code page 1251)
    QString mC_OffFile;       // picture files; empty for "NULL" or missing
    QString mC_OnFile;
    bool mb_Present = false;  // the name is usable and its ".ruf" exists
    quint16 mw_CommandId = 0; // palette command id (20501 ..)
};

struct ZNTUserFuncCatalog {
    std::vector<ZNTUserFuncItem> mC_Items; // every processed entry, in order
    int mi_Count = 0;        // "Button Count" (0 when missing)
    int mi_Processed = 0;    // entries of the series' loader
    int mi_Missing = 0;      // processed entries without their function
    int mi_PresentCount() const { return mi_Processed - mi_Missing; }
    // Present items in palette order (palette keys 1..n).
    std::vector<const ZNTUserFuncItem*> mfC_Present() const;
};

// Reads the catalogue for a controller series: the first series takes only
// entries whose "Controller Type" N is 0. Command ids count from the one
// after `lastTakenId` (the highest id of the program's user signals, 20500
// when it has none) over every processed entry, present or not, so a
// function button never takes a user signal's id.
ZNTUserFuncCatalog mfs_ReadUserFuncCatalog(const QString& userFuncDir, const QString& bitmapDir, int series,
                                           quint16 lastTakenId = 20500);

// First visible entry after a load: 0, or with `scrollToEnd` the start of the
// last page (n - 7, made even by rounding up), never below 0.
int mfi_UserFuncFirstAfterLoad(int presentCount, bool scrollToEnd);

} // namespace kal::app
