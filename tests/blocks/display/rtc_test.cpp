// The time switch block: its record across file versions and damaged files,
// the referable values of its rows, its pins on either series and the
// texts it shows.
#include "timeswitchrows.h"

#include "blocks/display/display.h"
#include "blocks/display/register.h"
#include "blocks/display/rtc.h"
#include "blocks/display/rtctexts.h"
#include "common/fbdwiring.h"
#include "common/recordbytes.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/register.h"
#include "model/userfunc.h"
#include "platform/archiveerror.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

using namespace kal::test;

// Makes a switched-on row of the weekly kind, which is the row type when none is set. The weekdays
// start with Sunday, so index 1 is Monday, and the weeks run from the first to the fifth of the
// month.
CZNTrtcRowInfo weekly(int hour, int minute, std::array<qint32, 7> days, std::array<qint32, 5> weeks)
{
    CZNTrtcRowInfo row;
    row.m_nOnOff = 1;
    row.m_nHour = hour;
    row.m_nMinute = minute;
    row.m_nWeekDay = days;
    row.m_nWeekOfMonth = weeks;
    return row;
}

// Makes a row for a date. Output state and time keep their defaults, OFF at 0:00. Month 0 means
// every month, and the year 2054 stands for every year, as the parameter texts below show.
CZNTrtcRowInfo dated(int day, int month, int year)
{
    CZNTrtcRowInfo row;
    row.m_nRowType = 1;
    row.m_nDay = day;
    row.m_nMonth = month;
    row.m_nYear = year;
    row.m_nWeekOfMonth.fill(0);
    return row;
}

// Joins the name and number of each value, as in "SetValue1#3". The numbers start at 3, so row n
// has the number n + 2.
QList<QByteArray> valueNames(CZNTFuncRTC& block)
{
    QList<QByteArray> names;
    for (const _paramInfo& value : block.mfC_GetParamInfo())
        names.append(value.mC_Name + "#" + QByteArray::number(value.mi_ValueNo));
    return names;
}

// Blocks are handed to the document by raw pointer and stay usable through it. The target is set
// before any block is made, because the constructor chooses the pins by it.
class TimeSwitch : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterDisplayClasses();
        doc.mf_SetTargetPLC(3);
    }

    CZNTFuncRTC* place(int number)
    {
        auto* block = new CZNTFuncRTC(QPoint(100, 100), unsigned(number), &doc);
        block->mf_SetId(number);
        doc.mf_AddBlockItem(number, block);
        return block;
    }
    // Wires a display to the switch's word output, pin 1, and names the switch as its source. Both
    // ends must be in the document before the wire is added. The row to show counts from 1.
    CZNTFuncDisplay* displayOn(CZNTFuncRTC* source, int number, unsigned row)
    {
        auto* display = new CZNTFuncDisplay(QPoint(300, 60 * number), unsigned(number), &doc);
        display->mf_SetId(number);
        doc.mf_AddBlockItem(number, display);
        kal::testfakes::AddWire(doc, source, 1, display, 1);
        display->mfps_GetWordInput()->mi_SourceType = 'B';
        display->mfps_GetWordInput()->mi_SourceNo = qint32(source->mfui_GetDeviceNo());
        display->mfui_SetStime(row);
        return display;
    }

    CFBDDoc doc;
};

TEST_F(TimeSwitch, TheMaintenanceFlagTravelsFromVersion200AndInExchangeArchives)
{
    CZNTFuncRTC* block = place(3);
    block->mf_SetRows(OwnedRows({weekly(7, 5, {0, 1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1})}));
    block->mf_SetMainte(1);
    block->mf_RegisterRowValues();
    // Five words of kind, state and date come first, then seven weekdays, five weeks of the month,
    // and last the hour 7 and the minute 5.
    const QByteArray rowBytes = words({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 7, 5});
    struct Case {
        int version;
        int image;
        QByteArray tail;
    };
    const Case cases[] = {
        {350, 0, rowBytes + words({1, 1})},
        {200, 0, rowBytes + words({1})},
        {150, 0, rowBytes},
        {150, 1, rowBytes + words({1})},
    };
    for (const Case& c : cases) {
        FileVersion version(c.version);
        const kal::platform::ArchiveFormat format = programFormat(c.image != 0);
        const QByteArray bytes = store(*block, format);
        EXPECT_TRUE(bytes.endsWith(c.tail)) << c.version << " " << c.image;
        CZNTFuncRTC loaded;
        load(loaded, bytes, format);
        // A plain file of version 150 has no place for the flag, so it comes back as 0.
        EXPECT_EQ(loaded.mfi_GetMainte(), c.version >= 200 || c.image ? 1 : 0);
        ASSERT_EQ(loaded.mfi_GetRowCount(), 1);
        // Where no row count is stored, the value is made from the row itself, so the result is
        // the same for each version.
        EXPECT_EQ(valueNames(loaded), QList<QByteArray>{"SetValue1#3"});
    }
}

