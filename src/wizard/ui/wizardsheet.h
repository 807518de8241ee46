#pragma once
// The wizard's frame: one page at a time, the Finish, Next, Back and Cancel
// buttons under an etched line, the caption and guidance line of the page
// from numbered strings, and the guidance window that follows the page
// while the user keeps it open.
#include <QDialog>
#include <QPointer>
#include "wizard/ui/guidancewnd.h"
#include <vector>

class CFBDDoc;
class CWizBlockItem;
class CWizBlockSet;
class CWizFuncChain;
class CZNTWizardPage;

class QPushButton;

class CZNTWizardSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFinish = 1;
    static constexpr int kCancel = 2;
    static constexpr int kNext = 53262;
    static constexpr int kBack = 53263;
    static constexpr int kAbort = 3;
    // Button flags of EnableButtons.
    enum { BackOn = 1, NextOn = 2, FinishShown = 4 };

    CZNTWizardSheet(CFBDDoc* doc, CWizBlockSet* design, QWidget* parent = nullptr);
    ~CZNTWizardSheet() override;

    void AddPage(CZNTWizardPage* page);
    CZNTWizardPage* GetPage(int n) const;
    int GetPageCount() const { return int(mC_Pages.size()); }
    int GetCurrentIndex() const { return mi_Current; }
    CZNTWizardPage* GetCurrentPage() const { return GetPage(mi_Current); }
    bool SetCurrentPage(int n);
    CWizBlockSet* GetDesignSet() const { return mp_Design; }
    CFBDDoc* GetDocument() const { return mp_Doc; }
    virtual void SetDocument(CFBDDoc* doc);
    virtual bool GetOutputPin(CWizBlockItem*& item, int& pin);
    virtual CWizFuncChain* GetFuncChain();

    // Runs the wizard modally; IDABORT (3) at once without a document.
    virtual int DoModal();
    void EnableButtons(int flags);
    void SetGuidance(int n);
    void FitAndKeepOnScreen();
    QPushButton* Button(int id) const;

    // Guidance window: shown while the flag is on; the flag lasts for the
    // program run.
    static bool GuidanceFlag();
    static void SetGuidanceFlag(bool on);
    bool OpenGuidanceHelp(int n);
    void CloseGuidanceHelp();
    CWizGuidanceWnd* GuidanceWindow() const { return mp_Guidance; }

public Q_SLOTS:
    void OnNext();
    void OnBack();
    void OnGuidance();
    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    bool ShowPage();
    // Deletes the pages, first to last.
    void DeletePages();
    void UpdateButtons();
    void FitToPage();
    void LayoutButtons();
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    int mi_HelpContext = 0;
    int mi_SubContextBase = 0;
    int mi_TitleBase = 0;
    int mi_GuidanceBase = 0;

private:
    void GuidanceClosedByUser();

    QPushButton* mp_Finish;
    QPushButton* mp_Cancel;
    QPushButton* mp_Next;
    QPushButton* mp_Back;
    QRect mC_Separator;
    int mi_Current = 0;
    std::vector<CZNTWizardPage*> mC_Pages;
    CWizBlockSet* mp_Design;
    CFBDDoc* mp_Doc;
    bool mb_Started = false;
    QPointer<CWizGuidanceWnd> mp_Guidance;
};
