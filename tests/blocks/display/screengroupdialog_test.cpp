// The second series' display dialog as a person meets it: opened by a
// double click on a display block (or from the display manager for a
// control display), edited with the mouse and the keys, left with OK or
// Cancel.
#include "editor/editorshell.h"

#include "blocks/display/display.h"
#include "blocks/display/displayblockdialogs.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/gates.h"
#include "common/appstateguard.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "model/services.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <functional>
#include <tuple>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::Press;
using kal::testfakes::PressOk;
using kal::testfakes::TypeInto;

// Controls are found by object name, so id 8502 is looked up as IDC_8502. A missing control
// records a failure without stopping the test, and the caller gets null.
QLineEdit* sgdEdit(QDialog* d, int id)
{
    auto* e = d->findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id));
    EXPECT_TRUE(e) << id;
    return e;
}
QAbstractButton* sgdButton(QDialog* d, int id)
{
    auto* b = d->findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id));
    EXPECT_TRUE(b) << id;
    return b;
}
// Gives null for a missing control without recording a failure; callers add their own check, and
// the caption test uses the null to report the control as missing.
QWidget* sgdWidget(QDialog* d, int id) { return d->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id)); }
// A missing control reads as false but also fails the test, so an EXPECT_FALSE on a wrong id
// cannot pass unnoticed.
bool sgdEnabled(QDialog* d, int id)
{
    QWidget* w = sgdWidget(d, id);
    EXPECT_TRUE(w) << id;
    return w && w->isEnabled();
}
// Qt reports a widget as visible only while its parents are shown too, so a control on a hidden
// page also counts as not visible here.
bool sgdVisible(QDialog* d, int id)
{
    QWidget* w = sgdWidget(d, id);
    EXPECT_TRUE(w) << id;
    return w && w->isVisible();
}
bool sgdChecked(QDialog* d, int id) { return sgdButton(d, id) && sgdButton(d, id)->isChecked(); }
QString sgdText(QDialog* d, int id) { return sgdEdit(d, id) ? sgdEdit(d, id)->text() : QString(); }
// Without a tab bar the list is empty and no failure is recorded here; the comparison with the
// expected titles then fails.
QStringList sgdTabTitles(QDialog* d)
{
    QStringList titles;
    if (auto* bar = d->findChild<QTabBar*>(QStringLiteral("IDC_8249")))
        for (int i = 0; i < bar->count(); ++i)
            titles << bar->tabText(i);
    return titles;
}
int sgdCurrentTab(QDialog* d)
{
    auto* bar = d->findChild<QTabBar*>(QStringLiteral("IDC_8249"));
    // -1 is also what QTabBar gives when it has no current tab, so no valid index can be mistaken
    // for a missing bar.
    return bar ? bar->currentIndex() : -1;
}
void sgdKey(QDialog* d, int id, Qt::Key key) { QTest::keyClick(sgdEdit(d, id), key); }
// Row `row` (0-based) of the preview, 12 characters.
QString sgdPreviewRow(QDialog* d, int row)
{
    // Rows count from 0 here while the block's Y counts from 1: a block at Y 3 is read from row 2.
    // Without a grid the loop is skipped and the string stays empty.
    auto* grid = d->findChild<CZNTLcdGrid*>(QStringLiteral("IDC_8488"));
    EXPECT_TRUE(grid);
    QString s;
    for (int c = 0; grid && c < grid->mfi_GetColumns(); ++c)
        s += grid->mfC_Cell(row, c).ch;
    return s;
}

} // namespace

