// The parameter-editing flow: the double click in edit mode and online,
// the online change against a scripted link, the current-value writes and
// the views' change-current-value command.
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "logicfakes.h"
#include "model/messages.h"

#include <gtest/gtest.h>

using kal::platform::MessageIcon;

namespace {

// Wires the scripted dialogs and link into one program's services, second series by default. The
// order of the members matters: the notice collector is built from the program's services and the
// notice list, so it must come after both, and the program comes after the fakes its services
// point to, so it is destroyed before them.
struct EditFixture : ::testing::Test {
    EditFixture()
    {
        program.fbd.mf_UseSeries(1);
        program.services.mp_ParamDialogs = &dialogs;
        program.services.mp_OnlineLink = &link;
    }

    // A block in the FBD document and its partner in the schematic one.
    template <class T>
    std::pair<T*, T*> pair(int id)
    {
        // Both blocks get the same id, one in each document, and the documents name each other as
        // partners. The tests rely on that to get from a schematic block to its FBD twin and back.
        auto* fbd = new T(QPoint(100, 100), unsigned(id), &program.fbd);
        fbd->mf_SetId(id);
        program.fbd.mf_AddBlockItem(id, fbd);
        auto* hmi = new T(QPoint(100, 100), unsigned(id), &program.hmi);
        hmi->mf_SetId(id);
        program.hmi.mf_AddBlockItem(id, hmi);
        return {fbd, hmi};
    }

    void online() { program.runState.mf_SetSimulating(true); }

    AppStateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    FakeParamDialogs dialogs;
    FakeLink link;
    LogicProgram program;
    QStringList notices;
    CollectedNotices collected{program.services, notices};
};

} // namespace

