#pragma once
// The two dialogs that come up while a signal is placed: the link number
// of a communication-link output or input (1377) and the analog input that
// a sensor-error bit watches (2092). They change nothing in the program;
// the placing code makes the signal from what they return.
#include <QByteArray>
#include <QDialog>

class CZNTDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
namespace kal::model {
class CZNTNumberBox;
}

// Comment and display flags, the part both dialogs share.
class CZNTSignalNoteBox {
public:
    QByteArray mfC_GetComment() const;
    int mfb_ShowComment() const;
    int mfb_ShowSigNum() const;

protected:
    void mf_AddNoteControls(QDialog* dialog, class QVBoxLayout* layout);

    QLineEdit* mp_Comment = nullptr;
    QCheckBox* mp_ShowComment = nullptr;
    QCheckBox* mp_ShowSigNum = nullptr;
};

class CZNTLinkIODlg : public QDialog, public CZNTSignalNoteBox {
    Q_OBJECT
public:
    // `kind` 1 output ('A'), 0 input ('E'); `number` the proposed number.
    CZNTLinkIODlg(int kind, int number, CZNTDoc* doc, QWidget* parent = nullptr);
    int mfi_GetNumber() const;

public Q_SLOTS:
    void accept() override;

private:
    int mi_Kind;
    CZNTDoc* mp_Doc;
    kal::model::CZNTNumberBox* mp_Number;
};

class CZNTSensorErrorDlg : public QDialog, public CZNTSignalNoteBox {
    Q_OBJECT
public:
    explicit CZNTSensorErrorDlg(CZNTDoc* doc, QWidget* parent = nullptr);
    // The chosen system bit, 17 (I01) .. 24 (I08).
    int mfi_GetNumber() const { return mi_Number; }

private:
    void OnSelchangeInput(int index);

    int mi_Number = 17;
    QComboBox* mp_Input;
    QLineEdit* mp_Name;
};
