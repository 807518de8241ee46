#pragma once
// The display-manager table of a program: which control displays exist, in
// which rows, and which display blocks each shows in its eleven cells. The
// FBD document keeps it and stores it once with the program; the views and
// the display manager read and edit it there.
#include <QtGlobal>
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

struct ZNTDispManagerTable {
    static constexpr int kMaxRows = 1000;
    static constexpr int kSettings = 12;
    qint32 mi_RowCount = 0;
    std::array<qint32, kSettings> mC_Settings{};
    std::vector<ZNTDispManagerRow> mC_Rows;
    bool operator==(const ZNTDispManagerTable&) const = default;
};
