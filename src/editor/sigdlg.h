#pragma once
// The signal dialog: comment and display options of an I/O signal, a
// system signal or a logic gate, titled after what the signal is. Physical
// inputs and outputs always show their number. The editors' dialog
// launcher opens it on a double-click.
#include "model/dialoglauncher.h"
#include "model/paramset.h"

#include <QString>

class CZNTSigDlg : public CZNTParamSet {
    Q_OBJECT
public:
    static constexpr int kDialogId = 2007;
    static constexpr int IDC_SIG_SHOW_SIGNUM = 8114;

    explicit CZNTSigDlg(CZNTBlockItem* block, QWidget* parent = nullptr);
    unsigned IsA() const override { return 801; }

    // The title the dialog gets for a block (public for the launcher's
    // callers that show it elsewhere).
    static QString mfs_TitleOf(const CZNTBlockItem* block);

private:
    QString mf_SetWindowTitle() const { return mfs_TitleOf(mfpC_GetBlock()); }
    static QString mfC_CheckSignal(const CZNTBlockItem* block);
};

// The launcher the application installs: the signal dialog on the item.
class CZNTEditorDialogLauncher : public CZNTDialogLauncher {
public:
    bool mfb_RunSignalDialog(CZNTBlockItem* item, ZNTCommentInfo& info) override;
};
