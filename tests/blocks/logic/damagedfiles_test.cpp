// Damaged program files: each one is refused with the format message and
// frees what it read exactly once (the sanitizer build checks the "once").
// Most are made by the writer itself from a program whose objects are shared
// for the moment of the save, which gives the back-reference a damaged file
// holds where an owned object belongs.
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "common/scriptedmessages.h"
#include "logicfakes.h"
#include "model/accusiginfo.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "synthesis/rule.h"

#include <QBuffer>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr unsigned kUnexpectedFormat = 61728;

struct DamagedFiles : ::testing::Test {
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterLogicClasses();
        currentVersion();
    }
    // Programs are written and read at the current file version.
    static void currentVersion()
    {
        kal::test::recordFileVersion() = 350;
    }

    // A new program for controller type `type` with two AND blocks (1, 2)
    // and two Boolean blocks (3, 4).
    CZNTProgram program(int type = 5)
    {
        CZNTProgram p = CZNTProgramFile::mfC_NewProgram(nullptr, type);
        CFBDDoc& fbd = *p.mp_Fbd;
        auto add = [&fbd](int id, CZNTBlockItem* block) {
            block->mf_SetId(id);
            EXPECT_TRUE(fbd.mf_AddBlockItem(id, block));
        };
        add(1, new CZNTFuncAnd(QPoint(100, 100), 1, &fbd));
        add(2, new CZNTFuncAnd(QPoint(200, 100), 2, &fbd));
        add(3, new CZNTFuncBool(QPoint(100, 200), 1, &fbd));
        add(4, new CZNTFuncBool(QPoint(200, 200), 2, &fbd));
        return p;
    }

    // The contents of `p` saved while `share` has made two owners of one
    // object; `unshare` puts things back before the program closes.
    QByteArray savedShared(CZNTProgram& p, const std::function<void()>& share, const std::function<void()>& unshare)
    {
        share();
        const QByteArray bytes = CZNTProgramFile::mfC_WriteContents(*p.mp_Hmi);
        unshare();
        return bytes;
    }

    // Opens `bytes`; true when the file was refused with the format message.
    bool refused(const QByteArray& bytes)
    {
        messages.clear();
        CZNTProgram read = CZNTProgramFile::mfC_OpenContents(bytes);
        const bool ok = !read && messages.ids() == QList<unsigned>{kUnexpectedFormat};
        read = CZNTProgram();
        currentVersion();
        return ok;
    }

    AppStateGuard guard;
    kal::testfakes::ScriptedMessages messages;
};

CZNTBlockItem* block(CZNTProgram& p, int id) { return p.mp_Fbd->mfpC_GetBlockItem(id); }
QList<CRule*>& rules(CZNTProgram& p, int id) { return static_cast<CZNTFuncBool*>(block(p, id))->mfpC_GetRules(); }

} // namespace

TEST_F(DamagedFiles, AnObjectWithTwoOwnersIsRefused)
{
    CZNTProgram p = program();
    ASSERT_TRUE(p);
    auto* rule = new CRule;
    rule->SetTargetState(1);
    rule->SetNewAssoc(10001, 1);
    rules(p, 3).append(rule);
    auto& users = *p.mp_Fbd->mfpC_GetAccUSigList();

    QList<CZNTPin*>& pins = block(p, 2)->mfpC_GetPinArray();
    CZNTPin* ownPin = pins[0];
    struct Case {
        const char* what;
        std::function<void()> share, unshare;
    };
    const Case cases[] = {
        {"a pin of two blocks", [&] { pins[0] = block(p, 1)->mfpC_GetPinArray()[0]; }, [&] { pins[0] = ownPin; }},
        {"a rule of two Boolean blocks", [&] { rules(p, 4).append(rule); }, [&] { rules(p, 4).clear(); }},
        {"a user signal under two keys",
         [&] {
             users.SetAt(1, new CZNTAccUSigInfo("PUMP", 1, 0));
             users.SetAt(2, users.Lookup(1));
         },
         [&] { users.RemoveKey(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(refused(savedShared(p, c.share, c.unshare)));
    }
    EXPECT_FALSE(refused(CZNTProgramFile::mfC_WriteContents(*p.mp_Hmi)));
    users.deleteAll();
}

TEST_F(DamagedFiles, CoordinatesNoSheetCanHoldAreRefused)
{
    CZNTProgram p = program();
    ASSERT_TRUE(p);
    const DocRect kept = block(p, 1)->mfC_GetRect();
    for (const DocRect far : {DocRect(INT_MIN, 0, INT_MAX, 10), DocRect(0, INT_MAX - 1, 10, INT_MIN + 1),
                              DocRect(0, 0, DocRect::kCoordLimit + 1, 10)}) {
        SCOPED_TRACE(far.right);
        EXPECT_GT(far.Width() | far.Height(), INT_MIN); // sizes saturate instead of overflowing
        EXPECT_TRUE(refused(savedShared(p, [&] { block(p, 1)->mf_SetRect(far); }, [&] { block(p, 1)->mf_SetRect(kept); })));
    }
}

TEST_F(DamagedFiles, AnOldFileCutAnywhereFreesWhatItRead)
{
    CZNTProgram p = program(1);
    ASSERT_TRUE(p);
    p.mp_Fbd->mi_SaveFormat = 2;
    const QByteArray old = CZNTProgramFile::mfC_WriteContents(*p.mp_Hmi);
    ASSERT_EQ(old.left(4), QByteArray("\x65\0\0\0", 4));
    // The frame and title records and the fields after them lie in the last
    // few hundred bytes; the earlier part is sampled more thinly.
    const qsizetype tail = old.size() - 400;
    for (qsizetype cut = 0; cut < old.size(); cut += cut < tail ? 97 : 5) {
        currentVersion();
        ASSERT_TRUE(refused(old.left(cut))) << cut;
    }
}

TEST_F(DamagedFiles, ASlotOfNoPinIsDroppedSoTheProgramSavesIntoAFileThatOpens)
{
    CZNTProgram p = program();
    ASSERT_TRUE(p);
    CFBDWnd* main = p.mp_Fbd->mfpC_GetFBDWindow(0);
    // The last slot in map order, with its letter changed in the file.
    CZNTFbdIoRect* slot = nullptr;
    for (const auto& e : main->mf_GetIoRectsMap())
        slot = e.value;
    ASSERT_NE(slot, nullptr);
    const int slots = main->mf_GetIoRectsMap().GetCount();
    QByteArray bytes = CZNTProgramFile::mfC_WriteContents(*p.mp_Hmi);
    QByteArray fields;
    {
        QBuffer buffer(&fields);
        buffer.open(QIODevice::WriteOnly);
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        ar.setFormat(kal::test::programFormat());
        slot->Serialize(ar);
    }
    const qsizetype at = bytes.indexOf(fields);
    ASSERT_GT(at, 0);
    ASSERT_EQ(bytes.indexOf(fields, at + 1), -1);
    bytes[at + fields.size() - 12] = 'X';

    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(bytes);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.mp_Fbd->mfpC_GetFBDWindow(0)->mf_GetIoRectsMap().GetCount(), slots - 1);
    const QByteArray again = CZNTProgramFile::mfC_WriteContents(*opened.mp_Hmi);
    opened = CZNTProgram();
    currentVersion();
    CZNTProgram reopened = CZNTProgramFile::mfC_OpenContents(again);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened.mp_Fbd->mfpC_GetFBDWindow(0)->mf_GetIoRectsMap().GetCount(), slots - 1);
    EXPECT_TRUE(messages.ids().isEmpty());
}
