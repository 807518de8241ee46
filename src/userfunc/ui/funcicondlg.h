#pragma once
// The function icon dialog (2013): gives a built-in function its own OFF
// and ON pictures in the technical (set 2) or shaped (set 3) user icon set.
#include "userfunc/usericonedit.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class CZNTDoc;
class CZNTUserDIB;

class CZNTFuncIconDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 2013;
    enum ControlId {
        IDC_FUNCTION = 8089, IDC_GROUP = 8183, IDC_OFF_PICTURE = 8098, IDC_OFF_BROWSE = 8181,
        IDC_ON_PICTURE = 8126, IDC_ON_BROWSE = 8182
    };

    // The function list is the one of the controller series given.
    CZNTFuncIconDlg(int iconSet, int series, kal::userfunc::CZNTIconPaletteHost* host, QWidget* parent = nullptr);
    ~CZNTFuncIconDlg() override;
    void mf_SetDoc(CZNTDoc* doc) { mp_Doc = doc; }

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    void mf_Select(const QString& text);
    void mf_LoadPicture(int state);
    void mf_DropLoadedPictures();
    void mf_ShowPicture(int state);
    QSize mfC_Size() const;

    int mi_IconSet;
    kal::userfunc::CZNTIconPaletteHost* mp_Host;
    CZNTDoc* mp_Doc = nullptr;
    QComboBox* mp_Function;
    QLabel* mp_Pictures[2];
    QString mC_Function;
    CZNTUserDIB* mp_Shown[2] = {};
    bool mb_Loaded[2] = {};
    std::unique_ptr<CZNTUserDIB> mp_Blank;
};
