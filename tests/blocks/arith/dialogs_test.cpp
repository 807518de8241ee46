// The arithmetic blocks' dialog on real blocks in a scripted FBD document:
// constants and source values chosen, OK, and the refresh of the word
// blocks after a timer's dialog.
#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calcdialog.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "blocks/arith/wordeditdialogs.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/wordsources.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "fakefbd.h"
#include "model/services.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using namespace kal::testfakes;

// The object name of a dialog control, for instance "IDC_8465" for 8465, for look-ups through Qt's
// findChild.
QString Name(int id)
{
    return QStringLiteral("IDC_%1").arg(id);
}

// Runs the dialogs on blocks in a FakeFbdDoc. Here `program` is the service table given to the
// document and `services` is the host of the arithmetic dialogs. A script put in run.always serves
// each dialog opened until another script replaces it, so tests swap it between double clicks, or
// inside a running script just before a nested dialog opens.
struct ArithDialogs : ::testing::Test {
    // Members are built before this body runs, so the document has already registered its scripted
    // readers when the timers' own are registered over them. Registering earlier would leave the
    // scripted ones in force.
    ArithDialogs()
    {
        // The real value readers of the timers, not the document's scripted ones.
        RegisterLogicWordSources();
        RegisterArithClasses();
        program.mp_WordEdit = &services;
        program.mp_ParamDialogs = &logicDialogs;
        program.mp_RunState = &runState;
        doc.mf_SetServices(&program);
        doc.controllerType = 3;
    }

    template <class T>
    T* place(int id, unsigned number)
    {
        // The document owns the block. `id` decides its place in map order, while `number` is what
        // dialogs show, so number 3 reads as B03 whatever its id.
        return doc.add(std::make_unique<T>(QPoint(100, 100), number, &doc), id);
    }

    CZNTRunState runState;
    CZNTServices program;
    FakeFbdDoc doc;
    CZNTWordEditDialogs services;
    CZNTLogicParamDialogs logicDialogs;
    kal::testfakes::ScriptedMessages messages;
    kal::testfakes::ScriptedDialogs run;
};

} // namespace

TEST_F(ArithDialogs, ConstantsGiveTheResult)
{
    struct Case {
        // Takes the fixture as an argument so that the table's lambdas need no capture; each row's
        // block is made only when its turn comes.
        std::function<CZNTArithBlock*(ArithDialogs&)> make;
        QString caption;
        QString a, b;
        std::function<QString(CZNTArithBlock*)> result;
        QString expected;
    };
    // Results are compared as text so that one table can hold both a single Y and a "Q,R" pair.
    // The cast is unchecked, so each row must pair its block with the matching reader.
    auto single = [](CZNTArithBlock* b) { return QString::number(static_cast<CZNTSingleResultBlock*>(b)->mfi_GetResult()); };
    auto division = [](CZNTArithBlock* b) {
        qint32 q = 0, r = 0;
        static_cast<CZNTFuncDivision*>(b)->mfi_GetResult(q, r);
        return QStringLiteral("%1,%2").arg(q).arg(r);
    };
    // Results are held within 16 bits: -32768 - 1 stays at -32768, and -32768 / -1 = 32768 becomes
    // 32767 with remainder 0. Division cuts towards zero: 7 / -2 gives -3, and 7 - (-3 * -2)
    // leaves 1.
    const Case cases[] = {
        {[](ArithDialogs& f) { return f.place<CZNTFuncAddition>(1, 1); }, "Сложение", "100", "-300", single, "-200"},
        {[](ArithDialogs& f) { return f.place<CZNTFuncSubtraction>(2, 2); }, "Вычитание", "-32768", "1", single, "-32768"},
        {[](ArithDialogs& f) { return f.place<CZNTFuncDivision>(3, 3); }, "Деление", "7", "-2", division, "-3,1"},
        {[](ArithDialogs& f) { return f.place<CZNTFuncDivision>(4, 4); }, "Деление", "-32768", "-1", division, "32767,0"},
    };
    for (const Case& c : cases) {
        CZNTArithBlock* block = c.make(*this);
        run.always = [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            // The division template's line has always read -32767.
            EXPECT_EQ(ControlOfId<QLabel>(d, 8460)->text(),
                      c.caption == "Деление" ? "(от -32767 до 32767)" : "(от -32768 до 32767)");
            TypeInto(d, 8457, c.a);
            TypeInto(d, 8454, c.b);
            PressOk(d);
        };
        block->OnLButtonDblClk(0);
        EXPECT_EQ(c.result(block), c.expected) << c.caption.toStdString();
        // The records hold the constants as typed; only the result is limited.
        EXPECT_EQ(block->mfs_GetInputA()->mi_Value, c.a.toInt());
        EXPECT_EQ(block->mfs_GetInputB()->mi_Value, c.b.toInt());
    }
    // No row is refused, not even the division's -32768, which lies below the range its own label
    // gives.
    EXPECT_TRUE(messages.ids().isEmpty());
}

