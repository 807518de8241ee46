#pragma once
// The display-font dialog of the Options menu: the font of the diagram's
// texts, with a button that also makes the chosen font the default of new
// programs (after a question naming it) and a Help button.
#include <QFontDialog>

class CZNTDoc;

class CZNTFontDlg : public QFontDialog {
    Q_OBJECT
public:
    CZNTFontDlg(const QFont& initial, QWidget* parent = nullptr);
    bool mfb_GetSetAsDefault() const { return mb_SetAsDefault; }

    // The question's string for the face's weight and slant.
    static unsigned mfui_QuestionOf(const QFont& font);
    // Asks whether the current font becomes the default; the last answer counts.
    void OnSetAsDefault();

private:
    bool mb_SetAsDefault = false;
};

namespace kal::app {

// The display-font command: the dialog, then the program's text font
// (and the default for new programs when asked), redrawing the document.
void OnDisplayFont(CZNTDoc* doc, QWidget* parent);

} // namespace kal::app
