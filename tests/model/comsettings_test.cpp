// The communication settings of a program: the format word a controller
// reports, and the GSM/serial command's OK and Cancel.
#include "common/testservices.h"
#include "model/fbddoc.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ComFormat, FormatWordByLine)
{
    struct Case {
        int line;
        unsigned word;
        int dataBits, parity, stopBits, modemBaud, otherBaud;
    };
    // Line 2 keeps the other baud (7), line 3 the modem baud (9).
    for (const Case& c : {Case{0, 0x8000, 1, 0, 0, 0, 5}, Case{1, 0x9B00, 0, 1, 1, 1, 6}, Case{2, 0xA000, 1, 0, 0, 2, 7},
                          Case{3, 0xA000, 1, 0, 0, 9, 7}}) {
        CFBDDoc doc;
        doc.mi_LineSelection = c.line;
        doc.mi_ModemBaud = 9;
        doc.mi_OtherBaud = 7;
        doc.mf_Comformat(c.word);
        EXPECT_EQ((std::array{doc.mi_DataBits, doc.mi_Parity, doc.mi_StopBits, doc.mi_ModemBaud, doc.mi_OtherBaud}),
                  (std::array{c.dataBits, c.parity, c.stopBits, c.modemBaud, c.otherBaud}))
            << c.line << " " << c.word;
    }
}

TEST(ComFormat, CancelPutsBackWhatHasAConfirmedCopyAndOkStoresByLine)
{
    CFBDDoc doc;
    doc.mf_SetModemInitStr("ATZ");
    doc.mf_SetGSMInitStr("AT+CPIN");
    doc.mi_GSMDelay = 4;
    const ZNTComSettings before = doc.mfs_GetComSettings();
    // The dialog as the test scripts it.
    struct Dialogs : CZNTSettingsDialogs {
        bool mfb_EditSummerTime(int, CZNTSummerTime&) override { return false; }
        bool mfb_EditGsmSerial(CFBDDoc& d, ZNTComSettings& s) override { return gsm(d, s); }
        std::function<bool(CFBDDoc&, ZNTComSettings&)> gsm;
    } dialogs;
    TestServices program({&doc});
    program.services.mp_SettingsDialogs = &dialogs;
    dialogs.gsm = [](CFBDDoc& d, ZNTComSettings& s) {
        s = d.mfs_GetComSettings(); // a cancelled dialog hands back what its opening left
        d.mf_SetGSMInitStr("AT&F");
        d.mf_SetModemInitStr("ATH");
        d.mf_SetModemDelay(9);
        d.mi_ModemModel = 3;
        d.mi_GSMModel = 1;
        return false;
    };
    doc.OnGSMSerialCom();
    // The modem command and delay and the current copy have no confirmed
    // copy: they keep what the dialog made of them; the rest goes back.
    ZNTComSettings expected = before;
    expected.mC_ModemInitStr = "ATH";
    expected.mi_ModemDelay = 9;
    EXPECT_EQ(doc.mfs_GetComSettings(), expected);
    EXPECT_EQ(doc.mC_CurInitStr, QByteArray("ATH"));
    EXPECT_EQ(doc.mi_CurDelay, 9);

    dialogs.gsm = [](CFBDDoc&, ZNTComSettings& s) {
        s.mi_LineSelection = 1;
        s.mC_ModemInitStr = "ATE0";
        s.mC_GSMInitStr = "changed";
        s.mi_GSMDelay = 1;
        s.mw_ComFormat = 0x9000;
        return true;
    };
    doc.OnGSMSerialCom();
    EXPECT_EQ(doc.mfC_GetModemInitStr(), QByteArray("ATE0"));
    EXPECT_EQ(doc.mfC_GetGSMInitStr(), QByteArray("AT+CPIN"));
    EXPECT_EQ(doc.mi_GSMDelay, 4);
    EXPECT_EQ(doc.mw_ComFormat, 0x9000);
}

} // namespace
