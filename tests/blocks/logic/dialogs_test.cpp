// The parameter and current-value dialogs of the timers, the counter and
// the bit blocks, driven through the blocks' double click with the real
// dialogs installed: entries typed, sliders moved, OK or Cancel pressed.
#include "common/testservices.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/boolsimdialog.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "blocks/logic/timerkit.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "logicfakes.h"
#include "model/messages.h"
#include "model/sig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <functional>

namespace {

using kal::testfakes::Click;
using kal::testfakes::PressOk;
using kal::testfakes::TypeInto;

// Controls are found by object name, so the numbers in the tests turn into names here: 8457
// becomes "IDC_8457".
QString Name(int id)
{
    return QStringLiteral("IDC_%1").arg(id);
}

// Searches by class and name together, so a control with the right name but of another class also
// counts as missing. The expectation names the control and its dialog but does not stop the test;
// the caller still gets the null pointer.
template <class W>
W* Find(QDialog& dialog, const QString& name)
{
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString() << " in " << dialog.objectName().toStdString();
    return w;
}

QLineEdit* Edit(QDialog& d, int id) { return Find<QLineEdit>(d, Name(id)); }
QSlider* Slider(QDialog& d, int id) { return Find<QSlider>(d, Name(id)); }
QRadioButton* Radio(QDialog& d, int id) { return Find<QRadioButton>(d, Name(id)); }
QPushButton* Button(QDialog& d, int id) { return Find<QPushButton>(d, Name(id)); }

// The real dialogs, each run by the test's script instead of a modal loop;
// a dialog still open when the script ends counts as cancelled.
struct DialogFixture : ::testing::Test {
    // Puts the real dialogs and the fake link into the program's services and selects the second
    // series. A test for the first series has to call mf_UseSeries(0) itself, before the double
    // click that picks the dialog.
    DialogFixture()
    {
        program.services.mp_ParamDialogs = &dialogs;
        program.fbd.mf_UseSeries(1);
        program.services.mp_OnlineLink = &link;
    }

    // Adds a new block to the program, with `id` serving both as its number and as its key in the
    // document. The result of adding is not checked, so an id must be free: tests that use 1 again
    // first remove the earlier block and delete it themselves.
    template <class T>
    T* place(int id)
    {
        auto* block = new T(QPoint(100, 100), unsigned(id), &program.fbd);
        block->mf_SetId(id);
        program.fbd.mf_AddBlockItem(id, block);
        return block;
    }
    // Queues the script for one dialog. When a script opens a second dialog, the next script in
    // the queue runs inside that click, so the outer dialog's script is queued first.
    void script(kal::testfakes::ScriptedDialogs::Script s) { run.next(std::move(s)); }

    // The order of the members matters, as they are built from top to bottom and destroyed in
    // reverse. `opened` refers into `run`, and `collected` takes the program's services and
    // `notices`, so each stands after what it uses.
    AppStateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    FakeLink link;
    LogicProgram program;
    CZNTLogicParamDialogs dialogs;
    kal::testfakes::ScriptedDialogs run;
    const QStringList& opened = run.opened;
    QStringList notices;
    CollectedNotices collected{program.services, notices};
};

} // namespace

// Goes both ways between edit and slider: the edit may hold more than the slider can show, and a
// slider step rewrites the edit.
TEST_F(DialogFixture, CountEntryAndSliderFollowEachOther)
{
    auto* delay = place<CZNTFuncDelay>(1);
    script([](QDialog& d) {
        TypeInto(d, 8457, "150");
        // The slider stops at 100, but the typed 150 is what OK stores in the end.
        EXPECT_EQ(Slider(d, 8456)->value(), 100);
        // A slider step writes its position into the edit.
        Slider(d, 8460)->setSliderPosition(30);
        // The action goes out as actionTriggered, the signal of a user's move, which a plain
        // setValue would not send.
        Slider(d, 8460)->triggerAction(QAbstractSlider::SliderMove);
        EXPECT_EQ(Edit(d, 8461)->text(), "30");
        // An emptied edit moves only its own slider.
        TypeInto(d, 8457, "");
        EXPECT_EQ(Slider(d, 8456)->value(), 0);
        EXPECT_EQ(Slider(d, 8460)->value(), 30);
        // OK on the emptied edit brings the test's one message, keeps the dialog open and moves
        // the focus to the faulty entry, so the user can correct it at once.
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), Edit(d, 8457));
        TypeInto(d, 8457, "150");
        PressOk(d);
    });
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61713});
    EXPECT_EQ(delay->mfui_GetOnDelay(), 150u);
    EXPECT_EQ(delay->mfui_GetOffDelay(), 30u);
}

