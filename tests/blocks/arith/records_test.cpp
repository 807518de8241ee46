// The blocks' own part of the program-file record, byte for byte, at the
// file versions the base part is gated on; and what loading restores.
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "model/register.h"
#include "platform/archive.h"
#include "common/recordbytes.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using kal::platform::Archive;

using namespace kal::test;

// Stores blocks with known contents, compares the end of the bytes with a list written out by
// hand, loads them into an empty block and stores that one again. Only the tail is compared with
// the list, since the part before it belongs to the base; the second store covers the full record,
// because both byte arrays must be identical. The same tail is expected at each file version
// tried. A last test leaves the file aside and looks at copying and comparing blocks in memory.
template <class Block>
void fillTwoInputs(Block& block)
{
    *block.mfs_GetInputA() = {'B', 3, 35};
    *block.mfs_GetInputB() = {0, 0, -7};
    block.mf_SetValue(1, 40);
    block.mf_SetValue(2, -7);
    // Only the middle one of the three slots is set, so its place in the record can be told from
    // its neighbours, which stay at -1.
    block.mfC_GetInputs().mfi_TimeSlot(1) = 2;
}

constexpr int kVersions[] = {200, 300, 350};

template <class Block>
void checkSingleResultRecord()
{
    for (int version : kVersions) {
        SCOPED_TRACE(version);
        FileVersion fileVersion(version);
        Block block(QPoint(10, 20), 9, nullptr);
        fillTwoInputs(block);
        // 33 is the sum of 40 and -7 but neither their difference, 47, nor their product, -280.
        // For subtraction and multiplication it therefore shows that the result is stored and
        // restored as it stands, not computed anew.
        block.mf_SetResult(33);
        const QByteArray bytes = store(block);
        // Order of the words: both references with three words each, the two values, the result,
        // then the three time slots.
        EXPECT_TRUE(bytes.endsWith(words({'B', 3, 35, 0, 0, -7, 40, -7, 33, -1, 2, -1})));

        Block loaded;
        load(loaded, bytes);
        EXPECT_EQ(*loaded.mfs_GetInputA(), (_compareInput{'B', 3, 35}));
        EXPECT_EQ(*loaded.mfs_GetInputB(), (_compareInput{0, 0, -7}));
        EXPECT_EQ(loaded.mfi_GetValueA(), 40);
        EXPECT_EQ(loaded.mfi_GetValueB(), -7);
        EXPECT_EQ(loaded.mfi_GetResult(), 33);
        EXPECT_EQ(loaded.mfC_GetInputs().mfi_TimeSlot(1), 2);
        EXPECT_TRUE(loaded.mfC_GetValueName(1).isEmpty()) << "value names are not stored";
        EXPECT_EQ(loaded.mfui_GetDeviceNo(), 9u);
        EXPECT_EQ(store(loaded), bytes);
    }
}

TEST(BlockRecords, AdditionSubtractionMultiplication)
{
    RegisterModelClasses();
    RegisterArithClasses();
    checkSingleResultRecord<CZNTFuncAddition>();
    checkSingleResultRecord<CZNTFuncSubtraction>();
    checkSingleResultRecord<CZNTFuncMultiplication>();
}

TEST(BlockRecords, DivisionStoresTheRemainderBeforeTheQuotient)
{
    RegisterModelClasses();
    for (int version : kVersions) {
        SCOPED_TRACE(version);
        FileVersion fileVersion(version);
        CZNTFuncDivision block(QPoint(10, 20), 9, nullptr);
        fillTwoInputs(block);
        // The quotient comes first in the call and the remainder second: 40 / -7 = -5 with 5 left
        // over. The record has them the other way round, 5 before -5.
        block.mf_SetResult(-5, 5);
        const QByteArray bytes = store(block);
        EXPECT_TRUE(bytes.endsWith(words({'B', 3, 35, 0, 0, -7, 40, -7, 5, -5, -1, 2, -1})));

        CZNTFuncDivision loaded;
        load(loaded, bytes);
        qint32 q = 0, r = 0;
        loaded.mfi_GetResult(q, r);
        EXPECT_EQ(q, -5);
        EXPECT_EQ(r, 5);
        EXPECT_EQ(store(loaded), bytes);
    }
}

