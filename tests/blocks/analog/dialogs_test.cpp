// The analog blocks as a person meets them: placed from the palette onto the
// sheet of the real window, wired with the mouse, double-clicked, their
// dialogs filled in, confirmed or cancelled, and the program saved and read
// again.
#include "appstate/commandids.h"
#include "blocks/logic/logicfakes.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/savereopen.h"
#include "common/testrunstate.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "editor/editorshell.h"

#include "blocks/analog/analogdialog.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "editor/zntview.h"
#include "model/fbdbaserect.h"
#include "model/messages.h"
#include "model/onlineservices.h"
#include "model/pin.h"
#include "model/sig.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <map>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::TypeInto;

// Fixture for tests that need the whole editor. A test places blocks with place(), joins them with
// wire(), sets run.always to the script that is to act on a dialog, and then double-clicks or
// sends a command. The script has ended the dialog by the time that call returns, so the checks
// after it read the block, the collected messages and the list of opened dialogs.
class AnalogDialogs : public EditorShell {
protected:
    void SetUp() override
    {
        // The base class must build the shell first, since sheet() belongs to it. The sheet is
        // then enlarged to give the grid laid out by place() room for several rows.
        EditorShell::SetUp();
        sheet()->mf_EnlargeBaseRect(1800, 1200);
    }
    CZNTBlockItem* place(int paletteId)
    {
        // Each block gets its own slot so that no two icons overlap and a click hits the intended
        // one. Slots run five to a row, 90 apart across and 100 down. The seventh block has slot
        // 6, which is column 1 and row 1, so it lands at left + 170, top + 160.
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        const int before = fbd()->mf_GetBlockItemsMap()->GetCount();
        const int slot = placed++;
        CZNTBlockItem* block = placeFromPalette(paletteId, {base.left + 80 + (slot % 5) * 90, base.top + 60 + (slot / 5) * 100});
        // Exactly one more item in the map shows that the palette click added a block. It is an
        // EXPECT, so the function still returns what it got, and callers check that pointer for
        // null themselves.
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), before + 1) << paletteId;
        return block;
    }
    // A drag with the wire tool from an output pin to an input pin.
    void wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        // The tool is chosen only if it is not current already, because the same command is sent
        // again after the drag to leave it.
        if (editState().mfe_Tool() != ZNTEditTool::Wire)
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
        // The drag starts 4 to the right of the output pin and ends 2 to the left of the input
        // pin, so both ends lie just outside the blocks, where a wire would run.
        drag(from->mfC_GetPinPosition(fromPin) + QPoint(4, 0), to->mfC_GetPinPosition(toPin) + QPoint(-2, 0));
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    }
    // Block pointers taken earlier belong to the document that is closed here and must not be used
    // afterwards. The block is therefore looked up again by its device number. The result is null
    // if the number is missing or the block read is not a T, so callers assert on it.
    template <class T>
    T* saveAndReopen(unsigned number)
    {
        const QString path = home.path() + "/analog.kal";
        EXPECT_TRUE(SaveCloseAndReopen(shell, path));
        return dynamic_cast<T*>(fbd()->mfpC_GetBlockItem('B', number));
    }

    // run.always stays set until it is replaced, and it is called for every dialog that opens,
    // nested ones included. Scripts often capture locals by reference, so set a new one before
    // opening a dialog once those locals have gone.
    kal::testfakes::ScriptedDialogs run;
    int placed = 0;
    // A reference to the list inside run, so it grows as dialogs open and needs no refreshing. Its
    // last entry is the dialog opened most recently.
    const QStringList& opened = run.opened;
};

// Returns a copy, which lets a test keep it as a snapshot and compare it after a dialog. The cast
// is unchecked: the block must be an analog block.
std::vector<qint32> ownParams(CZNTBlockItem* block)
{
    return static_cast<CZNTAnalogBlock*>(block)->mfC_GetOwnParams();
}

// Reads the constant in an input's record, which is kept apart from the own parameters. Inputs
// count from 1, and the cast is as unchecked as the one above.
qint32 thirdField(CZNTBlockItem* block, int n)
{
    return static_cast<CZNTAnalogBlock*>(block)->mfs_GetInput(n)->mi_Value;
}

} // namespace

