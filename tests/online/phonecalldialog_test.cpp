// "Звонок по телефону" at its edges: typing stops at the limits, a phone
// book that cannot be opened is reported without losing the dialog, and a
// dial that fails leaves the line free.
#include "modemfixture.h"

#include "common/modaldialogs.h"
#include "common/userinput.h"
#include "online/modemport.h"
#include "online/phonebook.h"
#include "online/phonecalldlg.h"
#include "platform/messageservice.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using kal::testfakes::Control;
using kal::testfakes::PressOk;

class CallDialog : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        removeBook();
        writeBook("1,Office,111\n");
    }
    void TearDown() override
    {
        removeBook();
        ModemTest::TearDown();
    }
    static void removeBook()
    {
        const QString path = kal::online::PhoneBookPath();
        QFile::remove(path);
        QDir(path).removeRecursively();
    }
    static void writeBook(const QByteArray& content)
    {
        QFile file(kal::online::PhoneBookPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // Runs the dialog preset with the modem and the book's pair; `act` works
    // in it once it is open.
    int run(std::function<void(QDialog*)> act)
    {
        CZNTPhoneCallDlg dlg(line);
        dlg.mf_SetModemName(kModem);
        dlg.mf_SetPhoneNumber(QStringLiteral("111"));
        dlg.mf_SetConnectionName(QStringLiteral("Office"));
        opened = false;
        kal::testfakes::WhenDialog([this, act](QDialog* d) {
            opened = true;
            act(d);
            if (d->isVisible())
                d->reject();
        });
        const int result = dlg.exec();
        QCoreApplication::processEvents(); // a dialog that never showed leaves its script behind
        return result;
    }

    bool opened = false;
};

TEST_F(CallDialog, TypingStopsAtThirtyDigitsAndTwentyNameCharacters)
{
    run([](QDialog* d) {
        const struct {
            const char* box;
            int limit;
        } boxes[] = {{"IDC_8429", 30}, {"IDC_8428", 20}};
        for (const auto& b : boxes) {
            auto* box = Control<QComboBox>(d, b.box);
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QString(b.limit + 5, QLatin1Char('7')));
            EXPECT_EQ(box->currentText(), QString(b.limit, QLatin1Char('7'))) << b.box;
        }
    });
    EXPECT_TRUE(opened);
}

TEST_F(CallDialog, APhoneBookThatCannotBeOpenedIsReported)
{
    // When the dialog opens: it is cancelled.
    removeBook();
    ASSERT_TRUE(QDir().mkpath(kal::online::PhoneBookPath()));
    EXPECT_EQ(run([](QDialog*) {}), QDialog::Rejected);
    EXPECT_FALSE(opened);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61449});

    // At OK: the call is placed, the dialog stays with OK enabled again.
    removeBook();
    writeBook("1,Office,111\n");
    messages.clear();
    bool stayed = false, okEnabled = false;
    run([&](QDialog* d) {
        removeBook();
        QDir().mkpath(kal::online::PhoneBookPath());
        PressOk(*d);
        stayed = d->isVisible();
        okEnabled = Control<QPushButton>(d, "IDOK")->isEnabled();
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(line.mfb_InCall() || line.mfb_IsConnected());
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61449});
}

TEST_F(CallDialog, AFailedDialHangsUpAndStillFindsThePair)
{
    CZNTModemPort holder;
    ASSERT_EQ(holder.mfe_Open(modem.devicePath(), 9600), CZNTModemPort::OpenResult::Opened);
    EXPECT_EQ(run([](QDialog* d) { PressOk(*d); }), QDialog::Accepted);
    EXPECT_EQ(messages.ids(), QList<unsigned>{32958});
    EXPECT_FALSE(line.mfb_InCall());
}

// Only a digit or one of the modem's dial characters may start a number;
// "+" is neither, so the number typed that way is refused and nothing dialled.
TEST_F(CallDialog, ANumberStartingWithPlusIsRefusedAndNotDialled)
{
    bool stayed = false;
    run([&](QDialog* d) {
        auto* number = Control<QComboBox>(d, "IDC_8429");
        number->lineEdit()->selectAll();
        QTest::keyClicks(number->lineEdit(), QStringLiteral("+7 (495) 1234567"));
        PressOk(*d);
        stayed = d->isVisible();
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages.ids(), QList<unsigned>{32985});
    EXPECT_FALSE(line.mfb_InCall() || line.mfb_IsConnected());
}
