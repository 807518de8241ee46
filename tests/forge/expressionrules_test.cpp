// What a refused Boolean expression or empty formula does to a write, a
// trial run and a single block sent online.
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "forgetest.h"

#include "blocks/arith/calculation.h"
#include "blocks/factory/blockfactory.h"
#include "blocks/logic/funcbool.h"
#include "forge/encode.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sig.h"
#include "online/plcaccess.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kal::testfakes;

namespace {

// Puts a block with a faulty expression into a new program and checks what the code generator
// reports about it. The first test goes through CZNTPLCAccess, where a refusal leaves an error
// code, the id of the block at fault and a message to the user. The second calls the single-block
// encodings directly, where the error code is set but no block is named.
struct ExprRuleBench {
    CZNTProgram program;
    // Borrowed from `program`, which owns the document, so it is valid only as long as the bench.
    CFBDDoc* doc = nullptr;

    explicit ExprRuleBench(int plcType)
    {
        RegisterModelClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, plcType);
        doc = program.mp_Fbd.get();
    }
    // The cast to T is unchecked: the palette id passed in must be the one that creates a T. The
    // number serves as block number and also sets the vertical position.
    template <class T>
    T* Block(int paletteId, unsigned number)
    {
        auto* item = static_cast<CZNTBlockItem*>(
            kal::factory::mfpC_CreatePaletteObject(paletteId, QPoint(200, 40 * int(number)), 'B', number, doc));
        return static_cast<T*>(AddBlock(*doc, item, number));
    }
};

} // namespace

TEST(ExpressionRules, RefusedExpressionEndsTheWrite)
{
    ScriptedMessages messages;
    {
        ExprRuleBench b(0);
        auto* boolBlock = b.Block<CZNTFuncBool>(20300, 1);
        // The `*` has no right operand, which is what makes the expression invalid.
        boolBlock->mf_SetParams({{}, "4=0*"});
        CZNTPLCAccess access;
        CEncode encode;
        EXPECT_FALSE(access.mfb_GenerateCode(encode, *b.doc, 0, 0));
        EXPECT_EQ(encode.mui_CGError, 103u);
        EXPECT_EQ(encode.mfi_GetErrObjId(), boolBlock->mfi_GetId());
        EXPECT_EQ(encode.mfi_GetExeCodeStatus(0), 0);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.last().stringId, 13220u);
        EXPECT_EQ(messages.last().argument, "64");
        EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
        messages.clear();
        // The trial run refuses it the same way.
        EXPECT_FALSE(access.mfb_GenerateCode(encode, *b.doc, 1, 0));
        EXPECT_EQ(encode.mui_CGError, 103u);
        EXPECT_EQ(encode.mfi_GetExeCodeStatus(1), 0);
    }
    // Without this, the check below for a shown message could be met by one from the first half.
    messages.clear();
    {
        ExprRuleBench b(3);
        auto* calc = b.Block<CZNTFuncCalculation>(20322, 2);
        ASSERT_EQ(calc->IsA(), unsigned(TypeCode::Calculation));
        // Spaces alone count as an empty formula, which has its own error code and message, apart
        // from those of a bad Boolean expression.
        calc->mf_SetFormula("   ");
        CZNTPLCAccess access;
        CEncode encode;
        EXPECT_FALSE(access.mfb_GenerateCode(encode, *b.doc, 0, 0));
        EXPECT_EQ(encode.mui_CGError, 110u);
        EXPECT_EQ(encode.mfi_GetErrObjId(), calc->mfi_GetId());
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.last().stringId, 61526u);
        EXPECT_EQ(messages.last().argument, "64");
    }
}

TEST(ExpressionRules, SingleEncodingsRefuse)
{
    ExprRuleBench b(3);
    auto* boolBlock = b.Block<CZNTFuncBool>(20300, 1);
    // The fault is the missing operator between inputs 0 and 1, not the space: spaces around
    // operators are accepted.
    boolBlock->mf_SetParams({{}, "4=0 1"});
    CEncode encode;
    encode.mf_SetPLCType(3);
    encode.mui_CGError = 0;
    std::unique_ptr<CSimCode> sim(encode.mfpC_EncodeSimSingleObject(boolBlock));
    EXPECT_EQ(sim, nullptr);
    EXPECT_EQ(encode.mui_CGError, 103u);
    EXPECT_EQ(encode.mfi_GetErrObjId(), -1);

    std::uint8_t dest[256] = {};
    EXPECT_EQ(encode.mfi_EncodePLCSingleObject(boolBlock, dest), 0);
    EXPECT_EQ(encode.mui_CGError, 103u);
    EXPECT_EQ(encode.mfi_GetErrObjId(), -1);

    // An output without wires has no record and so no object, and no error.
    CZNTBlockItem* output = b.doc->mfpC_GetBlockItem(11001);
    ASSERT_NE(output, nullptr);
    // A value the encoder must overwrite: ending at 0 shows that the call resets the error, so a
    // null result with error 0 means there was nothing to encode.
    encode.mui_CGError = 55;
    std::unique_ptr<CSimCode> none(encode.mfpC_EncodeSimSingleObject(output));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(encode.mui_CGError, 0u);
}
