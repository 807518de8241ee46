// The FBD document: wire ids, block lookups by device, vacant signals, the
// link-device table and program settings.
#include "appstate/commandids.h"
#include "common/recordbytes.h"
#include "kinds/typecodes.h"
#include "fakes.h"
#include "common/missingservices.h"
#include "model/blockitem.h"

#include "appstate/zntapp.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdservices.h"
#include "platform/strings.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sig.h"
#include "model/virtualdevice.h"

#include <QBuffer>
#include <algorithm>
#include "common/testrunstate.h"
#include "common/testservices.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Stores a wire with an empty rectangle under an id the caller chooses. It leaves the document's
// id counter alone, so tests that pass their own ids must set or recalculate mi_NextConnectId
// themselves.
CZNTConnect* bareWire(CFBDDoc& doc, int id)
{
    auto* wire = new CZNTConnect(DocRect(), &doc);
    wire->mf_SetId(id);
    doc.mf_AddConnectObj(id, wire);
    return wire;
}

// A block, then the document's link-device table that refers back to it.
QByteArray blockAndLinkTable(CFBDDoc& doc, CZNTBlockItem* block)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
    ar.setFormat(kal::test::programFormat());
    // The block goes first and through the same archive, because an archive writes an object in
    // full once and refers back to it by number afterwards. The table's entries then come out as
    // short back-references.
    ar.WriteObject(block);
    doc.mfpC_GetVirtualDevice()->Serialize(ar);
    return bytes;
}

// Registers the model's classes before each test, so an archive can create objects from the class
// names it reads. The messages member installs itself as the message service, so a message the
// document shows is recorded there and answered without a dialog.
class FbdDoc : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelClasses(); }
    FakeMessages messages;
};

} // namespace

TEST_F(FbdDoc, WireIdsRunOutAt999AndThenReuseGaps)
{
    CFBDDoc doc;
    // Fills the ids from 0 up to the last one allowed. The count of 999 shows that the last is
    // 998, and the next request returns -1 and shows message 13079 with 999 as its argument.
    for (int i = 0; i <= CFBDDoc::kLastWireId; ++i)
        bareWire(doc, doc.mfi_CreateConnectObjsId());
    EXPECT_EQ(doc.m_ConnectItems.GetCount(), 999);
    EXPECT_EQ(doc.mfi_CreateConnectObjsId(), -1);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13079});
    EXPECT_EQ(messages.lastArgs, QStringList{QStringLiteral("999")});

    // The wire is deleted while its id still leads to it; removing the id only takes the entry out
    // of the map and frees nothing.
    delete doc.mfpC_GetConnectObj(5);
    doc.mf_RemoveConnectObj(5);
    EXPECT_EQ(doc.mfi_CreateConnectObjsId(), 5);
    // Searching for gaps, a refused wire gives nothing back.
    doc.mf_DecreamentConnectObjsId();
    // The counter stays at 999 after the id 5 was handed out from a gap. Were it lowered here, it
    // would point at an id that a stored wire still uses.
    EXPECT_EQ(doc.mfi_GetNextConnectId(), 999);
}

TEST_F(FbdDoc, RenumberingClosesGaps)
{
    CFBDDoc doc;
    for (int id : {0, 2, 5})
        bareWire(doc, id);
    // The wires were stored under chosen ids, so the counter is set by hand to one above the
    // highest, 5 + 1.
    doc.mi_NextConnectId = 6;
    doc.mfpC_GetConnectObj(5)->mf_SetParentWireId(2);
    doc.mfpC_GetConnectObj(2)->mf_AddSubWire(5);
    // Ids 0, 2 and 5 become 0, 1 and 2. The map key, the id inside the wire and the links between
    // wires have to move together, or a parent would point to the wrong wire.
    doc.mf_RenumberConnectObjs();
    EXPECT_EQ(doc.m_ConnectItems.keys().size(), 3u);
    for (int id : {0, 1, 2}) {
        ASSERT_TRUE(doc.mfpC_GetConnectObj(id));
        EXPECT_EQ(doc.mfpC_GetConnectObj(id)->mfi_GetId(), id);
    }
    EXPECT_EQ(doc.mfi_GetNextConnectId(), 3);
    // Wire 2 is the former wire 5. Its parent was 2 and is now 1, so the link followed the
    // renumbering.
    EXPECT_EQ(doc.mfpC_GetConnectObj(2)->mfi_GetParentWireId(), 1);
    EXPECT_EQ(doc.mb_ChangingIds, 0);
}

