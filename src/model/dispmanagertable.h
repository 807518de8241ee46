#pragma once
// The display-manager table of a program: which control displays exist, in
// which rows, and which display blocks each shows in its eleven cells. The
// FBD document keeps it and stores it once with the program; the views and
// the display manager read and edit it there.
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <vector>

struct ZNTDispManagerCell {
    qint32 mi_Used = 0;
    qint32 mi_DisplayNo = 0;
    qint32 mi_CopyFlag = 0;
    bool operator==(const ZNTDispManagerCell&) const = default;
};

struct ZNTDispManagerRow {
    static constexpr int kStoredCells = 11;
    qint32 mi_Used = 0;
    qint32 mi_CDPNum = 0;
    std::array<ZNTDispManagerCell, kStoredCells> mC_Cells{};
    bool operator==(const ZNTDispManagerRow&) const = default;
};

// The twelve settings are kept in file order: two counts of the display
// manager, the "no control display" flag (1 none, 2 some) and nine values of
// its editing state.
struct ZNTDispManagerTable {
    static constexpr int kMaxRows = 1000;
    static constexpr int kUsedRows = 201;
    static constexpr int kSettings = 12;
    static constexpr int kEmptyFlag = 2;
    // Places of the settings in mC_Settings.
    enum Setting {
        kDPCount,
        kGridRows,
        kCDPState,
        kSelDPCol,
        kSelDPRow,
        kSelDPNum,
        kCopyDPCol,
        kCopyDPRow,
        kCopyDPNum,
        kLastRow,
        kLastCol,
        kCurGridRows
    };
    qint32 mi_RowCount = 0;
    std::array<qint32, kSettings> mC_Settings{0, 4, 1, 1, 0, 0, 1, 0, 0, 0, 0, 4};
    std::vector<ZNTDispManagerRow> mC_Rows;
    // Grid rows the display manager appended in its last run that appended
    // any; kept in memory only, never stored.
    qint32 mi_AddedRows = 0;
    bool operator==(const ZNTDispManagerTable&) const = default;

    bool mfb_IsEmpty() const { return mC_Settings[kEmptyFlag] == 1; }

    // The display manager sizes its grid and places its selection by the
    // stored rows, columns and counts; values outside the table are a
    // damaged file (-1 is "none" for a row or column).
    bool mfb_SettingsInRange() const
    {
        const auto within = [this](Setting s, qint32 low, qint32 high) {
            return mC_Settings[s] >= low && mC_Settings[s] <= high;
        };
        constexpr qint32 cells = ZNTDispManagerRow::kStoredCells;
        return within(kDPCount, 0, kMaxRows * cells) && within(kGridRows, 0, kMaxRows)
            && within(kCurGridRows, 0, kMaxRows) && within(kSelDPRow, -1, kMaxRows)
            && within(kCopyDPRow, -1, kMaxRows) && within(kLastRow, -1, kMaxRows) && within(kSelDPCol, -1, cells)
            && within(kCopyDPCol, -1, cells) && within(kLastCol, -1, cells);
    }
    void mf_SetEmpty(bool empty) { mC_Settings[kEmptyFlag] = empty ? 1 : 2; }

    // Takes the header and the used rows of an edited copy; rows past the
    // used ones stay as they are.
    void mf_TakeUsedRows(const ZNTDispManagerTable& edited)
    {
        mi_RowCount = edited.mi_RowCount;
        mi_AddedRows = edited.mi_AddedRows;
        mC_Settings = edited.mC_Settings;
        if (mC_Rows.size() < size_t(kUsedRows))
            mC_Rows.resize(kUsedRows);
        const size_t n = std::min<size_t>(edited.mC_Rows.size(), kUsedRows);
        std::copy(edited.mC_Rows.begin(), edited.mC_Rows.begin() + ptrdiff_t(n), mC_Rows.begin());
    }

    // Back to an empty table: no screens, every used row and cell cleared
    // (rows past the used ones keep what they hold).
    void mf_ClearDisplayManagerTable()
    {
        mi_RowCount = 0;
        mi_AddedRows = 0;
        mC_Settings = {0, 4, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0};
        const size_t used = std::min<size_t>(mC_Rows.size(), kUsedRows);
        for (size_t r = 0; r < used; ++r)
            mC_Rows[r] = ZNTDispManagerRow();
    }
};
