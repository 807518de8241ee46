// The second series' display dialog as a person uses it: the blocks of one
// screen as tabs, the text page's position, length, option and property
// rules, the value page's resolution, bar graph, special key and time-switch
// row, the memory check on OK, and the control-display items of the display
// manager.
#include "common/testservices.h"
#include "blocks/analog/gain.h"
#include "blocks/display/display.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/counter.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"
#include "model/pin.h"
#include "model/timerows.h"
#include "platform/codepage.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

using kal::testfakes::ScriptedDialogs;

// A time switch as far as a display reads it: a word output and its rows.
class RowsOnly : public CZNTBlockItem, public CZNTTimeRows {
public:
    RowsOnly(QPoint at, unsigned number, CZNTDoc* doc, int rows) : CZNTBlockItem(at, "TIME SWITCH", doc, 48, 36), mi_Rows(rows)
    {
        mf_SetDeviceInfo('B', number);
    }
    unsigned IsA() const override { return 311; }
    void mf_CreatePins() override
    {
        auto* pin = new CZNTPin(mp_Doc);
        pin->mf_SetPinInfo(0, 48, 12, 1, PIN_WORD_OUT);
        mf_SetPinObj(0, pin);
    }
    int mfi_GetRowCount() const override { return mi_Rows; }
    bool mfb_GetRowTime(int row, int& hour, int& minute) const override
    {
        if (row < 1 || row > mi_Rows)
            return false;
        hour = row;
        minute = 30;
        return true;
    }
    int mi_Rows;
};

class DisplayExtDialog : public EditorShell {
protected:
    CZNTFuncDisplay* place(int slot)
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        return dynamic_cast<CZNTFuncDisplay*>(
            placeFromPalette(20314, {base.left + 80 + (slot % 2) * 160, base.top + 60 + (slot / 2) * 100}));
    }
    // A time switch of `rows` rows on the main sheet.
    RowsOnly* timeSwitch(int rows)
    {
        const int id = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
        auto* rtc = new RowsOnly({100, 300}, unsigned(id), fbd(), rows);
        rtc->mf_SetId(id);
        rtc->mf_CreatePins();
        fbd()->mf_AddBlockItem(id, rtc);
        return rtc;
    }
    // A display block fed through a wire from `source`'s pin.
    CZNTFuncDisplay* valueDisplay(CZNTBlockItem* source, int sourcePin)
    {
        auto* d = addBlock<CZNTFuncDisplay>({400, 300});
        kal::testfakes::AddWire(*fbd(), source, sourcePin, d, 1);
        d->mf_WireConnected(1);
        EXPECT_TRUE(d->mfb_IsWired());
        return d;
    }
    template <class W>
    static W* find(QDialog& d, int id)
    {
        auto* w = d.findChild<W*>(CZNTParamSet::mfC_ControlName(id));
        EXPECT_TRUE(w) << id;
        return w;
    }
    static QString text(QDialog& d, int id) { return find<QLineEdit>(d, id)->text(); }
    static void press(QDialog& d, const char* name) { d.findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
};

TEST_F(DisplayExtDialog, TheScreensBlocksAreTabsCancelKeepsThemOkWritesThemAll)
{
    CZNTFuncDisplay* blocks[3] = {place(0), place(1), place(2)};
    ASSERT_TRUE(blocks[0] != blocks[1] && blocks[1] != blocks[2]);
    // A control display's item never joins a sheet's screen.
    auto* item = addBlock<CZNTFuncDisplay>({600, 600});
    item->mf_SetWndId(CZNTFuncDisplay::kDispManagerWndId);
    ScriptedDialogs dialogs;
    auto fillThree = [](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_1442"));
        auto* tabs = find<QTabBar>(d, CZNTFuncDisplayExtDlg::IDC_TABS);
        ASSERT_EQ(tabs->count(), 3);
        const char* texts[3] = {"ONE", "TWO", "THREE"};
        for (int t = 0; t < 3; ++t) {
            tabs->setCurrentIndex(t);
            kal::testfakes::TypeInto(d, CZNTFuncDisplayExtDlg::IDC_L, QStringLiteral("6"));
            kal::testfakes::TypeInto(d, CZNTFuncDisplayExtDlg::IDC_TEXT, QString::fromLatin1(texts[t]));
            kal::testfakes::TypeInto(d, CZNTFuncDisplayExtDlg::IDC_Y, QString::number(t + 1));
        }
        auto* grid = d.findChild<CZNTLcdGrid*>(QStringLiteral("IDC_8488"));
        EXPECT_EQ(grid->mfC_Text().left(36), QStringLiteral("ONE         TWO         THREE       "));
        EXPECT_TRUE(find<QLabel>(d, CZNTFuncDisplayExtDlg::IDC_WARNING)->text().isEmpty());
    };
    dialogs.next([&](QDialog& d) {
        fillThree(d);
        press(d, "IDCANCEL");
    });
    doubleClick(blocks[0]);
    for (CZNTFuncDisplay* b : blocks)
        EXPECT_TRUE(b->mfC_GetText().isEmpty());

    dialogs.next([&](QDialog& d) {
        fillThree(d);
        press(d, "IDOK");
    });
    doubleClick(blocks[1]);
    ASSERT_EQ(dialogs.opened.size(), 2);
    EXPECT_EQ(blocks[0]->mfC_GetText(), "ONE");
    EXPECT_EQ(blocks[1]->mfC_GetText(), "TWO");
    EXPECT_EQ(blocks[2]->mfC_GetText(), "THREE");
    EXPECT_EQ(blocks[2]->mfui_GetPositionY(), 3u);
    EXPECT_TRUE(fbd()->IsModified());
}