class ScreenGroupDialog : public EditorShell {
protected:
    // A display block numbered `number` on the main sheet, as the palette makes it.
    template <class Block = CZNTFuncDisplay>
    Block* put(QPoint at, unsigned number)
    {
        // The id is derived from the letter B and the number, so two blocks put with the same
        // number would ask for the same id. Window 0 is the main sheet.
        auto* block = new Block(at, number, fbd());
        const int id = fbd()->mfi_CreateBlockItemsId('B', number);
        block->mf_SetId(id);
        block->mf_SetWndId(0);
        // Pins are made only for a block whose constructor left it without any, so none are made
        // twice.
        if (block->mfi_GetNoOfPins() == 0)
            block->mf_CreatePins();
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(fbd()->mf_AddBlockItem(id, block));
        return block;
    }
    // A text display with these values.
    CZNTFuncDisplay* textDisplay(unsigned number, unsigned x, unsigned l, const QByteArray& text, unsigned option = 0)
    {
        // Four to a row, clear of the output slots at the sheet's right edge,
        // so that a double click in the icon's middle finds the block.
        auto* b = put({120 + 70 * int(number % 4), 120 + 60 * int(number / 4)}, number);
        // Number 5, for example, lands at 120 + 70 * 1 = 190 across and 120 + 60 * 1 = 180 down.
        b->mfui_SetPositionX(x);
        b->mfui_SetPositionL(l);
        // The previous length starts equal to the current one, so a block made with length 7 has
        // no other length to come back to after a date.
        b->mfui_SetPrevPosL(l);
        b->mfC_SetText(text);
        b->mfui_SetTextDateTimeOpt(option);
        return b;
    }
    // True does not mean that OK was pressed: tests that leave with Cancel expect true as well.
    // What was saved has to be read from the block afterwards.
    bool edit(CZNTBlockItem* block, std::function<void(QDialog*)> act) { return openBlockDialog(block, std::move(act)); }
    std::vector<unsigned> ids() const { return shownIds(); }
    bool shown(unsigned id) const
    {
        for (unsigned i : shownIds())
            if (i == id)
                return true;
        return false;
    }

    AppStateGuard guard;
};

// ---------------------------------------------------------------------------
// Opening

// ---------------------------------------------------------------------------
// Loading a tab into the controls

TEST_F(ScreenGroupDialog, TextTabShowsTheBlocksValues)
{
    // The second byte, 0x80, is the controller's code for the Cyrillic А, which looks like the
    // Latin A before it. The dialog has to show the letter and OK has to turn it back into the
    // same byte.
    auto* b = textDisplay(3, 2, 4, QByteArray("A\x80", 2));
    b->mfui_SetPositionY(3);
    // Property 1 is radio button 8469. It opens the interval entry 8498 and leaves 8500 closed,
    // though both show their stored values, 25 and 30.
    b->mfui_SetFixedFlickerScrollOpt(1);
    b->mfui_SetFlickerVal(25);
    b->mfui_SetScrollVal(30);
    b->mfui_SetSLevel(2);
    b->mfb_SetCheckOption1(false);
    // The three flags after the comment appear in the check boxes 8026, 8028 and 8030; the mixed
    // 1, 0, 1 would show up a swap with the middle one.
    b->mf_SetCommentInfo("note", 1, 0, 1);
    EXPECT_TRUE(edit(b, [&](QDialog* d) {
        EXPECT_EQ(sgdText(d, 8502), "2");
        EXPECT_EQ(sgdText(d, 8503), "3");
        EXPECT_EQ(sgdText(d, 8496), "4");
        EXPECT_EQ(sgdText(d, 8250), QString::fromUtf8("AА"));
        EXPECT_TRUE(sgdChecked(d, 8247));
        EXPECT_TRUE(sgdChecked(d, 8469));
        EXPECT_EQ(sgdText(d, 8498), "25");
        EXPECT_EQ(sgdText(d, 8500), "30");
        EXPECT_TRUE(sgdEnabled(d, 8498));
        EXPECT_FALSE(sgdEnabled(d, 8500));
        EXPECT_EQ(sgdText(d, 8533), "2");
        EXPECT_FALSE(sgdChecked(d, 8530));
        // the string option: no special key, protection level or password
        for (int id : {8533, 8530, 8531})
            EXPECT_FALSE(sgdEnabled(d, id)) << id;
        for (int id : {8250, 8496, 8468, 8469, 8470})
            EXPECT_TRUE(sgdEnabled(d, id)) << id;
        EXPECT_EQ(sgdText(d, 8025), "note");
        EXPECT_TRUE(sgdChecked(d, 8026));
        EXPECT_FALSE(sgdChecked(d, 8028));
        EXPECT_TRUE(sgdChecked(d, 8030));
        // the preview shows the text at X, Y
        EXPECT_EQ(sgdPreviewRow(d, 2), QString::fromUtf8(" AА         "));
        PressOk(*d);
    }));
    // nothing edited: the block keeps its values, the text its controller codes
    EXPECT_EQ(b->mfC_GetText(), QByteArray("A\x80", 2));
    EXPECT_EQ(b->mfui_GetPositionX(), 2u);
    EXPECT_EQ(b->mfui_GetPositionY(), 3u);
    EXPECT_EQ(b->mfui_GetPositionL(), 4u);
    EXPECT_EQ(b->mfui_GetFixedFlickerScrollOpt(), 1u);
    EXPECT_EQ(b->mfui_GetFlickerVal(), 25u);
    EXPECT_EQ(b->mfui_GetScrollVal(), 30u);
    EXPECT_EQ(b->mfui_GetSLevel(), 2u);
    EXPECT_FALSE(b->mfb_GetCheckOption1());
    EXPECT_EQ(b->mfC_GetComment(), "note");
}

