// The program-wide settings of a program read back from a controller: what
// the new program takes over, and which of them a verify compares.
#include "common/scriptedmessages.h"
#include "common/stateguard.h"
#include "common/testservices.h"

#include "appstate/zntapp.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/summertime.h"
#include "online/plcaccess.h"
#include "online/plcreader.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <tuple>

// The reader's info is filled in by hand in place of a controller read, mf_ApplyProgramInfo
// carries it into a new program of the second series, and the checks then look at the document.
// Most values differ in form on the two sides, so what is expected is the converted value and not
// the byte that was put in.
TEST(ReadBackSettings, ControllersSettingsBecomeTheProgramsSettings)
{
    StateGuard guard;
    kal::testfakes::ScriptedMessages messages;
    kal::app::MidSourceReader decoded;
    CZNTServices services;
    decoded.mf_Serve(services);
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(&services, 3);
    ASSERT_TRUE(program);
    CFBDDoc& doc = *program.mp_Fbd;
    // The radio clock expectations below hold for the second series only; a first-series document
    // would keep its own values there, so a wrong series stops the test here.
    ASSERT_EQ(doc.mfi_Series(), 1);
    // The two initialisation texts start out different on purpose. The info brings "ATZ": that
    // replaces "AT+OLD", so GSM model 4 must fall back to 0, while the modem text is already "ATZ"
    // and its model 2 must stay.
    doc.mf_SetGSMInitStr("AT+OLD");
    doc.mi_GSMModel = 4;
    doc.mf_SetModemInitStr("ATZ");
    doc.mi_ModemModel = 2;

    CZNTPLCReader reader;
    reader.mp_Doc = &doc;
    // mfr_GetInfo hands out a const reference to the info the reader later applies. Casting the
    // const away lets the test write into that same object; a copy would leave the reader's own
    // info unchanged.
    auto& info = const_cast<__UserProgramInfo&>(reader.mfr_GetInfo());
    info.mi_TargetPLC = 3;
    info.mC_ModemInit = "ATZ";
    info.mi_ModemDelay = 7;
    info.mw_Password = 4321;
    info.mi_SummerOn = 1;
    info.mi_SummerRule = 4;
    info.mi_SummerStartMonth = 4;
    info.mi_SummerStartDay = 2;
    info.mi_SummerEndMonth = 9;
    info.mi_SummerEndDay = 3;
    info.mi_SummerShift = 30;
    info.mi_SummerChangeHour = 3;
    // The input is counted from 1 here and from 0 in the document, so 5 becomes antenna input 4.
    info.mby_RadioClockInput = 5;
    // The document keeps a plain 0 or 1, so 2 must arrive as 1.
    info.mby_RadioClockOn = 2;
    info.mby_RadioClockOffset = 0xFD; // -3 half hours
    info.mB_AnalogInputType = {0, 0, 0, 0, 1};
    // An address field is a length, a type byte and digits packed two to a byte, low half first.
    // The length counts the type byte: 4 leaves three digit bytes, 0x21 0x43 0xF5, which read 1 2
    // 3 4 5, with F filling the unused half.
    info.mB_GsmAddress[0] = {4, 0x81, 0x21, 0x43, 0xF5};
    // Type 0x91 puts a '+' before the number, where 0x81 does not: 0x94 0x21 reads 4 9 1 2, giving
    // "+4912".
    info.mB_GsmAddress[1] = {0x03, 0x91, 0x94, 0x21};
    // The top bit of the length is the gateway flag: 0x83 is the flag plus length 3, so the number
    // is "1234" and mi_Gateway becomes 1.
    info.mB_GsmAddress[2] = {0x83, 0x81, 0x21, 0x43};
    // Length 16 is one more than the 15 bytes that follow it in the field, so the number is
    // dropped as a whole, not cut short.
    info.mB_GsmAddress[3] = {16, 0x81, 0x21, 0x43, 0x65, 0x87, 0x09, 0x21, 0x43, 0x65, 0x87, 0x09, 0x21, 0x43, 0x65, 0x87};
    // Codes A, B and C stand for '-', '(' and ')'. Low half first, 0xA0 0x1B 0xFC gives 0 - ( 1 )
    // and the filler.
    info.mB_GsmAddress[4] = {4, 0x81, 0xA0, 0x1B, 0xFC};
    reader.mf_ApplyProgramInfo(1);

    EXPECT_EQ(doc.mfui_GetTargetPLC(), 3);
    EXPECT_EQ(doc.mfui_GetUserPassword(), 4321u);
    const CZNTSummerTime rule = *doc.mfpC_GetSummerTime();
    EXPECT_EQ(rule.mi_Enabled, 1);
    EXPECT_EQ(rule.mi_Rule, 4);
    EXPECT_EQ(rule.mi_StartMonth, 4);
    EXPECT_EQ(rule.mi_StartDay, 2);
    EXPECT_EQ(rule.mi_EndMonth, 9);
    EXPECT_EQ(rule.mi_EndDay, 3);
    EXPECT_EQ(rule.mi_Adjustment, 30);
    EXPECT_EQ(rule.mi_ChangeHour, 3);
    // One initialisation text and delay for both kinds of modem; a model
    // whose text changed is no longer chosen.
    EXPECT_EQ(doc.mfC_GetModemInitStr(), QByteArray("ATZ"));
    EXPECT_EQ(doc.mfC_GetGSMInitStr(), QByteArray("ATZ"));
    EXPECT_EQ(doc.mi_ModemDelay, 7);
    EXPECT_EQ(doc.mi_GSMDelay, 7);
    EXPECT_EQ(doc.mi_ModemModel, 2);
    EXPECT_EQ(doc.mi_GSMModel, 0);
    EXPECT_EQ(doc.mi_AntennaInput, 4);
    EXPECT_EQ(doc.mb_UseDCF77, 1);
    // 0xFD taken as a signed byte is -3, and -3 half hours are -1.5 hours.
    EXPECT_DOUBLE_EQ(doc.md_RadioClockOffset, -1.5);
    EXPECT_EQ(doc.mi_TempScale, 1);
    const ZNTSmsSettings& sms = doc.mfC_GetSmsSettings();
    EXPECT_EQ(sms.mC_MobileNo, QByteArray("12345"));
    EXPECT_EQ(sms.mC_Gateway, QByteArray("+4912"));
    EXPECT_EQ(sms.mC_Dest[0].mC_Phone, QByteArray("1234"));
    EXPECT_EQ(sms.mC_Dest[0].mi_Gateway, 1);
    EXPECT_EQ(sms.mC_Dest[1].mC_Phone, QByteArray()) << "a length above 15 reads as empty";
    EXPECT_EQ(sms.mC_Dest[2].mC_Phone, QByteArray("0-(1)"));
    EXPECT_EQ(sms.mC_Dest[2].mi_Gateway, 0);
    // doc and sms refer into the program's document, so the program is closed only after the last
    // check.
    program.mf_Close();
}