TEST_F(AnalogDialogs, EachBlockOpensItsDialogByDoubleClickAndKeepsTheEntriesThroughSaving)
{
    // read packs two stored values into one number so that a single comparison covers both. For
    // the compare block, input A = -12 and operator 5 give -12 * 10 + 5 = -115. For 20316, -5 and
    // 7 give -5 * 1000 + 7 = -4993. The factor has to exceed the second value, or different pairs
    // could give the same number.
    struct Case {
        int paletteId;
        const char* dialog;
        std::function<void(QDialog&)> fill;
        std::function<qint64(CZNTBlockItem*)> read;
        qint64 expected;
    };
    const Case cases[] = {
        {20309, "IDD_531", [](QDialog& d) { TypeInto(d, 1100, "-12"); ClickControl(d, 1109); },
         [](CZNTBlockItem* b) { return thirdField(b, 1) * 10 + ownParams(b)[0]; }, -115},
        {20313, "IDD_2038", [](QDialog& d) { TypeInto(d, 8205, "300"); ClickControl(d, 8200); },
         [](CZNTBlockItem* b) { return thirdField(b, 3) * 10 + ownParams(b)[0]; }, 3001},
        {20312, "IDD_1283", [](QDialog& d) { TypeInto(d, 1103, "-40"); },
         [](CZNTBlockItem* b) { return thirdField(b, 2); }, -40},
        {20311, "IDD_2018", [](QDialog& d) { TypeInto(d, 8003, "4"); TypeInto(d, 8002, "-3"); },
         [](CZNTBlockItem* b) { return ownParams(b)[0] * 10 + ownParams(b)[1]; }, -26},
        {20328, "IDD_2090", [](QDialog& d) { TypeInto(d, 8457, "4040"); ClickControl(d, 8583); },
         [](CZNTBlockItem* b) { return thirdField(b, 1) * 10 + ownParams(b)[0]; }, 40401},
        {20329, "IDD_1522", [](QDialog& d) { TypeInto(d, 8481, "4000"); TypeInto(d, 8485, "4000"); ClickControl(d, 8583); },
         [](CZNTBlockItem* b) { return ownParams(b)[11] * 10 + ownParams(b)[1]; }, 40001},
        {20317, "IDD_2043", [](QDialog& d) { TypeInto(d, 8454, "40"); TypeInto(d, 8457, "250"); },
         [](CZNTBlockItem* b) { return thirdField(b, 1) * 1000 + ownParams(b)[0]; }, 40250},
        {20316, "IDD_1418", [](QDialog& d) { TypeInto(d, 8484, "-5"); TypeInto(d, 8465, "7"); },
         [](CZNTBlockItem* b) { return thirdField(b, 2) * 1000 + ownParams(b)[0]; }, -4993},
        {20307, "IDD_1340", [](QDialog& d) { TypeInto(d, 8272, "-300"); },
         [](CZNTBlockItem* b) { return thirdField(b, 1); }, -300},
    };
    // The device numbers are kept because they still identify the blocks after the file is read
    // again, when the pointers no longer do.
    std::vector<unsigned> numbers;
    for (const Case& c : cases) {
        CZNTBlockItem* block = place(c.paletteId);
        ASSERT_TRUE(block) << c.paletteId;
        numbers.push_back(block->mfui_GetDeviceNo());
        // Cancel first: nothing changes.
        const std::vector<qint32> before = ownParams(block);
        QString focus;
        // The focus is read before the entries are made, since typing and clicking can move it.
        // What is checked later is thus the control that has the focus when the dialog opens.
        run.always = [&c, &focus](QDialog& d) {
            if (QWidget* f = d.focusWidget())
                focus = f->objectName();
            c.fill(d);
            QTest::keyClick(&d, Qt::Key_Escape);
        };
        doubleClick(block);
        // value() returns an empty string for an index out of range, so a dialog that did not open
        // fails the comparison instead of reading outside the list.
        ASSERT_EQ(opened.value(opened.size() - 1), QString::fromLatin1(c.dialog)) << c.paletteId;
        EXPECT_EQ(ownParams(block), before) << c.dialog;
        EXPECT_TRUE(focus.startsWith(QStringLiteral("IDC_")) && focus != QStringLiteral("IDC_8025"))
            << c.dialog << " focus " << focus.toStdString();
        // Then the entries, with Enter pressing OK.
        run.always = [&c](QDialog& d) {
            c.fill(d);
            QTest::keyClick(&d, Qt::Key_Return);
        };
        doubleClick(block);
        EXPECT_EQ(c.read(block), c.expected) << c.dialog;
    }
    // All the entries above lie within their limits, some right at the edge such as 4040, so not
    // one message may have appeared in either pass.
    EXPECT_TRUE(messages.shown().empty());

    const QString path = home.path() + "/analog.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    // The same read functions and expected numbers are used again, so what the file gives back is
    // held to the same standard as what the dialogs stored.
    for (size_t i = 0; i < numbers.size(); ++i) {
        CZNTBlockItem* read = fbd()->mfpC_GetBlockItem('B', numbers[i]);
        ASSERT_TRUE(read) << cases[i].dialog;
        EXPECT_EQ(cases[i].read(read), cases[i].expected) << cases[i].dialog;
    }
}

// The Schmitt trigger's dialog names its three values as the block uses
// them: the one watched and the two at which the output turns.
TEST_F(AnalogDialogs, TheSchmittTriggersValuesAreNamedForWhatTheyDo)
{
    CZNTBlockItem* block = place(20312);
    ASSERT_TRUE(block);
    QStringList labels;
    run.always = [&labels](QDialog& d) {
        // A label that is missing or hidden adds an empty string, which keeps the list at three
        // entries and lets a failure show which position is wrong.
        for (int id : {1109, 1108, 1110}) {
            auto* label = d.findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id));
            labels << (label && label->isVisible() ? label->text() : QString());
        }
        d.reject();
    };
    doubleClick(block);
    EXPECT_EQ(labels, (QStringList{"Изменяемая величина", "Изменение величины от Вкл к Откл",
                                   "Изменение величины от Откл к Вкл"}));
}