// ---------------------------------------------------------------------------
// The text page's options and properties

TEST_F(ScreenGroupDialog, DateAndTimeSetLengthAndColumnAndStringGivesTheLengthBack)
{
    // The start columns lie on both sides of the limit of 12 columns. A date of 10 characters from
    // column 3 ends at 3 + 10 - 1 = 12 and stays; from column 4 it would end at 13, so X goes to
    // 1. A time of 5 characters fits from column 8 and not from 9.
    struct Case {
        int radio;
        unsigned x, wantX, wantL;
        QByteArray text;
        unsigned option;
    } cases[] = {{8076, 3, 3, 10, "dd/mm/yyyy", 1}, {8076, 4, 1, 10, "dd/mm/yyyy", 1},
                 {8077, 8, 8, 5, "hh:mm", 2},        {8077, 9, 1, 5, "hh:mm", 2}};
    unsigned n = 3;
    for (const Case& c : cases) {
        // Puts the radio button and the column into one number: 8076 with column 3 gives 807603.
        SCOPED_TRACE(c.radio * 100 + int(c.x));
        auto* b = textDisplay(n++, c.x, 4, "TEXT");
        // Switched off first, so that the tick expected after the click can only come from
        // choosing the date or the time.
        b->mfb_SetCheckOption1(false);
        EXPECT_TRUE(edit(b, [&](QDialog* d) {
            ClickControl(*d, c.radio);
            EXPECT_EQ(sgdText(d, 8502), QString::number(c.wantX));
            // The length of a date or time is fixed, so the entry 8496 is hidden and 8504 is
            // visible while one of them is chosen.
            EXPECT_FALSE(sgdVisible(d, 8496));
            EXPECT_TRUE(sgdVisible(d, 8504));
            EXPECT_FALSE(sgdEnabled(d, 8250));
            for (int id : {8468, 8469, 8470})
                EXPECT_FALSE(sgdEnabled(d, id)) << id;
            for (int id : {8530, 8533, 8531})
                EXPECT_TRUE(sgdEnabled(d, id)) << id;
            EXPECT_TRUE(sgdChecked(d, 8530));
            PressOk(*d);
        }));
        EXPECT_EQ(b->mfui_GetTextDateTimeOpt(), c.option);
        EXPECT_EQ(b->mfui_GetPositionL(), c.wantL);
        EXPECT_EQ(b->mfui_GetPositionX(), c.wantX);
        // OK replaces the block's own text with the pattern of the date or time.
        EXPECT_EQ(b->mfC_GetText(), c.text);
        EXPECT_TRUE(b->mfb_GetCheckOption1());
    }
    // back to the string: the length it had, the key settings closed
    auto* b = textDisplay(n, 2, 7, "HELLO");
    // Date and back within one dialog: neither the length 10 nor the pattern may reach the block.
    // The tick in 8530 stays, although the box itself is closed again for the string.
    EXPECT_TRUE(edit(b, [&](QDialog* d) {
        ClickControl(*d, 8076);
        ClickControl(*d, 8247);
        EXPECT_TRUE(sgdVisible(d, 8496));
        EXPECT_FALSE(sgdVisible(d, 8504));
        EXPECT_EQ(sgdText(d, 8496), "7");
        EXPECT_TRUE(sgdChecked(d, 8530));
        for (int id : {8530, 8533, 8531})
            EXPECT_FALSE(sgdEnabled(d, id)) << id;
        for (int id : {8250, 8468, 8469, 8470})
            EXPECT_TRUE(sgdEnabled(d, id)) << id;
        PressOk(*d);
    }));
    EXPECT_EQ(b->mfui_GetTextDateTimeOpt(), 0u);
    EXPECT_EQ(b->mfui_GetPositionL(), 7u);
    EXPECT_EQ(b->mfC_GetText(), "HELLO");
}

// ---------------------------------------------------------------------------
// Position, length and the values of the text page