// Each case makes a document and an info that agree, changes at most one field of the info and
// states whether the compare should still find them equal.
TEST(ReadBackSettings, VerifyComparesOnlyTheSettingsThatTravel)
{
    // Many changes are relative (+= 1, ^= 1), so the field is sure to differ from the document's
    // value, whatever that is. The series is 0 or 1 and picks the controller type below.
    struct Case {
        const char* what;
        int series;
        int summerOn, rule;
        std::function<void(__UserProgramInfo&)> change;
        bool equal;
    } cases[] = {
        {"nothing changed", 0, 1, 3, [](__UserProgramInfo&) {}, true},
        {"summer off: rule not compared", 0, 0, 3, [](__UserProgramInfo& i) { i.mi_SummerRule = 1; }, true},
        {"summer on or off", 0, 1, 3, [](__UserProgramInfo& i) { i.mi_SummerOn = 0; }, false},
        {"rule", 0, 1, 3, [](__UserProgramInfo& i) { i.mi_SummerRule = 2; }, false},
        {"UK rule: dates not compared", 0, 1, 1, [](__UserProgramInfo& i) { i.mi_SummerStartDay += 1; }, true},
        {"US rule: shift not compared", 0, 1, 2, [](__UserProgramInfo& i) { i.mi_SummerShift += 30; }, true},
        {"Sunday rule: hour", 0, 1, 4, [](__UserProgramInfo& i) { i.mi_SummerChangeHour += 1; }, false},
        {"Sunday rule: shift", 0, 1, 4, [](__UserProgramInfo& i) { i.mi_SummerShift += 30; }, false},
        {"fixed dates: end day", 0, 1, 0, [](__UserProgramInfo& i) { i.mi_SummerEndDay += 1; }, false},
        {"fixed dates: hour not compared", 0, 1, 0, [](__UserProgramInfo& i) { i.mi_SummerChangeHour += 1; }, true},
        // A rule code no dialog gives is compared as the fixed dates are.
        {"rule 5: start month", 0, 1, 5, [](__UserProgramInfo& i) { i.mi_SummerStartMonth += 1; }, false},
        {"rule 255: shift", 0, 1, 255, [](__UserProgramInfo& i) { i.mi_SummerShift += 30; }, false},
        {"rule -1: end day", 0, 1, -1, [](__UserProgramInfo& i) { i.mi_SummerEndDay += 1; }, false},
        {"rule 5: hour not compared", 0, 1, 5, [](__UserProgramInfo& i) { i.mi_SummerChangeHour += 1; }, true},
        {"password", 0, 1, 3, [](__UserProgramInfo& i) { i.mw_Password = 77; }, false},
        {"name", 0, 1, 3, [](__UserProgramInfo& i) { i.mC_ProgramName = "other"; }, true},
        {"date format", 0, 1, 3, [](__UserProgramInfo& i) { i.mi_DateFormat += 1; }, true},
        {"station", 0, 1, 3, [](__UserProgramInfo& i) { i.mi_StationNumber = 5; }, true},
        {"SMS validity, first series", 0, 1, 3, [](__UserProgramInfo& i) { i.mby_SmsValidity += 1; }, true},
        {"SMS validity, second series", 1, 1, 3, [](__UserProgramInfo& i) { i.mby_SmsValidity += 1; }, false},
        {"GSM address", 1, 1, 3, [](__UserProgramInfo& i) { i.mB_GsmAddress[0][0] = 3; }, true},
        {"copy protection, second series", 1, 1, 3, [](__UserProgramInfo& i) { i.mi_CopyProtect ^= 1; }, false},
        {"copy protection, first series", 0, 1, 3, [](__UserProgramInfo& i) { i.mi_CopyProtect ^= 1; }, true},
        {"antenna, second series", 1, 1, 3, [](__UserProgramInfo& i) { i.mby_RadioClockInput += 1; }, false},
    };
    for (const Case& c : cases) {
        StateGuard guard;
        CFBDDoc doc;
        TestServices services{&doc};
        doc.mf_SetTargetPLC(c.series ? 3 : 0);
        CZNTSummerTime rule;
        rule.mi_Enabled = c.summerOn;
        rule.mi_Rule = c.rule;
        doc.mf_SetSummerTime(rule);
        __UserProgramInfo read;
        // The info is made from the document itself, so the changed field alone decides the
        // result; the "nothing changed" case proves this starting point.
        CZNTPLCAccess::mf_MakeUserProgramInfo(read, doc);
        read.mw_PortSettings = doc.mw_ComFormat; // the header carries the program's format word
        c.change(read);
        EXPECT_EQ(CZNTPLCAccess::mfb_CompareProgramInfo(doc, read), c.equal) << c.what;
    }
}

