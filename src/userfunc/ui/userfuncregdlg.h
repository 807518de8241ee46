#pragma once
// The registration dialog (2041): the user picks a function of the program
// by its sheet label, gives or confirms its name and may choose OFF and ON
// pictures. OK checks the name against the program, the library and the
// user signals and fills the request.
#include "userfunc/userfunclib.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class CZNTUserDIB;
class CZNTUserIconBase;

class CZNTUserFuncRegDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 2041;
    enum ControlId {
        IDC_LIST = 8440, IDC_LABEL = 8450, IDC_NAME = 8452, IDC_OFF_PICTURE = 8447, IDC_OFF_BROWSE = 8441,
        IDC_ON_PICTURE = 8445, IDC_ON_BROWSE = 8442, IDC_HELP = 8444
    };

    CZNTUserFuncRegDlg(ZNTUFRegRequest& request, QWidget* parent = nullptr);
    ~CZNTUserFuncRegDlg() override;

    // Splits an entry into its label part (up to its first ")") and its
    // name part; without ")" the block label is the label part.
    static void mfs_SplitEntry(const QByteArray& text, const QByteArray& blockLabel, QByteArray& label,
                               QByteArray& name);
    // The sheet of an entry marked "#" must still match its own lists.
    static bool mfb_IsSheetIntact(const CFBDDoc* doc, int number);

public Q_SLOTS:
    void accept() override;

private:
    void mf_Fill();
    QByteArray mf_MarkedEntry(QByteArray entry) const;
    void mf_ChooseText(const QByteArray& text);
    void mf_OnNameEdited();
    // The user icon of that name in the requesting program; null without one.
    CZNTUserIconBase* mfpC_UserIcon(const QByteArray& name) const;
    void mf_ShowIcons(const QByteArray& name);
    void mf_Browse(int state);
    void mf_WriteIconFiles(const QByteArray& name);
    bool mfb_CheckName(const QByteArray& name);

    ZNTUFRegRequest& m_Request;
    QComboBox* mp_List;
    QLineEdit* mp_Label;
    QLineEdit* mp_Name;
    QLabel* mp_Pictures[2];
    std::unique_ptr<CZNTUserDIB> mp_Loaded[2];  // pictures chosen here
    const CZNTUserDIB* mp_Shown[2] = {};        // pictures shown from a user icon
    QByteArray mC_StartName;
};