// The date and the time leave the string's property alone: it is there when
// the string comes back.
TEST_F(ScreenGroupDialog, DateKeepsTheStringsProperty)
{
    auto* b = textDisplay(3, 1, 5, "ABCDE");
    // Property 2 is radio button 8470. The first block is saved as a date and must still hold the
    // 2; the second goes back to the string before OK and must show it selected.
    b->mfui_SetFixedFlickerScrollOpt(2);
    EXPECT_TRUE(edit(b, [&](QDialog* d) {
        ClickControl(*d, 8076);
        PressOk(*d);
    }));
    EXPECT_EQ(b->mfui_GetFixedFlickerScrollOpt(), 2u);
    auto* c = textDisplay(4, 1, 5, "ABCDE");
    c->mfui_SetFixedFlickerScrollOpt(2);
    EXPECT_TRUE(edit(c, [&](QDialog* d) {
        ClickControl(*d, 8076);
        ClickControl(*d, 8247);
        EXPECT_TRUE(sgdChecked(d, 8470));
        // With property 2 the length entry is closed even for a string, whereas property 1 leaves
        // it open.
        EXPECT_FALSE(sgdEnabled(d, 8496));
        PressOk(*d);
    }));
    EXPECT_EQ(c->mfui_GetFixedFlickerScrollOpt(), 2u);
}

TEST_F(ScreenGroupDialog, ValuesOutOfRangeAreRefusedAndTheOldOneComesBack)
{
    // The entry falls back to the last value that was in range while the digits came in: 256
    // leaves 25, the part before the digit that broke the limit, while 0 is refused at once and
    // the 10 returns.
    struct Case {
        int id;
        const char* typed;
        const char* kept;
    } cases[] = {{8502, "13", "1"}, {8503, "5", "1"}, {8496, "13", "1"}, {8498, "256", "25"}, {8498, "0", "10"},
                 {8500, "256", "25"}};
    unsigned n = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto* b = textDisplay(n++, 1, 1, "A");
        // An entry takes input only while its property is chosen: 8500 needs property 2, and 8498
        // and the length need 1 in these cases.
        b->mfui_SetFixedFlickerScrollOpt(c.id == 8500 ? 2 : 1);
        // Emptied for each case, so that a message from an earlier one cannot satisfy the check
        // below.
        messages.clear();
        EXPECT_TRUE(edit(b, [&](QDialog* d) {
            TypeInto(*d, c.id, c.typed);
            EXPECT_EQ(sgdText(d, c.id), c.kept);
            EXPECT_FALSE(messages.shown().empty());
            Press(*d, "IDCANCEL");
        }));
    }
    // the scroll interval takes 0, the flicker period and interval their values
    auto* b = textDisplay(n, 1, 1, "A");
    b->mfui_SetFixedFlickerScrollOpt(1);
    EXPECT_TRUE(edit(b, [&](QDialog* d) {
        TypeInto(*d, 8498, "42");
        // The order matters: 8498 is open under property 1, and 8500 opens only after this click.
        // The 42 typed before it is still saved, although property 2 is the one in force at OK.
        ClickControl(*d, 8470);
        TypeInto(*d, 8500, "0");
        EXPECT_EQ(sgdText(d, 8500), "0");
        PressOk(*d);
    }));
    EXPECT_EQ(b->mfui_GetFlickerVal(), 42u);
    EXPECT_EQ(b->mfui_GetScrollVal(), 0u);
    EXPECT_EQ(b->mfui_GetFixedFlickerScrollOpt(), 2u);
}

