#pragma once
// The display manager's dialog: the screens of the controller's LCD as a
// grid, one row per screen with its control display in column 0 and the
// display blocks it shows in columns 1 to 10, and the commands that lay
// them out. The run itself (CZNTDisplayManagerEdit) keeps the table and
// the blocks; this dialog shows it and passes the user's commands on.
#include "editor/dispmanageredit.h"

#include <QDialog>

#include <memory>

class CFBDView;
class CZNTDisplayManager;
class CZNTFuncDisplay;
class QPushButton;
class QTableWidget;

class CZNTDisplayManagerDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        IDC_INSERT_CDP = 8455,
        IDC_ADD_DP = 8456,
        IDC_COPY_DP = 8457,
        IDC_PASTE_DP = 8458,
        IDC_CONNECT = 8479,
        IDC_OPEN = 8459,
        IDC_DELETE = 8462,
        IDC_HELP = 8461,
        IDC_GRID = 8524
    };
    static constexpr int kColumns = 11;

    CZNTDisplayManagerDlg(CZNTDisplayManager* item, CFBDView* view, QWidget* parent = nullptr);
    ~CZNTDisplayManagerDlg() override;

    unsigned IsA() const { return 910; }
    CZNTDisplayManagerEdit& mfC_GetRun() { return *mp_Run; }
    QTableWidget* mfp_GetGrid() const { return mp_Grid; }
    int mfi_GetCDPitemcount() const;
    int mfi_GetDPitemcount() const;

    // Runs the dialog on `item`; on OK the item holds the edited table and
    // has marked its document modified. TRUE on OK.
    static bool mfb_Run(CZNTDisplayManager& item);

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    void mf_Build();
    void mf_Redraw();
    void mf_DrawCell(int row, int col);
    void mf_UpdateButtons();
    void OnClickDisplaymanagerGrid(int row, int col);
    void OnDblClickDisplaymanagerGrid(int row, int col);
    void OnOpen();
    void OnConnectDP();
    void mf_Command(void (CZNTDisplayManagerEdit::*command)());

    CZNTDisplayManager* mp_Item;
    CFBDView* mp_View;
    std::unique_ptr<CZNTDisplayManagerEdit> mp_Run;
    QTableWidget* mp_Grid = nullptr;
    QPushButton* mp_Insert = nullptr;
    QPushButton* mp_Add = nullptr;
    QPushButton* mp_Copy = nullptr;
    QPushButton* mp_Paste = nullptr;
    QPushButton* mp_Connect = nullptr;
    QPushButton* mp_Open = nullptr;
    QPushButton* mp_Delete = nullptr;
    QPushButton* mp_OK = nullptr;
};