TEST_F(DialogFixture, TabOrderFollowsTheLayout)
{
    auto* delay = place<CZNTFuncDelay>(1);
    script([](QDialog& d) {
        QStringList order;
        QWidget* w = d.focusWidget();
        EXPECT_EQ(w, Edit(d, 8457)); // the first entry, its text selected
        EXPECT_TRUE(Edit(d, 8457)->hasSelectedText());
        // Walks the focus chain up to the OK button. The chain is a ring, so the limit of 200 ends
        // the walk if IDOK is not in it; widgets without a name are passed over.
        for (int i = 0; i < 200 && !order.contains("IDOK"); ++i, w = w->nextInFocusChain())
            if (!w->objectName().isEmpty())
                order << w->objectName();
        const QStringList expected = {"IDC_8457", "IDC_8456", "IDC_8461", "IDC_8460", "IDC_8464", "IDC_8025", "IDOK"};
        int last = -1;
        for (const QString& name : expected) {
            // Only the relative order counts, as other named widgets may stand in between. A
            // missing name has index -1, which is never greater than `last`, so it fails here too.
            EXPECT_GT(order.indexOf(name), last) << name.toStdString();
            last = order.indexOf(name);
        }
    });
    delay->OnLButtonDblClk(0);
}

// The typing and OK each report the range. The dialog is left open by the refused OK and ends as
// cancelled, so the counter keeps its 1.
TEST_F(DialogFixture, OutOfRangeCountIsRefusedWhileTypingAndOnOk)
{
    auto* counter = place<CZNTFuncCounter>(1);
    script([](QDialog& d) {
        TypeInto(d, 1074, "40000");
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
    });
    counter->OnLButtonDblClk(0);
    ASSERT_GE(messages.ids().size(), 2);
    EXPECT_EQ(messages.last().stringId, 61713u);
    EXPECT_EQ(messages.last().argument, "от 0 до 32767");
    EXPECT_EQ(counter->mf_GetParams().values[0], 1);
}

// The radios 8463, 8464 and 8465 stand for the units 1, 2 and 3. The first script ends without OK,
// so its click on 8463 must be forgotten; the second one presses OK, and the unit becomes 1.
TEST_F(DialogFixture, UnitRadiosShowTheBlocksUnitAndCancelKeepsIt)
{
    auto* delay = place<CZNTFuncDelay>(1);
    delay->mf_SetTimeUnit(3);
    script([](QDialog& d) {
        EXPECT_TRUE(Radio(d, 8465)->isChecked());
        Click(Radio(d, 8463));
        EXPECT_TRUE(Radio(d, 8463)->isChecked());
    });
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(delay->mfui_GetTimeUnit(), 3u);

    script([](QDialog& d) {
        Click(Radio(d, 8463));
        PressOk(d);
    });
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(delay->mfui_GetTimeUnit(), 1u);
}

// No help browser is there: the help button keeps its topic and is greyed.
TEST_F(DialogFixture, HelpKeepsItsTopicAndIsGreyed)
{
    auto* delay = place<CZNTFuncDelay>(1);
    // The second series' dialog shows the first series' topic.
    script([](QDialog& d) {
        EXPECT_FALSE(Button(d, 3)->isEnabled());
        // The dialog opened is IDD_2083, but the topic is made from 2021, the number of the first
        // series' dialog: 0x20000 + 2021 = 133093.
        EXPECT_EQ(Button(d, 3)->property("helpContext").toInt(), 0x20000 + 2021);
    });
    delay->OnLButtonDblClk(0);
}

// The current-value button and the unit radios are enabled in opposite states: a stopped program
// lets the unit be changed, a running one lets current values be written.
TEST_F(DialogFixture, ModeDecidesWhatIsEnabled)
{
    auto* delay = place<CZNTFuncDelay>(1);
    struct Case {
        bool running;
        bool curValEnabled;
        bool radiosEnabled;
    };
    for (const Case c : {Case{false, false, true}, Case{true, true, false}}) {
        program.runState.mf_SetSimulating(c.running ? 1 : 0);
        script([c](QDialog& d) {
            EXPECT_EQ(Button(d, 8466)->isEnabled(), c.curValEnabled);
            for (int id : {8463, 8464, 8465})
                EXPECT_EQ(Radio(d, id)->isEnabled(), c.radiosEnabled);
        });
        delay->OnLButtonDblClk(0);
    }
    EXPECT_EQ(opened, QStringList({"IDD_2083", "IDD_2083"}));
}

TEST_F(DialogFixture, LockedTimerRefusesAUnitChange)
{
    auto* delay = place<CZNTFuncDelay>(1);
    delay->mf_SetTimeUnitLock(true);
    script([](QDialog& d) {
        // The locked timer has unit 2, which is radio 8464. The click on 8465 is refused at once
        // and the choice jumps back, so the OK that follows finds nothing to object to and adds no
        // second message.
        Click(Radio(d, 8465));
        EXPECT_TRUE(Radio(d, 8464)->isChecked());
        PressOk(d);
    });
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61668});
    EXPECT_EQ(delay->mfui_GetTimeUnit(), 2u);
}