TEST(BlockRecords, FormulaBlockIsEvaluatedWhenLoaded)
{
    RegisterModelClasses();
    for (int version : kVersions) {
        SCOPED_TRACE(version);
        FileVersion fileVersion(version);
        CZNTFuncCalculation block(QPoint(10, 20), 9, nullptr);
        *block.mfs_GetInputA() = {'B', 3, 35};
        *block.mfs_GetInputB() = {0, 0, 4};
        *block.mfs_GetInputD() = {'I', 2, 8};
        // Input C is left untouched, so its reference and its value must appear in the record as
        // zeros, which keeps D in the fourth place.
        block.mf_SetFormula("Y=A*(-B)");
        block.mf_SetValue(1, 3);
        block.mf_SetValue(2, 4);
        block.mf_SetValue(4, 1);
        for (int slot = 0; slot < 5; ++slot)
            block.mfC_GetInputs().mfi_TimeSlot(slot) = slot;
        const QByteArray bytes = store(block);
        // Four references come first, then the formula as a length byte of 8 and its 8 characters,
        // 9 bytes together, then four values and the time slots 0 to 3. There is no word for the
        // result.
        const QByteArray tail = words({'B', 3, 35, 0, 0, 4, 0, 0, 0, 'I', 2, 8}) + QByteArray("\x08Y=A*(-B)", 9)
            + words({3, 4, 0, 1, 0, 1, 2, 3});
        EXPECT_TRUE(bytes.endsWith(tail));

        CZNTFuncCalculation loaded;
        load(loaded, bytes);
        EXPECT_EQ(loaded.mfs_GetFormula(), QByteArray("Y=A*(-B)"));
        // The values 3 and 4 come from the record, and 3 * (-4) = -12. The working and postfix
        // forms checked next are rebuilt in the same way.
        EXPECT_EQ(loaded.mfi_GetResult(), -12) << "loading evaluates the stored formula";
        EXPECT_EQ(loaded.mfC_GetWorkingExpression(), QByteArray("A*(_B)"));
        EXPECT_EQ(loaded.mfC_GetPostfix(), QByteArray("AB_*"));
        EXPECT_EQ(loaded.mfC_GetInputs().mfi_TimeSlot(3), 3);
        EXPECT_EQ(loaded.mfC_GetInputs().mfi_TimeSlot(4), -1) << "slot 4 is not stored";
        EXPECT_EQ(store(loaded), bytes);
    }
}

TEST(BlockRecords, CopyTakesTheReferencesAndComparingLooksAtTheirThirdFields)
{
    CZNTFuncSubtraction a(QPoint(10, 20), 3, nullptr);
    CZNTFuncSubtraction b(QPoint(10, 20), 3, nullptr);
    fillTwoInputs(a);
    a.mf_SetComment("x");
    b.mf_Copy(&a);
    EXPECT_EQ(*b.mfs_GetInputA(), (_compareInput{'B', 3, 35}));
    EXPECT_EQ(*b.mfs_GetInputB(), (_compareInput{0, 0, -7}));
    EXPECT_EQ(b.mfi_GetValueA(), 0) << "values are not copied";
    // Input A's value is 40 in one block and 0 in the other, and they still count as equal;
    // changing B's third field from -7 to 8 is enough to end that.
    EXPECT_TRUE(a.mfb_IsEqual(&b, 0));
    b.mfs_GetInputB()->mi_Value = 8;
    EXPECT_FALSE(a.mfb_IsEqual(&b, 0));
    CZNTFuncAddition other(QPoint(10, 20), 3, nullptr);
    EXPECT_FALSE(a.mfb_IsEqual(&other, 0));
}

} // namespace
