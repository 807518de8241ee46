/*
 * Tests the document model through fakes: ids for blocks and signals, time and date texts,
 * palettes, run mode, saving, the shared data record and icons. FakeHost plays the main window:
 * documents reach it through their services pointer, and a test then reads what the host recorded.
 * Tests with FakeProgram use its two documents, fbd and hmi, and often act on one to see the
 * effect in the other. The record version and the closing flag live outside the tests, so AppGuard
 * restores them. Documents are declared before their FakeHost, whose destructor still calls them.
 */
#include "appstate/commandids.h"
#include "common/recordbytes.h"
#include "appstate/zntapp.h"
#include "common/testrunstate.h"
#include "fakes.h"
#include "sheetfakes.h"
#include "model/paletteranges.h"
#include "model/services.h"
#include "model/register.h"
#include "platform/strings.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <QPainter>

using kal::platform::Archive;
using kal::platform::ArchiveError;

namespace {

// Remembers the record version and puts it back at the end of the test, also when a failed ASSERT
// returns early. The closing flag is set to 0 rather than to its earlier value.
struct AppGuard {
    AppGuard() : version(kal::test::recordFileVersion()) {}
    ~AppGuard()
    {
        kal::test::recordFileVersion() = version;
        theApp().mb_ClosingProgram = 0;
    }
    int version;
};

// Gives the block a device number equal to its id, the pairing that the renumbering and
// replacement tests start from.
CZNTBlockItem* addBlock(FakeDoc& doc, int id)
{
    auto* item = new CZNTBlockItem(QPoint(100, 100), 36, 36, &doc);
    item->mf_SetId(id);
    item->mf_SetDeviceInfo('B', unsigned(id));
    doc.mf_AddBlockItem(id, item);
    return item;
}

// The main window of the given documents' program while it lives.
class FakeHost : public CZNTDocHost {
public:
    // The host pointer is filled in before the services are handed out, so a document never sees
    // services that lack a host.
    FakeHost(std::initializer_list<CZNTDoc*> docs) : m_Docs(docs)
    {
        m_Services.mp_DocHost = this;
        for (CZNTDoc* doc : m_Docs)
            doc->mf_SetServices(&m_Services);
    }
    // Takes the services back, because the address handed out belongs to a member that dies with
    // this object. The documents must outlive the host for this.
    ~FakeHost() override
    {
        for (CZNTDoc* doc : m_Docs)
            doc->mf_SetServices(nullptr);
    }
    void mf_SetFrameTitle(CZNTDoc*, const QString& t) override { frameTitle = t; }
    QString mfC_GetMainWindowTitle() const override { return mainTitle; }
    void mf_SetMainWindowTitle(const QString& t) override { mainTitle = t; }
    void mf_EnableMenuEntry(int position, bool enabled) override { menu[position] = enabled; }
    void mf_EnableSchematicClose(bool e) override { schematicClose = e; }
    void mf_RedrawMenuBar() override { ++menuRedraws; }
    // Plays the save dialog: notes the folder and name proposed, answers with format 2 and returns
    // savePath. An empty savePath stands for a user who cancels.
    QString mfC_AskSavePath(CZNTDoc*, const QString& folder, const QString& name, int& format) override
    {
        askedFolder = folder;
        askedName = name;
        format = 2;
        ++asked;
        return savePath;
    }
    bool mfb_WriteProgram(CZNTDoc*, const QString& path) override
    {
        written << path;
        return writeOk;
    }
    void mf_ProgramSaved(const QString&) override {}
    int mfi_GetDateFormat() const override { return dateFormat; }
    void mf_SetDateFormat(int f) override { dateFormat = f; }
    QString mfs_GetCommPort() const override { return QStringLiteral("COM3"); }
    CZNTPaletteRanges& mfr_PaletteRanges() override { return ranges; }
    ZNTPaletteBar mfe_GetVisibleBar() const override { return bar; }
    void mf_DestroyVisibleButtons(ZNTPaletteBar) override { ++destroyed; }
    void mf_ShowPalettePage(ZNTPaletteBar) override { ++pages; }
    void mf_SetScroller(int range, int position) override { scroller = {range, position}; }
    void mf_SetFuncButtonBitmap(int button, const QString& name) override { funcButtons[button] = name; }
    void mf_SetUserFuncButtonBitmap(int button, const QString& name) override { userButtons[button] = name; }
    // Joins kind, id and name into one text per button, so a test can compare number, order and
    // content in a single list.
    void mf_AppendUserSigButton(int kind, quint16 id, const QString& name) override
    {
        appended << QStringLiteral("%1 %2 %3").arg(kind).arg(id).arg(name);
    }
    void mf_StartMonitoring(CZNTDoc*) override { calls << "start monitoring"; }
    void mf_StopMonitoring(CZNTDoc*) override { calls << "stop monitoring"; }
    void mf_StartSimulation(CZNTDoc*) override { calls << "start simulation"; }
    void mf_StopSimulation(CZNTDoc*) override { calls << "stop simulation"; }

