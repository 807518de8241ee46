// The record of program-wide settings that travels with a program to the
// controller: what a document puts into it, and the memory left for blocks.
#include "common/appstateguard.h"
#include "common/testservices.h"

#include "appstate/zntapp.h"
#include "forge/memoryuse.h"
#include "model/fbddoc.h"
#include "model/summertime.h"
#include "model/virtualdevice.h"
#include "online/plcaccess.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <gtest/gtest.h>

namespace {

// Fills a document with settings, lets mf_MakeUserProgramInfo turn it into the record for the
// controller and compares the fields one by one. The controller type set on the document decides
// which fields are filled, so it has to be set before the record is made. The last test uses the
// same document to work out the code memory left once links are allowed for.
class ProgramRecordTest : public ::testing::Test {
protected:
    AppStateGuard guard;
    // Declared before services, which is given its address and must be destroyed first.
    CFBDDoc doc;
    TestServices services{&doc};
};

} // namespace

TEST_F(ProgramRecordTest, DocumentGivesTypeNameStampSummerTimeAndPassword)
{
    doc.mf_SetTargetPLC(1);
    const quint8 stamp[6] = {1, 2, 3, 4, 5, 6};
    doc.mf_SetTimeStamp(stamp);
    doc.mf_SetUserPassword(1234);
    CZNTSummerTime rule;
    rule.mi_Enabled = 1;
    rule.mi_Rule = 4;
    rule.mi_StartMonth = 4;
    // Start and end get different months and days, so a mix-up between the two would show.
    rule.mi_StartDay = 2;
    rule.mi_EndMonth = 9;
    rule.mi_EndDay = 3;
    rule.mi_Adjustment = 30;
    rule.mi_ChangeHour = 3;
    doc.mf_SetSummerTime(rule);

    __UserProgramInfo info;
    CZNTPLCAccess::mf_MakeUserProgramInfo(info, doc);
    EXPECT_EQ(info.mi_TargetPLC, 1);
    EXPECT_EQ(info.mB_TimeStamp, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    // The document has no path yet, so the name comes from a string resource instead of a file
    // name.
    EXPECT_EQ(info.mC_ProgramName, kal::platform::toCp1251(kal::platform::LoadString(13160)));
    EXPECT_EQ(info.mw_Password, 1234);
    EXPECT_EQ(info.mi_SummerOn, 1);
    EXPECT_EQ(info.mi_SummerRule, 4);
    EXPECT_EQ(info.mi_SummerStartMonth, 4);
    EXPECT_EQ(info.mi_SummerStartDay, 2);
    EXPECT_EQ(info.mi_SummerEndMonth, 9);
    EXPECT_EQ(info.mi_SummerEndDay, 3);
    EXPECT_EQ(info.mi_SummerShift, 30);
    EXPECT_EQ(info.mi_SummerChangeHour, 3);

    // Only the base name counts: folder and extension are dropped, and a path with no folder gives
    // the same result.
    for (const char* path : {"/home/user/plant/pump1.kal", "pump1.kal"}) {
        doc.SetPathName(QString::fromLatin1(path));
        __UserProgramInfo named;
        CZNTPLCAccess::mf_MakeUserProgramInfo(named, doc);
        EXPECT_EQ(named.mC_ProgramName, QByteArray("pump1")) << path;
    }
    // The controller keeps the name in the program's code page.
    doc.SetPathName(QStringLiteral("/home/user/насос.kal"));
    __UserProgramInfo cyrillic;
    CZNTPLCAccess::mf_MakeUserProgramInfo(cyrillic, doc);
    EXPECT_EQ(cyrillic.mC_ProgramName, kal::platform::toCp1251(u"насос"));
}

TEST_F(ProgramRecordTest, SecondSeriesFieldsComeOnlyWithTheSecondSeries)
{
    // Everything is set once and the record made twice, so the differences between the two come
    // from the controller type alone.
    doc.mb_UseDCF77 = 1;
    doc.mi_AntennaInput = 3;
    doc.md_RadioClockOffset = -1.75;
    doc.mf_SetUserCopyToMemProt(1);
    doc.mfC_GetSmsSettings().mC_MobileNo = "12345";
    doc.mfC_GetSmsSettings().mC_Dest[0].mC_Phone = "678";
    doc.mfC_GetSmsSettings().mC_Dest[0].mi_Gateway = 1;
    doc.mfC_GetSmsSettings().mui_ValidVal = 100;

    doc.mf_SetTargetPLC(0);
    __UserProgramInfo first;
    CZNTPLCAccess::mf_MakeUserProgramInfo(first, doc);
    // The SMS validity is the exception: it is filled for both series.
    EXPECT_EQ(first.mby_SmsValidity, 100);
    EXPECT_EQ(first.mby_RadioClockInput, 0);
    EXPECT_EQ(first.mby_RadioClockOn, 0);
    EXPECT_EQ(first.mby_RadioClockOffset, 0);
    EXPECT_EQ(first.mi_CopyProtect, 0);
    for (const auto& field : first.mB_GsmAddress)
        EXPECT_EQ(field, (std::array<std::uint8_t, 16>{}));

    doc.mf_SetTargetPLC(3);
    __UserProgramInfo second;
    CZNTPLCAccess::mf_MakeUserProgramInfo(second, doc);
    EXPECT_EQ(second.mby_SmsValidity, 100);
    // Stored one higher than the document's input, 3 becoming 4; the first-series record above
    // holds 0.
    EXPECT_EQ(second.mby_RadioClockInput, 4);
    EXPECT_EQ(second.mby_RadioClockOn, 1);
    // -1.75 hours are -3.5 half hours, cut towards zero to -3. The byte is unsigned and holds 253,
    // hence the cast before comparing.
    EXPECT_EQ(std::int8_t(second.mby_RadioClockOffset), -3); // half hours, fraction cut
    EXPECT_EQ(second.mi_CopyProtect, 1);
    EXPECT_EQ(second.mB_GsmAddress[0][0], 4); // five digits, no gateway flag
    // "678" takes two bytes, the second half filled up; with the type byte that makes 3, and the
    // gateway flag adds 0x80.
    EXPECT_EQ(second.mB_GsmAddress[2][0], 0x80 + 3); // first destination takes its own flag
    EXPECT_EQ(second.mB_GsmAddress[1], (std::array<std::uint8_t, 16>{}));
}

TEST_F(ProgramRecordTest, LinkMemoryTakesThreeHundredBytesPerStep)
{
    doc.mf_SetTargetPLC(3);
    // Stops the test here, as the loop below uses the pointer without checking it.
    ASSERT_NE(doc.mfpC_GetVirtualDevice(), nullptr);
    __CodeInfo info;
    info.mi_CodeCapacity = 5000;
    info.mi_BlockLimit = 200;
    for (unsigned setting : {0u, 1u, 2u}) {
        doc.mfpC_GetVirtualDevice()->mf_SetDevice(setting);
        // Settings 0, 1 and 2 leave 5000, 4700 and 4400 bytes.
        EXPECT_EQ(kal::forge::FreeCodeCapacity(doc, info), 5000 - 300 * int(setting)) << setting;
    }
}