// The gain's and the pulse-width block's numbers stand in the groups whose
// captions say what they are, the period with its unit beside it.
TEST_F(AnalogDialogs, NumbersStandInTheirCaptionedGroups)
{
    // A null unit means that the row expects none. All edits named in a row must lie inside the
    // group box with that caption, not merely somewhere in the dialog.
    struct Case {
        int paletteId;
        const char* group;
        std::vector<int> edits;
        const char* unit;
    };
    const Case cases[] = {
        {20311, "Коэффициент усиления:  y = (A/B) x + C", {8002, 8003, 8004}, nullptr},
        {20311, "Значения ограничителей", {8005, 8007}, nullptr},
        {20317, "Период", {8457}, "x 100ms"},
    };
    std::map<int, CZNTBlockItem*> blocks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // Two rows look at the same block type, so the block placed for the first is reused and
        // its dialog is simply opened again.
        if (!blocks.count(c.paletteId))
            blocks[c.paletteId] = place(c.paletteId);
        ASSERT_TRUE(blocks[c.paletteId]);
        // grouped starts false and turns true only once the caption is found, so a missing group
        // fails. unitShown starts true for rows without a unit, which also keeps the null unit
        // from being compared with label texts.
        bool grouped = false, unitShown = c.unit == nullptr;
        run.always = [&](QDialog& d) {
            for (QGroupBox* box : d.findChildren<QGroupBox*>()) {
                if (box->title() != QString::fromUtf8(c.group))
                    continue;
                grouped = true;
                // One edit outside the box makes grouped false, and the && keeps it false for the
                // edits that follow.
                for (int edit : c.edits)
                    grouped = grouped && box->findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(edit));
                for (QLabel* label : box->findChildren<QLabel*>())
                    unitShown = unitShown || (label->isVisible() && label->text() == QString::fromUtf8(c.unit));
            }
            d.reject();
        };
        doubleClick(blocks[c.paletteId]);
        EXPECT_TRUE(grouped);
        EXPECT_TRUE(unitShown);
    }
}

TEST_F(AnalogDialogs, RefusedEntriesKeepTheDialogOpen)
{
    // Several rows sit just past a limit: 32768 is one above the largest signed 16-bit number, and
    // 4041 is one above the 4040 accepted in the saving test. The pair 10 and 9 is refused in
    // 20329 although 4000 and 4000 passes there, so equal values are allowed and a first value
    // above the second is not.
    struct Case {
        int paletteId;
        std::function<void(QDialog&)> fill;
        std::vector<unsigned> messages; // none: a range message of the entry
        int focus;                      // the control that has the focus after the refusal, 0 any
    };
    const Case cases[] = {
        {20309, [](QDialog& d) { TypeInto(d, 1100, "32768"); }, {}, 0},
        {20311, [](QDialog& d) { TypeInto(d, 8003, "0"); }, {13136}, 0},
        {20311, [](QDialog& d) { TypeInto(d, 8005, "-5"); TypeInto(d, 8007, "5"); }, {13269}, 0},
        {20328, [](QDialog& d) { TypeInto(d, 8457, "4041"); }, {}, 0},
        {20329, [](QDialog& d) { TypeInto(d, 8481, "10"); TypeInto(d, 8485, "9"); }, {}, 8481},
        {20329, [](QDialog& d) { TypeInto(d, 8462, "0"); }, {}, 0},
        {20329, [](QDialog& d) { TypeInto(d, 8465, "100"); }, {}, 0},
    };
    for (const Case& c : cases) {
        CZNTBlockItem* block = place(c.paletteId);
        ASSERT_TRUE(block);
        const std::vector<qint32> before = ownParams(block);
        // Only the script sets this to true, so the test also fails if no dialog opens at all.
        bool stayed = false;
        QString focus;
        run.always = [&](QDialog& d) {
            c.fill(d);
            QTest::keyClick(&d, Qt::Key_Return);
            // Enter has been pressed but the result is not Accepted, which means OK was refused.
            // The script then rejects the dialog itself, as it would otherwise stay open.
            stayed = d.result() != QDialog::Accepted;
            if (QWidget* f = d.focusWidget())
                focus = f->objectName();
            d.reject();
        };
        // Messages pile up over the rows, so the count is taken for each row and must rise. Rows
        // with a known number also compare the newest message; range rows need only the increase.
        const size_t shownBefore = messages.shown().size();
        doubleClick(block);
        EXPECT_TRUE(stayed) << c.paletteId;
        EXPECT_EQ(ownParams(block), before) << c.paletteId;
        EXPECT_GT(messages.shown().size(), shownBefore) << c.paletteId;
        if (!c.messages.empty()) {
            EXPECT_EQ(shownIds().back(), c.messages.front());
        }
        if (c.focus) {
            EXPECT_EQ(focus, QStringLiteral("IDC_%1").arg(c.focus));
        }
    }
}

