// Writing a program: the order of the questions, the relocation copies and
// their counts, and the refusals that change nothing.
#include "onlinefixture.h"

#include "blocks/analog/compare.h"
#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/testservices.h"
#include "forge/encode.h"
#include "forge/memoryuse.h"
#include "app/midreaders.h"
#include "model/dochost.h"
#include "model/paletteranges.h"
#include "model/fbddoc.h"
#include "model/comsettings.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/sig.h"
#include "model/summertime.h"
#include "model/programfile.h"
#include "model/virtualdevice.h"
#include "online/plcaccess.h"
#include "online/plcreader.h"
#include "online/relfileinfo.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Fixture for the write and verify tests. The helpers look at the two places a write leaves its
// traces outside the controller: the stamp in the document and the files with their counts in the
// relocation directory. Each write() builds a fresh access object, so one write can affect the
// next just through the document, the fake controller, that directory and static state such as the
// link password.
class WriteTest : public OpenProgramTest {
protected:

    // Gives back the result of mfi_WriteToPLC: the tests expect 1 for a finished write and 0 for
    // one refused or broken off. The ui gets the document before the call, because the write runs
    // to its end inside this function and a test cannot look at the document in between.
    int write()
    {
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, program.mp_Fbd->mfi_ControllerType(), program.mp_Fbd.get());
        ui.writtenProgram = program.mp_Fbd.get();
        return access.mfi_WriteToPLC(program.mp_Fbd.get());
    }
    // The name follows the document's present stamp, so it changes as soon as a write assigns a
    // new one. A test that compares two copies has to keep the first name before it writes again.
    QString relName() const
    {
        quint8 stamp[6];
        program.mp_Fbd->mf_GetTimeStamp(stamp);
        return RelocationName(stamp);
    }
    // Starts at -1 so that a lookup which stores nothing cannot pass for a count of 0. The bool
    // result is dropped; a test expecting 0 therefore needs the lookup to have really delivered 0.
    int count(const QString& name) const
    {
        int n = -1;
        CZNTRelFileInfo(kal::platform::relDir()).mfb_ReadCount(name, n);
        return n;
    }
    // True needs both the copy and its block map. False says that at least one of the two is
    // missing, not that both are.
    bool hasFiles(const QString& name) const
    {
        const QString dir = kal::platform::relDir() + QLatin1Char('/');
        return QFile::exists(dir + name) && QFile::exists(dir + RelocationMapName(name));
    }

};

} // namespace

// Follows one copy through its life: its count is 1 after the first write, 1 again after the
// second, 0 after the clear, and at 0 the file itself goes.
TEST_F(WriteTest, WriteKeepsOneCopyAndClearGivesItBack)
{
    setPassword(77);
    ui.passwords = {77};
    ASSERT_EQ(write(), 1) << messages.ids().size() << " " << (messages.shown().empty() ? QString() : messages.last().text).toStdString();
    EXPECT_EQ(ui.passwordAsks, 1) << "the controller's password was asked first";
    EXPECT_EQ(ui.optionAsks, 1);
    EXPECT_EQ(ui.lastProgress, 100) << "the progress bar ran to its end";
    const QString name = relName();
    EXPECT_TRUE(hasFiles(name));
    EXPECT_EQ(count(name), 1);
    // The stamp in the controller's header is what ties its program to the copy on disk, whose
    // name is built from the document's stamp. If the two differed, the copy could not be found
    // from the controller.
    EXPECT_EQ(controller->memory(kal::link::HEADER_STAMP, 6),
              QByteArray(reinterpret_cast<const char*>(program.mp_Fbd->m_TimeStamp.data()), 6));

    ASSERT_EQ(write(), 1) << "the same unchanged program again";
    EXPECT_EQ(relName(), name) << "a matching copy keeps its stamp";
    EXPECT_EQ(count(name), 1) << "one reference added before, one taken from the replaced program";

    // This access is given no document, unlike the one in write(), so the clear has to find the
    // copy to release without the test naming it.
    CZNTPLCAccess access(QStringLiteral("COM1"), &ui, program.mp_Fbd->mfi_ControllerType());
    ASSERT_TRUE(access.mfb_ClearPLC());
    EXPECT_EQ(count(name), 0);
    EXPECT_FALSE(QFile::exists(kal::platform::relDir() + QLatin1Char('/') + name));
}

