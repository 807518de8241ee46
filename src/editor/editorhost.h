#pragma once
// What the editing views ask of the main window: the zoom box, the main
// window's text and the palette column. The main window implements it; a
// view reaches it through its program's services.
#include <QString>

// The user-function bar's new-function tool, as mf_SetUserFuncBarButton names it.
inline constexpr int kNewUserFuncButton = 8448;

class CZNTEditorHost {
public:
    virtual ~CZNTEditorHost() = default;
    virtual void mf_SelectZoomBox(int index) = 0;
    virtual int mfi_GetZoomBoxSelection() const = 0;
    virtual void mf_SetMainWindowText(const QString& text) = 0;
    virtual void mf_EnablePaletteBars(bool enable) = 0;
    // The selection or the tool changed: menus and toolbars follow.
    virtual void mf_RefreshCommandStates() {}
    // A command chosen in a view's own menu, routed like the main menu's.
    virtual void mf_RunCommand(int id) {}
    // A block chosen from a menu: no palette button stays pressed.
    virtual void mf_ReleasePaletteButtons() {}
    // A new user function's sub-sheet n with its pins, and its window.
    virtual void mf_NewSubFbdWnd(int n, int bitInputs, int wordInputs, int bitOutputs, int wordOutputs) {}
    // User-function bar: button 8447 ("Reg") or 8448 (new) shown pressed or released.
    virtual void mf_SetUserFuncBarButton(int id, bool pressed) {}
    // The new-user-function tool shows the input palette.
    virtual void mf_ShowInputPaletteForUserFunc() {}
    virtual bool mfb_IsUserFuncPaletteShown() const { return false; }
    // The function and logic palettes take the pictures of the icon set.
    virtual void mf_UpdatePaletteBitmaps() {}
};
