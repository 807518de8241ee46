/*
 * Gives the dialog its own copy of the document's display-manager table; accepting the edit only
 * marks the document modified.
 */
#include "model/dispmanager.h"

#include "model/fbddoc.h"
#include "model/viewservices.h"

CZNTDisplayManager::CZNTDisplayManager(QPoint position, CZNTViewServices* view, CFBDDoc* doc)
    : CZNTBlockItem(position, QByteArray("DISPLAY MANAGER DISPLAY"), doc, 48, 36), mp_View(view), mp_FbdDoc(doc)
{
    mui_DeviceLetter = 'B';
    mui_DeviceNo = 0;
    if (doc)
        mC_Table = doc->mf_GetDispManagerTable();
    // A shorter table is padded so that rows 0 to 200 can be indexed.
    if (mC_Table.mC_Rows.size() < size_t(ZNTDispManagerTable::kUsedRows))
        mC_Table.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
}

void CZNTDisplayManager::mf_EditAccepted()
{
    if (!mp_FbdDoc)
        return;
    mp_FbdDoc->SetModifiedFlag();
}
