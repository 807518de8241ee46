/*
 * Registers the five arithmetic classes with the archive and gives the word-input lookup one
 * reader for each of their type codes. A reader receives a source block and a value kind; it
 * either fills in the value and returns true, or returns false.
 */
#include "blocks/arith/register.h"

#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/subtraction.h"
#include "blocks/arith/wordsource.h"
#include "kinds/typecodes.h"

namespace {

template <class Block>
void registerResult(unsigned type, int kind)
{
    kal::arith::RegisterWordSource(type, [kind](const CZNTBlockItem& source, int asked, qint32& value) {
        const auto* block = dynamic_cast<const Block*>(&source);
        // Both the class and the kind must match, otherwise the caller's value stays untouched: an
        // addition asked for kind 38 answers false, asked for 35 it gives its result.
        if (!block || asked != kind)
            return false;
        value = block->mfi_GetResult();
        return true;
    });
}

} // namespace

void RegisterArithClasses()
{
    using kal::platform::registerClass;
    registerClass(KAL_CLASS(CZNTFuncAddition));
    registerClass(KAL_CLASS(CZNTFuncSubtraction));
    registerClass(KAL_CLASS(CZNTFuncMultiplication));
    registerClass(KAL_CLASS(CZNTFuncDivision));
    registerClass(KAL_CLASS(CZNTFuncCalculation));

    registerResult<CZNTFuncAddition>(TypeCode::Addition, 35);
    registerResult<CZNTFuncSubtraction>(TypeCode::Subtraction, 38);
    registerResult<CZNTFuncMultiplication>(TypeCode::Multiplication, 39);
    registerResult<CZNTFuncCalculation>(TypeCode::Calculation, 43);
    kal::arith::RegisterWordSource(TypeCode::Division, [](const CZNTBlockItem& source, int kind, qint32& value) {
        const auto* block = dynamic_cast<const CZNTFuncDivision*>(&source);
        if (!block)
            return false;
        qint32 quotient = 0, remainder = 0;
        block->mfi_GetResult(quotient, remainder);
        // Division holds two results, so the kind selects one: 41 the quotient, 40 the remainder.
        if (kind == 41)
            value = quotient;
        else if (kind == 40)
            value = remainder;
        else
            return false;
        return true;
    });
}
