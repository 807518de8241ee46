#pragma once
// The stored reference of one word input of a block: where its value comes
// from, or the constant it uses when no wire feeds it.
#include <QtGlobal>

struct _compareInput {
    qint32 mi_SourceType = 0;  // 0 constant, 'B' a block, 'I' or 'J' an input
    qint32 mi_SourceNo = 0;    // device number of the source
    qint32 mi_Value = 0;       // the constant, or the value kind of the source
    bool operator==(const _compareInput&) const = default;
};
