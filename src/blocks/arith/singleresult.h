#pragma once
// The arithmetic blocks with one word result Y of A and B (addition,
// subtraction, multiplication): the result the monitoring thread writes, its
// place in the record and its clearing. It has no class information of its
// own: files and class checks see the blocks as arithmetic blocks, as before.
#include "blocks/arith/arithblock.h"

#include <atomic>

class CZNTSingleResultBlock : public CZNTArithBlock {
public:
    qint32 mfi_GetResult() const { return mi_Result.load(std::memory_order_relaxed); }
    // Stores the value as it comes (the controller's value while monitoring).
    void mf_SetResult(qint32 value) { mi_Result.store(value, std::memory_order_relaxed); }

protected:
    using CZNTArithBlock::CZNTArithBlock;

    void mf_SerializeResults(kal::platform::Archive& ar) override;
    void mf_ClearResults() override { mf_SetResult(0); }

    // The result with the labels of the string table, as addition and
    // subtraction show it while monitoring and in their parameter text.
    QString mfC_LabelledResultLines() const;
    QString mfC_LabelledParamString(const QStringList& inputTexts) const;

private:
    // Written by the monitoring thread without a lock.
    std::atomic<qint32> mi_Result{0};
};
