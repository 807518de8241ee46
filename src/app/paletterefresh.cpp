// Rebuilding the palettes for the controller series the program now has:
// the signal palettes with the program's own user signals after the
// built-in ones, the logic and function pages and their pictures, and the
// selector the user had pressed pressed again.
#include "appstate/commandids.h"
#include "app/mainframe.h"
#include "model/doc.h"

#include <QToolButton>

namespace cmd = kal::app::cmd;

void CMainFrame::mf_RefreshPalettes()
{
    int pressed = 0;
    for (int id : {cmd::SelectIn, cmd::SelectOut, cmd::SelectFunc, cmd::SelectLogic, cmd::SelectUser})
        if (QToolButton* b = mfpC_SelectorButton(id); b && b->isChecked()) {
            pressed = id;
            break;
        }

    const int series = mfi_PaletteSeries();
    mC_PaletteRanges.mfi_ResetInputBarRange(series);
    mC_PaletteRanges.mfi_ResetOutputBarRange(series);
    mf_CreateSignalPalettes();
    mf_CreateLogicPaletteButtons();
    if (mp_PaletteDoc) {
        mp_PaletteDoc->mf_RebuildUserSigButtons();
        mp_PaletteDoc->mf_InitInputBarScroller();
        mp_PaletteDoc->mf_InitOutputBarScroller();
    }

    mC_PaletteRanges.mfi_ResetFuncBarRange(series);
    mf_FillFuncPage();
    if (mp_PaletteDoc)
        mp_PaletteDoc->mf_InitFuncBarScroller();
    mf_UpdatePaletteBitmaps();

    switch (pressed) {
    case cmd::SelectOut: mf_ShowOutputPalette(); break;
    case cmd::SelectFunc: mf_ShowFuncPalette(); break;
    case cmd::SelectLogic: mf_ShowLogicPalette(); break;
    case cmd::SelectUser: mf_ShowUserFuncPalette(); break;
    case cmd::SelectIn: mf_ShowInputPalette(); break;
    default: break;
    }
}
