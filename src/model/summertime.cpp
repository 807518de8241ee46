#include "model/summertime.h"

#include "appstate/zntapp.h"

KAL_IMPLEMENT_SERIAL(CZNTSummerTime, kal::platform::Object, 0)

void CZNTSummerTime::Serialize(kal::platform::Archive& ar)
{
    const bool withHour = theApp().mi_FileVersion.load() >= 340;
    if (ar.IsStoring()) {
        ar << mi_Enabled << mi_Rule << mi_StartMonth << mi_StartDay << mi_EndMonth << mi_EndDay << mi_Adjustment;
        if (withHour)
            ar << mi_ChangeHour;
    } else {
        ar >> mi_Enabled >> mi_Rule >> mi_StartMonth >> mi_StartDay >> mi_EndMonth >> mi_EndDay >> mi_Adjustment;
        if (withHour)
            ar >> mi_ChangeHour;
    }
}
