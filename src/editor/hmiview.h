#pragma once
// The view of the schematic picture: its base rectangle and the items on it
// (the editing tools come with the schematic editor).
#include "editor/zntview.h"

class CHMIDoc;

class CHMIView : public CZNTView {
    Q_OBJECT
public:
    explicit CHMIView(CHMIDoc* doc, QWidget* parent = nullptr);

    unsigned IsA() const override { return 202; }
    int mfi_GetCurWndId() const override { return -1; }
    CHMIDoc* mfpC_GetHmiDoc() const;

    void OnInitialUpdate() override;
    void mf_FitScrollToBase() override;

protected:
    void OnDraw(QPainter& painter, const DocRect& docClip) override;
    // The base rectangle gets the mouse first: on its resize zones the
    // user drags the sheet's size.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A double click opens the dialog of the item under it; while running
    // a signal is forced instead.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPoint mfC_DocPoint(const QMouseEvent* event) const;
};