    QString frameTitle, mainTitle, askedFolder, askedName, savePath;
    // Reading a missing position with operator[] adds it as false. A true entry therefore proves
    // that the document enabled it, while a false one may also mean it was not touched.
    std::map<int, bool> menu;
    bool schematicClose = false, writeOk = true;
    int menuRedraws = 0, asked = 0, dateFormat = 1, destroyed = 0, pages = 0;
    QStringList written, calls, appended;
    ZNTPaletteBar bar = ZNTPaletteBar::Function;
    CZNTPaletteRanges ranges;
    // The pair of -1 matches no expected setting, so a comparison fails if the document did not
    // set the scroller.
    std::pair<int, int> scroller{-1, -1};
    std::map<int, QString> funcButtons, userButtons;

private:
    std::vector<CZNTDoc*> m_Docs;
    CZNTServices m_Services;
};

} // namespace

TEST(DocIds, SignalsTakeIdsFromTheirNumbersWithoutACounter)
{
    FakeProgram program;
    const int before = program.fbd.mfr_ProgramData().mi_NextObjectId;
    const std::tuple<char, unsigned, int> cases[] = {{'I', 12, 10012}, {'J', 9, 10009}, {'O', 3, 11003},
                                                     {'P', 7, 11007}, {'N', 4, 11204}, {'E', 2, 10202},
                                                     {'A', 1, 11401}};
    for (const auto& [letter, number, id] : cases)
        EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId(letter, number), id) << letter;
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_NextObjectId, before);
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_NextBlockId, 1);
}

// Numbers 1 to 64 are handed out in turn, each block being added before the next request. Request
// 65 returns -1, shows message 13078 and sets mb_IdError.
TEST(DocIds, FirstSeriesBlocksRunOutAt64AndThenReuseGaps)
{
    AppGuard guard;
    FakeMessages messages;
    FakeProgram program;
    for (int i = 1; i <= 64; ++i) {
        const int id = program.fbd.mfi_CreateBlockItemsId('B', 0);
        ASSERT_EQ(id, i);
        addBlock(program.fbd, id);
    }
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('B', 0), -1);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13078});
    EXPECT_EQ(program.fbd.mb_IdError, 1);

    // Leaves 17 as the only gap between 1 and 64. The object is looked up and freed while its map
    // entry still exists.
    delete program.fbd.map.Lookup(17);
    program.fbd.mf_RemoveBlockItem(17);
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('B', 0), 17);
    EXPECT_EQ(program.fbd.mfr_ProgramData().mb_SearchBlockIds, 1);
    // The 17 returned above was not added to the map, so it is still free there. The extra set
    // marks it as taken, 18 is held by a block anyway, and no number is left.
    const QSet<int> wizard{17, 18};
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('B', 0, &wizard), -1);
}

// With target 3 the number 200 is still valid, whereas the series in the test above ends at 64.
// After 200 the counter has nowhere to go, so the search starts again at 1, which is free in the
// empty document.
TEST(DocIds, SecondSeriesAllows200Blocks)
{
    AppGuard guard;
    FakeFbd fbd;
    fbd.target = 3;
    fbd.mfr_ProgramData().mi_NextBlockId = 200;
    EXPECT_EQ(fbd.mfi_CreateBlockItemsId('B', 0), 200);
    EXPECT_EQ(fbd.mfi_CreateBlockItemsId('B', 0), 1); // searched: 1 is free
}

// User functions count from 9900 and the other objects from 12000. M and K draw on the same
// counter, and the number passed with them does not enter the id.
TEST(DocIds, UserFunctionsAndOtherObjects)
{
    FakeMessages messages;
    FakeProgram program;
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('F', 0), 9900);
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('M', 3), 12000);
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('K', 1), 12001);
    // Gives back the last id: after 12000 and 12001 the counter stood at 12002.
    program.fbd.mf_DecrementId('K');
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_NextObjectId, 12001);
    // Here and at 32728 below the counter has run past its range. Numbering begins again at 9900
    // and at 12000, which no object in the document holds, so no message appears.
    program.fbd.mfr_ProgramData().mi_NextUserFuncId = 10000;
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('F', 0), 9900);
    program.fbd.mfr_ProgramData().mi_NextObjectId = 32728;
    EXPECT_EQ(program.fbd.mfi_CreateBlockItemsId('M', 1), 12000);
    EXPECT_TRUE(messages.shown.empty());
}

// Numbers 1 to 4 are available to the two documents together. The first choice is one above the
// highest number in use; when that would pass 4, the lowest gap is taken, and with no gap the
// result is -1 with message 33059.
TEST(DocIds, LinkSignalNumbers)
{
    FakeMessages messages;
    FakeProgram program;
    EXPECT_EQ(program.fbd.mfi_GetFreeLinkSigNum(0), 1);
    // The id is 10200 plus the number, the same rule mfi_CreateBlockItemsId follows for 'E'.
    auto addLink = [&](FakeDoc& doc, unsigned letter, unsigned n) {
        auto* sig = new CZNTSig(QPoint(0, 0), "ASI INPUT", letter, n, 0, 0, &doc);
        sig->mf_SetId(int(10200 + n));
        doc.mf_AddBlockItem(sig->mfi_GetId(), sig);
    };
    // A signal in hmi counts for a request made on fbd. The highest number is 2, so 3 is offered
    // although 1 is free.
    addLink(program.hmi, 'E', 2);
    EXPECT_EQ(program.fbd.mfi_GetFreeLinkSigNum(0), 3);
    // Nothing lies above 4, so the search goes back to the lowest gap. Both 1 and 3 are free, and
    // 1 wins.
    addLink(program.fbd, 'E', 4);
    EXPECT_EQ(program.fbd.mfi_GetFreeLinkSigNum(0), 1);
    addLink(program.fbd, 'E', 1);
    addLink(program.fbd, 'E', 3);
    EXPECT_EQ(program.fbd.mfi_GetFreeLinkSigNum(0), -1);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{33059});
    // Argument 1 asks about another series, which the four E signals do not use up.
    EXPECT_EQ(program.fbd.mfi_GetFreeLinkSigNum(1), 1);
}

