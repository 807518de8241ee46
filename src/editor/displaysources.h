#pragma once
// What a display block of the display manager can show: the word output of
// a function block, or an analog input. The candidates of each kind, as the
// connection dialog lists them, sorted by device number.
#include <QString>

#include <vector>

class CZNTDoc;

namespace kal::editor {

enum ZNTConnectionType { kConnectFree = 0, kConnectBlock = 1, kConnectAnalogInput = 2 };

struct ZNTSourceRow {
    QString kind;   // the block's kind as listed
    QString label;  // "B12", or "I03" for an input
    QString comment;
    unsigned number = 0;
};

// The candidates of `type` among the blocks of the FBD document `fbd`; the
// display manager's own blocks never qualify.
std::vector<ZNTSourceRow> DisplaySourceRows(const CZNTDoc* fbd, int type);

} // namespace kal::editor