TEST_F(DisplayExtDialog, TextPagePositionLengthOptionAndPropertyRules)
{
    CZNTFuncDisplay* block = place(0);
    CZNTFuncDisplay* other = place(1);
    other->mfC_SetText("ABCD");
    block->mfui_SetPositionX(4);
    block->mfui_SetPositionL(10);
    block->mfui_SetPrevPosL(10);
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        using D = CZNTFuncDisplayExtDlg;
        auto* tabs = find<QTabBar>(d, D::IDC_TABS);
        ASSERT_EQ(tabs->currentIndex(), 0);
        {
            // A scrolled text must end on its row.
            kal::testfakes::ScriptedMessages messages;
            find<QRadioButton>(d, D::IDC_SCROLL)->click();
            EXPECT_EQ(messages.ids(), QList<unsigned>{61669});
            EXPECT_TRUE(find<QRadioButton>(d, D::IDC_FIXED)->isChecked());
        }
        kal::testfakes::TypeInto(d, D::IDC_X, QStringLiteral("1"));
        // Texts on one cell warn.
        kal::testfakes::TypeInto(d, D::IDC_TEXT, QStringLiteral("XY"));
        EXPECT_FALSE(find<QLabel>(d, D::IDC_WARNING)->text().isEmpty());
        // "~" is not on the LCD: the text stays.
        QTest::keyClicks(find<QLineEdit>(d, D::IDC_TEXT), QStringLiteral("~"));
        EXPECT_EQ(text(d, D::IDC_TEXT), QStringLiteral("XY"));

        {
            // The text's field must end on its row: a length or a column past it is refused.
            kal::testfakes::ScriptedMessages messages;
            kal::testfakes::TypeInto(d, D::IDC_L, QStringLiteral("1"));
            kal::testfakes::TypeInto(d, D::IDC_X, QStringLiteral("5"));
            kal::testfakes::TypeInto(d, D::IDC_L, QStringLiteral("10"));
            EXPECT_EQ(text(d, D::IDC_L), QStringLiteral("1"));
            EXPECT_EQ(messages.ids(), QList<unsigned>{61541});
            kal::testfakes::TypeInto(d, D::IDC_X, QStringLiteral("1"));
            kal::testfakes::TypeInto(d, D::IDC_L, QStringLiteral("10"));
            messages.clear();
            kal::testfakes::TypeInto(d, D::IDC_X, QStringLiteral("5"));
            EXPECT_EQ(text(d, D::IDC_X), QStringLiteral("1"));
            EXPECT_EQ(messages.ids(), QList<unsigned>{61541});
        }
        // A date or time keeps to its row.
        struct Case { int option; const char* x; const char* wantX; };
        for (const Case& c : {Case{1, "5", "3"}, Case{2, "9", "8"}, Case{2, "7", "7"}}) {
            find<QRadioButton>(d, c.option == 1 ? D::IDC_DATE : D::IDC_TIME)->click();
            kal::testfakes::TypeInto(d, D::IDC_X, QString::fromLatin1(c.x));
            EXPECT_EQ(text(d, D::IDC_X), QString::fromLatin1(c.wantX)) << c.option << c.x;
        }
        // The date and time fix the length and disable the text.
        find<QRadioButton>(d, D::IDC_DATE)->click();
        EXPECT_FALSE(find<QLineEdit>(d, D::IDC_TEXT)->isEnabled());
        EXPECT_TRUE(find<QLineEdit>(d, D::IDC_L_OFF)->isVisibleTo(&d));
        // Back to the string: the length it had.
        find<QRadioButton>(d, D::IDC_STRING)->click();
        EXPECT_EQ(text(d, D::IDC_L), QStringLiteral("10"));
        kal::testfakes::TypeInto(d, D::IDC_X, QStringLiteral("3"));
        find<QRadioButton>(d, D::IDC_SCROLL)->click();
        EXPECT_TRUE(find<QLineEdit>(d, D::IDC_SCROLL_VAL)->isEnabled());
        press(d, "IDOK");
    });
    doubleClick(block);
    EXPECT_EQ(block->mfui_GetFixedFlickerScrollOpt(), 2u);
    EXPECT_EQ(block->mfui_GetPositionX(), 3u);
    EXPECT_EQ(block->mfui_GetPositionL(), 10u);
}

