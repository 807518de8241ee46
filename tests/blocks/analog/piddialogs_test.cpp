// What the PID block's dialogs refuse, opened by a double click in the real
// main window: entries out of their ranges, crossed output limits, and any
// change while the controller's data are write-protected.
#include "blocks/analog/pid.h"
#include "blocks/logic/onlinechange.h"
#include "placeddialogs.h"

#include "common/testservices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Works the PID block's parameter dialog and the manipulated-value dialog behind its button 1105
// as a user would, then checks what reached the block, the message list and the scripted link. A
// test passes openDialog a callback that runs while the dialog is up, types and presses there, and
// copies out what it needs, because a dialog left open is cancelled straight afterwards. Messages
// pile up across dialogs, so a test that judges a later step clears them first. Run state and
// write protection are set before the double click.
class PidDialogs : public analogdialogs::PlacedBlockDialogs<CZNTFuncPID, 20329, 338> {
protected:
    // Another name for the base's block pointer, not a copy: it is bound while that pointer is
    // still null and so sees the block that SetUp places later.
    CZNTFuncPID*& pid = block;
};

TEST_F(PidDialogs, OutOfRangeEntriesAndCrossedLimitsKeepTheDialogOpen)
{
    struct Case {
        int edit;
        const char* text;
        bool accepted;
    };
    // The rows run in order on one block, and the accepted ones change it for those after them.
    // Limits are tried from both sides where it matters: 8477 refuses 101 and takes 100, 8465
    // refuses 100 and takes 99. 32768 and -32769 lie one step outside the signed 16-bit range.
    const std::vector<Case> cases{
        {8462, "0", false},     {8471, "0", false},     {8477, "101", false},   {8465, "100", false},
        {8477, "100", true},    {8465, "99", true},     {8481, "4001", false},  {8485, "4001", false},
        {8480, "32768", false}, {8474, "32768", false}, {8468, "32768", false}, {8468, "-32769", false},
        {1100, "32768", false}, {1103, "-32769", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.text);
        messages.clear();
        // Taken anew for each row, since an accepted row before it may have changed the
        // parameters.
        const ZNTPidParams before = pid->mfC_GetParams();
        const _compareInput svBefore = *pid->mfs_GetInputA();
        const bool stayed = openDialog([&](QDialog* d) {
            kal::testfakes::TypeOver(*d, c.edit, c.text);
            kal::testfakes::Press(*d, "IDOK");
        });
        EXPECT_EQ(stayed, !c.accepted);
        // An accepted OK must be silent and a refused one must say something; the wording is left
        // open here.
        EXPECT_EQ(messages.shown().empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(pid->mfC_GetParams(), before);
            EXPECT_EQ(*pid->mfs_GetInputA(), svBefore);
        }
    }

    // Lower limit above the upper: the plain message, focus on the lower limit.
    messages.clear();
    bool focusOnLower = false, allSelected = false;
    // 10 and 9 each lie within 0 to 4000, so only the comparison of the two limits can refuse this
    // OK.
    const bool stayed = openDialog([&](QDialog* d) {
        kal::testfakes::TypeOver(*d, 8481, "10");
        kal::testfakes::TypeOver(*d, 8485, "9");
        kal::testfakes::Press(*d, "IDOK");
        // Focus and selection are read inside the callback, before openDialog cancels the dialog.
        focusOnLower = d->focusWidget() == analogdialogs::Ctl<QLineEdit>(d, 8481);
        allSelected = analogdialogs::Ctl<QLineEdit>(d, 8481)->selectedText() == "10";
    });
    EXPECT_TRUE(stayed);
    // Stops the test here if nothing was shown, because the next lines read the last message.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QString("Lower limit should be less than or equal to Upper limit"));
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::None);
    EXPECT_TRUE(focusOnLower);
    EXPECT_TRUE(allSelected);
    // 4000 is the default upper limit, so neither the typed 9 nor any part of the refused entry
    // was stored.
    EXPECT_EQ(pid->mfi_GetUpperLimit(), 4000u);
}

TEST_F(PidDialogs, WriteProtectedControllerRefusesOkAndTheValueWrite)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    pid->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    // A known value for the block to keep, distinct from the 500 typed later.
    pid->mf_SetManipulatedValue(7);
    bool curValOpened = false;
    const bool stayed = openDialog([&](QDialog* d) {
        kal::testfakes::TypeOver(*d, 8462, "77");
        kal::testfakes::Press(*d, "IDOK");
        // value(0) yields 0 on an empty list, so a missing message fails the check instead of
        // reading past the end.
        EXPECT_EQ(messages.ids().value(0), 13347u);
        if (!messages.shown().empty()) {
            EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
        }
        // Drops the message of the refused OK, so the id checked after both dialogs belongs to the
        // value write.
        messages.clear();
        // A failed ASSERT inside the callback leaves only the callback; the test goes on, and
        // curValOpened then stays false and reports it.
        ASSERT_TRUE(analogdialogs::Ctl<QPushButton>(d, 1105)->isEnabled());
        // Set before the click, because the click opens a modal dialog and comes back only once
        // that dialog has closed.
        whenDialog([&](QDialog* v) {
            curValOpened = true;
            kal::testfakes::TypeOver(*v, 8591, "500");
            kal::testfakes::Press(*v, "IDC_8473");
            EXPECT_TRUE(v->isVisible());
            v->reject();
        });
        kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(d, 1105));
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(curValOpened);
    EXPECT_EQ(messages.ids().value(0), 13347u);
    EXPECT_EQ(pid->mfi_GetManipulatedValue(), 7);
    // The refusal comes before the link is asked: neither a value nor a parameter change was sent.
    EXPECT_TRUE(link.values.empty());
    EXPECT_EQ(pid->mfi_GetSamplingTime(), 50u);
    EXPECT_TRUE(link.sent.empty());
}

