#pragma once
// A bounded view of one of the scan engine's LCD text buffers. Display
// blocks address cells by their offset from the buffer's first cell; any
// offset outside the buffer is dropped, whatever position, length or field
// width a program holds.
#include <QByteArray>

namespace kal::sim {
constexpr unsigned char kLcdFullBlock = 253; // a bar-graph cell
constexpr unsigned char kLcdBlank = 255;     // a blank that occupies its cell

class CLcdBuffer {
public:
    CLcdBuffer(char* cells, int rows, int columns) : mp_Cells(cells), mi_Rows(rows), mi_Columns(columns) {}

    int mfi_Columns() const { return mi_Columns; }
    int mfi_Size() const { return mi_Rows * mi_Columns; }
    bool mfb_Inside(int offset) const { return offset >= 0 && offset < mfi_Size(); }
    // A free cell holds a space; a cell outside the buffer is never free.
    bool mfb_IsFree(int offset) const { return mfb_Inside(offset) && mp_Cells[offset] == ' '; }
    unsigned char mfuc_Get(int offset) const
    {
        return mfb_Inside(offset) ? static_cast<unsigned char>(mp_Cells[offset]) : 0;
    }
    void mf_Put(int offset, unsigned char c)
    {
        if (mfb_Inside(offset))
            mp_Cells[offset] = static_cast<char>(c);
    }
    // Row text as stored, for tests and the monitor.
    QByteArray mfC_Row(int row) const
    {
        if (row < 0 || row >= mi_Rows)
            return {};
        return QByteArray(mp_Cells + row * mi_Columns, mi_Columns);
    }

private:
    char* mp_Cells;
    int mi_Rows;
    int mi_Columns;
};
} // namespace kal::sim