TEST_F(AnalogDialogs, TheZoneComparesInputsAreNamedByTheirPartInTheZone)
{
    CZNTBlockItem* zone = place(20313);
    ASSERT_TRUE(zone);
    QStringList labels;
    run.always = [&](QDialog& d) {
        for (int id : {1109, 1108, 1110}) {
            auto* label = d.findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id));
            labels << (label && label->isVisible() ? label->text() : QString());
        }
        // The two senses stand beside the changing value, above the zone's values.
        const auto at = [&d](int id) {
            QWidget* w = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id));
            return w ? QRect(w->mapTo(&d, QPoint(0, 0)), w->size()) : QRect();
        };
        const QRect a = at(1100), inside = at(8199), outside = at(8200), lower = at(1103);
        EXPECT_LT(a.right(), inside.left());
        EXPECT_LT(a.right(), outside.left());
        EXPECT_LT(inside.bottom(), lower.top());
        EXPECT_LT(outside.bottom(), lower.top());
        d.reject();
    };
    doubleClick(zone);
    EXPECT_EQ(labels, QStringList({QString::fromUtf8("Изменяемая величина"), QString::fromUtf8("Нижнее значение зоны"),
                                   QString::fromUtf8("Верхнее значение зоны")}));
}

TEST_F(AnalogDialogs, TheCompareDialogReadsAsAOperatorB)
{
    CZNTBlockItem* compare = place(20309);
    ASSERT_TRUE(compare);
    QRect a, op, b;
    run.always = [&](QDialog& d) {
        // A missing or hidden control gives an invalid rectangle. The assertion after the double
        // click catches that before positions are compared.
        const auto at = [&d](int id) {
            QWidget* w = d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id));
            return w && w->isVisible() ? QRect(w->mapTo(&d, QPoint(0, 0)), w->size()) : QRect();
        };
        a = at(1100);
        op = at(1110);
        b = at(1103);
        d.reject();
    };
    doubleClick(compare);
    ASSERT_TRUE(a.isValid() && op.isValid() && b.isValid());
    // Input A on the left, the chosen operator in the middle, input B on the right, on one line.
    EXPECT_LT(a.right(), op.left());
    EXPECT_LT(op.right(), b.left());
    // Being on one line allows some slack: the centres may differ by less than a control's height.
    // With a height of 20, an offset of 19 still passes.
    EXPECT_LT(std::abs(a.center().y() - b.center().y()), a.height());
    EXPECT_LT(std::abs(op.center().y() - a.center().y()), op.height());
}

TEST_F(AnalogDialogs, AWiredInputOffersTheSourcesValuesAndTheOperatorSurvivesReopening)
{
    CZNTBlockItem* adder = place(20318);
    auto* compare = static_cast<CZNTFuncCompare*>(place(20309));
    ASSERT_TRUE(adder && compare);
    // Pin 4 is the adder's output and pin 1 the compare block's input A. The source type 'B' in
    // the record proves that the drag made the connection, without which the dialog would have no
    // source values to list.
    wire(adder, 4, compare, 1);
    ASSERT_EQ(compare->mfs_GetInputA()->mi_SourceType, 'B');
    QStringList entries;
    run.always = [&](QDialog& d) {
        auto* combo = d.findChild<QComboBox*>("IDC_1121");
        ASSERT_TRUE(combo);
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        // For a wired input the list of the source's values stands where the constant's field
        // would be, so exactly one of the two may be visible.
        EXPECT_TRUE(combo->isVisible());
        EXPECT_FALSE(d.findChild<QLineEdit*>("IDC_1100")->isVisible());
        // This button stands for operator 1, which the block's monitor text writes as >=. The same
        // number has to come back from the file.
        ClickControl(d, 1105);
        QTest::keyClick(&d, Qt::Key_Return);
    };
    doubleClick(compare);
    EXPECT_FALSE(entries.isEmpty());
    EXPECT_EQ(compare->mfui_GetOperator(), 1u);
    EXPECT_TRUE(QString::fromLatin1(compare->mfC_GetMonitorText()).contains(QStringLiteral(">=")));

    // The number is read before saving, because compare points into the document that gets closed.
    const unsigned number = compare->mfui_GetDeviceNo();
    auto* read = saveAndReopen<CZNTFuncCompare>(number);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfui_GetOperator(), 1u);
    EXPECT_EQ(read->mfs_GetInputA()->mi_SourceType, 'B');
}

namespace {

// Gives the stored current value of any of the four block types that have such a dialog. The
// counter is what remains after three failed casts and is cast unchecked, so no other type may be
// passed in.
qint64 currentValue(CZNTBlockItem* block)
{
    if (auto* pid = dynamic_cast<CZNTFuncPID*>(block))
        return pid->mfi_GetManipulatedValue();
    if (auto* pwm = dynamic_cast<CZNTFuncPWM*>(block))
        return pwm->mfui_GetCurrentPeriod();
    if (auto* speed = dynamic_cast<CZNTFuncSpeedDetect*>(block))
        return speed->mfui_GetCurrentSpeedValue();
    int count = 0;
    static_cast<CZNTFuncUDCounter*>(block)->mf_GetCurrentValues(count);
    return count;
}

} // namespace

