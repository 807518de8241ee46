#pragma once
// The LCD panel picture of the schematic: the controller's display as a
// frame of 4 rows of character cells (10 wide for the first controller
// series, 12 for the second) showing the text the monitoring reads. It is
// only moved, never resized. The file keeps the LCD area's own rectangle.
#include "model/shape.h"

#include <QByteArray>
#include <QFont>

#include <atomic>
#include <mutex>

class CFBDDoc;
class CZNTControlDisplay;

class CZNTSpecLCDImg : public CZNTShape {
    KAL_DECLARE_SERIAL(CZNTSpecLCDImg)
public:
    static constexpr int kWidth1 = 190;
    static constexpr int kWidth2 = 226;
    static constexpr int kHeight = 82;

    CZNTSpecLCDImg() = default;
    // Pen 5 wide, light grey; the LCD area from the rectangle's top-left.
    CZNTSpecLCDImg(const DocRect& rect, CZNTDoc* doc, int background);

    void Serialize(kal::platform::Archive& ar) override;
    unsigned IsA() const override { return 507; }
    void mf_Draw(ZNTPaintContext& dc) override;
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;

    // The controller's LCD contents (its character codes); shown at the
    // next painting. Safe from the monitoring thread.
    void mf_SetLCDText(const QByteArray& controllerText);
    // The text as shown (the PC's code page).
    QByteArray mfC_GetLCDText() const;
    bool mfb_IsVisible() const { return mb_Visible.load() != 0; }
    const DocRect& mfC_GetSavedRect() const { return mC_SavedRect; }

    // Columns of a row: 10 for the first controller series, 12 for the second.
    int mfi_Columns() const { return mfi_Series() == 1 ? 12 : 10; }
    int mfi_LcdWidth() const { return mfi_Series() == 1 ? kWidth2 : kWidth1; }
    // The LCD area as shown: the saved rectangle as wide as the series'
    // LCD. A file may keep another width; it is shown, not put right.
    DocRect mfC_LcdArea() const;
    // Green while the light is off (the flag 1), yellow while it is on.
    unsigned mfui_BackgroundColor() const { return mi_Background == 1 ? 0x00FF00u : 0x00FFFFu; }
    // The LCD's font: one face for the Cyrillic code page, one for others.
    static const QFont& mfC_LcdFont();

    // ---- while a program runs
    // Presses panel key `n` (1 OK, 2 ESC, 3 +, 4 -, 5 up, 6 down, 7 right,
    // 8 left) as a click on the key strip does; only while simulating.
    void mf_PressKey(int n);
    // The key action of panel key `n`: the key reaches the controller, and
    // while simulating the shown screen follows the key.
    void mf_OnKey(int n);
    // Navigation by input In (1..8) of the shown screen.
    void mf_GoToCDPByInput(int n);
    // Shows the start screen on the simulated LCD.
    void mf_LoadStartCDP();
    void mf_SendKey(int n);
    void mf_SendKeyToFBD(int n);
    // A signal of the program was forced to `state` by a click: N04 turns the
    // navigation on and off, inputs and key signals navigate.
    static void mf_OnSignalForced(CZNTDoc* doc, unsigned letter, unsigned number, int state);
    // After monitoring: the LCD area alone, an empty text, the start screen
    // to be loaded again.
    void mf_Reset();
    // TRUE while the key strip is shown.
    bool mfb_ShowsKeyStrip() const { return mC_KeyStripRect.Width() > 0; }

    int mi_Background = 1;
    int mb_NavigationOff = 1;
    int mb_KeySent = 0;
    DocRect mC_SavedRect;
    DocRect mC_KeyStripRect;
    int mi_StartCDP = 0;
    int mi_CurrentCDP = 0;
    int mi_StartLoaded = 0;

private:
    // The LCD area follows the picture wherever it was moved (arrow keys,
    // undo, alignment move only the position).
    void mf_FollowPosition();
    void mf_DrawCells(QPainter* p, const QColor& fill, const QByteArray& text) const;
    CFBDDoc* mfpC_Fbd() const;
    // The control displays of the program and the first screen.
    int mfi_CountScreens(int& firstCDP) const;
    // Running a second-series program: the start screen and the key strip.
    void mf_UpdateNavigation(QPainter* p);
    // One navigation step by key code `code` from the shown screen.
    void mf_Navigate(int code);
    void mf_Publish(const CZNTControlDisplay* cd) const;

    mutable std::mutex mC_TextLock;
    QByteArray mC_Text;
    std::atomic<int> mb_Visible{0};
};
