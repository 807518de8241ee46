/*
 * Tests the title box of an FBD sheet: its archive record, its widths, the breaking of its text
 * into rows for screen and print, and the two dialogs that edit text and details. The record tests
 * compare complete bytes and then load them onto a sheet's frame. The row tests call free
 * functions with a fixed character width, so expected breaks can be worked out by hand. The dialog
 * tests find widgets by object name and click them without an event loop.
 */
#include "common/testservices.h"
#include "common/recordbytes.h"
#include "appstate/zntapp.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/register.h"
#include "model/textwrap.h"
#include "model/titledialogs.h"
#include "platform/codepage.h"
#include "sheetfakes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Every character 10 wide.
const ZNTCharWidth kTenWide = [](quint8) { return 10; };

class TitleFixture : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelClasses(); }
    void TearDown() override { kal::test::recordFileVersion() = 350; }
    FakeMessages messages;
    FakeFbd fbd;
};

// Fills three of the eight details; the others appear in the record as empty strings around 12,
// Pump and 01.02.2003.
CZNTTitleInfo someDetails()
{
    CZNTTitleInfo info;
    info.mf_SetProjectName("Pump");
    info.mf_SetContactNo("12");
    info.mf_SetStartDate("01.02.2003");
    return info;
}

// The record does not hold the title's own rectangle but a standard one: 192 to 292 for series 0,
// 42 to 362 for series 1. Loading combines both, so a series 0 record gives (42, 9, 292, 39), with
// only the right edge from the file. Version 101 has neither the two numbers added from 200 on nor
// the details.
TEST_F(TitleFixture, RecordUsesTheStandardRectangleOfTheSeries)
{
    CFBDWnd* sheet = fbd.addSheet(0, 4, 0, 2, 0);
    CZNTFbdTitleRect* title = sheet->mfpC_GetTitleRect();
    title->mf_SetTitleText("AB\r\nC");
    title->mf_SetTitleInfo(someDetails());
    struct Case {
        int version, series;
        int left, right;
        bool details;
    };
    for (const Case& c : {Case{350, 0, 192, 292, true}, Case{350, 1, 42, 362, true}, Case{101, 0, 192, 292, false}}) {
        SCOPED_TRACE(c.version * 10 + c.series);
        kal::test::recordFileVersion() = c.version;
        fbd.target = c.series ? 3 : 0;
        Bytes expected;
        expected.i32(0).i32(c.left).i32(22).i32(c.right).i32(62);
        if (c.version >= 200)
            expected.i32(0).i32(-1);
        expected.i32(1).i32(0).i32(0xFFFFFF).str("AB\r\nC");
        if (c.details)
            expected.str("").str("12").str("").str("").str("").str("").str("Pump").str("01.02.2003");
        const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { title->Serialize(ar); });
        EXPECT_EQ(bytes.toHex(' '), expected.data.toHex(' '));
        EXPECT_EQ(title->mfC_GetRect(), DocRect(42, 9, 442, 39)); // its own comes back

        // Read back onto the sheet's frame: left and height from the frame,
        // the stored right edge stays.
        CZNTFbdTitleRect loaded;
        loadBytes(bytes, [&](kal::platform::Archive& ar) { loaded.Serialize(ar); }, &fbd);
        EXPECT_EQ(loaded.mfC_GetRect(), DocRect(42, 9, c.right, 39));
        EXPECT_EQ(loaded.mfC_GetTitleText(), QByteArray("AB\r\nC"));
        EXPECT_EQ(loaded.mfC_GetTitleInfo().mfC_GetProjectName(), c.details ? QByteArray("Pump") : QByteArray());
    }
}

// Print widths are numbered from 1; setting number 3 must leave 1 and 2 untouched. Aligning takes
// the right edge of the base rectangle, 600 in place of 442.
TEST_F(TitleFixture, NewTitleAndPrintWidths)
{
    CZNTFbdTitleRect title(DocRect(42, 9, 442, 39), &fbd);
    EXPECT_EQ(title.mfC_GetTitleText(), kal::platform::toCp1251(QStringLiteral("ЗАГОЛОВОК FBD")));
    EXPECT_EQ(title.mfui_GetFillColor(), 0xFFFFFFu);
    title.mf_SetPrintWidth(1, 300);
    title.mf_SetPrintWidth(2, 200);
    title.mf_SetPrintWidth(3, 999);
    EXPECT_EQ(title.mfi_GetPrintWidth(1), 300);
    EXPECT_EQ(title.mfi_GetPrintWidth(2), 200);
    title.mf_AlignWithBaseRect(DocRect(42, 42, 600, 288));
    EXPECT_EQ(title.mfC_GetRect().right, 600);
}

