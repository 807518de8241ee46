// The second series' display dialog: when OK may write the blocks, the bytes
// a typed text is kept in, entries outside their ranges, what the value page
// offers and stores for a source, the tabs of text and value displays, and
// the time-switch row a value display shows, held to the rows the switch has.
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/display/display.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/testrunstate.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "model/comninput.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/sig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace displayscreen_checks {

using kal::testfakes::AddBlock;
using kal::testfakes::AddWire;
using kal::testfakes::ClickControl;
using kal::testfakes::ControlOfId;
using kal::testfakes::PinOfType;
using kal::testfakes::PressOk;
using kal::testfakes::ScriptedMessages;
using kal::testfakes::TypeInto;

// Builds a small program in memory and works the display dialog on it with real clicks and keys.
// ScreenProgram owns the document and the services the dialog needs, and its methods add text
// displays, value displays wired to a source, and time switches. A test sets up blocks, opens the
// dialog on one of them, types or picks something and then checks three places: the controls, the
// messages collected by ScriptedMessages, and the block after OK. Blocks are expected to change
// through OK only, so a refused OK must leave them as they were.
class ScreenProgram {
public:
    ScreenProgram()
    {
        doc.mf_SetTargetPLC(5);
        // The services hold a pointer to a member of this object. Members are destroyed in reverse
        // order, so services goes before codeSize and doc, which it points to; keep that
        // declaration order.
        services.services.mp_CodeSize = &codeSize;
    }

    // The length l is passed twice and the row is fixed at 1. A test that needs another row sets
    // it afterwards.
    CZNTFuncDisplay* text(unsigned number, unsigned x, unsigned l, const QByteArray& shown)
    {
        auto* d = AddBlock(doc, new CZNTFuncDisplay(QPoint(60 * int(number), 60), number, &doc), number);
        d->mf_SetTextDisplayParams(0, x, 1, l, l, shown, 0, 10, 10, 0, 0, true);
        return d;
    }
    // A value display at (x, 1) fed from `source`'s word output.
    CZNTFuncDisplay* value(unsigned number, unsigned x, CZNTBlockItem* source)
    {
        auto* d = AddBlock(doc, new CZNTFuncDisplay(QPoint(60 * int(number), 160), number, &doc), number);
        int out = PinOfType(source, PIN_WORD_OUT);
        // A source without a word output is wired from its pin 0, so the caller has to make sure
        // that it has a pin at all.
        if (out < 0)
            out = 0;
        const int in = PinOfType(d, PIN_WORD_IN);
        AddWire(doc, source, out, d, in);
        // Called after AddWire, when the wire the display is told about already exists in the
        // document.
        d->mf_WireConnected(in);
        d->mfui_SetPositionX(x);
        return d;
    }
    CZNTFuncRTC* timeSwitch(unsigned number, int rows)
    {
        auto* t = AddBlock(doc, new CZNTFuncRTC(QPoint(0, 300), number, &doc), number);
        ZNTRtcRows list;
        for (int i = 1; i <= rows; ++i) {
            auto row = std::make_unique<CZNTrtcRowInfo>();
            row->m_nRowType = 0;
            row->m_nWeekDay.fill(1);
            // The hour gives the row away: row 3 reads 03:05 and row 12 reads 12:05. From row 24
            // on the hours repeat (24 gives 00:05, 26 gives 02:05 like row 2), so a test that
            // tells rows apart by the grid should stay below 24.
            row->m_nHour = i % 24;
            row->m_nMinute = 5;
            list.push_back(std::move(row));
        }
        t->mf_SetRows(list);
        // Comes after mf_SetRows, so the rows are in place when their values are registered.
        t->mf_RegisterRowValues();
        return t;
    }

    CFBDDoc doc;
    ScriptedCodeSize codeSize;
    TestServices services{&doc};
};

QString EditText(QDialog& d, int id)
{
    // A missing control gives an empty string, which fails against the non-empty texts the tests
    // expect instead of crashing.
    auto* e = ControlOfId<QLineEdit>(d, id);
    return e ? e->text() : QString();
}

QPushButton* OkButton(QDialog& d) { return d.findChild<QPushButton*>(QStringLiteral("IDOK")); }