TEST_F(FbdDoc, NextWireIdAfterLoadingIsAboveTheHighest)
{
    CFBDDoc doc;
    // The highest id stands in the middle, so a calculation that looked only at the last wire
    // would give 18 instead of 41.
    for (int id : {3, 40, 17})
        bareWire(doc, id);
    doc.mf_CalcConObjsIdAfterSerialize();
    EXPECT_EQ(doc.mfi_CreateConnectObjsId(), 41);
}

// The same letter and number may exist on several sheets, so the lookup by device also needs the
// current sheet. Input 3 is stored here once on the main sheet and once on sheet 2, under
// different ids.
TEST_F(FbdDoc, DeviceLookupFollowsTheCurrentSheet)
{
    CFBDDoc doc;
    auto* main = new CZNTSig(QPoint(0, 0), "VACANT WHITE", 'I', 3, 0, 0, &doc);
    main->mf_SetId(10003);
    doc.mf_AddBlockItem(10003, main);
    auto* sub = new CZNTSig(QPoint(0, 0), "SUBFBD IO PIN", 'I', 3, 0, 0, &doc);
    sub->mf_SetId(40033);
    sub->mf_SetWndId(2);
    doc.mf_AddBlockItem(40033, sub);
    auto* block = new CodedBlock(TypeCode::Delay, 7, &doc);
    doc.mf_AddBlockItem(7, block);

    EXPECT_EQ(doc.mfpC_GetBlockItem('I', 3), main);
    // Changing the current sheet changes the answer for 'I' 3 although no item has moved. Block 7
    // is still found while sheet 2 is current, although it was given no sheet.
    doc.mf_SetWndId(2);
    EXPECT_EQ(doc.mfpC_GetBlockItem('I', 3), sub);
    EXPECT_EQ(doc.mfpC_GetBlockItem('B', 7), block);
    EXPECT_EQ(doc.mfpC_GetBlockItem('B', 8), nullptr);
    // A number above 65535 cannot be a key of the item map, whose keys have 16 bits, and has to
    // find nothing.
    EXPECT_EQ(doc.mfpC_GetBlockItem(70000), nullptr);
}

TEST_F(FbdDoc, VacantSignalsOfMainSheetAndSubSheetSlots)
{
    CFBDDoc doc;
    // Registration is switched on so that the empty link table at the end of the test means
    // something; with it off, the table would be empty in any case.
    doc.mb_RegisterDevices = 1;
    // One entry for each pin of the sub-sheet, where pin n uses entry n - 1. The cases show that 1
    // gives a bit pin and 0 a word pin: input 1 is a bit, input 2 and output 1 are words.
    doc.m_UFInputKinds = {1, 0};
    doc.m_UFOutputKinds = {0};
    struct Case {
        unsigned letter;
        unsigned number;
        int wnd;
        QByteArray icon;
        unsigned sigLetter;
        int output;
        int word;
    };
    // On the main sheet, window 0, the icon is the same for every letter here. On sheet 1 it
    // depends on the kind lists above. The output column is 1 for 'P' and 'O' and 0 for 'I' and
    // 'J'.
    const Case cases[] = {
        {'I', 1, 0, "VACANT WHITE", 'I', 0, 0},
        {'J', 2, 0, "VACANT WHITE", 'J', 0, 0},
        {'P', 1, 0, "VACANT WHITE", 'P', 1, 0},
        {'O', 4, 0, "VACANT WHITE", 'O', 1, 0},
        {'I', 1, 1, "SUBFBD IO PIN", 'I', 0, 0},
        {'I', 2, 1, "SUBFBD WORD IO PIN", 'I', 0, 1},
        {'O', 1, 1, "SUBFBD WORD IO PIN", 'O', 1, 1},
    };
    int id = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon.constData());
        auto* slot = new CZNTFbdIoRect(c.letter, c.number, DocRect(10, 50, 34, 74), &doc);
        slot->mf_SetWndId(c.wnd);
        // The signal takes over its slot's id, so every slot needs one of its own; an id already
        // held by another item would yield no signal at all.
        slot->mf_SetId(++id);
        CZNTSig* sig = doc.mfpC_CreateVacantSignal(slot);
        EXPECT_EQ(sig->mfC_GetIconName(), c.icon);
        EXPECT_EQ(sig->mfui_GetDeviceLetter(), c.sigLetter);
        EXPECT_EQ(sig->mfi_GetKind(), c.output);
        EXPECT_EQ(sig->mfb_GetDeviceType(), c.word);
        EXPECT_EQ(sig->mfi_GetId(), id);
        EXPECT_EQ(sig->mfi_GetWndId(), c.wnd);
        EXPECT_EQ(doc.mfpC_GetBlockItem(id), sig);
        // The signal does not need its slot any longer: it stays in the document under the shared
        // id, while the slot belongs to the test.
        delete slot;
    }
    // Vacant signals never enter the link-device table.
    CZNTVirtualDevice* table = doc.mfpC_GetVirtualDevice();
    EXPECT_TRUE(table->mf_GetCandidateBits().IsEmpty());
}

