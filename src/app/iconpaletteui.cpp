#include "app/iconpaletteui.h"

#include "app/mainframe.h"
#include "editor/editstate.h"
#include "model/doc.h"
#include "platform/codepage.h"

#include <algorithm>

namespace {

// A signal page shows 12 buttons in rows of two; this many less than the
// count is where a page ending on the last button starts.
constexpr int kVisibleLess = 11;

ZNTPaletteBar barOf(int kind)
{
    return kind == 0 ? ZNTPaletteBar::Input : ZNTPaletteBar::Output;
}

} // namespace

void CZNTIconPaletteUi::mf_AddSignalButton(int kind, quint16 id, const QByteArray& name)
{
    const ZNTPaletteBar bar = barOf(kind);
    CZNTPaletteRanges& ranges = mp_Frame->mfr_PaletteRanges();
    int& first = kind == 0 ? ranges.mi_InputBarFirst : ranges.mi_OutputBarFirst;
    int& count = kind == 0 ? ranges.mi_InputBarLast : ranges.mi_OutputBarLast;
    mp_Frame->mf_DestroyVisibleButtons(bar);
    ++count;
    mp_Frame->mf_AppendUserSigButton(kind, id, kal::platform::fromCp1251(name));
    // The page moves to the end, starting on a row, so the new button shows.
    first = std::max(0, (count - kVisibleLess) % 2 == 0 ? count - kVisibleLess : count - kVisibleLess + 1);
    if (kind == 0)
        mp_Frame->mf_ShowInputPalette();
    else
        mp_Frame->mf_ShowOutputPalette();
    mp_Frame->mf_ShowPalettePage(bar);
}

void CZNTIconPaletteUi::mf_RebuildSignalPalettes()
{
    CZNTPaletteRanges& ranges = mp_Frame->mfr_PaletteRanges();
    const int inputFirst = ranges.mi_InputBarFirst, outputFirst = ranges.mi_OutputBarFirst;
    mp_Frame->mf_CreateSignalPalettes();
    ranges.mfi_ResetInputBarRange(mp_Frame->mfi_PaletteSeries());
    ranges.mfi_ResetOutputBarRange(mp_Frame->mfi_PaletteSeries());
    if (CZNTDoc* doc = mp_Frame->mfpC_PaletteDocument())
        doc->mf_RebuildUserSigButtons();
    // Each page stays where it was unless that is now past its end.
    auto keep = [](int old, int count) {
        int first = old;
        while (first > 0 && first - count + kVisibleLess > 1)
            first -= 2;
        return std::max(0, first);
    };
    ranges.mi_InputBarFirst = keep(inputFirst, ranges.mi_InputBarLast);
    ranges.mi_OutputBarFirst = keep(outputFirst, ranges.mi_OutputBarLast);
    const ZNTPaletteBar visible = mp_Frame->mfe_GetVisibleBar();
    for (ZNTPaletteBar bar : {ZNTPaletteBar::Input, ZNTPaletteBar::Output}) {
        mp_Frame->mf_DestroyVisibleButtons(bar);
        if (bar == visible)
            bar == ZNTPaletteBar::Input ? mp_Frame->mf_ShowInputPalette() : mp_Frame->mf_ShowOutputPalette();
        mp_Frame->mf_ShowPalettePage(bar);
    }
}

void CZNTIconPaletteUi::mf_SetSignalButtonBitmap(const QByteArray&, int kind, quint16)
{
    // The page draws every user button from its icon, so showing it again
    // shows the new picture.
    if (mp_Frame->mfe_GetVisibleBar() == barOf(kind))
        mp_Frame->mf_ShowPalettePage(barOf(kind));
}

void CZNTIconPaletteUi::mf_UpdatePaletteBitmaps()
{
    mp_Frame->mf_UpdatePaletteBitmaps();
}

void CZNTIconPaletteUi::mf_CancelPendingPalette()
{
    if (CZNTEditState* state = mp_Frame->mfp_EditState())
        state->mf_Disarm();
}