// While the program runs a refused write leaves the block with the constants
// the controller still holds, though the dialog's OK has already shown its
// choice to the refresh; the values and Y it wrote stay.
TEST_F(ArithDialogs, ARefusedOnlineWritePutsTheConstantsBack)
{
    // Stands for a controller that turns down the new parameters.
    struct Refusing : CZNTWordEditDialogs {
        bool mfb_ChangeParamInCntr(CZNTBlockItem*) override { return false; }
    } refusing;
    program.mp_WordEdit = &refusing;
    auto* add = place<CZNTFuncAddition>(1, 1);
    *add->mfs_GetInputA() = {0, 0, 2};
    *add->mfs_GetInputB() = {0, 0, 3};
    // With the run state set, OK goes through mfb_ChangeParamInCntr, whose refusal is what this
    // test is about.
    runState.mf_SetSimulating(1);
    run.always = [](QDialog& d) {
        TypeInto(d, 8457, "100");
        TypeInto(d, 8454, "200");
        PressOk(d);
    };
    add->OnLButtonDblClk(0);
    runState.mf_SetSimulating(0);
    // `refusing` dies with this function while the service table lives on in the fixture, so the
    // pointer must go back first.
    program.mp_WordEdit = &services;
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{0, 0, 2}));
    EXPECT_EQ(*add->mfs_GetInputB(), (_compareInput{0, 0, 3}));
    // The records are back at 2 and 3, yet the value read is still 100 and Y is 100 + 200 = 300,
    // not 5.
    EXPECT_EQ(add->mfi_GetValue(1), 100);
    EXPECT_EQ(add->mfi_GetResult(), 300);
}

TEST_F(ArithDialogs, ConstantsTakeSixCharactersAndTheirRange)
{
    auto* add = place<CZNTFuncAddition>(1, 1);
    run.always = [](QDialog& d) {
        // The edit cuts the seventh digit, but 123456 is still above 32767: the length limit does
        // not replace the range check made on OK.
        TypeInto(d, 8457, "1234567");
        EXPECT_EQ(ControlOfId<QLineEdit>(d, 8457)->text(), "123456");
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
    };
    add->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61713});
    EXPECT_EQ(add->mfs_GetInputA()->mi_Value, 0);
}

