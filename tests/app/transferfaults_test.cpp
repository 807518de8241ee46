// Controller > Write and Controller > Read when code generation fails or one
// request of the transfer fails on the line after the others went through;
// a dedicated connection's settings coming back with a read program; the
// used memory of a program asked through either of its documents.
#include "readbackshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/funcbool.h"
#include "blocks/display/rtc.h"
#include "model/rtcrowinfo.h"
#include "common/fbdwiring.h"
#include "forge/memoryuse.h"
#include "model/fbdservices.h"
#include "model/virtualdevice.h"
#include "online/errormessages.h"

#include <QGuiApplication>

#include <algorithm>
#include <functional>

using namespace kal::app;

namespace {

using FrameMatch = std::function<bool(const QByteArray&)>;

// The requests of a transfer, by the first bytes of their payload.
FrameMatch transferFramePrefix(const char* bytes, int count)
{
    // The length is passed in because the prefixes contain zero bytes. Measured as a C string,
    // "\x20\x00\x00" would end after its first byte and match the password and stored name
    // requests as well.
    const QByteArray prefix(bytes, count);
    return [prefix](const QByteArray& payload) { return payload.startsWith(prefix); };
}
// The three read requests share the first byte 0x20, so only the bytes after it tell them apart.
// Shortening a prefix would make one request count as another.
const FrameMatch kTransferPasswordRead = transferFramePrefix("\x20\x32\x00\x02", 4);
const FrameMatch kTransferStoredNameRead = transferFramePrefix("\x20\x06\x00\x26", 4);
const FrameMatch kTransferProgramRead = transferFramePrefix("\x20\x00\x00", 3);
const FrameMatch kTransferTouchMarkClear = transferFramePrefix("\x31\x01\x60\x11\x00", 5);

// The messages a link failure can show.
QList<unsigned> transferLinkErrorIds()
{
    // Several codes can lead to the same string id, so each id is added once. The whole range from
    // 256 to 780 is asked, both ends included.
    QList<unsigned> ids;
    for (int code = 256; code <= 780; ++code)
        if (!ids.contains(mfui_CommErrorStringId(code)))
            ids << mfui_CommErrorStringId(code);
    return ids;
}

// Adds to the shell what the transfer tests compare before and after a command: the diagram's ids,
// the frames the fake controller logged, the messages shown, and what a command could leave
// behind.
class TransferFaults : public ReadBackShell {
protected:
    CZNTFuncCounter* addCounter(unsigned number)
    {
        // The same number goes to the constructor and to AddBlock, and it also spreads the
        // counters out: number 1 lies at x = 180, number 2 at x = 260.
        return kal::testfakes::AddBlock(*fbd(), new CZNTFuncCounter(QPoint(100 + 80 * number, 200), number, fbd()),
                                        number);
    }
    std::vector<int> blockIds() const
    {
        std::vector<int> ids;
        for (quint16 key : fbd()->mf_GetBlockItemsMap()->keys())
            ids.push_back(key);
        // Sorted so that comparing two lists tells whether the same blocks are there, whatever
        // order the container yields its keys in.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> wireIds() const
    {
        std::vector<int> ids;
        for (CZNTConnect* wire : fbd()->mf_GetConnectObjs())
            ids.push_back(wire->mfi_GetId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    int programWrites() const
    {
        // Counts logged frames whose first byte is 0x21. The log is cleared by writeProgram, so
        // the count covers the latest write alone; the empty check has to come before f[0] is
        // read.
        int n = 0;
        for (const QByteArray& f : controller->frames())
            n += !f.isEmpty() && f[0] == char(0x21);
        return n;
    }
    int framesWhere(const FrameMatch& match) const
    {
        int n = 0;
        for (const QByteArray& f : controller->frames())
            n += match(f);
        return n;
    }
    static bool waitCursorLeft()
    {
        // Qt returns null when no override cursor is set, which is the state expected once a
        // command has ended. A setOverrideCursor without its matching restore would still be seen
        // here.
        const QCursor* c = QGuiApplication::overrideCursor();
        return c && c->shape() == Qt::WaitCursor;
    }
    static QStringList relocationFiles()
    {
        // A folder that does not exist gives an empty list too, so the check holds whether or not
        // the command created the folder.
        return QDir(kal::platform::relDir()).entryList({"*.REL", "*.CMP", "*.rel", "*.cmp"}, QDir::Files);
    }
    bool linkErrorShown() const
    {
        // One link message among those shown is enough for true. A test that wants no other
        // message beside it has to check the number of ids itself.
        const QList<unsigned> linkIds = transferLinkErrorIds();
        for (unsigned id : messages.ids())
            if (linkIds.contains(id))
                return true;
        return false;
    }
    // Writes the program as it stands; the controller's log starts afresh.
    void writeProgram()
    {
        controller->clearLog();
        messages.clear();
        action(cmd::WriteToController)->trigger();
    }
};

} // namespace

// Works in three steps: the program writes, the same program with an untranslatable block does
// not, and without that block it writes again. The first and last step show that the block alone
// causes the failure.
TEST_F(TransferFaults, FailedCodeGenerationWritesNothingAndPutsTheDiagramBack)
{
    // A program that writes: a counter feeding a user function.
    CZNTFuncCounter* counter = addCounter(1);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(400, 200));
    kal::testfakes::AddWire(*fbd(), counter, kal::testfakes::PinOfType(counter, PIN_BIT_OUT), uf,
                            kal::testfakes::PinOfType(uf, PIN_BIT_IN));
    ui.relocation = 0;
    writeProgram();
    ASSERT_GT(programWrites(), 0) << "the program itself writes";
    // Taken after a successful write, so the comparison further down shows that the failed write
    // left the earlier program in the controller as it was.
    const QByteArray before = controller->memory(0, 0x400);

    // A Boolean block without an expression cannot be translated.
    auto* boolean = kal::testfakes::AddBlock(*fbd(), new CZNTFuncBool(QPoint(300, 400), 2, fbd()), 2);
    // The ids are taken after the Boolean block was added, since that block must still be in the
    // diagram after the failure. Taken earlier, the lists would differ by its id 2.
    const std::vector<int> blocks = blockIds();
    const std::vector<int> wires = wireIds();
    ui.relocation = 1;
    writeProgram();
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.ids(), QList<unsigned>{13220});
    EXPECT_TRUE(messages.last().text.contains("64")) << messages.last().text.toStdString();
    EXPECT_EQ(programWrites(), 0);
    EXPECT_EQ(controller->memory(0, 0x400), before);
    EXPECT_EQ(relocationFiles(), QStringList{});
    EXPECT_EQ(blockIds(), blocks) << "the user function is back in the diagram";
    EXPECT_EQ(wireIds(), wires);
    // The generating flag and the wait cursor belong to the running command, so the path that ends
    // early has to reset them just as a completed write does.
    EXPECT_FALSE(fbd()->mfb_IsGeneratingCode());
    EXPECT_FALSE(waitCursorLeft());