TEST_F(WriteTest, ChangedProgramGetsANewStampAndCopy)
{
    ASSERT_EQ(write(), 1);
    // Kept now, because the next write gives the document another stamp and relName() would then
    // name the second copy.
    const QString first = relName();
    program.mp_Fbd->mi_ModemModel = 3;        // a model index is part of the map
    ASSERT_EQ(write(), 1);
    const QString second = relName();
    EXPECT_NE(second, first);
    // Both counts are checked because a changed program moves the reference: the new copy goes
    // from none to 1 while the old one goes from 1 to 0 and loses its files.
    EXPECT_EQ(count(second), 1);
    EXPECT_EQ(count(first), 0) << "the overwritten program's copy lost its only reference";
    EXPECT_FALSE(hasFiles(first));
}

TEST_F(WriteTest, ADamagedStoredMapIsAMismatchNotAFailure)
{
    ASSERT_EQ(write(), 1);
    const QString first = relName();
    // Cleared by hand so that a set flag after the next write can come from that write alone. This
    // unchanged write is also the control for the second half: with an intact map the stamp stays.
    program.mp_Fbd->SetModifiedFlag(false);
    ASSERT_EQ(write(), 1);
    EXPECT_EQ(relName(), first);
    EXPECT_FALSE(program.mp_Fbd->IsModified()) << "comparing the maps saves no change into the program";

    // The map file stays in place under its right name and just its content is spoilt, so the
    // write finds a map to compare but cannot make sense of it. A missing file would be a
    // different case.
    QFile map(kal::platform::relDir() + QLatin1Char('/') + RelocationMapName(first));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
    map.write("not a block map");
    // Closing flushes QFile's buffer. Without it the write below might read an empty or partly
    // written map.
    map.close();
    ASSERT_EQ(write(), 1) << "the write goes on with a new stamp";
    EXPECT_NE(relName(), first);
    EXPECT_TRUE(hasFiles(relName()));
    EXPECT_EQ(count(relName()), 1);
}

TEST_F(WriteTest, RefusalsChangeNothing)
{
    // Each case breaks one condition and leaves the other in order: run state 2 with the options
    // accepted gives message 13201, run state 0 with the options cancelled gives no message, since
    // the user chose to stop.
    struct Case {
        const char* what;
        int runState;
        bool optionsOk;
        QList<unsigned> shown;
    } cases[] = {
        {"controller running", 2, true, {13201}},
        {"options cancelled", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // Set in each pass, so the 0 of the second case also takes back the 2 of the first.
        // Otherwise the cancelled options would be tested on a running controller.
        controller->setWord(8, c.runState);
        ui.optionsOk = c.optionsOk;
        const auto stampBefore = program.mp_Fbd->m_TimeStamp;
        // Empties the frame log just before the write, so the frames searched below belong to this
        // attempt. Other frames may appear, as the refusal can come after questions to the
        // controller; a first byte of 0x21 may not.
        controller->clearLog();
        EXPECT_EQ(write(), 0);
        EXPECT_EQ(messages.ids(), c.shown);
        EXPECT_EQ(program.mp_Fbd->m_TimeStamp, stampBefore);
        for (const QByteArray& f : controller->frames())
            EXPECT_NE(f[0], char(0x21)) << "no program byte was sent";
        // An empty directory can be demanded because no write has succeeded in this test. Any file
        // here would be a copy saved, and perhaps counted, for a program that was not sent.
        EXPECT_TRUE(QDir(kal::platform::relDir()).entryList(QDir::Files).isEmpty());
    }
}

// The second write finds the matching copy and counts it before sending, which makes 2. When the
// line fails the controller's program was not replaced in an orderly way, so the added reference
// must go back and leave 1. A count left at 2 would keep the copy after its program is cleared.
TEST_F(WriteTest, FailedWriteGivesBackTheCountedReference)
{
    ASSERT_EQ(write(), 1);
    const QString name = relName();
    // Queued after the first write, so that one runs undisturbed and leaves a counted copy to
    // start from.
    controller->queueFault(FakeController::Fault::Drop, 40); // the line goes dead mid-write
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(count(name), 1);
}

// The word inputs keep their stored value kinds only while a write sends, and
// a write that fails lets go of them as one that succeeds does.
TEST_F(WriteTest, TheWriteFlagIsUpWhileSendingAndDownAfterEveryEnd)
{
    // The flag is seen from two sides: the ui notes whether it was up during the write, and the
    // document shows after the return that it is down again.
    ASSERT_EQ(write(), 1);
    EXPECT_TRUE(ui.writeFlagSeen);
    EXPECT_EQ(program.mp_Fbd->mfr_ProgramData().mb_ProgramWritten.load(), 0);

    // Ends the write on its error path. The ui's note is not reset after the first write, so this
    // half speaks for the flag's final state and not for its rise.
    controller->queueFault(FakeController::Fault::Drop, 40);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(program.mp_Fbd->mfr_ProgramData().mb_ProgramWritten.load(), 0);
}

// One write is followed by several verifies against the same controller content. Each change is
// made in the document alone and taken back before the next, so a result of 0 has a single cause.
TEST_F(WriteTest, VerifyComparesTheControllersProgramWithTheDiagram)
{
    CFBDDoc& fbd = *program.mp_Fbd;
    auto* delay = kal::testfakes::AddBlock(fbd, new CZNTFuncDelay(QPoint(200, 120), 1, &fbd), 1);
    delay->mf_SetParams({{10, 0, 3}, {}});
    kal::testfakes::AddWire(fbd, fbd.mfpC_GetBlockItem('I', 1), 0, delay, 0);
    // The delay's output is its last pin, hence the number of pins less one; its input is pin 0.
    // The chain runs from I1 through the delay to O1.
    kal::testfakes::AddWire(fbd, delay, delay->mfi_GetNoOfPins() - 1, fbd.mfpC_GetBlockItem('O', 1), 0);
    fbd.mf_SetUserPassword(321);
    ASSERT_EQ(write(), 1);
    CZNTPLCAccess::mf_ClearPassword(); // as after File Close: the link knows no password
    // The write may have asked for a password itself, so the later check compares with this number
    // and not with zero.
    const int asked = ui.passwordAsks;
    // Clears the messages first, so ids() afterwards holds what this verify alone has shown. A new
    // access object per call keeps one comparison from leaning on the state of the last.
    auto verify = [&] {
        messages.clear();
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, fbd.mfi_ControllerType());
        return access.mfi_VerifyPLCData(&fbd, 1);
    };
    EXPECT_EQ(verify(), 1) << (messages.shown().empty() ? 0u : messages.last().stringId);
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(ui.passwordAsks, asked) << "the verify never asks: the diagram's password unlocks it";

    // The controller still holds 10 from the write, the document now says 11. One changed
    // parameter is enough for result 0 and message 13182.
    delay->mf_SetParams({{11, 0, 3}, {}});
    EXPECT_EQ(verify(), 0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13182}) << "a changed delay";
    delay->mf_SetParams({{10, 0, 3}, {}});

    // The controller's program is locked with 321, so 654 from the diagram does not open it. The
    // result is 0 as for a difference, and the message number is what tells the two apart: 13228
    // here, 13182 there.
    fbd.mf_SetUserPassword(654);
    EXPECT_EQ(verify(), 0);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13228}) << "another password locks the program";
    fbd.mf_SetUserPassword(321);
    // With 321 back the verify succeeds again, which shows that the two failures left nothing
    // behind in the document or the controller.
    EXPECT_EQ(verify(), 1);
}