// The characters the grid shows in red (the edited block's).
QString RedText(const CZNTLcdGrid& grid)
{
    // Reads row by row from left to right and drops blanks, so the result tells which characters
    // are red but not where they stand.
    QString out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < grid.mfi_GetColumns(); ++c)
            if (grid.mfC_Cell(r, c).fore == QColor(255, 0, 0) && grid.mfC_Cell(r, c).ch != u' ')
                out += grid.mfC_Cell(r, c).ch;
    return out;
}

// The blocks are not changed behind the controller's back: OK is off while
// the program runs and refused while the controller's data are protected.
TEST(DisplayScreenDialog, OkIsOffWhileRunningAndRefusedWhileProtected)
{
    ScreenProgram p;
    CZNTFuncDisplay* b1 = p.text(1, 1, 2, "AB");
    {
        // The inner block ends the monitoring state and its dialog before the second half, which
        // is about protection alone.
        TestRunState run({&p.doc});
        run.mf_SetMonitoring(true);
        CZNTFuncDisplayExtDlg dlg(b1);
        dlg.show();
        ASSERT_TRUE(OkButton(dlg));
        EXPECT_FALSE(OkButton(dlg)->isEnabled());
    }
    p.doc.mfr_ProgramData().mi_PLCWriteProtect = 1;
    ScriptedMessages messages;
    CZNTFuncDisplayExtDlg dlg(b1);
    dlg.show();
    TypeInto(dlg, CZNTFuncDisplayExtDlg::IDC_Y, QStringLiteral("2"));
    PressOk(dlg);
    // Exactly one message, the dialog still open and Y still 1 although 2 was typed: the refusal
    // comes before anything is written.
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(b1->mfui_GetPositionY(), 1u);
}

TEST(DisplayScreenDialog, AnalogSignalOffersItsOneValueAndOnlyTheBar)
{
    struct Case {
        QByteArray icon;
        QString entry;
    } cases[] = {{"ANALOG INPUT PT100", QStringLiteral("SigAnalogPTVal")},
                 {"ANALOG INPUT TC", QStringLiteral("SigAnalogTCVal")}};
    for (const Case& c : cases) {
        // A new program for each signal, so the same input number and display number can be used
        // again.
        ScreenProgram p;
        auto* sig = new CZNTSig(QPoint(0, 200), c.icon, 'I', 1, 1, 0, &p.doc);
        const int sigId = p.doc.mfi_CreateBlockItemsId('I', 1);
        sig->mf_SetId(sigId);
        sig->mf_SetWndId(0);
        p.doc.mf_AddBlockItem(sigId, sig);
        // value() may fall back to pin 0, which needs a pin to exist.
        ASSERT_GT(sig->mfi_GetNoOfPins(), 0);
        CZNTFuncDisplay* d = p.value(1, 1, sig);
        CZNTFuncDisplayExtDlg dlg(d);
        dlg.show();
        auto* combo = ControlOfId<QComboBox>(dlg, CZNTFuncDisplayExtDlg::IDC_COMBO);
        ASSERT_TRUE(combo);
        // Stops here unless there is one entry, because the next check reads entry 0.
        ASSERT_EQ(combo->count(), 1) << c.icon.constData();
        EXPECT_EQ(combo->itemText(0), c.entry);
        for (int id : {8197, 8073, 8074, 8075})
            EXPECT_FALSE(ControlOfId<QWidget>(dlg, id)->isEnabled()) << id;
        EXPECT_FALSE(ControlOfId<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_VALUE_KEY)->isEnabled());
        EXPECT_FALSE(ControlOfId<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_VALUE_LEVEL)->isEnabled());
        EXPECT_FALSE(ControlOfId<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_VALUE_PASSWORD)->isEnabled());
        EXPECT_TRUE(ControlOfId<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_BAR)->isEnabled());
    }
}