TEST_F(TimeSwitch, AStoredCountTheRowsCannotHaveRebuildsTheValuesOnce)
{
    CZNTFuncRTC* block = place(3);
    block->mf_SetRows(OwnedRows({dated(1, 1, 2054), dated(2, 1, 2054)}));
    block->mf_RegisterRowValues();
    const QByteArray bytes = store(*block);
    // The flag 0 and the count 2 close the record, so the count is its last four bytes.
    ASSERT_TRUE(bytes.endsWith(words({0, 2})));
    // One count above the limit of fifty rows, one negative, and one above the two rows present.
    for (qint32 stored : {51, -1, 3}) {
        QByteArray damaged = bytes;
        damaged.replace(damaged.size() - 4, 4, words({stored}));
        CZNTFuncRTC loaded;
        load(loaded, damaged);
        // Each name must appear once. Adding the rebuilt values to ones already read would give
        // more than two.
        EXPECT_EQ(valueNames(loaded), (QList<QByteArray>{"SetValue1#3", "SetValue2#4"})) << stored;
        EXPECT_EQ(loaded.mfi_GetRegisteredRows(), 2);
    }
}

TEST_F(TimeSwitch, AFileWithMoreThanFiftyRowsIsDamaged)
{
    CZNTFuncRTC* block = place(3);
    ZNTRtcRows rows;
    // The remainder keeps the day within 1 to 28, so the number of rows is all that is wrong with
    // the file.
    for (int i = 0; i < 51; ++i)
        rows.push_back(std::make_unique<CZNTrtcRowInfo>(dated(1 + i % 28, 1, 2054)));
    block->mf_SetRows(rows);
    const QByteArray bytes = store(*block);
    CZNTFuncRTC loaded;
    // Storing 51 rows succeeds, and the limit is enforced on reading.
    EXPECT_THROW(load(loaded, bytes), kal::platform::ArchiveError);
}

TEST_F(TimeSwitch, PinsFollowTheDocumentAndTheSeries)
{
    // The target is changed before the block is made, as the pins are created for the series in
    // force at that moment.
    doc.mf_SetTargetPLC(0);
    EXPECT_EQ(place(1)->mfi_GetNoOfPins(), 1);
    doc.mf_SetTargetPLC(3);
    CZNTFuncRTC* second = place(2);
    ASSERT_EQ(second->mfi_GetNoOfPins(), 2);
    EXPECT_EQ(second->mfpC_GetPinObj(1)->mfi_GetPinType(), PIN_WORD_OUT);
    EXPECT_EQ(second->mfpC_GetPinObj(1)->mfC_GetPosition(), QPoint(48, 5));
    CHMIDoc hmi;
    CZNTFuncRTC twin(QPoint(10, 10), 2, &hmi);
    // The same block in an HMI document gets no pins.
    EXPECT_EQ(twin.mfi_GetNoOfPins(), 0);
}

TEST_F(TimeSwitch, MovingToTheFirstSeriesRemovesTheWordPinAndUnwiresItsDisplay)
{
    CZNTFuncRTC* block = place(1);
    block->mf_SetRows(OwnedRows({weekly(7, 5, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1})}));
    CZNTFuncDisplay* display = displayOn(block, 2, 1);
    ASSERT_EQ(doc.mf_GetConnectObjs().size(), 1u);
    doc.mf_SetTargetPLC(0);
    // The arguments are the old and the new series, 1 for the second and 0 for the first. The
    // document's target is changed beforehand.
    block->mf_ChangeSeries(1, 0);
    EXPECT_EQ(block->mfi_GetNoOfPins(), 1);
    EXPECT_TRUE(doc.mf_GetConnectObjs().empty());
    // Removing the wire must also clear the source in the display, or it would go on naming a
    // switch that no longer feeds it.
    EXPECT_EQ(display->mfps_GetWordInput()->mi_SourceType, 0);
    doc.mf_SetTargetPLC(3);
    block->mf_ChangeSeries(0, 1);
    EXPECT_EQ(block->mfi_GetNoOfPins(), 2);
}

