// What the pulse-width block's dialogs refuse, opened by a double click in
// the real main window: a duty or period out of range, any change while the
// controller's data are write-protected, and an online change the controller
// turns down; and the period slider, which an emptied period leaves in place.
#include "blocks/analog/pwm.h"
#include "blocks/logic/onlinechange.h"
#include "common/testservices.h"
#include "placeddialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

// Works the pulse-width block's parameter dialog and the current-period dialog behind its button
// 8466, with the block placed anew for each test. Typed entries meet three hurdles: the range
// checks, the controller's write protection, and the answer of the scripted link during an online
// change. The tests compare the block's period, duty and current period with their values before
// the dialog, and use the link's lists to tell a refusal inside the program from one by the
// controller. Callbacks for the inner dialog are set before the click that opens it, since that
// click blocks until it closes.
class PwmDialogs : public analogdialogs::PlacedBlockDialogs<CZNTFuncPWM, 20317, 330> {
protected:
    // Follows the base's pointer by reference, so it is valid as soon as SetUp has placed the
    // block.
    CZNTFuncPWM*& pwm = block;
};

TEST_F(PwmDialogs, OutOfRangeDutyOrPeriodKeepsTheDialogOpen)
{
    struct Case {
        int edit;
        const char* text;
    };
    // Each entry lies just outside its range: 101 is one too many for the duty, 0 one too few for
    // the period, and 32768 one above the signed 16-bit maximum.
    for (const Case& c : std::vector<Case>{{8454, "101"}, {8457, "0"}, {8457, "32768"}}) {
        SCOPED_TRACE(c.text);
        messages.clear();
        const bool stayed = openDialog([&](QDialog* d) {
            kal::testfakes::TypeOver(*d, c.edit, c.text);
            kal::testfakes::Press(*d, "IDOK");
        });
        EXPECT_TRUE(stayed);
        // Asks only that something was shown, not how often, because a bad period is already
        // reported while it is typed.
        EXPECT_FALSE(messages.shown().empty());
        // 10 and 0 are the values of a new block, so they hold in each pass only if the refused
        // entries before it left nothing behind.
        EXPECT_EQ(pwm->mfui_GetPeriod(), 10u);
        EXPECT_EQ(pwm->mfs_GetInputA()->mi_Value, 0);
    }
    // A period out of range is reported while it is typed.
    messages.clear();
    // OK is not pressed, and the check runs inside the callback, so only the typing can have
    // caused the message.
    openDialog([&](QDialog* d) {
        kal::testfakes::TypeOver(*d, 8457, "0");
        EXPECT_FALSE(messages.shown().empty());
    });
}

TEST_F(PwmDialogs, WriteProtectionAndRefusedOnlineChangeKeepTheBlock)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    pwm->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    // The value the refused write of 9 must leave in place.
    pwm->mf_SetCurrentPeriod(4);
    bool curOpened = false;
    const bool stayed = openDialog([&](QDialog* d) {
        kal::testfakes::TypeOver(*d, 8457, "20");
        kal::testfakes::Press(*d, "IDOK");
        EXPECT_EQ(messages.ids().value(0), 13347u);
        if (!messages.shown().empty()) {
            EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
        }
        // Separates the two refusals: the id checked after both dialogs comes from the
        // current-period write alone.
        messages.clear();
        EXPECT_TRUE(analogdialogs::Ctl<QPushButton>(d, 8466)->isEnabled());
        whenDialog([&](QDialog* v) {
            curOpened = true;
            kal::testfakes::TypeOver(*v, 8460, "9");
            kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(v, 8473));
            // The refused write keeps its dialog open, so it has to be cancelled here for the
            // click below to return.
            EXPECT_TRUE(v->isVisible());
            v->reject();
        });
        kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(d, 8466));
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(curOpened);
    EXPECT_EQ(messages.ids().value(0), 13347u);
    EXPECT_EQ(pwm->mfui_GetCurrentPeriod(), 4u);
    // Protection stops the write before the link is asked.
    EXPECT_TRUE(link.values.empty());
    EXPECT_EQ(pwm->mfui_GetPeriod(), 10u);

    // Protection and monitoring are taken back first, so that in the second half only the link can
    // turn the change down.
    pwm->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    RunStateOf(shell).mf_SetMonitoring(0);
    RunStateOf(shell).mf_SetSimulating(1);
    // What the link will answer when the changed block is sent to it.
    link.paramResult = -1;
    openDialog([&](QDialog* d) {
        kal::testfakes::TypeOver(*d, 8457, "20");
        kal::testfakes::TypeOver(*d, 8454, "30");
        // The comment is changed along with the numbers, to show that a refused change brings it
        // back too.
        kal::testfakes::TypeOver(*d, 8025, "refused");
        kal::testfakes::Press(*d, "IDOK");
    });
    // The block did reach the link once, so this refusal is the controller's and not a range
    // check. It is counted before the next OK sends the block again.
    EXPECT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(pwm->mfui_GetPeriod(), 10u);
    EXPECT_EQ(pwm->mfs_GetInputA()->mi_Value, 0);
    EXPECT_EQ(pwm->mfC_GetComment(), QByteArray());
    // The same period and duty with the link answering 0: only that answer differs, and now 20 and
    // 30 are stored.
    link.paramResult = 0;
    openDialog([&](QDialog* d) {
        kal::testfakes::TypeOver(*d, 8457, "20");
        kal::testfakes::TypeOver(*d, 8454, "30");
        kal::testfakes::Press(*d, "IDOK");
    });
    EXPECT_EQ(pwm->mfui_GetPeriod(), 20u);
    EXPECT_EQ(pwm->mfs_GetInputA()->mi_Value, 30);
}

