#pragma once
// The editing view of one FBD sheet (the main sheet or a sub-sheet): the
// sheet binding, its scroll sizes and the drawing of the sheet in its fixed
// order: base rectangle, title block, display-manager button, I/O slots,
// grid dots, comments, blocks and signals, wires.
#include "editor/zntview.h"

class CFBDWnd;
class CZNTFbdHost;

class CFBDView : public CZNTView {
    Q_OBJECT
public:
    // `doc` is the program's FBD document (a document that is an FBD host).
    CFBDView(CZNTDoc* doc, int wndId, QWidget* parent = nullptr);
    ~CFBDView() override;

    unsigned IsA() const override { return 201; }
    int mfi_GetCurWndId() const override { return mi_CurWndId; }
    CZNTFbdHost* mfpC_GetFbdHost() const;

    // Binds the view to a sheet of its document; returns the sheet.
    CFBDWnd* mfpC_SetFbdWnd(int wndId);
    // The sheet was destroyed: the view never touches it again.
    void mf_DetachFbdWnd();
    void mf_DetachDocument() override;
    CFBDWnd* mfpC_GetCurFbdWnd() const { return mb_FbdWndDetached ? nullptr : mpC_CurFbdWnd; }

    int mfi_GetHelpIdAtPoint(QPoint clientPoint) const override;
    void OnInitialUpdate() override;
    void mf_FitScrollToBase() override;

    // Rectangle of the display-manager button (main sheet, second series).
    DocRect mfC_DispMgrButton() const { return mC_DispMgrButton; }

protected:
    void OnDraw(QPainter& painter, const DocRect& docClip) override;

private:
    int mi_CurWndId = 0;
    bool mb_FbdWndDetached = false;
    CFBDWnd* mpC_CurFbdWnd = nullptr;
    DocRect mC_DispMgrButton;
};