TEST_F(FbdDoc, ASlotWhoseIdIsTakenGetsNoVacantSignalAndNothingIsLost)
{
    // A slot that a damaged file put on an id another item holds: the item
    // stays, and the signal made for the slot is freed (the sanitizer build
    // reports it otherwise), not handed out.
    CFBDDoc doc;
    auto* held = new CZNTSig(QPoint(10, 50), "INPUT", 'I', 1, 0, 0, &doc);
    held->mf_SetId(20001);
    ASSERT_TRUE(doc.mf_AddBlockItem(20001, held));
    auto* slot = new CZNTFbdIoRect('I', 1, DocRect(10, 50, 34, 74), &doc);
    slot->mf_SetId(20001);
    // The held item keeps the id, so the result is null and callers have to check it. The slot's
    // icon flag stays off as well, since no vacant item stands on it.
    EXPECT_EQ(doc.mfpC_CreateVacantSignal(slot), nullptr);
    EXPECT_EQ(doc.mfpC_GetBlockItem(20001), held);
    EXPECT_EQ(doc.m_BlockItems.GetCount(), 1);
    EXPECT_FALSE(slot->mfb_IsIconPresent());
    delete slot;
}

// Runs four kinds through registration. The timer enters as a candidate for both bits and words,
// and its parameter also makes it a bound word; the gain is a candidate word; the bound gate goes
// into the bound bits only; the display enters none of the maps.
TEST_F(FbdDoc, BlocksRegisterInTheLinkDeviceTableByTheirKind)
{
    CFBDDoc doc;
    doc.mb_RegisterDevices = 1;
    auto* timer = new CodedBlock(TypeCode::Delay, 1, &doc);
    timer->mfC_GetParamInfo().append(_paramInfo{1, "T", 1, 12});
    auto* gain = new CodedBlock(TypeCode::Gain, 2, &doc);
    auto* andGate = new CodedBlock(TypeCode::And, 3, &doc);
    andGate->mf_SetBitLinkBound(1);
    andGate->mf_SetBitLinkSlot(99);
    auto* display = new CodedBlock(TypeCode::Display, 4, &doc);
    for (CZNTBlockItem* b : {static_cast<CZNTBlockItem*>(timer), static_cast<CZNTBlockItem*>(gain),
                             static_cast<CZNTBlockItem*>(andGate), static_cast<CZNTBlockItem*>(display)})
        doc.mf_AddBlockItem(b->mfi_GetId(), b);
    CZNTVirtualDevice* table = doc.mfpC_GetVirtualDevice();
    EXPECT_EQ(table->mf_GetCandidateBits().keys(), (std::vector<quint16>{1}));
    EXPECT_EQ(table->mf_GetBoundBits().keys(), (std::vector<quint16>{3}));
    // keys() follows the map's own order, not the order of adding or of the ids: block 2 comes
    // before block 1 here.
    EXPECT_EQ(table->mf_GetCandidateWords().keys(), (std::vector<quint16>{2, 1}));
    EXPECT_EQ(table->mf_GetBoundWords().keys(), (std::vector<quint16>{1}));

    // Print lists: point 99 exists with setting 2, not with setting 1.
    table->mf_SetDevice(2);
    // The sort calls build the print lists for the setting in force at that moment, so
    // mf_SetDevice has to come before them, and the lists must be sorted again after each change
    // of setting.
    table->mf_SortBitDevices();
    table->mf_SortWordDevices();
    ASSERT_EQ(table->mfC_GetBitPrintList().size(), 1);
    EXPECT_EQ(table->mfC_GetBitPrintList().front().second, 99);
    ASSERT_EQ(table->mfC_GetWordPrintList().size(), 1);
    EXPECT_EQ(table->mfC_GetWordPrintList().front().second, 12);
    // The memory figure depends on the setting and the lists: 600 with one bit and one word
    // listed, 0 once setting 0 has left both lists empty.
    EXPECT_EQ(table->mfi_GetLinkProgMemory(), 600);
    table->mf_SetDevice(1);
    table->mf_SortBitDevices();
    EXPECT_TRUE(table->mfC_GetBitPrintList().isEmpty());
    table->mf_SetDevice(0);
    table->mf_SortWordDevices();
    EXPECT_TRUE(table->mfC_GetWordPrintList().isEmpty());
    EXPECT_EQ(table->mfi_GetLinkProgMemory(), 0);

    // Removal takes the block out of every map, unless removing in bulk.
    doc.mf_RemoveBlockItem(1);
    EXPECT_FALSE(table->mf_GetCandidateWords().Contains(1));
    EXPECT_FALSE(table->mf_GetBoundWords().Contains(1));
    // In a bulk removal the document leaves the link table alone, so key 3 is still in the bound
    // bits after its block has left the item map. Clear the flag afterwards, as it affects every
    // later removal.
    doc.mb_BulkRemove = 1;
    doc.mf_RemoveBlockItem(3);
    EXPECT_TRUE(table->mf_GetBoundBits().Contains(3));
    doc.mb_BulkRemove = 0;
    // Removing an item hands it back to the caller. The timer and the gate are therefore freed
    // here, while the gain and the display stay with the document.
    delete timer;
    delete andGate;
}

