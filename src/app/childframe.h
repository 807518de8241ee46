#pragma once
// The window of one program document (the schematic picture, or one FBD
// sheet). Closing it never destroys it while the program is open: the
// document decides what closing means and the frame is hidden.
#include <QMdiSubWindow>
#include <QRect>

#include <functional>

class CZNTDoc;
class QAction;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 517;
    static constexpr int kHeight = 363;
    // Size of a new frame at `position` in a window area of size `area`.
    static QSize mfC_InitialSize(QSize area, QPoint position);

    CChildFrame(CZNTDoc* doc, int wndId, QWidget* parent = nullptr);

    // Where a new frame opens: the schematic frame at the origin, FBD frames
    // cascaded by 20 pixels per sheet, starting again after 19.
    static QPoint mfC_InitialPosition(bool creatingSchematic, int numSheets);

    CZNTDoc* mfpC_GetDocument() const { return mp_Doc; }
    int mfi_GetWndId() const { return mi_WndId; }
    bool mfb_IsSchematic() const { return mi_WndId < 0; }
    // 0 maximised, 1 minimised, 2 normal, 3 hidden.
    int mfi_ShowState() const;
    void mf_RestoreShowState(int state);
    // Where the frame lies when shown normal, also while it is maximised,
    // minimised or closed: the place a saved program keeps.
    QRect mfC_NormalGeometry() const;
    // The place the frame takes when shown normal; a maximised or minimised
    // frame stays so and goes there when restored.
    void mf_SetNormalGeometry(const QRect& place);
    // Offers or withdraws closing by the user: without it the window menu's
    // Close is greyed and a close asked for (the title bar's button, the close
    // keys) is refused; the program still removes the frame when it closes.
    void mf_EnableClose(bool enabled);
    // The window menu's Close; null when the frame has no window menu.
    QAction* mfpC_CloseAction() const;

    // What closing the frame does (installed by the application); without
    // it the frame is only hidden.
    std::function<void(CChildFrame*)> mfn_OnClose;
    // Called after every size change (the main window caption follows).
    std::function<void(CChildFrame*)> mfn_OnSize;

    // The sheet shown took another id, or was deleted (kNoSheet): the
    // application keeps its windows by sheet id.
    static constexpr int kNoSheet = -2;
    void mf_SheetMoved(int newId);
    std::function<void(CChildFrame*, int oldId)> mfn_OnSheetMoved;

    // Window > Cascade gives every frame this size: the size a new frame
    // opens with at the area's corner.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CZNTDoc* mp_Doc;
    int mi_WndId;
    bool mb_CloseEnabled = true;
    // The place to come back to while maximised or minimised.
    QRect mC_NormalGeometry;
    bool mb_Normal = true;
};