// Follows one online double click through each answer of the link. An accepted change reaches the
// block, its comment, the modified flag and the schematic copy; a refused one must leave all four
// as they were.
TEST_F(EditFixture, OnlineChangeAgainstTheLinkAnswers)
{
    struct Case {
        int answer;
        bool ok;
        QList<unsigned> messages;
        MessageIcon icon;
        int linkErrors;
    };
    // Negative answers refuse and the others accept, so 5 counts as success just as 0 does. For -1
    // no message id is expected, because there the link shows its own error.
    const Case cases[] = {
        {-3, false, {13144}, MessageIcon::Error, 0},
        {-2, false, {13122}, MessageIcon::Information, 0},
        {-1, false, {}, MessageIcon::None, 1},
        {0, true, {}, MessageIcon::None, 0},
        {5, true, {}, MessageIcon::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each row gets its own program, so the map counters and the modified flag start from zero
        // and the expected counts of 1 hold for every row.
        LogicProgram local;
        local.services.mp_ParamDialogs = &dialogs;
        auto* delay = new CZNTFuncDelay(QPoint(0, 0), 3, &local.fbd);
        delay->mf_SetId(3);
        delay->mf_SetCommentInfo("Old", 1, 1, 1);
        local.fbd.mf_AddBlockItem(3, delay);
        auto* copy = new CZNTFuncDelay(QPoint(0, 0), 3, &local.hmi);
        copy->mf_SetId(3);
        local.hmi.mf_AddBlockItem(3, copy);
        // The monitor text is built and kept before the change, so that the refused rows can show
        // that this text is put back too and not just the numbers.
        delay->mf_PrepareMonitorStr(0);
        const QByteArray monitorBefore = delay->mfC_GetMonitorText();

        messages.clear();
        // Assigning a new FakeLink clears all its counters and lists at once. It also resets the
        // scripted answer, so paramResult must be set after this line.
        link = FakeLink();
        local.services.mp_OnlineLink = &link;
        link.paramResult = c.answer;
        local.runState.mf_SetSimulating(true);
        // The second-series dialog stores the delays in the block on its OK.
        dialogs.onOk = [](CZNTBlockItem* block, ZNTParamDialogData& data) {
            // The entries go both into the dialog data and straight into the block. At the time of
            // a refusal the block therefore already holds 10 and 20, and the flow has to restore 1
            // and 1 itself.
            data.params = {{10, 20, 2}, {}};
            data.comment.mC_Comment = "New";
            static_cast<CZNTFuncDelay*>(block)->mf_SetParams(data.params);
        };
        delay->OnLButtonDblClk(0);

        // One open is matched by one close whatever the answer, so a refused change does not leave
        // the link open.
        EXPECT_EQ(link.opens, 1);
        EXPECT_EQ(link.closes, 1);
        ASSERT_EQ(link.sent.size(), 1u);
        EXPECT_EQ(link.sent[0], delay);
        EXPECT_EQ(messages.ids(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(messages.last().icon, c.icon);
        }
        EXPECT_EQ(link.linkErrors, c.linkErrors);
        // The maps are prepared once and restored once, also when the controller refuses. A
        // missing restore would leave the fake document in its generating state.
        EXPECT_EQ(local.fbd.mapsPrepared, 1);
        EXPECT_EQ(local.fbd.mapsRestored, 1);
        if (c.ok) {
            EXPECT_EQ(delay->mf_GetParams(), (ZNTBlockParams{{10, 20, 2}, {}}));
            EXPECT_EQ(delay->mfC_GetComment(), QByteArray("New"));
            EXPECT_TRUE(local.fbd.IsModified());
            // The copy's on-delay follows only an accepted change: 10 here, and still 1 in the
            // refused rows below.
            EXPECT_EQ(copy->mfui_GetOnDelay(), 10u);
            EXPECT_EQ(copy->mfC_GetComment(), QByteArray("New"));
        } else {
            // Exactly what the block held before the dialog opened.
            EXPECT_EQ(delay->mf_GetParams(), (ZNTBlockParams{{1, 1, 2}, {}}));
            EXPECT_EQ(delay->mfC_GetComment(), QByteArray("Old"));
            EXPECT_EQ(delay->mfC_GetMonitorText(), monitorBefore);
            EXPECT_FALSE(local.fbd.IsModified());
            EXPECT_EQ(copy->mfui_GetOnDelay(), 1u);
        }
    }
}

// The link fails before anything can be sent. The count of 9 that the dialog already stored must
// go back to 1.
TEST_F(EditFixture, ALinkThatDoesNotOpenRefusesTheChange)
{
    auto [counter, copy] = pair<CZNTFuncCounter>(4);
    online();
    link.opens_ok = false;
    dialogs.onOk = [](CZNTBlockItem* block, ZNTParamDialogData& data) {
        data.params = {{9}, {}};
        static_cast<CZNTFuncCounter*>(block)->mf_SetCount(9); // the counter dialog's OK
    };
    counter->OnLButtonDblClk(0);
    EXPECT_TRUE(link.sent.empty());
    // Only a link that did open is closed, so a failed open must not lead to a close.
    EXPECT_EQ(link.closes, 0);
    EXPECT_EQ(counter->mfui_GetCount(), 1u);
    EXPECT_FALSE(program.fbd.IsModified());
}

// Shows which block kinds skip the controller when their parameters are unchanged. Some decide by
// series: the delay sends nothing in the first series but does send in the second.
TEST_F(EditFixture, UnchangedEntriesSendNothingWhereTheBlockSaysSo)
{
    struct Case {
        const char* name;
        int series;
        std::function<CZNTBlockItem*()> make;
        bool sends;
    };
    const Case cases[] = {
        {"delay, first series", 0, [this] { return pair<CZNTFuncDelay>(1).first; }, false},
        {"delay, second series", 1, [this] { return pair<CZNTFuncDelay>(2).first; }, true},
        {"one-shot, first series", 0, [this] { return pair<CZNTFuncOneShot>(3).first; }, false},
        {"flicker, second series", 1, [this] { return pair<CZNTFuncFlicker>(4).first; }, true},
        {"pulse", 1, [this] { return pair<CZNTFuncPulse>(5).first; }, false},
        {"set/reset", 1, [this] { return pair<CZNTFuncSetReset>(6).first; }, false},
        {"counter", 1, [this] { return pair<CZNTFuncCounter>(7).first; }, true},
        {"random one-shot", 1, [this] { return pair<CZNTFuncRandomOneShot>(8).first; }, true},
        {"retentive timer", 0, [this] { return pair<CZNTFuncRetTimer>(9).first; }, true},
        {"delayed alternate", 1, [this] { return pair<CZNTFuncDelayAlt>(10).first; }, true},
        {"alternate", 1, [this] { return pair<CZNTFuncAlt>(11).first; }, false},
    };
    online();
    // Only the comment is touched and the parameters stay as the dialog got them, so whether
    // something is sent depends on the block's own rule.
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) { data.comment.mC_Comment = "Taken"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The series is set before the block is made and clicked, and the list of sent blocks is
        // emptied, so each row counts only its own change.
        program.fbd.mf_UseSeries(c.series);
        link.sent.clear();
        CZNTBlockItem* block = c.make();
        block->OnLButtonDblClk(0);
        EXPECT_EQ(link.sent.size(), c.sends ? 1u : 0u);
        // The comment is taken in both kinds of row. It needs no trip to the controller, and where
        // a change is sent the link's default answer of 0 accepts it.
        EXPECT_EQ(block->mfC_GetComment(), QByteArray("Taken"));
    }
}

// Enters unit 3 online for blocks that start with unit 2. The first series must take the other
// values and drop the unit; the second takes them all.
TEST_F(EditFixture, OnlineTheFirstSeriesTimersKeepTheirUnit)
{
    struct Case {
        const char* name;
        std::function<CZNTBlockItem*(int id)> make;
        std::function<ZNTBlockParams(CZNTBlockItem*)> params;
        ZNTBlockParams entered; // the time unit last; the blocks start with unit 2
    };
    const Case cases[] = {
        {"delay", [this](int id) { return pair<CZNTFuncDelay>(id).first; },
         [](CZNTBlockItem* b) { return static_cast<CZNTFuncDelay*>(b)->mf_GetParams(); }, {{5, 6, 3}, {}}},
        {"one-shot", [this](int id) { return pair<CZNTFuncOneShot>(id).first; },
         [](CZNTBlockItem* b) { return static_cast<CZNTFuncOneShot*>(b)->mf_GetParams(); }, {{9, 1, 3}, {}}},
        {"flicker", [this](int id) { return pair<CZNTFuncFlicker>(id).first; },
         [](CZNTBlockItem* b) { return static_cast<CZNTFuncFlicker*>(b)->mf_GetParams(); }, {{8, 9, 2, 100, 3}, {}}},
    };
    online();
    // The id rises with every row and series, 1 to 6 in all, so each pass works on a new block
    // with its starting values and not on one already changed.
    int id = 1;
    for (const Case& c : cases) {
        for (int series : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (series ? ", second series" : ", first series"));
            program.fbd.mf_UseSeries(series);
            CZNTBlockItem* block = c.make(id++);
            dialogs.onOk = [&c](CZNTBlockItem*, ZNTParamDialogData& data) { data.params = c.entered; };
            link.sent.clear();
            block->OnLButtonDblClk(0);
            ASSERT_EQ(link.sent.size(), 1u);
            // The delay is entered as 5, 6, 3. In the second series that is also the expected
            // result, while in the first the last value goes back to 2, giving 5, 6, 2.
            ZNTBlockParams expected = c.entered;
            if (series == 0)
                expected.values.back() = 2;
            EXPECT_EQ(c.params(block), expected);
        }
    }
}

