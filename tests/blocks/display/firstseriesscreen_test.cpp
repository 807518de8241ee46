// The display block's dialog of the first series in the real main window:
// opened by a double click on the block, driven with the mouse and the keys.
#include "appstate/zntapp.h"
#include "blocks/analog/gain.h"
#include "blocks/display/display.h"
#include "blocks/display/displaydlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/flicker.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "editor/editorshell.h"
#include "model/comninput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using namespace kal::testfakes;

// Sets up display blocks on the first series' sheet and drives their dialog. A test places blocks
// with put() or display(), joins them with trigger() and feed(), then hands edit() a script that
// works on the open dialog. What the blocks hold is checked after edit() returns, when OK or
// Cancel has taken effect.
class FirstSeriesScreen : public EditorShellOfType<0> {
protected:
    void TearDown() override
    {
        EditorShellOfType::TearDown();
        // The flag belongs to the application object and not to the fixture, so it is cleared here
        // lest it carry over into the next test.
        theApp().mb_SimulationRunning = 0;
    }

    // Adds the block under `number` and returns the same pointer, so a call can be nested. Pins
    // are created only if the block still has none after being added, which avoids a second set.
    template <class Block>
    Block* put(Block* block, unsigned number)
    {
        AddBlock(*fbd(), block, number);
        if (block->mfi_GetNoOfPins() == 0)
            block->mf_CreatePins();
        return block;
    }
    // Block places on the main sheet, apart enough for a double click.
    static QPoint place(int i) { return QPoint(200 + 110 * (i % 6), 150 + 150 * (i / 6)); }
    // `at` is an index for place(), not a coordinate. The block's number goes both to the
    // constructor and to put(), and the two must agree. Column and row count from 1.
    CZNTFuncDisplay* display(unsigned number, int at, const QByteArray& text = {}, unsigned x = 1, unsigned y = 1)
    {
        auto* d = put(new CZNTFuncDisplay(place(at), number, fbd()), number);
        d->mfC_SetText(text);
        d->mfui_SetPositionX(x);
        d->mfui_SetPositionY(y);
        return d;
    }
    // Wires the source's pin of type 0 to pin 0 of the display. Displays wired to one trigger are
    // edited together as tabs of one dialog.
    void trigger(CZNTBlockItem* by, CZNTFuncDisplay* d) { AddWire(*fbd(), by, PinOfType(by, 0), d, 0); }
    // The source's value reaches the display's word input, as drawing the wire does.
    void feed(CZNTBlockItem* source, CZNTFuncDisplay* d, int pin = -1)
    {
        // A negative `pin` means the source's pin of type 1 is looked up; otherwise `pin` is the
        // index itself. The wire has to be there before the display is told that its pin 1 is
        // connected.
        AddWire(*fbd(), source, pin < 0 ? PinOfType(source, 1) : pin, d, 1);
        d->mf_WireConnected(1);
    }
    // Double-clicks the block and runs `act` in the dialog it opens; a dialog
    // left open is cancelled. FALSE when no dialog opened.
    bool edit(CZNTBlockItem* block, std::function<void(QDialog&)> act)
    {
        bool opened = false;
        // The handler is set before the double click because the dialog runs inside doubleClick().
        // That is also why it can capture the locals by reference and why `opened` is final on
        // return.
        whenDialog([&](QDialog* d) {
            opened = true;
            act(*d);
            // A script that pressed OK or Cancel with success has already hidden the dialog, and
            // only one still showing is rejected. A refused OK thus ends here as a cancel.
            if (d->isVisible())
                d->reject();
        });
        doubleClick(block);
        return opened;
    }

