#pragma once
// Control displays and the display blocks of their screens, put straight
// into a program's block map and display-manager table.
#include "blocks/display/display.h"
#include "model/controldisplay.h"
#include "model/dispmanagertable.h"
#include "model/fbddoc.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

inline QByteArray cp(const char* utf8)
{
    return kal::platform::toCp1251(QString::fromUtf8(utf8));
}

// Screen `cdp` whose first entry leads by `key` to `target`; a new row of
// the table.
inline CZNTControlDisplay* AddScreen(CFBDDoc* fbd, int cdp, const char* key, QByteArray target)
{
    auto* cd = new CZNTControlDisplay(QPoint(0, 0), unsigned(cdp), fbd);
    cd->mf_SetId(cdp);
    cd->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    cd->mf_SetKeysAndTargets({cp(key), cp("Никакой"), cp("Никакой"), cp("Никакой")},
                             {target, QByteArray(), QByteArray(), QByteArray()});
    EXPECT_TRUE(fbd->mf_AddBlockItem(cdp, cd));
    ZNTDispManagerRow row;
    row.mi_Used = 1;
    row.mi_CDPNum = cdp;
    fbd->mf_GetDispManagerTable().mC_Rows.push_back(row);
    return cd;
}

// Display block `number` showing `text` at the top left of screen `cdp`,
// in the first free cell of that screen's row.
inline CZNTFuncDisplay* AddScreenText(CFBDDoc* fbd, int number, int cdp, const QByteArray& text)
{
    auto* block = new CZNTFuncDisplay(QPoint(0, 0), unsigned(number), fbd, unsigned(cdp));
    block->mf_SetId(number);
    block->mf_SetTextDisplayParams(0, 1, 1, unsigned(text.size()), unsigned(text.size()), text, 0, 0, 0, 0, 1, false);
    EXPECT_TRUE(fbd->mf_AddBlockItem(number, block));
    for (ZNTDispManagerRow& row : fbd->mf_GetDispManagerTable().mC_Rows)
        if (row.mi_CDPNum == cdp)
            for (ZNTDispManagerCell& cell : row.mC_Cells)
                if (!cell.mi_Used) {
                    cell = ZNTDispManagerCell{1, number, 0};
                    return block;
                }
    return block;
}