TEST_F(WriteTest, RussianTextNeedsFirmware230OnTheSecondSeries)
{
    controller->setWord(1, 3); // a second-series controller
    program.mp_Fbd->mf_SetTargetPLC(3);
    auto* display = kal::testfakes::AddBlock(*program.mp_Fbd, new CZNTFuncDisplay(QPoint(200, 120), 1, program.mp_Fbd.get()), 1);
    display->mfC_SetText("\x80\x81\x82"); // Russian letters in the controller's own code
    // 229 refuses before the options; 230 goes on to them.
    for (int firmware : {229, 230}) {
        SCOPED_TRACE(firmware);
        messages.clear();
        // Reset in each pass, since the check below expects the number of option questions for
        // this firmware alone: 0 for 229, 1 for 230.
        ui.optionAsks = 0;
        controller->setWord(2, firmware);
        const int written = write();
        // Asks just whether 62051 is among the messages. For 230 neither other messages nor the
        // result of the write are judged; passing the text check and reaching the options is the
        // point.
        EXPECT_EQ(messages.ids().contains(62051), firmware == 229);
        EXPECT_EQ(ui.optionAsks, firmware == 229 ? 0 : 1);
        if (firmware == 229) {
            EXPECT_EQ(written, 0);
        }
    }
}

// The write protection a second-series controller reports is noted with the
// program written to it, whose write it refuses; another program keeps none.
TEST_F(WriteTest, AProtectedControllerIsNotedWithTheProgramWrittenToIt)
{
    // Three settings make the case: the type and word 1 make it a second-series controller, and
    // word 32 set to 1 reports the write protection. The program is set to type 3 as well, so a
    // wrong type is not what stops the write.
    controller->setType(3);
    controller->setWord(1, 3);
    controller->setWord(32, 1);
    program.mp_Fbd->mf_SetTargetPLC(3);
    // A second open document of the same type shows that the note belongs to the program being
    // written. Were it kept in one shared place, the other program would read 1 too.
    CZNTProgram other = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    ASSERT_TRUE(other);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(program.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect.load(), 1);
    EXPECT_EQ(other.mp_Fbd->mfr_ProgramData().mi_PLCWriteProtect.load(), 0);
    for (const QByteArray& f : controller->frames())
        EXPECT_NE(f[0], char(0x21)) << "no program byte was sent";
    other.mf_Close();
}

