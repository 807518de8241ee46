// The program-file records of the logic blocks: the block's own fields after
// the base part, byte for byte, at every file version, and a whole set of
// blocks written and read back through object records.
#include "blocks/logic/counter.h"
#include "common/recordbytes.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "logicfakes.h"
#include "model/register.h"
#include "platform/collections.h"
#include "synthesis/rule.h"

#include <gtest/gtest.h>
#include <memory>

using kal::platform::Archive;

namespace {

// Casts to each class in turn and asks the first match for its parameters. Gates, the alternate
// and the shift block match none and answer with the retain option alone, so an alternate with the
// option set gives {1}. The block must not be null.
ZNTBlockParams paramsOf(CZNTBlockItem* block)
{
#define KAL_PARAMS_OF(Class)                                                                   \
    if (auto* b = dynamic_cast<Class*>(block))                                                 \
        return b->mf_GetParams();
    KAL_PARAMS_OF(CZNTFuncBool)
    KAL_PARAMS_OF(CZNTFuncSetReset)
    KAL_PARAMS_OF(CZNTFuncDelay)
    KAL_PARAMS_OF(CZNTFuncDelayAlt)
    KAL_PARAMS_OF(CZNTFuncDelayOneShot)
    KAL_PARAMS_OF(CZNTFuncOneShot)
    KAL_PARAMS_OF(CZNTFuncRandomOneShot)
    KAL_PARAMS_OF(CZNTFuncPulse)
    KAL_PARAMS_OF(CZNTFuncCounter)
    KAL_PARAMS_OF(CZNTFuncFlicker)
    KAL_PARAMS_OF(CZNTFuncRetTimer)
#undef KAL_PARAMS_OF
    return {{block->mfi_GetRetainOption()}, {}};
}

// One block kind with its expected bytes and values. own and loaded take the file version because
// several kinds gain fields at version 300; below it those fields are absent from the bytes and
// the reader keeps the constructor's defaults.
struct RecordCase {
    const char* name;
    std::function<CZNTBlockItem*(CZNTDoc*)> make;         // with changed parameters
    std::function<CZNTBlockItem*()> makeEmpty;            // as dynamic creation makes it
    std::function<Bytes(int version)> own;                // own fields after the base part
    std::function<ZNTBlockParams(int version)> loaded;    // parameters after reading
};

// Builds the block with its defaults and then replaces them through mf_SetParams, so a value lost
// on the way to the file shows up as a default after reading. Id 7 matches the one the byte test
// sets again.
template <class T>
CZNTBlockItem* made(CZNTDoc* doc, const ZNTBlockParams& params)
{
    auto* block = new T(QPoint(100, 100), 7, doc);
    block->mf_SetParams(params);
    return block;
}

// The order of the cases matters: the gates come first because their factories are set by index
// below, and the Boolean case must stay seventh because a later test takes it from index 6.
std::vector<RecordCase> recordCases()
{
    std::vector<RecordCase> cases;
    // A gate has no fields after the base part and no parameters but the retain option, which
    // stays 0. The null makeEmpty is a placeholder that must be replaced before the case is used,
    // since the byte test dereferences its result.
    auto gate = [&cases](const char* name, auto factory) {
        cases.push_back({name, factory, [] { return nullptr; }, [](int) { return Bytes(); }, [](int) { return ZNTBlockParams{{0}, {}}; }});
    };
    gate("AND", [](CZNTDoc* d) -> CZNTBlockItem* { return new CZNTFuncAnd(QPoint(100, 100), 7, d); });
    gate("NAND", [](CZNTDoc* d) -> CZNTBlockItem* { return new CZNTFuncNand(QPoint(100, 100), 7, d); });
    gate("OR", [](CZNTDoc* d) -> CZNTBlockItem* { return new CZNTFuncOr(QPoint(100, 100), 7, d); });
    gate("NOR", [](CZNTDoc* d) -> CZNTBlockItem* { return new CZNTFuncNor(QPoint(100, 100), 7, d); });
    gate("XOR", [](CZNTDoc* d) -> CZNTBlockItem* { return new CZNTFuncXOr(QPoint(100, 100), 7, d); });
    gate("NOT", [](CZNTDoc* d) -> CZNTBlockItem* { return new CZNTFuncNot(QPoint(100, 100), 7, d); });
    // Indices 0 to 5 follow the order of the gate calls above. A gate added in between shifts
    // them, and a block would then be read into an object of another class.
    cases[0].makeEmpty = [] { return new CZNTFuncAnd; };
    cases[1].makeEmpty = [] { return new CZNTFuncNand; };
    cases[2].makeEmpty = [] { return new CZNTFuncOr; };
    cases[3].makeEmpty = [] { return new CZNTFuncNor; };
    cases[4].makeEmpty = [] { return new CZNTFuncXOr; };
    cases[5].makeEmpty = [] { return new CZNTFuncNot; };

    // The own part is the expression text followed by a 16-bit zero, as this block has no rules.
    // Nothing here depends on the version.
    cases.push_back({"Boolean", [](CZNTDoc* d) { return made<CZNTFuncBool>(d, {{}, "!4=(0+1)*2"}); },
                     [] { return new CZNTFuncBool; }, [](int) { return Bytes().str("!4=(0+1)*2").u16(0); },
                     [](int) { return ZNTBlockParams{{}, "!4=(0+1)*2"}; }});
    // The second value is written from version 300 on. At version 200 the bytes hold just the
    // first one, and the block reads back as {0, 0} instead of {0, 1}.
    cases.push_back({"set/reset", [](CZNTDoc* d) { return made<CZNTFuncSetReset>(d, {{0, 1}, {}}); },
                     [] { return new CZNTFuncSetReset; },
                     [](int v) { Bytes b; b.i32(0); if (v >= 300) b.i32(1); return b; },
                     [](int v) { return ZNTBlockParams{{0, v >= 300 ? 1 : 0}, {}}; }});
    // The option set here is stored in the base part, which is why own stays empty while loaded
    // still changes at version 300: the option reads as 1 from there on and as 0 before.
    cases.push_back({"alternate",
                     [](CZNTDoc* d) -> CZNTBlockItem* {
                         auto* b = new CZNTFuncAlt(QPoint(100, 100), 7, d);
                         b->mf_SetRetainOption(1);
                         return b;
                     },
                     [] { return new CZNTFuncAlt; }, [](int) { return Bytes(); },
                     [](int v) { return ZNTBlockParams{{v >= 300 ? 1 : 0}, {}}; }});
    cases.push_back({"shift", [](CZNTDoc* d) -> CZNTBlockItem* { return new CZNTFuncShift(QPoint(100, 100), 7, d); },
                     [] { return new CZNTFuncShift; }, [](int) { return Bytes(); },
                     [](int) { return ZNTBlockParams{{0}, {}}; }});
    // The unit comes last and is missing before version 300. A delay saved with unit 3 at version
    // 200 has 30 and 0 in its own part and reads back as {30, 0, 2}.
    cases.push_back({"delay", [](CZNTDoc* d) { return made<CZNTFuncDelay>(d, {{30, 0, 3}, {}}); },
                     [] { return new CZNTFuncDelay; },
                     [](int v) { Bytes b; b.i32(30).i32(0); if (v >= 300) b.i32(3); return b; },
                     [](int v) { return ZNTBlockParams{{30, 0, v >= 300 ? 3 : 2}, {}}; }});
    // This kind and the delayed one-shot store their unit at every version, so neither needs a
    // fallback.
    cases.push_back({"delayed alternate", [](CZNTDoc* d) { return made<CZNTFuncDelayAlt>(d, {{250, 2}, {}}); },
                     [] { return new CZNTFuncDelayAlt; }, [](int) { return Bytes().i32(250).i32(2); },
                     [](int) { return ZNTBlockParams{{250, 2}, {}}; }});
    cases.push_back({"delayed one-shot", [](CZNTDoc* d) { return made<CZNTFuncDelayOneShot>(d, {{11, 22, 0, 1}, {}}); },
                     [] { return new CZNTFuncDelayOneShot; }, [](int) { return Bytes().i32(11).i32(22).i32(0).i32(1); },
                     [](int) { return ZNTBlockParams{{11, 22, 0, 1}, {}}; }});
    // The unit is absent before version 300 here too, so the saved 1 comes back as the default 2.
    cases.push_back({"one-shot", [](CZNTDoc* d) { return made<CZNTFuncOneShot>(d, {{500, 1, 1}, {}}); },
                     [] { return new CZNTFuncOneShot; },
                     [](int v) { Bytes b; b.i32(500).i32(1); if (v >= 300) b.i32(1); return b; },
                     [](int v) { return ZNTBlockParams{{500, 1, v >= 300 ? 1 : 2}, {}}; }});
    cases.push_back({"random one-shot", [](CZNTDoc* d) { return made<CZNTFuncRandomOneShot>(d, {{40, 60, 2}, {}}); },
                     [] { return new CZNTFuncRandomOneShot; }, [](int) { return Bytes().i32(40).i32(60).i32(2); },
                     [](int) { return ZNTBlockParams{{40, 60, 2}, {}}; }});
    cases.push_back({"pulse", [](CZNTDoc* d) { return made<CZNTFuncPulse>(d, {{2}, {}}); },
                     [] { return new CZNTFuncPulse; }, [](int) { return Bytes().i32(2); },
                     [](int) { return ZNTBlockParams{{2}, {}}; }});
    cases.push_back({"counter", [](CZNTDoc* d) { return made<CZNTFuncCounter>(d, {{32767}, {}}); },
                     [] { return new CZNTFuncCounter; }, [](int) { return Bytes().i32(32767); },
                     [](int) { return ZNTBlockParams{{32767}, {}}; }});
    // Four values are stored at every version. The fifth, the unit, joins them at version 300;
    // before that the 3 set here reads back as 2.
    cases.push_back({"flicker", [](CZNTDoc* d) { return made<CZNTFuncFlicker>(d, {{5, 6, 2, 99, 3}, {}}); },
                     [] { return new CZNTFuncFlicker; },
                     [](int v) { Bytes b; b.i32(5).i32(6).i32(2).i32(99); if (v >= 300) b.i32(3); return b; },
                     [](int v) { return ZNTBlockParams{{5, 6, 2, 99, v >= 300 ? 3 : 2}, {}}; }});
    // The file order differs from the parameter order: from version 300 the mode comes before the
    // second pair, so {12, 34, 56, 7, 1} is stored as 12, 34, 1, 56, 7. Older files hold the first
    // pair alone, and the rest reads back as 1, 0, 0.
    cases.push_back({"retentive timer", [](CZNTDoc* d) { return made<CZNTFuncRetTimer>(d, {{12, 34, 56, 7, 1}, {}}); },
                     [] { return new CZNTFuncRetTimer; },
                     [](int v) { Bytes b; b.i32(12).i32(34); if (v >= 300) b.i32(1).i32(56).i32(7); return b; },
                     [](int v) { return v >= 300 ? ZNTBlockParams{{12, 34, 56, 7, 1}, {}} : ZNTBlockParams{{12, 34, 1, 0, 0}, {}}; }});
    return cases;
}

} // namespace

