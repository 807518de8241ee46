// The display dialog's value page, driven through a display block's double
// click in the real main window: what feeds the word input decides which
// controls the page offers, and the page's edits reach the block on OK.
#include "editor/editorshell.h"

#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/arith/addition.h"
#include "blocks/display/display.h"
#include "blocks/display/displayblockdialogs.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/rettimer.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/recordbytes.h"
#include "common/userinput.h"
#include "model/comninput.h"
#include "model/dispmanagertable.h"
#include "model/pin.h"
#include "model/services.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::ControlOfId;
using kal::testfakes::PickInList;
using kal::testfakes::TypeOver;

// Fixture for the value page. A test wires a source block to a display block, passes its page
// checks as a callback to `openDialog`, and reads the display block afterwards to see what was
// stored. The numbers handed to ControlOfId, TypeOver and ClickControl are control ids: 8193 is
// the value combo, 8489 the bar check, 8191 the special key check, 8491 to 8493 the bar's minimum,
// maximum and length, 8502 the column.
class ValuePage : public EditorShell {
protected:
    // A display block at `at` fed by `source`'s word output, wired as a hand
    // wires it.
    CZNTFuncDisplay* displayFedBy(CZNTBlockItem* source, QPoint at = QPoint(400, 200))
    {
        auto* display = addBlock<CZNTFuncDisplay>(at);
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value. The test therefore runs on after a miss, and the guard below keeps a negative pin
        // from being dragged.
        const int out = kal::testfakes::PinOfType(source, PIN_WORD_OUT);
        EXPECT_GE(out, 0) << source->IsA();
        if (out >= 0)
            dragWire(source, out, display, 1);
        EXPECT_TRUE(display->mfb_IsWired()) << source->IsA();
        return display;
    }
    // Builds a time switch whose rows differ in time: three rows give 1:01, 2:02 and 3:03. The
    // modulo keeps long lists in range, so the 24th row has hour 0 and minute 24. The rows are set
    // before their values are registered, since registration works on the rows the block holds.
    CZNTFuncRTC* timeSwitch(int rows, QPoint at = QPoint(100, 300))
    {
        auto* rtc = addBlock<CZNTFuncRTC>(at);
        ZNTRtcRows list;
        for (int i = 0; i < rows; ++i) {
            auto row = std::make_unique<CZNTrtcRowInfo>();
            row->m_nWeekDay.fill(1);
            row->m_nHour = (i + 1) % 24;
            row->m_nMinute = (i + 1) % 60;
            list.push_back(std::move(row));
        }
        rtc->mf_SetRows(list);
        rtc->mf_RegisterRowValues();
        return rtc;
    }
    // Takes a slot instead of a position, so a test that needs several inputs must pass a
    // different slot for each.
    CZNTBlockItem* analogInput(const QByteArray& icon, unsigned slot = 1)
    {
        return kal::testfakes::PutInputSignal(*fbd(), slot, icon);
    }
    // The expectations of a test sit inside `act`, so a false result from opening has to fail the
    // test by itself.
    void openDialog(CZNTFuncDisplay* display, std::function<void(QDialog*)> act)
    {
        EXPECT_TRUE(openBlockDialog(display, std::move(act)));
    }
    static QString textOf(QDialog* d, int id) { return ControlOfId<QLineEdit>(*d, id)->text(); }
    // Presses OK through the button's object name. The ASSERT leaves only this helper when the
    // button is absent; the calling test goes on.
    static void ok(QDialog* d)
    {
        auto* b = d->findChild<QAbstractButton*>(QStringLiteral("IDOK"));
        ASSERT_TRUE(b);
        b->click();
    }
    // Opens the combo's list and takes the entry with this text by the keys.
    static void pick(QDialog* d, const QString& entry)
    {
        auto* combo = ControlOfId<QComboBox>(*d, 8193);
        const int i = combo->findText(entry);
        // findText gives -1 for an absent entry, which must not reach PickInList. The entry's text
        // goes into the failure message.
        ASSERT_GE(i, 0) << entry.toStdString();
        PickInList(combo, i);
    }
    static QStringList entries(QDialog* d)
    {
        QStringList list;
        auto* combo = ControlOfId<QComboBox>(*d, 8193);
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }
    // The text the block should hold for a value kind (the word input's `mi_Value`) and a ratio.
    // It is taken from the model's own formatter, so tests compare against that and not against
    // spelled-out patterns.
    static QByteArray pattern(int kind, int ratio)
    {
        return CZNTComnInput().mfC_GetDispFormatStr(kind, ratio, 1).toLatin1();
    }
    // True only when all four radios are enabled; a single disabled one gives false, which is what
    // a 0 in the case table matches.
    static bool radiosEnabled(QDialog* d)
    {
        for (int id : {8197, 8073, 8074, 8075})
            if (!ControlOfId<QWidget>(*d, id)->isEnabled())
                return false;
        return true;
    }
    // As with the radios, all three bar fields must be enabled for true.
    static bool barFieldsEnabled(QDialog* d)
    {
        return ControlOfId<QWidget>(*d, 8491)->isEnabled() && ControlOfId<QWidget>(*d, 8492)->isEnabled()
            && ControlOfId<QWidget>(*d, 8493)->isEnabled();
    }
};