// The settings are written once and then changed one at a time in the document. The verify has to
// notice each change that matters and pass over the one that does not.
TEST_F(WriteTest, VerifyComparesTheGsmAndSecondSeriesSettings)
{
    // A second-series controller of type 3 and a program for it.
    controller->setType(3);
    CFBDDoc& fbd = *program.mp_Fbd;
    fbd.mui_TargetPLC = 3;
    fbd.mf_SetSelection(2); // a GSM modem on the controller's port
    fbd.mw_ComFormat = 0x8030;
    fbd.mf_SetGSMInitStr("AT+CMGF=1");
    fbd.mb_RemoteAccess = 1;
    fbd.mC_PinCode = "1234";
    fbd.mb_PinInQuotes = 1;
    fbd.mfC_GetSmsSettings().mui_ValidVal = 100;
    ASSERT_EQ(write(), 1) << (messages.shown().empty() ? 0u : messages.last().stringId);
    auto verify = [&] {
        messages.clear();
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, fbd.mfi_ControllerType());
        return access.mfi_VerifyPLCData(&fbd, 1);
    };
    EXPECT_EQ(verify(), 1) << (messages.shown().empty() ? 0u : messages.last().stringId);

    // The undo must restore exactly the value that was written, because later cases compare with
    // the same controller content. For example the SMS validity goes from 100 to 101, gives 0 with
    // message 13182, and returns to 100. The first case expects 1: the init text is compared
    // without regard to letter case.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        int result;
    } cases[] = {
        {"the init text's letter case only", [&] { fbd.mf_SetGSMInitStr("at+cmgf=1"); },
         [&] { fbd.mf_SetGSMInitStr("AT+CMGF=1"); }, 1},
        {"the init text", [&] { fbd.mf_SetGSMInitStr("AT+CMGF=0"); }, [&] { fbd.mf_SetGSMInitStr("AT+CMGF=1"); }, 0},
        {"remote access", [&] { fbd.mb_RemoteAccess = 0; }, [&] { fbd.mb_RemoteAccess = 1; }, 0},
        {"PIN in quotes", [&] { fbd.mb_PinInQuotes = 0; }, [&] { fbd.mb_PinInQuotes = 1; }, 0},
        {"the PIN", [&] { fbd.mC_PinCode = "4321"; }, [&] { fbd.mC_PinCode = "1234"; }, 0},
        {"the SMS validity", [&] { fbd.mfC_GetSmsSettings().mui_ValidVal = 101; },
         [&] { fbd.mfC_GetSmsSettings().mui_ValidVal = 100; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(verify(), c.result);
        EXPECT_EQ(messages.ids(), c.result ? QList<unsigned>{} : QList<unsigned>{13182});
        c.undo();
    }
    // Proves that the undo steps really restored the settings. A forgotten one would have made the
    // following cases fail for the wrong reason.
    EXPECT_EQ(verify(), 1);
}

// A full round trip: fill a program with settings and links, write it, close it, read the
// controller into a new program and compare. The values are mostly ones a new program is unlikely
// to hold by itself, so a setting that got lost shows up.
TEST_F(WriteTest, AReadProgramBringsBackItsSettingsAndLinkTables)
{
    controller->setType(3);
    CFBDDoc& fbd = *program.mp_Fbd;
    fbd.mui_TargetPLC = 3;
    fbd.mf_SetSelection(2);
    fbd.mw_ComFormat = 0x8030;
    fbd.mf_SetGSMInitStr("AT+CMGF=1");
    fbd.mf_SetGSMDelay(4);
    fbd.mb_RemoteAccess = 1;
    fbd.mC_PinCode = "0815";
    fbd.mb_PinInQuotes = 1;
    fbd.mb_UseDCF77 = 1;
    fbd.mi_AntennaInput = 2;
    fbd.md_RadioClockOffset = -1.5;
    fbd.mi_TempScale = 1;
    fbd.mi_RingNumber = 5;
    fbd.mi_DisplayLanguage = 6;
    fbd.mf_SetUserPassword(4321);
    // B001 on bit link point 5, its on-delay value on word link point 7.
    auto* delay = kal::testfakes::AddBlock(fbd, new CZNTFuncDelay(QPoint(200, 120), 1, &fbd), 1);
    // The block's id is the key of the link tables. The read program is searched with its own
    // block's id further down, not with this one.
    const int id = delay->mfi_GetId();
    kal::testfakes::AddWire(fbd, fbd.mfpC_GetBlockItem('I', 1), 0, delay, 0);
    CZNTVirtualDevice& links = *fbd.mfpC_GetVirtualDevice();
    links.mf_SetDevice(1);
    links.mf_SetStationNo(3);
    // A link is held in two places, in the block as flag and slot and in the device's table of
    // bound blocks. The test fills both by hand, here for the bit and below for the word.
    delay->mf_SetBitLinkBound(1);
    delay->mf_SetBitLinkSlot(5);
    links.mf_GetBoundBits().SetAt(quint16(id), delay);
    // front() on an empty list is undefined, so the test stops here if the delay offers no value
    // to link.
    ASSERT_FALSE(delay->mfC_GetParamInfo().isEmpty());
    // Copied as a plain number because it is compared after the program that owns the delay has
    // been closed.
    const int valueCode = delay->mfC_GetParamInfo().front().mi_ValueNo;
    delay->mf_SetValueLinkFlag(0, 1);
    delay->mf_SetValueLinkDevice(0, 7);
    links.mf_GetBoundWords().SetAt(quint16(id), delay);
    // B002, a time switch of three rows, its second row's set time on word
    // link point 8: its row values are searched like any block's values.
    auto* clock = kal::testfakes::AddBlock(fbd, new CZNTFuncRTC(QPoint(200, 220), 2, &fbd), 2);
    ZNTRtcRows rows;
    for (int hour : {6, 7, 8}) {
        rows.push_back(std::make_unique<CZNTrtcRowInfo>());
        rows.back()->m_nWeekDay.fill(1);
        rows.back()->m_nHour = hour;
    }
    clock->mf_SetRows(rows);
    // Turns the rows into entries of the parameter list, one set time per row, as the size check
    // confirms. Only after this does index 1 stand for the second row in the two link calls.
    clock->mf_RegisterRowValues();
    ASSERT_EQ(clock->mfC_GetParamInfo().size(), 3);
    clock->mf_SetValueLinkFlag(1, 1);
    clock->mf_SetValueLinkDevice(1, 8);
    links.mf_GetBoundWords().SetAt(quint16(clock->mfi_GetId()), clock);
    ui.passwords = {4321};
    ASSERT_EQ(write(), 1) << (messages.shown().empty() ? 0u : messages.last().stringId);
    // Closed before reading, so what the new program holds must have come through the controller.
    // The references and block pointers taken above belong to the closed program and are not used
    // from here on.
    program.mf_Close();

    CZNTProgram read = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    ASSERT_TRUE(read);
    // As the program's services do: the read blocks take their decoded values.
    TestServices reading({read.mp_Fbd.get(), read.mp_Hmi.get()});
    kal::app::MidSourceReader sourceReader;
    ScriptedCodeSize codeSize;
    sourceReader.mf_Serve(reading.services);
    // The services keep a pointer to this local object, which therefore has to live as long as the
    // document is being built.
    reading.services.mp_CodeSize = &codeSize;
    // Its data are write-protected since the write.
    controller->setWord(32, 1);
    // Reading goes in two steps: the first fetches the program over the line without a document,
    // the second builds the document from what was fetched. mp_Doc has to be set between them.
    CZNTPLCReader reader;
    ASSERT_EQ(reader.mfi_ReadFromPLC(QStringLiteral("COM1"), &ui, 3), 1);
    reader.mp_Doc = read.mp_Fbd.get();
    EXPECT_EQ(reader.mfi_BuildDocument(), 1);
    const CFBDDoc& got = *read.mp_Fbd;
    // The protection was switched on after the write, which it would have refused. The 1 can thus
    // come only from the read.
    EXPECT_EQ(got.mfr_ProgramData().mi_PLCWriteProtect.load(), 1);
    EXPECT_EQ(got.mfui_GetUserPassword(), 4321u);
    EXPECT_EQ(got.mf_GetSelection(), 2) << "GSM, from the format word";
    EXPECT_EQ(got.mfC_GetGSMInitStr(), QByteArray("AT+CMGF=1"));
    EXPECT_EQ(got.mfC_GetModemInitStr(), QByteArray("AT+CMGF=1")) << "the one command serves both";
    EXPECT_EQ(got.mfi_GetGSMDelay(), 4);
    EXPECT_EQ(got.mi_GSMModel, 0) << "a model whose command differs no longer applies";
    EXPECT_EQ(got.mb_CustomGSMStr, 1);
    EXPECT_TRUE(got.mfb_RemoteAccess());
    EXPECT_EQ(got.mC_PinCode, QByteArray("0815"));
    EXPECT_EQ(got.mb_PinInQuotes, 1);
    EXPECT_EQ(got.mb_UseDCF77, 1);
    EXPECT_EQ(got.mi_AntennaInput, 2);
    EXPECT_DOUBLE_EQ(got.md_RadioClockOffset, -1.5);
    EXPECT_EQ(got.mi_TempScale, 1);
    EXPECT_EQ(got.mi_RingNumber, 5);
    EXPECT_EQ(got.mi_DisplayLanguage, 6);
    CZNTVirtualDevice& gotLinks = *got.mfpC_GetVirtualDevice();
    EXPECT_EQ(gotLinks.mui_GetDevice(), 1u);
    EXPECT_EQ(gotLinks.mui_GetStationNo(), 3);
    CZNTBlockItem* gotDelay = got.mfpC_GetBlockItem('B', 1);
    ASSERT_TRUE(gotDelay);
    const auto gotKey = quint16(gotDelay->mfi_GetId());
    EXPECT_EQ(gotDelay->mfi_GetBitLinkSlot(), 5);
    EXPECT_TRUE(gotLinks.mf_GetBoundBits().Lookup(gotKey));
    // A bound block must not be listed among the candidates as well; the read has to sort it into
    // one table.
    EXPECT_FALSE(gotLinks.mf_GetCandidateBits().Lookup(gotKey));
    EXPECT_TRUE(gotLinks.mf_GetBoundWords().Lookup(gotKey));
    EXPECT_EQ(gotDelay->mfC_GetParamInfo().front().mi_ValueNo, valueCode);
    EXPECT_EQ(gotDelay->mfC_GetParamInfo().front().mi_LinkFlag, 1);
    EXPECT_EQ(gotDelay->mfC_GetParamInfo().front().mi_LinkDevice, 7);
    CZNTBlockItem* gotClock = got.mfpC_GetBlockItem('B', 2);
    ASSERT_TRUE(gotClock);
    EXPECT_TRUE(gotLinks.mf_GetBoundWords().Lookup(quint16(gotClock->mfi_GetId())));
    const QList<_paramInfo>& rowValues = gotClock->mfC_GetParamInfo();
    ASSERT_EQ(rowValues.size(), 3);
    // The unlinked rows count as much as the linked one: a link put on the wrong row would still
    // leave the block in the table checked above. The device number is compared just where a link
    // exists.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowValues[row].mi_LinkFlag, row == 1 ? 1 : 0);
        if (row == 1) {
            EXPECT_EQ(rowValues[row].mi_LinkDevice, 8);
        }
    }
    reader.mf_FreeMiddleCode();
    // `read` closes as it goes, after `reading` has given its documents their
    // own services back.
}