TEST_F(AnalogDialogs, ChangeCurrentValueOpensTheFourCurrentValueDialogsAndWritesTheValue)
{
    // kind is the number that the link must receive along with the value. It differs for each
    // block type, so a write sent as the wrong kind fails even if the value is right.
    struct Case {
        int paletteId;
        const char* dialog;
        int edit, write;
        int kind;
    };
    const Case cases[] = {
        {20329, "IDD_2091", 8591, 8473, 47},
        {20317, "IDD_2076", 8460, 8473, 34},
        {20316, "IDD_2075", 8472, 8473, 32},
        {20307, "IDD_1354", 8310, 8379, 21},
    };
    // The link is declared before the services that hold its address, so it is destroyed after
    // them. The other tests with a fake link keep the same order.
    FakeLink link;
    TestServices withLink({fbd()});
    withLink.services.mp_OnlineLink = &link;
    QStringList notices;
    CollectedNotices collected(withLink.services, notices);
    for (const Case& c : cases) {
        CZNTBlockItem* block = place(c.paletteId);
        ASSERT_TRUE(block);
        const DocRect r = block->mfC_GetIconRect();
        // The command names no block, so a click in the middle of the icon first selects the one
        // it is to act on.
        click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        // Started after the block is placed and ended with this round of the loop, so the next
        // block is again placed with the program stopped.
        ScopedRun running(RunStateOf(shell), true, false);
        int slider = -1;
        run.always = [&](QDialog& d) {
            // 500 lies beyond the slider's end. The slider must stop at 100 while the full 500 is
            // still sent and stored.
            TypeInto(d, c.edit, "500");
            if (auto* s = d.findChild<QSlider*>())
                slider = s->value();
            // Both clicks happen in one dialog, so the second also shows that a refusal leaves it
            // open and usable.
            link.valueResult = -3; // refused first, then taken
            ClickControl(d, c.write);
            link.valueResult = 0;
            ClickControl(d, c.write);
            d.reject();
        };
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::ChangeCurrentValue);
        ASSERT_EQ(opened.value(opened.size() - 1), QString::fromLatin1(c.dialog)) << c.paletteId;
        // The link records refused attempts as well, so there are at least two entries and the
        // last is the accepted one. The list is cleared after each row because the link outlives
        // the loop.
        ASSERT_GE(link.values.size(), 2u);
        EXPECT_EQ(link.values.back(), std::make_pair(c.kind, 500)) << c.dialog;
        EXPECT_EQ(currentValue(block), 500) << c.dialog;
        EXPECT_EQ(slider, 100) << "the slider ends at its 100";
        link.values.clear();
    }
    // One notice for each of the four rows: the accepted write reports success and the refused one
    // before it does not.
    EXPECT_EQ(notices.size(), 4) << "the success notices";
}

TEST_F(AnalogDialogs, ARefusedCurrentValueWriteKeepsTheEnteredValue)
{
    FakeLink link;
    TestServices withLink({fbd()});
    withLink.services.mp_OnlineLink = &link;
    auto* pid = static_cast<CZNTFuncPID*>(place(20329));
    // The starting value of 40 differs from the 500 typed, so the check at the end can tell a kept
    // entry from a restored one. Here the entry stays in the block although the write was refused,
    // unlike refused parameters, which are put back.
    pid->mf_SetManipulatedValue(40);
    const DocRect r = pid->mfC_GetIconRect();
    click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ScopedRun running(RunStateOf(shell), true, false);
    link.valueResult = -3;
    run.always = [&](QDialog& d) {
        TypeInto(d, 8591, "500");
        ClickControl(d, 8473);
        d.reject();
    };
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ChangeCurrentValue);
    ASSERT_EQ(link.values.size(), 1u);
    EXPECT_EQ(pid->mfi_GetManipulatedValue(), 500);
}

TEST_F(AnalogDialogs, OnlineChangesSendOnlyWhatChangedAndARefusalPutsEverythingBack)
{
    FakeLink link;
    TestServices withLink({fbd()});
    withLink.services.mp_OnlineLink = &link;
    auto* compare = static_cast<CZNTFuncCompare*>(place(20309));
    auto* pid = static_cast<CZNTFuncPID*>(place(20329));
    ScopedRun running(RunStateOf(shell), true, false);
    // Enter confirms the dialog with nothing altered. Confirming alone must not cause any traffic
    // to the controller.
    run.always = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); };
    doubleClick(compare);
    EXPECT_TRUE(link.sent.empty()) << "unchanged compare values send nothing";

    run.always = [](QDialog& d) {
        // Selects operator 0. This counts as a change because a newly placed compare block has
        // another operator.
        ClickControl(d, 1104);
        QTest::keyClick(&d, Qt::Key_Return);
    };
    doubleClick(compare);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(compare->mfui_GetOperator(), 0u);

    // The controller refuses: every value of the PID is as before.
    const std::vector<qint32> before = ownParams(pid);
    // Parameters have their own result in the fake link, separate from the one for current values.
    // The script changes two own parameters and an input constant, so the restore has to cover
    // both places.
    link.paramResult = -2;
    run.always = [](QDialog& d) {
        TypeInto(d, 8481, "100");
        TypeInto(d, 8462, "7");
        TypeInto(d, 1100, "300");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    doubleClick(pid);
    // One entry comes from the compare block and one from the refused PID change, as attempts are
    // recorded whatever the answer.
    EXPECT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(ownParams(pid), before);
    // The input constant is not part of the snapshot and is checked on its own. The 300 typed must
    // be gone and the 0 of a new block back.
    EXPECT_EQ(thirdField(pid, 1), 0);
    EXPECT_FALSE(shownIds().empty());
}

