// The records of the display and messaging blocks byte for byte, what loading
// restores, and the program-wide settings the records carry: the display
// passwords and the SMS settings, which a relocation read leaves alone.
#include "appstate/zntapp.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/register.h"
#include "blocks/display/smr.h"
#include "common/recordbytes.h"
#include "forge/encode.h"
#include "kinds/typecodes.h"
#include "linkbox/monitorrecords.h"
#include "model/fbddoc.h"
#include "model/register.h"
#include "online/monitorapply.h"
#include "online/plcaccess.h"
#include "platform/archive.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using kal::platform::Archive;
using namespace kal::test;


// Serializes one object without an object header. The format and the document are set before
// Serialize() because the records depend on both, and the inner scope ends the archive before the
// buffer's bytes are taken.
QByteArray storeIn(CFBDDoc& doc, kal::platform::Object& object)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        Archive ar(&buffer, Archive::Mode::Store);
        ar.setFormat(kal::test::programFormat());
        ar.setDocument(&doc);
        object.Serialize(ar);
    }
    return buffer.data();
}

void loadIn(CFBDDoc& doc, kal::platform::Object& object, const QByteArray& bytes)
{
    // QBuffer works on a byte array it can modify, so the const input is copied first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load);
    ar.setFormat(kal::test::programFormat());
    ar.setDocument(&doc);
    object.Serialize(ar);
    // A load that stops early would otherwise go unnoticed. Nothing left over means the reader
    // consumed as many bytes as the writer produced.
    EXPECT_EQ(ar.bytesLeft(), 0);
}

// Registers the classes the archive creates by name and supplies the document that tests store
// from. Because display passwords and SMS settings belong to the document, tests that check
// loading them usually read into a second document.
class DisplayRecords : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterDisplayClasses();
        // Second-series programs (type 3), as are the other documents the
        // tests read records into.
        doc.mf_SetTargetPLC(3);
    }

    // Builds a display whose fields mostly differ from one another, so that a swapped pair shows
    // up in the bytes, and sets passwords 1 and 3 in the fixture's document. Password 2 stays
    // empty on purpose. The caller owns the block, which is not added to the document.
    std::unique_ptr<CZNTFuncDisplay> filledDisplay()
    {
        auto b = std::make_unique<CZNTFuncDisplay>(QPoint(10, 20), 4, &doc);
        b->mfui_SetPositionX(3);
        b->mfui_SetPositionY(2);
        b->mfui_SetPositionL(6);
        b->mfC_SetText("HELLO");
        b->mfui_SetRatio(10);
        b->mfui_SetFixedFlickerScrollOpt(1);
        b->mfui_SetFlickerVal(7);
        b->mfui_SetSLevel(2);
        doc.mf_SetDisplayPassword(1, "42");
        doc.mf_SetDisplayPassword(3, "9999");
        return b;
    }

    CFBDDoc doc;
};

TEST_F(DisplayRecords, TheSecondGroupFollowsTheFirstFromVersion300)
{
    const std::unique_ptr<CZNTFuncDisplay> block = filledDisplay();
    // Each word takes four bytes and a string is a length byte followed by its characters. This
    // group holds position 3, 2, the text and the ratio 10.
    const QByteArray first = words({0, 0, 0, 3, 2}) + str("HELLO") + words({1, 10, 0});
    // The newer group repeats the position and text and goes on with the length 6, the flicker
    // value 7 and the other settings. The two zero bytes are the null pointer to the source block.
    // After them come the program's passwords, with "42" already padded to "0042".
    const QByteArray second = words({0, 0, 0, 3, 2}) + str("HELLO")
        + words({1, 0, 10, 0, 6, 1, 1, 7, 10, 1, 1, 1, 2, 1, 0}) + QByteArray(2, '\0') + words({12}) + str("0042")
        + str("") + str("9999") + str("") + words({0, -1, 0, 0, 0, 0, 0});
    {
        // The version holds for the lifetime of this object. The inner scope ends it before
        // version 200 is set below.
        FileVersion version(350);
        EXPECT_TRUE(storeIn(doc, *block).endsWith(first + second));
    }
    FileVersion version(200);
    // Since the second group ends in other bytes, ending with the first group also proves that the
    // second was not written.
    EXPECT_TRUE(storeIn(doc, *block).endsWith(first));
}

