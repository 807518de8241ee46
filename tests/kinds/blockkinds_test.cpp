// The block-kind table against the tables that must know every kind: the
// stored classes, the simulator's factory, code generation and the palettes.
// Adding a kind and forgetting one of its rows fails here.
#include "blocks/analog/register.h"
#include "blocks/arith/register.h"
#include "blocks/display/register.h"
#include "blocks/logic/logicclasses.h"
#include "forge/blockvalues.h"
#include "forge/midobjects.h"
#include "kinds/blockkinds.h"
#include "sim/simcode.h"
#include "sim/simfactory.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/register.h"
#include "platform/object.h"
#include "userfunc/register.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

void registerEveryClass()
{
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
    RegisterAnalogClasses();
    RegisterDisplayClasses();
    RegisterUserFuncClasses();
}

// A new block of every registered block class, the base class left out.
std::vector<std::unique_ptr<CZNTBlockItem>> everyBlock()
{
    registerEveryClass();
    std::vector<std::unique_ptr<CZNTBlockItem>> blocks;
    for (const kal::platform::ClassInfo* info : kal::platform::registeredClasses()) {
        if (!info->create || !info->isDerivedFrom(KAL_CLASS(CZNTBlockItem)))
            continue;
        std::unique_ptr<kal::platform::Object> object(info->create());
        auto* block = dynamic_cast<CZNTBlockItem*>(object.get());
        if (!block || block->IsA() == unsigned(TypeCode::BlockItem))
            continue;
        object.release();
        blocks.emplace_back(block);
    }
    return blocks;
}

} // namespace

TEST(BlockKinds, EachCodeAndEachPaletteCommandHasOneRow)
{
    std::set<int> codes, commands;
    for (const BlockKind& kind : BlockKinds()) {
        SCOPED_TRACE(kind.typeCode);
        EXPECT_TRUE(codes.insert(kind.typeCode).second);
        EXPECT_EQ(FindBlockKind(kind.typeCode), &kind);
        EXPECT_TRUE(kind.className && *kind.className);
        if (kind.paletteCommand != 0) {
            EXPECT_TRUE(commands.insert(kind.paletteCommand).second);
            EXPECT_EQ(FindBlockKindByPaletteCommand(kind.paletteCommand), &kind);
            EXPECT_TRUE(kind.paletteName && *kind.paletteName);
            EXPECT_GT(kind.helpContext, 0) << "a kind on a palette has help";
        }
    }
    EXPECT_EQ(FindBlockKind(TypeCode::Connect), nullptr);
    EXPECT_EQ(FindBlockKindByPaletteCommand(0), nullptr);
}

TEST(BlockKinds, EveryStoredBlockClassHasItsRowAndAnswersItsCode)
{
    std::set<std::string> blockClasses;
    for (const auto& block : everyBlock()) {
        const char* name = block->classInfo()->name;
        SCOPED_TRACE(name);
        const BlockKind* kind = FindBlockKind(int(block->IsA()));
        ASSERT_NE(kind, nullptr) << "no row for " << block->IsA();
        EXPECT_STREQ(kind->className, name);
        blockClasses.insert(name);
    }
    // Every row names a stored class, but the display manager's button,
    // which is drawn on the sheet and never saved.
    for (const BlockKind& kind : BlockKinds()) {
        EXPECT_EQ(blockClasses.count(kind.className), kind.typeCode == TypeCode::DisplayManager ? 0u : 1u)
            << kind.className;
    }
}

TEST(BlockKinds, CodeGenerationWritesAndReadsBackEveryKindTheControllerRuns)
{
    for (const auto& block : everyBlock()) {
        const BlockKind& kind = *FindBlockKind(int(block->IsA()));
        SCOPED_TRACE(kind.className);
        // User functions are flattened into their contents, and the display
        // manager only orders the screens; every other kind has a record.
        const bool coded = kind.deviceLetter != 'F' && kind.typeCode != TypeCode::DisplayManager;
        EXPECT_EQ(kal::forge::HasRecordKind(*block), coded);
        if (kind.typeCode != TypeCode::Sig) { // signals decode into their own object
            EXPECT_EQ(kal::forge::FindMidKind(unsigned(TypeCode::Mid(kind.typeCode))) != nullptr, coded);
        }
    }
}

TEST(BlockKinds, TheSimulatorHasAnObjectForExactlyTheKindsThatRun)
{
    for (const BlockKind& kind : BlockKinds()) {
        SCOPED_TRACE(kind.typeCode);
        std::unique_ptr<CSimCode> object(SimCreateObject(kind.typeCode));
        EXPECT_EQ(object != nullptr, kind.simObject);
    }
    // And no simulator kind without a row.
    for (int code = 1; code < 1000; ++code) {
        std::unique_ptr<CSimCode> object(SimCreateObject(code));
        if (object) {
            EXPECT_NE(FindBlockKind(code), nullptr) << code;
        }
    }
}

TEST(BlockKinds, TheFunctionPaletteShowsTheKindsInItsButtonOrder)
{
    for (int command = 20300; command <= 20331; ++command) {
        SCOPED_TRACE(command);
        const BlockKind* kind = FindBlockKindByPaletteCommand(command);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(CZNTDoc::mfC_GetFuncBarName(command), QString::fromLatin1(kind->paletteName));
    }
}
