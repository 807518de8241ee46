#pragma once
// The title block just above a sheet's frame: a box with a free multi-line
// title text and, on the main sheet, the program's title details. It is not
// moved or resized with the mouse; a double click edits it.
#include "model/shape.h"
#include "model/textwrap.h"
#include "model/titleinfo.h"

class QPainter;

// The title dialogs; the editors install the real ones.
class CZNTTitleDialogs {
public:
    virtual ~CZNTTitleDialogs() = default;
    // The title text dialog (with its details dialog); TRUE on OK with the
    // edited text and details. `detailsLocked` disables the Details button.
    virtual bool mfb_EditTitle(bool detailsLocked, QByteArray& text, CZNTTitleInfo& info) = 0;
};


class CZNTFbdTitleRect : public CZNTRect {
    KAL_DECLARE_SERIAL(CZNTFbdTitleRect)
public:
    static constexpr int kPrintMargin = 63;
    static constexpr int kMaxPrintFont = 26;

    CZNTFbdTitleRect();
    CZNTFbdTitleRect(const DocRect& rect, CZNTDoc* doc);

    // The sheet writes the title block without an object record.
    void Serialize(kal::platform::Archive& ar) override;

    unsigned IsA() const override { return 506; }
    void mf_Draw(ZNTPaintContext& dc) override;
    void OnLButtonDown(CZNTViewServices*, unsigned, const QPoint&) override {}
    void OnLButtonUp(CZNTViewServices*, unsigned, const QPoint&) override {}
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags) override;

    void mf_AlignWithBaseRect(const DocRect& rect);
    void mf_SetPrintWidth(int kind, int width);
    void mf_PrintTitle(QPainter* painter, int column, int columns, int width, int x, int y);
    CZNTTitleInfo mfC_GetTitleInfo() const { return mC_Info; }
    void mf_SetTitleInfo(const CZNTTitleInfo& info) { mC_Info = info; }
    QByteArray mfC_GetTitleText() const { return mC_Text; }
    void mf_SetTitleText(const QByteArray& text) { mC_Text = text; }
    int mfi_GetPrintWidth(int kind) const { return kind == 1 ? mi_FirstPrintWidth : mi_FurtherPrintWidth; }
    void mf_SetUserFuncWndId(int id) { mi_UserFuncWndId = id; }

    // The rows shown on screen and printed on one page column, for given
    // character widths and row heights.
    QList<QByteArray> mfC_ScreenRows(const ZNTCharWidth& width, int fontHeight, int lineStep) const;
    QList<QByteArray> mfC_PrintRows(int column, int columns, int width, const ZNTCharWidth& charWidth, int fontHeight,
                                    int lineStep) const;

private:
    QByteArray mC_Text;
    int mi_FurtherPrintWidth = 0;
    int mi_FirstPrintWidth = 0;
    CZNTTitleInfo mC_Info;
    int mi_UserFuncWndId = 0;
};