TEST_F(AnalogDialogs, AGainsSingleClickWritesItsCurrentValue)
{
    FakeLink link;
    TestServices withLink({fbd()});
    withLink.services.mp_OnlineLink = &link;
    QStringList notices;
    CollectedNotices collected(withLink.services, notices);
    auto* gain = static_cast<CZNTFuncGain*>(place(20311));
    ScopedRun running(RunStateOf(shell), true, false);
    run.always = [](QDialog& d) {
        TypeInto(d, 8140, "-500");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    // Calls the block's handler directly instead of going through the mouse. The dialog that opens
    // is the one for the current value, not the parameter dialog of a double click.
    gain->mf_TestDevice();
    EXPECT_EQ(opened.value(opened.size() - 1), QStringLiteral("IDD_2026"));
    ASSERT_EQ(link.values.size(), 1u);
    EXPECT_EQ(link.values.back(), std::make_pair(7, -500));
    EXPECT_EQ(gain->mfi_GetAnalogValue(), -500);

    link.valueResult = -3;
    gain->mf_TestDevice();
    EXPECT_EQ(link.values.size(), 2u);
    EXPECT_EQ(gain->mfi_GetAnalogValue(), -500) << "a refused write keeps the value entered";

    // Out of range: the dialog stays and nothing is written.
    run.always = [](QDialog& d) {
        TypeInto(d, 8140, "32768");
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.reject();
    };
    gain->mf_TestDevice();
    // Still the two attempts from before: the value out of range was stopped in the dialog and did
    // not reach the link.
    EXPECT_EQ(link.values.size(), 2u);

    // With write protection set, the refusal comes before any dialog, so the number of opened
    // dialogs stays the same and a message appears instead. The flag is cleared again straight
    // after the call.
    gain->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    const size_t before = opened.size();
    gain->mf_TestDevice();
    gain->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    EXPECT_EQ(opened.size(), before);
    EXPECT_EQ(shownIds().back(), 13347u);
}

TEST_F(AnalogDialogs, InTheSchematicWindowOnlyTheGainOpensItsDialog)
{
    CZNTDoc* schematic = shell.mfpC_Program()->mfpC_SchematicDoc();
    ASSERT_TRUE(schematic);
    // These blocks are added straight to the schematic document and not from the palette. The
    // number is passed both to the constructor and here, and the two must agree.
    auto addTo = [schematic](CZNTBlockItem* block, unsigned number) {
        return kal::testfakes::AddBlock(*schematic, block, number);
    };
    auto* gain = static_cast<CZNTFuncGain*>(addTo(new CZNTFuncGain(QPoint(200, 120), 5, schematic), 5));
    run.always = [](QDialog& d) {
        TypeInto(d, 8002, "5");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    // The handler is called directly. Confirming the dialog must change the numerator and also
    // mark the schematic document as modified, so that the change is not lost on closing.
    gain->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList{"IDD_2018"});
    EXPECT_EQ(gain->mfi_GetGainNumerator(), 5);
    EXPECT_TRUE(schematic->IsModified());

    // The compare block answers with a message and no dialog, so the list keeps the gain's single
    // entry.
    addTo(new CZNTFuncCompare(QPoint(300, 120), 6, schematic), 6)->OnLButtonDblClk(0);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13189});
}

TEST_F(AnalogDialogs, TheParameterDialogReachesTheCurrentValueDialogOnlyWhileRunning)
{
    auto* pwm = place(20317);
    // Starts as true so that the first check can succeed only if the script ran and found the
    // button disabled.
    bool enabled = true;
    run.always = [&](QDialog& d) {
        // Clicking the button opens a second dialog while this script is still running for the
        // first, and the script is called again for it. Without this check the inner call would
        // look for a button that belongs to the parameter dialog.
        if (d.objectName() != QStringLiteral("IDD_2043")) { // the current-value dialog it opened
            d.reject();
            return;
        }
        auto* change = d.findChild<QPushButton*>("IDC_8466");
        ASSERT_TRUE(change);
        enabled = change->isEnabled();
        if (enabled)
            QTest::mouseClick(change, Qt::LeftButton);
        d.reject();
    };
    doubleClick(pwm);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(opened, QStringList{"IDD_2043"});

    ScopedRun running(RunStateOf(shell), true, false);
    doubleClick(pwm);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(opened.value(opened.size() - 1), QStringLiteral("IDD_2076"));
}