TEST_F(PwmDialogs, AnEmptiedPeriodLeavesTheSliderAtTheLastPeriod)
{
    openDialog([&](QDialog* d) {
        auto* slider = analogdialogs::Ctl<QSlider>(d, 8464);
        // Leaves the callback before a missing slider would be dereferenced; the period check at
        // the end then fails too.
        ASSERT_TRUE(slider);
        kal::testfakes::TypeOver(*d, 8457, "30");
        EXPECT_EQ(slider->value(), 30);
        // An empty field holds no number to move the slider to, so it stays at 30 instead of
        // jumping to an end of its range.
        kal::testfakes::TypeOver(*d, 8457, "");
        EXPECT_EQ(slider->value(), 30);
        // Gives OK a valid period again and shows that the field still works after having been
        // empty.
        kal::testfakes::TypeOver(*d, 8457, "45");
        kal::testfakes::Press(*d, "IDOK");
    });
    EXPECT_EQ(pwm->mfui_GetPeriod(), 45u);
}

TEST_F(PwmDialogs, AnEmptiedCurrentPeriodLeavesTheSliderAtTheLastValue)
{
    // Here the current-period dialog is used in simulation, without monitoring a controller.
    RunStateOf(shell).mf_SetSimulating(1);
    pwm->mf_SetCurrentPeriod(6);
    bool opened = false;
    openDialog([&](QDialog* d) {
        whenDialog([&](QDialog* v) {
            opened = true;
            auto* slider = analogdialogs::Ctl<QSlider>(v, 8459);
            ASSERT_TRUE(slider);
            kal::testfakes::TypeOver(*v, 8460, "40");
            EXPECT_EQ(slider->value(), 40);
            kal::testfakes::TypeOver(*v, 8460, "");
            EXPECT_EQ(slider->value(), 40);
            v->reject();
        });
        kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(d, 8466));
    });
    // Without this flag the checks in the inner callback would be skipped unnoticed if that dialog
    // never opened.
    EXPECT_TRUE(opened);
}

// The current-period dialog checks a period as it is typed, and Enter
// writes it: its write button is the default one.
TEST_F(PwmDialogs, TheCurrentPeriodIsCheckedAsTypedAndEnterWritesIt)
{
    QStringList notices;
    CollectedNotices collected(shell.mfr_Services(), notices);
    RunStateOf(shell).mf_SetSimulating(1);
    pwm->mf_SetCurrentPeriod(6);
    bool opened = false, stayed = false;
    size_t typedMessages = 0;
    openDialog([&](QDialog* d) {
        whenDialog([&](QDialog* v) {
            opened = true;
            // Clears whatever opening the dialogs may have shown, so the count below belongs to
            // the typing.
            messages.clear();
            kal::testfakes::TypeOver(*v, 8460, "40000");
            // Counted before the valid 9 replaces 40000, so exactly the one report of the bad
            // period is meant.
            typedMessages = messages.shown().size();
            kal::testfakes::TypeOver(*v, 8460, "9");
            // Only the key is sent, to the edit; the write button is not clicked.
            QTest::keyClick(analogdialogs::Ctl<QLineEdit>(v, 8460), Qt::Key_Return);
            stayed = v->isVisible();
            v->reject();
        });
        kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(d, 8466));
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(typedMessages, 1u);
    EXPECT_TRUE(stayed);
    // Compares the whole list: one write of kind 34 with the value 9, so the refused 40000 was not
    // sent.
    EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{34, 9}}));
    EXPECT_EQ(pwm->mfui_GetCurrentPeriod(), 9u);
}

// "Закрыть" of the current-period dialog is the dialog's Cancel button
// (control 2): it closes the dialog and writes nothing.
TEST_F(PwmDialogs, TheCurrentPeriodDialogClosesWithItsCancelButton)
{
    RunStateOf(shell).mf_SetSimulating(1);
    bool closed = false;
    openDialog([&](QDialog* d) {
        whenDialog([&](QDialog* v) {
            closed = analogdialogs::ClosesWithItsCancelButton(v, 8460, QStringLiteral("40"));
        });
        kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(d, 8466));
    });
    EXPECT_TRUE(closed);
    // The 40 typed before closing was dropped.
    EXPECT_TRUE(link.values.empty());
}