TEST_F(DisplayRecords, OlderFilesTakeFortyCharactersAndSoDoesTheBlockWrittenInThem)
{
    CZNTFuncDisplay block(QPoint(10, 20), 4, &doc);
    // The text has 45 characters, five more than the older record takes.
    block.mfC_SetText(QByteArray(40, 'A') + "BCDEF");
    FileVersion version(200);
    const QByteArray bytes = storeIn(doc, block);
    // The words that follow the text are part of the pattern, so a string longer than 40
    // characters would not match.
    EXPECT_TRUE(bytes.contains(str(QByteArray(40, 'A')) + words({1, 1, 0})));
    // Storing in an old version also shortens the text in the block itself, so a store may change
    // the object it writes.
    EXPECT_EQ(block.mfC_GetText(), QByteArray(40, 'A')) << "the program holds what its file holds";
    CZNTFuncDisplay loaded;
    loadIn(doc, loaded, bytes);
    EXPECT_EQ(loaded.mfC_GetText(), QByteArray(40, 'A'));
}

TEST_F(DisplayRecords, LoadingRestoresTheBlockAndThePasswords)
{
    const std::unique_ptr<CZNTFuncDisplay> block = filledDisplay();
    const QByteArray bytes = storeIn(doc, *block);
    CFBDDoc other;
    other.mf_SetTargetPLC(3);
    CZNTFuncDisplay loaded;
    loadIn(other, loaded, bytes);
    // Storing the loaded block again and comparing all bytes covers every field of the record at
    // once. The passwords are among those bytes and come from the other document, so loading must
    // have put them there.
    EXPECT_EQ(storeIn(other, loaded), bytes);
    EXPECT_EQ(other.mfC_GetDisplayPassword(1), "0042");
    EXPECT_EQ(other.mfC_GetDisplayPassword(2), "");
    EXPECT_EQ(other.mfC_GetDisplayPassword(3), "9999");

    // A relocation copy read back keeps the open program's passwords.
    CFBDDoc open;
    open.mf_SetTargetPLC(3);
    open.mf_SetDisplayPassword(2, "0007");
    // This flag marks the read as a relocation. It is set only around the load, and the passwords
    // in the record are then skipped: the "0042" for password 1 is not taken, and "0007" survives
    // although the record has an empty password 2.
    open.mb_ReadingBlockMap = 1;
    CZNTFuncDisplay relocated;
    loadIn(open, relocated, bytes);
    open.mb_ReadingBlockMap = 0;
    EXPECT_EQ(open.mfC_GetDisplayPassword(1), "");
    EXPECT_EQ(open.mfC_GetDisplayPassword(2), "0007");
}

TEST_F(DisplayRecords, AnEmptyWordInputLoadsAsNoValueWhateverTheFileSays)
{
    const std::unique_ptr<CZNTFuncDisplay> block = filledDisplay();
    QByteArray bytes = storeIn(doc, *block);
    // Kind 9 and the bar graph on in the second group; letter and number stay 0.
    const QByteArray second = words({0, 0, 0, 3, 2}) + str("HELLO") + words({1, 0});
    const int at = int(bytes.lastIndexOf(second));
    ASSERT_GT(at, 0);
    // Two words of four bytes come before the kind, which puts it at offset 8.
    bytes.replace(at + 8, 4, words({9}));
    // Five words make 20 bytes, "HELLO" with its length byte makes 6, and one more word makes 4.
    // The word at offset 30 is the bar graph switch.
    bytes.replace(at + 20 + 6 + 4, 4, words({1}));
    CZNTFuncDisplay loaded;
    loadIn(doc, loaded, bytes);
    EXPECT_EQ(loaded.mfs_GetWordInput()->mi_Value, 0);
    // The file says 1 here, but with no word input there is nothing to draw, so loading turns the
    // option off.
    EXPECT_FALSE(loaded.mfb_GetCheckOption2());
    EXPECT_FALSE(loaded.mfb_IsWired());
}