TEST_F(ArithDialogs, SourcesListTheirValues)
{
    auto* delay = place<CZNTFuncDelay>(1, 3);
    auto* pt = doc.signal('I', 5, 2, 0, "ANALOG INPUT PT100");
    auto* add = place<CZNTFuncAddition>(3, 4);
    doc.wire(delay, 3, add, 1);
    doc.wire(pt, 0, add, 2);
    add->mf_WireConnected(1);
    add->mf_WireConnected(2);
    // Kinds are not list rows: kind 0 is CurOnDelay, which stands in row 1 of the combo below.
    add->mfs_GetInput(1)->mi_Value = 0; // the current on-delay
    run.always = [](QDialog& d) {
        auto* a = ControlOfId<QComboBox>(d, 8455);
        QStringList names;
        for (int i = 0; i < a->count(); ++i)
            names << a->itemText(i);
        EXPECT_EQ(names, QStringList({"OnDelay", "CurOnDelay", "OffDelay", "CurOffDelay"}));
        EXPECT_EQ(a->currentText(), "CurOnDelay");
        EXPECT_EQ(ControlOfId<QLabel>(d, 1101)->text(), "B03");
        EXPECT_FALSE(ControlOfId<QLineEdit>(d, 8457)->isVisible());
        auto* b = ControlOfId<QComboBox>(d, 8456);
        // An analog PT100 input offers a single value, so there is nothing to choose.
        EXPECT_EQ(b->count(), 1);
        EXPECT_EQ(b->currentText(), "SigAnalogPTVal");
        EXPECT_EQ(ControlOfId<QLabel>(d, 1102)->text(), "I05");
        // Moves from the current to the set on-delay, so the name checked after OK shows that the
        // choice was stored.
        a->setCurrentIndex(0);
        PressOk(d);
    };
    add->OnLButtonDblClk(0);
    EXPECT_EQ(add->mfC_GetValueName(1), "OnDelay");
}

TEST_F(ArithDialogs, TimerDialogRefreshesTheWordBlocksItFeeds)
{
    auto* delay = place<CZNTFuncDelay>(1, 3);
    auto* add = place<CZNTFuncAddition>(2, 4);
    // Id 0 puts the subtraction ahead of the addition that feeds it. One pass in map order would
    // compute it from the old sum, so the refresh has to carry the new sum on to it.
    auto* sub = place<CZNTFuncSubtraction>(0, 5); // first in the map, fed by the addition
    doc.wire(delay, 3, add, 1);
    doc.wire(add, 4, sub, 1);
    add->mf_WireConnected(1);
    sub->mf_WireConnected(1);
    // The addition reads the set on-delay; B is 5; the subtraction takes 1 off the sum.
    run.always = [](QDialog& d) {
        ControlOfId<QComboBox>(d, 8455)->setCurrentIndex(0);
        TypeInto(d, 8454, "5");
        PressOk(d);
    };
    add->OnLButtonDblClk(0);
    run.always = [](QDialog& d) {
        TypeInto(d, 8454, "1");
        PressOk(d);
    };
    sub->OnLButtonDblClk(0);
    // The set on-delay starts at 1, so the sum is 1 + 5 = 6 and the difference 6 - 1 = 5. ASSERT,
    // because the later numbers mean nothing without this start.
    ASSERT_EQ(add->mfi_GetResult(), 6);
    ASSERT_EQ(sub->mfi_GetResult(), 5) << sub->mfC_GetValueName(1).toStdString() << sub->mfi_GetValue(1);

    run.always = [add](QDialog& d) {
        TypeInto(d, 8457, "20");
        PressOk(d);
        // The refresh happens within the OK itself, while the timer's double click is still
        // running.
        EXPECT_EQ(add->mfi_GetResult(), 25); // before the dialog has closed
    };
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(add->mfi_GetResult(), 25);
    // 20 + 5 = 25 and 25 - 1 = 24; a subtraction left with the old sum would still say 5.
    EXPECT_EQ(sub->mfi_GetResult(), 24);
}

// ---------------------------------------------------------------- formula block

namespace {

// The reference cast throws std::bad_cast when the open dialog is not the formula dialog, so a
// wrong dialog cannot pass as an empty formula.
QString Formula(QDialog& d)
{
    return QString::fromLatin1(dynamic_cast<CZNTFuncCalculationDlg&>(d).mfC_GetExpression());
}

// Clicks in the order given, as each click acts on the formula the one before left: 1058, 1071,
// 1059 build "A+B".
void PressEach(QDialog& d, std::initializer_list<int> ids)
{
    for (int id : ids)
        ClickControl(d, id);
}

} // namespace

