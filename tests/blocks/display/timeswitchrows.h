#pragma once
// Time-switch rows as the block and its dialog take them, made from rows a
// test writes as values.
#include "blocks/display/rtc.h"
#include "model/rtcrowinfo.h"

#include <memory>
#include <vector>

// Owned copies of `rows`, in their order.
inline ZNTRtcRows OwnedRows(const std::vector<CZNTrtcRowInfo>& rows)
{
    ZNTRtcRows out;
    for (const CZNTrtcRowInfo& row : rows)
        out.push_back(std::make_unique<CZNTrtcRowInfo>(row));
    return out;
}
