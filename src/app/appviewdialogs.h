#pragma once
// The views' questions as the application asks them: the editor's own
// dialogs plus the grid spacing and the user icon dialogs of the main
// window, whose palettes follow the icons.
#include "editor/viewdialogs.h"

#include <memory>

class CMainFrame;
class CZNTIconPaletteUi;

class CZNTAppViewDialogs : public CZNTEditorViewDialogs {
public:
    explicit CZNTAppViewDialogs(CMainFrame* frame);
    ~CZNTAppViewDialogs() override;

    void mf_IconDialog(CZNTView* view, int command) override;
    bool mfb_AskGridSpacing(int& horz, int& vert) override;

private:
    CMainFrame* mp_Frame;
    std::unique_ptr<CZNTIconPaletteUi> mp_IconPaletteUi;
};
