#include "model/summertime.h"

#include "model/services.h"
#include "model/doc.h"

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
    if (mi_Enabled != 1)
        return true;
    if (mi_Rule != o.mi_Rule)
        return false;
    if (mi_Rule != 0 && mi_Rule != 4)
        return true;
    if (mi_Rule == 4 && mi_ChangeHour != o.mi_ChangeHour)
        return false;
    return mi_Adjustment == o.mi_Adjustment && mi_StartMonth == o.mi_StartMonth && mi_StartDay == o.mi_StartDay
        && mi_EndMonth == o.mi_EndMonth && mi_EndDay == o.mi_EndDay;
}

void CZNTDoc::mf_EditSummerTime(CZNTDoc* program)
{
    const int series = program ? program->mfi_Series() : 0;
    CZNTSettingsDialogs* dialogs = program ? program->mfr_Services().mp_SettingsDialogs : nullptr;
    if ((series != 0 && series != 1) || !dialogs)
        return;
    CZNTSummerTime& held = program->mfr_ProgramData().mC_SummerTime;
    CZNTSummerTime rule = held;
    if (!dialogs->mfb_EditSummerTime(series, rule))
        return;
    const CZNTSummerTime before = held;
    held = rule;
    // A changed rule is a change of the program: closing it asks first.
    const auto same = [](const CZNTSummerTime& a, const CZNTSummerTime& b) {
        return a.mi_Enabled == b.mi_Enabled && a.mi_Rule == b.mi_Rule && a.mi_StartMonth == b.mi_StartMonth
            && a.mi_StartDay == b.mi_StartDay && a.mi_EndMonth == b.mi_EndMonth && a.mi_EndDay == b.mi_EndDay
            && a.mi_Adjustment == b.mi_Adjustment && a.mi_ChangeHour == b.mi_ChangeHour;
    };
    if (!same(before, rule))
        program->SetModifiedFlag();
}