TEST_F(FbdDoc, TwoBlocksOnOneLinkPointListOnlyTheFirst)
{
    CFBDDoc doc;
    doc.mb_RegisterDevices = 1;
    CZNTVirtualDevice* table = doc.mfpC_GetVirtualDevice();
    for (int id : {1, 2}) {
        auto* block = new CodedBlock(TypeCode::And, id, &doc);
        block->mf_SetBitLinkBound(1);
        block->mf_SetBitLinkSlot(4);
        doc.mf_AddBlockItem(id, block);
    }
    table->mf_SetDevice(1);
    table->mf_SortBitDevices();
    ASSERT_EQ(table->mfC_GetBitPrintList().size(), 1);
    // The first means the first that the bound map yields, not the block with the lower id. The
    // print list takes that one for point 4 and skips the other.
    EXPECT_EQ(table->mfC_GetBitPrintList().front().first, table->mf_GetBoundBits().begin()->value);
}

TEST_F(FbdDoc, TheLinkTableRecordRefersBackToBlocks)
{
    CFBDDoc doc;
    doc.mb_RegisterDevices = 1;
    auto* block = new CodedBlock(TypeCode::And, 9, &doc);
    doc.mf_AddBlockItem(9, block);
    doc.mfpC_GetVirtualDevice()->mf_SetDevice(2);
    doc.mfpC_GetVirtualDevice()->mf_SetStationNo(5);
    const QByteArray bytes = blockAndLinkTable(doc, block);
    // The table's part has a fixed length here: 8 bytes for setting and station, 6 for the map
    // with one entry (count, key, object), and 2 for the zero count of each of the three empty
    // maps, 20 in all.
    const int tableAt = bytes.size() - (8 + 2 + 2 + 2 + 2 + 2 + 2);
    // Setting, station, then four maps: one back-reference (key 9, object 2).
    EXPECT_EQ(bytes.mid(tableAt), QByteArray("\x02\0\0\0\x05\0\0\0" "\x01\0\x09\0\x02\0" "\0\0" "\0\0" "\0\0", 8 + 6 + 6));
}