// Lists the dialog each kind opens in the first and in the second series. Four timers have two
// dialogs, while the other kinds open the same one in both.
TEST_F(EditFixture, DialogVariantBySeries)
{
    struct Case {
        std::function<CZNTBlockItem*()> make;
        int first, second;
    };
    const Case cases[] = {
        {[this] { return pair<CZNTFuncDelay>(1).first; }, 2021, 2083},
        {[this] { return pair<CZNTFuncOneShot>(2).first; }, 2015, 1422},
        {[this] { return pair<CZNTFuncFlicker>(3).first; }, 2014, 1423},
        {[this] { return pair<CZNTFuncRetTimer>(4).first; }, 1300, 2081},
        {[this] { return pair<CZNTFuncCounter>(5).first; }, 2017, 2017},
        {[this] { return pair<CZNTFuncPulse>(6).first; }, 2022, 2022},
        {[this] { return pair<CZNTFuncSetReset>(7).first; }, 2006, 2006},
        {[this] { return pair<CZNTFuncAlt>(8).first; }, 2020, 2020},
        {[this] { return pair<CZNTFuncShift>(9).first; }, 2080, 2080},
        {[this] { return pair<CZNTFuncDelayAlt>(10).first; }, 2049, 2049},
        {[this] { return pair<CZNTFuncDelayOneShot>(11).first; }, 2061, 2061},
        {[this] { return pair<CZNTFuncRandomOneShot>(12).first; }, 2063, 2063},
    };
    // Every dialog is cancelled, so the blocks can be opened again and again without a change,
    // which the last check confirms for the whole document.
    dialogs.ok = false;
    for (const Case& c : cases) {
        // The same block is opened in both series, so the dialog must be chosen at the double
        // click and not fixed when the block is made.
        CZNTBlockItem* block = c.make();
        for (int series : {0, 1}) {
            program.fbd.mf_UseSeries(series);
            dialogs.opened.clear();
            block->OnLButtonDblClk(0);
            ASSERT_EQ(dialogs.opened.size(), 1u);
            EXPECT_EQ(dialogs.opened[0], series ? c.second : c.first) << block->IsA();
        }
    }
    EXPECT_FALSE(program.fbd.IsModified());
}