TEST_F(DisplayExtDialog, OkIsRefusedWhileTheProgramWouldNotFit)
{
    CZNTFuncDisplay* block = place(0);
    ScriptedDialogs dialogs;
    // The scripted size grows with the texts as they stand in the program.
    ScriptedCodeSize codeSize;
    codeSize.size = [block](CZNTDoc&) { return ZNTCodeSize{100, 90 + int(block->mfC_GetText().size()), 0}; };
    TestServices withCodeSize({block->mfpC_GetDocument()});
    withCodeSize.services.mp_CodeSize = &codeSize;
    kal::testfakes::ScriptedMessages messages;
    dialogs.next([&](QDialog& d) {
        kal::testfakes::TypeInto(d, CZNTFuncDisplayExtDlg::IDC_TEXT, QStringLiteral("ABCDEFGHIJK"));
        press(d, "IDOK");
        EXPECT_EQ(messages.ids(), QList<unsigned>{13325});
        EXPECT_TRUE(d.isVisible());
        kal::testfakes::TypeInto(d, CZNTFuncDisplayExtDlg::IDC_TEXT, QStringLiteral("ABCDEFGHIJ"));
        press(d, "IDOK");
    });
    doubleClick(block);
    EXPECT_EQ(block->mfC_GetText(), "ABCDEFGHIJ");
}

TEST_F(DisplayExtDialog, ValuePageResolutionBarGraphAndSpecialKey)
{
    auto* counter = addBlock<CZNTFuncCounter>({100, 300});
    CZNTFuncDisplay* block = valueDisplay(counter, 3);
    block->mfps_GetWordInput()->mi_Value = 20; // a value with a six-digit pattern
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        using D = CZNTFuncDisplayExtDlg;
        EXPECT_TRUE(find<QWidget>(d, D::IDC_VALUE_PAGE)->isVisibleTo(&d));
        EXPECT_FALSE(find<QWidget>(d, D::IDC_TEXT_PAGE)->isVisibleTo(&d));
        auto* key = find<QCheckBox>(d, D::IDC_VALUE_KEY);
        auto* bar = find<QCheckBox>(d, D::IDC_BAR);
        bar->click();
        EXPECT_FALSE(key->isChecked());
        EXPECT_TRUE(find<QLineEdit>(d, D::IDC_LG)->isEnabled());
        key->click();
        EXPECT_FALSE(bar->isChecked());
        EXPECT_FALSE(find<QLineEdit>(d, D::IDC_LG)->isEnabled());
        // 1/100 gives a seven-character pattern: from X 8 it starts at X 6.
        kal::testfakes::TypeInto(d, D::IDC_X, QStringLiteral("8"));
        find<QRadioButton>(d, D::IDC_RATIO100)->click();
        EXPECT_EQ(text(d, D::IDC_X), QStringLiteral("6"));
        press(d, "IDOK");
    });
    doubleClick(block);
    EXPECT_EQ(block->mfui_GetRatio(), 100u);
    EXPECT_EQ(block->mfui_GetPositionX(), 6u);
    EXPECT_EQ(block->mfC_GetText().size(), 7);
    EXPECT_TRUE(block->mfb_GetCheckOption1());
    EXPECT_FALSE(block->mfb_GetCheckOption2());
}

TEST_F(DisplayExtDialog, TheParameterTextNamesTheDivisorOfAGainSource)
{
    auto* gain = addBlock<CZNTFuncGain>({100, 300});
    auto* block = addBlock<CZNTFuncDisplay>({400, 300});
    block->mf_SetWordInput(int(gain->mfui_GetDeviceLetter()), int(gain->mfui_GetDeviceNo()), 20);
    const struct {
        unsigned ratio;
        const char* shown;
    } cases[] = {{1, "1/1"}, {10, "1/10"}, {100, "1/100"}, {1000, "1/1000"}, {250, "1/1"}};
    for (const auto& c : cases) {
        block->mfui_SetRatio(c.ratio);
        const QString text = kal::platform::fromCp1251(block->mfC_GetParamString());
        const QString line = text.section(QLatin1Char('\n'), 2, 2);
        EXPECT_EQ(line.section(QLatin1Char('='), 1).trimmed(), QString::fromLatin1(c.shown)) << c.ratio << " " << text.toStdString();
    }
}

