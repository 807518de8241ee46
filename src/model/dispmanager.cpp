#include "model/dispmanager.h"

#include "appstate/zntapp.h"
#include "model/fbddoc.h"
#include "model/viewservices.h"

CZNTDisplayManager::CZNTDisplayManager(QPoint position, CZNTViewServices* view, CFBDDoc* doc)
    : CZNTBlockItem(position, QByteArray("DISPLAY MANAGER DISPLAY"), doc, 48, 36), mp_View(view), mp_FbdDoc(doc)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 0;
    if (doc)
        mC_Table = doc->mf_GetDispManagerTable();
    if (mC_Table.mC_Rows.size() < size_t(ZNTDispManagerTable::kUsedRows))
        mC_Table.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
}

void CZNTDisplayManager::mf_EditAccepted()
{
    if (!mp_FbdDoc)
        return;
    mp_FbdDoc->SetModifiedFlag();
}

ZNTDispManagerTable& CZNTDisplayManager::ms_ReadOutTable()
{
    static ZNTDispManagerTable table = [] {
        ZNTDispManagerTable t;
        t.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
        return t;
    }();
    // Saving takes the rows from here while the read-out flag is set.
    CFBDDoc::ms_DispManagerWorkingCopy = &table;
    return table;
}

void CZNTDisplayManager::mf_ForgetReadOut()
{
    theApp().mb_DispManagerFlag = 0;
    ZNTDispManagerTable& table = ms_ReadOutTable();
    table = ZNTDispManagerTable();
    table.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
}
