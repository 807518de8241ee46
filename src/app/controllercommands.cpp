#include "app/controllercommands.h"

#include "app/commandids.h"
#include "app/mainframe.h"
#include "model/fbddoc.h"
#include "online/plcaccess.h"

namespace cmd = kal::app::cmd;

bool CZNTControllerCommands::mfb_OnCommand(int id, CFBDDoc* fbd)
{
    if (!fbd)
        return false;
    switch (id) {
    case cmd::WriteToController:
        if (fbd->mfb_IsCommandEnabled(id))
            fbd->mf_WritetoPLC();
        return true;
    case cmd::VerifyController:
        if (fbd->mfb_IsCommandEnabled(id))
            fbd->mf_VerifyPLCData();
        return true;
    case cmd::RunController:
    case cmd::StopController:
    case cmd::ClearController:
    case cmd::Diagnosis:
        if (CZNTDoc::mfb_IsCommandEnabled(id))
            mf_OnControllerCommand(id);
        return true;
    case cmd::OptPassword:
        if (fbd->mfb_IsCommandEnabled(id))
            fbd->mf_SetPassword();
        return true;
    case cmd::OptUsedMemory:
        fbd->mf_DisplayCodeInfo();
        return true;
    default:
        return false;
    }
}

bool CZNTControllerCommands::mfb_CommandState(int id, CFBDDoc* fbd, bool& enabled, bool& checked) const
{
    switch (id) {
    case cmd::WriteToController:
    case cmd::VerifyController:
    case cmd::OptPassword:
    case cmd::OptUsedMemory:
        checked = false;
        enabled = fbd && fbd->mfb_IsCommandEnabled(id);
        return true;
    case cmd::RunController:
    case cmd::StopController:
    case cmd::ClearController:
    case cmd::Diagnosis:
        checked = false;
        enabled = fbd && CZNTDoc::mfb_IsCommandEnabled(id);
        return true;
    default:
        return false;
    }
}

void CZNTControllerCommands::mf_OnControllerCommand(int id)
{
    if (!mp_Frame->mfb_ConnectPhoneLine())
        return;
    CZNTPLCAccess access(CZNTDoc::mfs_GetCommPort());
    switch (id) {
    case cmd::RunController: access.mfb_RunPLC(1); break;
    case cmd::StopController: access.mfb_StopPLCChecked(1); break;
    case cmd::ClearController: access.mfb_ClearPLC(); break;
    default: access.mfb_CheckLink(); break;
    }
}
