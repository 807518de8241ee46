// The controller clock written from the main window's command to the
// controller on COM1: typed time, refused years, another series and a
// write-protected controller.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "common/modaldialogs.h"
#include "common/testservices.h"
#include "common/userinput.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using kal::testfakes::WhenDialogs;

namespace {

// Joins the controller shell with a collector for notices and a way to work the clock dialog while
// its command is still running. The tests compare three things: the dialog's result, what was
// shown, and which frames reached the controller.
class ControllerClockWrite : public ControllerShell {
protected:
    // Gives the frames as spaced hex with a bar between them, for the text of a failed check.
    static std::string hexFrames(const std::vector<QByteArray>& frames)
    {
        QStringList out;
        for (const QByteArray& f : frames)
            out << QString::fromLatin1(f.toHex(' '));
        return out.join(" | ").toStdString();
    }
    bool noticeShown(const QString& text) const { return notices.contains(text); }
    std::vector<unsigned> shownIds() const
    {
        std::vector<unsigned> ids;
        for (const auto& m : messages.shown())
            ids.push_back(m.stringId);
        return ids;
    }
    static void typeInto(QDialog* d, const char* name, const QString& text)
    {
        kal::testfakes::TypeOver(kal::testfakes::Control<QSpinBox>(d, name), text);
    }
    void SetUp() override
    {
        ControllerShell::SetUp();
        // The collector needs the shell's services, so it is made after the base class has set up,
        // and TearDown drops it before the base class takes the shell down.
        collected = std::make_unique<CollectedNotices>(shell.mfr_Services(), notices);
    }
    void TearDown() override
    {
        collected.reset();
        ControllerShell::TearDown();
    }
    QStringList notices;
    // Declared after the list it fills, so it is destroyed before that list.
    std::unique_ptr<CollectedNotices> collected;

