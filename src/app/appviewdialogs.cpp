#include "app/appviewdialogs.h"

#include "app/griddlg.h"
#include "app/iconpaletteui.h"
#include "app/mainframe.h"
#include "appstate/commandids.h"
#include "editor/zntview.h"
#include "model/doc.h"
#include "userfunc/ui/funcicondlg.h"
#include "userfunc/ui/sigicondlg.h"

namespace cmd = kal::app::cmd;

CZNTAppViewDialogs::CZNTAppViewDialogs(CMainFrame* frame)
    : mp_Frame(frame), mp_IconPaletteUi(std::make_unique<CZNTIconPaletteUi>(frame))
{
}

CZNTAppViewDialogs::~CZNTAppViewDialogs() = default;

void CZNTAppViewDialogs::mf_IconDialog(CZNTView* view, int command)
{
    if (command == cmd::UserSigIcons) {
        CZNTSigIconDlg dlg(*view->GetDocument(), mp_IconPaletteUi.get(), mp_Frame);
        dlg.exec();
        return;
    }
    CZNTFuncIconDlg dlg(command == cmd::UserFuncIconsTechnical ? 2 : 3, view->GetDocument()->mfi_Series(), mp_IconPaletteUi.get(), mp_Frame);
    dlg.mf_SetDoc(view->GetDocument());
    dlg.exec();
}

bool CZNTAppViewDialogs::mfb_AskGridSpacing(int& horz, int& vert)
{
    return CZNTGridDlg::mfb_AskSpacing(mp_Frame, horz, vert);
}