// A damaged file's table may refer back to a block the reader read and has
// given up since: the entry is compared with the document's blocks before
// anything of it is read (under the sanitizers, reading its class was a read
// of freed memory), and the file is refused.
TEST_F(FbdDoc, TheLinkTableRefusesABlockTheReaderHasGivenUp)
{
    CFBDDoc doc;
    doc.mb_RegisterDevices = 1;
    auto* sig = new CZNTSig(QPoint(40, 40), "INPUT S", 'I', 9, 0, 0, &doc);
    sig->mf_SetId(9);
    ASSERT_TRUE(doc.mf_AddBlockItem(9, sig));
    // The entry is put into the map by hand, so the written table is sure to hold a reference to
    // this signal under key 9.
    doc.mfpC_GetVirtualDevice()->mf_GetCandidateBits().SetAt(9, sig);
    QByteArray bytes = blockAndLinkTable(doc, sig);
    // A second, empty document does the reading, so a block that the table refers to can be known
    // to it only if the reader has added it.
    CFBDDoc reading;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    ar.setFormat(kal::test::programFormat());
    ar.setDocument(&reading);
    // The archive still counts the deleted object under its number, so the reference in the table
    // resolves to a pointer that is no longer valid. Only a comparison of addresses with the
    // document's own blocks can be made with it.
    delete ar.ReadObject(); // read, then given up: the table's entry refers back to it
    EXPECT_THROW(reading.mfpC_GetVirtualDevice()->Serialize(ar), kal::platform::ArchiveError);
    // The refused entry must not stay behind in the table, where later code would use its pointer.
    EXPECT_FALSE(reading.mfpC_GetVirtualDevice()->mf_GetCandidateBits().Contains(9));
}

// Modem and GSM settings share one current delay and one current init string, so the setter called
// last decides. Delays 4 and then 9 leave 9, and a modem delay of 2 set after that replaces it.
// The delay and the string do not affect each other.
TEST_F(FbdDoc, ModemAndGsmSettersKeepTheLastCommand)
{
    CFBDDoc doc;
    doc.mf_SetModemDelay(4);
    doc.mf_SetGSMDelay(9);
    EXPECT_EQ(doc.mi_CurDelay, 9);
    doc.mf_SetGSMInitStr("AT+G");
    doc.mf_SetModemInitStr("ATZ");
    EXPECT_EQ(doc.mC_CurInitStr, QByteArray("ATZ"));
    doc.mf_SetModemDelay(2);
    EXPECT_EQ(doc.mi_CurDelay, 2);
}

TEST_F(FbdDoc, SlotCountsOfEveryControllerType)
{
    // One row for each controller type from 0 to 9, in the order inputs, outputs, extra inputs,
    // extra outputs as mf_CalculateIO fills them. Type 4, for example, has 8, 6, 4 and 0.
    const int expected[10][4] = {{4, 2, 0, 0}, {6, 4, 0, 0}, {12, 8, 0, 0}, {8, 6, 0, 0}, {8, 6, 4, 0},
                                 {8, 6, 0, 4}, {15, 9, 0, 0}, {15, 9, 4, 0}, {15, 9, 0, 4}, {6, 4, 0, 0}};
    for (int type = -1; type <= 10; ++type) {
        // Starting from 9 shows whether all four values are written. For the types -1 and 10,
        // outside the table, each has to be set to 0; values left alone would add up to 36.
        int in = 9, out = 9, ei = 9, eo = 9;
        CFBDDoc::mf_CalculateIO(type, in, out, ei, eo);
        if (type < 0 || type > 9) {
            EXPECT_EQ(in + out + ei + eo, 0);
            continue;
        }
        EXPECT_EQ(in, expected[type][0]);
        EXPECT_EQ(out, expected[type][1]);
        EXPECT_EQ(ei, expected[type][2]);
        EXPECT_EQ(eo, expected[type][3]);
    }
}