// The protection is checked on OK. The refused dialog stays open, and the pulse keeps 1 instead of
// the unit that was clicked.
TEST_F(DialogFixture, WriteProtectionKeepsTheDialogOpen)
{
    auto* pulse = place<CZNTFuncPulse>(1);
    program.fbd.mfr_ProgramData().mi_PLCWriteProtect = 1;
    script([](QDialog& d) {
        Click(Radio(d, 8101));
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
    });
    pulse->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
    EXPECT_EQ(pulse->mf_GetParams().values[0], 1);
}

// Every dialog: opened on its block, its first entry changed, OK.
TEST_F(DialogFixture, EachBlockOpensItsDialogAndTakesTheEntry)
{
    // One row of the table: `series` is set before `make` builds the block, `dialog` and `caption`
    // are what must open, `change` makes one entry, and `expected` is the block's whole value list
    // after OK.
    struct Case {
        int series;
        std::function<CZNTBlockItem*(DialogFixture&)> make;
        QString dialog;
        QString caption;
        std::function<void(QDialog&)> change;
        std::function<ZNTBlockParams(CZNTBlockItem*)> params;
        std::vector<qint64> expected;
    };
    auto edit = [](int id, const char* text) { return [id, text](QDialog& d) { TypeInto(d, id, text); }; };
    auto radio = [](int id) { return [id](QDialog& d) { Click(Radio(d, id)); }; };
    // Takes a null pointer only for its type and returns a function that reads the parameters
    // through that type. The cast is unchecked, so `make` and `params` of a row must name the same
    // class.
    auto paramsOf = [](auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return [](CZNTBlockItem* b) { return static_cast<T*>(b)->mf_GetParams(); };
    };
    // The whole list is compared, so a dialog that upsets a neighbouring value fails as well. For
    // the flicker, typing 12 gives {1, 12, 0, 1, 2} and the unit radio gives {1, 1, 0, 1, 3}: each
    // row moves just its own value away from {1, 1, 0, 1, 2}.
    const Case cases[] = {
        {0, [](DialogFixture& f) { return f.place<CZNTFuncDelay>(1); }, "IDD_2021", "Задержка", edit(1080, "7"),
         paramsOf((CZNTFuncDelay*)nullptr), {1, 7, 2}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncDelayAlt>(1); }, "IDD_2049", "Задержка замены",
         radio(8457), paramsOf((CZNTFuncDelayAlt*)nullptr), {1, 2}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncDelayOneShot>(1); }, "IDD_2061",
         "Задержанное однократное исполнение", radio(8478), paramsOf((CZNTFuncDelayOneShot*)nullptr), {1, 1, 1, 1}},
        {0, [](DialogFixture& f) { return f.place<CZNTFuncOneShot>(1); }, "IDD_2015", "Однократный",
         edit(1096, "500"), paramsOf((CZNTFuncOneShot*)nullptr), {500, 0, 2}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncOneShot>(1); }, "IDD_1422", "Однократный",
         radio(8468), paramsOf((CZNTFuncOneShot*)nullptr), {1, 0, 1}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncRandomOneShot>(1); }, "IDD_2063",
         "Текущее значение произвольного по времени однократного исполнения", edit(8484, "9"),
         paramsOf((CZNTFuncRandomOneShot*)nullptr), {1, 9, 1}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncPulse>(1); }, "IDD_2022", "Импульс", radio(8108),
         paramsOf((CZNTFuncPulse*)nullptr), {2}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncCounter>(1); }, "IDD_2017", "Счетчик", edit(1074, "0"),
         paramsOf((CZNTFuncCounter*)nullptr), {0}},
        {0, [](DialogFixture& f) { return f.place<CZNTFuncFlicker>(1); }, "IDD_2014", "Flicker", edit(1076, "12"),
         paramsOf((CZNTFuncFlicker*)nullptr), {1, 12, 0, 1, 2}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncFlicker>(1); }, "IDD_1423", "Мерцание", radio(8465),
         paramsOf((CZNTFuncFlicker*)nullptr), {1, 1, 0, 1, 3}},
        {0, [](DialogFixture& f) { return f.place<CZNTFuncRetTimer>(1); }, "IDD_1300", "Hour Meter",
         edit(8080, "59"), paramsOf((CZNTFuncRetTimer*)nullptr), {1, 59, 1, 0, 0}},
        {1, [](DialogFixture& f) { return f.place<CZNTFuncSetReset>(1); }, "IDD_2006", "Установка/Сброс",
         radio(8027), paramsOf((CZNTFuncSetReset*)nullptr), {0, 0}},
    };
    for (const Case& c : cases) {
        // The series decides which dialog a block opens: the same one-shot class opens IDD_2015 in
        // series 0 and IDD_1422 in series 1.
        program.fbd.mf_UseSeries(c.series);
        CZNTBlockItem* block = c.make(*this);
        script([&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            c.change(d);
            PressOk(d);
        });
        block->OnLButtonDblClk(0);
        // value() gives an empty string when no dialog has opened, so the comparison fails without
        // an index out of range.
        EXPECT_EQ(opened.value(opened.size() - 1), c.dialog);
        EXPECT_EQ(c.params(block).values, c.expected) << c.dialog.toStdString();
        // The block is taken out of the document before it is deleted, which also frees id 1 for
        // the next row.
        program.fbd.mf_RemoveBlockItem(1);
        delete block;
    }
    EXPECT_TRUE(messages.ids().isEmpty());
}