TEST_F(ScreenGroupDialog, ArrowKeysStepWithinTheRanges)
{
    // A key pressed at the end of a range must leave the value as it is: 12 for X and L, 4 for Y
    // and 255 for 8498 upwards, 1 for X and L and 0 for 8500 downwards.
    struct Case {
        int id;
        unsigned start;
        Qt::Key key;
        const char* want;
    } cases[] = {{8482, 1, Qt::Key_Up, "2"},   {8497, 12, Qt::Key_Up, "12"}, {8502, 1, Qt::Key_Up, "2"},  {8502, 12, Qt::Key_Up, "12"}, {8502, 1, Qt::Key_Down, "1"},
                 {8503, 4, Qt::Key_Up, "4"},  {8496, 1, Qt::Key_Down, "1"}, {8498, 255, Qt::Key_Up, "255"},
                 {8500, 0, Qt::Key_Down, "0"}};
    unsigned n = 3;
    for (const Case& c : cases) {
        // Start values stay below 1000, so id and start can be read apart: 8498 at 255 gives
        // 8498255.
        SCOPED_TRACE(c.id * 1000 + int(c.start));
        auto* b = textDisplay(n++, 1, 1, "A");
        if (c.id == 8502 || c.id == 8482)
            b->mfui_SetPositionX(c.start);
        // X stays at 1 here, so a length of 12 fills the row exactly and is a valid start.
        if (c.id == 8497) {
            b->mfui_SetPositionL(c.start);
            b->mfui_SetPrevPosL(c.start);
        }
        if (c.id == 8503)
            b->mfui_SetPositionY(c.start);
        b->mfui_SetFixedFlickerScrollOpt(c.id == 8500 ? 2 : 1);
        // The interval that is not under test gets 10, a value within its range.
        b->mfui_SetFlickerVal(c.id == 8498 ? c.start : 10);
        b->mfui_SetScrollVal(c.id == 8500 ? c.start : 10);
        EXPECT_TRUE(edit(b, [&](QDialog* d) {
            // 8482 and 8497: the up-down buttons beside X and L, by mouse
            const int edit = c.id == 8482 ? 8502 : c.id == 8497 ? 8496 : c.id;
            // For the up-down buttons the click goes to one control and the result is read from
            // the entry beside it; in the other cases the key goes to the entry that is read.
            if (edit != c.id) {
                QWidget* spin = sgdWidget(d, c.id);
                ASSERT_TRUE(spin);
                // The first child button steps up, the second one down.
                QTest::mouseClick(spin->findChildren<QAbstractButton*>().value(c.key == Qt::Key_Up ? 0 : 1),
                                  Qt::LeftButton);
            } else {
                sgdKey(d, c.id, c.key);
            }
            EXPECT_EQ(sgdText(d, edit), c.want);
            Press(*d, "IDCANCEL");
        }));
    }
}

TEST_F(ScreenGroupDialog, SpecialKeyLevelAndPassword)
{
    // Option 1, the date, is needed because the key settings are closed for a string.
    auto* b = textDisplay(3, 1, 10, "", 1);
    b->mfb_SetCheckOption1(true);
    EXPECT_TRUE(edit(b, [&](QDialog* d) {
        // Clearing the box closes the level and the password button, and ticking it again opens
        // both.
        ClickControl(*d, 8530);
        EXPECT_FALSE(sgdEnabled(d, 8533));
        EXPECT_FALSE(sgdEnabled(d, 8531));
        ClickControl(*d, 8530);
        EXPECT_TRUE(sgdEnabled(d, 8533));
        EXPECT_TRUE(sgdEnabled(d, 8531));
        // Level 4 is refused with a message and the entry returns to 0; level 2 is taken and must
        // reach the block.
        TypeInto(*d, 8533, "4");
        EXPECT_EQ(sgdText(d, 8533), "0");
        EXPECT_FALSE(messages.shown().empty());
        TypeInto(*d, 8533, "2");
        QString opened;
        // Set up before the click, so that it is ready when the password dialog opens. The name is
        // copied inside the handler, while that dialog surely still exists.
        kal::testfakes::WhenDialog([&](QDialog* pw) {
            opened = pw->objectName();
            pw->reject();
        });
        ClickControl(*d, 8531);
        QApplication::processEvents();
        EXPECT_EQ(opened, "IDD_2087");
        // Rejecting the password dialog must not close the display dialog beneath it.
        EXPECT_TRUE(d->isVisible());
        PressOk(*d);
    }));
    EXPECT_EQ(b->mfui_GetSLevel(), 2u);
    EXPECT_TRUE(b->mfb_GetCheckOption1());

    auto* off = textDisplay(4, 1, 5, "", 2);
    EXPECT_TRUE(edit(off, [&](QDialog* d) {
        // A single click is enough to switch the option off, so the box starts out ticked for this
        // block.
        ClickControl(*d, 8530);
        PressOk(*d);
    }));
    EXPECT_FALSE(off->mfb_GetCheckOption1());
}

// ---------------------------------------------------------------------------
// The screen's group, tabs, OK and Cancel

