#include "app/fbddocservicesui.h"

#include "app/mainframe.h"
#include "forge/memoryuse.h"
#include "model/fbddoc.h"

int CZNTAppFbdServices::mfi_GetUsedMemoryRate(CFBDDoc* doc)
{
    return doc ? kal::forge::UsedMemoryRate(*doc) : -1;
}

void CZNTAppFbdServices::mf_SetMemoryPaneText(const QString& text)
{
    if (mp_Frame)
        mp_Frame->mf_SetMemoryPaneText(text);
}