    // Finds nothing when the control is missing or is not a line edit, so the result doubles as a
    // check of the control's kind.
    static QLineEdit* line(QDialog& d, int id) { return d.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id)); }
    static QAbstractButton* button(QDialog& d, int id)
    {
        return d.findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id));
    }
    static CZNTLcdGrid* grid(QDialog& d) { return d.findChild<CZNTLcdGrid*>(QStringLiteral("IDC_8196")); }
    // Reads one row of the preview back as text, over the 10 columns of this series. Row and
    // column count from 0 here, unlike the blocks' positions.
    static QString row(QDialog& d, int r)
    {
        QString s;
        for (int c = 0; c < 10; ++c)
            s += grid(d)->mfC_Cell(r, c).ch;
        return s;
    }
    // Red characters mark the block whose tab is open.
    static bool red(QDialog& d, int r, int c) { return grid(d)->mfC_Cell(r, c).fore == QColor(255, 0, 0); }
    static void ok(QDialog& d) { d.findChild<QAbstractButton*>(QStringLiteral("IDOK"))->click(); }
    static void cancel(QDialog& d) { d.findChild<QAbstractButton*>(QStringLiteral("IDCANCEL"))->click(); }
    static QTabBar* tabs(QDialog& d) { return d.findChild<QTabBar*>(QStringLiteral("IDC_8249")); }
    // Expected patterns come from the same formatter the blocks' values belong to, so the tests
    // hold no pattern spelled out by hand.
    static QString pattern(int kind, unsigned ratio) { return CZNTComnInput().mfC_GetDispFormatStr(kind, int(ratio), 0); }
};

// ------------------------------------------------------------ opening