TEST(ProgramInfo, PackedPinUnpacksToItsDigits)
{
    // The PINs cover a leading zero, which would be lost if the PIN were treated as a number, an
    // odd number of digits, which leaves half a byte over, and no digits at all. BCD puts two
    // digits in a byte, so 12345678 fills four of the six.
    for (const char* pin : {"1234", "0815", "12345678", "7", ""}) {
        quint8 packed[6] = {};
        ConvertPinToBCD(QByteArray(pin), packed);
        EXPECT_EQ(UnpackPIN(packed), QByteArray(pin)) << pin;
    }
}

// Checks both directions separately: first from the icons on the sheet to the record, then from a
// fixed set of bytes back to the icons.
TEST_F(WriteTest, AnalogInputKindsTravelBetweenTheSheetAndTheRecord)
{
    CFBDDoc& fbd = *program.mp_Fbd;
    fbd.mf_SetTargetPLC(3); // a second-series program
    auto analogInput = [&fbd](unsigned number, const QByteArray& icon) {
        return kal::testfakes::PutInputSignal(fbd, number, icon);
    };
    CZNTSig* pt100 = analogInput(3, "ANALOG INPUT PT100");
    CZNTSig* thermocouple = analogInput(4, "ANALOG INPUT TC"); // left unconnected
    CZNTSig* meter = analogInput(1, "METER");
    auto* compare = kal::testfakes::AddBlock(fbd, new CZNTFuncCompare(QPoint(200, 300), 1, &fbd), 1);
    // The PT100 and the meter are wired to the compare block and the thermocouple is not. This
    // matters on the way back, where an unconnected input keeps its icon, though its kind does go
    // into the record.
    kal::testfakes::AddWire(fbd, pt100, 0, compare, 1);
    kal::testfakes::AddWire(fbd, meter, 0, compare, 2);
    fbd.mi_TempScale = 1;

    __UserProgramInfo info;
    CZNTPLCAccess::mf_MakeUserProgramInfo(info, fbd);
    // Two inputs share a byte. For input n the byte is (n - 1) / 2, and an odd n takes the low
    // nibble: I03 gives byte 1 low with kind 2, I04 gives byte 1 high with kind 1, together 0x12.
    EXPECT_EQ(info.mB_AnalogInputType[1], 0x12) << "I03 PT100 in the low nibble, I04 thermocouple in the high";
    EXPECT_EQ(info.mB_AnalogInputType[0], 0x00) << "a meter is no sensor kind";
    EXPECT_EQ(info.mB_AnalogInputType[4], 1) << "Fahrenheit";

    // Read back, the connected inputs show the configured kind again.
    for (CZNTSig* sig : {pt100, thermocouple})
        sig->mf_ChangeIconName("ANALOG INPUT DC");
    // Put back to 0 so that the 1 expected at the end must come from the last configuration byte.
    fbd.mi_TempScale = 0;
    const std::uint8_t config[5] = {0x00, 0x12, 0x00, 0x00, 0x01};
    ASSERT_EQ(meter->mfC_GetIconName(), QByteArray("METER"));
    RestoreAnalogIcons(fbd, config);
    EXPECT_EQ(pt100->mfC_GetIconName(), QByteArray("ANALOG INPUT PT100"));
    EXPECT_EQ(thermocouple->mfC_GetIconName(), QByteArray("ANALOG INPUT DC")) << "not connected: unchanged";
    EXPECT_EQ(meter->mfC_GetIconName(), QByteArray("METER")) << "kind 0 keeps a meter";
    EXPECT_EQ(fbd.mi_TempScale, 1);
}