// Blocks 1, 3 and 5 become 1, 2 and 3 in both documents, although only fbd is called. Map key and
// device number must change together, and the counter drops from 6 to 4, one past the last block.
TEST(DocIds, RenumberClosesGapsInBothDocuments)
{
    FakeProgram program;
    for (int id : {1, 3, 5}) {
        addBlock(program.fbd, id);
        addBlock(program.hmi, id);
    }
    program.fbd.mfr_ProgramData().mi_NextBlockId = 6;
    program.fbd.mf_RenumberBlocks();
    for (FakeDoc* doc : {&program.fbd, &program.hmi}) {
        EXPECT_EQ(doc->map.GetCount(), 3);
        for (int id : {1, 2, 3}) {
            ASSERT_NE(doc->mfpC_GetBlockItem(id), nullptr) << id;
            EXPECT_EQ(doc->mfpC_GetBlockItem(id)->mfui_GetDeviceNo(), unsigned(id));
        }
    }
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_NextBlockId, 4);
}

// Replacing B12 by B7 must move the block from map key 12 to key 7 in fbd and in hmi alike. The
// new device name reads B07 because the number is padded to two digits.
TEST(DocIds, ReplaceSignalMovesABlockInBothDocuments)
{
    FakeProgram program;
    addBlock(program.fbd, 12);
    addBlock(program.hmi, 12);
    FakeView view(&program.fbd);
    program.fbd.mf_AddView(&view);
    program.fbd.mf_ReplaceSignal(QStringLiteral("B12"), QStringLiteral("B7"));
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(12), nullptr);
    ASSERT_NE(program.fbd.mfpC_GetBlockItem(7), nullptr);
    EXPECT_EQ(program.fbd.mfpC_GetBlockItem(7)->mf_GetDeviceName(), QByteArray("B07"));
    ASSERT_NE(program.hmi.mfpC_GetBlockItem(7), nullptr);
    // The counter has to end beyond 7, or a later request could hand out the number the block has
    // just taken.
    EXPECT_GE(program.fbd.mfr_ProgramData().mi_NextBlockId, 8);

    // An empty old name matches no block, so block 7 stays where it is, yet the view is still
    // redrawn.
    const int redraws = view.invalidatedAll;
    program.fbd.mf_ReplaceSignal(QString(), QStringLiteral("B3"));
    EXPECT_NE(program.fbd.mfpC_GetBlockItem(7), nullptr);
    EXPECT_GT(view.invalidatedAll, redraws);
    // The view is declared after the program and so is destroyed first. It has to leave the
    // document's list before that.
    program.fbd.mf_RemoveView(&view);
}

// Times are counted in tenths of a second: minutes * 600 + seconds * 10 + tenths. 54:36.7 gives
// 32400 + 360 + 7 = 32767, the largest value accepted, and 1:02.3 gives 600 + 20 + 3 = 623.
TEST(DocTime, ConversionsAndTexts)
{
    FakeMessages messages;
    unsigned result = 1;
    EXPECT_TRUE(CZNTDoc::mfb_ConvertTomsecs(54, 36, 7, result));
    EXPECT_EQ(result, 32767u);
    // One tenth more would be 32768. The call returns false with message 33029 and must leave the
    // caller's result alone, here at 5.
    result = 5;
    EXPECT_FALSE(CZNTDoc::mfb_ConvertTomsecs(54, 36, 8, result));
    EXPECT_EQ(result, 5u);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{33029});
    // Past 54 minutes the same message, whatever the seconds.
    for (const auto& [m, s, t] : {std::tuple{55u, 0u, 0u}, std::tuple{54u, 37u, 0u}, std::tuple{60u, 0u, 0u}}) {
        messages.shown.clear();
        EXPECT_FALSE(CZNTDoc::mfb_ConvertTomsecs(m, s, t, result)) << m << ':' << s << '.' << t;
        EXPECT_EQ(messages.shown, std::vector<unsigned>{33029}) << m << ':' << s << '.' << t;
    }
    EXPECT_TRUE(CZNTDoc::mfb_ConvertTomsecs(0, 0, 0, result));
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(CZNTDoc::mfb_ConvertTomsecs(1, 2, 3, result));
    EXPECT_EQ(result, 623u);

    const std::tuple<unsigned, unsigned, unsigned, unsigned> values[] = {
        {7, 0, 0, 7}, {32767, 54, 36, 7}, {600, 1, 0, 0}, {0, 0, 0, 0}};
    for (const auto& [value, m, s, t] : values) {
        // Starting from 9 shows that a part which comes out as 0 is really written.
        unsigned mm = 9, ss = 9, tt = 9;
        CZNTDoc::mf_ConvertToMinAndSecs(mm, ss, tt, value);
        EXPECT_EQ(std::tie(mm, ss, tt), std::tie(m, s, t)) << value;
    }
    // Minutes and seconds are padded to two digits and the tenths are a single digit, so these
    // texts have a constant length.
    EXPECT_EQ(CZNTDoc::mfC_FormatString(54, 36, 7), QStringLiteral("54:36.7"));
    EXPECT_EQ(CZNTDoc::mfC_FormatString(0, 0, 0), QStringLiteral("00:00.0"));
    EXPECT_EQ(CZNTDoc::mfC_FormatString(5, 7, 3), QStringLiteral("05:07.3"));
    EXPECT_EQ(CZNTDoc::mfC_FormatString(12, 7, 3), QStringLiteral("12:07.3"));
}