TEST(LogicRecords, OwnFieldsByteForByteAtEveryVersion)
{
    AppStateGuard guard;
    RegisterModelClasses();
    RegisterLogicClasses();
    for (const RecordCase& c : recordCases()) {
        // 101 and 200 lie below the change of layout, 300 is its exact boundary and 350 lies above
        // it.
        for (int version : {101, 200, 300, 350}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(version));
            // The version has to be set before anything is written or read, as both directions
            // depend on it.
            kal::test::recordFileVersion() = version;
            FakeFbdDoc doc;
            CZNTBlockItem* block = c.make(&doc);
            block->mf_SetId(7);
            block->mf_SetCommentInfo("Pump", 1, 0, 1);
            doc.mf_AddBlockItem(7, block);

            // The qualified call bypasses the virtual override and writes the base part alone. The
            // test can then require base plus own fields without spelling out the base layout,
            // which keeps a change of the base part from breaking every case.
            const QByteArray base = storeBytes([&](Archive& ar) { block->CZNTBlockItem::Serialize(ar); }, &doc);
            const QByteArray bytes = storeBytes([&](Archive& ar) { block->Serialize(ar); }, &doc);
            EXPECT_EQ(bytes.toHex(' '), (base + c.own(version).data).toHex(' '));

            // A block from the empty constructor has no pins, so the pin count checked after
            // loading has to come from reading the record.
            std::unique_ptr<CZNTBlockItem> copy(c.makeEmpty());
            EXPECT_EQ(copy->mfi_GetNoOfPins(), 0);
            loadBytes(bytes, [&](Archive& ar) { copy->Serialize(ar); }, &doc);
            EXPECT_EQ(paramsOf(copy.get()), c.loaded(version));
            EXPECT_EQ(copy->mfi_GetNoOfPins(), block->mfi_GetNoOfPins());
            EXPECT_EQ(copy->mfC_GetComment(), QByteArray("Pump"));
            EXPECT_EQ(copy->mfb_GetSigNumDspFlag(), 0);
            EXPECT_EQ(copy->mfC_GetIconName(), block->mfC_GetIconName());
            EXPECT_EQ(copy->mfi_GetId(), 7);
            // Below version 300 a unit or option may have fallen back to its default, so the
            // parameter text need not match the original's.
            if (version >= 300) {
                EXPECT_EQ(copy->mfC_GetParamInfo(), block->mfC_GetParamInfo());
            }
        }
    }
}

