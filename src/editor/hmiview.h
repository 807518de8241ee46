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
};