// The arguments are day, month, year. Format 0 puts the year first, 1 is the dotted form with the
// day first and 2 puts the month first. An unknown format such as 7 gives the same text as 1, and
// so does a document that has no host.
TEST(DocTime, DateFormatsAndCurrentTime)
{
    EXPECT_EQ(CZNTDoc::mfC_FormatDate(5, 3, 2007, 0), QStringLiteral("2007/3/5"));
    EXPECT_EQ(CZNTDoc::mfC_FormatDate(5, 3, 2007, 1), QStringLiteral("5.3.2007"));
    EXPECT_EQ(CZNTDoc::mfC_FormatDate(5, 3, 2007, 2), QStringLiteral("3/5/2007"));
    EXPECT_EQ(CZNTDoc::mfC_FormatDate(5, 3, 2007, 7), QStringLiteral("5.3.2007"));
    FakeDoc doc(101);
    EXPECT_EQ(doc.mfC_FormatDate(5, 3, 2007), QStringLiteral("5.3.2007")); // no window
    {
        FakeHost host{&doc};
        // Format 2 differs from the fallback, so the text proves that the host was asked. The
        // inner block ends the host while the document is still alive.
        host.dateFormat = 2;
        EXPECT_EQ(doc.mfC_FormatDate(5, 3, 2007), QStringLiteral("3/5/2007"));
    }
    doc.mf_SetCurrentTime(2010, 1, 2, 3, 4, 5);
    const QDateTime set = doc.mfC_GetCurrentTime();
    EXPECT_EQ(set, QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5)));
    // The year 2055 is refused and the earlier setting stays, so the getter still returns the 2010
    // time.
    doc.mf_SetCurrentTime(2055, 1, 1, 0, 0, 0);
    EXPECT_EQ(doc.mfC_GetCurrentTime(), set);
}

// Eight buttons are visible at a time and a page step moves by two entries. The scroller range is
// thus (last - 7) / 2: 4 when the last entry is 15, and 12 when it is 31.
TEST(DocPalette, NamesRangesAndPaging)
{
    AppGuard guard;
    EXPECT_EQ(CZNTDoc::mfC_GetFuncBarName(kal::app::cmd::UserFuncPalette), QStringLiteral("UserFunc"));
    EXPECT_EQ(CZNTDoc::mfC_GetFuncBarName(20302), QStringLiteral("DELAY"));
    EXPECT_EQ(CZNTDoc::mfC_GetFuncBarName(20331), QStringLiteral("CD"));
    EXPECT_EQ(CZNTDoc::mfC_GetFuncBarName(20332), QString());

    FakeDoc doc(101);
    FakeHost host{&doc};
    EXPECT_EQ(host.ranges.mfi_ResetFuncBarRange(0), 15);
    doc.mf_InitFuncBarScroller();
    EXPECT_EQ(host.scroller, std::make_pair(4, 0));
    EXPECT_EQ(host.ranges.mfi_ResetFuncBarRange(1), 31);
    doc.mf_InitFuncBarScroller();
    EXPECT_EQ(host.scroller, std::make_pair(12, 0));

    host.bar = ZNTPaletteBar::Function;
    doc.OnPalettePageUp(); // first entry below 2: nothing
    EXPECT_EQ(host.pages, 0);
    // The first visible entry goes from 0 to 2, and the scroller position is half of it, 1.
    doc.OnPalettePageDown();
    EXPECT_EQ(host.ranges.mi_FuncBarFirst, 2);
    EXPECT_EQ(host.scroller, std::make_pair(12, 1));
    host.ranges.mi_FuncBarFirst = 24; // last - first = 7: the last page
    doc.OnPalettePageDown();
    EXPECT_EQ(host.ranges.mi_FuncBarFirst, 24);
    doc.mf_UpdateFuncBar();
    // With 24 as the first entry, button 0 shows entry 24 and button 7 shows entry 31, the same CD
    // that id 20331 names above.
    EXPECT_EQ(host.funcButtons[0], QStringLiteral("GSMSMS"));
    EXPECT_EQ(host.funcButtons[7], QStringLiteral("CD"));
}