// A row ends with the character that brings its width to the limit: at 30, C makes 30 and is still
// taken. A row is shown only if it fits whole. Row bottoms lie at 15, 29, 43 and 57, so height 60
// gives four rows, 40 two and 28 one.
TEST(TitleText, ScreenRowsBreakAtAnyCharacter)
{
    struct Case {
        const char* name;
        QByteArray text;
        int available, height;
        QList<QByteArray> rows;
    };
    const Case cases[] = {
        {"one row", "ABC", 100, 40, {"ABC"}},
        {"the character that reaches the width is taken", "ABCDEFG", 30, 60, {"ABC", "DEF", "G"}},
        {"a line feed ends the row, CR dropped", "AB  \r\nCD", 100, 60, {"AB", "CD"}},
        {"rows below the bottom are not shown", "ABCDEFGHI", 30, 28, {"ABC"}},
        {"no width: empty rows, no endless loop", "ABC", 0, 60, {"", "", "", ""}},
        {"negative width", "ABC", -20, 40, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows 14 apart, 12 high, from 3 below the top.
        EXPECT_EQ(mfC_ScreenRows(c.text, c.available, c.height, 12, 14, kTenWide), c.rows);
    }
}

// The 28th character brings the row to 280, past 274, so the second row starts with S. The first
// column shows 20 characters of the first row and the second goes on with K. The second row's 8
// characters fit the first column, which leaves an empty row in the second, so rows stay level
// across pages.
TEST(TitleText, PrintRowsOfPageColumns)
{
    // Box 400 wide, two page columns; first 263 wide (200 usable), second 163 (100 usable).
    // Row width F = 400 - 126 = 274 characters' worth: 27.4 characters.
    const QByteArray line = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"; // 36 characters
    struct Case {
        int column, width;
        QList<QByteArray> rows;
    };
    const Case cases[] = {
        {1, 263, {"0123456789ABCDEFGHIJ", "STUVWXYZ"}},
        {2, 163, {"KLMNOPQRST", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(mfC_PrintRows(line, c.column, 2, c.width, 263, 163, 400, 2, kTenWide), c.rows);
    }
    // A short line has nothing on the second column.
    EXPECT_EQ(mfC_PrintRows("AB\r\nCD", 2, 2, 163, 263, 163, 400, 5, kTenWide), QList<QByteArray>({"", ""}));
    // No usable width and no row width: bounded by the rows.
    EXPECT_EQ(mfC_PrintRows("ABC", 1, 9, 50, 0, 0, 100, 3, kTenWide).size(), 1);
}

// A changed detail marks the document modified, and the details keep their own flag, so a later OK
// marks it again even without a change. Cancel does not, although that flag is still set.
TEST_F(TitleFixture, DetailsChangeMarksTheProgramModified)
{
    struct Dialogs : CZNTTitleDialogs {
        bool mfb_EditTitle(bool locked, QByteArray& text, CZNTTitleInfo& info) override
        {
            lockedSeen = locked;
            if (changeName)
                info.mf_SetProjectName("New");
            return ok;
        }
        bool ok = true, changeName = true, lockedSeen = false;
    } dialogs;
    // Declared after dialogs, so it is destroyed first and its services never point to a dialog
    // object that is gone.
    TestServices program({&fbd});
    program.services.mp_TitleDialogs = &dialogs;
    CZNTFbdTitleRect title(DocRect(42, 9, 442, 39), &fbd);
    title.OnLButtonDblClk(0);
    EXPECT_TRUE(fbd.IsModified());
    EXPECT_EQ(title.mfC_GetTitleInfo().mfC_GetProjectName(), QByteArray("New"));
    // Later OK without changes: the details' flag stays set.
    fbd.SetModifiedFlag(false);
    dialogs.changeName = false;
    title.OnLButtonDblClk(1);
    EXPECT_TRUE(dialogs.lockedSeen);
    EXPECT_TRUE(fbd.IsModified());
    // Cancel changes nothing.
    fbd.SetModifiedFlag(false);
    dialogs.ok = false;
    title.OnLButtonDblClk(0);
    EXPECT_FALSE(fbd.IsModified());
}

// The flag follows a comparison with the old value: empty over empty leaves it 0.
TEST(TitleInfo, SettersFlagChangesOnly)
{
    CZNTTitleInfo info;
    info.mf_SetPhoneNo("");
    EXPECT_EQ(info.mfi_GetModified(), 0);
    info.mf_SetPhoneNo("5");
    EXPECT_EQ(info.mfi_GetModified(), 1);
    info.mf_SetPhoneNo("5");
    EXPECT_EQ(info.mfi_GetModified(), 1);
}

// The text uses CR LF outside the dialog and a bare line feed in the edit field, so it is
// converted both ways. The button IDC_8110 opens the details and is disabled in a locked dialog.
// The hook ms_RunDetails stands in for running that dialog: it fills a field, clicks a button and
// returns the result.
TEST(TitleDialogs, DetailsButtonAndWayBackToTheTitle)
{
    CZNTTitleTextDlg locked(true);
    EXPECT_FALSE(locked.findChild<QPushButton*>("IDC_8110")->isEnabled());

    CZNTTitleTextDlg dialog(false);
    dialog.mf_SetText("Line 1\r\nLine 2");
    dialog.mf_SetTitleInfo(someDetails());
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("IDC_8079")->toPlainText(), QStringLiteral("Line 1\nLine 2"));
    // "Заголовок FBD": the details are taken over, the text dialog stays open.
    dialog.ms_RunDetails = [](CZNTTitleDetailsDlg& details) {
        details.findChild<QLineEdit*>("IDC_8432")->setText(QStringLiteral("Насос"));
        details.findChild<QPushButton*>("IDC_10")->click();
        return details.result();
    };
    dialog.findChild<QPushButton*>("IDC_8110")->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.mfC_GetTitleInfo().mfC_GetProjectName(), kal::platform::toCp1251(QStringLiteral("Насос")));
    EXPECT_EQ(dialog.mfC_GetText(), QByteArray("Line 1\r\nLine 2"));
    // OK in the details closes both.
    dialog.ms_RunDetails = [](CZNTTitleDetailsDlg& details) {
        details.findChild<QLineEdit*>("IDC_8446")->setText(QStringLiteral("31.12.2004"));
        details.findChild<QPushButton*>("IDOK")->click();
        return details.result();
    };
    dialog.findChild<QPushButton*>("IDC_8110")->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.mfC_GetTitleInfo().mfC_GetEndDate(), QByteArray("31.12.2004"));
    // Limits of the details.
    CZNTTitleDetailsDlg details(CZNTTitleInfo{});
    EXPECT_EQ(details.findChild<QLineEdit*>("IDC_8444")->maxLength(), 10);
    EXPECT_EQ(details.findChild<QLineEdit*>("IDC_8434")->maxLength(), 30);
    EXPECT_EQ(details.findChild<QLineEdit*>("IDC_8432")->maxLength(), 256);
}

