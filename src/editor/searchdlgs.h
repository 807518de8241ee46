#pragma once
// The two search dialogs: a comment to look for, and a signal given as a
// device letter and number ("I3", "B12"). They only collect and check the
// entry; the find commands of the views do the searching.
#include <QDialog>
#include <QString>

class QLineEdit;

class CZNTCommentSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTCommentSearchDlg(QWidget* parent = nullptr);
    // The text as typed, blanks included.
    QString mfC_GetComment() const { return mC_Comment; }
    void OnFind();

private:
    QLineEdit* mp_Edit = nullptr;
    QString mC_Comment;
};

class CZNTSignalSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZNTSignalSearchDlg(QWidget* parent = nullptr);
    void mf_GetSignal(unsigned& letter, int& number) const
    {
        letter = mui_Letter;
        number = mi_Number;
    }
    void OnFind();
    // Parses "letter number": FALSE for a letter or number no signal has.
    static bool mfb_Parse(const QString& text, unsigned& letter, int& number);

private:
    QLineEdit* mp_Edit = nullptr;
    unsigned mui_Letter = 0;
    int mi_Number = 0;
};