class ScreenGroupTabs : public ScreenGroupDialog {
protected:
    // Builds two trigger groups and some loose blocks: B03 and B04 hang on the output of gateA,
    // B06 on that of gateB, while B05 and B12 have no wire. The columns 1, 3, 5, 7 and 9 differ,
    // so the X entry tells which block a tab has loaded.
    void SetUp() override
    {
        ScreenGroupDialog::SetUp();
        gateA = put<CZNTFuncAnd>({40, 60}, 1);
        gateB = put<CZNTFuncAnd>({40, 400}, 2);
        d3 = textDisplay(3, 1, 1, "A");
        d4 = textDisplay(4, 3, 1, "B");
        d5 = textDisplay(5, 5, 1, "C");
        d6 = textDisplay(6, 7, 1, "D");
        d12 = textDisplay(12, 9, 1, "E");
        // B07 belongs to a control display, on window -12 instead of the sheet, and must not turn
        // up among the tabs of sheet blocks.
        item = new CZNTFuncDisplay({0, 0}, 7, fbd(), 1);
        item->mf_SetId(fbd()->mfi_CreateBlockItemsId('B', 7));
        item->mf_SetWndId(-12);
        fbd()->mf_AddBlockItem(item->mfi_GetId(), item);
        // Both wires start at this same pin, which is what gives B03 and B04 one trigger.
        const int out = kal::testfakes::PinOfType(gateA, 0);
        kal::testfakes::AddWire(*fbd(), gateA, out, d3, 0);
        kal::testfakes::AddWire(*fbd(), gateA, out, d4, 0);
        kal::testfakes::AddWire(*fbd(), gateB, kal::testfakes::PinOfType(gateB, 0), d6, 0);
        // Counted after the wiring, so that a test can tell whether opening the dialog added or
        // removed a wire.
        wires = fbd()->mf_GetConnectItemsMap().GetCount();
    }
    CZNTFuncAnd *gateA = nullptr, *gateB = nullptr;
    CZNTFuncDisplay *d3 = nullptr, *d4 = nullptr, *d5 = nullptr, *d6 = nullptr, *d12 = nullptr, *item = nullptr;
    int wires = 0;
};

// A wired block brings the blocks on the same output plus the unwired ones: B04 gives B03, B04,
// B05 and B12, and B06 gives B05, B06 and B12. An unwired block brings just the unwired ones, B05
// and B12. The block that was clicked becomes the current tab.
TEST_F(ScreenGroupTabs, TabsAreTheBlocksOfOneTriggerInNumberOrder)
{
    EXPECT_TRUE(edit(d4, [&](QDialog* d) {
        EXPECT_EQ(sgdTabTitles(d), (QStringList{"B03", "B04", "B05", "B12"}));
        EXPECT_EQ(sgdCurrentTab(d), 1);
        EXPECT_EQ(sgdText(d, 8502), "3");
        Press(*d, "IDCANCEL");
    }));
    EXPECT_TRUE(edit(d12, [&](QDialog* d) {
        EXPECT_EQ(sgdTabTitles(d), (QStringList{"B05", "B12"}));
        EXPECT_EQ(sgdCurrentTab(d), 1);
        Press(*d, "IDCANCEL");
    }));
    EXPECT_TRUE(edit(d6, [&](QDialog* d) {
        EXPECT_EQ(sgdTabTitles(d), (QStringList{"B05", "B06", "B12"}));
        Press(*d, "IDCANCEL");
    }));
    // the copies' wires were left alone
    EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), wires);
    // -1 is the id of a pin without a wire, so the original blocks must still be connected after
    // the dialog has closed.
    EXPECT_NE(d3->mfpC_GetPinObj(0)->mfi_GetWireId(), -1);
    EXPECT_NE(d4->mfpC_GetPinObj(0)->mfi_GetWireId(), -1);
    EXPECT_NE(d6->mfpC_GetPinObj(0)->mfi_GetWireId(), -1);
}

TEST_F(ScreenGroupTabs, EachTabShowsAndKeepsItsOwnDisplayOptions)
{
    // B05 and B12 are the two tabs of this dialog and get opposite flags, so a value carried from
    // one tab to the other would show.
    d5->mf_SetCommentInfo("five", 0, 0, 0);
    d12->mf_SetCommentInfo("twelve", 1, 1, 1);
    const auto pickTab = [](QDialog* d, int i) {
        kal::testfakes::ClickTab(d->findChild<QTabBar*>(QStringLiteral("IDC_8249")), i);
    };
    EXPECT_TRUE(edit(d12, [&](QDialog* d) {
        // The dialog opens on B12 at index 1. Going to index 0 and back makes it load both tabs,
        // and the second check shows that visiting B05 did not change what B12 holds.
        pickTab(d, 0);
        EXPECT_EQ(sgdText(d, 8025), "five");
        for (int id : {8026, 8028, 8030})
            EXPECT_FALSE(sgdChecked(d, id)) << id;
        pickTab(d, 1);
        for (int id : {8026, 8028, 8030})
            EXPECT_TRUE(sgdChecked(d, id)) << id;
        PressOk(*d);
    }));
    // Nothing was edited, so OK after the tab changes has to leave both blocks with their own
    // three flags.
    EXPECT_EQ(std::tuple(d5->mfb_GetCmntDspFlag(), d5->mfb_GetSigNumDspFlag(), d5->mfb_GetMntrInfoDspFlag()),
              std::tuple(0, 0, 0));
    EXPECT_EQ(std::tuple(d12->mfb_GetCmntDspFlag(), d12->mfb_GetSigNumDspFlag(), d12->mfb_GetMntrInfoDspFlag()),
              std::tuple(1, 1, 1));
}