TEST(DisplayScreenDialog, TimeSwitchRowIsKeptWithinItsRows)
{
    ScreenProgram p;
    CZNTFuncRTC* three = p.timeSwitch(9, 3);
    CZNTFuncDisplay* d = p.value(1, 1, three);
    // Row 5 of a switch with three rows: the dialog falls back to the last row, 3, and the block
    // takes that over on OK.
    d->mfui_SetStime(5);
    ScriptedMessages messages;
    CZNTFuncDisplayExtDlg dlg(d);
    dlg.show();
    EXPECT_EQ(RedText(*dlg.mfpC_GetGrid()), QStringLiteral("03:05"));
    EXPECT_EQ(EditText(dlg, CZNTFuncDisplayExtDlg::IDC_SET_TIME), QStringLiteral("3"));
    PressOk(dlg);
    EXPECT_EQ(d->mfui_GetStime(), 3u);

    CZNTFuncRTC* fifty = p.timeSwitch(10, 50);
    CZNTFuncDisplay* e = p.value(2, 1, fifty);
    e->mfui_SetStime(7);
    CZNTFuncDisplayExtDlg second(e);
    second.show();
    EXPECT_EQ(RedText(*second.mfpC_GetGrid()), QStringLiteral("07:05"));
    // The grid follows the typing at once, without OK; the reject below then drops the change.
    TypeInto(second, CZNTFuncDisplayExtDlg::IDC_SET_TIME, QStringLiteral("12"));
    EXPECT_EQ(RedText(*second.mfpC_GetGrid()), QStringLiteral("12:05"));
    second.reject();

    // A row typed beyond the switch's rows is refused and the old one kept.
    CZNTFuncDisplayExtDlg third(d);
    third.show();
    // The message list is shared by all dialogs of this test, so it is emptied to leave only the
    // refusal that follows.
    messages.clear();
    TypeInto(third, CZNTFuncDisplayExtDlg::IDC_SET_TIME, QStringLiteral("9"));
    EXPECT_EQ(messages.ids(), QList<unsigned>{61675});
    EXPECT_EQ(EditText(third, CZNTFuncDisplayExtDlg::IDC_SET_TIME), QStringLiteral("3"));
    third.reject();

    // A switch without rows: the first row, not to be changed.
    CZNTFuncRTC* none = p.timeSwitch(11, 0);
    CZNTFuncDisplay* f = p.value(3, 1, none);
    // Row 6 of no rows becomes row 1, and OK stores that 1 even though the field is greyed.
    f->mfui_SetStime(6);
    CZNTFuncDisplayExtDlg empty(f);
    empty.show();
    EXPECT_FALSE(ControlOfId<QLineEdit>(empty, CZNTFuncDisplayExtDlg::IDC_SET_TIME)->isEnabled());
    EXPECT_EQ(EditText(empty, CZNTFuncDisplayExtDlg::IDC_SET_TIME), QStringLiteral("1"));
    PressOk(empty);
    EXPECT_EQ(f->mfui_GetStime(), 1u);
}

TEST(DisplayScreenDialog, TypedCyrillicIsStoredInControllerCodesWithoutTrailingSpaces)
{
    ScreenProgram p;
    CZNTFuncDisplay* b1 = p.text(1, 1, 10, "A");
    CZNTFuncDisplayExtDlg dlg(b1);
    dlg.show();
    auto* text = ControlOfId<QLineEdit>(dlg, CZNTFuncDisplayExtDlg::IDC_TEXT);
    ASSERT_TRUE(text);
    // The selection makes insert replace the "A". QLineEdit::insert also passes the field's own
    // checks, which setText would skip in part.
    text->selectAll();
    text->insert(QStringLiteral("АБя  ")); // as a keyboard with Cyrillic letters types them
    EXPECT_EQ(text->text(), QStringLiteral("АБя  "));
    PressOk(dlg);
    // One byte for each letter, counted from А at 0x80: Б is next at 0x81, and я, 63 places after
    // А in Unicode, is 0xBF. The two spaces were still in the field and are gone only in the
    // block.
    EXPECT_EQ(b1->mfC_GetText(), QByteArray("\x80\x81\xBF"));
}

