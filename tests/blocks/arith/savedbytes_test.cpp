// A program holding one block of every kind (and the signals around them),
// saved at every file version: the bytes must stay exactly those the program
// has always written. The digests below were taken from the program as it
// was before the block kinds shared their tables; a change of any record
// byte changes them.
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/everylogickind.h"
#include "blocks/logic/logicclasses.h"
#include "common/scriptedmessages.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sig.h"

#include <QCryptographicHash>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Factory = kal::testfakes::BlockFactory;

QPoint placeOf(unsigned number) { return QPoint(60 * int(number % 10), 100 + 80 * int(number / 10)); }

template <class T>
Factory twoInputs(qint32 result)
{
    return [result](unsigned number, CZNTDoc* doc) -> CZNTBlockItem* {
        auto* block = new T(placeOf(number), number, doc);
        *block->mfs_GetInput(1) = {'B', 3, 35};
        *block->mfs_GetInput(2) = {0, 0, -7};
        block->mf_SetValue(1, 40);
        block->mf_SetValue(2, -7);
        if constexpr (std::is_same_v<T, CZNTFuncDivision>)
            block->mf_SetResult(result, 5);
        else
            block->mf_SetResult(result);
        return block;
    };
}

Factory formula()
{
    return [](unsigned number, CZNTDoc* doc) -> CZNTBlockItem* {
        auto* block = new CZNTFuncCalculation(placeOf(number), number, doc);
        block->mf_SetFormula("(A+B)*C");
        *block->mfs_GetInput(1) = {0, 0, 4};
        *block->mfs_GetInput(2) = {'B', 2, 35};
        return block;
    };
}

Factory signal(const char* icon, unsigned letter, unsigned deviceNumber, int kind)
{
    return [=](unsigned number, CZNTDoc* doc) -> CZNTBlockItem* {
        return new CZNTSig(placeOf(number), icon, letter, deviceNumber, 0, kind, doc);
    };
}

std::vector<Factory> everyKind()
{
    std::vector<Factory> kinds{signal("BINARY INPUT AC", 'I', 1, 0), signal("OUTPUT Q", 'Q', 2, 1),
                               signal("INPUT S", 'M', 8, 0)};
    const std::vector<Factory> logic = kal::testfakes::EveryLogicKind(placeOf);
    kinds.insert(kinds.end(), logic.begin(), logic.end());
    kinds.insert(kinds.end(), {twoInputs<CZNTFuncAddition>(33), twoInputs<CZNTFuncSubtraction>(47),
                               twoInputs<CZNTFuncMultiplication>(-280), twoInputs<CZNTFuncDivision>(-5), formula()});
    return kinds;
}

// One program of every kind for controller type `type`, each block in both
// documents, saved in a format of the save dialog (1 the current version
// 350, 2 version 101, 3 version 200; the older two know only the first
// series).
QByteArray savedProgram(int saveFormat, int type)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, type);
    EXPECT_TRUE(program);
    if (!program)
        return {};
    kal::testfakes::AddToBothDocuments(program, everyKind());
    program.mp_Fbd->mi_SaveFormat = saveFormat;
    return CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
}

} // namespace

TEST(SavedBytes, EveryKindAtEveryFileVersionKeepsItsBytes)
{
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
    kal::testfakes::ScriptedMessages messages;
    // The older formats' cases save a program of the first series (type 0):
    // a second-series program reaches them only through the save path's
    // conversion, and one still of the second series is written in the
    // current format.
    const struct {
        int saveFormat;
        int type;
        int size;
        const char* digest;
    } cases[] = {
        {1, 5, 14052, "6b37597c485f3a51cad5f2a29d0ae3d5b787e9309f1d347fa1b24971841b9cee"},
        {2, 0, 8548, "2841c2a446140faaf9e9e1e7323c7c0eb18d36d7a7124ed0fcd878ad6e4a2dbd"},
        {3, 0, 9437, "fbfa19faae76985713e6a6482f8c64dbbb50c7511c5cf70998570ccdb9d23607"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saveFormat);
        const QByteArray bytes = savedProgram(c.saveFormat, c.type);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(), c.digest);
    }
    EXPECT_TRUE(messages.ids().isEmpty());
}