namespace {

// Plays the controller and the dialogs for the document's commands. Results come from the public
// fields, calls are counted, and the password and colour questions are answered at once with fixed
// values.
class FakeFbdServices : public CZNTFbdDocServices {
public:
    bool mfb_ConnectPhoneLine() override { return lineUp; }
    // Returns the running count, so the first write answers 1 and the result is not 0 for any
    // write.
    int mfi_WriteToPLC(CFBDDoc*) override { return ++writes; }
    int mfi_VerifyPLCData(CFBDDoc*) override { return verifyResult; }
    int mfi_GetUsedMemoryRate(CFBDDoc*) override { return rate; }
    void mf_ShowUsedMemory(CFBDDoc*) override { ++memoryShown; }
    void mf_SetMemoryPaneText(const QString& text) override { pane = text; }
    bool mfb_AskPassword(int, unsigned& password, int& protection) override
    {
        password = 4321;
        protection = 1;
        return true;
    }
    bool mfb_AskWireColors(unsigned& on, unsigned& off, unsigned& edit) override
    {
        on = 1;
        off = 2;
        edit = 3;
        return true;
    }
    void mf_RunWizard(CFBDDoc*) override { ++wizards; }
    void mf_OpenSubFbdWnd(CFBDDoc*, CFBDWnd* sheet) override { opened.push_back(sheet->mfi_GetWndId()); }
    std::vector<int> opened;

    bool lineUp = true;
    int writes = 0, verifyResult = 1, rate = 42, memoryShown = 0, wizards = 0;
    QString pane;
};

} // namespace

TEST_F(FbdDoc, CommandsGoThroughTheControllerServices)
{
    FakeFbdServices services;
    CFBDDoc doc;
    // The services are found through the program that the document belongs to, so this
    // registration has to be in place before the first command runs.
    TestServices program({&doc});
    program.services.mp_FbdDoc = &services;
    services.lineUp = false;
    // Without a line the command ends before the write, so the count stays at 0. The same call
    // goes through once the line is up.
    doc.mf_WritetoPLC();
    EXPECT_EQ(services.writes, 0);
    services.lineUp = true;
    doc.mf_WritetoPLC();
    EXPECT_EQ(services.writes, 1);

    // A verify result of 1 brings up message 13181, and 0 shows nothing, so the list keeps its
    // single entry after the second call.
    doc.mf_VerifyPLCData();
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13181});
    services.verifyResult = 0;
    doc.mf_VerifyPLCData();
    EXPECT_EQ(messages.shown.size(), 1u);

    doc.mf_DisplayUsedMemory();
    EXPECT_EQ(services.pane, QStringLiteral("42") + kal::platform::LoadString(57672));
    // A negative rate means there is no figure to show, and the pane's text is left as it was,
    // here empty.
    services.rate = -1;
    services.pane.clear();
    doc.mf_DisplayUsedMemory();
    EXPECT_TRUE(services.pane.isEmpty());

    // The copy protection exists on the second series only.
    doc.mf_SetTargetPLC(0);
    doc.mf_SetPassword();
    EXPECT_EQ(doc.mfui_GetUserPassword(), 4321u);
    // The dialog answered 1 for the protection, yet target 0 keeps it at 0 and takes only the
    // password. With target 3 the same answer is stored.
    EXPECT_EQ(doc.mf_GetUserCopyToMemProt(), 0);
    EXPECT_TRUE(doc.IsModified());
    doc.mf_SetTargetPLC(3);
    doc.mf_SetPassword();
    EXPECT_EQ(doc.mf_GetUserCopyToMemProt(), 1);

    auto* top = bareWire(doc, 0);
    auto* branch = bareWire(doc, 1);
    branch->mf_SetParentWireId(0);
    branch->mf_SetColor(77);
    // The new edit colour goes to wires without a parent. The top wire takes 3, while the branch,
    // which has wire 0 as its parent, keeps its own 77.
    doc.OnChangeWireClrInfo();
    unsigned on = 0, off = 0, edit = 0;
    doc.mf_GetWireClrInfo(on, off, edit);
    // Joins the three colours into one number to check them together: 1 + 2 * 10 + 3 * 100 = 321.
    // A swapped pair would give another sum.
    EXPECT_EQ(on + off * 10 + edit * 100, 321u);
    EXPECT_EQ(top->mfC_GetColor(), 3u);
    EXPECT_EQ(branch->mfC_GetColor(), 77u);

    // The wizard runs only from the main sheet and in edit mode.
    doc.mi_ActiveWndId = 2;
    doc.OnOpenWizard();
    EXPECT_EQ(services.wizards, 0);
    doc.mi_ActiveWndId = 0;
    doc.OnOpenWizard();
    EXPECT_EQ(services.wizards, 1);
    TestRunState run({&doc});
    // Monitoring locks the command that writes to the controller, but the memory display stays
    // available because it changes nothing there.
    run.mf_SetMonitoring(true);
    EXPECT_FALSE(doc.mfb_IsCommandEnabled(kal::app::cmd::WriteToController));
    EXPECT_TRUE(doc.mfb_IsCommandEnabled(kal::app::cmd::OptUsedMemory));
}

