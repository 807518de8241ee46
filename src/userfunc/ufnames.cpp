/*
 * Answers questions about a document's user-function blocks by walking its block map afresh on
 * each call, so nothing here can go stale. One shared helper picks out the blocks and the queries
 * differ in the test they apply to them. The list builder also needs the catalogue and the block's
 * sheet window to decide which entries it marks.
 */
#include "userfunc/ufnames.h"

#include "kinds/typecodes.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"
#include "userfunc/catalogue.h"

namespace kal::userfunc {

namespace {

constexpr QByteArrayView kUnnamed = "UserFunc";

// The walk has no early exit, so a caller that wants one answer keeps it in a captured variable.
template <class Fn>
void forEachUserFunc(const CFBDDoc& doc, Fn fn)
{
    for (const auto& e : *doc.mf_GetBlockItemsMap())
        if (e.value && e.value->IsA() == TypeCode::UserFunc)
            if (auto* uf = dynamic_cast<CZNTUserFunc*>(e.value))
                fn(*uf);
}

} // namespace

QByteArray mfC_UserFuncName(const CZNTUserFunc& block)
{
    const QByteArray icon = block.mfC_GetIconName();
    return icon == "GRAY BITMAP" ? block.mfC_GetComment() : icon;
}

// Two digits are a minimum, not a limit: 7 gives "(F07)" and 123 gives "(F123)".
QByteArray mfC_UserFuncLabel(unsigned number)
{
    return QByteArray("(F") + QByteArray::number(number).rightJustified(2, '0') + QByteArray(")") + QByteArray(11, ' ');
}

bool mfb_HasUserFunc(const CFBDDoc& doc)
{
    bool any = false;
    forEachUserFunc(doc, [&](const CZNTUserFunc&) { any = true; });
    return any;
}

int mfi_GetUserFuncNameCount(const CFBDDoc& doc, const QByteArray& name)
{
    int count = 0;
    forEachUserFunc(doc, [&](const CZNTUserFunc& uf) {
        if ((uf.mfb_IsRegdFunc() || uf.mfC_GetIconName() != kUnnamed) && mfC_UserFuncName(uf) == name)
            ++count;
    });
    return count;
}

bool mfb_IsNamedUserFunc(const CFBDDoc& doc, int number)
{
    bool named = false;
    forEachUserFunc(doc, [&](const CZNTUserFunc& uf) {
        if (uf.mfC_GetIconName() != kUnnamed && int(uf.mfui_GetDeviceNo()) == number)
            named = true;
    });
    return named;
}

CZNTUserFunc* mfpC_UserFuncOfSheet(const CFBDDoc& doc, int number)
{
    CZNTUserFunc* found = nullptr;
    forEachUserFunc(doc, [&](const CZNTUserFunc& uf) {
        // The first match in map order wins.
        if (!found && int(uf.mfui_GetDeviceNo()) == number)
            found = const_cast<CZNTUserFunc*>(&uf);
    });
    return found;
}

ZNTUserFuncLists mfC_BuildUserFuncLists(const CFBDDoc& doc, const CZNTUFCatalogue& catalogue)
{
    ZNTUserFuncLists lists;
    forEachUserFunc(doc, [&](const CZNTUserFunc& uf) {
        if (uf.mfC_GetIconName() == kUnnamed)
            lists.unnamed.append(mfC_UserFuncLabel(uf.mfui_GetDeviceNo()));
    });
    forEachUserFunc(doc, [&](const CZNTUserFunc& uf) {
        // A registered block whose icon name is still "UserFunc" passes this test too, so it
        // stands in both lists and twice in the choice.
        if (!uf.mfb_IsRegdFunc() && uf.mfC_GetIconName() == kUnnamed)
            return;
        const QByteArray w = mfC_UserFuncLabel(uf.mfui_GetDeviceNo());
        const QByteArray name = mfC_UserFuncName(uf);
        const int k = catalogue.mfi_GetIndex(name);
        const CFBDWnd* sheet = doc.mfpC_GetFBDWindow(int(uf.mfui_GetDeviceNo()));
        // Index 0 means no entry. The mark also needs an open sheet window whose name equals the
        // entry's "Button Time" value.
        const bool marked = k > 0 && catalogue.mfC_GetName(k) == name && sheet
            && sheet->mfC_GetWndName() == catalogue.mfC_GetValue("Button Time", k);
        lists.named.append((marked ? QByteArray("# ") : QByteArray()) + w + name);
    });
    lists.choice = lists.unnamed + lists.named;
    return lists;
}

} // namespace kal::userfunc
