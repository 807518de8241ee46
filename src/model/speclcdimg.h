#pragma once
// The LCD panel picture of the schematic: the controller's display as a
// frame of 4 rows of character cells (10 wide for the first controller
// series, 12 for the second) showing the text the monitoring reads. It is
// only moved, never resized. The file keeps the LCD area's own rectangle.
#include "model/shape.h"

#include <QByteArray>

#include <mutex>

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

    // The controller's LCD contents (its character codes); shown at the
    // next painting. Safe from the monitoring thread.
    void mf_SetLCDText(const QByteArray& controllerText);
    // The text as shown (the PC's code page).
    QByteArray mfC_GetLCDText() const;
    bool mfb_IsVisible() const { return mb_Visible.load() != 0; }
    const DocRect& mfC_GetSavedRect() const { return mC_SavedRect; }

    // Columns of a row: 10 for the first controller series, 12 for the second.
    static int mfi_Columns();

    int mi_Background = 1;
    int mb_NavigationOff = 1;
    int mb_KeySent = 0;
    DocRect mC_SavedRect;
    DocRect mC_KeyStripRect;
    int mi_StartCDP = 0;
    int mi_CurrentCDP = 0;
    int mi_StartLoaded = 0;

private:
    void mf_DrawCells(QPainter* p, const QByteArray& text) const;

    mutable std::mutex mC_TextLock;
    QByteArray mC_Text;
    std::atomic<int> mb_Visible{0};
};