TEST(DisplayScreenDialog, OutOfRangeEntriesGiveTheOldValueBack)
{
    ScreenProgram p;
    CZNTFuncDisplay* b1 = p.text(1, 1, 4, "ABCD");
    b1->mfui_SetFlickerVal(20);
    b1->mfui_SetScrollVal(30);
    b1->mfui_SetFixedFlickerScrollOpt(1);
    ScriptedMessages messages;
    CZNTFuncDisplayExtDlg dlg(b1);
    dlg.show();
    struct Case {
        int id;
        const char* typed;
        const char* kept;
    } cases[] = {
        {CZNTFuncDisplayExtDlg::IDC_FLICKER_VAL, "0", "20"},
        {CZNTFuncDisplayExtDlg::IDC_FLICKER_VAL, "256", "25"},
        {CZNTFuncDisplayExtDlg::IDC_X, "13", "1"},
        {CZNTFuncDisplayExtDlg::IDC_Y, "5", "1"},
    };
    // The entries share one dialog and build on each other. A refused text falls back to what
    // stood before the last key: "256" passes 2 and 25 and stops at 25, and "13" stops at 1, while
    // "0" is refused at once and brings back 20.
    for (const Case& c : cases) {
        TypeInto(dlg, c.id, QString::fromLatin1(c.typed));
        EXPECT_EQ(EditText(dlg, c.id), QString::fromLatin1(c.kept)) << c.id << " " << c.typed;
    }
    PressOk(dlg);
    // OK stores what the field was left with, 25, and not the 20 the dialog opened with.
    EXPECT_EQ(b1->mfui_GetFlickerVal(), 25u);
    EXPECT_EQ(b1->mfui_GetPositionX(), 1u);
    EXPECT_EQ(b1->mfui_GetPositionY(), 1u);
}