    // Runs the clock command; `act` works the dialog. Returns the dialog's result.
    int runClockCommand(std::function<void(QDialog*)> act)
    {
        // The value -1 is neither Accepted nor Rejected, so a dialog that did not come up or did
        // not finish fails either comparison.
        int result = -1;
        WhenDialogs({{"IDD_1008", [&, act](QDialog* d) {
                          // The signal is connected before the act runs, since the act may close
                          // the dialog. The result can be captured by reference because trigger()
                          // returns only after the dialog has finished.
                          QObject::connect(d, &QDialog::finished, [&](int r) { result = r; });
                          act(d);
                      }}});
        action(kal::app::cmd::OptCurrentTime)->trigger();
        return result;
    }
};

TEST_F(ControllerClockWrite, EnterWritesTheTypedTimeAndKeepsIt)
{
    fbd()->mf_SetCurrentTime(2020, 5, 6, 7, 8, 9);
    controller->clearLog();
    int result = runClockCommand([&](QDialog* d) {
        auto* date = d->findChild<QLineEdit*>("IDC_8171");
        ASSERT_NE(date, nullptr);
        // The date cannot be typed, so the date that is written comes from the program's own time
        // set above.
        EXPECT_TRUE(date->isReadOnly());
        typeInto(d, "IDC_8186", "13");
        typeInto(d, "IDC_8188", "45");
        typeInto(d, "IDC_8190", "30");
        // Enter goes to the box still being edited, so the last number typed must be taken over
        // without the focus leaving the box first.
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted) << hexFrames(controller->frames());
    EXPECT_TRUE(shownIds().empty());
    EXPECT_TRUE(noticeShown(QString::fromUtf8("Запись текущего времени в контроллер успешна.")));
    EXPECT_EQ(fbd()->mfC_GetCurrentTime(), QDateTime(QDate(2020, 5, 6), QTime(13, 45, 30)));
    // The clock command carries the typed hour, minute and second.
    bool clockSent = false;
    // The three closing bytes are the time in binary: 0x0d is 13, 0x2d is 45 and 0x1e is 30. Only
    // a frame that begins with 0x15 and ends this way counts as the clock command.
    for (const QByteArray& f : controller->frames())
        clockSent = clockSent || (f.startsWith('\x15') && f.endsWith(QByteArray("\x0d\x2d\x1e")));
    EXPECT_TRUE(clockSent) << hexFrames(controller->frames());
}

// A time typed outside its box's range keeps the dialog open with the range
// message; nothing goes to the controller.
TEST_F(ControllerClockWrite, ATypedTimeOutOfRangeIsRefusedAndNothingWritten)
{
    // Each case spoils one box and leaves the others at 7:08:09. The values 24 and 60 lie just
    // past the last valid hour and minute; 75 is well past the last second.
    const struct {
        const char* box;
        const char* typed;
    } cases[] = {{"IDC_8186", "24"}, {"IDC_8188", "60"}, {"IDC_8190", "75"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        fbd()->mf_SetCurrentTime(2020, 5, 6, 7, 8, 9);
        controller->clearLog();
        messages.clear();
        bool stillOpen = false;
        QString shown;
        int result = runClockCommand([&](QDialog* d) {
            typeInto(d, c.box, QString::fromLatin1(c.typed));
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            stillOpen = d->isVisible();
            // The text is read while the dialog is still open. It must be what was typed, such as
            // 24, and not a value pulled back into range.
            shown = kal::testfakes::Control<QSpinBox>(d, c.box)->text();
            // The refusal leaves the dialog open, so the act has to close it; the command would
            // not return otherwise.
            d->reject();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(shown, QString::fromLatin1(c.typed));
        EXPECT_EQ(shownIds(), std::vector<unsigned>{61713u});
        // Other frames are allowed here; what must be absent is one beginning with 0x15, the first
        // byte of the clock command.
        for (const QByteArray& f : controller->frames())
            EXPECT_FALSE(f.startsWith('\x15')) << "no clock sent";
        EXPECT_EQ(fbd()->mfC_GetCurrentTime(), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    }
}

TEST_F(ControllerClockWrite, YearOutOfRangeIsRefusedAndNothingStored)
{
    // One year is too early and one too late. They are set in the program because the dialog
    // offers no way to type the date.
    for (int year : {1997, 2054}) {
        SCOPED_TRACE(year);
        fbd()->mf_SetCurrentTime(year, 5, 6, 7, 8, 9);
        messages.clear();
        int result = runClockCommand([&](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
        // The act does not close the dialog itself, so Rejected shows that this refusal ends it,
        // unlike a time out of range.
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{13140u});
        EXPECT_EQ(fbd()->mfC_GetCurrentTime(), QDateTime(QDate(year, 5, 6), QTime(7, 8, 9)));
    }
}

TEST_F(ControllerClockWrite, ControllerOfTheOtherSeriesIsRefused)
{
    fbd()->mf_SetTargetPLC(3); // a second-series program on the first-series controller
    fbd()->mf_SetCurrentTime(2020, 5, 6, 7, 8, 9);
    controller->clearLog();
    int result = runClockCommand([&](QDialog* d) {
        typeInto(d, "IDC_8186", "13");
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13210u});
    for (const QByteArray& f : controller->frames())
        EXPECT_FALSE(f.startsWith('\x15')) << "no clock sent to a controller of the other series";
    // The typed hour 13 must not reach the program: its time changes only when the controller has
    // taken the clock.
    EXPECT_EQ(fbd()->mfC_GetCurrentTime(), QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
}

TEST_F(ControllerClockWrite, WriteProtectedControllerKeepsTheDialogOpen)
{
    // The protection is marked in the program's data. The empty log checked at the end shows that
    // the refusal comes before anything at all is sent.
    fbd()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    controller->clearLog();
    bool stillOpen = false;
    int result = runClockCommand([&](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Return);
        // Read before the reject below, which would hide the dialog in any case.
        stillOpen = d->isVisible();
        d->reject();
    });
    fbd()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13347u});
    EXPECT_TRUE(controller->frames().empty()) << hexFrames(controller->frames());
}

} // namespace
