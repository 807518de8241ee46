/*
 * Flattens compare and time switch blocks into plain lists of 64-bit numbers, through two readers
 * that CZNTWizardApply::mf_Install registers by type code. The numbers carry no labels, so their
 * order is the contract with whoever reads the list.
 */
#include "wizard/apply/importreaders.h"

#include "blocks/analog/compare.h"
#include "blocks/display/rtc.h"
#include "kinds/typecodes.h"
#include "wizard/model/blockvaluereaders.h"

namespace kal::wizard {
namespace {

void AppendCompareInput(std::vector<qint64>& values, const _compareInput& input)
{
    values.insert(values.end(), {input.mi_SourceType, input.mi_SourceNo, input.mi_Value});
}

// Inputs A and B (source letter, number, constant or value kind), then the operator.
bool ReadCompareBlock(const CZNTBlockItem* block, std::vector<qint64>& values)
{
    auto* compare = dynamic_cast<CZNTFuncCompare*>(const_cast<CZNTBlockItem*>(block));
    // A null block or one of another class fails here, before the clear, so the caller's list
    // stays untouched.
    if (!compare)
        return false;
    values.clear();
    AppendCompareInput(values, *compare->mfps_GetInputA());
    AppendCompareInput(values, *compare->mfps_GetInputB());
    // The list always ends up with seven values: A at 0 to 2, B at 3 to 5, the operator at 6.
    values.push_back(compare->mfui_GetOperator());
    return true;
}

// Nineteen values per row, in the row's field order.
bool ReadTimeSwitchBlock(const CZNTBlockItem* block, std::vector<qint64>& values)
{
    const auto* rtc = dynamic_cast<const CZNTFuncRTC*>(block);
    if (!rtc)
        return false;
    values.clear();
    for (const auto& row : rtc->mfpC_GetRowArray()) {
        // Five values here, twelve from the two arrays and two for the time make nineteen, so row
        // 2 starts at index 38; no rows give an empty list and still TRUE.
        values.insert(values.end(), {row->m_nRowType, row->m_nOnOff, row->m_nYear, row->m_nMonth, row->m_nDay});
        values.insert(values.end(), row->m_nWeekDay.begin(), row->m_nWeekDay.end());
        values.insert(values.end(), row->m_nWeekOfMonth.begin(), row->m_nWeekOfMonth.end());
        values.insert(values.end(), {row->m_nHour, row->m_nMinute});
    }
    return true;
}

} // namespace

void InstallWordBlockReaders()
{
    SetBlockValueReader(TypeCode::Compare, ReadCompareBlock);
    SetBlockValueReader(TypeCode::RTC, ReadTimeSwitchBlock);
}

} // namespace kal::wizard