TEST_F(DialogFixture, CurrentValueWritesSendOneValueAndKeepAll)
{
    auto* delay = place<CZNTFuncDelay>(1);
    delay->mf_SetTimeUnit(3);
    // The button for current values is enabled only while the program runs, so the script's first
    // click needs this.
    program.runState.mf_SetSimulating(1);
    script([](QDialog& d) { Click(Button(d, 8466)); });
    script([](QDialog& d) {
        EXPECT_EQ(Find<QLabel>(d, Name(8325))->text(), " x 1s");
        TypeInto(d, 8411, "4");
        TypeInto(d, 8407, "9");
        // Sends the second value only, as the pair {1, 9}, while the block takes both edits, 4 and
        // 9.
        Click(Button(d, 8405));
        EXPECT_TRUE(d.isVisible());
    });
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList({"IDD_2083", "IDD_1355"}));
    unsigned on = 0, off = 0;
    delay->mf_GetCurrentValues(&on, &off);
    EXPECT_EQ(on, 4u);
    EXPECT_EQ(off, 9u);
    EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{1, 9}}));
    EXPECT_EQ(notices.size(), 1);

    // Write protection refuses the write; the views' command opens the same dialog.
    program.fbd.mfr_ProgramData().mi_PLCWriteProtect = 1;
    script([](QDialog& d) { Click(Button(d, 8404)); });
    // The command goes straight to the current-value dialog, so one script is enough. The
    // protected write leaves the link with the single pair from before.
    EXPECT_TRUE(kal::logic::ChangeCurrentValueCommand(delay, true));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
    EXPECT_EQ(link.values.size(), 1u);
}

TEST_F(DialogFixture, CurrentValueDialogsOfEachTimer)
{
    program.runState.mf_SetSimulating(1);
    struct Case {
        std::function<CZNTBlockItem*(DialogFixture&)> make;
        QString dialog;
        int edit;
        int write;
        // The one pair of kind and value that the write button must send. The typed value is 11 in
        // each row, so what sets the timers apart is the kind.
        std::pair<int, int> sent;
    };
    const Case cases[] = {
        {[](DialogFixture& f) { return f.place<CZNTFuncOneShot>(1); }, "IDD_1352", 8390, 8379, {2, 11}},
        {[](DialogFixture& f) { return f.place<CZNTFuncCounter>(1); }, "IDD_1353", 8397, 8379, {6, 11}},
        {[](DialogFixture& f) { return f.place<CZNTFuncFlicker>(1); }, "IDD_524", 1106, 1107, {3, 11}},
        {[](DialogFixture& f) { return f.place<CZNTFuncRetTimer>(1); }, "IDD_1302", 8223, 8227, {16, 11}},
        {[](DialogFixture& f) { return f.place<CZNTFuncDelayAlt>(1); }, "IDD_2074", 1106, 1107, {29, 11}},
        {[](DialogFixture& f) { return f.place<CZNTFuncDelayOneShot>(1); }, "IDD_2065", 8489, 8404, {23, 11}},
        {[](DialogFixture& f) { return f.place<CZNTFuncRandomOneShot>(1); }, "IDD_2064", 8481, 8404, {27, 11}},
    };
    for (const Case& c : cases) {
        CZNTBlockItem* block = c.make(*this);
        // The link collects over all rows, so it is emptied for each; the comparison expects
        // exactly one pair.
        link.values.clear();
        script([&c](QDialog& d) {
            TypeInto(d, c.edit, "11");
            Click(Button(d, c.write));
        });
        EXPECT_TRUE(kal::logic::ChangeCurrentValueCommand(block, true));
        EXPECT_EQ(opened.value(opened.size() - 1), c.dialog);
        EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{c.sent})) << c.dialog.toStdString();
        program.fbd.mf_RemoveBlockItem(1);
        delete block;
    }
}