// The main window as the record needs it: only its date format is read.
class DateFormatHost : public CZNTDocHost {
public:
    // The overrides from here on do nothing or give empty or fixed answers, apart from the date
    // format pair, which works on the format field.
    void mf_SetFrameTitle(CZNTDoc*, const QString&) override {}
    QString mfC_GetMainWindowTitle() const override { return {}; }
    void mf_SetMainWindowTitle(const QString&) override {}
    void mf_EnableMenuEntry(int, bool) override {}
    void mf_EnableSchematicClose(bool) override {}
    void mf_RedrawMenuBar() override {}
    QString mfC_AskSavePath(CZNTDoc*, const QString&, const QString&, int&) override { return {}; }
    bool mfb_WriteProgram(CZNTDoc*, const QString&) override { return false; }
    void mf_ProgramSaved(const QString&) override {}
    int mfi_GetDateFormat() const override { return format; }
    void mf_SetDateFormat(int f) override { format = f; }
    QString mfs_GetCommPort() const override { return QStringLiteral("COM1"); }
    CZNTPaletteRanges& mfr_PaletteRanges() override { return ranges; }
    ZNTPaletteBar mfe_GetVisibleBar() const override { return ZNTPaletteBar::Function; }
    void mf_DestroyVisibleButtons(ZNTPaletteBar) override {}
    void mf_ShowPalettePage(ZNTPaletteBar) override {}
    void mf_SetScroller(int, int) override {}
    void mf_SetFuncButtonBitmap(int, const QString&) override {}
    void mf_SetUserFuncButtonBitmap(int, const QString&) override {}
    void mf_AppendUserSigButton(int, quint16, const QString&) override {}
    void mf_StartMonitoring(CZNTDoc*) override {}
    void mf_StopMonitoring(CZNTDoc*) override {}
    void mf_StartSimulation(CZNTDoc*) override {}
    void mf_StopSimulation(CZNTDoc*) override {}

