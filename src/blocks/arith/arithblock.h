#pragma once
// The two-input arithmetic blocks (addition, subtraction, multiplication,
// division): enable on pin 0, word inputs A and B on pins 1 and 2, the bit
// output on pin 3 and the word output on pin 4; the record after the base
// part (both references, both values, the results, the three time-unit
// indexes), the same for every file version.
#include "blocks/arith/wordblock.h"

class CZNTArithBlock : public CZNTWordBlock {
    KAL_DECLARE_DYNAMIC(CZNTArithBlock)
public:
    static constexpr int kIconSize = 36;

    void Serialize(kal::platform::Archive& ar) override;
    void mf_CreatePins() override;

    _compareInput* mfps_GetInputA() { return mfps_GetInput(1); }
    _compareInput* mfps_GetInputB() { return mfps_GetInput(2); }
    _compareInput* mfs_GetInputA() { return mfs_GetInput(1); }
    _compareInput* mfs_GetInputB() { return mfs_GetInput(2); }
    qint32 mfi_GetValueA() const { return mfi_GetValue(1); }
    qint32 mfi_GetValueB() const { return mfi_GetValue(2); }

    // Clears the references, values and results, rebuilds the monitor text
    // and the list of referable values.
    virtual void mf_InitValues();

protected:
    explicit CZNTArithBlock(bool skipsUnresolvedInput);
    CZNTArithBlock(QPoint position, unsigned number, CZNTDoc* doc, const QByteArray& iconName,
                   bool skipsUnresolvedInput);

    // The result words of the record, in their stored order.
    virtual void mf_SerializeResults(kal::platform::Archive& ar) = 0;
    // The referable values a new block offers.
    virtual QList<_paramInfo> mfC_ReferableValues() const = 0;
    virtual void mf_ClearResults() = 0;

    void mf_SetupIdentity(const QByteArray& iconName, unsigned number);
};

namespace kal::arith {

// A 32-bit result limited to the word range.
qint32 ClampToWord(qint64 value);
// printf-style text with "%s" arguments given as QString.
QString ArgText(const char* format, const QStringList& texts, std::initializer_list<qint32> numbers);
// The result line with the string table's "Y =" label.
QString LabelledResult(qint32 result);
// A line per input, its label from the string table and its text, then the
// labelled result.
QString LabelledParams(std::initializer_list<unsigned> inputLabels, const QStringList& inputTexts, qint32 result);

} // namespace kal::arith