TEST(LogicRecords, EveryBlockKindWrittenAndReadBackUnchanged)
{
    AppStateGuard guard;
    RegisterModelClasses();
    RegisterLogicClasses();
    kal::test::recordFileVersion() = 350;
    FakeFbdDoc doc;
    QList<CZNTBlockItem*> blocks;
    int id = 1;
    for (const RecordCase& c : recordCases()) {
        CZNTBlockItem* block = c.make(&doc);
        // Id and device number are the same running number, different for every block. The
        // increment waits until the block is added, so all three calls see one value.
        block->mf_SetId(id);
        block->mf_SetDeviceNum(unsigned(id));
        doc.mf_AddBlockItem(id++, block);
        blocks.append(block);
    }
    // Index 6 is the Boolean case, right after the six gates; the cast guards against a changed
    // order.
    auto* withRules = dynamic_cast<CZNTFuncBool*>(blocks[6]);
    ASSERT_NE(withRules, nullptr);
    auto* rule = new CRule;
    rule->SetTargetState(1);
    // One association is set to 1 and the other to 0, so both states have to survive the round
    // trip.
    rule->SetNewAssoc(10001, 1);
    rule->SetNewAssoc(10002, 0);
    withRules->mfpC_GetRules().append(rule);

    // The same call serves writing and reading; the archive decides the direction. On reading it
    // fills the list with newly created blocks, which needs the classes registered above.
    const QByteArray bytes = storeBytes([&](Archive& ar) { kal::platform::SerializeObjectArray(ar, blocks); }, &doc);
    FakeFbdDoc reopened;
    QList<CZNTBlockItem*> read;
    loadBytes(bytes, [&](Archive& ar) { kal::platform::SerializeObjectArray(ar, read); }, &reopened);
    ASSERT_EQ(read.size(), blocks.size());
    for (int i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        // Each block goes into the second document under the id it was read with, so it is
        // compared as a member of a document, as the original is.
        reopened.mf_AddBlockItem(read[i]->mfi_GetId(), read[i]);
        EXPECT_EQ(read[i]->IsA(), blocks[i]->IsA());
        EXPECT_TRUE(read[i]->mfb_IsEqual(blocks[i], 1));
        EXPECT_EQ(paramsOf(read[i]), paramsOf(blocks[i]));
    }
    auto* bool2 = dynamic_cast<CZNTFuncBool*>(read[6]);
    ASSERT_NE(bool2, nullptr);
    ASSERT_EQ(bool2->mfpC_GetRules().size(), 1);
    EXPECT_EQ(bool2->mfpC_GetRules()[0]->GetTargetState(), 1);
    EXPECT_EQ(*bool2->mfpC_GetRules()[0], *rule);
    // The expression negates, adds and multiplies, so the icon keeps the general name and not that
    // of a single gate.
    EXPECT_EQ(bool2->mfC_GetIconLogicalName(), QByteArray("BOOLEAN"));
}