TEST_F(DialogFixture, RefusedOnlineChangeLeavesTheBlock)
{
    auto* delay = place<CZNTFuncDelay>(1);
    program.runState.mf_SetSimulating(1);
    // The link's answer -2 is reported as 13122, and the on-delay goes back to 1 from the typed
    // 20.
    link.paramResult = -2;
    script([](QDialog& d) {
        TypeInto(d, 8457, "20");
        PressOk(d);
    });
    delay->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13122});
    EXPECT_EQ(delay->mfui_GetOnDelay(), 1u);

    // The first series sends nothing when nothing changed.
    program.fbd.mf_UseSeries(0);
    messages.clear();
    link.sent.clear();
    // The link would still refuse. As only the comment differs, nothing is sent, and so the
    // comment can be kept.
    script([](QDialog& d) {
        Find<QLineEdit>(d, "IDC_8025")->setText("kept");
        PressOk(d);
    });
    delay->OnLButtonDblClk(0);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(delay->mfC_GetComment(), "kept");
}

TEST_F(DialogFixture, OptionDialogsChangeTheOptions)
{
    program.fbd.mf_UseSeries(0);
    auto* flicker = place<CZNTFuncFlicker>(1);
    // The click on 1070 opens the options, whose script, queued next, runs to its end before this
    // one goes on to OK.
    script([](QDialog& d) {
        Click(Button(d, 1070));
        PressOk(d);
    });
    script([](QDialog& d) {
        // The number belongs to an option that isn't chosen yet, so its edit is off until radio
        // 8072 is clicked. The choice ends up in values[2] and the number in values[3].
        EXPECT_FALSE(Edit(d, 8081)->isEnabled());
        Click(Radio(d, 8072));
        TypeInto(d, 8081, "7");
        PressOk(d);
    });
    flicker->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList({"IDD_2014", "IDD_2019"}));
    EXPECT_EQ(flicker->mf_GetParams().values[2], 1);
    EXPECT_EQ(flicker->mf_GetParams().values[3], 7);

    // Takes id 2 because the flicker is still in the document under 1.
    auto* shot = place<CZNTFuncOneShot>(2);
    script([](QDialog& d) {
        Click(Button(d, 1097));
        PressOk(d);
    });
    script([](QDialog& d) {
        Click(Radio(d, 8133));
        PressOk(d);
    });
    shot->OnLButtonDblClk(0);
    EXPECT_EQ(shot->mf_GetParams().values[1], 1);
}

// Each mode has its own pair of edits, and only the chosen mode's pair is enabled: 8010 and 8362
// for radio 1000, 8309 and 8463 for radio 1001.
TEST_F(DialogFixture, RetentiveModeSwitchesTheEnabledPair)
{
    auto* ret = place<CZNTFuncRetTimer>(1);
    script([](QDialog& d) {
        EXPECT_FALSE(Edit(d, 8309)->isEnabled());
        // With 75 in the pair, the change of mode is refused and radio 1000 stays checked; with 30
        // it goes through.
        TypeInto(d, 8362, "75");
        Click(Radio(d, 1001));
        // The pair being left must be valid first.
        EXPECT_TRUE(Radio(d, 1000)->isChecked());
        TypeInto(d, 8362, "30");
        Click(Radio(d, 1001));
        EXPECT_TRUE(Edit(d, 8309)->isEnabled());
        EXPECT_FALSE(Edit(d, 8010)->isEnabled());
        TypeInto(d, 8463, "45");
        PressOk(d);
    });
    ret->OnLButtonDblClk(0);
    // The pair that was left keeps its 1 and 30, the new pair holds 1 and 45, and the last value
    // is the mode, now 1.
    EXPECT_EQ(ret->mf_GetParams().values, (std::vector<qint64>{1, 30, 1, 45, 1}));
}

TEST_F(DialogFixture, AlternateAndShiftKeepToTheirOptions)
{
    auto* alt = place<CZNTFuncAlt>(1);
    script([](QDialog& d) {
        // The dialog has a second check box that stays hidden for this block; the retain option is
        // the one numbered 8454.
        EXPECT_FALSE(Find<QCheckBox>(d, "IDC_8030")->isVisible());
        Click(Find<QCheckBox>(d, Name(8454)));
        PressOk(d);
    });
    alt->OnLButtonDblClk(0);
    EXPECT_EQ(alt->mfi_GetRetainOption(), 1);
    auto* shift = place<CZNTFuncShift>(2);
    script([](QDialog& d) {
        Find<QLineEdit>(d, "IDC_8025")->setText("stage");
        PressOk(d);
    });
    shift->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList({"IDD_2020", "IDD_2080"}));
    EXPECT_EQ(shift->mfC_GetComment(), "stage");
}

// ---------------------------------------------------------------- Boolean block

