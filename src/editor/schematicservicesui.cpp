#include "editor/schematicservicesui.h"

#include "editor/hmilcdaskdlg.h"
#include "editor/oleeditcopies.h"

int CZNTSchematicServicesUi::mfi_AskInsertSpecLCDImg(bool& dontShow)
{
    return kal::editor::AskInsertSpecLCDImg(mp_MainWindow, dontShow);
}

void CZNTSchematicServicesUi::mf_OpenObjectContent(CZNTOle* ole, bool)
{
    // There is no in-place editing: Ctrl opens the same way.
    CZNTOleEditCopies::mfr_Instance().mfb_Open(ole);
}
