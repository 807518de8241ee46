/*
 * Writes a registry entry to an archive and reads it in the same order.
 */
#include "model/accusiginfo.h"

KAL_IMPLEMENT_SERIAL(CZNTAccUSigInfo, kal::platform::Object, 0)

void CZNTAccUSigInfo::Serialize(kal::platform::Archive& ar)
{
    if (ar.IsStoring())
        ar << mi_Kind << mi_Flag << mC_Name;
    else
        ar >> mi_Kind >> mi_Flag >> mC_Name;
}
