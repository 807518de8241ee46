#pragma once
// The title text dialog, its details dialog and the comment dialog, and the
// launchers the title block and the comment boxes open them through.
#include "model/comment.h"
#include "model/fbdtitlerect.h"
#include "model/titleinfo.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CZNTTitleDetailsDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1389, IDC_PROJECT_NAME = 8432, IDC_CONTACT_NO = 8434, IDC_CUSTOMER_ADDRESS = 8436, IDC_PROJECT_ADDRESS = 8438,
           IDC_PHONE_NO = 8440, IDC_INTERMEDIARY = 8442, IDC_START_DATE = 8444, IDC_END_DATE = 8446, IDC_HELP = 9,
           IDC_TO_TITLE = 10 };

    explicit CZNTTitleDetailsDlg(const CZNTTitleInfo& info, QWidget* parent = nullptr);
    // The details with the entered texts given through the setters.
    CZNTTitleInfo mfC_GetTitleInfo() const { return mC_Info; }
    // TRUE when the dialog was left with "Заголовок FBD".
    bool mfb_BackToTitle() const { return mb_BackToTitle; }

private:
    bool mfb_FieldsFit();
    void mf_TakeOver();

    CZNTTitleInfo mC_Info;
    bool mb_BackToTitle = false;
    QLineEdit* mp_Edits[8] = {};
};

class CZNTTitleTextDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 2023, IDC_TEXT = 8079, IDC_HELP = 8109, IDC_DETAILS = 8110 };

    explicit CZNTTitleTextDlg(bool detailsLocked, QWidget* parent = nullptr);
    void mf_SetText(const QByteArray& text);
    QByteArray mfC_GetText() const;
    void mf_SetTitleInfo(const CZNTTitleInfo& info) { mC_Info = info; }
    CZNTTitleInfo mfC_GetTitleInfo() const { return mC_Info; }

    // Runs the details dialog (tests replace it to answer as they need).
    std::function<int(CZNTTitleDetailsDlg&)> ms_RunDetails = [](CZNTTitleDetailsDlg& dlg) { return dlg.exec(); };

private:
    void OnDetails();

    QPlainTextEdit* mp_Text = nullptr;
    QPushButton* mp_Details = nullptr;
    CZNTTitleInfo mC_Info;
};

class CZNTCommentDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1384, IDC_TEXT = 8430, IDC_HELP = 9 };

    explicit CZNTCommentDlg(QWidget* parent = nullptr);
    CZNTCommentDlg(const QByteArray& text, QWidget* parent);
    QByteArray mfC_GetText() const;

private:
    QPlainTextEdit* mp_Text = nullptr;
};

// The dialogs the application builds into every program's services.
class CZNTTitleDialogsUi : public CZNTTitleDialogs {
public:
    bool mfb_EditTitle(bool detailsLocked, QByteArray& text, CZNTTitleInfo& info) override;
};

class CZNTCommentDialogUi : public CZNTCommentDialog {
public:
    bool mfb_EditComment(QByteArray& text) override;
};