    int format = 1;
    // The interface hands out a reference to the ranges, so the host needs a real object that
    // lives as long as it does.
    CZNTPaletteRanges ranges;
};

// A simulated or written program shows its dates in the format the user set.
TEST_F(WriteTest, TheRecordCarriesTheDateFormatOfTheMainWindow)
{
    CFBDDoc& fbd = *program.mp_Fbd;
    TestServices services{&fbd};
    DateFormatHost host;
    services.services.mp_DocHost = &host;
    for (int format : {2, 1, 0}) {
        host.format = format;
        __UserProgramInfo info;
        // -1 is none of the three formats, so a record whose date format was not filled in cannot
        // pass.
        info.mi_DateFormat = -1;
        CZNTPLCAccess::mf_MakeUserProgramInfo(info, fbd);
        EXPECT_EQ(info.mi_DateFormat, format);
    }
}

TEST_F(WriteTest, TheRecordTakesTheProgramsNameAndSettings)
{
    CFBDDoc& fbd = *program.mp_Fbd;
    __UserProgramInfo info;
    // A program without a path takes the text of string 13160 in code page 1251. Otherwise
    // directory and extension are dropped, with a slash and a backslash both taken as separators
    // whatever the platform.
    struct NameCase {
        QString path;
        QByteArray name;
    } names[] = {
        {QString(), kal::platform::toCp1251(kal::platform::LoadString(13160))},
        {QStringLiteral("/home/op/plant/pump1.kal"), "pump1"},
        {QStringLiteral("C:\\plant\\pump1.kal"), "pump1"},
    };
    for (const NameCase& c : names) {
        fbd.SetPathName(c.path);
        CZNTPLCAccess::mf_MakeUserProgramInfo(info, fbd);
        EXPECT_EQ(info.mC_ProgramName, c.name) << c.path.toStdString();
    }
    fbd.SetPathName(QString());

    // Works on a copy of the settings and hands it back through the setter, so the document takes
    // the changed fields together.
    CZNTSummerTime eu = *fbd.mfpC_GetSummerTime();
    eu.mi_Enabled = 1;
    eu.mi_Rule = 3;
    fbd.mf_SetSummerTime(eu);
    // The first series carries the SMS validity and none of the second
    // series' settings.
    EXPECT_EQ(fbd.mfi_Series(), 0);
    fbd.mfC_GetSmsSettings().mui_ValidVal = 100;
    fbd.mb_UseDCF77 = 1;
    fbd.mi_RingNumber = 5;
    // The document now has the radio clock on and ring number 5, yet the record must show 0 in the
    // two fields checked last, because the series is 0. The SMS validity of 100 goes through.
    CZNTPLCAccess::mf_MakeUserProgramInfo(info, fbd);
    EXPECT_EQ(info.mi_SummerOn, 1);
    EXPECT_EQ(info.mi_SummerRule, 3);
    EXPECT_EQ(info.mby_SmsValidity, 100);
    EXPECT_EQ(info.mby_RadioClockOn, 0);
    EXPECT_EQ(info.mi_Option1, 0);
}