    // Without the block the same program writes again.
    fbd()->mf_RemoveBlockItem(boolean->mfi_GetId());
    // The block is deleted only after it has left the diagram, which would otherwise keep a
    // dangling pointer, and after its id was read for the removal.
    delete boolean;
    writeProgram();
    EXPECT_EQ(messages.ids(), QList<unsigned>{});
    EXPECT_GT(programWrites(), 0);
}

// Here the code generation succeeds and the first fault comes from the line, yet the same things
// must hold as after a failed generation: nothing written, no relocation files, the diagram whole.
TEST_F(TransferFaults, UnreadableStoredNameEndsTheWriteWithTheLinkError)
{
    CZNTFuncCounter* counter = addCounter(1);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(400, 200));
    kal::testfakes::AddWire(*fbd(), counter, kal::testfakes::PinOfType(counter, PIN_BIT_OUT), uf,
                            kal::testfakes::PinOfType(uf, PIN_BIT_IN));
    const std::vector<int> blocks = blockIds();
    const std::vector<int> wires = wireIds();
    const QByteArray before = controller->memory(0, 0x400);
    controller->failFramesWhere(kTransferStoredNameRead);
    writeProgram();
    // Shows that the faulty request really went out; otherwise the error could stem from an
    // earlier step and the test would prove nothing about the stored name.
    EXPECT_GT(framesWhere(kTransferStoredNameRead), 0);
    ASSERT_EQ(messages.ids().size(), 1);
    EXPECT_TRUE(linkErrorShown()) << messages.ids().front();
    EXPECT_EQ(programWrites(), 0);
    EXPECT_EQ(controller->memory(0, 0x400), before);
    EXPECT_EQ(relocationFiles(), QStringList{});
    EXPECT_EQ(blockIds(), blocks);
    EXPECT_EQ(wireIds(), wires);
    EXPECT_FALSE(fbd()->mfb_IsGeneratingCode());
    EXPECT_FALSE(waitCursorLeft());

