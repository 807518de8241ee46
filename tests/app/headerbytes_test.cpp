// Controller > Write on the main window: the program-wide settings land in
// the code image's header as the controller receives it.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "common/fbdwiring.h"
#include "model/summertime.h"

#include <QTemporaryDir>

using namespace kal::app;

namespace {

// The tests set values on the open program, send it with the Write command and compare raw bytes
// read back from the controller, so they check offsets and packing and not merely the stored
// settings.
class HeaderBytes : public ControllerShell {
protected:
    // Writes the program and gives the 256 header bytes the controller holds.
    QByteArray writeHeader()
    {
        // One test may write several times, so the earlier messages and the count of option
        // questions are dropped first. Otherwise the checks after the trigger would also see what
        // a former write left behind.
        messages.clear();
        ui.optionAsks = 0;
        action(cmd::WriteToController)->trigger();
        EXPECT_EQ(ui.optionAsks, 1);
        EXPECT_FALSE(messages.ids().contains(13201));
        return controller->memory(0, 256);
    }
    // A plain char can be signed. Without the cast a byte such as 0xA7 would come out as -89
    // instead of 167, and the two-byte sums built with shifts would be wrong.
    static int at(const QByteArray& h, int offset) { return std::uint8_t(h[offset]); }
};

} // namespace

TEST_F(HeaderBytes, FirstSeriesHeaderFields)
{
    // An unsaved program is named "Неназванный" (code page 1251).
    QByteArray h = writeHeader();
    // The length is given because the compared bytes end in a zero: eleven letters and the
    // terminator make 12.
    EXPECT_EQ(h.mid(0x0C, 12), QByteArray("\xCD\xE5\xED\xE0\xE7\xE2\xE0\xED\xED\xFB\xE9\0", 12));
    EXPECT_EQ(at(h, 0xD9), 0xA7) << "types 0..2 carry 0xA7 in place of the SMS validity";

    // A saved program is named after its file, without the folder and ".kal".
    QTemporaryDir dir;
    fbd()->SetPathName(dir.path() + "/pump1.kal");
    fbd()->mf_SetUserPassword(1234);
    CZNTSummerTime rule = *fbd()->mfpC_GetSummerTime();
    rule.mi_Enabled = 1;
    rule.mi_Rule = 4;
    rule.mi_StartMonth = 3;
    rule.mi_StartDay = 5;
    rule.mi_EndMonth = 10;
    rule.mi_EndDay = 4;
    rule.mi_Adjustment = 30;
    rule.mi_ChangeHour = 3;
    fbd()->mf_SetSummerTime(rule);
    fbd()->mw_ComFormat = 0x8020; // dial-up modem
    fbd()->mf_SetSelection(1);
    // The GSM and the modem command get different texts and delays, so the bytes at 0x34 and 0x35
    // tell which pair was picked. Here it has to be the modem's, ATZ&F with 7.
    fbd()->mf_SetGSMInitStr("AT+GSM");
    fbd()->mf_SetGSMDelay(2);
    fbd()->mf_SetModemInitStr("ATZ&F");
    fbd()->mf_SetModemDelay(7);
    ui.passwords = {1234};
    h = writeHeader();
    EXPECT_EQ(h.mid(0x0C, 6), QByteArray("pump1\0", 6));
    // The low byte comes first: 1234 is 0x04D2, so 0xD2 stands at 0x32 and 0x04 at 0x33.
    EXPECT_EQ(at(h, 0x32) | at(h, 0x33) << 8, 1234);
    // Rule 4 is stored as 5. The same byte is 0 further down, once mi_Enabled is 0.
    EXPECT_EQ(at(h, 0x2C), 5);
    EXPECT_EQ(at(h, 0x2D), 3);
    EXPECT_EQ(at(h, 0x2E), 5);
    EXPECT_EQ(at(h, 0x2F), 10);
    EXPECT_EQ(at(h, 0x30), 4);
    EXPECT_EQ(at(h, 0x31), 30);
    EXPECT_EQ(at(h, 0xE5), 3);
    EXPECT_EQ(h.mid(0x35, 6), QByteArray("ATZ&F\0", 6));
    EXPECT_EQ(at(h, 0x34), 7);
    EXPECT_EQ(at(h, 0x7D) | at(h, 0x7E) << 8, 0x8020);

    // Another serial device: the program's own stored command (the last one set).
    fbd()->mw_ComFormat = 0x8010;
    fbd()->mf_SetSelection(3);
    fbd()->mf_SetGSMInitStr("AT+OWN");
    fbd()->mf_SetGSMDelay(4);
    h = writeHeader();
    EXPECT_EQ(h.mid(0x35, 7), QByteArray("AT+OWN\0", 7));
    EXPECT_EQ(at(h, 0x34), 4);

    // GSM kind: the GSM text and delay; on the first series no GSM header bytes.
    rule.mi_Enabled = 0;
    fbd()->mf_SetSummerTime(rule);
    fbd()->mw_ComFormat = 0x8030;
    fbd()->mf_SetSelection(2);
    fbd()->mf_SetGSMInitStr("AT+GSM");
    fbd()->mf_SetGSMDelay(2);
    fbd()->mb_RemoteAccess = 1;
    fbd()->mb_RemoteAccessInt = 1;
    fbd()->mb_PinInQuotes = 1;
    fbd()->mC_PinCode = "1234";
    fbd()->SetPathName(dir.path() + "/" + QString(40, 'n') + ".kal");
    h = writeHeader();
    EXPECT_EQ(h.mid(0x0C, 32), QByteArray(32, 'n')) << "cut to 32 bytes";
    EXPECT_EQ(at(h, 0x2C), 0);
    EXPECT_EQ(h.mid(0x35, 7), QByteArray("AT+GSM\0", 7));
    EXPECT_EQ(at(h, 0x34), 2);
    EXPECT_EQ(at(h, 0x88), 0);
    EXPECT_EQ(at(h, 0xEA), 0);
    // The program does have a PIN at this point, yet its five bytes stay zero on the first series.
    EXPECT_EQ(h.mid(0x83, 5), QByteArray(5, '\0'));

    // A text of 65 characters does not reach the controller.
    fbd()->mf_SetGSMInitStr(QByteArray(65, 'A'));
    h = writeHeader();
    EXPECT_EQ(at(h, 0x35), 0);
}

