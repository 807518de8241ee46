// The dialling progress dialog against a call the fake modem leaves unanswered.
#include "modemfixture.h"

#include "online/dialingdlg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

// The modem gets the dial command but does not answer it, so the call stays in the dialling state
// until a test answers or hangs up. The line is inherited and therefore built before the dialog
// that takes it.
class DialingProgressTest : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        line.mf_SetDialingUi(&dlg);
        modem.setDialAnswer(QByteArray());
    }
    // Runs `whileDialing` once the dialog is up, then dials.
    void dialWith(std::function<void()> whileDialing)
    {
        // Polled from inside the dialog's own modal loop once it runs.
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this, whileDialing] {
            if (!dlg.isVisible())
                return;
            // Stopped before the callback, which runs the event loop itself; another tick would
            // start it a second time.
            poll.stop();
            whileDialing();
        });
        // Started before dialling, since the modal loop may run inside mfb_Dial.
        poll.start();
        line.mfb_Dial(kModem, QStringLiteral("5551234"), 9600);
    }
    QString text(const char* id) const
    {
        auto* w = dlg.findChild<QWidget*>(QLatin1String(id));
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        // A text that no check expects, so a missing control fails the comparison instead of
        // crashing the test.
        return QStringLiteral("<missing>");
    }
    CZNTDialingDlg dlg{line};
    QTimer poll;
};

TEST_F(DialingProgressTest, ShowsTheNumberAndOnlyHangUpEndsIt)
{
    bool checked = false;
    dialWith([&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Набор номера"));
        EXPECT_EQ(text("IDC_8262"), QStringLiteral("Идет набор номера ..."));
        EXPECT_EQ(text("IDC_8261"), QStringLiteral("Отбой"));
        EXPECT_TRUE(text("IDC_8283").contains(QStringLiteral("5551234"))) << text("IDC_8283").toStdString();
        EXPECT_EQ(text("IDC_8283"), line.mfC_GetDisplayableNumber());
        // The animation runs on its own.
        EXPECT_TRUE(QTest::qWaitFor([this] { return dlg.mfi_Frame() != 1; }, kPatienceMs));
        for (auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(&dlg, key);
        dlg.close();
        // Lets a close that was queued take effect before the dialog is checked.
        QApplication::processEvents();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(line.mfb_InCall());
        // ASSERT_NE leaves the lambda and not the test, so the flag tells the test that the checks
        // above ran.
        checked = true;
        auto* hangUp = dlg.findChild<QPushButton*>(QStringLiteral("IDC_8261"));
        ASSERT_NE(hangUp, nullptr);
        QTest::mouseClick(hangUp, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(line.mfb_InCall());
    });
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dlg.isVisible());
    // A late answer of the modem finds no call.
    modem.answerDial("CONNECT 9600");
    // The modem thread looks for a pending answer about every 20 ms, so 50 ms lets the late
    // CONNECT go out before the check.
    QTest::qWait(50);
    EXPECT_FALSE(line.mfb_IsConnected());
}

TEST_F(DialingProgressTest, TheLineClosesItWhenTheCallConnects)
{
    // The answer is given from inside the dialog's loop, so the dialog was up before the
    // connection closes it.
    dialWith([&] { modem.answerDial("CONNECT 9600"); });
    ASSERT_TRUE(waitForConnect());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(line.mfb_IsConnected());
}

} // namespace
