#pragma once
// Base of every wizard page: a child of the wizard sheet, created the first
// time it is shown and then only hidden and shown again. A page may decline
// to be shown (it is then skipped) or refuse to be left. Each page carries
// the "Guidance" check box and the guidance text line of its template.
#include <QDialog>

class CFBDDoc;
class CWizBlockSet;
class CZNTWizardSheet;
class QCheckBox;
class QLabel;

class CZNTWizardPage : public QDialog {
    Q_OBJECT
public:
    // Control ids of the template.
    static constexpr int kGuidanceCheck = 53253;
    static constexpr int kGuidanceText = 53258;
    // The standard page in dialog units.
    static constexpr int kPageWidth = 215;
    static constexpr int kPageHeight = 195;

    CZNTWizardPage();
    ~CZNTWizardPage() override;

    // Builds the page's controls as a child of the sheet; FALSE leaves the
    // page uncreated (the sheet skips it).
    virtual bool Create(CZNTWizardSheet* sheet);
    virtual bool OnSetActive();
    virtual bool OnKillActive(bool forward);
    virtual bool IsGuidanceOn();
    virtual void SetGuidanceCheck(bool on);
    virtual void SetGuidanceText(const QString& text);
    virtual int GetGuidanceOffset() const { return mi_GuidanceOffset; }
    virtual void SetDocument(CFBDDoc* doc) { mp_Doc = doc; }

    bool IsCreated() const { return mb_Created; }
    CFBDDoc* GetDocument() const { return mp_Doc; }
    CWizBlockSet* GetDesignSet() const;
    CZNTWizardSheet* GetSheet() const { return mp_Sheet; }
    // The guidance text `a` of this page (its offset added) in the sheet.
    void ShowGuidance(int a);
    QCheckBox* GuidanceCheck() const { return mp_GuidanceCheck; }
    QLabel* GuidanceLabel() const { return mp_GuidanceText; }

protected:
    // The page's own controls, after the guidance controls exist.
    virtual bool CreateControls() { return true; }
    // The first control that takes the focus when the page is shown.
    QWidget* FirstFocusControl() const;
    void resizeEvent(QResizeEvent* event) override;
    // Enter and Escape are the sheet's (Next or Finish, and Cancel).
    void keyPressEvent(QKeyEvent* event) override;

    int mi_GuidanceOffset = 0;
    CFBDDoc* mp_Doc = nullptr;

private:
    CZNTWizardSheet* mp_Sheet = nullptr;
    QCheckBox* mp_GuidanceCheck = nullptr;
    QLabel* mp_GuidanceText = nullptr;
    bool mb_Created = false;
};