TEST_F(HeaderBytes, SecondSeriesHeaderFields)
{
    newSecondSeriesProgram();
    CFBDDoc* doc = fbd();
    ZNTSmsSettings& sms = doc->mfC_GetSmsSettings();
    sms.mui_ValidVal = 100;
    sms.mC_MobileNo = "+7916123456";
    sms.mC_Gateway = "12345";
    sms.mC_Dest[0].mC_Phone = "(12)-3";
    sms.mC_Dest[0].mi_Gateway = 1;
    doc->mi_AntennaInput = 2;
    doc->mb_UseDCF77 = 5;
    doc->md_RadioClockOffset = -2.75;
    kal::testfakes::PutInputSignal(*doc, 3, "ANALOG INPUT PT100");
    kal::testfakes::PutInputSignal(*doc, 4, "ANALOG INPUT TC");
    kal::testfakes::PutInputSignal(*doc, 1, "ANALOG INPUT TC");
    doc->mi_TempScale = 1;
    doc->mf_SetUserCopyToMemProt(1);
    doc->mi_RingNumber = 5;
    doc->mui_SMSPassword = 4321;
    doc->mi_SMSTimeZone = 3;
    doc->mi_MenuKeys = 0;
    doc->mi_DisplayLanguage = 6;
    doc->mw_ComFormat = 0x8030; // GSM
    doc->mf_SetSelection(2);
    doc->mb_RemoteAccess = 1;
    doc->mb_RemoteAccessInt = 1;
    doc->mb_PinInQuotes = 1;
    doc->mC_PinCode = "1234";
    const QByteArray h = writeHeader();
    EXPECT_EQ(at(h, 0xD9), 100);
    // The length 6 counts the type byte and five number bytes. 0x91 marks the leading plus, and
    // the digits go in swapped pairs: 79 becomes 0x97, 16 becomes 0x61.
    EXPECT_EQ(h.mid(0x89, 7), QByteArray("\x06\x91\x97\x61\x21\x43\x65", 7));
    // Without a plus the type is 0x81. Five digits leave the last pair half empty, so the 5 is
    // filled up with F to 0xF5.
    EXPECT_EQ(h.mid(0x99, 5), QByteArray("\x04\x81\x21\x43\xF5", 5));
    EXPECT_EQ(at(h, 0xA9), 0x84);
    EXPECT_EQ(at(h, 0xAB), 0x1B); // "(" low, "1" high
    EXPECT_EQ(at(h, 0xAC), 0xC2); // "2" low, ")" high
    EXPECT_EQ(at(h, 0xAD), 0x3A); // "-" low, "3" high
    EXPECT_EQ(at(h, 0xDA), 3);
    EXPECT_EQ(at(h, 0xDB), 1);
    // Twice -2.75 is -5.5, and the fraction is dropped towards zero, giving -5. The byte is read
    // back as signed, since at() alone would give 251.
    EXPECT_EQ(std::int8_t(at(h, 0xDC)), -5);
    EXPECT_EQ(h.mid(0xDF, 5), QByteArray("\x01\x12\x00\x00\x01", 5));
    EXPECT_EQ(at(h, 0xE4) & 2, 2);
    EXPECT_EQ(at(h, 0xE6), 5);
    EXPECT_EQ(at(h, 0xE7) | at(h, 0xE8) << 8, 4321);
    EXPECT_EQ(at(h, 0xE9), 3);
    // The menu-key bit is inverted: it is set because mi_MenuKeys is 0.
    EXPECT_EQ(at(h, 0xEA) & 3, 3) << "PIN in quotes and menu keys off";
    EXPECT_EQ(at(h, 0xEB) & 7, 6);
    EXPECT_EQ(at(h, 0x88), 1);
    EXPECT_EQ(at(h, 0x83), 4) << "the packed PIN's length byte";
}