// Each row has two bad entries and types the one expected to be refused last, so the order of
// checking decides, not the order of typing. With 40000 in 1103 and 0 in 8462, the sampling time
// is checked before the PV, and 8462 gets the focus.
TEST_F(PidDialogs, OkChecksTheEntriesInTheirOrderAndFocusesTheFirstRefused)
{
    struct Case {
        std::vector<std::pair<int, const char*>> typed;
        int refused;
    };
    // Lower limit, upper limit, derivative time, sampling time, proportional
    // gain, filter, integration time, derivative gain, deviation, PV, SV.
    const std::vector<Case> cases{
        {{{8485, "5000"}, {8481, "5000"}}, 8481},
        {{{1103, "40000"}, {8462, "0"}}, 8462},
        {{{1100, "40000"}, {8468, "40000"}}, 8468},
        {{{1100, "40000"}, {1103, "40000"}}, 1103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        messages.clear();
        QString focused;
        const bool stayed = openDialog([&](QDialog* d) {
            for (const auto& [edit, text] : c.typed)
                kal::testfakes::TypeOver(*d, edit, text);
            kal::testfakes::Press(*d, "IDOK");
            // With no focused widget the name stays empty, and the comparison below fails instead
            // of crashing.
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        });
        EXPECT_TRUE(stayed);
        // One message for two bad entries: the checking stops at the first one refused.
        EXPECT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(focused.toStdString(), QString("IDC_%1").arg(c.refused).toStdString());
    }
}

TEST_F(PidDialogs, EnterInTheManipulatedValueWritesIt)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    QStringList notices;
    CollectedNotices collected(shell.mfr_Services(), notices);
    bool stayedOpen = false;
    openDialog([&](QDialog* d) {
        whenDialog([&](QDialog* v) {
            kal::testfakes::TypeOver(*v, 8591, "500");
            // The key goes to the edit itself and no button is pressed, so the write can only come
            // from Enter.
            QTest::keyClick(analogdialogs::Ctl<QLineEdit>(v, 8591), Qt::Key_Return);
            stayedOpen = v->isVisible();
            // Had Enter closed the dialog, there would be nothing left to cancel.
            if (stayedOpen)
                v->reject();
        });
        kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(d, 1105));
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(link.values.size(), 1u);
    // The link records the kind of value first and then the value, so 500 is what was typed. The
    // link answers 0, and the block takes the value too.
    EXPECT_EQ(link.values[0], std::make_pair(47, 500));
    EXPECT_EQ(pid->mfi_GetManipulatedValue(), 500);
}

// A stored direction other than reverse (0) opens as forward, and OK stores
// forward as 1.
TEST_F(PidDialogs, AnyDirectionButReverseOpensAsForward)
{
    // Changes one field of the block's own parameters, so the others stay as they were.
    ZNTPidParams params = pid->mfC_GetParams();
    params.mi_Direction = 2;
    pid->mf_SetParams(params);
    bool forward = false;
    openDialog([&](QDialog* d) {
        forward = analogdialogs::Ctl<QRadioButton>(d, 8583)->isChecked();
        // Nothing is typed or clicked before OK, so the stored 2 turns into 1 only through what
        // the dialog showed.
        kal::testfakes::Press(*d, "IDOK");
    });
    EXPECT_TRUE(forward);
    EXPECT_EQ(pid->mfi_GetDirection(), 1);
}

// The dialog's captions, units and ranges.
TEST_F(PidDialogs, TheDialogShowsItsCaptionsUnitsAndRanges)
{
    QStringList texts;
    // The texts are copied out as strings while the dialog exists. They are compared whole, so
    // line breaks and double spaces count: "x  10ms" and "x 10ms" are different captions.
    openDialog([&](QDialog* d) { texts = analogdialogs::TextsOf(d); });
    for (const char* text :
         {"Входные величины", "Установите", "Значение", "Коэффициент пропорциональности", "%",
          "x 0.1%: °C (TC,PT100), FB выход, аналоговый вход\nx 0.01%: °F(TC,PT100)", "(от 1 до 32767)",
          "Время интегрирования", "x  100ms", "(от 0 до 32767)", "Производная", "Коэффициент усиления", "(от 0 до 100)",
          "Время", "x  10ms", "Предельное значение выходного сигнала", "Нижний", "(от 0 до Верхний)", "Верхний",
          "(от Нижний до 4000)", "Время выборки", "x 10ms", "Противопомеховый фильтр", "(от 0 до 99)",
          "Отклонение автонастройки", "(от -32768 до 32767)", "Направление", "Реакция на управляющее\nвоздействие",
          "PID управление после\nавтонастройки"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

// "Закрыть" of the manipulated-value dialog is the dialog's Cancel button
// (control 2): it closes the dialog and writes nothing.
TEST_F(PidDialogs, TheManipulatedValueDialogClosesWithItsCancelButton)
{
    RunStateOf(shell).mf_SetMonitoring(1);
    bool closed = false;
    openDialog([&](QDialog* d) {
        whenDialog([&](QDialog* v) {
            closed = analogdialogs::ClosesWithItsCancelButton(v, 8591, QStringLiteral("500"));
        });
        kal::testfakes::Click(analogdialogs::Ctl<QPushButton>(d, 1105));
    });
    // Stays false as well when the inner dialog never opened, so that case fails here too.
    EXPECT_TRUE(closed);
    EXPECT_TRUE(link.values.empty());
}