TEST(ProgramInfo, UsedMemoryIsTheLargerShare)
{
    // Each share is a whole-number percentage and the larger one counts. In the third row the
    // bytes give 499900 / 5000 = 99 and the blocks 100, so the result is 100. The last row has a
    // capacity and a limit of zero, which must yield 0 and not a division by zero.
    struct Case {
        int bytes, capacity, blocks, limit, rate;
    } cases[] = {
        {750, 1500, 10, 64, 50}, // bytes 50 % against blocks 15 %
        {10, 1500, 1, 64, 1},    // 100/64 truncates to 1, 1000/1500 to 0
        {4999, 5000, 200, 200, 100},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        __CodeInfo info;
        info.mi_CodeSize = c.bytes;
        info.mi_CodeCapacity = c.capacity;
        info.mi_BlockCount = c.blocks;
        info.mi_BlockLimit = c.limit;
        EXPECT_EQ(kal::forge::UsedMemoryRateOf(info), c.rate) << c.bytes << " " << c.blocks;
    }
}

// A special output or a link output placed without a wire yet is written
// into the program as a signal with no source; verifying straight after
// writing finds it in the controller and reports no difference.
TEST_F(WriteTest, AnUnwiredSpecialOrLinkOutputVerifiesAfterWriting)
{
    controller->setType(3);
    CFBDDoc& fbd = *program.mp_Fbd;
    fbd.mui_TargetPLC = 3;
    auto* delay = kal::testfakes::AddBlock(fbd, new CZNTFuncDelay(QPoint(200, 120), 1, &fbd), 1);
    kal::testfakes::AddWire(fbd, fbd.mfpC_GetBlockItem('I', 1), 0, delay, 0);
    const struct {
        unsigned letter, number;
        int id;
        const char* icon;
    } outputs[] = {{'N', 3, 11203, "LCD LIGHT CONTROLLER"}, {'A', 1, 11401, "ASI OUTPUT"}};
    // The outputs add up: the second pass writes and verifies a program that holds both the N and
    // the A output. The write is repeated in each pass because the controller must hold the new
    // output before the comparison.
    for (const auto& o : outputs) {
        SCOPED_TRACE(char(o.letter));
        auto* sig = new CZNTSig(QPoint(400, 100), o.icon, o.letter, o.number, 0, 1, &fbd);
        sig->mf_SetId(o.id);
        fbd.mf_AddBlockItem(o.id, sig);
        messages.clear();
        ASSERT_EQ(write(), 1) << (messages.shown().empty() ? 0u : messages.last().stringId);
        // Cleared again after the write, so the empty list expected below speaks for the verify
        // alone.
        messages.clear();
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, fbd.mfi_ControllerType());
        EXPECT_EQ(access.mfi_VerifyPLCData(&fbd, 0), 1);
        EXPECT_EQ(messages.ids(), QList<unsigned>{});
    }
}
