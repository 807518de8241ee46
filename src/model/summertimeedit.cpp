// Editing a program's summer-time rule in its series' dialog.
#include "model/doc.h"
#include "model/services.h"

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
