#pragma once
// The main window's side of the icon dialogs: a new, changed or deleted
// user signal shows on its palette; a new function picture on the function
// and logic palettes.
#include "userfunc/usericonedit.h"

class CMainFrame;

class CZNTIconPaletteUi : public kal::userfunc::CZNTIconPaletteHost {
public:
    explicit CZNTIconPaletteUi(CMainFrame* frame) : mp_Frame(frame) {}

    void mf_AddSignalButton(int kind, quint16 id, const QByteArray& name) override;
    void mf_RebuildSignalPalettes() override;
    void mf_SetSignalButtonBitmap(const QByteArray& name, int kind, quint16 id) override;
    void mf_UpdatePaletteBitmaps() override;
    void mf_CancelPendingPalette() override;

private:
    CMainFrame* mp_Frame;
};