// Without the simulating state an OK goes straight into the block. The link stays closed and no
// maps are prepared, but the user-function comments are still refreshed once.
TEST_F(EditFixture, EditModeTakesTheEntriesWithoutTheController)
{
    auto [shot, copy] = pair<CZNTFuncDelayOneShot>(5);
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) {
        data.params = {{7, 8, 0, 1}, {}};
        data.comment = {"Door", 0, 1, 0};
    };
    shot->OnLButtonDblClk(0);
    EXPECT_EQ(link.opens, 0);
    EXPECT_EQ(shot->mf_GetParams(), (ZNTBlockParams{{7, 8, 0, 1}, {}}));
    EXPECT_EQ(shot->mfb_GetCmntDspFlag(), 0);
    EXPECT_EQ(shot->mfb_GetMntrInfoDspFlag(), 0);
    EXPECT_EQ(program.fbd.commentsRefreshed, 1);
    EXPECT_EQ(program.fbd.mapsPrepared, 0);
    // The partner copy carries neither the unit nor the delay start.
    EXPECT_EQ(copy->mfui_GetDelayTime(), 7u);
    EXPECT_EQ(copy->mfi_GetTimeUnit(), 1);
    EXPECT_EQ(copy->mfi_GetDelayStart(), 0);
    EXPECT_EQ(copy->mfC_GetComment(), QByteArray("Door"));
}

// The scripted radio click writes unit 3 into the block itself before the dialog is cancelled.
// Skipping the dialog data is thus not enough; the flow must bring back the unit 2 it found.
TEST_F(EditFixture, CancelLeavesTheBlockAsItWas)
{
    auto [flicker, copy] = pair<CZNTFuncFlicker>(5);
    dialogs.ok = false;
    dialogs.onOk = [](CZNTBlockItem* block, ZNTParamDialogData&) {
        static_cast<CZNTFuncFlicker*>(block)->mf_SetTimeUnit(3); // a radio click
    };
    flicker->OnLButtonDblClk(0);
    EXPECT_EQ(flicker->mfui_GetTimeUnit(), 2u);
    EXPECT_FALSE(program.fbd.IsModified());
    EXPECT_EQ(program.fbd.commentsRefreshed, 0);
}