TEST_F(ScreenGroupTabs, OkWithAnEmptyEntryStaysOpen)
{
    EXPECT_TRUE(edit(d3, [&](QDialog* d) {
        // Leaves the entry with no number in it, so OK has nothing valid to store. It must show a
        // message and keep the dialog open, which is why Cancel is still needed to end the test.
        sgdEdit(d, 8502)->clear();
        PressOk(*d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(messages.shown().empty());
        Press(*d, "IDCANCEL");
    }));
}

TEST_F(ScreenGroupTabs, CaptionsOfTheTemplate)
{
    // The comparison is exact, blanks included: the caption of 8530 ends in a blank and that of
    // 8191 does not, and 8541 has two blanks before the equals sign.
    struct Case {
        int id;
        const char* caption;
    } cases[] = {{8247, "Строка"},          {8076, "Дата"},       {8077, "Время"},
                 {8468, "Фиксированный"},   {8469, "Мерцание"},   {8470, "Прокрутка"},
                 {8530, "Специальная комбинация клавиш "},        {8531, "Пароль"},
                 {8191, "Специальная комбинация клавиш"},         {8485, "Пароль"},
                 {8489, "Диаграмма"},       {8197, "1/1"},        {8073, "1/10"},
                 {8074, "1/100"},           {8075, "1/1000"},     {8026, "Показать комментарий"},
                 {8028, "Показать номер сигнала"},                {8030, "Вывод информации на монитор"},
                 {8130, "Справка"},         {8541, "Длина  ="},   {8542, "Уровень защиты:"},
                 {8486, "Уровень защиты:"}, {8480, "Длина:"},     {8280, "Разрешение экрана"},
                 {8535, "Опция пользователя"},                    {8534, "Выбор пользователя"},
                 {8536, "Характеристика"},  {8537, "Период :"},   {8538, "Интервал :"},
                 {8508, "Установленное время:"}};
    EXPECT_TRUE(edit(d3, [&](QDialog* d) {
        for (const Case& c : cases) {
            QWidget* w = sgdWidget(d, c.id);
            QString text;
            // Buttons, labels and group boxes have no common way to read their text, so each kind
            // is tried in turn. A missing control, or one of another kind, leaves the text empty
            // and fails the comparison.
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w))
                text = l->text();
            else if (auto* g = qobject_cast<QGroupBox*>(w))
                text = g->title();
            EXPECT_EQ(text.toStdString(), std::string(c.caption)) << c.id << (w ? " found" : " missing");
        }
        EXPECT_EQ(d->findChild<QAbstractButton*>("IDOK")->text(), "OK");
        EXPECT_EQ(d->findChild<QAbstractButton*>("IDCANCEL")->text(), QString::fromUtf8("Отменить"));
        Press(*d, "IDCANCEL");
    }));
}

// ---------------------------------------------------------------------------
// Control-display mode: opened from the display manager for a row and a cell

class ScreenGroupOfControlDisplay : public ScreenGroupDialog {
protected:
    // Makes a display for control display cdp. Like B07 in the tab tests, it goes on window -12
    // and gets no position on the sheet.
    CZNTFuncDisplay* item(unsigned number, unsigned cdp, int mark)
    {
        auto* b = new CZNTFuncDisplay({0, 0}, number, fbd(), cdp);
        b->mf_SetId(fbd()->mfi_CreateBlockItemsId('B', number));
        b->mf_SetWndId(-12);
        b->mf_SetOwnerMark(mark);
        fbd()->mf_AddBlockItem(b->mfi_GetId(), b);
        return b;
    }
};