// The limit is enforced on reading: the block accepts and saves the longer text, and the reader
// turns it down.
TEST(LogicRecords, AnOverlongExpressionIsRefusedAsDamaged)
{
    AppStateGuard guard;
    RegisterModelClasses();
    RegisterLogicClasses();
    kal::test::recordFileVersion() = 350;
    FakeFbdDoc doc;
    auto* block = new CZNTFuncBool(QPoint(0, 0), 1, &doc);
    doc.mf_AddBlockItem(1, block);
    for (int length : {99, 100}) {
        SCOPED_TRACE(length);
        // The two leading characters count towards the length: 97 zeros make 99 characters, which
        // still load, and 98 make 100, which do not.
        QByteArray expression = "4=" + QByteArray(length - 2, '0');
        block->mf_SetParams({{}, expression});
        const QByteArray bytes = storeBytes([&](Archive& ar) { block->Serialize(ar); }, &doc);
        // A new copy for each length, so the empty expression expected after the exception cannot
        // come from an earlier round.
        CZNTFuncBool copy;
        if (length <= 99) {
            loadBytes(bytes, [&](Archive& ar) { copy.Serialize(ar); }, &doc);
            EXPECT_EQ(copy.mfC_GetLogicalExp(), expression);
        } else {
            EXPECT_THROW(loadBytes(bytes, [&](Archive& ar) { copy.Serialize(ar); }, &doc), kal::platform::ArchiveError);
            EXPECT_TRUE(copy.mfC_GetLogicalExp().isEmpty());
        }
    }
}