TEST_F(FbdDoc, MaximizedSheetsAndTheLowestFrame)
{
    CFBDDoc doc;
    CFBDWnd* main = doc.mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    CFBDWnd* sub = doc.mfpC_NewFbdWnd(3, 1, 0, 1, 0);
    // The lowest sheet frame counts, not the window's place; on equal
    // bottoms the later sheet wins.
    main->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 100, 900));
    sub->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 100, 300));
    main->mf_SetFramePlacement(DocRect(0, 0, 100, 300));
    sub->mf_SetFramePlacement(DocRect(0, 0, 100, 600));
    doc.mf_GetMaxViewID();
    EXPECT_EQ(doc.mi_LowestWndId, 0);
    sub->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 100, 900));
    doc.mf_GetMaxViewID();
    EXPECT_EQ(doc.mi_LowestWndId, doc.m_FbdWnds.keys().back());
    EXPECT_FALSE(doc.mfb_FindMaximizedWnd());
    // Show state 0 is what the search looks for. Finding one such sheet also puts the others into
    // that state, so the call changes the main sheet and is not a mere query.
    sub->mf_SetShowState(0);
    EXPECT_TRUE(doc.mfb_FindMaximizedWnd());
    EXPECT_EQ(main->mfi_GetShowState(), 0);
    // A sheet without a view cannot be shown.
    doc.mf_OpenFbdWnd(3);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13300});
    // No sheet 9 exists, so the call does nothing and shows no message, unlike sheet 3, which
    // exists but has no view.
    doc.mf_OpenFbdWnd(9);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(FbdDoc, SubSheetsGetTheirFramesAfterReadingAndPasting)
{
    FakeFbdServices services;
    CFBDDoc doc;
    TestServices program({&doc});
    program.services.mp_FbdDoc = &services;
    doc.mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    doc.mfpC_NewFbdWnd(4, 1, 0, 1, 0);
    doc.mfpC_NewFbdWnd(7, 1, 0, 1, 0);
    // The flag is global to the application, and mf_CreateFramesAfterSer has to clear it; left
    // set, it would carry over into the tests that follow.
    theApp().mb_OpeningFile = 1;
    doc.mf_CreateFramesAfterSer();
    // Sorted because the order in which the sheets are visited is not part of what is tested.
    // Sheet 0 is missing from the list, as only sub-sheets are opened after reading.
    std::sort(services.opened.begin(), services.opened.end());
    EXPECT_EQ(services.opened, (std::vector<int>{4, 7}));
    EXPECT_EQ(theApp().mb_OpeningFile.load(), 0);
    // Sheets that have no view yet are the pasted ones (all here but none shown).
    services.opened.clear();
    doc.mf_CreateFramesAfterPaste();
    EXPECT_EQ(services.opened.size(), 3u);
    EXPECT_EQ(doc.mb_Pasting, 0);
}