TEST_F(DisplayExtDialog, ATimeSwitchRowIsHeldToItsRows)
{
    RowsOnly* rtc = timeSwitch(4);
    CZNTFuncDisplay* block = valueDisplay(rtc, 0);
    block->mfui_SetStime(7);
    block->mfb_SetCheckOption1(false);
    ScriptedDialogs dialogs;
    kal::testfakes::ScriptedMessages messages;
    dialogs.next([&](QDialog& d) {
        using D = CZNTFuncDisplayExtDlg;
        EXPECT_TRUE(find<QLineEdit>(d, D::IDC_SET_TIME)->isVisibleTo(&d));
        EXPECT_FALSE(find<QCheckBox>(d, D::IDC_BAR)->isEnabled());
        EXPECT_EQ(text(d, D::IDC_SET_TIME), QStringLiteral("4")); // held to the rows on opening
        messages.clear();
        find<QCheckBox>(d, D::IDC_VALUE_KEY)->click();
        EXPECT_EQ(text(d, D::IDC_SET_TIME), QStringLiteral("4"));
        kal::testfakes::TypeInto(d, D::IDC_SET_TIME, QStringLiteral("2"));
        auto* grid = d.findChild<CZNTLcdGrid*>(QStringLiteral("IDC_8488"));
        EXPECT_TRUE(grid->mfC_Text().contains(QStringLiteral("02:30")));
        press(d, "IDOK");
    });
    doubleClick(block);
    EXPECT_EQ(block->mfui_GetStime(), 2u);
}

// Only the edited block's row is held to the rows as the dialog opens: a
// display on another tab shows its stored row, and its special key says why
// the row comes down.
TEST_F(DisplayExtDialog, AnotherTabsRowComesDownWithAWordWhy)
{
    CZNTFuncDisplay* edited = place(0);
    RowsOnly* rtc = timeSwitch(4);
    CZNTFuncDisplay* other = valueDisplay(rtc, 0);
    other->mfui_SetStime(7);
    other->mfb_SetCheckOption1(false);
    ScriptedDialogs dialogs;
    kal::testfakes::ScriptedMessages messages;
    dialogs.next([&](QDialog& d) {
        using D = CZNTFuncDisplayExtDlg;
        auto* tabs = find<QTabBar>(d, D::IDC_TABS);
        int tab = -1;
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->tabText(t) == QString::fromLatin1(other->mf_GetDeviceName()))
                tab = t;
        ASSERT_GE(tab, 0);
        kal::testfakes::ClickTab(tabs, tab);
        ASSERT_EQ(tabs->currentIndex(), tab);
        EXPECT_EQ(text(d, D::IDC_SET_TIME), QStringLiteral("7"));
        messages.clear();
        kal::testfakes::Click(find<QCheckBox>(d, D::IDC_VALUE_KEY));
        EXPECT_EQ(messages.ids(), QList<unsigned>{61675});
        EXPECT_EQ(text(d, D::IDC_SET_TIME), QStringLiteral("4"));
        press(d, "IDOK");
    });
    doubleClick(edited);
    EXPECT_EQ(other->mfui_GetStime(), 4u);
}

// A time switch's row time is shown as text: a bar left over from an earlier
// source is dropped as the dialog opens, since its box cannot be reached.
TEST_F(DisplayExtDialog, ATimeSwitchValueOpensWithoutALeftoverBar)
{
    RowsOnly* rtc = timeSwitch(4);
    CZNTFuncDisplay* block = valueDisplay(rtc, 0);
    block->mfui_SetStime(2);
    block->mfb_SetCheckOption1(false);
    block->mfb_SetCheckOption2(true);
    block->mfui_SetPositionLG(5);
    block->mf_SetGminVal(-7);
    block->mf_SetGmaxVal(90);
    ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        using D = CZNTFuncDisplayExtDlg;
        EXPECT_FALSE(find<QCheckBox>(d, D::IDC_BAR)->isChecked());
        EXPECT_EQ(text(d, D::IDC_LG), QStringLiteral("1"));
        press(d, "IDOK");
    });
    doubleClick(block);
    EXPECT_FALSE(block->mfb_GetCheckOption2());
    EXPECT_EQ(block->mfui_GetPositionLG(), 1u);
    EXPECT_EQ(block->mfui_GetGminVal(), 1);
    EXPECT_EQ(block->mfui_GetGmaxVal(), 1);
}