TEST_F(AnalogDialogs, TheGainPlotRedrawsOnDrawAndScalesWithItsSlider)
{
    auto* gain = place(20311);
    QString top, bottom, scaled;
    std::vector<unsigned> drawMessages;
    run.always = [&](QDialog& d) {
        TypeInto(d, 8005, "100");
        TypeInto(d, 8007, "-100");
        ClickControl(d, 8013);
        // Clamps of 100 and -100 give a plot from 200.0 down to -200.0, twice the clamps. Moving
        // the slider to 10 brings the top to 20.0. The texts are padded to seven characters, and
        // the leading blanks are part of the comparison.
        top = d.findChild<QLabel*>("IDC_8180")->text();
        bottom = d.findChild<QLabel*>("IDC_8183")->text();
        d.findChild<QSlider*>("IDC_8181")->setValue(10);
        scaled = d.findChild<QLabel*>("IDC_8180")->text();
        // Crossed clamps keep the last plot; a zero denominator draws nothing.
        TypeInto(d, 8005, "-200");
        ClickControl(d, 8013);
        // The upper clamp is put back first, so that the next drawing fails on the denominator
        // alone. The two messages then come in a fixed order: crossed clamps, then zero
        // denominator.
        TypeInto(d, 8005, "100");
        TypeInto(d, 8003, "0");
        ClickControl(d, 8013);
        drawMessages = shownIds();
        d.reject();
    };
    doubleClick(gain);
    EXPECT_EQ(top, QStringLiteral("  200.0"));
    EXPECT_EQ(bottom, QStringLiteral(" -200.0"));
    EXPECT_EQ(scaled, QStringLiteral("   20.0"));
    EXPECT_EQ(drawMessages, (std::vector<unsigned>{13269, 13136}));
}

TEST_F(AnalogDialogs, TheOutputsConstantIsLimitedByTheReportedModeAndItsChannelStaysWhileRunning)
{
    FakeLink link;
    TestServices withLink({fbd()});
    withLink.services.mp_OnlineLink = &link;
    auto* output = static_cast<CZNTFuncAnalogOutput*>(place(20328));
    ScopedRun running(RunStateOf(shell), true, false);
    // The second argument is the mode the controller reports: 1 limits the constant to 2020, and 0
    // further down allows 4040. The limit follows this reported mode, so it must be set before the
    // dialog opens.
    output->mf_SetMonitoredValues(0, 1, 0.0f); // the controller drives a current
    bool channelEnabled = true, stayed = false;
    QString shown;
    run.always = [&](QDialog& d) {
        channelEnabled = d.findChild<QWidget*>("IDC_8583")->isEnabled();
        // One above the limit and then the limit itself, both in the same dialog: the first Enter
        // is refused with the range message, the second closes the dialog.
        TypeInto(d, 8457, "2021");
        QTest::keyClick(&d, Qt::Key_Return);
        stayed = d.result() != QDialog::Accepted;
        if (!messages.shown().empty())
            shown = messages.shown().back().text;
        TypeInto(d, 8457, "2020");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    doubleClick(output);
    EXPECT_FALSE(channelEnabled);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown, QStringLiteral("Please enter an integer between 0 and 2020"));
    EXPECT_EQ(output->mfs_GetInput(1)->mi_Value, 2020);

    output->mf_SetMonitoredValues(0, 0, 0.0f); // voltage: up to 4040
    run.always = [&](QDialog& d) {
        TypeInto(d, 8457, "4040");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    doubleClick(output);
    EXPECT_EQ(output->mfs_GetInput(1)->mi_Value, 4040);
}

TEST_F(AnalogDialogs, ThePeriodSliderAtZeroGivesOne)
{
    auto* pwm = place(20317);
    QString period;
    run.always = [&](QDialog& d) {
        auto* slider = d.findChild<QSlider*>("IDC_8464");
        // Moves the slider through an action, as a user would, instead of setting its value. At
        // the bottom the field must read 1 and not 0, and that 1 is what OK stores as the period.
        slider->triggerAction(QAbstractSlider::SliderToMinimum);
        period = d.findChild<QLineEdit*>("IDC_8457")->text();
        QTest::keyClick(&d, Qt::Key_Return);
    };
    doubleClick(pwm);
    EXPECT_EQ(period, QStringLiteral("1"));
    EXPECT_EQ(ownParams(pwm)[0], 1);
}

TEST_F(AnalogDialogs, ACounterFedByACounterOffersOnlyItsCurrentCount)
{
    CZNTBlockItem* first = place(20307);
    CZNTBlockItem* second = place(20307);
    CZNTBlockItem* divider = place(20321);
    // The output pin's index differs between block types, so it is looked up by pin type. A
    // negative index would mean that there is none.
    auto wordOut = [](CZNTBlockItem* block) { return kal::testfakes::PinOfType(block, PIN_WORD_OUT); };
    ASSERT_GE(wordOut(first), 0);
    // The set count sits on pin 4.
    wire(first, wordOut(first), second, 4);
    wire(divider, wordOut(divider), first, 4);
    auto entriesOf = [&](CZNTBlockItem* counter) {
        QStringList entries;
        run.always = [&](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>("IDC_8271");
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
            // Confirmed with Enter and not cancelled, because the value picked in the list must be
            // stored for the check on the record that follows.
            QTest::keyClick(&d, Qt::Key_Return);
        };
        doubleClick(counter);
        return entries;
    };
    EXPECT_EQ(entriesOf(second), QStringList{"CurUDCount"});
    // With a wire attached, this field no longer holds a constant but tells which of the source's
    // values is used. 21 is also the kind under which a counter's current count is written in the
    // test of the current-value dialogs.
    EXPECT_EQ(static_cast<CZNTFuncUDCounter*>(second)->mfs_GetSetCount()->mi_Value, 21);
    EXPECT_GT(entriesOf(first).size(), 1) << "other sources list their values";
}

// A wired set count shows its source's picture and values, and no device
// name beside them.
TEST_F(AnalogDialogs, AWiredSetCountShowsNoDeviceName)
{
    CZNTBlockItem* counter = place(20307);
    CZNTBlockItem* divider = place(20321);
    wire(divider, kal::testfakes::PinOfType(divider, PIN_WORD_OUT), counter, 4);
    QStringList shown;
    run.always = [&](QDialog& d) {
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->isVisibleTo(&d))
                shown << label->text();
        d.reject();
    };
    doubleClick(counter);
    // The number is padded to two digits, so device 2 would appear as B02. The labels are
    // collected while the dialog exists and compared after it has closed.
    const QString name = QString::asprintf("B%02u", divider->mfui_GetDeviceNo());
    EXPECT_FALSE(shown.contains(name)) << shown.join('|').toStdString();
}