TEST_F(FirstSeriesScreen, DoubleClickOpensTheDialogWithItsControls)
{
    auto* d = display(1, 0, "HI");
    const bool opened = edit(d, [](QDialog& dlg) {
        EXPECT_EQ(dlg.objectName(), QStringLiteral("IDD_1277"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Отобразить"));
        auto* typed = dynamic_cast<CZNTFuncDisplayDlg*>(&dlg);
        // An ASSERT inside the script leaves only the script, not the test. edit() then still
        // closes the dialog.
        ASSERT_TRUE(typed);
        EXPECT_EQ(typed->IsA(), 815u);
        ASSERT_TRUE(grid(dlg));
        EXPECT_EQ(grid(dlg)->mfi_GetColumns(), 10);
        const std::pair<int, const char*> captions[] = {
            {8247, "Строка"}, {8076, "Дата"}, {8077, "Время"}, {8191, "Специальная комбинация клавиш"},
            {8197, "1/1"}, {8073, "1/10"}, {8074, "1/100"}, {8075, "1/1000"},
            {8026, "Отобразить комментарий"}, {8028, "Отобразить номер сигнала"}, {8130, "Справка"}};
        for (const auto& [id, caption] : captions) {
            auto* b = button(dlg, id);
            EXPECT_TRUE(b) << id;
            // A missing button has been reported by the line above; skipping it avoids a null
            // pointer and lets the remaining captions be checked.
            if (!b)
                continue;
            EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << id;
            if (id == 8130) {
                // The help context is the dialog's own number, 1277 as in its object name, on top
                // of 0x20000.
                EXPECT_EQ(b->property("helpContext").toInt(), 0x20000 + 1277);
            }
        }
        ASSERT_TRUE(button(dlg, 8030));
        EXPECT_TRUE(button(dlg, 8030)->text().startsWith(QStringLiteral("Отобразить информацию")));
        EXPECT_EQ(dlg.findChild<QAbstractButton*>("IDOK")->text(), QStringLiteral("OK"));
        EXPECT_EQ(dlg.findChild<QAbstractButton*>("IDCANCEL")->text(), QStringLiteral("Отменить"));
        for (int id : {8190, 8080, 8250, 8025})
            EXPECT_TRUE(line(dlg, id)) << id;
        EXPECT_TRUE(dlg.findChild<QComboBox*>("IDC_8193"));
        EXPECT_TRUE(dlg.findChild<QLabel*>("IDC_8198"));
        EXPECT_TRUE(dlg.findChild<QLabel*>("IDC_8264"));
        EXPECT_EQ(line(dlg, 8250)->maxLength(), 63);
        EXPECT_EQ(line(dlg, 8025)->maxLength(), 256);
    });
    // Checked outside the script: if no dialog opened, none of the expectations above would have
    // run and the test would pass in silence.
    EXPECT_TRUE(opened);
}

// ------------------------------------------------------------ controls by source and mode

TEST_F(FirstSeriesScreen, ControlsFollowTheSourceAndTheMode)
{
    // One case and the controls expected to be enabled in it. `ratio` stands for all four ratio
    // buttons, `combo` for the value list and its picture, and `modes` for the string, date and
    // time buttons.
    struct Row {
        const char* name;
        int source; // 0 none, 1 delay, 2 analog signal, 3 gain, 4 user function
        unsigned mode;
        bool x, y, text, key, ratio, combo, modes;
    };
    // A wired timer, analog signal or gain locks the mode buttons and opens the value list. A user
    // function is wired too, yet its controls stay as they are for plain text. The ratio is open
    // for the gain alone, and the column is closed only for a date.
    const Row rows[] = {
        {"no source, text", 0, 0, true, true, true, false, false, false, true},
        {"no source, date", 0, 1, false, true, false, true, false, false, true},
        {"no source, time", 0, 2, true, true, false, true, false, false, true},
        {"timer", 1, 0, true, true, false, true, false, true, false},
        {"analog signal", 2, 0, true, true, false, false, false, true, false},
        {"gain", 3, 0, true, true, false, true, true, true, false},
        {"user function", 4, 0, true, true, true, false, false, false, true},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // n runs from 1 to 7. The offsets keep the cases apart: displays take places 1 to 7,
        // sources from 21 and triggers from 31, with block numbers from 41 for sources and from 61
        // for triggers.
        ++n;
        auto* d = display(unsigned(n), n);
        CZNTBlockItem* source = nullptr;
        if (r.source == 1)
            source = put(new CZNTFuncDelay(place(n + 20), unsigned(40 + n), fbd()), unsigned(40 + n));
        else if (r.source == 2)
            source = PutInputSignal(*fbd(), 1, "ANALOG INPUT DC");
        else if (r.source == 3)
            source = put(new CZNTFuncGain(place(n + 20), unsigned(40 + n), fbd()), unsigned(40 + n));
        else if (r.source == 4)
            source = AddUserFunction(*fbd(), place(n + 20));
        // The input signal is wired from its pin 0 by index; the other sources have their pin
        // looked up by type.
        if (source)
            feed(source, d, r.source == 2 ? 0 : -1);
        d->mfui_SetTextDateTimeOpt(r.mode);
        // Each case on its own screen: no trigger is shared by two rows.
        trigger(put(new CZNTFuncDelay(place(n + 30), unsigned(60 + n), fbd()), unsigned(60 + n)), d);

        const bool opened = edit(d, [&](QDialog& dlg) {
            EXPECT_EQ(line(dlg, 8190)->isEnabled(), r.x);
            EXPECT_EQ(line(dlg, 8080)->isEnabled(), r.y);
            EXPECT_EQ(line(dlg, 8250)->isEnabled(), r.text);
            EXPECT_EQ(button(dlg, 8191)->isEnabled(), r.key);
            for (int id : {8197, 8073, 8074, 8075})
                EXPECT_EQ(button(dlg, id)->isEnabled(), r.ratio) << id;
            auto* combo = dlg.findChild<QComboBox*>("IDC_8193");
            auto* picture = dlg.findChild<QLabel*>("IDC_8198");
            ASSERT_TRUE(combo);
            ASSERT_TRUE(picture);
            EXPECT_EQ(combo->isEnabled(), r.combo);
            EXPECT_EQ(picture->isEnabled(), r.combo);
            for (int id : {8247, 8076, 8077})
                EXPECT_EQ(button(dlg, id)->isEnabled(), r.modes) << id;
            // The mode's button stays checked even where the source has disabled all three, as for
            // the timer.
            EXPECT_TRUE(button(dlg, r.mode == 0 ? 8247 : r.mode == 1 ? 8076 : 8077)->isChecked());
            // Without a choice of values the list is empty, but the picture still holds a 32 by 32
            // image rather than none.
            if (!r.combo) {
                EXPECT_EQ(combo->count(), 0);
                EXPECT_EQ(picture->pixmap().size(), QSize(32, 32));
            } else {
                // `source` cannot be null here, since each case with `combo` set has a source.
                const int type = int(source->IsA());
                EXPECT_EQ(combo->count(), CZNTComnInput().mf_GetComboNames(type, 0).size());
                QString name;
                int index = -1;
                // Fills in the name and index that belong to the value stored in the block; the
                // list must open on that entry.
                CZNTComnInput().mf_PrepareComboStrs(type, d->mfps_GetWordInput()->mi_Value, 0, name, index);
                EXPECT_EQ(combo->currentText(), name);
                EXPECT_FALSE(picture->pixmap().isNull());
            }
        });
        EXPECT_TRUE(opened);
    }
}

// A flicker timer's value shows its pattern however the block's text was left.
TEST_F(FirstSeriesScreen, AFlickerValueShowsItsPattern)
{
    auto* d = display(1, 0);
    auto* flicker = put(new CZNTFuncFlicker(place(3), 9, fbd()), 9);
    feed(flicker, d);
    // Set after feed(), so that wiring cannot replace it: the block now holds a text that does not
    // fit its source.
    d->mfC_SetText("Q");
    const QString expected = pattern(d->mfps_GetWordInput()->mi_Value, d->mfui_GetRatio());
    // An empty pattern would make the comparison below hold for any row.
    ASSERT_FALSE(expected.isEmpty());
    edit(d, [&](QDialog& dlg) { EXPECT_EQ(row(dlg, 0).left(expected.size()), expected); });
}

// ------------------------------------------------------------ position

// An emptied position edit is left alone, a wrong one is put back as it was,
// and OK refuses an empty one without touching the block.
TEST_F(FirstSeriesScreen, AnEmptiedOrWrongPositionIsNotTaken)
{
    // Column 3 and row 2 differ from the lowest position 1, so a value put back can be told from a
    // default.
    auto* d = display(1, 0, "AB", 3, 2);
    edit(d, [&](QDialog& dlg) {
        auto* y = line(dlg, 8080);
        y->selectAll();
        y->del();
        EXPECT_EQ(y->text(), QString()) << "an emptied edit is left alone";
        // The edit is empty at this point, so the 2 that returns is the last accepted row and not
        // something left in the edit.
        QTest::keyClicks(y, QStringLiteral("5"));
        EXPECT_EQ(y->text(), QStringLiteral("2")) << "a row past the screen is put back";
        auto* x = line(dlg, 8190);
        x->selectAll();
        x->del();
        // Typed key by key: "1" is taken, "11" is past the screen and "1" comes back.
        QTest::keyClicks(x, QStringLiteral("11"));
        EXPECT_EQ(x->text(), QStringLiteral("1"));
        // An emptied edit at OK: the dialog stays open with a message.
        y->selectAll();
        y->del();
        // Drops any message from the typing above, so that one found below was raised by OK.
        messages.clear();
        ok(dlg);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(messages.ids().isEmpty());
        cancel(dlg);
    });
    // The dialog had accepted column 1, but Cancel leaves the block where it was.
    EXPECT_EQ(d->mfui_GetPositionX(), 3u);
    EXPECT_EQ(d->mfui_GetPositionY(), 2u);
}

// OK reads the column before the row: with both emptied the column's
// message comes and the column takes the focus. An emptied edit holds no
// number; a column typed past the screen is put back as it is typed.
TEST_F(FirstSeriesScreen, OkChecksTheColumnBeforeTheRow)
{
    // `emptied` lists the edits cleared before OK, and `focused` the one that must hold the focus
    // afterwards.
    struct Case {
        std::vector<int> emptied;
        int focused;
    } cases[] = {{{8190, 8080}, 8190}, {{8080}, 8080}, {{8190}, 8190}};
    auto* d = display(4, 0, "AB", 3, 2);
    // One block serves all three cases: each OK is refused and edit() cancels the dialog, so the
    // next pass opens at column 3 and row 2 again.
    for (const Case& c : cases) {
        edit(d, [&](QDialog& dlg) {
            for (int id : c.emptied) {
                line(dlg, id)->selectAll();
                line(dlg, id)->del();
            }
            messages.clear();
            QTest::mouseClick(dlg.findChild<QAbstractButton*>(QStringLiteral("IDOK")), Qt::LeftButton);
            EXPECT_TRUE(dlg.isVisible());
            // The message is the same for the column and the row, so only the focus below tells
            // which of them was checked first.
            EXPECT_EQ(messages.ids(), QList<unsigned>{61990}) << c.focused;
            EXPECT_EQ(dlg.focusWidget(), line(dlg, c.focused));
        });
    }
    EXPECT_EQ(d->mfui_GetPositionX(), 3u);
}

// A position emptied on one tab and left by picking another stays as the
// block had it; OK on the other tab writes the whole group.
TEST_F(FirstSeriesScreen, AnEmptiedPositionLeftByATabChangeIsNotTaken)
{
    // With no trigger on either, both blocks belong to one screen: the first is tab 0 and the
    // second tab 1.
    auto* a = display(2, 0, "AB", 3, 2);
    auto* b = display(3, 1, "CD", 1, 4);
    edit(a, [&](QDialog& dlg) {
        for (int id : {8080, 8190}) {
            line(dlg, id)->selectAll();
            line(dlg, id)->del();
        }
        ClickTab(tabs(dlg), 1);
        // OK goes through because the open tab's edits are filled; emptied edits on the open tab
        // would have kept the dialog up.
        ok(dlg);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(a->mfui_GetPositionX(), 3u);
    EXPECT_EQ(a->mfui_GetPositionY(), 2u);
    EXPECT_EQ(b->mfui_GetPositionY(), 4u);
}

// ------------------------------------------------------------ ratio and value

TEST_F(FirstSeriesScreen, RatioAndValueChoicesSetThePatternAndFitX)
{
    auto* d = display(1, 0);
    auto* gain = put(new CZNTFuncGain(place(3), 7, fbd()), 7);
    feed(gain, d);
    // Near the right edge, where a pattern of more than two characters no longer fits and has to
    // move left.
    d->mfui_SetPositionX(9);
    // A copy, not a reference, since OK may change the block's own input.
    const _compareInput before = *d->mfps_GetWordInput();
    const QString p100 = pattern(before.mi_Value, 100);
    edit(d, [&](QDialog& dlg) {
        ClickControl(dlg, 8074);
        // With 10 columns, a pattern of n characters can start no later than column 11 - n: seven
        // characters would move the block from 9 to 4. A shorter one that fits stays at 9.
        EXPECT_EQ(line(dlg, 8190)->text().toInt(), std::min(9, 11 - int(p100.size())));
        ok(dlg);
    });
    EXPECT_EQ(d->mfui_GetRatio(), 100u);
    EXPECT_EQ(d->mfC_GetText(), p100.toLatin1());
    // Choosing a ratio must not lose the source that the value is read from.
    EXPECT_EQ(d->mfps_GetWordInput()->mi_SourceType, before.mi_SourceType);
    EXPECT_EQ(d->mfps_GetWordInput()->mi_SourceNo, before.mi_SourceNo);

    auto* v = display(2, 1);
    feed(put(new CZNTFuncDelay(place(4), 8, fbd()), 8), v);
    // Its own trigger sets this display on a screen apart from the first one, so the dialog opens
    // with it alone.
    trigger(put(new CZNTFuncDelay(place(5), 10, fbd()), 10), v);
    int kind = v->mfps_GetWordInput()->mi_Value;
    int chosen = -1;
    edit(v, [&](QDialog& dlg) {
        auto* combo = dlg.findChild<QComboBox*>("IDC_8193");
        // The Down key needs a second entry to move to.
        ASSERT_GE(combo->count(), 2);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        chosen = combo->currentIndex();
        ok(dlg);
    });
    // Turns the chosen list index into a value and writes it into `kind`, which gives the value
    // the dialog should have stored.
    CZNTComnInput().mf_LoadValue(kind, 304, chosen, 0);
    EXPECT_EQ(v->mfps_GetWordInput()->mi_Value, kind);
    EXPECT_EQ(v->mfC_GetText(), pattern(kind, 1).toLatin1());
}

// A value chosen while the column edit is empty is placed from the column the
// block has, and the edit shows where it went.
TEST_F(FirstSeriesScreen, AValueChosenWithAnEmptiedColumnStartsFromTheBlocksColumn)
{
    auto* v = display(2, 1);
    feed(put(new CZNTFuncDelay(place(4), 8, fbd()), 8), v);
    // Set after wiring, so this is the column that the dialog falls back on when the edit is
    // empty.
    v->mfui_SetPositionX(9);
    int kind = v->mfps_GetWordInput()->mi_Value;
    int chosen = -1;
    edit(v, [&](QDialog& dlg) {
        line(dlg, 8190)->selectAll();
        line(dlg, 8190)->del();
        auto* combo = dlg.findChild<QComboBox*>("IDC_8193");
        ASSERT_GE(combo->count(), 2);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        chosen = combo->currentIndex();
        // `kind` is captured by reference, so the new value is also the one used for the check
        // after the dialog closes.
        CZNTComnInput().mf_LoadValue(kind, 304, chosen, 0);
        // The column is counted from the block's 9, not from 1 or from the empty edit, and then
        // held to 11 less the pattern's size.
        const int x = std::min(9, 11 - int(pattern(kind, 1).size()));
        EXPECT_EQ(line(dlg, 8190)->text(), QString::number(x));
        ok(dlg);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_EQ(v->mfui_GetPositionX(), unsigned(std::min(9, 11 - int(pattern(kind, 1).size()))));
}

// ------------------------------------------------------------ tabs, OK, Cancel

TEST_F(FirstSeriesScreen, TabsKeepTheirEditsAndOkWritesTheWholeGroup)
{
    // The shared trigger makes the three displays tabs 0, 1 and 2 of one dialog, whichever of them
    // is double-clicked.
    auto* t = put(new CZNTFuncDelay(place(10), 20, fbd()), 20);
    auto* a = display(2, 0, "AAA", 1, 1);
    // Ten characters from column 5 are more than the six cells left on the row, which would show
    // if a tab change or OK cut the text to fit.
    auto* b = display(3, 1, "BBBBBBBBBB", 5, 4);
    auto* c = display(5, 2, "CCC", 1, 2);
    for (auto* d : {a, b, c})
        trigger(t, d);
    // Remembered to show that neither Cancel nor OK drops or replaces the trigger's wire.
    const int wire = c->mfpC_GetPinObj(0)->mfi_GetWireId();
    ASSERT_GE(wire, 0);
    // The same edits are run twice, first with Cancel and then with OK. The dialog opens on the
    // double-clicked block, tab 2, so "DDD" goes to that one and the later edits to tab 0.
    const auto script = [&](QDialog& dlg) {
        TypeInto(dlg, 8250, QStringLiteral("DDD"));
        ClickTab(tabs(dlg), 0);
        EXPECT_EQ(line(dlg, 8250)->text(), QStringLiteral("AAA"));
        EXPECT_TRUE(red(dlg, 0, 0));
        TypeInto(dlg, 8190, QStringLiteral("3"));
        TypeInto(dlg, 8025, QStringLiteral("first"));
        ClickTab(tabs(dlg), 1);
        EXPECT_EQ(line(dlg, 8250)->text(), QStringLiteral("BBBBBBBBBB")) << "not cut on a tab change";
        ClickTab(tabs(dlg), 2);
        EXPECT_EQ(line(dlg, 8250)->text(), QStringLiteral("DDD"));
        // Coming back shows that the column typed earlier was kept by the tab, though no block has
        // been written yet.
        ClickTab(tabs(dlg), 0);
        EXPECT_EQ(line(dlg, 8190)->text(), QStringLiteral("3"));
    };
    edit(c, [&](QDialog& dlg) {
        script(dlg);
        cancel(dlg);
    });
    EXPECT_EQ(c->mfC_GetText(), QByteArray("CCC"));
    EXPECT_EQ(a->mfui_GetPositionX(), 1u);
    EXPECT_EQ(a->mfC_GetComment(), QByteArray());
    // Placing and wiring the blocks through the helpers leaves this flag clear, so its being set
    // after OK further down is the dialog's doing.
    EXPECT_FALSE(fbd()->IsModified());
    EXPECT_EQ(c->mfpC_GetPinObj(0)->mfi_GetWireId(), wire);
    EXPECT_TRUE(fbd()->mfpC_GetConnectObj(wire));

    // Emptied first, so that a memory text found afterwards was put there by OK.
    shell.mfpC_MainFrame()->mf_SetMemoryPaneText(QString());
    edit(c, [&](QDialog& dlg) {
        script(dlg);
        ok(dlg);
    });
    EXPECT_EQ(c->mfC_GetText(), QByteArray("DDD"));
    // OK refreshes the text prepared for the monitor as well as the block's own text.
    EXPECT_TRUE(c->mfC_GetMonitorText().contains("DDD"));
    EXPECT_EQ(a->mfui_GetPositionX(), 3u);
    EXPECT_EQ(a->mfC_GetComment(), QByteArray("first"));
    EXPECT_EQ(b->mfC_GetText(), QByteArray("BBBBBBBBBB"));
    EXPECT_TRUE(fbd()->IsModified());
    EXPECT_EQ(c->mfpC_GetPinObj(0)->mfi_GetWireId(), wire);
    EXPECT_TRUE(fbd()->mfpC_GetConnectObj(wire));
    bool memoryShown = false;
    // The search goes over all labels of the status bar, so it does not depend on which pane shows
    // the memory used.
    for (auto* label : shell.mfpC_MainFrame()->statusBar()->findChildren<QLabel*>())
        memoryShown = memoryShown || label->text().contains(QStringLiteral("использовано"));
    EXPECT_TRUE(memoryShown);
}

TEST_F(FirstSeriesScreen, EachTabShowsAndKeepsItsOwnDisplayOptions)
{
    auto* a = display(2, 0, "AAA", 1, 1);
    auto* b = display(3, 1, "BBB", 1, 2);
    // The two blocks hold opposite settings, so a box carried over from the tab left behind would
    // show at once.
    a->mf_SetCommentInfo("a", 1, 1, 1);
    b->mf_SetCommentInfo("b", 0, 0, 0);
    edit(a, [&](QDialog& dlg) {
        ClickTab(tabs(dlg), 1);
        for (int id : {8026, 8028, 8030})
            EXPECT_FALSE(button(dlg, id)->isChecked()) << id;
        ClickTab(tabs(dlg), 0);
        for (int id : {8026, 8028, 8030})
            EXPECT_TRUE(button(dlg, id)->isChecked()) << id;
        // Nothing was clicked but the tabs, so OK must write back to each block just what it had.
        ok(dlg);
    });
    EXPECT_EQ(std::tuple(a->mfb_GetCmntDspFlag(), a->mfb_GetSigNumDspFlag(), a->mfb_GetMntrInfoDspFlag()),
              std::tuple(1, 1, 1));
    EXPECT_EQ(std::tuple(b->mfb_GetCmntDspFlag(), b->mfb_GetSigNumDspFlag(), b->mfb_GetMntrInfoDspFlag()),
              std::tuple(0, 0, 0));
}

} // namespace
