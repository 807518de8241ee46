#pragma once
// The signal icon dialog (2012): defines user signals, a name with an OFF
// and an ON picture of 24 x 24, a direction and a type; changes the
// pictures of an existing user signal; deletes a user signal no block uses.
#include "userfunc/usericonedit.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QRadioButton;
class CZNTDoc;
class CZNTUserDIB;

class CZNTSigIconDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 2012;
    static constexpr int kPictureSize = 24;
    enum ControlId {
        IDC_NAME = 8118, IDC_DIGITAL = 8054, IDC_ANALOG = 8058, IDC_INPUT = 8048, IDC_OUTPUT = 8051,
        IDC_OFF_PICTURE = 8074, IDC_OFF_BROWSE = 8063, IDC_ON_PICTURE = 8078, IDC_ON_BROWSE = 8067,
        IDC_DELETE = 8128, IDC_HELP = 8130
    };

    // Edits the user signals of `doc`'s program.
    CZNTSigIconDlg(CZNTDoc& doc, kal::userfunc::CZNTIconPaletteHost* host, QWidget* parent = nullptr);
    ~CZNTSigIconDlg() override;

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mf_Select(const QString& name);
    void mf_LeaveName();
    void mf_LoadPicture(int state);
    void mf_Delete();
    bool mfb_AcceptNewSignal(const QByteArray& name);
    void mf_AcceptExistingSignal(quint16 id);
    void mf_DropLoadedPictures();
    void mf_ShowPicture(int state);
    void mf_EnableKind(bool enable);
    bool mfb_IsListed(const QString& name) const;
    QByteArray mfC_Name() const;

    kal::userfunc::CZNTIconPaletteHost* mp_Host;
    CZNTDoc* mp_Doc;
    QComboBox* mp_Name;
    QRadioButton* mp_Digital;
    QRadioButton* mp_Analog;
    QRadioButton* mp_Input;
    QRadioButton* mp_Output;
    QLabel* mp_Pictures[2];
    // The pictures shown: loaded here (owned, the loaded mark set) or a
    // listed signal's own (registered, never deleted here).
    CZNTUserDIB* mp_Shown[2] = {};
    bool mb_Loaded[2] = {};
    std::unique_ptr<CZNTUserDIB> mp_Blank;
    QString mC_NameInEffect;
};