// A title joins the document's own text with the text of the mode, 13163 while simulating and
// 13164 while monitoring. The run state covers both documents, so hmi leaves edit mode as well.
TEST(DocRunMode, TitlesMenusAndToggles)
{
    AppGuard guard;
    FakeProgram program;
    FakeHost host{&program.fbd, &program.hmi};
    TestRunState run({&program.fbd, &program.hmi});
    run.mf_SetSimulating(true);
    program.fbd.mf_SetRunModeTitle();
    EXPECT_EQ(host.frameTitle, kal::platform::LoadString(13132) + " - " + kal::platform::LoadString(13163));
    EXPECT_FALSE(program.hmi.mfb_IsEditMode());
    EXPECT_FALSE(program.fbd.OnUpdateControllerDiagnosis());
    run.mf_SetSimulating(false);
    run.mf_SetMonitoring(true);
    program.hmi.mf_SetRunModeTitle();
    EXPECT_EQ(host.frameTitle, kal::platform::LoadString(13133) + " - " + kal::platform::LoadString(13164));

    // The second argument shifts the menu positions. With 0 as the first argument, entries 12, 15
    // and 19 are on while 11, 13, 14 and closing the schematic are off; with 1 that second group
    // comes on.
    program.fbd.mf_EnableRunMenus(0, 10);
    EXPECT_TRUE(host.menu[12] && host.menu[15] && host.menu[19]);
    EXPECT_FALSE(host.menu[11] || host.menu[13] || host.menu[14] || host.schematicClose);
    program.fbd.mf_EnableRunMenus(1, 10);
    EXPECT_TRUE(host.menu[11] && host.menu[13] && host.menu[14] && host.schematicClose);

    // A toggle acts on the present state. Monitoring is on here, so this call stops it; simulation
    // is off below, so the other toggle starts it.
    program.fbd.OnMonitoringToggle();
    run.mf_SetMonitoring(false);
    // Set just before the toggle, so the 0 read afterwards shows that starting the simulation
    // clears it.
    program.fbd.mfr_ProgramData().mi_PLCWriteProtect = 1;
    program.fbd.OnSimulationToggle();
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_PLCWriteProtect.load(), 0);
    EXPECT_EQ(host.calls, (QStringList{"stop monitoring", "start simulation"}));
}

// Takes the save question through Cancel, No and Yes. At first only hmi is modified while fbd is
// asked, so a change in either document has to count.
TEST(DocSave, SaveQuestionAnswers)
{
    AppGuard guard;
    FakeMessages messages;
    FakeProgram program;
    FakeHost host{&program.fbd, &program.hmi};
    program.hmi.SetModifiedFlag();

    // Outside New, Open and Close nothing is asked.
    EXPECT_TRUE(program.fbd.SaveModified());
    EXPECT_TRUE(messages.shown.empty());

    // This flag makes SaveModified ask at all; the same call just above returned true without a
    // message.
    theApp().mb_ClosingProgram = 1;
    messages.answers = {kal::platform::IdCancel};
    EXPECT_FALSE(program.fbd.SaveModified());
    EXPECT_EQ(messages.shown, std::vector<unsigned>{61699});
    // While the program has no file, the question names it by text 13160 with the extension added.
    EXPECT_EQ(messages.lastArgs, QStringList{kal::platform::LoadString(13160) + ".kal"});

    messages.answers = {kal::platform::IdNo};
    EXPECT_TRUE(program.fbd.SaveModified());
    // No gives up the changes of the whole program: asked through fbd, it clears the flag of hmi.
    EXPECT_FALSE(program.hmi.IsModified());

    program.fbd.SetModifiedFlag();
    messages.answers = {kal::platform::IdYes};
    host.savePath.clear(); // the save-path question is cancelled
    EXPECT_FALSE(program.fbd.SaveModified());
    host.savePath = QStringLiteral("/tmp/prog/Pump.kal");
    // The cancelled attempt left the document modified, so the same call asks again without
    // another SetModifiedFlag.
    messages.answers = {kal::platform::IdYes};
    EXPECT_TRUE(program.fbd.SaveModified());
    EXPECT_EQ(host.written, QStringList{host.savePath});
    // The 2 comes from the host, which filled in the format together with the path.
    EXPECT_EQ(program.fbd.mi_SaveFormat, 2);
    EXPECT_EQ(program.fbd.GetTitle(), kal::platform::LoadString(13132));
    EXPECT_TRUE(host.mainTitle.endsWith(QStringLiteral(" - Pump.kal")));

    // A program with a file is asked about by the file's name, whichever
    // document asks and whatever its window is called.
    program.hmi.SetPathName(host.savePath);
    program.hmi.SetTitle(QString());
    for (FakeDoc* doc : {&program.fbd, &program.hmi}) {
        doc->SetModifiedFlag();
        messages.answers = {kal::platform::IdCancel};
        EXPECT_FALSE(doc->SaveModified());
        EXPECT_EQ(messages.lastArgs, QStringList{QStringLiteral("Pump.kal")});
    }
}

// With a path set, saving goes straight to writing and the path question is not asked. Save As
// asks in spite of the path, offers the present folder and name, and then takes the answer as the
// document's new path.
TEST(DocSave, SaveWithAPathWritesQuietlyAndSaveAsAsks)
{
    FakeProgram program;
    FakeHost host{&program.fbd, &program.hmi};
    program.fbd.SetPathName(QStringLiteral("/tmp/prog/Pump.v2.kal"));
    EXPECT_TRUE(program.fbd.OnFileSave());
    EXPECT_EQ(host.asked, 0);
    host.savePath = QStringLiteral("/tmp/prog/Other.kal");
    EXPECT_TRUE(program.fbd.OnFileSaveAs());
    EXPECT_EQ(host.asked, 1);
    // The proposed name is cut at the first dot and not at the last, so Pump.v2.kal is offered as
    // Pump.
    EXPECT_EQ(host.askedName, QStringLiteral("Pump"));
    EXPECT_EQ(host.askedFolder, QStringLiteral("/tmp/prog"));
    EXPECT_EQ(program.fbd.GetPathName(), host.savePath);
}