TEST_F(ArithDialogs, FormulaRowTakesSixtyTwoTokens)
{
    auto* calc = place<CZNTFuncCalculation>(1, 5);
    run.always = [](QDialog& d) {
        // The same operand 62 times in a row draws no message, so tokens are not checked for
        // syntax as they are entered.
        for (int i = 0; i < 62; ++i)
            PressEach(d, {1058});
        const QString before = Formula(d);
        // The 63rd token is refused with a message and the formula stays as it was.
        PressEach(d, {1071});
        EXPECT_EQ(Formula(d), before);
        // 62 tokens plus three rows the list holds besides them.
        EXPECT_EQ(ControlOfId<QListWidget>(d, 8476)->count(), 65);
    };
    calc->OnLButtonDblClk(0);
    ASSERT_EQ(messages.ids(), QList<unsigned>{61526});
    EXPECT_EQ(messages.last().argument, "64");
}

TEST_F(ArithDialogs, FormulaSimulationReadsTheSources)
{
    auto* counter = place<CZNTFuncCounter>(1, 3);
    auto* calc = place<CZNTFuncCalculation>(2, 5);
    doc.wire(counter, 3, calc, 2);
    calc->mf_WireConnected(2);
    // A comes from a typed constant and B from the wired counter, so the sum 100 + 7 = 107 covers
    // both kinds of input.
    int count = 7;
    counter->mf_SetCurrentValues(count);
    run.always = [this](QDialog& d) {
        TypeInto(d, 1100, "100");
        ControlOfId<QComboBox>(d, 1120)->setCurrentText("CurCount");
        PressEach(d, {1058, 1071, 1059});
        EXPECT_EQ(Formula(d), "A+B");
        // The simulation computes on its own and leaves the block alone.
        run.always = [](QDialog& sim) {
            EXPECT_EQ(ControlOfId<QLineEdit>(sim, 8478)->text(), "100");
            EXPECT_EQ(ControlOfId<QLineEdit>(sim, 8479)->text(), "7");
            EXPECT_EQ(ControlOfId<QLabel>(sim, 8485)->text(), "B03");
            // The blank at the end comes before the time unit, which is empty for a count.
            EXPECT_EQ(ControlOfId<QLabel>(sim, 8483)->text(), "B05 = 107 ");
            // Its help button is the default one; "Закрыть" closes.
            EXPECT_TRUE(ControlOfId<QPushButton>(sim, 8130)->isDefault());
        };
        // Opens the simulation from within the formula dialog, so its script has to be in place
        // before this click.
        PressEach(d, {1074});
    };
    calc->OnLButtonDblClk(0);
    // The formula dialog was not confirmed, so neither its formula nor the simulated 107 may show
    // up in the block.
    EXPECT_EQ(calc->mfs_GetFormula(), "");
    EXPECT_EQ(calc->mfi_GetResult(), 0);
}

TEST_F(ArithDialogs, FormulaOkStoresAndFlagsTheOverflow)
{
    auto* calc = place<CZNTFuncCalculation>(1, 5);
    run.always = [this](QDialog& d) {
        TypeInto(d, 1100, "30000");
        TypeInto(d, 1103, "30000");
        PressEach(d, {1058, 1071, 1059});
        // 30000 + 30000 = 60000 passes the top of the range and is shown as 32767; the block
        // raises its overflow flag for the same sum after OK.
        run.always = [](QDialog& sim) { EXPECT_EQ(ControlOfId<QLabel>(sim, 8483)->text(), "B05 = 32767 "); };
        PressEach(d, {1074});
        PressOk(d);
    };
    calc->OnLButtonDblClk(0);
    // The block stores the formula with "Y=" in front, which the dialog's own expression lacks.
    EXPECT_EQ(calc->mfs_GetFormula(), "Y=A+B");
    EXPECT_EQ(calc->mfb_GetOverFlow(), 1);
    EXPECT_EQ(calc->mfb_GetUnderFlow(), 0);
    EXPECT_EQ(calc->mfs_GetInputB()->mi_Value, 30000);

    // A constant out of range is refused; an empty formula too, and Cancel
    // then leaves the formula the block had.
    run.always = [](QDialog& d) {
        TypeInto(d, 1100, "40000");
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
        // A valid constant again, so that the next refusal can only come from the emptied formula.
        TypeInto(d, 1100, "1");
        ControlOfId<QListWidget>(d, 8476)->selectAll();
        PressEach(d, {1099});
        EXPECT_EQ(Formula(d), "");
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
    };
    calc->OnLButtonDblClk(0);
    // The list spans both dialogs: the overflow in the first was flagged without any message.
    EXPECT_EQ(messages.ids(), QList<unsigned>({61713, 61528}));
    EXPECT_EQ(calc->mfs_GetFormula(), "Y=A+B");
}

