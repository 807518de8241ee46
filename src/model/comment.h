#pragma once
// A free text box on an FBD sheet or on the schematic picture: a white box
// with its text wrapped inside, moved and resized with the mouse within the
// frame, edited in the comment dialog and stored with the program.
#include "model/shape.h"
#include "model/textwrap.h"

#include <QByteArray>

// The comment dialog; the editors install the real one.
class CZNTCommentDialog {
public:
    virtual ~CZNTCommentDialog() = default;
    // TRUE on OK with the entered text.
    virtual bool mfb_EditComment(QByteArray& text) = 0;
};


// What a view tells a dropped comment about its placing of a newly inserted
// object. A view without it is never placing.
class CZNTPlacingView {
public:
    virtual ~CZNTPlacingView() = default;
    virtual bool mfb_IsPlacingNewObject() const = 0;
    virtual bool mfb_IsPlacementMessageShown() const = 0;
    virtual void mf_SetPlacementMessageShown(bool shown) = 0;
};

class CZNTComment : public CZNTRect {
    KAL_DECLARE_SERIAL(CZNTComment)
public:
    CZNTComment();
    CZNTComment(const DocRect& rect, CZNTDoc* doc);

    void Serialize(kal::platform::Archive& ar) override;

    unsigned IsA() const override { return 508; }
    void mf_Draw(ZNTPaintContext& dc) override;
    void OnLButtonDown(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void mf_TestDevice() override {}
    void OnLButtonUp(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags) override;
    void OnMouseMove(CZNTViewServices* view, unsigned flags, const QPoint& point) override;
    bool mfb_IsOutOfBaseRect() const override;
    void mf_CancelMove(CZNTViewServices* view, ZNTObjectDrag& drag) override;

    QByteArray mfC_GetText() const { return mC_Text; }
    void mf_SetText(const QByteArray& text) { mC_Text = text; }
    bool mfb_GetMovedFlag() const { return mb_Moved != 0; }

    // The rows the box shows for given character widths and row heights.
    QList<QByteArray> mfC_Rows(const ZNTCharWidth& width, int fontHeight, int lineStep) const;

private:
    QByteArray mC_Text;
    mutable int mb_Moved = 0;
};
