// The controller diagnosis for both series and on the simulated controller.
#include "linktestsupport.h"
#include "scriptedsimulator.h"

#include "appstate/zntapp.h"
#include "linkbox/linkbox.h"
#include "linkbox/linkerrors.h"
#include "linkbox/plcdiagnosis.h"
#include "platform/strings.h"

#include <vector>

using kal::platform::LoadString;

// Reaches the text tables of the diagnosis.
class CLinkboxTestAccess {
public:
    static QString cme(int code)
    {
        CPLCDiagnosis d;
        CLinkbox::SetGSMCMEError(code, &d);
        return d.mC_CMEError;
    }
    static QString cms(int code)
    {
        CPLCDiagnosis d;
        CLinkbox::SetGSMCMSError(code, &d);
        return d.mC_CMSError;
    }
    // The field starts out as `before` because some codes leave it alone: code 3 must give
    // `before` back, while code 0 must replace it.
    static QString dedicated(int code, const QString& before)
    {
        CPLCDiagnosis d;
        d.mC_DedicatedPortError = before;
        CLinkbox::SetDedComPortError(code, &d);
        return d.mC_DedicatedPortError;
    }
};

class DiagnosisTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_EQ(link.Open(QStringLiteral("com1")), 0);
    }
    void TearDown() override
    {
        link.Close();
        LinkTest::TearDown();
    }
    // Reads of R20 alone after the block of status words.
    int separateR20Reads() const
    {
        int count = 0;
        // The payload is a read (0x30) of one reference, code 0x60, number 0x0014 = 20 with the
        // low byte first. The length 5 has to be given, since the last byte is zero and the
        // literal would otherwise end after four bytes.
        for (const QByteArray& f : controller->frames())
            if (f == QByteArray("\x30\x01\x60\x14\x00", 5))
                ++count;
        return count;
    }
    CLinkbox link;
};

TEST_F(DiagnosisTest, FirstSeries)
{
    controller->setWord(1, 2);
    // 0x0087 is 135, which must come out as version 1.35. Its bits 10..15 are zero, and that keeps
    // R20 from being read in the first half of the test.
    controller->setWord(2, 0x0087);
    controller->setWord(3, 12);
    controller->setWord(4, 8);
    controller->setWord(5, 8);
    controller->setWord(7, 1);
    controller->setWord(8, 2);
    controller->setWord(9, 1);
    // R19 holds 956 here and must be reported as 700 used, so the diagnosis takes 256 off.
    controller->setWord(19, 256 + 700);
    // Set although it must not show at first: a -1 then proves that the word was left out, where a
    // zero could have come from an unset device.
    controller->setWord(20, 33);
    controller->setDevice(0x40, 4, 1); // clock stopped

    CPLCDiagnosis d;
    ASSERT_EQ(link.ReadDiagnosis(&d), 0);
    EXPECT_EQ(d.mC_Model, QStringLiteral("Morvik Kaldor"));
    EXPECT_EQ(d.mC_Version, QStringLiteral("1.35"));
    EXPECT_EQ(d.mC_Inputs, QStringLiteral("12"));
    EXPECT_EQ(d.mC_AnalogInputs, QStringLiteral("8"));
    EXPECT_EQ(d.mC_InputType, QStringLiteral("DC"));
    EXPECT_EQ(d.mC_Error, QStringLiteral("EEPROM fail"));
    EXPECT_EQ(d.mC_RunState, QStringLiteral("Running"));
    EXPECT_EQ(d.mC_ProgramWrite, QStringLiteral("Disable"));
    EXPECT_EQ(d.mC_ClockState, LoadString(32515));
    EXPECT_EQ(d.mi_UsedMemory, 700);
    EXPECT_EQ(d.mi_MemoryCapacity, 1500);
    EXPECT_EQ(d.mi_UsedBlocks, -1); // R20 is not read on the first series
    EXPECT_EQ(d.mi_BlockCapacity, 64);
    EXPECT_EQ(separateR20Reads(), 0);

    // Later firmware (R2 bits 10..15 not 0) is asked for its block use.
    controller->setWord(2, 0x0487);
    ASSERT_EQ(link.ReadDiagnosis(&d), 0);
    EXPECT_EQ(d.mi_UsedBlocks, 33);
    EXPECT_EQ(separateR20Reads(), 1);
}

