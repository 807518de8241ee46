#pragma once
// The row of token pictures the Boolean and formula dialogs build their
// expressions in. The row starts with a head ("Z=", "!Z=", the formula
// block's "Y=") that cannot be chosen, deleted or inserted into; only its
// last item, the "=", can be chosen, and a token inserted after it comes
// first in the expression.
#include <QListWidget>

namespace kal::logic {

class CZNTTokenRow : public QListWidget {
    Q_OBJECT
public:
    CZNTTokenRow(int id, QWidget* parent);

    void mf_SetHeadLength(int length);
    // Draws a frame around every picture that carries a device name.
    void mf_SetFramed(bool framed);
    int mfi_HeadLength() const { return mi_Head; }
    // After the focused item, never inside the head.
    int mfi_InsertPosition() const;
    void mf_InsertToken(int position, const QIcon& icon, const QString& text);
    // Removes the chosen tokens after the head; their former indexes, last first.
    QList<int> mf_TakeSelectedTokens();
    bool mfb_AnyTokenSelected() const;
    // Chooses the last item.
    void mf_FocusLast();
    // The focused item gives up its choice to the last item; other chosen
    // items stay chosen.
    void mf_MoveChoiceToLast();
    // Removes the first item of the head, which becomes `head` long; the
    // focused item keeps the focus and is chosen.
    void mf_DropFirst(int head);
    // Whether a click that leaves the focused item unchosen (beside the
    // tokens, or Ctrl on the chosen one) chooses the "=" alone; else the
    // focused item is chosen again.
    void mf_SetUnchosenClickChoosesEquals(bool on) { mb_UnchosenClickChoosesEquals = on; }

Q_SIGNALS:
    void deletePressed();
    void tokenSelectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void mf_KeepSelectionOutOfHead();
    void mf_LockHead();

    int mi_Head = 2;
    bool mb_Adjusting = false;
    bool mb_UnchosenClickChoosesEquals = false;
    // A mouse button is down on the row: the click decides at its release
    // (a drag that chooses tokens with the band is no click).
    bool mb_Clicking = false;
    QPoint mC_PressedAt;
};

} // namespace kal::logic