TEST_F(DisplayRecords, PasswordsAreEmptyOrFourDigits)
{
    const struct {
        const char* entered;
        // Short numbers are padded to four digits, so "42" becomes "0042". Zero in any spelling,
        // letters and five digits leave no password.
        const char* kept;
    } cases[] = {{"42", "0042"}, {"9999", "9999"}, {"", ""}, {"0", ""}, {"0000", ""}, {"12a", ""}, {"12345", ""}};
    for (const auto& c : cases) {
        doc.mf_SetDisplayPassword(2, c.entered);
        EXPECT_EQ(doc.mfC_GetDisplayPassword(2), QByteArray(c.kept)) << c.entered;
    }
}

TEST_F(DisplayRecords, TheCodeImageHeaderCarriesTheProgramsPasswords)
{
    // The passwords guard the display blocks' key combination: a program
    // carries them with a display block.
    auto header = [this](const CFBDDoc& program) {
        __UserProgramInfo info;
        CZNTPLCAccess::mf_MakeUserProgramInfo(info, program);
        CEncode encode;
        CZNTBlockMap blocks;
        CZNTFuncDisplay display(QPoint(10, 20), 4, &doc);
        display.mf_SetId(4);
        display.mf_SetDeviceInfo('B', 4);
        blocks.SetAt(4, &display);
        kal::platform::WordObjectMap<CZNTConnect> wires;
        EXPECT_EQ(encode.mfi_GenerateExecuteCode(0, &info, blocks, wires, 0), 1);
        const auto& h = encode.mfS_GetExePara()->mB_Bytes;
        // Each word is stored low byte first: 9999 is 0x270F, so 0x0F comes before 0x27.
        return std::array<int, 3>{h[0x77] | h[0x78] << 8, h[0x79] | h[0x7A] << 8, h[0x7B] | h[0x7C] << 8};
    };
    doc.mf_SetDisplayPassword(1, "");
    doc.mf_SetDisplayPassword(2, "0042");
    doc.mf_SetDisplayPassword(3, "9999");
    // An empty password is written as 0xFFFF, which no four-digit number can reach. "0042" is
    // written as the number 42.
    EXPECT_EQ(header(doc), (std::array<int, 3>{0xFFFF, 42, 9999}));
    // A new program opened after one with passwords has none.
    CFBDDoc fresh;
    fresh.mf_SetTargetPLC(3);
    EXPECT_EQ(header(fresh), (std::array<int, 3>{0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST_F(DisplayRecords, CallDetectionAndRemoteCommandRecords)
{
    CZNTFnCallDetect cd(QPoint(10, 20), 5, &doc);
    // Blanks at both ends of the number are dropped, and the one inside is kept.
    cd.mf_SetParams(1, 1, 0, " +49 30 ");
    EXPECT_TRUE(storeIn(doc, cd).endsWith(words({1, 1, 0}) + str("+49 30")));
    CZNTFnCallDetect cdLoaded;
    loadIn(doc, cdLoaded, storeIn(doc, cd));
    EXPECT_EQ(cdLoaded.mf_GetPhoneNumber(), "+49 30");

    CZNTFnSMR smr(QPoint(10, 20), 6, &doc);
    ZNTSmrEdit edit;
    // The edit is filled from the block first, so that mf_SetEdit() below changes only the fields
    // assigned in between.
    smr.mf_FillEdit(edit);
    EXPECT_EQ(smr.mf_MessageToHex(), 167);
    edit.mC_BitOff = "OFF";
    edit.mC_BitOn = "ON";
    edit.mi_Min = -5;
    edit.mi_Max = 50;
    // A count of 0 hours and 720 minutes. Minutes alone are coded in steps of five, 720 / 5 - 1,
    // which is the 143 expected after loading.
    edit.mC_Period = {0, false, 720, false, 715};
    edit.mi_OutputKind = 1;
    edit.mC_WordChange = "SET";
    edit.mC_Password = "0";
    edit.mi_TimeZone = -5;
    smr.mf_SetEdit(edit);
    smr.mf_SetCurrentOutput(33);
    const QByteArray units = str(kal::display::HourWeekText(false)) + str(kal::display::MinDayText(false));
    const QByteArray bytes = storeIn(doc, smr);
    EXPECT_TRUE(bytes.endsWith(words({0, 0, 0}) + str("OFF") + str("ON") + words({720, 0, -5, 50}) + str("")
                               + str("SET") + units + words({715, 1})));
    CZNTFnSMR loaded;
    loadIn(doc, loaded, bytes);
    // The current output is not part of the record, so the 33 set above does not come back.
    EXPECT_EQ(loaded.mf_GetCurrentOutput(), 0);
    EXPECT_EQ(loaded.mf_MessageToHex(), 143);
    EXPECT_EQ(doc.mui_SMSPassword, 0);
    // The time zone and password are settings of the program, so loading the block writes them to
    // the document.
    EXPECT_EQ(doc.mi_SMSTimeZone, -5);
    // Unit texts that are not the program's own give code 0.
    QByteArray foreign = bytes;
    foreign.replace(units, str("Hours") + str("Minutes"));
    // Loaded into the same block again, so the code 143 from the first load has to be replaced and
    // not kept.
    loadIn(doc, loaded, foreign);
    EXPECT_EQ(loaded.mf_MessageToHex(), 0);
}

// A remote-command block read from a file whose period lies off the dialog's
// steps gets the code of the period's own units: hours as hours, days as
// days; a combination of no such units gives 0, and a code never leaves
// the byte it is sent in.
TEST_F(DisplayRecords, RemoteCommandPeriodFromAFileCodedByItsUnits)
{
    const QByteArray hours = kal::display::HourWeekText(false), weeks = kal::display::HourWeekText(true);
    const QByteArray minutes = kal::display::MinDayText(false), days = kal::display::MinDayText(true);
    // Minutes alone give b / 5 - 1, so 12 gives 1. With hours the code is 143 + (minutes in all -
    // 720) / 30, so 40 hours give 199. Days add 166 and weeks 192, so 3 days give 169 and 5 weeks
    // 197. Results above 255 stay at 255. A unit text counts only when its number is not 0, which
    // is why 0 "Hours" is harmless and 12 "Hours" gives 0.
    const struct {
        int a;
        QByteArray unitA;
        int b;
        QByteArray unitB;
        int code;
    } cases[] = {
        {1, hours, 0, minutes, 121},   {1, hours, 30, minutes, 122}, {0, hours, 12, minutes, 1},
        {0, "Hours", 12, minutes, 1},  {0, hours, 0, minutes, 0},    {0, hours, 3000, minutes, 255},
        {40, hours, 0, minutes, 199},  {90, hours, 0, minutes, 255}, {0, weeks, 3, days, 169},
        {2, hours, 3, days, 0},        {70, weeks, 0, days, 255},    {5, weeks, 0, "Days", 197},
        {5, weeks, 3, days, 0},        {12, "Hours", 0, minutes, 0},
    };
    CZNTFnSMR smr(QPoint(10, 20), 6, &doc);
    ZNTSmrEdit edit;
    smr.mf_FillEdit(edit);
    // The counts 7 and 11 serve as marks to find the period in the stored bytes.
    edit.mC_Period = {7, false, 11, false, 715};
    smr.mf_SetEdit(edit);
    const QByteArray stored = storeIn(doc, smr);
    // The record holds the second count before the first, so 7 hours and 11 minutes appear as 11,
    // 7.
    const QByteArray period = words({11, 7});
    const QByteArray units = str(hours) + str(minutes);
    // Both patterns must occur exactly once, as replace() changes every match and would otherwise
    // damage other fields.
    ASSERT_EQ(stored.count(period), 1);
    ASSERT_EQ(stored.count(units), 1);
    for (const auto& c : cases) {
        QByteArray file = stored;
        file.replace(units, str(c.unitA) + str(c.unitB));
        file.replace(period, words({c.b, c.a}));
        CZNTFnSMR loaded;
        loadIn(doc, loaded, file);
        EXPECT_EQ(loaded.mf_MessageToHex(), c.code) << c.a << ' ' << c.unitA.constData() << ' ' << c.b;
    }
}

TEST_F(DisplayRecords, MonitoringGivesTheRemoteCommandTheControllersCurrentOutput)
{
    auto* smr = new CZNTFnSMR(QPoint(10, 20), 6, &doc);
    smr->mf_SetId(6);
    // The block must be in the document, because the monitor result below is applied to the
    // document and not to the block.
    ASSERT_TRUE(doc.mf_AddBlockItem(6, smr));
    std::unique_ptr<CMonSignal> record = kal::link::MonitorCreateRecord(kal::link::MonitorKindOfEditorType(smr->IsA(), 0));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->mi_Kind, 39);
    record->mi_DeviceLetter = 'B';
    // Letter and number are the address of the block the value is for, and match the id given
    // above.
    record->mi_DeviceNo = 6;
    record->mi_State = 1;
    // A negative value shows that the sign survives on the way to the block.
    record->mfri_Value(0) = -12;
    kal::online::ApplyMonitorResult(doc, *record);
    EXPECT_EQ(smr->mf_GetCurrentOutput(), -12);
}

TEST_F(DisplayRecords, GsmRecordsCarryTheSettingsAndTheLastOneReadDecides)
{
    ZNTSmsSettings& settings = doc.mfC_GetSmsSettings();
    // Brings the settings to a known state before the two phone numbers are added.
    CZNTFuncGSMSMS::mf_ResetSettings(settings);
    settings.mC_Dest[1].mC_Phone = "222";
    settings.mC_Dest[2].mC_Phone = "333";
    settings.mC_Dest[2].mi_Gateway = 1;
    CZNTFuncGSMSMS sms(QPoint(10, 20), 7, &doc);
    sms.mf_SelectDestination(3);
    EXPECT_EQ(sms.mfi_GetCheckedItem(), 1);
    EXPECT_EQ(sms.mfi_ForgeCheckedItem(), 3);
    // The two trailing blanks stay in the address itself but are not counted in its length, which
    // is 5 below.
    sms.mf_SetEMail("a@b.c  ");
    const QByteArray bytes = storeIn(doc, sms);

    CFBDDoc other;
    other.mf_SetTargetPLC(3);
    CZNTFuncGSMSMS loaded;
    loadIn(other, loaded, bytes);
    EXPECT_EQ(other.mfC_GetSmsSettings().mC_Dest[2].mC_Phone, "333");
    EXPECT_EQ(other.mfC_GetSmsSettings().mui_ValidVal, 167u);
    // Both selection values are checked after the load as well, since the one used for the dialog
    // and the one used for the code image differ, 1 against 3.
    EXPECT_EQ(loaded.mfi_GetCheckedItem(), 1);
    EXPECT_EQ(loaded.mfi_ForgeCheckedItem(), 3);
    EXPECT_EQ(loaded.mfi_CalculateMailIDLen(), 5);
    EXPECT_EQ(loaded.mfC_GetAddresses()[4][0], 0x80 + 3);

    // A relocation read takes the block's own values only.
    CFBDDoc open;
    open.mf_SetTargetPLC(3);
    CZNTFuncGSMSMS::mf_ResetSettings(open.mfC_GetSmsSettings());
    open.mb_ReadingBlockMap = 1;
    CZNTFuncGSMSMS relocated;
    loadIn(open, relocated, bytes);
    open.mb_ReadingBlockMap = 0;
    // The record carries "333" for this destination, but a relocation read leaves the reset
    // settings alone while the block's own address is still taken.
    EXPECT_TRUE(open.mfC_GetSmsSettings().mC_Dest[2].mC_Phone.isEmpty());
    EXPECT_EQ(relocated.mfC_GetEMail(), "a@b.c  ");
}

} // namespace

// The source of a display is a block pointer of the record: null for none, a
// back-reference to a block written before, or the block itself, which the
// block map's own entry then refers back to.
TEST_F(DisplayRecords, ADisplaysRecordMayHoldItsSourceBlockItself)
{
    const std::unique_ptr<CZNTFuncDisplay> block = filledDisplay();
    auto* source = new CZNTFnCallDetect;
    source->mf_SetId(7);
    // Writes all objects through one archive, because a back-reference can only point to an object
    // written earlier in the same archive.
    auto write = [](const std::vector<kal::platform::Object*>& objects) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            Archive ar(&buffer, Archive::Mode::Store);
            ar.setFormat(kal::test::programFormat());
            for (kal::platform::Object* object : objects)
                ar.WriteObject(object);
        }
        return buffer.data();
    };
    FileVersion version(350);
    // The display with no source, then the block twice: the block's record
    // and a back-reference to it.
    const QByteArray apart = write({block.get(), source, source});
    const QByteArray noSource = words({1, 0}) + QByteArray(2, '\0') + words({12});
    // The null pointer follows the two words of the pattern, eight bytes after its start.
    const qsizetype slot = apart.indexOf(noSource) + 8;
    const QByteArray displayOnly = write({block.get()});
    // A pattern that is not found gives -1 + 8 = 7, which this check catches.
    ASSERT_GT(slot, 8);
    // What lies between the display's bytes and the closing two-byte reference is the block's own
    // record.
    const QByteArray sourceRecord = apart.mid(displayOnly.size(), apart.size() - displayOnly.size() - 2);
    // The two null bytes are exchanged for the block's record, and the reference stays at the end.
    // It can be reused as it is, because the display is still the first object of the archive and
    // the block the second.
    const QByteArray inFile
        = displayOnly.left(slot) + sourceRecord + displayOnly.mid(slot + 2) + apart.right(2);
    delete source;

    QByteArray copy = inFile;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CFBDDoc other;
    other.mf_SetTargetPLC(3);
    std::unique_ptr<CZNTFuncDisplay> loaded;
    CZNTBlockItem* entry = nullptr;
    {
        Archive ar(&buffer, Archive::Mode::Load);
        ar.setFormat(kal::test::programFormat());
        ar.setDocument(&other);
        // The display has to be read first: its record now contains the block that the next read
        // refers back to.
        loaded.reset(ar.ReadOwnedObjectAs<CZNTFuncDisplay>());
        entry = ar.ReadOwnedObjectAs<CZNTBlockItem>();
        EXPECT_EQ(ar.bytesLeft(), 0);
    }
    ASSERT_TRUE(loaded && entry);
    EXPECT_EQ(entry->IsA(), TypeCode::CallDetect);
    other.mf_AddBlockItem(7, entry);
    // The entry is added to the document under number 7 before the display gets that document,
    // through which it then finds its source.
    loaded->mf_SetDocument(&other);
    // Comparing pointers shows that the block was created once and that the reference led to the
    // same object.
    EXPECT_EQ(loaded->mfpC_GetSourceBlock(), entry);
}
