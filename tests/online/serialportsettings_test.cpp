// The GSM/serial dialog and the modem model file it reads and writes: a
// command that came with the program ends up in the file for good, and a
// damaged file the user keeps is left as it is.
#include "online/gsmserialcomdlg.h"

#include "appstate/zntapp.h"
#include "model/comsettings.h"
#include "model/fbddoc.h"
#include "model/services.h"

#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testhome.h"
#include "common/testservices.h"

#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using kal::testfakes::Control;
using kal::testfakes::ScriptedMessages;
using kal::testfakes::WhenDialog;

namespace serialportsettings {

// The dialog as the program opens it for the document's command.
class RunSerialDialog : public CZNTSettingsDialogs {
public:
    bool mfb_EditSummerTime(int, CZNTSummerTime&) override { return false; }
    bool mfb_EditGsmSerial(CFBDDoc& doc, ZNTComSettings& settings) override
    {
        return CZNTGSMSerialComDlg::mfb_Run(&doc, settings);
    }
};

QStringList Items(QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// A document set to a dial-up modem, and the model files in a folder of the
// test's own.
class SerialSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Home.isValid());
        m_Services.services.mp_SettingsDialogs = &m_Runner;
        ZNTComSettings s = m_Doc.mfs_GetComSettings();
        s.mi_LineSelection = 1;
        s.mi_ModemModel = 0;
        m_Doc.mf_SetComSettings(s);
    }
    void WriteModemFile(const QByteArray& bytes)
    {
        QFile f(m_Home.filePath("Modem.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ModemFile()
    {
        QFile f(m_Home.filePath("Modem.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The document's command, with `act` done in its dialog.
    void Run(std::function<void(QDialog*)> act)
    {
        WhenDialog(act);
        m_Doc.OnGSMSerialCom();
    }

    StateGuard m_Guard;
    TestHome m_Home;
    CFBDDoc m_Doc;
    TestServices m_Services{&m_Doc};
    RunSerialDialog m_Runner;
    ScriptedMessages m_Messages;
};

// The command a loaded program brought goes into the chosen model's line
// when the dialog opens; a Cancel afterwards does not bring the flag back,
// so the next opening does not write the file again.
TEST_F(SerialSettingsDialog, CommandFromOutsideTheModelFileGoesIntoItsLine)
{
    WriteModemFile("[Modem]\r\n1=\"New\",\"\"\r\n2=\"3COM SP560V-P\",\"ATE0Q1\"\r\n");
    m_Doc.mf_SetModemInitStr("ATXYZ");
    m_Doc.mb_CustomModemStr = 1;
    Run([](QDialog* d) { d->reject(); });
    EXPECT_EQ(m_Doc.mb_CustomModemStr, 0);
    EXPECT_TRUE(ModemFile().endsWith("[Modem]\r\n1=\"New\",\"ATXYZ\"\r\n2=\"3COM SP560V-P\",\"ATE0Q1\"\r\n"))
        << ModemFile().constData();
    EXPECT_EQ(m_Doc.mfC_GetModemInitStr(), "ATXYZ");
}

// "No" to a new file keeps the user's damaged file untouched and lists the
// models read before its bad line.
TEST_F(SerialSettingsDialog, DamagedFileKeptShowsTheNamesBeforeTheBadLine)
{
    const QByteArray damaged = "[Modem]\r\n1=\"A\",\"AT\"\r\nbad\r\n2=\"B\",\"AT\"\r\n";
    WriteModemFile(damaged);
    for (int i = 0; i < 6; ++i)
        m_Messages.answer(kal::platform::IdNo);
    Run([](QDialog* d) {
        auto* list = Control<QComboBox>(d, "IDC_8462");
        EXPECT_EQ(Items(list), QStringList({"A"}));
        EXPECT_EQ(list->currentIndex(), 0);
        d->reject();
    });
    ASSERT_FALSE(m_Messages.shown().empty());
    EXPECT_EQ(m_Messages.shown()[0].stringId, 13252u);
    EXPECT_EQ(ModemFile(), damaged);
}

} // namespace serialportsettings