// A detail read from a file that is longer than its field keeps the dialog
// open on OK, whole, until it is shortened; nothing is cut unasked.
TEST(TitleDialogs, ADetailLongerThanItsFieldIsRefusedWhole)
{
    // QLineEdit cuts text to its maximum length, here 256, so the 300 characters read back show
    // that the dialog avoids this. OK then refuses, and the details keep all 300. After
    // shortening, the same dialog accepts.
    FakeMessages messages;
    CZNTTitleInfo stored;
    stored.mf_SetProjectName(QByteArray(300, 'a'));
    CZNTTitleDetailsDlg details(stored);
    auto* name = details.findChild<QLineEdit*>("IDC_8432");
    ASSERT_EQ(name->text().size(), 300);
    details.findChild<QPushButton*>("IDOK")->click();
    EXPECT_EQ(details.result(), 0) << "the dialog stays open";
    EXPECT_EQ(messages.last.text, QStringLiteral("Введите не более 256 символов."));
    EXPECT_EQ(details.mfC_GetTitleInfo().mfC_GetProjectName().size(), 300) << "nothing taken over";
    name->setText(QStringLiteral("Pump"));
    details.findChild<QPushButton*>("IDOK")->click();
    EXPECT_EQ(details.result(), int(QDialog::Accepted));
    EXPECT_EQ(details.mfC_GetTitleInfo().mfC_GetProjectName(), QByteArray("Pump"));
}

} // namespace
