/*
 * Keeps a word block's input records, values, result and texts in step. Wire, renumber and reset
 * hooks pass the event to the shared input set, whose return value decides whether the texts or
 * the result are rebuilt. Derived blocks supply the result rule and the result wording. Inputs
 * count from 1, while the spans and edit-state lists that carry them count from 0.
 */
#include "blocks/arith/wordblock.h"

#include "blocks/arith/decodedwords.h"

#include "model/doc.h"
#include "model/pin.h"
#include "platform/codepage.h"

KAL_IMPLEMENT_DYNAMIC(CZNTWordBlock, CZNTBlockItem)

CZNTWordBlock::CZNTWordBlock(const ZNTWordPolicy& policy, int timeSlots) : m_Inputs(policy, timeSlots) {}

CZNTWordBlock::CZNTWordBlock(QPoint position, int iconWidth, int iconHeight, CZNTDoc* doc,
                             const ZNTWordPolicy& policy, int timeSlots)
    : CZNTBlockItem(position, iconWidth, iconHeight, doc), m_Inputs(policy, timeSlots)
{
}

void CZNTWordBlock::mf_CreatePinsFrom(std::span<const ZNTArithPin> pins)
{
    // The old pins go before the document check, so a block outside an FBD document ends up with
    // none.
    mf_DeletePins();
    if (!mfb_IsFbdDoc()) {
        mf_SetNoOfPins(0);
        return;
    }
    mf_SetNoOfPins(int(pins.size()));
    for (int i = 0; i < int(pins.size()); ++i) {
        auto* pin = new CZNTPin(mp_Doc);
        pin->mf_SetPinInfo(i, pins[size_t(i)].x, pins[size_t(i)].y, pins[size_t(i)].side, pins[size_t(i)].type);
        mf_SetPinObj(i, pin);
    }
}

void CZNTWordBlock::mf_FillEditState(ZNTWordEditState& state) const
{
    state.mC_Comment = {mC_Comment, mb_ShowComment, mb_ShowSigNum, mb_ShowMonitor};
    // Cleared first, so a state that is filled again still holds one entry per input, with input 1
    // at index 0.
    state.mi_ThirdFields.clear();
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount(); ++n)
        state.mi_ThirdFields.push_back(m_Inputs.mfC_Input(n).mC_Record.mi_Value);
}

void CZNTWordBlock::mf_ApplyEditState(const ZNTWordEditState& state, bool)
{
    // The shorter count ends the loop: with two inputs and one entry, only input 1 changes. The
    // rest of each record, including its source type, stays as it was.
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount() && n <= int(state.mi_ThirdFields.size()); ++n)
        m_Inputs.mfC_Input(n).mC_Record.mi_Value = state.mi_ThirdFields[size_t(n - 1)];
}

void CZNTWordBlock::OnLButtonDblClk(unsigned)
{
    kal::arith::RunWordBlockEdit(this);
}

void CZNTWordBlock::mf_SetInputRecords(std::span<const _compareInput> records)
{
    // Surplus records are ignored, and inputs without a record keep the one they have.
    for (int n = 1; n <= int(records.size()) && n <= m_Inputs.mfi_GetInputCount(); ++n)
        *m_Inputs.mfs_GetInput(n) = records[size_t(n - 1)];
}

void CZNTWordBlock::mf_ValueUpdation()
{
    // The order of the test matters: the inputs are refreshed even for a block that does not
    // recompute offline.
    if (m_Inputs.mf_ValueUpdation(this) && mfb_RecomputesOffline())
        mf_RecomputeResult();
}

void CZNTWordBlock::mf_AfterRecordChange()
{
    mf_PrepareMonitorStr(0);
    mf_UpdatePartnerItem(0);
}

void CZNTWordBlock::mf_WireConnected(int pin)
{
    if (!m_Inputs.mf_WireConnected(this, pin))
        return;
    mf_AfterRecordChange();
    if (mfb_RecomputesOffline())
        mf_RecomputeResult();
}

void CZNTWordBlock::mf_WireDeleted(int pin)
{
    if (m_Inputs.mf_WireDeleted(this, pin))
        mf_AfterRecordChange();
}

void CZNTWordBlock::mf_ResetBlkParams()
{
    if (m_Inputs.mf_ResetBlkParams(this))
        mf_PrepareMonitorStr(0);
}

void CZNTWordBlock::mf_ResetInputRefs()
{
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount(); ++n) {
        _compareInput& record = *m_Inputs.mfs_GetInput(n);
        // Source type 0 is already a constant and keeps its value. Any other record is replaced
        // whole, so nothing of the old reference survives.
        if (record.mi_SourceType != 0)
            record = {0, 0, mfi_PastedConstant(n)};
    }
}

void CZNTWordBlock::mf_UpdateReNumBlk()
{
    if (m_Inputs.mf_UpdateReNumBlk(this))
        mf_AfterRecordChange();
}

void CZNTWordBlock::mf_PrepareMonitorStr(int)
{
    QStringList lines;
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount(); ++n)
        lines << m_Inputs.mfC_GetMonitorLine(this, n);
    // The result text goes in as one entry after the input lines; the join puts a line feed
    // between entries and none at the end.
    lines << mfC_MonitorResultLines();
    mC_MonitorText = kal::platform::toCp1251(lines.join(QLatin1Char('\n')));
}

QByteArray CZNTWordBlock::mfC_GetParamString() const
{
    QStringList texts;
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount(); ++n)
        texts << m_Inputs.mfC_GetParamText(this, n);
    return kal::platform::toCp1251(mfC_BuildParamString(texts));
}

void CZNTWordBlock::mf_Copy(const CZNTBlockItem* other)
{
    CZNTBlockItem::mf_Copy(other);
    const auto* same = dynamic_cast<const CZNTWordBlock*>(other);
    // The base part is copied from whatever block is given, but input records only between blocks
    // of the same type code. Values and results are not copied here.
    if (!same || same->IsA() != IsA())
        return;
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount(); ++n)
        m_Inputs.mfC_Input(n).mC_Record = same->m_Inputs.mfC_Input(n).mC_Record;
}

void CZNTWordBlock::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    kal::arith::ZNTDecodedWords words;
    // If decoding fails, the input records stay as the base copy left them.
    if (kal::arith::ReadDecodedWords(*this, item, words))
        mf_SetInputRecords(words.inputs);
}

bool CZNTWordBlock::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    if (!CZNTBlockItem::mfb_IsEqual(other, flag))
        return false;
    // The cast is needed because mfps_GetInput is not a const method.
    auto* same = dynamic_cast<CZNTWordBlock*>(const_cast<CZNTBlockItem*>(other));
    if (!same || same->IsA() != IsA())
        return false;
    for (int n = 1; n <= m_Inputs.mfi_GetInputCount(); ++n)
        if (m_Inputs.mfC_Input(n).mC_Record.mi_Value != same->mfps_GetInput(n)->mi_Value)
            return false;
    return true;
}