// The same info is applied to a document of each series. On the second all of it arrives; on the
// first only the password does, and the other fields must keep the values a new document has, such
// as 3 rings and SMS password 0xFFFF.
TEST(ReadBackSettings, TheSettingsTheProgramHoldsAsTheyStandGoBothWays)
{
    // Read back into a program and written from it again, unchanged; the
    // first series takes the password only.
    for (int series : {0, 1}) {
        SCOPED_TRACE(series);
        StateGuard guard;
        CFBDDoc doc;
        TestServices services{&doc};
        // Type 1 belongs to the first series just as type 0 does.
        doc.mf_SetTargetPLC(series ? 3 : 1);
        CZNTPLCReader reader;
        reader.mp_Doc = &doc;
        auto& info = const_cast<__UserProgramInfo&>(reader.mfr_GetInfo());
        info.mw_Password = 1234;
        info.mi_CopyProtect = 1;
        info.mi_Option1 = 7;      // rings
        info.mw_Option2 = 4321;   // SMS password
        info.mby_Option3 = 0xFD;  // time zone -3
        info.mi_Option4 = 0;      // no menu keys
        info.mby_Option5 = 2;     // display language
        info.mby_RadioClockInput = 5;
        info.mby_RadioClockOn = 1;
        info.mby_RadioClockOffset = 0xFD; // -3 half hours
        reader.mf_ApplyProgramInfo(0);

        EXPECT_EQ(doc.mfui_GetUserPassword(), 1234u);
        const bool second = series == 1;
        EXPECT_EQ(doc.mf_GetUserCopyToMemProt(), second ? 1 : 0);
        EXPECT_EQ(doc.mi_RingNumber, second ? 7 : 3);
        EXPECT_EQ(doc.mui_SMSPassword, second ? 4321 : 0xFFFF);
        // The time zone byte is signed too but counts whole units: 0xFD gives -3, whereas the same
        // byte as radio clock offset gives -1.5.
        EXPECT_EQ(doc.mi_SMSTimeZone, second ? -3 : 0);
        EXPECT_EQ(doc.mi_MenuKeys, second ? 0 : 1);
        EXPECT_EQ(doc.mi_DisplayLanguage, second ? 2 : 0);
        EXPECT_EQ(std::make_tuple(doc.mi_AntennaInput, doc.mb_UseDCF77, doc.md_RadioClockOffset),
                  second ? std::make_tuple(4, 1, -1.5) : std::make_tuple(0, 0, 0.0));

        // A fresh info is filled, so what is checked below comes from the document and not from
        // the bytes put in above.
        __UserProgramInfo written;
        CZNTPLCAccess::mf_MakeUserProgramInfo(written, doc);
        EXPECT_EQ(written.mw_Password, 1234);
        // On the first series the other settings never reached the document, so only the password
        // can be expected back.
        if (second) {
            EXPECT_EQ(std::make_tuple(written.mi_CopyProtect, written.mi_Option1, written.mw_Option2, written.mby_Option3,
                                      written.mi_Option4, written.mby_Option5),
                      std::make_tuple(1, 7, std::uint16_t(4321), std::uint8_t(0xFD), 0, std::uint8_t(2)));
            // The conversions run backwards: antenna input 4 becomes 5 again, and -1.5 hours
            // become -3 half hours, stored as 256 - 3 = 0xFD.
            EXPECT_EQ(std::make_tuple(written.mby_RadioClockInput, written.mby_RadioClockOn, written.mby_RadioClockOffset),
                      std::make_tuple(std::uint8_t(5), std::uint8_t(1), std::uint8_t(0xFD)));
            // RadioClockBytes must give the same three values straight from the document, in the
            // order input, on, offset.
            EXPECT_EQ(RadioClockBytes(doc), (std::array<std::uint8_t, 3>{5, 1, 0xFD}));
        }
    }
}