// Of the entered 50, 5, 2 the first two values are taken and the unit stays at the block's own 1.
// The change is still sent once.
TEST_F(EditFixture, OnlineTheUnitStaysAndOnlyTheChangeableValuesGo)
{
    auto [random, copy] = pair<CZNTFuncRandomOneShot>(5);
    online();
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) { data.params = {{50, 5, 2}, {}}; };
    random->OnLButtonDblClk(0);
    EXPECT_EQ(random->mf_GetParams(), (ZNTBlockParams{{50, 5, 1}, {}}));
    EXPECT_EQ(link.sent.size(), 1u);
}

// A double click on the schematic copy is carried out on its FBD partner, which is the block
// handed to the link. The steps build on each other: the option accepted first is the one the
// refusal must restore.
TEST_F(EditFixture, SchematicBlocksChangeThroughTheirFbdPartner)
{
    auto [fbd, hmi] = pair<CZNTFuncPulse>(5);
    online();
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) { data.params = {{0}, {}}; };
    hmi->OnLButtonDblClk(0);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0], fbd);
    EXPECT_EQ(fbd->mfui_GetOption(), 0u);
    EXPECT_EQ(program.fbd.mapsPrepared, 0); // not prepared for a schematic block

    // Refused: both copies hold the option they had.
    link.paramResult = -2;
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) { data.params = {{2}, {}}; };
    hmi->OnLButtonDblClk(0);
    // The accepted change left option 0 in both copies. The refused 2 must not remain in either of
    // them, or the two documents would differ.
    EXPECT_EQ(hmi->mfui_GetOption(), 0u);
    EXPECT_EQ(fbd->mfui_GetOption(), 0u);

    // Without an FBD partner nothing is sent and nothing is said.
    auto* lonely = new CZNTFuncPulse(QPoint(0, 0), 9, &program.hmi);
    lonely->mf_SetId(9);
    program.hmi.mf_AddBlockItem(9, lonely);
    messages.clear();
    link.sent.clear();
    lonely->OnLButtonDblClk(0);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(lonely->mfui_GetOption(), 1u);
}

// The alternate block is changed while online, yet the link is never opened and its entries are
// simply stored.
TEST_F(EditFixture, AlternateAndShiftNeverGoToTheController)
{
    auto [alt, copy] = pair<CZNTFuncAlt>(5);
    online();
    // All display flags start at 1 and the dialog data below sets them to 0. The monitor flag can
    // then be seen to keep its 1, which would not show had it started at 0.
    alt->mf_SetCommentInfo("", 1, 1, 1);
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) {
        data.params = {{1}, {}};
        data.comment = {"Toggle", 0, 0, 0};
    };
    alt->OnLButtonDblClk(0);
    EXPECT_EQ(link.opens, 0);
    EXPECT_EQ(alt->mfi_GetRetainOption(), 1);
    EXPECT_EQ(alt->mfb_GetMntrInfoDspFlag(), 1); // its dialog has no such box
    EXPECT_EQ(alt->mfC_GetComment(), QByteArray("Toggle"));
    EXPECT_EQ(copy->mfi_GetRetainOption(), 0); // the base copy does not carry it
}