TEST_F(DiagnosisTest, SecondSeriesWriteProtection)
{
    // With R1 = 3 the capacities become 4400 and 200 instead of 1500 and 64, and R20 gives the
    // used blocks although R2 is still 0x0087, which on the first series left it unread.
    controller->setWord(1, 3);
    controller->setWord(2, 0x0087);
    controller->setWord(8, 2);
    controller->setWord(20, 120);
    controller->setWord(21, 40);
    controller->setWord(24, 0x0155);
    controller->setWord(25, 100);
    controller->setWord(26, 42);
    controller->setWord(27, 77);
    controller->setWord(31, 1);
    controller->setMemory(222, QByteArray(1, char(2)));
    controller->setMemory(228, QByteArray(1, char(0x0B)));
    QByteArray header(38, '\0');
    // The header is stored at address 6, so offset 6 puts the name at address 12. The zero bytes
    // after TANK end it, and the link adds .kal.
    header.replace(6, 4, "TANK");
    controller->setMemory(6, header);

    // What the link reads is noted with the program it was opened for.
    std::atomic<int> programProtection{0};
    link.mf_SetWriteProtection(&programProtection);
    CPLCDiagnosis d;
    ASSERT_EQ(link.ReadDiagnosis(&d), 0);
    EXPECT_EQ(d.mC_Model, QStringLiteral("Morvik Kaldor2"));
    EXPECT_EQ(d.mC_ProgramWrite, QStringLiteral("Disable"));
    EXPECT_EQ(d.mC_MaxScanTime, QStringLiteral("40"));
    EXPECT_EQ(link.GetGSMStatus(), 0x0155);
    EXPECT_EQ(d.mC_CMEError, LoadString(61636) + QStringLiteral(" (100)"));
    EXPECT_EQ(d.mC_CMSError, LoadString(61637) + QStringLiteral(" (42)"));
    EXPECT_EQ(d.mC_SignalLevel, QStringLiteral("77"));
    EXPECT_EQ(d.mC_DedicatedPortError, LoadString(61746));
    EXPECT_EQ(d.mi_MemoryCapacity, 4400);
    EXPECT_EQ(d.mi_UsedBlocks, 120);
    EXPECT_EQ(d.mi_BlockCapacity, 200);
    EXPECT_EQ(d.mi_CopyProtection, 5);
    EXPECT_EQ(d.mC_ProgramName, QByteArray("TANK.kal"));
    EXPECT_EQ(programProtection.load(), 0);

    // R8 = 2 only disabled writing and left the noted flag at 0. R8 is cleared now, so the text
    // Protected comes from R32 alone. Taking R32 back below must also clear the flag: it follows
    // each read and does not latch.
    controller->setWord(8, 0);
    controller->setWord(32, 1);
    ASSERT_EQ(link.ReadDiagnosis(&d), 0);
    EXPECT_EQ(d.mC_ProgramWrite, QStringLiteral("Protected"));
    EXPECT_EQ(programProtection.load(), 1);
    EXPECT_TRUE(link.mfb_WriteProtected());

    controller->setWord(32, 0);
    ASSERT_EQ(link.ReadDiagnosis(&d), 0);
    EXPECT_EQ(d.mC_ProgramWrite, QStringLiteral("Enable"));
    EXPECT_EQ(programProtection.load(), 0);
    // The atomic is a local of this test, while the link belongs to the fixture and is closed
    // after the body returns, so the link has to let go of it here.
    link.mf_SetWriteProtection(nullptr);
}

TEST_F(DiagnosisTest, LinkFailureIsReported)
{
    // The fault is used up by one frame, so a single request without an answer is enough to make
    // the whole read return -1.
    controller->queueFault(FakeController::Fault::Drop);
    CPLCDiagnosis d;
    EXPECT_EQ(link.ReadDiagnosis(&d), -1);
    EXPECT_EQ(link.GetCommError(), kal::link::LinkNoResponse);
}