namespace {

// Shared data as written by hand from the record table.
QByteArray sharedDataBytes(int version)
{
    // The bytes are spelled out field by field and not produced by Serialize, so a mistake made
    // alike in storing and loading still shows.
    Bytes b;
    // From version 200 on the font comes before the tag, and 9900, the first user function id,
    // stands between the tag and the icon set 2. The older layout has just the tag and the icon
    // set.
    if (version >= 200) {
        b.str("Times New Roman CYR").i32(12).i32(400).i32(0);
        b.str("MORVIK").i32(9900).i32(2);
    } else {
        b.str("MORVIK").i32(2);
    }
    b.u16(0);                                           // user-icon map: empty
    b.u16(1).u16(20500).cls("CZNTAccUSigInfo").i32(0).i32(1).str("Valve"); // palette map
    // The summer time values that a new CZNTSummerTime stores. The change hour, 2, follows only
    // from version 340 on.
    b.i32(1).i32(3).i32(3).i32(30).i32(10).i32(26).i32(60);
    if (version >= 340)
        b.i32(2);
    return b.data;
}

} // namespace

// Stores a document, compares the bytes with the handwritten ones, then loads the same bytes back.
// The versions lie on both sides of the layout changes at 200 and 340, and 101 has its own
// Serialize101.
TEST(DocSharedData, WrittenAndReadByteForByteInEveryVersion)
{
    AppGuard guard;
    // Loading has to create a CZNTAccUSigInfo from the class name in the bytes, so the class must
    // be registered first.
    RegisterModelClasses();
    for (int version : {101, 200, 300, 350}) {
        SCOPED_TRACE(version);
        kal::test::recordFileVersion() = version;
        FakeDoc doc(101);
        // Font and summer time go back to their defaults, the values that sharedDataBytes spells
        // out.
        doc.mfr_Font() = ZNTFontInfo();
        doc.mf_SetSummerTime(CZNTSummerTime());
        doc.mfb_AddAccUSigInfo(20500, 0, 1, "Valve");
        const QByteArray bytes = storeBytes([&](Archive& ar) {
            if (version == 101)
                doc.Serialize101(ar);
            else
                doc.Serialize(ar);
        });
        EXPECT_EQ(bytes.toHex(' '), sharedDataBytes(version).toHex(' '));

        // Changes the document before loading, so the checks below can pass only on values read
        // from the bytes. The hour becomes 3 because the stored one is 2, which makes a skipped
        // field visible.
        doc.mfpC_GetAccUSigList()->deleteAll();
        doc.mf_SetIconSet(0);
        doc.mfpC_GetSummerTime()->mi_ChangeHour = 3;
        loadBytes(bytes, [&](Archive& ar) {
            if (version == 101)
                doc.Serialize101(ar);
            else
                doc.Serialize(ar);
        });
        EXPECT_EQ(doc.mfi_GetIconSet(), 2);
        ASSERT_NE(doc.mfpC_GetAccUSigInfo(20500), nullptr);
        EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20500)->mC_Name, QByteArray("Valve"));
        EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20500)->mi_Flag, 1);
        // Before 340 the change hour is not in the file and stays as it was.
        EXPECT_EQ(doc.mfpC_GetSummerTime()->mi_ChangeHour, version >= 340 ? 2 : 3);
    }
}

// Changing only the case of the tag keeps its length. The fields behind it stay in place, and the
// comparison of the tag is what fails, with BadIndex.
TEST(DocSharedData, AWrongTagIsABadFormat)
{
    AppGuard guard;
    kal::test::recordFileVersion() = 350;
    FakeDoc doc(101);
    QByteArray bytes = sharedDataBytes(350);
    bytes.replace("MORVIK", "Morvik");
    try {
        loadBytes(bytes, [&](Archive& ar) { doc.Serialize(ar); });
        FAIL() << "the tag was accepted";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.cause(), ArchiveError::BadIndex);
    }
    // A file cut short is an end-of-file error, never a crash.
    try {
        // The characters of the font name, its three numbers and the tag already take 19 + 12 + 6
        // = 37 bytes. A cut at 40 therefore ends at the latest inside the next four-byte number.
        loadBytes(sharedDataBytes(350).left(40), [&](Archive& ar) { doc.Serialize(ar); });
        FAIL() << "a short file was accepted";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.cause(), ArchiveError::EndOfFile);
    }
}

// Adding under an id already in use replaces the entry and still returns true. Removing tells
// whether there was an entry, so the second call returns false.
TEST(DocSharedData, ButtonRegistryOwnsItsEntries)
{
    FakeDoc doc(101);
    EXPECT_TRUE(doc.mfb_AddAccUSigInfo(20501, 3, 1, "Mixer"));
    EXPECT_TRUE(doc.mfb_AddAccUSigInfo(20501, 3, 1, "Mixer2")); // replaced, the old one freed
    EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20501)->mC_Name, QByteArray("Mixer2"));
    EXPECT_TRUE(doc.mfb_RemoveAccUSigInfo(20501));
    EXPECT_FALSE(doc.mfb_RemoveAccUSigInfo(20501));
    EXPECT_EQ(doc.mfpC_GetAccUSigInfo(20501), nullptr);
}

