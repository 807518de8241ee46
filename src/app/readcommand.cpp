#include "app/readcommand.h"

#include "app/mainframe.h"
#include "editor/fbdview.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/messages.h"
#include "model/services.h"
#include "online/onlineuiimpl.h"
#include "online/plcreader.h"
#include "online/relinfodlg.h"
#include "platform/messageservice.h"
#include "platform/paths.h"
#include "platform/waitcursor.h"

#include <QFile>

void CZNTReadCommand::mf_Run()
{
    if (!mp_Frame->mfb_ConnectPhoneLine() || !mfn_CloseProgram())
        return;
    CZNTPLCReader reader;
    if (!reader.mfi_ReadFromPLC(mp_Frame->mfs_GetCommPort(), mr_Services.mp_OnlineUi, mp_Frame->mfi_FrontControllerType()))
        return;
    const QString copy = kal::platform::relDir() + QLatin1Char('/') + reader.mfC_GetRelocationName();
    if (QFile::exists(copy) && mfb_TakeStoredProgram(reader, copy, true))
        return;
    const int choice = mfi_AskWithoutCopy();
    if (choice < 0)
        return;
    if (choice == 1) {
        const QString path = mp_Frame->mfC_AskProgramFile(reader.mfC_GetProgramName());
        if (path.isEmpty())
            return;
        if (mfb_TakeStoredProgram(reader, path, false))
            return;
        kal::platform::ShowMessage(13182, kal::platform::MessageIcon::Information);
    }
    mf_BuildProgram(reader);
}

bool CZNTReadCommand::mfb_TakeStoredProgram(CZNTPLCReader& reader, const QString& path, bool relocationCopy)
{
    // The read goes on while the copy is opened and takes the values; the
    // choice dialog before it and the messages show the arrow.
    kal::platform::WaitCursor wait;
    const bool opened = relocationCopy ? mfn_OpenRelocationCopy(path) : mfn_OpenProgram(path);
    CFBDDoc* fbd = opened ? mfn_CurrentFbd() : nullptr;
    if (!fbd) {
        if (relocationCopy)
            kal::model::ShowError(13196);
        return false;
    }
    reader.mp_Doc = fbd;
    if (mfb_ExpansionFits(reader, *fbd) && reader.mfi_CopyMidToDoc() == 1) {
        fbd->SetModifiedFlag();
        fbd->UpdateAllViews();
        return true;
    }
    // Not the read program: nothing of it was changed, it goes unasked.
    fbd->SetModifiedFlag(false);
    if (CZNTDoc* schematic = fbd->mfpC_GetPartnerDoc())
        schematic->SetModifiedFlag(false);
    mfn_CloseProgram();
    return false;
}

bool CZNTReadCommand::mfb_ExpansionFits(const CZNTPLCReader& reader, const CFBDDoc& fbd)
{
    const CFBDWnd* sheet = fbd.mfpC_GetFbdWnd(0);
    if (!sheet)
        return false;
    int sheetInputs = 0, sheetOutputs = 0, readInputs = 0, readOutputs = 0;
    sheet->mf_GetExpansionCounts(sheetInputs, sheetOutputs);
    reader.mf_GetExpansionIO(readInputs, readOutputs);
    // The expansion slots serve inputs or outputs: the program read must
    // use them the same way.
    return !(sheetInputs > 0 && readOutputs) && !(sheetOutputs > 0 && readInputs);
}

void CZNTReadCommand::mf_BuildProgram(CZNTPLCReader& reader)
{
    kal::platform::WaitCursor wait;
    if (!mfn_NewProgram(reader.mfr_GetInfo().mi_TargetPLC))
        return;
    CFBDDoc* fbd = mfn_CurrentFbd();
    if (!fbd)
        return;
    reader.mp_Doc = fbd;
    reader.mfi_BuildDocument();
    fbd->SetModifiedFlag();
    // The views were made for the new program's empty sheet: they start
    // again from the sheet as built, as when the program is opened, so that
    // every block the placement put below or right of the window can be
    // scrolled to.
    for (CZNTViewServices* view : fbd->mf_GetViews())
        if (auto* fbdView = dynamic_cast<CFBDView*>(view))
            fbdView->OnInitialUpdate();
    fbd->UpdateAllViews();
}

int CZNTReadCommand::mfi_AskWithoutCopy()
{
    CZNTRelInfoDlg dlg(mp_Frame);
    if (CZNTOnlineUiImpl::ms_Exec(dlg) != QDialog::Accepted)
        return -1;
    return dlg.mi_Choice;
}
