#pragma once
// The time switch block: switches its bit output on and off at the moments
// its rows set. On the second controller series it also has a word output
// through which display blocks show the set time of one of its rows. Every
// row is a referable value of the block ("SetValue1" ... ).
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/rtcrowinfo.h"
#include "model/timerows.h"

#include <memory>
#include <vector>

class CZNTConnect;
class CZNTFuncDisplay;

using ZNTRtcRows = std::vector<std::unique_ptr<CZNTrtcRowInfo>>;

class CZNTFuncRTC : public CZNTBlockItem, public CZNTTimeRows {
    KAL_DECLARE_SERIAL(CZNTFuncRTC)
public:
    static constexpr int kMaxRows = 50;

    CZNTFuncRTC();
    CZNTFuncRTC(QPoint position, unsigned number, CZNTDoc* doc);

    unsigned IsA() const override { return TypeCode::RTC; }
    void Serialize(kal::platform::Archive& ar) override;
    void OnLButtonDblClk(unsigned flags) override;
    void mf_CreatePins() override;
    void mf_Copy(const CZNTBlockItem* other) override;
    void mf_CopyFromWiz(const CWizBlockItem* item) override;
    void mf_CopyFromMid(const CMidBlockItem* item, int keep) override;
    bool mfb_IsEqual(const CZNTBlockItem* other, int flag) const override;
    void mf_PrepareMonitorStr(int printing) override;
    QByteArray mfC_GetParamString() const override;
    void mf_ChangeSeries(int oldSeries, int newSeries) override;

    // What display blocks read.
    int mfi_GetRowCount() const override { return int(mC_Rows.size()); }
    bool mfb_GetRowTime(int row, int& hour, int& minute) const override;

    const ZNTRtcRows& mfpC_GetRowArray() const { return mC_Rows; }
    // The date format of the program's window (day.month.year without one).
    int mfi_DateFormat() const;
    int mfi_GetMainte() const { return mi_Mainte; }
    void mf_SetMainte(int on) { mi_Mainte = on; }
    int mfi_GetRegisteredRows() const { return mi_RegisteredRows; }

    void mf_ResetRows();
    static void mf_CopyRowArray(const ZNTRtcRows& source, ZNTRtcRows& target);
    bool mfb_IsSameRowArray(const ZNTRtcRows& other) const;
    void mf_SetRows(const ZNTRtcRows& rows) { mf_CopyRowArray(rows, mC_Rows); }
    // Gives rows beyond the registered count their referable value.
    void mf_RegisterRowValues();
    // Drops every row value and registers one per row again.
    void mf_RebuildRowValues();
    // Drops the referable value of row `index` (0-based): later rows move up
    // one name and one id.
    void mf_RemoveRowValue(int index);

    void mf_AddWordOutputPin();
    void mf_RemoveWordOutputPin();
    // Lowers the shown row of the displays fed by the word output by `shift`
    // (when above 1) and refreshes their texts.
    void mf_UpdateFedDisplays(int shift);
    // The display blocks at the ends of the word-output wire and its
    // branches, each found inside user functions.
    std::vector<CZNTFuncDisplay*> mfC_FedDisplays() const;

    // Display-manager displays that show a row of this switch.
    std::vector<CZNTFuncDisplay*> mfC_ConnectedDPs() const;
    // What the time-switch dialog's OK does for the rows it deleted (0-based
    // indexes, in the order deleted): their referable values go, and on the
    // second series the displays showing later rows follow them; with no
    // row left, the wires from the word output to displays go.
    void mf_ApplyDeletions(const std::vector<int>& deleted, int rowsLeft);

    // The rows and the maintenance flag as the dialog's entries.
    std::vector<qint64> mfC_GetEntries() const;
    void mf_SetEntries(const std::vector<qint64>& entries);

private:
    void mf_AddWordPin();
    void mf_UnwireDisplays();
    void mf_RefreshShowingDisplays();

    ZNTRtcRows mC_Rows;
    qint32 mi_Mainte = 0;
    qint32 mi_RegisteredRows = 0;
};

// The time-switch dialog's result as parameter entries: the maintenance
// flag, the row count, nineteen values per row, then the indexes of the
// rows deleted.
struct ZNTRtcEntries {
    int mainte = 0;
    ZNTRtcRows rows;
    std::vector<int> deleted;
};

namespace kal::display {

ZNTRtcRows RowsFromEntries(const std::vector<qint64>& entries, size_t first, size_t count);
void AppendRowEntries(const CZNTrtcRowInfo& row, std::vector<qint64>& entries);
std::vector<qint64> RtcEntries(int mainte, const ZNTRtcRows& rows, const std::vector<int>& deleted);
ZNTRtcEntries ParseRtcEntries(const std::vector<qint64>& entries);
// The row a display shows after the deletions: one lower for each deleted
// row at or before it, never below 1.
int RtcShownRowAfter(const std::vector<int>& deleted, int shown);

} // namespace kal::display