// Entries of kind 0 and 1 get a button and kind 3 gets none. They are registered with 20503 first,
// yet 20501 is appended before it. The command id is brought up to 20503, the highest one in use.
TEST(DocPalette, UserSignalButtonsAfterLoading)
{
    AppGuard guard;
    FakeDoc doc(101);
    FakeHost host{&doc};
    doc.mfb_AddAccUSigInfo(20503, 1, 0, "Lamp");
    doc.mfb_AddAccUSigInfo(20501, 0, 1, "Level");
    doc.mfb_AddAccUSigInfo(20502, 3, 1, "Mixer"); // a user function: not a signal button
    doc.mf_RebuildUserSigButtons();
    EXPECT_EQ(doc.mfr_ProgramData().mw_NextCommandId, 20503);
    EXPECT_EQ(host.appended, (QStringList{"0 20501 Level", "1 20503 Lamp"}));
    EXPECT_EQ(host.ranges.mi_InputBarLast, 28);
    EXPECT_EQ(host.ranges.mi_OutputBarLast, 13);
}

// While simulating, running the controller and printing are disabled but opening a file is not.
// While monitoring, RunController is allowed again, and clearing the controller and starting a
// simulation are not.
TEST(DocRunMode, CommandEnablingAndMonitorEnd)
{
    AppGuard guard;
    FakeDoc doc(101);
    TestRunState run({&doc});
    run.mf_SetSimulating(true);
    EXPECT_FALSE(doc.mfb_IsCommandEnabled(kal::app::cmd::RunController));
    EXPECT_FALSE(doc.mfb_IsCommandEnabled(kal::app::cmd::FilePrint));
    EXPECT_TRUE(doc.mfb_IsCommandEnabled(kal::app::cmd::FileOpen));
    run.mf_SetSimulating(false);
    run.mf_SetMonitoring(true);
    EXPECT_TRUE(doc.mfb_IsCommandEnabled(kal::app::cmd::RunController));
    EXPECT_FALSE(doc.mfb_IsCommandEnabled(kal::app::cmd::ClearController));
    EXPECT_FALSE(doc.mfb_IsCommandEnabled(kal::app::cmd::Simulation));

    // Nothing has been signalled yet, so the wait runs out and returns false.
    EXPECT_FALSE(doc.mfb_WaitMonitorEnd(1));
    // The worker may signal before or after the wait begins, and both orders must succeed. The
    // signal therefore has to stay set until it is reset. The 5000 is only an upper limit, not a
    // delay.
    std::thread worker([&doc] { doc.mf_SignalMonitorEnd(); });
    EXPECT_TRUE(doc.mfb_WaitMonitorEnd(5000));
    worker.join();
    doc.mf_ResetMonitorEnd();
    EXPECT_FALSE(doc.mfb_WaitMonitorEnd(1));
}

// The counters are rebuilt from the ids found: block 5 gives 6 and the key at 12010 gives 12011.
// The signal at 10003 has an id made from its own number and does not affect them.
TEST(DocIds, CountersAndVacantPicturesAfterLoading)
{
    FakeProgram program;
    addBlock(program.fbd, 5);
    auto* key = new CZNTSig(QPoint(0, 0), "ENTER KEY", 'K', 1, 0, 0, &program.fbd);
    key->mf_SetId(12010);
    program.fbd.mf_AddBlockItem(12010, key);
    auto* vacant = new CZNTSig(QPoint(30, 60), "VACANT WHITE", 'I', 3, 0, 0, &program.fbd);
    vacant->mf_SetId(10003);
    program.fbd.mf_AddBlockItem(10003, vacant);
    // The same signal, id 10003, in the other document carries the comment "Door". The update
    // called on hmi must copy it to the signal in fbd.
    auto* shown = new CZNTSig(QPoint(200, 60), "VACANT WHITE", 'I', 3, 0, 0, &program.hmi);
    shown->mf_SetId(10003);
    shown->mf_SetCommentInfo("Door", 1, 1, 1);
    program.hmi.mf_AddBlockItem(10003, shown);

    program.fbd.mf_UpdateIdsAfterLoad();
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_NextBlockId, 6);
    EXPECT_EQ(program.fbd.mfr_ProgramData().mi_NextObjectId, 12011);
    program.hmi.mf_UpdateIdsAfterLoad();
    EXPECT_EQ(vacant->mfC_GetComment(), QByteArray("Door"));
}

// For kind 2 the icon set shifts the picture: state 1 gives 1 in set 0, 3 in set 3 and 5 in set 4.
// The row of kind 0 keeps picture 1 even in set 3. States 2 and 3 in the table give picture 0,
// like a state that is off.
TEST(DocIcons, BuiltInPictureOfAStateAndIconSet)
{
    // kind, state, icon set, picture
    const std::tuple<int, int, int, int> cases[] = {{2, 1, 0, 1}, {2, 2, 2, 0}, {2, 0, 1, 2}, {2, 1, 3, 3},
                                                    {2, 1, 4, 5}, {0, 1, 3, 1}, {1, 3, 1, 0}};
    for (const auto& [kind, state, set, picture] : cases)
        EXPECT_EQ(CZNTApp::mfi_SystemIconState(kind, state, set), picture) << kind << state << set;
}