namespace {

// Places the Boolean block under id 5, which is why the dialogs call its output B05. The block has
// no inputs yet: a test wires the ones it needs before the double click.
struct BoolDialog : DialogFixture {
    BoolDialog()
    {
        block = place<CZNTFuncBool>(5);
    }
    // Input signals I01.. wired to the block's inputs.
    void wire(std::initializer_list<int> pins)
    {
        for (int pin : pins) {
            // Pin n gets the signal numbered n + 1 under the id 100 + n, so pin 0 is fed by I01
            // with id 100. The ids stay clear of the block's 5, but a pin can be wired only once
            // in a test.
            auto* sig = new CZNTSig(QPoint(0, 0), "INPUT S", 'I', unsigned(pin + 1), 0, 0, &program.fbd);
            sig->mf_SetId(100 + pin);
            program.fbd.mf_AddBlockItem(100 + pin, sig);
            program.fbd.connect(sig, 0, block, pin);
        }
    }
    // The cast is to a reference, so it throws if the script has been handed another dialog.
    static CZNTFuncBoolDlg& Bool(QDialog& d) { return dynamic_cast<CZNTFuncBoolDlg&>(d); }
    // The row of the expression. "Z=A*B" has five items: the head shown as B05, the equals sign,
    // and then one item for each token. OFF logic puts a NOT in front and moves them all up by
    // one.
    static QListWidget* Row(QDialog& d) { return Find<QListWidget>(d, Name(1057)); }

    CZNTFuncBool* block = nullptr;
};

} // namespace