// A mode change gives the timer's values new names. The link flag set on value 0 beforehand must
// survive the renaming, so it belongs to the position in the list and not to the name.
TEST_F(EditFixture, RetentiveModeRenamesTheReferableValues)
{
    auto [timer, copy] = pair<CZNTFuncRetTimer>(5);
    timer->mf_SetValueLinkFlag(0, 1);
    dialogs.onOk = [](CZNTBlockItem*, ZNTParamDialogData& data) { data.params = {{1, 0, 2, 30, 1}, {}}; };
    timer->OnLButtonDblClk(0);
    const QList<_paramInfo>& values = timer->mfC_GetParamInfo();
    ASSERT_EQ(values.size(), 4);
    EXPECT_EQ(values[0].mC_Name, QByteArray("SetMinute"));
    EXPECT_EQ(values[0].mi_LinkFlag, 1);
    EXPECT_EQ(values[3].mC_Name, QByteArray("CurSecond"));
    EXPECT_EQ(values[3].mi_ValueNo, 7);
    EXPECT_EQ(timer->mfb_WhichRadio(), 1);
    // Compared on the hours:minutes pair only.
    EXPECT_TRUE(copy->mfb_IsEqual(timer, 0));
}

// Covers a current-value write from the link's answers to the refusals made before any link is
// opened. The later steps reuse the same blocks, so counters and protection are reset between
// them.
TEST_F(EditFixture, CurrentValueWrites)
{
    auto [delay, copy] = pair<CZNTFuncDelay>(5);
    struct Case {
        int answer;
        bool ok;
        QList<unsigned> messages;
        int linkErrors;
    };
    // Each refusal from -4 to -2 has its own message, and -1 again leaves the telling to the link.
    // 13347 is also the message of the local write-protection check further down.
    const Case cases[] = {
        {-4, false, {13347}, 0}, {-3, false, {13142}, 0}, {-2, false, {13141}, 0},
        {-1, false, {}, 1},      {0, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        messages.clear();
        notices.clear();
        link.linkErrors = 0;
        link.values.clear();
        link.valueResult = c.answer;
        // The call is made with the schematic copy, and the link is nevertheless opened for the
        // FBD block. Kind 1 and value 250 arrive unchanged.
        EXPECT_EQ(kal::logic::ChangeCurValInCntr(copy, 1, 250), c.ok);
        ASSERT_EQ(link.values.size(), 1u);
        EXPECT_EQ(link.values[0], std::make_pair(1, 250));
        EXPECT_EQ(link.openedFor, delay); // through the FBD partner
        EXPECT_EQ(messages.ids(), c.messages);
        EXPECT_EQ(link.linkErrors, c.linkErrors);
        // The notice of success appears only for an accepted write, so a refused one cannot be
        // taken for done.
        EXPECT_EQ(notices, c.ok ? QStringList{QStringLiteral("Запись текущей величины в контроллер успешна.")} : QStringList());
    }

    // Write-protected data: refused before any link.
    messages.clear();
    // The rows above opened the link once each, so the counter goes back to 0 before the check
    // that a protected program opens none.
    link.opens = 0;
    delay->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    EXPECT_FALSE(kal::logic::ChangeCurValInCntr(delay, 0, 1));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
    EXPECT_TRUE(kal::logic::RefusedForWriteProtection(delay));
    EXPECT_EQ(link.opens, 0);
    delay->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    EXPECT_FALSE(kal::logic::RefusedForWriteProtection(delay));

    // The protection is the program's own: its schematic twin is refused by
    // it, a block of another program is not.
    program.fbd.mfr_ProgramData().mi_PLCWriteProtect = 1;
    LogicProgram other;
    CZNTFuncDelay elsewhere(QPoint(0, 0), 5, &other.fbd);
    messages.clear();
    EXPECT_TRUE(kal::logic::RefusedForWriteProtection(copy));
    EXPECT_FALSE(kal::logic::RefusedForWriteProtection(&elsewhere));
    // Of the two calls one was refused, and just one message is there. The check thus shows the
    // message itself, and callers need not add their own.
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
    // Protection is lifted before the next step, which expects the message for a missing partner
    // and not the one for protected data.
    program.fbd.mfr_ProgramData().mi_PLCWriteProtect = 0;

    // A schematic block without its FBD partner.
    auto* lonely = new CZNTFuncCounter(QPoint(0, 0), 9, &program.hmi);
    lonely->mf_SetId(9);
    program.hmi.mf_AddBlockItem(9, lonely);
    messages.clear();
    // Without a partner the write is refused with a message, unlike the parameter change by double
    // click, which stays silent in the same situation.
    EXPECT_FALSE(kal::logic::ChangeCurValInCntr(lonely, 6, 3));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13216});
    EXPECT_EQ(link.opens, 0);
}