namespace {

// A user icon with pictures for some states; drawing fills a 24 x 24 square.
class FakeUserIcon : public CZNTUserIconBase {
public:
    FakeUserIcon(int kind, std::set<int> states) : kind(kind), states(std::move(states)) {}
    const kal::platform::ClassInfo* classInfo() const override { return KAL_CLASS(CZNTUserIconBase); }
    int mfi_GetKind() const override { return kind; }
    bool mfb_HasState(int state) const override { return states.count(state) != 0; }
    bool mfb_RemoveState(int state) override { return states.erase(state) != 0; }
    bool mfb_HasAnyPicture() const override { return !states.empty(); }
    bool mfb_Draw(QPainter* painter, int x, int y, int state) const override
    {
        // Noted before the state is checked, so the list also holds attempts for which there is no
        // picture.
        drawn.push_back(state);
        if (!mfb_HasState(state))
            return false;
        painter->fillRect(QRect(x, y, 24, 24), Qt::black);
        return true;
    }
    QImage mfC_GetImage(int) const override { return {}; }
    int kind;
    std::set<int> states;
    // Mutable because mfb_Draw is const and still has to keep its log.
    mutable std::vector<int> drawn;
};

} // namespace

// The second argument is an icon set and not a state. Set 2 takes away pictures 0 and 1, set 3
// takes away 2 and 3, and set 0 also stands for the pair 0 and 1.
TEST(DocIcons, UserIconsAreRemovedByPicturePairs)
{
    FakeDoc doc(101);
    auto* function = new FakeUserIcon(2, {0, 1, 2, 3});
    doc.mfb_AddUserIcon("DELAY", function);
    doc.mf_RemoveUserIcon("DELAY", 2);
    EXPECT_EQ(doc.mfpC_GetUserIcon("DELAY"), function);
    EXPECT_EQ(function->states, (std::set<int>{2, 3}));
    doc.mf_RemoveUserIcon("DELAY", 3); // no picture left: dropped
    // From here on only the document is asked, since the old pointer may not be used once the icon
    // is dropped.
    EXPECT_EQ(doc.mfpC_GetUserIcon("DELAY"), nullptr);

    doc.mfb_AddUserIcon("Pump", new FakeUserIcon(0, {0, 1}));
    doc.mf_RemoveUserIcon("Pump", 0);
    EXPECT_EQ(doc.mfpC_GetUserIcon("Pump"), nullptr);
    doc.mf_RemoveUserIcon("Pump", 0); // nothing there: nothing happens
}

TEST(DocIcons, DrawingPrefersUserPicturesAndLabelsTheState)
{
    FakeDoc doc(101);
    std::vector<std::tuple<QByteArray, int, int>> system;
    // Takes the place of the built-in painter, logs the call and draws nothing. Returning true
    // reports the icon as drawn, so dark pixels beside an icon painted this way can only come from
    // its label.
    CZNTDoc::ms_SystemIconPainter = [&](QPainter*, const QByteArray& name, int state, int set, QPoint, QSize) {
        system.emplace_back(name, state, set);
        return true;
    };
    auto* function = new FakeUserIcon(2, {0, 1});
    doc.mfb_AddUserIcon("DELAY", function);
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);

    // In set 2 state 1 uses picture 1, which the user icon has, so the built-in painter must not
    // be called.
    doc.mf_SetIconSet(2);
    EXPECT_TRUE(doc.mfb_DrawIcon(&painter, "DELAY", QPoint(0, 0), 1));
    EXPECT_EQ(function->drawn, std::vector<int>{1});
    EXPECT_TRUE(system.empty());
    doc.mf_SetIconSet(3); // shaped pictures 2 and 3 are missing: the built-in one
    EXPECT_TRUE(doc.mfb_DrawIcon(&painter, "DELAY", QPoint(0, 0), 1));
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0], std::make_tuple(QByteArray("DELAY"), 1, 3));
    EXPECT_TRUE(doc.mfb_DrawIcon(&painter, "ANALOG OUTPUT", QPoint(60, 0), 0));
    painter.end();
    // "ON" beside the first icon, nothing beside the analog output's.
    bool textBesideFirst = false, textBesideSecond = false;
    // The strip lies to the right of the first icon's picture, so the black square does not count
    // as text. The second icon is 60 pixels further on, and its strip covers x from 91 to 114.
    for (int x = 31; x < 55; ++x)
        for (int y = 10; y < 24; ++y) {
            textBesideFirst |= qGray(image.pixel(x, y)) < 128;
            if (x + 60 < 120)
                textBesideSecond |= qGray(image.pixel(x + 60, y)) < 128;
        }
    EXPECT_TRUE(textBesideFirst);
    EXPECT_FALSE(textBesideSecond);
    // The painter hook is static and refers to the local vector, so it has to be cleared before
    // the vector goes away.
    CZNTDoc::ms_SystemIconPainter = nullptr;
}
