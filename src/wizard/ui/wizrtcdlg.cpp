/*
 * Lists a time-switch item's rows in the grid of the block's own dialog. The constructor hands the
 * item's values to the base as rows, takes the date format from the item's program, then blanks
 * the grid and fills it again. Each row goes through WizRtcRowTexts, which starts from the block's
 * texts and puts in the wizard's date or day text; a false result ends the listing.
 */
#include "wizard/ui/wizrtcdlg.h"

#include "blocks/display/rtc.h"
#include "model/doc.h"
#include "platform/strings.h"
#include "wizard/model/wizfuncitem.h"

#include <QPushButton>

using kal::platform::LoadString;

namespace {

// The day words in the row's flag order, Sunday first. Unlike the block's
// list, seven days stay seven words.
constexpr unsigned kDayWords[7] = {32876, 32850, 32851, 32859, 32863, 32864, 32866};

ZNTRtcRows RowsOf(const CWizRTC* item)
{
    return item ? kal::display::RowsFromEntries(item->GetValues(), 0, size_t(CZNTFuncRTC::kMaxRows)) : ZNTRtcRows{};
}

QString DateText(const CZNTrtcRowInfo& row, int format)
{
    const int y = row.m_nYear, m = row.m_nMonth, d = row.m_nDay;
    // For 5 March 2024, format 0 gives 2024/3/5, format 2 gives 3/5/2024 and the default 5/3/2024,
    // without leading zeros.
    switch (format) {
    case 0: return QString::asprintf("%d/%d/%d", y, m, d);
    case 2: return QString::asprintf("%d/%d/%d", m, d, y);
    default: return QString::asprintf("%d/%d/%d", d, m, y);
    }
}

QString DaysText(const CZNTrtcRowInfo& row)
{
    QString text;
    for (int d = 0; d < 7; ++d)
        if (row.m_nWeekDay[size_t(d)] == 1)
            text += LoadString(kDayWords[d]);
    return text;
}

} // namespace

namespace kal::wizard {

bool WizRtcRowTexts(const CZNTrtcRowInfo& row, int dateFormat, kal::display::ZNTRtcRowTexts& texts)
{
    texts = {};
    // All three parts must be zero for a date to count as empty; a weekday row is listed even with
    // no day set.
    if (kal::display::RtcIsDateRow(row) && row.m_nYear == 0 && row.m_nMonth == 0 && row.m_nDay == 0)
        return false;
    texts = kal::display::RtcRowTexts(row, dateFormat);
    texts.date = kal::display::RtcIsDateRow(row) ? DateText(row, dateFormat) : DaysText(row);
    return true;
}

} // namespace kal::wizard

CWizRTCDlg::CWizRTCDlg(CWizRTC* item, QWidget* parent)
    : CZNTFuncRTCDlg(RowsOf(item), item && item->GetDocument() ? item->GetDocument()->mfi_Series() : 0,
                     item ? item->GetComment() : QByteArray(), item ? item->GetCmntDspFlag() : 1,
                     item ? item->GetSigNumDspFlag() : 1, item ? item->GetMntrInfoDspFlag() : 1, parent)
{
    if (const CZNTDoc* program = item ? item->GetDocument() : nullptr)
        mi_DateFormat = program->mfi_GetDateFormat();
    // The base listed the rows its own way while it was being built.
    for (int line = 0; line < kGridLines; ++line)
        mf_ClearLine(line);
    // Virtual calls in the base constructor cannot reach this override, so the listing runs here,
    // once mi_DateFormat is set.
    mf_DisplayRowInfoList(0);
    // No summer-time rule and no controller behind a wizard item.
    for (int id : {IDC_SUMMER_TIME, IDC_CUR_TIME})
        if (auto* button = findChild<QPushButton*>(mfC_ControlName(id)))
            button->setEnabled(false);
}

void CWizRTCDlg::mf_DisplayRowInfoList(int first)
{
    const ZNTRtcRows& rows = mfpC_GetRowArray();
    for (int r = first; r < int(rows.size()) && r < kGridLines; ++r) {
        kal::display::ZNTRtcRowTexts texts;
        // Stops instead of skipping: rows after an empty date stay unlisted even if they are
        // filled.
        if (!kal::wizard::WizRtcRowTexts(*rows[size_t(r)], mi_DateFormat, texts))
            break;
        mf_WriteLine(r, texts);
    }
    if (first == 0)
        mf_SelectLine(0);
    m_pCurRow = nullptr;
}
