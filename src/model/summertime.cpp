/*
 * Stores the summer-time rule and compares two rules by the values that matter for the rule
 * chosen.
 */
#include "model/summertime.h"

KAL_IMPLEMENT_SERIAL(CZNTSummerTime, kal::platform::Object, 0)

void CZNTSummerTime::Serialize(kal::platform::Archive& ar)
{
    const bool withHour = ar.version() >= 340;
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

bool CZNTSummerTime::mfb_IsEquivalent(const CZNTSummerTime& o) const
{
    if (mi_Enabled != o.mi_Enabled)
        return false;
    // Both values are equal here, so two rules holding the same value other than 1 match whatever
    // their dates say.
    if (mi_Enabled != 1)
        return true;
    if (mi_Rule != o.mi_Rule)
        return false;
    // Rules 1 to 3 match without a look at dates: under rule 3, start days 30 and 25 are
    // equivalent.
    if (mi_Rule != 0 && mi_Rule != 4)
        return true;
    if (mi_Rule == 4 && mi_ChangeHour != o.mi_ChangeHour)
        return false;
    return mi_Adjustment == o.mi_Adjustment && mi_StartMonth == o.mi_StartMonth && mi_StartDay == o.mi_StartDay
        && mi_EndMonth == o.mi_EndMonth && mi_EndDay == o.mi_EndDay;
}