// Without a wired input the double click gives only the message; no dialog opens, so no script is
// queued.
TEST_F(BoolDialog, NeedsAWiredInput)
{
    block->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13049});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BoolDialog, InputFromAUserFunctionWithoutItsSheetCountsAsUnwired)
{
    wire({1});
    // The wire to input A is there, but its source is a user function that has no sheet in this
    // program. The button for A must be off as if nothing were connected, while B, fed by a
    // signal, stays on.
    auto* func = new UserFuncBlock(6, &program.fbd);
    func->mf_SetId(9906);
    program.fbd.mf_AddBlockItem(9906, func);
    program.fbd.connect(func, 2, block, 0);
    script([](QDialog& d) {
        EXPECT_FALSE(Button(d, 1058)->isEnabled());
        EXPECT_TRUE(Button(d, 1059)->isEnabled());
        EXPECT_EQ(Find<QLabel>(d, Name(8037))->text(), "");
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList{"IDD_2008"});
}

// The dialog works on "Z=" even when the block has no expression. OK must not store that bare
// head, so the block's expression stays empty.
TEST_F(BoolDialog, EmptyExpressionOpensAsHeadAndStaysEmpty)
{
    wire({0});
    script([](QDialog& d) {
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=");
        EXPECT_EQ(Row(d)->count(), 2);
        EXPECT_EQ(Row(d)->item(0)->text(), "B05");
        EXPECT_FALSE(Button(d, 1059)->isEnabled()); // input B has no wire
        PressOk(d);
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList{"IDD_2008"});
    EXPECT_EQ(block->mfC_GetLogicalExp(), "");
}

TEST_F(BoolDialog, RowHoldsSixtyFourItems)
{
    wire({0});
    struct Case {
        bool off;
        int tokens;
    };
    // The head counts towards the 64 items: 2 + 62 with ON logic, and 3 + 61 with OFF logic
    // because of the NOT. One more token is refused and changes neither formula nor row.
    for (const Case c : {Case{false, 62}, Case{true, 61}}) {
        messages.clear();
        script([c](QDialog& d) {
            if (c.off)
                Click(Radio(d, 1076));
            for (int i = 0; i < c.tokens; ++i)
                Click(Button(d, 1058));
            EXPECT_EQ(Row(d)->count(), 64);
            const QByteArray before = Bool(d).mfC_GetTempFormula();
            Click(Button(d, 1058));
            EXPECT_EQ(Bool(d).mfC_GetTempFormula(), before);
            EXPECT_EQ(Row(d)->count(), 64);
        });
        block->OnLButtonDblClk(0);
        // An ASSERT, because the next line reads the last message and needs one to be there.
        ASSERT_EQ(messages.ids(), QList<unsigned>{13220});
        EXPECT_EQ(messages.last().argument, "64");
    }
    // A full row cannot grow by the NOT of OFF logic.
    messages.clear();
    script([](QDialog& d) {
        for (int i = 0; i < 62; ++i)
            Click(Button(d, 1058));
        // The NOT would be item 65, so the switch is refused and the choice goes back to ON.
        Click(Radio(d, 1076));
        EXPECT_TRUE(Radio(d, 1077)->isChecked());
        EXPECT_EQ(Bool(d).mfC_GetTempFormula().left(2), "Z=");
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13220});
}

TEST_F(BoolDialog, LogicModeAndTokenPlacement)
{
    wire({0, 1, 2});
    // Z=A to OFF and back.
    script([](QDialog& d) {
        Click(Button(d, 1058));
        Click(Radio(d, 1076));
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "!Z=A");
        // The same expression in its stored form: the output Z is written as 4 and the inputs A, B
        // and C as 0, 1 and 2.
        EXPECT_EQ(Bool(d).mfC_GetLogicalExpr(), "!4=0");
        Click(Radio(d, 1077));
        EXPECT_EQ(Bool(d).mfC_GetLogicalExpr(), "4=0");
        // With "=" chosen the next token comes first.
        Row(d)->setCurrentRow(1);
        Click(Button(d, 1062));
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=CA");
        // The head cannot be chosen.
        Row(d)->setCurrentRow(0);
        EXPECT_FALSE(Row(d)->item(0)->isSelected());
    });
    block->OnLButtonDblClk(0);

    // !Z=(A+B)^!C built by the buttons.
    script([](QDialog& d) {
        Click(Radio(d, 1076));
        // The clicks give, in turn, ( A + B ) ^ ! C. The dialog before this one was not closed
        // with OK, so the row starts out empty again.
        for (int id : {1066, 1058, 1069, 1059, 1067, 1070, 1071, 1062})
            Click(Button(d, id));
        PressOk(d);
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(block->mfC_GetLogicalExp(), "!4=(0+1)^!2");

    block->mf_SetParams({{}, "4=0+1"});
    script([](QDialog& d) {
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=A+B");
        // Delete takes the selected tokens, never the head.
        Row(d)->selectAll();
        Click(Button(d, 1099));
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=");
    });
    block->OnLButtonDblClk(0);
    // The script ended without OK, so the deletion stayed in the dialog.
    EXPECT_EQ(block->mfC_GetLogicalExp(), "4=0+1");
}

TEST_F(BoolDialog, SimulationShowsTheOutput)
{
    wire({0, 1});
    block->mf_SetParams({{}, "4=0*1"});
    script([](QDialog& d) {
        // The simulation opens from within the expression dialog, so its script is the second one.
        Click(Button(d, 1074));
    });
    script([](QDialog& d) {
        EXPECT_EQ(Find<QLabel>(d, Name(8037))->text(), "Вывод&0 : I01");
        // The output starts On, and as the expression joins both inputs with *, one click on an
        // input's radio is enough to turn it Off.
        EXPECT_EQ(Find<QLabel>(d, Name(8111))->text(), "B05 = On");
        Click(Radio(d, 8090));
        EXPECT_EQ(Find<QLabel>(d, Name(8111))->text(), "B05 = Off");
        EXPECT_FALSE(Radio(d, 8097)->isEnabled());
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList({"IDD_2008", "IDD_2009"}));
    // Calls the label function directly, without a dialog: number 9 of type 'J' is shown as EI01.
    EXPECT_EQ(CZNTBoolSimDlg::mfC_InputLabel(0, 'J', 9, 4), "Вывод &0 : EI01");
}

TEST_F(BoolDialog, GrowthPastTheCodeCapacityIsRefused)
{
    wire({0});
    // Declared before the services that point to it, so it is still alive when they are taken
    // down.
    ScriptedCodeSize codeSize;
    // The answer is the same at each call, so only the length of the new expression decides
    // between the first script and the second.
    codeSize.size = [](CZNTDoc&) { return ZNTCodeSize{100, 97, 0}; };
    TestServices withCodeSize({block->mfpC_GetDocument()});
    withCodeSize.services.mp_CodeSize = &codeSize;
    script([](QDialog& d) {
        Click(Button(d, 1058));
        PressOk(d);
        EXPECT_FALSE(d.isVisible()); // "Z=A" just fits
    });
    block->OnLButtonDblClk(0);
    // This dialog opens on the stored "4=0" and adds four tokens. OK is refused with 13325, the
    // dialog stays open, and the block keeps "4=0".
    script([](QDialog& d) {
        for (int id : {1069, 1058, 1068, 1058})
            Click(Button(d, id));
        PressOk(d);
        EXPECT_TRUE(d.isVisible());
    });
    block->OnLButtonDblClk(0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13325});
    EXPECT_EQ(block->mfC_GetLogicalExp(), "4=0");
}

TEST_F(BoolDialog, StyleSwitchChoosesTheLastToken)
{
    wire({0, 1});
    block->mf_SetParams({{}, "4=0*1"});
    script([](QDialog& d) {
        QListWidget* row = Row(d);
        // The row is B05, =, A, *, B, so item 2 is A and item 4, the last one, is B.
        QTest::mouseClick(row->viewport(), Qt::LeftButton, {}, row->visualItemRect(row->item(2)).center());
        ASSERT_TRUE(row->item(2)->isSelected());
        Click(Button(d, 1075));
        EXPECT_FALSE(row->item(2)->isSelected());
        EXPECT_TRUE(row->item(4)->isSelected());
        EXPECT_EQ(row->currentRow(), 4);
        // The new token follows the item that is now chosen, at the end. Had A stayed chosen, the
        // result would have been "Z=AA*B".
        Click(Button(d, 1058));
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=A*BA");
    });
    block->OnLButtonDblClk(0);
}

TEST_F(BoolDialog, OnLogicKeepsTheChosenToken)
{
    wire({0, 1});
    block->mf_SetParams({{}, "!4=0*1"});
    script([](QDialog& d) {
        QListWidget* row = Row(d);
        // With OFF logic the NOT comes first, so A is item 3 here; once the NOT is gone, the same
        // token is item 2.
        QTest::mouseClick(row->viewport(), Qt::LeftButton, {}, row->visualItemRect(row->item(3)).center());
        ASSERT_TRUE(row->item(3)->isSelected());
        Click(Radio(d, 1077));
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=A*B");
        EXPECT_TRUE(row->item(2)->isSelected());
        EXPECT_EQ(row->currentRow(), 2);
        // Proves by its effect that A is still the chosen token: B goes in right behind it and not
        // at the end of the row.
        Click(Button(d, 1059));
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=AB*B");
    });
    block->OnLButtonDblClk(0);
}

// Here the range is checked with the typing alone, as no write button is pressed. 4000 is still in
// range and 40000 is not, so one message is expected. The one-shot appears twice because it has
// two edits to check.
TEST_F(DialogFixture, DelayedTimersCheckACurrentValueAsItIsTyped)
{
    program.runState.mf_SetSimulating(1);
    struct Case {
        std::function<CZNTBlockItem*(DialogFixture&)> make;
        int edit;
    };
    const Case cases[] = {
        {[](DialogFixture& f) { return f.place<CZNTFuncDelayAlt>(1); }, 1106},
        {[](DialogFixture& f) { return f.place<CZNTFuncDelayOneShot>(1); }, 8489},
        {[](DialogFixture& f) { return f.place<CZNTFuncDelayOneShot>(1); }, 8490},
        {[](DialogFixture& f) { return f.place<CZNTFuncRandomOneShot>(1); }, 8481},
    };
    for (const Case& c : cases) {
        CZNTBlockItem* block = c.make(*this);
        messages.clear();
        script([&c](QDialog& d) { TypeInto(d, c.edit, "40000"); });
        EXPECT_TRUE(kal::logic::ChangeCurrentValueCommand(block, true));
        EXPECT_EQ(messages.ids(), QList<unsigned>{61713}) << c.edit;
        program.fbd.mf_RemoveBlockItem(1);
        delete block;
    }
}

TEST_F(BoolDialog, DeleteIsGreyedWhileTheRowHasNoFocus)
{
    wire({0, 1});
    block->mf_SetParams({{}, "4=0*1"});
    script([](QDialog& d) {
        // A widget has the focus only in the active window, so without this the hasFocus checks
        // could fail offscreen.
        QApplication::setActiveWindow(&d);
        QListWidget* row = Row(d);
        QTest::mouseClick(row->viewport(), Qt::LeftButton, {}, row->visualItemRect(row->item(2)).center());
        ASSERT_TRUE(row->hasFocus());
        EXPECT_TRUE(Button(d, 1099)->isEnabled());
        auto* comment = Find<QLineEdit>(d, Name(8025));
        // A real click moves the focus away from the row, and that alone must grey the Delete
        // button, although a token is still chosen.
        QTest::mouseClick(comment, Qt::LeftButton);
        ASSERT_TRUE(comment->hasFocus());
        EXPECT_FALSE(Button(d, 1099)->isEnabled());
        // Item 3 is the * of A*B. Choosing it gives the row the focus again, and its deletion
        // leaves "Z=AB".
        QTest::mouseClick(row->viewport(), Qt::LeftButton, {}, row->visualItemRect(row->item(3)).center());
        EXPECT_TRUE(Button(d, 1099)->isEnabled());
        // Pressing Delete moves the focus to it and still deletes.
        Click(Button(d, 1099));
        EXPECT_EQ(Bool(d).mfC_GetTempFormula(), "Z=AB");
    });
    block->OnLButtonDblClk(0);
}

// The flicker's options open even while a time edit is empty; the time is
// checked once the options are chosen.
TEST_F(DialogFixture, FlickerOptionsOpenBeforeTheTimesAreChecked)
{
    program.fbd.mf_UseSeries(0);
    auto* flicker = place<CZNTFuncFlicker>(1);
    script([this](QDialog& d) {
        TypeInto(d, 1069, "");
        // The options script runs inside this click. The message for the empty time must be there
        // when the click returns, and the dialog is still open for the correction.
        Click(Button(d, 1070));
        EXPECT_EQ(messages.ids(), QList<unsigned>{61713});
        TypeInto(d, 1069, "5");
        PressOk(d);
    });
    script([](QDialog& d) {
        Click(Radio(d, 8083));
        TypeInto(d, 8095, "9");
        PressOk(d);
    });
    flicker->OnLButtonDblClk(0);
    EXPECT_EQ(opened, QStringList({"IDD_2014", "IDD_2019"}));
    EXPECT_EQ(flicker->mf_GetParams().values[0], 5);
    // The options chosen before the failed time check are not lost: the choice 2 and the number 9
    // reach the block with the later OK.
    EXPECT_EQ(flicker->mf_GetParams().values[2], 2);
    EXPECT_EQ(flicker->mf_GetParams().values[3], 9);
}
