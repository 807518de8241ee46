#pragma once
// What a display block reads of a time switch it shows: how many rows the
// switch has and the set time of a row. The time switch implements it.
class CZNTTimeRows {
public:
    virtual ~CZNTTimeRows() = default;
    virtual int mfi_GetRowCount() const = 0;
    // Row 1..count; FALSE for any other row.
    virtual bool mfb_GetRowTime(int row, int& hour, int& minute) const = 0;
};