TEST_F(FbdDoc, ABlockThatDoesNotFitIsRefusedWithOneMessage)
{
    CFBDDoc doc;
    doc.mb_RegisterDevices = 1;
    // Declared before the program that points to it, so the program's registration is destroyed
    // first and does not outlast the service.
    ScriptedCodeSize codeSize;
    TestServices program({&doc});
    program.services.mp_CodeSize = &codeSize;
    codeSize.fits = [](CZNTDoc&) { return false; };
    auto* first = new CodedBlock(TypeCode::And, 1, &doc);
    auto* second = new CodedBlock(TypeCode::And, 2, &doc);
    EXPECT_FALSE(doc.mf_AddBlockItem(1, first));
    EXPECT_FALSE(doc.mf_AddBlockItem(2, second));
    codeSize.fits = [](CZNTDoc&) { return true; };
    // Two blocks were refused, but the first refusal used up the message. It stays silent until
    // mb_MemFullMsg is set again, so adding many blocks at once does not bring up a message for
    // each.
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13335});
    EXPECT_EQ(doc.mfpC_GetBlockItem(1), nullptr);
    // A refused block must be in neither the item map nor the link table, since its owner may
    // delete it at any time.
    EXPECT_FALSE(doc.mfpC_GetVirtualDevice()->mf_GetCandidateBits().Contains(1));
    // Armed again, the message shows again; fitting blocks stay.
    doc.mb_MemFullMsg = 1;
    EXPECT_TRUE(doc.mf_AddBlockItem(1, first));
    EXPECT_EQ(doc.mfpC_GetBlockItem(1), first);
    // A refused block still belongs to the caller. The first one was accepted in the end and is
    // now the document's.
    delete second;
}

TEST_F(FbdDoc, AnIdTakenByAnotherItemRefusesTheNewcomer)
{
    CFBDDoc fbd;
    fbd.mb_RegisterDevices = 1;
    CHMIDoc hmi;
    // Both kinds of document must keep the same rule, so the check runs on each through the base
    // class.
    for (CZNTDoc* doc : std::initializer_list<CZNTDoc*>{&fbd, &hmi}) {
        SCOPED_TRACE(doc->IsA());
        auto* held = new CodedBlock(TypeCode::And, 5, doc);
        // The document does not take over an item it refuses, so the newcomer is held by a
        // unique_ptr and freed at the end of the round.
        auto newcomer = std::make_unique<CodedBlock>(TypeCode::Or, 5, doc);
        ASSERT_TRUE(doc->mf_AddBlockItem(5, held));
        EXPECT_FALSE(doc->mf_AddBlockItem(5, newcomer.get()));
        EXPECT_EQ(doc->mfpC_GetBlockItem(5), held) << "the stored item stays in the program";
        EXPECT_TRUE(doc->mf_AddBlockItem(5, held)) << "the same item again is no clash";
    }
    // The link table must agree with the item map: the refused newcomer must not have replaced the
    // stored block's entry under key 5.
    EXPECT_EQ(fbd.mfpC_GetVirtualDevice()->mf_GetCandidateBits().Lookup(5), fbd.mfpC_GetBlockItem(5));
}

TEST_F(FbdDoc, ACommandWhoseServiceIsNotInstalledSaysSo)
{
    CFBDDoc doc;
    TestServices program({&doc}); // a program's document with no code generator
    // This block is not added to the document, which is why the test deletes it at the end.
    auto* block = new CZNTBlockItem(QPoint(100, 100), 36, 36, &doc);
    const struct {
        const char* service;
        std::function<void()> command;
    } cases[] = {
        {"FBD document services", [&] { doc.mf_WritetoPLC(); }},
        {"FBD document services", [&] { doc.mf_SetPassword(); }},
        {"FBD document services", [&] { doc.OnChangeWireClrInfo(); }},
        {"block dialogs", [&] { block->OnLButtonDblClk(0); }},
        {"code size calculation", [&] { EXPECT_TRUE(doc.mfb_ProgramFits()); }},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the names apart, so the comparison also shows that a
        // command reports its service exactly once.
        MissingServiceRecorder recorder;
        c.command();
        EXPECT_EQ(recorder.missing, std::vector<std::string>{c.service});
    }
    // None of the commands may mark the document as changed when the service it needs did not
    // answer.
    EXPECT_FALSE(doc.IsModified());
    delete block;
}
