// The delay timer's second-series dialog and its current-value dialog, run
// offscreen and answered as a user answers them.
#include "blocks/logic/timerrig.h"

#include "blocks/arith/addition.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/wordsources.h"

using namespace kal::testfakes;

namespace {

// Gives -1 when the dialog has no button of that number, and 0 when the button is there without a
// topic, so a wrong number in a test can be told from a missing topic.
int DelayDlgHelp(QDialog& d, int id)
{
    auto* b = d.findChild<QAbstractButton*>(QStringLiteral("IDC_%1").arg(id));
    return b ? b->property("helpContext").toInt() : -1;
}

} // namespace

// The checks stand in the script, after OK but before the double click returns. The OK handling
// itself must therefore store the delay and pass it on to the wired block; a refresh made after
// the dialog has returned would come too late.
TEST_F(TimerRig, SecondSeriesDelayOkRefreshesWordBlocksFedByTheTimerBeforeClosing)
{
    RegisterLogicWordSources();
    series(1);
    auto* d = add<CZNTFuncDelay>(3);
    auto* sum = AddBlock(fbd(), new CZNTFuncAddition(QPoint(400, 200), 4, &fbd()), 4);
    // Joins the timer's pin 3 to the addition's pin 1, and the call below makes the addition read
    // its new input. Pin 1 is also the value that the script checks.
    AddWire(fbd(), d, 3, sum, 1);
    sum->mf_WireConnected(1); // input A takes the timer's set on-delay
    scripted.next([d, sum](QDialog& dlg) {
        TypeInto(dlg, 8457, "20");
        PressOk(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(d->mfui_GetOnDelay(), 20u) << "OK stores the delays";
        EXPECT_EQ(sum->mfi_GetValue(1), 20) << "the addition block has taken the new on-delay";
    });
    d->OnLButtonDblClk(0);
}

TEST_F(TimerRig, DelayCurrentValueDialogShowsTheUnitAndWritesEachValue)
{
    auto* d = add<CZNTFuncDelay>(3);
    d->mf_SetParams({{4, 5, 3}, {}});
    d->mf_SetCurrentValues(150, 7);
    online(true);
    // Both series lead to the same dialog, IDD_1355; only the button that opens it differs, 1105
    // in the first series and 8466 in the second.
    for (int s : {0, 1}) {
        SCOPED_TRACE(s);
        series(s);
        const int button = s ? 8466 : 1105;
        scripted.next([button](QDialog& dlg) {
            ClickControl(dlg, button);
            dlg.reject();
        });
        scripted.next([d](QDialog& cur) {
            EXPECT_EQ(cur.objectName(), "IDD_1355");
            EXPECT_EQ(cur.windowTitle(), QString::fromUtf8("Текущие значения задержек"));
            EXPECT_EQ(ControlOfId<QLabel>(cur, 8325)->text(), " x 1s");
            EXPECT_EQ(ControlOfId<QLabel>(cur, 8412)->text(), " x 1s");
            EXPECT_EQ(EditText(cur, 8411), "150");
            EXPECT_EQ(SliderPos(cur, 8406), 100);
            EXPECT_EQ(SliderPos(cur, 8410), 7);
            // Unlike the delayed timers' edits, which stop at five characters, this one takes
            // longer input.
            EXPECT_GT(ControlOfId<QLineEdit>(cur, 8411)->maxLength(), 5);
            EXPECT_EQ(DelayDlgHelp(cur, 8130), 131183);
            TypeInto(cur, 8411, "");
            EXPECT_EQ(SliderPos(cur, 8406), 0);
            TypeInto(cur, 8411, "60");
            EXPECT_EQ(SliderPos(cur, 8406), 60);
            SlideTo(cur, 8410, 12);
            EXPECT_EQ(EditText(cur, 8407), "12");
            // Sends the second value alone, as kind 1, yet the block stores both edits: 60 that
            // was typed and 12 that came from the slider.
            ClickControl(cur, 8405);
            EXPECT_TRUE(cur.isVisible());
            unsigned on = 0, off = 0;
            d->mf_GetCurrentValues(&on, &off);
            EXPECT_EQ(on, 60u);
            EXPECT_EQ(off, 12u);
            // Sends the first value as kind 0. The dialog stays open after a write, and the click
            // on 1104 closes it.
            ClickControl(cur, 8404);
            ClickControl(cur, 1104);
            EXPECT_FALSE(cur.isVisible());
        });
        // Both lists gather over the whole test, so they are emptied for each pass; otherwise the
        // second pass would count the first one's writes too.
        link.values.clear();
        notices.texts.clear();
        d->OnLButtonDblClk(0);
        EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{1, 12}, {0, 60}}));
        EXPECT_EQ(notices.texts.size(), 2u);
        // A failed EXPECT does not end the test, so the list is looked at again before its first
        // entry is read.
        if (!notices.texts.isEmpty()) {
            EXPECT_EQ(notices.texts[0], QString::fromUtf8("Запись текущей величины в контроллер успешна."));
        }
        // The pass has left 60 and 12 in the block, but the next one expects to open on 150 and 7.
        d->mf_SetCurrentValues(150, 7);
    }
}

TEST_F(TimerRig, DelayCurrentValueWritesAreRefusedWhenProtectedOrOutOfRange)
{
    series(1);
    auto* d = add<CZNTFuncDelay>(3);
    d->mf_SetParams({{4, 5, 7}, {}});
    d->mf_SetCurrentValues(3, 4);
    online(true);
    // Run through the views' command below, so there is no parameter dialog before it and one
    // script is enough.
    scripted.next([this](QDialog& cur) {
        EXPECT_EQ(ControlOfId<QLabel>(cur, 8325)->text(), "x100ms") << "an unknown unit keeps the template's text";
        program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 1;
        TypeInto(cur, 8411, "9");
        ClickControl(cur, 8404);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{13347});
        program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect = 0;
        // Drops the protection message, so the count of 1 further down belongs to the range check
        // alone.
        messages.clear();
        // This dialog checks the range only on the write, whereas the delayed timers' dialogs
        // already complain while the value is typed.
        TypeInto(cur, 8411, "40000");
        EXPECT_TRUE(messages.shown().empty()) << "no check while typing";
        ClickControl(cur, 8404);
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(cur.isVisible());
        QTest::keyClick(&cur, Qt::Key_Escape);
        EXPECT_FALSE(cur.isVisible());
    });
    // The views' command: the plain dialog's handler, also in the second series.
    paramDialogs.mf_CallCurrValHandler(d, 2021);
    // The handler is called with 2021, the number of the first series' dialog, although the second
    // series is set. Only the current-value dialog may open.
    EXPECT_EQ(scripted.opened, QStringList({"IDD_1355"}));
    EXPECT_TRUE(link.values.empty());
    unsigned on = 0, off = 0;
    d->mf_GetCurrentValues(&on, &off);
    // Neither the protected 9 nor the out-of-range 40000 has reached the block, which keeps the 3
    // and 4 it was given.
    EXPECT_EQ(on, 3u);
    EXPECT_EQ(off, 4u);
}