TEST_F(TimeSwitch, DeletionsRenumberTheDisplaysShowingLaterRowsAndTheValues)
{
    CZNTFuncRTC* block = place(1);
    ZNTRtcRows rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back(std::make_unique<CZNTrtcRowInfo>(weekly(i, 0, {1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1})));
    block->mf_SetRows(rows);
    block->mf_RegisterRowValues();
    CZNTFuncDisplay* fed = displayOn(block, 2, 5);
    // A screen's display names the switch by number only, with no wire.
    auto* onScreen = new CZNTFuncDisplay(QPoint(10, 10), 3, &doc);
    onScreen->mf_SetId(3);
    onScreen->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    doc.mf_AddBlockItem(3, onScreen);
    onScreen->mfps_GetWordInput()->mi_SourceType = 'B';
    onScreen->mfps_GetWordInput()->mi_SourceNo = qint32(block->mfui_GetDeviceNo());
    onScreen->mfui_SetStime(5);
    // Row 2 goes: the displays on row 5 now show row 4; the values close up.
    block->mf_ApplyDeletions({1}, 6);
    EXPECT_EQ(fed->mfui_GetStime(), 4u);
    EXPECT_EQ(onScreen->mfui_GetStime(), 4u);
    EXPECT_EQ(valueNames(*block).size(), 6);
    // The numbers close up with the names: the second value is again number 4, as it was before
    // the deletion.
    EXPECT_EQ(valueNames(*block).at(1), "SetValue2#4");
    EXPECT_EQ(valueNames(*block).back(), "SetValue6#8");
    // The last row goes: the displays keep their row.
    block->mf_ApplyDeletions({5}, 5);
    EXPECT_EQ(fed->mfui_GetStime(), 4u);
    EXPECT_EQ(onScreen->mfui_GetStime(), 4u);

    struct Case {
        std::vector<int> deleted;
        int shown, after;
    };
    // An index below the shown row moves it up by one, even when it is the shown row itself: index
    // 4 with row 5 gives 4. Indexes apply in turn, so two deletions at 0 turn 5 into 3. The result
    // does not fall below 1.
    const Case cases[] = {{{1}, 5, 4}, {{6}, 5, 5}, {{4}, 5, 4}, {{0, 0}, 5, 3}, {{0}, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(kal::display::RtcShownRowAfter(c.deleted, c.shown), c.after) << c.shown;
}

TEST_F(TimeSwitch, NoRowLeftRemovesTheWireToADisplay)
{
    CZNTFuncRTC* block = place(1);
    block->mf_SetRows(OwnedRows({weekly(7, 5, {1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1})}));
    block->mf_RegisterRowValues();
    CZNTFuncDisplay* display = displayOn(block, 2, 1);
    block->mf_ApplyDeletions({0}, 0);
    // With no row there is no time to show, so the wire goes, the display loses its source and the
    // value list is emptied.
    EXPECT_TRUE(doc.mf_GetConnectObjs().empty());
    EXPECT_EQ(display->mfps_GetWordInput()->mi_SourceType, 0);
    EXPECT_TRUE(block->mfC_GetParamInfo().isEmpty());
}

TEST_F(TimeSwitch, ParameterAndMonitorTexts)
{
    CZNTFuncRTC* block = place(1);
    CZNTrtcRowInfo single = dated(15, 1, 2008);
    single.m_nOnOff = 0;
    block->mf_SetRows(OwnedRows({weekly(7, 5, {0, 1, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0}),
                              weekly(12, 30, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}), dated(15, 0, 2054),
                              dated(1, 1, 2054), single}));
    // The block returns its text in code page 1251. Five rows give six parts, because the last row
    // also ends in a line break.
    const QStringList lines = kal::platform::fromCp1251(block->mfC_GetParamString()).split('\n');
    ASSERT_EQ(lines.size(), 6);
    // Weekday indexes 1 and 3 appear as Monday and Wednesday, and week indexes 0 and 2 as 1 and 3.
    // With all of them set, the next line has "daily" and "weekly" instead.
    EXPECT_EQ(lines[0], QStringLiteral("ON 7 : 05 ПОН СР  1,3,НЕДЕЛЯ(ЛИ)"));
    EXPECT_EQ(lines[1], QStringLiteral("ON 12 : 30 ЕЖЕДНЕВНО ЕЖЕНЕДЕЛЬНО"));
    EXPECT_EQ(lines[2], QStringLiteral("OFF 0 : 00 Каждый месяц  15  ДАТА"));
    EXPECT_EQ(lines[3], QStringLiteral("OFF 0 : 00 Каждый год  1  Январь ДАТА"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("OFF 0 : 00 ")) && lines[4].endsWith(QStringLiteral(" ДАТА")));
    EXPECT_TRUE(lines[4].contains(QStringLiteral("2008"))) << lines[4].toStdString();

    CZNTDoc& program = *block->mfpC_GetDocument();
    program.mf_SetCurrentTime(1995, 1, 1, 0, 0, 0);
    // The monitor text is built here from the program's clock and only read afterwards, so it has
    // to be prepared again after each change of the time.
    block->mf_PrepareMonitorStr(0);
    EXPECT_EQ(kal::platform::fromCp1251(block->mfC_GetMonitorText()), QStringLiteral("Часы остановлены!!"));
    program.mf_SetCurrentTime(2024, 3, 9, 7, 5, 0);
    block->mf_PrepareMonitorStr(0);
    // The monitor pads the hour to two digits, while the parameter text above shows a plain 7.
    EXPECT_TRUE(block->mfC_GetMonitorText().endsWith("\n 07:05"));
}

TEST_F(TimeSwitch, DisplaysReadTheSetTimeOfARow)
{
    CZNTFuncRTC* block = place(1);
    block->mf_SetRows(OwnedRows({weekly(7, 5, {1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}),
                              weekly(22, 40, {1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1})}));
    CZNTFuncDisplay* display = displayOn(block, 2, 2);
    EXPECT_EQ(display->mfC_GetRTCRowTimeStr(block), "22:40");
    int hour = 0, minute = 0;
    // The switch has two rows, so asking for the third reports failure. The display's own text
    // function is more lenient and falls back to the last row.
    EXPECT_FALSE(block->mfb_GetRowTime(3, hour, minute));
    // Writes the row's time into the text of the displays fed by this switch.
    block->mf_UpdateFedDisplays(0);
    EXPECT_EQ(display->mfC_GetText(), "22:40");
    // A row beyond the last shows the last row; a switch without rows, a blank.
    display->mfui_SetStime(7);
    EXPECT_EQ(display->mfC_GetRTCRowTimeStr(block), "22:40");
    EXPECT_EQ(display->mfC_GetRTCRowTimeStr(place(4)), " ");
}

// A user function that only passes the value through: the display behind
// it, on the main sheet, is the one the time switch feeds.
TEST_F(TimeSwitch, ADisplayBehindAUserFunctionIsFed)
{
    CZNTFuncRTC* block = place(1);
    const int id = doc.mfi_CreateBlockItemsId('F', 0);
    // The same number goes to the user function and to the window with its contents, which is how
    // the two belong together.
    const int number = id - 9899;
    doc.mb_UFKindsFromLists = 0;
    auto* uf = new CZNTUserFunc(QPoint(200, 100), number, 1, 1, 1, 1, CZNTUserFunc::mfi_IconHeightFor(2, 2), &doc);
    uf->mf_SetId(id);
    CFBDWnd* inside = doc.mfpC_NewFbdWnd(number, 1, 1, 1, 1);
    doc.mf_AddBlockItem(id, uf);
    auto icon = [&](int pin) { return doc.mfpC_GetBlockItem(inside->mfi_GetIoRectIdOfPin(pin)); };
    // Inside the function, the rectangle of pin 1 is wired straight to that of pin 3. Outside, the
    // switch feeds pin 1 and the display hangs on pin 3, so the search has to enter the function
    // and come out again to find it.
    kal::testfakes::AddWire(doc, icon(1), 0, icon(3), 0);
    kal::testfakes::AddWire(doc, block, 1, uf, 1);
    auto* display = new CZNTFuncDisplay(QPoint(400, 100), 2, &doc);
    display->mf_SetId(2);
    doc.mf_AddBlockItem(2, display);
    kal::testfakes::AddWire(doc, uf, 3, display, 1);
    EXPECT_EQ(block->mfC_FedDisplays(), std::vector<CZNTFuncDisplay*>{display});
}

TEST_F(TimeSwitch, CopiesAndEqualityGoByRowEquality)
{
    CZNTFuncRTC* a = place(1);
    a->mf_SetRows(OwnedRows({dated(15, 1, 2054)}));
    CZNTFuncRTC b(QPoint(100, 100), 1, &doc);
    b.mf_SetId(1);
    b.mf_Copy(a);
    EXPECT_TRUE(b.mfb_IsEqual(a, 0));
    CZNTrtcRowInfo leftover = dated(15, 1, 2054);
    // Weekdays mean nothing in a row that goes by date, so values left in them must not make two
    // blocks differ.
    leftover.m_nWeekDay.fill(1);
    b.mf_SetRows(OwnedRows({leftover}));
    EXPECT_TRUE(b.mfb_IsEqual(a, 0));
    // The maintenance flag takes part in the comparison, although it belongs to no row.
    b.mf_SetMainte(1);
    EXPECT_FALSE(b.mfb_IsEqual(a, 0));
}

} // namespace