TEST_F(DisplayExtDialog, AControlDisplayShowsItsOwnItemsAndTheCopiesOfItsRow)
{
    place(0); // a sheet block: never on a control display's screen
    auto item = [&](int cdp, int mark) {
        auto* d = addBlock<CZNTFuncDisplay>({700, 700});
        d->mf_SetWndId(CZNTFuncDisplay::kDispManagerWndId);
        d->mfui_SetCDPNum(unsigned(cdp));
        d->mf_SetOwnerMark(mark);
        d->mfC_SetText("I");
        return d;
    };
    CZNTFuncDisplay* own = item(5, 12);
    CZNTFuncDisplay* copied = item(6, 0);
    item(6, 12); // another control display's
    ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    ZNTDispManagerRow row;
    row.mi_Used = 1;
    row.mi_CDPNum = 5;
    row.mC_Cells[0] = {1, int(own->mfui_GetDeviceNo()), 0};
    row.mC_Cells[1] = {1, int(copied->mfui_GetDeviceNo()), 1};
    table.mC_Rows = {row};
    table.mi_RowCount = 1;

    CZNTFuncDisplayExtDlg dialog(fbd(), 0, 2, QStringLiteral("B05"));
    EXPECT_EQ(dialog.mfi_GetMode(), 1);
    EXPECT_EQ(dialog.mfC_GetGroupIds(), (std::vector<int>{own->mfi_GetId(), copied->mfi_GetId()}));
    EXPECT_EQ(dialog.findChild<QTabBar*>(QStringLiteral("IDC_8249"))->currentIndex(), 1);
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral("(of B05)")));
    EXPECT_FALSE(dialog.findChild<QCheckBox*>(QStringLiteral("IDC_8030"))->isVisibleTo(&dialog));
}

} // namespace

namespace {

// The picture of the controller's screen hangs below the block, from its
// left edge and 14 units above its bottom, in cells of 16: 12 across and 4
// down on the second series. It is drawn over whatever lies there, an
// output slot of a narrow sheet too; only the cells under characters are
// white.
TEST_F(DisplayExtDialog, TheScreenPictureHangsBelowTheBlockInCellsOfSixteen)
{
    CZNTFuncDisplay* display = place(0);
    ASSERT_TRUE(display);
    display->mf_SetTextDisplayParams(0, 1, 1, 2, 2, "AB", 0, 0, 0, 0, 0, true);
    display->mf_PrepareMonitorStr(0);
    const DocRect r = display->mfC_GetRect();
    QImage image(r.right + 300, r.bottom + 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    {
        QPainter painter(&image);
        ZNTPaintContext dc;
        dc.painter = &painter;
        display->mf_DrawMntrInfo(dc);
    }
    const int left = r.left, top = r.bottom - 14;
    auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    // A cell's inside, clear of its frame: its paper and how many pixels of
    // it a character darkens.
    auto paper = [&](int cell) { return at(left + 16 * cell + 2, top + 2); };
    auto inked = [&](int cell) {
        int dark = 0;
        for (int y = top + 1; y < top + 15; ++y)
            for (int x = left + 16 * cell + 1; x < left + 16 * cell + 15; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_EQ(paper(0), QColor(Qt::white)) << "A in the first cell";
    EXPECT_GT(inked(0), 4) << "A in the first cell";
    EXPECT_EQ(paper(1), QColor(Qt::white)) << "B in the second";
    EXPECT_GT(inked(1), 4) << "B in the second";
    EXPECT_NE(paper(2), QColor(Qt::white)) << "an empty cell shows the sheet";
    EXPECT_EQ(inked(2), 0) << "an empty cell shows the sheet";
    EXPECT_NE(at(left + 16 * 11 + 8, top + 16 * 3 + 8), QColor(Qt::blue)) << "the last cell";
    EXPECT_EQ(at(left + 16 * 12 + 3, top + 8), QColor(Qt::blue)) << "nothing right of 12 cells";
    EXPECT_EQ(at(left + 8, top + 16 * 4 + 3), QColor(Qt::blue)) << "nothing below 4 rows";
    EXPECT_EQ(at(left - 3, top + 8), QColor(Qt::blue));
    EXPECT_EQ(at(left + 8, top - 3), QColor(Qt::blue));
}

} // namespace
