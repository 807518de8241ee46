#pragma once
// What the library operations and the registration dialog ask of the
// program's user-function blocks: their names, whether a name is taken, and
// the lists the registration dialog offers.
#include <QByteArray>
#include <QList>

class CFBDDoc;
class CZNTUFCatalogue;
class CZNTUserFunc;

namespace kal::userfunc {

// A user function's name: its icon name, or its comment when it is drawn
// as "GRAY BITMAP".
QByteArray mfC_UserFuncName(const CZNTUserFunc& block);
// "(F%02u)" and eleven blanks: the start of every list entry.
QByteArray mfC_UserFuncLabel(unsigned number);

bool mfb_HasUserFunc(const CFBDDoc& doc);
// Blocks registered or named whose name is exactly `name`.
int mfi_GetUserFuncNameCount(const CFBDDoc& doc, const QByteArray& name);
// A named block (icon name not "UserFunc") of device number `number`.
bool mfb_IsNamedUserFunc(const CFBDDoc& doc, int number);
// The block of a sheet number, or null.
CZNTUserFunc* mfpC_UserFuncOfSheet(const CFBDDoc& doc, int number);

struct ZNTUserFuncLists {
    QList<QByteArray> unnamed; // blocks still called "UserFunc"
    QList<QByteArray> named;   // "# " marks a block identical to its catalogue entry
    QList<QByteArray> choice;  // unnamed, then named
};
// Over the document's block map in map order.
ZNTUserFuncLists mfC_BuildUserFuncLists(const CFBDDoc& doc, const CZNTUFCatalogue& catalogue);

} // namespace kal::userfunc
