#pragma once
// The dialogs the model opens on its items: a member of the program's
// services (`CZNTServices::mp_DialogLauncher`). The editors' launcher builds
// and runs the dialogs; tests script a fake.
#include <QByteArray>

class CZNTBlockItem;

struct ZNTCommentInfo {
    QByteArray mC_Comment;
    int mb_ShowComment = 1;
    int mb_ShowSigNum = 1;
    int mb_ShowMonitor = 1;
};

class CZNTDialogLauncher {
public:
    virtual ~CZNTDialogLauncher() = default;
    // The I/O signal dialog on an item, started with `info`; TRUE on OK with
    // the edited values in `info`.
    virtual bool mfb_RunSignalDialog(CZNTBlockItem* item, ZNTCommentInfo& info) = 0;
};
