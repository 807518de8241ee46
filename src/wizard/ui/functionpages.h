#pragma once
// The pages that work on the function chain: the output functions and the
// additional functions (check boxes adding functions to the chain or taking
// them out), and the logical condition of each chain input. "?" buttons
// explain a function in a small dialog.
#include "wizard/ui/wizardpage.h"

#include <QDialog>

class CPreviewWnd;
class QCheckBox;
class QLabel;
class QPushButton;

class CFunctionAboutDlg : public QDialog {
    Q_OBJECT
public:
    CFunctionAboutDlg(unsigned titleId, unsigned textId, QWidget* parent);
    QString Text() const;

private:
    QLabel* mp_Text;
};

class CSelectFunctionPage : public CZNTWizardPage {
    Q_OBJECT
public:
    static constexpr int kRows = 5;
    // 1: the output functions, 2: the additional functions.
    explicit CSelectFunctionPage(int kind);

    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    QCheckBox* Box(int row) const { return mp_Boxes[row]; }
    QPushButton* AboutButton(int row) const { return mp_About[row]; }

protected:
    bool CreateControls() override;

private:
    struct Row {
        int kind;          // item kind code; 0 for an empty row
        unsigned label;
        const char* picture;
        unsigned description;
    };
    const Row& RowOf(int i) const;
    void ShowAbout(int row);

    int mi_Kind;
    QCheckBox* mp_Boxes[kRows] = {};
    QPushButton* mp_About[kRows] = {};
    QLabel* mp_Pictures[kRows] = {};
};

class CLogicConditionPage : public CZNTWizardPage {
    Q_OBJECT
public:
    CLogicConditionPage();

    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    QCheckBox* Box(int i) const { return mp_Boxes[i]; }
    CPreviewWnd* Preview() const { return mp_Preview; }

protected:
    bool CreateControls() override;

private:
    void BoxClicked(int i);

    QCheckBox* mp_Boxes[2] = {};
    QLabel* mp_Picture = nullptr;
    CPreviewWnd* mp_Preview = nullptr;
};
