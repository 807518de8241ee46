// The block-kind table against the tables that must know every kind: the
// stored classes, the simulator's factory and the palettes. Adding a kind and
// forgetting one of its rows fails here.
#include "blocks/arith/register.h"
#include "blocks/logic/logicclasses.h"
#include "kinds/blockkinds.h"
#include "linkbox/sim/simcode.h"
#include "linkbox/sim/simfactory.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/register.h"
#include "platform/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

void registerEveryClass()
{
    RegisterModelClasses();
    RegisterLogicClasses();
    RegisterArithClasses();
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
    registerEveryClass();
    std::set<std::string> blockClasses;
    for (const kal::platform::ClassInfo* info : kal::platform::registeredClasses()) {
        if (!info->create || !info->isDerivedFrom(KAL_CLASS(CZNTBlockItem)))
            continue;
        std::unique_ptr<kal::platform::Object> object(info->create());
        auto* block = dynamic_cast<CZNTBlockItem*>(object.get());
        ASSERT_NE(block, nullptr) << info->name;
        if (block->IsA() == unsigned(TypeCode::BlockItem))
            continue; // the base itself
        SCOPED_TRACE(info->name);
        const BlockKind* kind = FindBlockKind(int(block->IsA()));
        ASSERT_NE(kind, nullptr) << "no row for " << block->IsA();
        EXPECT_STREQ(kind->className, info->name);
        blockClasses.insert(info->name);
    }
    // Every row whose class is built names a registered class.
    for (const BlockKind& kind : BlockKinds()) {
        if (kal::platform::findClass(kind.className)) {
            EXPECT_TRUE(blockClasses.count(kind.className)) << kind.className;
        }
    }
    EXPECT_GE(blockClasses.size(), 25u);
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
