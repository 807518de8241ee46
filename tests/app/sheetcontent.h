#pragma once
// What the tests put on a program's sheets in the main window: user
// functions with their sheets' windows, and a commented block with a
// comment box beside it.
#include "app/appshell.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "model/comment.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"

#include <gtest/gtest.h>

// A user function with one bit input and output on sheet `wnd` at `at`,
// registered as `registeredAs` when that is given, and its sheet's window;
// its number.
inline int PutUserFunc(CZNTAppShell& shell, CFBDDoc& doc, QPoint at, int wnd = 0, const QByteArray& registeredAs = {})
{
    const int id = doc.mfi_CreateBlockItemsId('F', 0);
    const int number = id - CZNTUserFunc::kFirstUserFuncId;
    doc.mb_UFKindsFromLists = 0;
    const int height = CZNTUserFunc::mfi_IconHeightFor(1, 1);
    auto* uf = registeredAs.isEmpty() ? new CZNTUserFunc(at, number, 1, 0, 1, 0, height, &doc)
                                      : new CZNTUserFunc(at, number, 1, 0, 1, 0, registeredAs, height, &doc);
    uf->mf_SetId(id);
    uf->mf_SetWndId(wnd);
    doc.mf_AddBlockItem(id, uf);
    shell.mf_NewSubFbdWnd(number, 1, 0, 1, 0);
    return number;
}

// A delay commented `text` on sheet `wnd`, and a comment box there.
inline void FillSheet(CFBDDoc& doc, int wnd, const QByteArray& text)
{
    auto* delay = kal::testfakes::NewBlock<CZNTFuncDelay>(doc, QPoint(200, 150), wnd);
    ASSERT_TRUE(delay);
    delay->mf_SetComment(text);
    auto* note = new CZNTComment(DocRect(300, 220, 400, 260), &doc);
    note->mf_SetText(text + " note");
    note->mf_SetWndId(wnd);
    const int id = doc.mfi_CreateCommentListId();
    note->mf_SetId(id);
    doc.mfpC_GetFBDWindow(wnd)->mf_AddComment(id, note);
}