TEST(DisplayScreenDialog, ChosenValueOfTheSourceIsStored)
{
    ScreenProgram p;
    auto* timer = AddBlock(p.doc, new CZNTFuncDelay(QPoint(0, 500), 8, &p.doc), 8);
    // Without this check value() would quietly wire pin 0 of the timer instead.
    ASSERT_GE(PinOfType(timer, PIN_WORD_OUT), 0);
    CZNTFuncDisplay* d = p.value(1, 1, timer);
    CZNTFuncDisplayExtDlg dlg(d);
    dlg.show();
    auto* combo = ControlOfId<QComboBox>(dlg, CZNTFuncDisplayExtDlg::IDC_COMBO);
    ASSERT_TRUE(combo);
    const int target = combo->findText(QStringLiteral("CurOffDelay"));
    ASSERT_GE(target, 0);
    // With a single entry there would be no other one to start from below.
    ASSERT_GT(combo->count(), 1);
    // Picked with the arrow keys, as a user does.
    combo->setFocus();
    // Starts on a different entry so that at least one key press is needed. QComboBox emits
    // activated for a user's choice but not for setCurrentIndex.
    combo->setCurrentIndex(target == 0 ? 1 : 0);
    while (combo->currentIndex() != target)
        QTest::keyClick(combo, target > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    PressOk(dlg);
    CZNTComnInput names;
    QString text;
    int index = 0;
    // Turns the stored number back into its entry name, so the test does not depend on the number
    // itself.
    ASSERT_TRUE(names.mf_PrepareComboStrs(TypeCode::Delay, d->mfs_GetWordInput()->mi_Value, 1, text, index));
    EXPECT_EQ(text, QStringLiteral("CurOffDelay"));
}

TEST(DisplayScreenDialog, BarBoundsOutsideTheirRangeGiveTheOldValueBack)
{
    ScreenProgram p;
    auto* sum = AddBlock(p.doc, new CZNTFuncAddition(QPoint(0, 400), 9, &p.doc), 9);
    CZNTFuncDisplay* d = p.value(1, 1, sum);
    d->mfb_SetCheckOption1(false);
    ScriptedMessages messages;
    CZNTFuncDisplayExtDlg dlg(d);
    dlg.show();
    // The bar is switched on by a click, as its bounds are typed next; the last check expects the
    // same setting in the block after OK.
    ClickControl(dlg, CZNTFuncDisplayExtDlg::IDC_BAR);
    auto* gmin = ControlOfId<QLineEdit>(dlg, CZNTFuncDisplayExtDlg::IDC_GMIN);
    auto* gmax = ControlOfId<QLineEdit>(dlg, CZNTFuncDisplayExtDlg::IDC_GMAX);
    ASSERT_TRUE(gmin && gmax);
    // A lone minus has to be accepted as a half-typed number, or no negative bound could be
    // entered.
    TypeInto(dlg, CZNTFuncDisplayExtDlg::IDC_GMIN, QStringLiteral("-"));
    EXPECT_EQ(gmin->text(), QStringLiteral("-"));
    TypeInto(dlg, CZNTFuncDisplayExtDlg::IDC_GMIN, QStringLiteral("-200"));
    EXPECT_TRUE(messages.shown().empty());
    // 4000 is still in range and the fifth digit would make 40000, above 32767, so only that last
    // key is refused.
    TypeInto(dlg, CZNTFuncDisplayExtDlg::IDC_GMAX, QStringLiteral("40000"));
    EXPECT_EQ(gmax->text(), QStringLiteral("4000"));
    // The refused value says why, as the other number edits do.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().argument, QStringLiteral("от -32768 до 32767"));
    PressOk(dlg);
    EXPECT_EQ(d->mfui_GetGminVal(), -200);
    EXPECT_EQ(d->mfui_GetGmaxVal(), 4000);
    EXPECT_TRUE(d->mfb_GetCheckOption2());
}

TEST(DisplayScreenDialog, TabsOfBothKindsKeepTheirPagesAndSources)
{
    ScreenProgram p;
    CZNTFuncDisplay* b1 = p.text(1, 1, 4, "ABCD");
    auto* sum = AddBlock(p.doc, new CZNTFuncAddition(QPoint(0, 400), 9, &p.doc), 9);
    CZNTFuncDisplay* b2 = p.value(2, 6, sum);
    b2->mfui_SetPositionY(3);
    // A copy of the record, not a pointer, so it keeps the old source while the dialog works on
    // the block.
    const _compareInput before = *b2->mfs_GetWordInput();
    CZNTFuncDisplayExtDlg dlg(b1);
    dlg.show();
    auto* tabs = dlg.findChild<QTabBar*>(QStringLiteral("IDC_8249"));
    ASSERT_TRUE(tabs);
    // The dialog was opened on the text display alone, yet the value display of the same document
    // has its tab too.
    ASSERT_EQ(tabs->count(), 2);
    auto* text = ControlOfId<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_TEXT);
    auto* combo = ControlOfId<QWidget>(dlg, CZNTFuncDisplayExtDlg::IDC_COMBO);
    // isVisibleTo asks whether the control would show inside the dialog, so the answer depends on
    // the chosen page and not on the dialog being on screen.
    EXPECT_TRUE(text->isVisibleTo(&dlg));
    EXPECT_FALSE(combo->isVisibleTo(&dlg));
    // Changing the tab swaps the page and loads the other block's position, 6 and 3, into the
    // shared X and Y fields.
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(text->isVisibleTo(&dlg));
    EXPECT_TRUE(combo->isVisibleTo(&dlg));
    EXPECT_EQ(EditText(dlg, CZNTFuncDisplayExtDlg::IDC_X), QStringLiteral("6"));
    EXPECT_EQ(EditText(dlg, CZNTFuncDisplayExtDlg::IDC_Y), QStringLiteral("3"));
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(text->isVisibleTo(&dlg));
    EXPECT_EQ(EditText(dlg, CZNTFuncDisplayExtDlg::IDC_TEXT), QStringLiteral("ABCD"));
    // OK after visiting both tabs must not mix them up: the position fields served both blocks,
    // and each has to get its own values back.
    PressOk(dlg);
    EXPECT_EQ(b1->mfC_GetText(), QByteArray("ABCD"));
    EXPECT_EQ(b2->mfui_GetPositionX(), 6u);
    EXPECT_EQ(b2->mfui_GetPositionY(), 3u);
    EXPECT_EQ(b2->mfs_GetWordInput()->mi_SourceType, before.mi_SourceType);
    EXPECT_EQ(b2->mfs_GetWordInput()->mi_SourceNo, before.mi_SourceNo);
    EXPECT_EQ(b2->mfs_GetWordInput()->mi_Value, before.mi_Value);
}

} // namespace displayscreen_checks