TEST_F(ArithDialogs, FormulaDialogTakesARetentiveSourcesDisplayModeAsItIsNow)
{
    auto* timer = place<CZNTFuncRetTimer>(9, 9);
    auto* calc = place<CZNTFuncCalculation>(1, 5);
    doc.wire(timer, 1, calc, 1);
    calc->mf_WireConnected(1);
    // The monitor text is bytes in code page 1251, decoded before it is cut at the first line
    // break; that line names the source of A.
    const auto firstLine = [calc] {
        return kal::platform::fromCp1251(calc->mfC_GetMonitorText()).section(QLatin1Char('\n'), 0, 0);
    };
    ASSERT_EQ(firstLine(), "B09:SetHour");
    // The timer now counts minutes and seconds: the formula's texts follow
    // once its dialog has been confirmed.
    timer->mf_SetTimeUnit(1);
    run.always = [](QDialog& d) {
        // OK refuses an empty formula, so one token is needed before the dialog can be confirmed.
        PressEach(d, {1058});
        PressOk(d);
    };
    calc->OnLButtonDblClk(0);
    EXPECT_EQ(firstLine(), "B09:SetMinute");
}

TEST_F(ArithDialogs, FormulaSimulationNamesTheSourcesTimeUnit)
{
    auto* delay = place<CZNTFuncDelay>(1, 3);
    auto* calc = place<CZNTFuncCalculation>(2, 5);
    doc.wire(delay, 3, calc, 1);
    calc->mf_WireConnected(1);
    // The unit is changed on the timer itself before each opening, so the simulation must read it
    // anew rather than keep the one from when the wire was made.
    for (const auto& [unit, label] : {std::pair{2, QString("ms")}, std::pair{3, QString("s")}}) {
        delay->mf_SetTimeUnit(unit);
        // `label = label` makes a copy because C++17 does not let a lambda capture a structured
        // binding directly.
        run.always = [this, label = label](QDialog& d) {
            PressEach(d, {1058});
            run.always = [label](QDialog& sim) {
                EXPECT_TRUE(ControlOfId<QLabel>(sim, 8483)->text().endsWith(" " + label)) << label.toStdString();
            };
            PressEach(d, {1074});
        };
        calc->OnLButtonDblClk(0);
    }
}

TEST_F(ArithDialogs, ATimersNewUnitIsCheckedByEveryBlock)
{
    // A block that counts how often it was asked to check its timers' units.
    struct UnitWatcher : FakeItem {
        using FakeItem::FakeItem;
        int mfi_SetTimeUnit() override { return ++checks; }
        int checks = 0;
    };
    auto* delay = place<CZNTFuncDelay>(1, 3);
    // Not wired to the timer, so a check that reaches it shows that blocks are asked whether or
    // not the timer feeds them.
    auto* watcher = doc.add(std::make_unique<UnitWatcher>(331u, 'B', 9u, &doc), 2);
    run.always = [](QDialog& d) {
        TypeInto(d, 8457, "4");
        PressOk(d);
    };
    delay->OnLButtonDblClk(0);
    // Only the time was changed, so no block needs to check its units.
    EXPECT_EQ(watcher->checks, 0);
    run.always = [](QDialog& d) {
        auto* radio = d.findChild<QAbstractButton*>(Name(8465));
        kal::testfakes::Click(radio);
        PressOk(d);
    };
    delay->OnLButtonDblClk(0);
    // One confirmed change of unit leads to one check, not one for each control or refresh.
    EXPECT_EQ(watcher->checks, 1);
    EXPECT_EQ(delay->mfui_GetTimeUnit(), 3u);
}