// The flag is true for calls with FBD blocks and false for those with schematic ones. The delay is
// served from both sides, the delayed alternate only from the FBD side, and the gate from neither.
TEST_F(EditFixture, ChangeCurrentValueCommandOfTheViews)
{
    auto [delay, delayCopy] = pair<CZNTFuncDelay>(1);
    auto [alt, altCopy] = pair<CZNTFuncDelayAlt>(2);
    auto [gate, gateCopy] = pair<CZNTFuncAnd>(3);
    program.fbd.mf_UseSeries(1);
    EXPECT_TRUE(kal::logic::ChangeCurrentValueCommand(delay, true));
    EXPECT_TRUE(kal::logic::ChangeCurrentValueCommand(delayCopy, false));
    EXPECT_TRUE(kal::logic::ChangeCurrentValueCommand(alt, true));
    EXPECT_FALSE(kal::logic::ChangeCurrentValueCommand(altCopy, false));
    EXPECT_FALSE(kal::logic::ChangeCurrentValueCommand(gate, true));
    // Three of the five calls are accepted, and only those reach a handler. A refused call must
    // leave no entry in the list.
    ASSERT_EQ(dialogs.handlers.size(), 3u);
    // Always the plain dialog, whatever the series.
    EXPECT_EQ(dialogs.handlers[0], std::make_pair(static_cast<CZNTBlockItem*>(delay), 2021));
    EXPECT_EQ(dialogs.handlers[1].second, 2021);
    EXPECT_EQ(dialogs.handlers[2].second, 2049);

    // An SMS remote-command block is no kind the command serves.
    struct RemoteCommand : CZNTBlockItem {
        using CZNTBlockItem::CZNTBlockItem;
        // Only the type code sets this block apart from a plain one, and it is enough to have the
        // command refuse it.
        unsigned IsA() const override { return TypeCode::SMR; }
    } smr(QPoint(0, 0), 36, 36, &program.fbd);
    EXPECT_FALSE(kal::logic::ChangeCurrentValueCommand(&smr, true));
    EXPECT_EQ(dialogs.handlers.size(), 3u);
}

// Services can come from the document itself or from an installed finder. The test walks through
// both and the cases where neither gives any.
TEST(FbdServices, FoundThroughTheFinderWhenTheDocumentLacksThem)
{
    // Being static, it can be named in the lambda below without a capture, and it outlives the
    // finder that returns its address.
    static FakeFbdDoc services;
    FakeDoc fbd(101), hmi(102);
    EXPECT_EQ(kal::logic::FbdServices(&fbd), nullptr);
    kal::logic::SetFbdServicesFinder([](const CZNTDoc*) -> CZNTFbdServices* { return &services; });
    EXPECT_EQ(kal::logic::FbdServices(&fbd), &services);
    EXPECT_EQ(kal::logic::FbdServices(&hmi), nullptr); // never for the schematic document
    FakeFbdDoc own;
    // The finder is still installed here and would return the other object, so a document's own
    // services take precedence over it.
    EXPECT_EQ(kal::logic::FbdServices(&own), &own);
    // The finder is shared by the whole test program. Left in place, it would hand these services
    // to documents in later tests.
    kal::logic::SetFbdServicesFinder(nullptr);
    EXPECT_EQ(kal::logic::FbdServices(&fbd), nullptr);
}