TEST(DiagnosisTexts, GsmErrorCodes)
{
    struct Case {
        int code;
        QString text;
    };
    // A code with a text gives that text and the number in brackets, a code without one gives the
    // bare number, and -1 means no error. 0 is a code with its own text, not the absence of an
    // error.
    const std::vector<Case> cme = {
        {7, QStringLiteral("7")},
        {100, LoadString(61636) + QStringLiteral(" (100)")},
        {0, LoadString(61608) + QStringLiteral(" (0)")},
        {11, LoadString(61618) + QStringLiteral(" (11)")},
        {-1, QStringLiteral("No Errors")},
    };
    for (const Case& c : cme)
        EXPECT_EQ(CLinkboxTestAccess::cme(c.code), c.text) << c.code;

    const std::vector<Case> cms = {
        {42, LoadString(61637) + QStringLiteral(" (42)")},
        {200, LoadString(61638) + QStringLiteral(" (200)")},
        {505, LoadString(61741) + QStringLiteral(" (505)")},
        {280, QStringLiteral("280")},
        {600, LoadString(61662) + QStringLiteral(" (600)")},
        {315, LoadString(61663) + QStringLiteral(" (315)")},
        {500, LoadString(61660) + QStringLiteral(" (500)")},
        {-1, QStringLiteral("No Errors")},
        {-5, QStringLiteral("-5")},
    };
    for (const Case& c : cms)
        EXPECT_EQ(CLinkboxTestAccess::cms(c.code), c.text) << c.code;
    EXPECT_TRUE(CLinkboxTestAccess::cms(42).contains(QStringLiteral("  (42)"))); // the string ends in a blank

    EXPECT_EQ(CLinkboxTestAccess::dedicated(0, QStringLiteral("x")), LoadString(61745));
    EXPECT_EQ(CLinkboxTestAccess::dedicated(3, QStringLiteral("before")), QStringLiteral("before"));
}

TEST(DiagnosisSimulator, FixedFiguresAndNothingAsked)
{
    ScriptedSimulator sim;
    InstalledSimulator installed(sim);
    CLinkbox link;
    ASSERT_EQ(link.Open(QStringLiteral("sim1")), 0);
    CPLCDiagnosis d;
    d.mC_Model = QStringLiteral("old");
    ASSERT_EQ(link.ReadDiagnosis(&d), 0);
    EXPECT_TRUE(d.mC_Model.isEmpty());
    EXPECT_EQ(d.mC_MaxScanTime, QStringLiteral("32767"));
    EXPECT_EQ(d.mC_MinScanTime, QStringLiteral("0"));
    EXPECT_EQ(d.mi_MemoryCapacity, 1500);
    EXPECT_EQ(d.mi_UsedBlocks, 0);
    EXPECT_EQ(d.mi_BlockCapacity, 64);
    EXPECT_EQ(d.mC_CMSError, QStringLiteral(" "));
    EXPECT_EQ(d.mC_GSMStatusLabels[10], QStringLiteral(" "));
    EXPECT_EQ(sim.deviceReads, 0);
    EXPECT_EQ(link.Close(), 0);
}

TEST_F(DiagnosisTest, StoredProgramNameOfFullLengthIsReadWhole)
{
    const QByteArray name(32, 'N');
    QByteArray header(38, '\0');
    // Six stamp bytes go to address 6, then 32 name bytes with no zero behind them. The tail
    // follows at once and would show up in the result if the read went on to a zero byte, so the
    // field's length must end the name.
    header.replace(0, 6, "\x01\x02\x03\x04\x05\x06");
    header.replace(6, 32, name);
    controller->setMemory(6, header + "tail");
    std::uint8_t stamp[6] = {};
    QByteArray read;
    ASSERT_EQ(link.ReadProgramUniq(stamp, read), 0);
    EXPECT_EQ(read, name + ".kal");
    EXPECT_EQ(stamp[5], 6);
}