// Row 0 stands for control display 5 and row 1 for 6. The cells of row 0 hold 7, 4 and 9, but the
// tabs come in number order, so opening cell 3 selects B09 at index 2. B11 sits in the other row
// and still loses its empty time switch as source, although the dialog is cancelled.
TEST_F(ScreenGroupOfControlDisplay, RowItemsAreTabsAndItemsOfEmptyTimeSwitchesLetGoEvenOnCancel)
{
    textDisplay(3, 1, 1, "S"); // a sheet block: never a tab here
    auto* own1 = item(7, 5, 12);
    auto* own2 = item(4, 5, 12);
    auto* copied = item(9, 6, 0);
    auto* other = item(11, 6, 12);
    auto* rtc = put<CZNTFuncRTC>({300, 300}, 15);
    // The time switch must have no rows, as that is the condition under which B11 loses it.
    ASSERT_TRUE(rtc->mfpC_GetRowArray().empty());
    other->mf_SetConDetailsofDP('B', 15, 46, 1);

    auto& table = fbd()->mf_GetDispManagerTable();
    table.mf_SetEmpty(false);
    // The rows must exist before they are assigned by index below; the row count of 2 is kept
    // apart from the size of the vector.
    table.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
    table.mi_RowCount = 2;
    ZNTDispManagerRow row0;
    row0.mi_Used = 1;
    row0.mi_CDPNum = 5;
    ZNTDispManagerRow row1;
    row1.mi_Used = 1;
    row1.mi_CDPNum = 6;
    table.mC_Rows[0] = row0;
    table.mC_Rows[1] = row1;
    // cells 1..3 of row 0: items 7 and 4, and item 9 shown as a copy
    auto setCell = [&](int r, int cell, int number, int copy) {
        // Tries the cell number itself as index and then one less, and lets the dialog's own
        // lookup decide which fits. A try that does not fit is blanked again, so the test does not
        // depend on whether cells are stored from 0 or from 1.
        for (int index : {cell, cell - 1}) {
            table.mC_Rows[size_t(r)].mC_Cells[size_t(index)] = ZNTDispManagerCell{1, number, copy};
            if (CZNTFuncDisplayExtDlg::mfpC_ItemOfCell(fbd(), r, cell)
                && CZNTFuncDisplayExtDlg::mfpC_ItemOfCell(fbd(), r, cell)->mfui_GetDeviceNo() == unsigned(number))
                return;
            table.mC_Rows[size_t(r)].mC_Cells[size_t(index)] = ZNTDispManagerCell{};
        }
        ADD_FAILURE() << "cell " << cell;
    };
    // The cells of a row are filled in rising order because the first try may write to the next
    // cell and blank it, which does no harm while that cell is still empty.
    setCell(0, 1, 7, 0);
    setCell(0, 2, 4, 0);
    setCell(0, 3, 9, 1);
    setCell(1, 1, 9, 0);
    setCell(1, 2, 11, 0);

    // Shows that the handler ran; without it, a dialog that never opened would skip the checks
    // inside unnoticed.
    bool opened = false;
    whenDialog([&](QDialog* d) {
        opened = true;
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Отобразить (of B05)"));
        auto* ext = qobject_cast<CZNTFuncDisplayExtDlg*>(d);
        ASSERT_TRUE(ext);
        EXPECT_EQ(ext->mfi_GetMode(), 1);
        EXPECT_EQ(sgdTabTitles(d), (QStringList{"B04", "B07", "B09"}));
        EXPECT_EQ(sgdCurrentTab(d), 2);
        // The check box 8030 is not offered for a control display.
        EXPECT_FALSE(sgdVisible(d, 8030));
        Press(*d, "IDCANCEL");
    });
    // Row 0 and cell 3 choose the item, and the name passed last appears in the window title.
    // Cancel makes the call return false.
    const bool ok = fbd()->mfr_Services().mp_DisplayDialogs->mfb_EditScreenItem(fbd(), 0, 3, "B05");
    EXPECT_TRUE(opened);
    EXPECT_FALSE(ok);
    // a time switch without rows is no source: the item lost it, Cancel or not
    EXPECT_EQ(other->mfps_GetWordInput()->mi_SourceType, 0);
    EXPECT_EQ(other->mfps_GetWordInput()->mi_SourceNo, 0);
    EXPECT_EQ(other->mfps_GetWordInput()->mi_Value, 0);
    (void)own1;
    (void)own2;
    (void)copied;
}