namespace {

// Writes of a signal's own device; the dialog is the application's.
struct SignalWrites : CZNTOnlineServices {
    // The value is recorded before the answer is given, so refused writes show up in the list too.
    int mfi_WriteOwnDevice(CZNTBlockItem*, int value) override
    {
        written.push_back(value);
        return result;
    }
    bool mfb_MonitoringRealController() const override { return false; }
    std::vector<int> written;
    int result = 0;
};

} // namespace

TEST_F(AnalogDialogs, AnAnalogInputsSingleClickAsksInTheRangeOfItsSensor)
{
    SignalWrites online;
    TestServices withWrites({fbd()});
    withWrites.services.mp_Online = &online;
    // The range of -50 to 450 checked below belongs to this temperature scale, so it is set
    // explicitly.
    fbd()->mi_TempScale = 0;
    auto* tc = new CZNTSig(QPoint(60, 400), "ANALOG INPUT TC", 'I', 1, 1, 0, fbd());
    tc->mf_SetId(fbd()->mfi_CreateBlockItemsId('I', 1));
    // The sensor takes the place of the slot's vacant signal.
    if (CZNTBlockItem* vacant = fbd()->mfpC_GetBlockItem(tc->mfi_GetId())) {
        // Taken out of the map before it is deleted, so the document never holds a pointer to a
        // deleted item, and the id is free when the sensor is added under it.
        fbd()->mf_RemoveBlockItem(tc->mfi_GetId());
        delete vacant;
    }
    fbd()->mf_AddBlockItem(tc->mfi_GetId(), tc);
    ScopedRun running(RunStateOf(shell), true, false);
    QString caption;
    int low = 0, high = 0;
    run.always = [&](QDialog& d) {
        caption = d.windowTitle();
        auto* slider = d.findChild<QSlider*>("IDC_8216");
        low = slider->minimum();
        high = slider->maximum();
        TypeInto(d, 8140, "451");
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_NE(d.result(), QDialog::Accepted) << "451 is above the range";
        TypeInto(d, 8140, "-40");
        QTest::keyClick(&d, Qt::Key_Return);
    };
    tc->mf_TestDevice();
    EXPECT_EQ(caption, QStringLiteral("SigAnalogTCVal"));
    EXPECT_EQ(low, -50);
    EXPECT_EQ(high, 450);
    // The list holds -40 alone, so the 451 typed first was stopped by the dialog and was not sent.
    EXPECT_EQ(online.written, std::vector<int>{-40});
    EXPECT_EQ(tc->mfi_GetAnalogValue(), -40);

    online.result = -1; // refused: the signal keeps its value
    tc->mf_TestDevice();
    EXPECT_EQ(tc->mfi_GetAnalogValue(), -40);
}

TEST_F(AnalogDialogs, ALoneMinusWaitsForDigitsOnlyWhereTheRangeIsSigned)
{
    CZNTFuncGain gain(QPoint(), 1, fbd());
    CZNTSig tc(QPoint(), "ANALOG INPUT TC", 'I', 1, 1, 0, fbd());
    CZNTSig dc(QPoint(), "ANALOG INPUT DC", 'I', 2, 1, 0, fbd());
    // message tells whether a lone minus must be refused. The gain and the TC input accept
    // negative values, so the minus may be the start of a number; the DC input has no negative
    // range, so it can never become valid.
    const struct {
        const CZNTBlockItem* item;
        bool message;
    } cases[] = {{&gain, false}, {&tc, false}, {&dc, true}};
    for (const auto& c : cases) {
        const size_t before = messages.shown().size();
        // The dialog is built directly and not run, which allows the text to be tested at the
        // single keystroke, before any digit follows or OK is pressed.
        CZNTAnalogValueDlg dialog(*c.item, 0);
        auto* edit = dialog.findChild<QLineEdit*>("IDC_8140");
        // The field is emptied so that the minus is the whole text and not an addition to the
        // value shown at the start.
        edit->clear();
        QTest::keyClicks(edit, "-");
        EXPECT_EQ(messages.shown().size() > before, c.message) << c.item->mfC_GetIconNameV().constData();
    }
}