    // The code is generated before the stored name is read: a program that
    // cannot be translated shows that, not the link's failure.
    kal::testfakes::AddBlock(*fbd(), new CZNTFuncBool(QPoint(300, 400), 2, fbd()), 2);
    // The fault on the stored name is still set, so this write has two reasons to fail. Getting
    // 13220 alone shows which of them is met first.
    writeProgram();
    EXPECT_EQ(messages.ids(), QList<unsigned>{13220});
    EXPECT_EQ(programWrites(), 0);
}

TEST_F(TransferFaults, ReadOutEndsAtTheRequestThatFails)
{
    addCounter(1);
    ui.relocation = 0;
    writeProgram();
    ASSERT_GT(programWrites(), 0);
    const QList<unsigned> linkIds = transferLinkErrorIds();

    // The cases stand in the order the requests go out. programRead is also true for the "program"
    // case, because a request that fails is logged as well.
    const struct {
        const char* request;
        FrameMatch match;
        bool programRead; // the program's frames went out
    } cases[] = {
        {"password", kTransferPasswordRead, false},
        {"stored name", kTransferStoredNameRead, false},
        {"program", kTransferProgramRead, true},
        {"key-change mark", kTransferTouchMarkClear, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        controller->failFramesWhere(c.match);
        controller->clearLog();
        messages.clear();
        shown.clear();
        ui.passwordAsks = 0;
        // With the document unmodified there are no changes to ask about before the program is
        // replaced, so the single message expected below is the link's.
        fbd()->SetModifiedFlag(false);
        action(cmd::ReadFromController)->trigger();
        // Lifted straight after the command, so that the fault of this case cannot reach the next
        // one or the new program made at the end of the pass.
        controller->clearFrameFaults();
        EXPECT_GT(framesWhere(c.match), 0);
        ASSERT_EQ(messages.ids().size(), 1);
        EXPECT_TRUE(linkIds.contains(messages.ids().front())) << messages.ids().front();
        EXPECT_EQ(ui.passwordAsks, 0);
        EXPECT_EQ(framesWhere(kTransferProgramRead) > 0, c.programRead);
        if (c.programRead) {
            // When the program request fails, the request that clears the mark must not follow, so
            // both sides are false. In the "key-change mark" case it was sent and both sides are
            // true.
            EXPECT_EQ(framesWhere(kTransferTouchMarkClear) > 0, std::string(c.request) == "key-change mark");
        }
        EXPECT_EQ(shown, QStringList{}) << "no choice of how to show a program that was not read";
        EXPECT_FALSE(waitCursorLeft());
        if (shell.mfb_IsProgramOpen()) {
            // The program written to the controller holds counter 1, so finding a block 1 now
            // would mean that its contents reached the diagram in spite of the error.
            EXPECT_EQ(fbd()->mfpC_GetBlockItem(1), nullptr) << "no program built from a failed read";
        }
        // The next pass calls fbd() before it reads, which needs an open program, so one is made
        // when the failed read left none.
        if (!shell.mfb_IsProgramOpen()) {
            ASSERT_TRUE(NewTestProgram(shell, 0));
        }
    }
}

// Binds one counter by its bit and another by its first value, writes, reads back, and checks both
// places that hold a binding: the block's own fields and the device's maps of bound blocks.
TEST_F(TransferFaults, DedicatedConnectionComesBackWithTheProgram)
{
    newSecondSeriesProgram();
    CZNTFuncCounter* bitSource = addCounter(1);
    CZNTFuncCounter* wordSource = addCounter(2);
    // The value link below is set on parameter 0, so the counter must have at least one parameter.
    ASSERT_FALSE(wordSource->mfC_GetParamInfo().isEmpty());
    CZNTVirtualDevice& table = *fbd()->mfpC_GetVirtualDevice();
    table.mf_SetStationNo(9);
    table.mf_SetDevice(1);
    bitSource->mf_SetBitLinkBound(1);
    bitSource->mf_SetBitLinkSlot(3);
    // The map is keyed by the block id as a 16-bit number; the lookup after the read uses the same
    // cast.
    table.mf_GetBoundBits().SetAt(quint16(bitSource->mfi_GetId()), bitSource);
    wordSource->mf_SetValueLinkFlag(0, 1);
    wordSource->mf_SetValueLinkDevice(0, 2);
    table.mf_GetBoundWords().SetAt(quint16(wordSource->mfi_GetId()), wordSource);
    ui.relocation = 0;
    writeProgram();
    ASSERT_GT(programWrites(), 0);
    ASSERT_EQ(messages.ids(), QList<unsigned>{});

    fbd()->SetModifiedFlag(false);
    action(cmd::ReadFromController)->trigger();
    ASSERT_EQ(messages.ids(), QList<unsigned>{});
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // Everything is fetched again through fbd(). The table and the two counters above belong to
    // the program as it was before the read; they may be gone, and their values would prove
    // nothing about what came back.
    CZNTVirtualDevice& read = *fbd()->mfpC_GetVirtualDevice();
    EXPECT_EQ(read.mui_GetStationNo(), 9);
    EXPECT_EQ(read.mui_GetDevice(), 1u);
    CZNTBlockItem* bit = fbd()->mfpC_GetBlockItem(1);
    CZNTBlockItem* word = fbd()->mfpC_GetBlockItem(2);
    ASSERT_TRUE(bit && word);
    EXPECT_EQ(bit->mfb_GetBitLinkBound(), 1);
    EXPECT_EQ(bit->mfi_GetBitLinkSlot(), 3);
    EXPECT_TRUE(read.mf_GetBoundBits().Lookup(quint16(bit->mfi_GetId())));
    ASSERT_FALSE(word->mfC_GetParamInfo().isEmpty());
    EXPECT_EQ(word->mfC_GetParamInfo()[0].mi_LinkFlag, 1);
    EXPECT_EQ(word->mfC_GetParamInfo()[0].mi_LinkDevice, 2);
    EXPECT_TRUE(read.mf_GetBoundWords().Lookup(quint16(word->mfi_GetId())));
}

TEST_F(TransferFaults, UsedMemoryRateStandsForTheProgram)
{
    CZNTFbdDocServices* services = shell.mfr_Services().mp_FbdDoc;
    // Without a document the rate is 0, so a caller may ask while no program is open.
    EXPECT_EQ(services->mfi_GetUsedMemoryRate(nullptr), 0);

    newSecondSeriesProgram();
    addCounter(1);
    addCounter(2);
    fbd()->mfpC_GetVirtualDevice()->mf_SetDevice(2);
    // Set to 0 first, so that the 1 expected after the call can only come from the calculation and
    // not from an earlier value.
    fbd()->mfr_ProgramData().mb_CodeFits = 0;
    const int rate = services->mfi_GetUsedMemoryRate(fbd());
    EXPECT_EQ(fbd()->mfr_ProgramData().mb_CodeFits.load(), 1) << "the calculation finds that the program fits";
    CZNTDoc* schematic = shell.mfpC_Program()->mfpC_SchematicDoc();
    // The schematic and the diagram belong to one program, so the rate, the capacity and the used
    // bytes must agree whichever document is asked.
    EXPECT_EQ(kal::forge::UsedMemoryRate(*schematic), rate);
    int capacity = 0, used = 0, fbdCapacity = 0, fbdUsed = 0;
    ASSERT_TRUE(schematic->mfb_CodeCapacity(capacity, used));
    ASSERT_TRUE(fbd()->mfb_CodeCapacity(fbdCapacity, fbdUsed));
    EXPECT_EQ(capacity, 4400);
    EXPECT_EQ(fbdCapacity, 4400);
    EXPECT_EQ(used, fbdUsed);
    EXPECT_GT(used, 0);

    // Time switches of 50 rows each fill more than the 4400 bytes that link
    // memory 2 leaves (the document takes them while no link memory is
    // reserved): the calculation asked through the schematic document finds
    // that the program no longer fits.
    fbd()->mfpC_GetVirtualDevice()->mf_SetDevice(0);
    // Numbers 1 and 2 are taken by the counters, so the switches start at 3. The loop stops once
    // the code passes 4400 bytes; the bound of 40 keeps it finite should the size not grow, and
    // the assertion after it reports that case.
    for (unsigned number = 3; number < 40 && kal::forge::CodeInfoOf(*fbd()).mi_CodeSize <= 4400; ++number) {
        auto* rtc = kal::testfakes::AddBlock(*fbd(), new CZNTFuncRTC(QPoint(100, 100 + 10 * number), number, fbd()),
                                             number);
        ZNTRtcRows rows;
        for (int i = 0; i < CZNTFuncRTC::kMaxRows; ++i)
            rows.push_back(std::make_unique<CZNTrtcRowInfo>());
        rtc->mf_SetRows(rows);
    }
    ASSERT_GT(kal::forge::CodeInfoOf(*fbd()).mi_CodeSize, 4400);
    // Link memory 2 is reserved again only now that the diagram is full, which brings back the
    // 4400-byte limit the code exceeds.
    fbd()->mfpC_GetVirtualDevice()->mf_SetDevice(2);
    EXPECT_FALSE(schematic->mfb_ProgramFits());
    // The question went through the schematic, but the result is kept in the program data reached
    // through the diagram's document.
    EXPECT_EQ(fbd()->mfr_ProgramData().mb_CodeFits.load(), 0);
}