// ---------------------------------------------------------------- enabling

TEST_F(ValuePage, EnablingFollowsTheSourceAndTheFlags)
{
    // Each case has a place of its own on the sheet: source, then display.
    QPoint at;
    // The source makers capture `at` by reference and read it when called, so the loop has to set
    // the position before it calls `source()`.
    auto timer = [&]() -> CZNTBlockItem* { return addBlock<CZNTFuncDelay>(at); };
    auto gain = [&]() -> CZNTBlockItem* { return addBlock<CZNTFuncGain>(at); };
    auto addition = [&]() -> CZNTBlockItem* { return addBlock<CZNTFuncAddition>(at); };
    auto pid = [&]() -> CZNTBlockItem* { return addBlock<CZNTFuncPID>(at); };
    auto rtc = [&]() -> CZNTBlockItem* { return timeSwitch(3, at); };
    unsigned slot = 0;
    // The slot is raised before use, so the two PT100 cases get slots 1 and 2. These inputs do not
    // use `at`; only their display does.
    auto pt100 = [&]() -> CZNTBlockItem* { return analogInput("ANALOG INPUT PT100", ++slot); };
    // `special` and `bar` are the flags put into the block before the dialog opens. The integers
    // are the expected page state: 1 for yes, 0 for no, -1 for not checked.
    struct Case {
        const char* name;
        std::function<CZNTBlockItem*()> source;
        bool special, bar;
        int radios, barCheck, barChecked, barFields, key, keyChecked, protection, combo, picture, setTime;
    };
    // With both flags set, the bar wins and the key shows unchecked. A time switch shows the
    // set-time edit in place of the combo and has radios and bar controls disabled. PT100 has the
    // key check disabled whatever the flags, so its checked state is left out.
    const Case cases[] = {
        {"timer", timer, true, false, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0},
        {"gain, no key", gain, false, false, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0},
        {"addition", addition, true, false, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0},
        {"pid", pid, true, false, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0},
        {"timer, bar", timer, false, true, 0, 1, 1, 1, 1, 0, 0, 1, 1, 0},
        {"gain, bar and key", gain, true, true, 0, 1, 1, 1, 1, 0, -1, 1, 1, 0},
        {"time switch", rtc, true, false, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1},
        {"time switch, no key", rtc, false, false, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {"pt100", pt100, true, false, 0, 1, 0, 0, 0, -1, 0, 1, -1, 0},
        {"pt100, bar", pt100, false, true, 0, 1, 1, 1, 0, -1, 0, 1, -1, 0},
    };
    // These two lists hold for every case. Controls whose visibility depends on the source, the
    // combo 8193 and the set-time pair 8508 and 8510, are in neither and are checked from the
    // table.
    const int textPage[] = {8535, 8247, 8250, 8076, 8077, 8530, 8531, 8533, 8468, 8469, 8498, 8470, 8500, 8504, 8496, 8541};
    const int valuePage[] = {8534, 8191, 8485, 8505, 8489, 8491, 8492, 8493, 8197, 8073, 8074, 8075, 8198, 8503};
    int place = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases to a row: place 0 lies at (150, 60), place 1 at (450, 60), place 2 at (150,
        // 130). The display goes 130 to the right of that, still short of the next column.
        at = QPoint(150 + 300 * (place % 2), 60 + 70 * (place / 2));
        ++place;
        CZNTBlockItem* source = c.source();
        CZNTFuncDisplay* display = displayFedBy(source, at + QPoint(130, 0));
        // Both flags are written even when false, so no case leans on what a freshly wired display
        // starts with.
        display->mfb_SetCheckOption1(c.special);
        display->mfb_SetCheckOption2(c.bar);
        openDialog(display, [&](QDialog* d) {
            for (int id : textPage)
                EXPECT_FALSE(ControlOfId<QWidget>(*d, id)->isVisible()) << "text page " << id;
            for (int id : valuePage)
                EXPECT_TRUE(ControlOfId<QWidget>(*d, id)->isVisible()) << "value page " << id;
            EXPECT_EQ(ControlOfId<QAbstractButton>(*d, 8191)->text(), QString::fromUtf8("Специальная комбинация клавиш"));
            EXPECT_EQ(ControlOfId<QAbstractButton>(*d, 8489)->text(), QString::fromUtf8("Диаграмма"));
            // Skips the check for -1; otherwise compares, with `what` naming the control in the
            // failure message.
            auto expect = [](int want, bool is, const char* what) {
                if (want >= 0) {
                    EXPECT_EQ(bool(want), is) << what;
                }
            };
            expect(c.radios, radiosEnabled(d), "resolution radios enabled");
            expect(c.barCheck, ControlOfId<QWidget>(*d, 8489)->isEnabled(), "bar check enabled");
            expect(c.barChecked, ControlOfId<QCheckBox>(*d, 8489)->isChecked(), "bar checked");
            expect(c.barFields, barFieldsEnabled(d), "bar fields enabled");
            expect(c.key, ControlOfId<QWidget>(*d, 8191)->isEnabled(), "key enabled");
            expect(c.keyChecked, ControlOfId<QCheckBox>(*d, 8191)->isChecked(), "key checked");
            expect(c.protection, ControlOfId<QWidget>(*d, 8505)->isEnabled(), "level enabled");
            expect(c.protection, ControlOfId<QWidget>(*d, 8485)->isEnabled(), "password enabled");
            // A 0 here is met by a combo that is either hidden or disabled; a 1 needs it both
            // visible and enabled.
            expect(c.combo, ControlOfId<QWidget>(*d, 8193)->isVisible() && ControlOfId<QWidget>(*d, 8193)->isEnabled(), "combo");
            expect(c.picture, ControlOfId<QWidget>(*d, 8198)->isEnabled(), "picture enabled");
            expect(c.setTime, ControlOfId<QWidget>(*d, 8510)->isVisible(), "set-time edit shown");
            expect(c.setTime, ControlOfId<QWidget>(*d, 8508)->isVisible() && ControlOfId<QWidget>(*d, 8508)->isEnabled(), "set-time label");
            // The edit's enabled state matters only where the edit is shown, so the cases without
            // a time switch leave it open.
            if (c.setTime == 1) {
                EXPECT_TRUE(ControlOfId<QWidget>(*d, 8510)->isEnabled());
            }
        });
    }
}

// ---------------------------------------------------------------- the combo

TEST_F(ValuePage, BlockSourcesOfferTheirValuesWithTheStoredOneChosen)
{
    auto* gain = addBlock<CZNTFuncGain>(QPoint(100, 300));
    CZNTFuncDisplay* display = displayFedBy(gain);
    QString current;
    int index = -1;
    // Works out from the stored value which entry should be current. It is an ASSERT because
    // `current` would otherwise be compared while still empty.
    ASSERT_TRUE(CZNTComnInput().mf_PrepareComboStrs(TypeCode::Gain, display->mfps_GetWordInput()->mi_Value, 1, current, index));
    openDialog(display, [&](QDialog* d) {
        // List equality includes the order, so the page must offer the names in the model's order.
        EXPECT_EQ(entries(d), CZNTComnInput().mf_GetComboNames(TypeCode::Gain, 1));
        EXPECT_EQ(ControlOfId<QComboBox>(*d, 8193)->currentText(), current);
        EXPECT_FALSE(ControlOfId<QLabel>(*d, 8198)->pixmap().isNull());
    });
}

// A retentive timer's values are named in its display mode: hours and
// minutes, or minutes and seconds.
TEST_F(ValuePage, RetentiveTimerValuesFollowItsDisplayMode)
{
    // The expected names are in alphabetical order because the combo's entries are sorted before
    // the comparison; the order on the page is not tested here.
    const std::pair<int, QStringList> cases[] = {{0, {"CurHour", "CurMinute", "SetHour", "SetMinute"}},
                                                 {1, {"CurMinute", "CurSecond", "SetMinute", "SetSecond"}}};
    for (const auto& shown : cases) {
        const int mode = shown.first;
        const QStringList& names = shown.second;
        SCOPED_TRACE(mode);
        auto* ret = addBlock<CZNTFuncRetTimer>(QPoint(100, 300 + 100 * mode));
        // The mode is set before the dialog opens, as the names on offer depend on it.
        ret->mf_SetTimeUnit(mode);
        CZNTFuncDisplay* display = displayFedBy(ret, QPoint(400, 300 + 100 * mode));
        openDialog(display, [&](QDialog* d) {
            QStringList got = entries(d);
            got.sort();
            EXPECT_EQ(got, names);
        });
    }
}

// The name of the chosen value travels in the block's record.
TEST_F(ValuePage, ChoosingAValueNamesItInTheStoredRecord)
{
    auto* timer = addBlock<CZNTFuncDelay>(QPoint(100, 300));
    CZNTFuncDisplay* display = displayFedBy(timer);
    const QStringList list = CZNTComnInput().mf_GetComboNames(TypeCode::Delay, 1);
    // Two preconditions: the name is on offer, and the record does not hold it yet. Without the
    // second, the final check could pass with no choice made.
    ASSERT_TRUE(list.contains("OffDelay"));
    EXPECT_FALSE(kal::test::store(*display).contains(kal::test::str("OffDelay")));
    openDialog(display, [&](QDialog* d) {
        pick(d, "OffDelay");
        ok(d);
    });
    EXPECT_TRUE(kal::test::store(*display).contains(kal::test::str("OffDelay")));
}

// ---------------------------------------------------------------- loading and storing

TEST_F(ValuePage, OkStoresThePageAndKeepsTheSource)
{
    auto* gain = addBlock<CZNTFuncGain>(QPoint(100, 300));
    CZNTFuncDisplay* display = displayFedBy(gain);
    // A copy, not the pointer, so that later comparisons are against the input as it was before
    // the dialog.
    const _compareInput before = *display->mfps_GetWordInput();
    openDialog(display, [&](QDialog* d) {
        TypeOver(*d, 8502, "3");
        TypeOver(*d, 8503, "2");
        ClickControl(*d, 8073); // 1/10
        TypeOver(*d, 8505, "2");
        ok(d);
    });
    EXPECT_EQ(display->mfui_GetPositionX(), 3u);
    EXPECT_EQ(display->mfui_GetPositionY(), 2u);
    EXPECT_EQ(display->mfui_GetRatio(), 10u);
    EXPECT_EQ(display->mfui_GetSLevel(), 2u);
    EXPECT_TRUE(display->mfb_GetCheckOption1());
    EXPECT_FALSE(display->mfb_GetCheckOption2());
    // The stored text follows the new ratio, while the value kind stays that of the untouched
    // source.
    EXPECT_EQ(display->mfC_GetText(), pattern(before.mi_Value, 10));
    EXPECT_EQ(*display->mfps_GetWordInput(), before);

    // Continues from the block as the first OK left it. The bar check is clicked first because the
    // bar fields are disabled until then, and checking it also clears the special key, as the
    // flags below show. Column 3 plus length 4 stays within the limit of 13.
    openDialog(display, [&](QDialog* d) {
        ClickControl(*d, 8489); // bar graph
        TypeOver(*d, 8491, "-5");
        TypeOver(*d, 8492, "250");
        TypeOver(*d, 8493, "4");
        ok(d);
    });
    EXPECT_TRUE(display->mfb_GetCheckOption2());
    EXPECT_FALSE(display->mfb_GetCheckOption1());
    EXPECT_EQ(display->mfui_GetGminVal(), -5);
    EXPECT_EQ(display->mfui_GetGmaxVal(), 250);
    EXPECT_EQ(display->mfui_GetPositionLG(), 4u);
    EXPECT_EQ(*display->mfps_GetWordInput(), before);
}

// Changes the ratio, the value, the bar check and the bar length, then rejects; all must read as
// before, with ratio and length still at their starting 1.
TEST_F(ValuePage, CancelLeavesTheBlock)
{
    auto* gain = addBlock<CZNTFuncGain>(QPoint(100, 300));
    CZNTFuncDisplay* display = displayFedBy(gain);
    const _compareInput input = *display->mfps_GetWordInput();
    const QByteArray text = display->mfC_GetText();
    openDialog(display, [&](QDialog* d) {
        ClickControl(*d, 8074);
        const QStringList list = entries(d);
        // Picks an entry other than the current one, so that there is a real change for Cancel to
        // drop.
        pick(d, list.last() == ControlOfId<QComboBox>(*d, 8193)->currentText() ? list.first() : list.last());
        ClickControl(*d, 8489);
        TypeOver(*d, 8493, "3");
        d->reject();
    });
    EXPECT_EQ(*display->mfps_GetWordInput(), input);
    EXPECT_EQ(display->mfC_GetText(), text);
    EXPECT_EQ(display->mfui_GetRatio(), 1u);
    EXPECT_FALSE(display->mfb_GetCheckOption2());
    EXPECT_EQ(display->mfui_GetPositionLG(), 1u);
}

// ---------------------------------------------------------------- bar graph

TEST_F(ValuePage, BarValuesRefuseOutOfRangeAndOverlongBars)
{
    auto* gain = addBlock<CZNTFuncGain>(QPoint(100, 300));
    CZNTFuncDisplay* display = displayFedBy(gain);
    // The page opens with the bar already on, so its fields can be typed into at once.
    display->mfb_SetCheckOption1(false);
    display->mfb_SetCheckOption2(true);
    display->mfui_SetPositionX(5);
    openDialog(display, [&](QDialog* d) {
        TypeOver(*d, 8491, "99999"); // the fifth digit leaves the range
        EXPECT_EQ(textOf(d, 8491), "9999");
        TypeOver(*d, 8492, "-5");
        EXPECT_EQ(textOf(d, 8492), "-5");
        // Clears earlier messages so that the list below holds only what the overlong bar raises.
        messages.clear();
        TypeOver(*d, 8493, "12"); // 5 + 12 > 13
        EXPECT_EQ(shownIds(), std::vector<unsigned>{61541});
        // The length is cut to what the row still has room for: 13 - 5 = 8.
        EXPECT_EQ(textOf(d, 8493), "8");
        ok(d);
    });
    // Minimum and maximum are stored as typed, each checked for its own range, even with the
    // minimum above the maximum.
    EXPECT_EQ(display->mfui_GetGminVal(), 9999);
    EXPECT_EQ(display->mfui_GetGmaxVal(), -5);
    EXPECT_EQ(display->mfui_GetPositionLG(), 8u);
}

// A value that takes the bar's place, the bar unchecked or given up for
// the special key, starts far enough left to end on its row.
TEST_F(ValuePage, AValueInThePlaceOfTheBarEndsOnItsRow)
{
    const int clicked[] = {8489, 8191}; // bar graph unchecked; special key checked
    int place = 0;
    for (int id : clicked) {
        SCOPED_TRACE(id);
        const QPoint at(100, 80 + 120 * place++);
        auto* gain = addBlock<CZNTFuncGain>(at);
        CZNTFuncDisplay* display = displayFedBy(gain, at + QPoint(200, 0));
        display->mfb_SetCheckOption1(false);
        display->mfb_SetCheckOption2(true);
        display->mfui_SetRatio(10);
        // At column 10 a bar of length 2 fits, since 10 + 2 is within 13, so the shift seen later
        // comes from the value text alone.
        display->mfui_SetPositionX(10);
        display->mfui_SetPositionLG(2);
        const QByteArray value = pattern(display->mfps_GetWordInput()->mi_Value, 10);
        // A text of 3 would end exactly at 13 and need no shift; 4 is the shortest that forces
        // one.
        ASSERT_GE(value.size(), 4) << "the value must run past the row's end at column 10";
        // The rightmost column from which the text still fits: a text of 4 starts at 9, one of 5
        // at 8.
        const unsigned x = unsigned(13 - value.size());
        openDialog(display, [&](QDialog* d) {
            ClickControl(*d, id);
            // The column field changes right on the click, before OK; the block is checked after
            // it.
            EXPECT_EQ(textOf(d, 8502), QString::number(x));
            ok(d);
        });
        EXPECT_FALSE(display->mfb_GetCheckOption2());
        EXPECT_EQ(display->mfC_GetText(), value);
        EXPECT_EQ(display->mfui_GetPositionX(), x);
    }
}

// ---------------------------------------------------------------- control-display items

TEST_F(ValuePage, ScreenItemWhoseSourceIsGoneWarns)
{
    // This display belongs to a control-display window instead of the sheet, and is numbered 5;
    // the table cell below refers to it by that number.
    auto* item = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDisplay(QPoint(0, 0), 5, fbd(), 1), 5,
                                          CZNTFuncDisplay::kDispManagerWndId);
    item->mf_SetConDetailsofDP('B', 77, 7, 1); // no block 77
    ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    // The rows must exist before row 0 is filled in. One used row with one cell is enough to lead
    // to the item.
    table.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
    table.mi_RowCount = 1;
    table.mC_Rows[0].mi_Used = 1;
    table.mC_Rows[0].mi_CDPNum = 1;
    table.mC_Rows[0].mC_Cells[0] = {1, 5, 0};
    messages.clear();
    bool ran = false;
    // The handler is set before the edit call that brings up the dialog. `ran` proves that the
    // dialog still opens: the lost source brings a warning but does not block editing.
    whenDialog([&](QDialog* d) {
        ran = true;
        d->reject();
    });
    fbd()->mfr_Services().mp_DisplayDialogs->mfb_EditScreenItem(fbd(), 0, 1, "B01");
    EXPECT_TRUE(ran);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13180});
}

} // namespace
