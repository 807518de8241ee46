// User-function blocks: pin layout, changes of pin counts with their wires,
// and programs with nested user functions saved and opened again.
#include "fakes.h"
#include "common/testrunstate.h"
#include "common/testservices.h"

#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sheetstorage.h"
#include "model/userfunc.h"
#include "model/userfuncdlg.h"
#include "platform/codepage.h"
#include "platform/compoundfile.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The properties dialog answers as the test says.
struct ScriptedProperties : CZNTUserFuncDialog {
    // The values come in by reference, so the script edits them in place; its return value stands
    // for OK (true) or Cancel (false). `answer` has to be set before the dialog is asked for,
    // since calling an empty std::function throws.
    bool mfb_EditProperties(CZNTUserFunc::Properties& values) override { return answer(values); }
    std::function<bool(CZNTUserFunc::Properties&)> answer;
};

// SetUp registers the model classes and sets the file version to 350 before a test body makes its
// documents. gtest builds a fresh fixture for each test, so scripted answers and recorded messages
// don't carry over from one test to the next.
class UserFunc : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        kal::test::recordFileVersion() = 350;
    }
    // `shown` collects the numbers of the messages put up, and `answers` supplies the replies.
    // Tests that look at a later step clear `shown` first.
    FakeMessages messages;
};

// A new program for the first controller of the second series.
CZNTProgram secondSeriesProgram()
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
    // A failed creation is passed on to the caller as an empty program, so the series is looked at
    // only when there is a document to ask.
    if (program) {
        EXPECT_EQ(program.mp_Fbd->mfi_Series(), 1);
    }
    return program;
}

// A user function on sheet `wnd` with its sub-sheet.
CZNTUserFunc* addUserFunc(CFBDDoc& doc, int wnd, int bi, int wi, int bo, int wo, QPoint at = QPoint(200, 100))
{
    const int id = doc.mfi_CreateBlockItemsId('F', 0);
    // The function's number follows from its block id: id 9900 gives number 1, 9901 gives 2. The
    // same number names the sub-sheet below, which is why tests find the sheet through
    // mfui_GetDeviceNo().
    const int number = id - 9899;
    // With the flag at 0 the pin kinds follow from the four counts, bits before words. It must be
    // cleared before the constructor runs, because the constructor builds the pins.
    doc.mb_UFKindsFromLists = 0;
    auto* uf = new CZNTUserFunc(at, number, bi, wi, bo, wo, CZNTUserFunc::mfi_IconHeightFor(bi + wi, bo + wo), &doc);
    uf->mf_SetWndId(wnd);
    doc.mfpC_NewFbdWnd(number, bi, wi, bo, wo);
    doc.mf_AddBlockItem(id, uf);
    return uf;
}

// A wire of the given thickness on pin `pin` of `uf` (an input pin is the to-end).
CZNTConnect* wireOn(CFBDDoc& doc, CZNTUserFunc* uf, int pin, int thickness)
{
    // The wire and the pin refer to each other: the wire stores the block, its number and the pin,
    // and the pin stores the wire's id. Both sides have to be set for the pin to count as wired.
    // The far end is just a fixed id, since tests look at the end on `uf`.
    auto* wire = new CZNTConnect(DocRect(), &doc);
    const int id = doc.mfi_CreateConnectObjsId();
    wire->mf_SetId(id);
    wire->mf_SetWidth(thickness);
    // Pins are numbered through the whole block, inputs first. With 3 inputs, pins 0 to 2 are
    // inputs and pin 3 is the first output.
    const bool input = pin < uf->mfi_GetInputs();
    if (input) {
        wire->mf_SetToPin('F', uf->mfui_GetDeviceNo(), pin);
        wire->mf_SetToPinId(uf->mfi_GetId());
        wire->mf_SetFromPinId(10001);
    } else {
        wire->mf_SetFromPin('F', uf->mfui_GetDeviceNo(), pin);
        wire->mf_SetFromPinId(uf->mfi_GetId());
        wire->mf_SetToPinId(11001);
    }
    doc.mf_AddConnectObj(id, wire);
    uf->mfpC_GetPinObj(pin)->mf_SetPinConnect(id);
    return wire;
}

// In these lists 1 stands for a bit pin and 0 for a word pin, in pin order.
QList<qint32> kindsOf(CZNTUserFunc* uf, bool inputs) { return inputs ? uf->mfC_GetInputKinds() : uf->mfC_GetOutputKinds(); }

} // namespace

// The side with more pins sets the icon's height at 15 per pin, with 30 as the height for one pin
// a side. Its pins sit at 8, 23, 38 and so on, while the shorter side is spread evenly over the
// same height.
TEST_F(UserFunc, PinLayout)
{
    CFBDDoc doc;
    struct Case {
        int inputs, outputs, height;
        QList<int> inY, outY;
    };
    // Worked through for 4 inputs and 2 outputs: the height is 4 * 15 = 60, the inputs step by 15
    // from 8, and the outputs sit in the middle of each half, at 15 and 45. A single pin on a
    // height of 45 lands on 22, the half rounded down, not on 23.
    const Case cases[] = {
        {1, 3, 45, {22}, {8, 23, 38}},
        {1, 1, 30, {15}, {15}},
        {3, 1, 45, {8, 23, 38}, {22}},
        {4, 2, 60, {8, 23, 38, 53}, {15, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        CZNTUserFunc uf(QPoint(100, 100), 1, c.inputs, 0, c.outputs, 0, c.height, &doc);
        EXPECT_EQ(uf.mfC_GetIconSize(), QSize(48, c.height));
        ASSERT_EQ(uf.mfi_GetNoOfPins(), c.inputs + c.outputs);
        for (int i = 0; i < c.inputs; ++i) {
            // Positions are relative to the icon: inputs lie on its left edge at x = 0, outputs on
            // its right edge at x = 48, the fixed width.
            EXPECT_EQ(uf.mfpC_GetPinObj(i)->mfC_GetPosition(), QPoint(0, c.inY[i]));
            EXPECT_EQ(uf.mfpC_GetPinObj(i)->mfi_GetPinType(), PIN_BIT_IN);
        }
        for (int i = 0; i < c.outputs; ++i)
            EXPECT_EQ(uf.mfpC_GetPinObj(c.inputs + i)->mfC_GetPosition(), QPoint(48, c.outY[i]));
    }
    // One bit and two word inputs, then one bit and one word output, give pins 0 to 4. Pin 2 is
    // therefore the second word input and pin 4 the word output.
    CZNTUserFunc words(QPoint(100, 100), 2, 1, 2, 1, 1, 45, &doc);
    EXPECT_EQ(words.mfC_GetInputKinds(), (QList<qint32>{1, 0, 0}));
    EXPECT_EQ(words.mfpC_GetPinObj(2)->mfi_GetPinType(), PIN_WORD_IN);
    EXPECT_EQ(words.mfpC_GetPinObj(4)->mfi_GetPinType(), PIN_WORD_OUT);
    // Building a function also leaves its kinds in the document's lists. Code that wants another
    // order from those lists has to fill them after a function was built, not before.
    EXPECT_EQ(doc.m_UFInputKinds, (QList<qint32>{1, 0, 0}));
}

// A wire stays when its position still exists and still has the same kind; otherwise it has to
// leave the document. Each case wires one side, changes the counts, and then checks the kinds,
// both ends of the surviving wires, the icon's height and the slots of the sub-sheet.
TEST_F(UserFunc, ChangingPinCountsKeepsOrDropsWires)
{
    struct Case {
        const char* name;
        int from[4]; // bit in, word in, bit out, word out
        int to[4];
        bool inputs;           // the side looked at
        QList<int> wired;      // pins (of the side, 0-based) with a wire of their kind
        QList<qint32> kinds;   // kinds of that side afterwards
        QList<int> keptWires;  // side positions whose wires stay
    };
    // In the first case the inputs go from 1 1 0 to 1 0 0: position 1 turns from bit to word and
    // loses its wire, while 0 and 2 keep theirs. Growing appends the new bits behind the old pins,
    // giving 1 0 1 1, so old positions don't move. When 1 1 0 0 shrinks to 1 0, position 1 changes
    // kind and only the wire at 0 survives.
    const Case cases[] = {
        {"same total, kinds move", {2, 1, 1, 0}, {1, 2, 1, 0}, true, {0, 1, 2}, {1, 0, 0}, {0, 2}},
        {"inputs grow", {1, 1, 1, 0}, {3, 1, 1, 0}, true, {0, 1}, {1, 0, 1, 1}, {0, 1}},
        {"outputs b b w w shrink", {1, 0, 2, 2}, {1, 0, 1, 1}, false, {0, 1, 2, 3}, {1, 0}, {0}},
        {"outputs w w b b shrink", {1, 0, 2, 2}, {1, 0, 1, 1}, false, {}, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFBDDoc doc;
        CZNTUserFunc* uf = addUserFunc(doc, 0, c.from[0], c.from[1], c.from[2], c.from[3]);
        // The name is wrapped because == on two const char* would compare addresses, not text.
        if (QByteArray(c.name) == "outputs w w b b shrink") {
            // Outputs built as word, word, bit, bit.
            doc.m_UFOutputKinds = {0, 0, 1, 1};
            doc.m_UFInputKinds = {1};
            // With the flag on, the pins are built from the document's lists. That is how a
            // function gets words ahead of bits, an order the four counts can't express.
            doc.mb_UFKindsFromLists = 1;
            uf->mf_RebuildPins();
            // The list is shared state on the document that pin building can write to, so the
            // wanted order is put in again directly before mf_CreatePins. The assertion below
            // confirms the block took it.
            doc.m_UFOutputKinds = {0, 0, 1, 1};
            uf->mf_CreatePins();
            // Cleared again so that the change of counts under test starts with the same setting
            // as in the other cases.
            doc.mb_UFKindsFromLists = 0;
            ASSERT_EQ(uf->mfC_GetOutputKinds(), (QList<qint32>{0, 0, 1, 1}));
        }
        // Turns a position on one side into a pin number of the block. With one input, output
        // position 0 is pin 1.
        const int base = c.inputs ? 0 : uf->mfi_GetInputs();
        std::map<int, int> wireAt;
        for (int pos : c.wired) {
            const bool bit = kindsOf(uf, c.inputs).value(pos) == 1;
            // Bit wires are 2 thick and word wires 4, so the wire matches its pin's kind. The id
            // is kept instead of the pointer because the change may delete the wire, and a pointer
            // would then dangle.
            wireAt[pos] = wireOn(doc, uf, base + pos, bit ? 2 : 4)->mfi_GetId();
        }
        uf->mf_ChangePinCounts(c.to[0], c.to[1], c.to[2], c.to[3]);
        EXPECT_EQ(kindsOf(uf, c.inputs), c.kinds);
        // Read again after the change: output pin numbers start behind the inputs, so they depend
        // on the new input count.
        const int newBase = c.inputs ? 0 : uf->mfi_GetInputs();
        for (auto [pos, id] : wireAt) {
            const bool kept = c.keptWires.contains(pos);
            EXPECT_EQ(doc.mfpC_GetConnectObj(id) != nullptr, kept) << "wire of position " << pos;
            if (kept) {
                // A kept wire has to agree with its pin in both directions: the pin still holds
                // the wire's id, and the wire holds the pin's current number.
                EXPECT_EQ(uf->mfpC_GetPinObj(newBase + pos)->mfi_GetRawWireId(), id);
                CZNTConnect* wire = doc.mfpC_GetConnectObj(id);
                EXPECT_EQ(c.inputs ? wire->mfi_GetToPinNum() : wire->mfi_GetFromPinNum(), newBase + pos);
            }
        }
        EXPECT_EQ(uf->mfC_GetIconSize().height(),
                  CZNTUserFunc::mfi_IconHeightFor(c.to[0] + c.to[1], c.to[2] + c.to[3]));
        // The sub-sheet has one slot for each pin of the block, so its slot count must follow the
        // change too.
        EXPECT_EQ(doc.mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()))->mf_GetIoRectsMap().GetCount(),
                  c.to[0] + c.to[1] + c.to[2] + c.to[3]);
    }
}

TEST_F(UserFunc, RemovingASlotWithAPlacedIconAsksFirst)
{
    CFBDDoc doc;
    // Two bit inputs and one bit output. Going down to one input removes the second slot, which is
    // pin 1 when counting from 0.
    CZNTUserFunc* uf = addUserFunc(doc, 0, 2, 0, 1, 0);
    CFBDWnd* sheet = doc.mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
    ASSERT_TRUE(sheet);
    // A real signal sits in the second input slot.
    CZNTBlockItem* slotSig = doc.mfpC_GetBlockItem(sheet->mfi_GetIoRectIdOfPin(1));
    ASSERT_TRUE(slotSig);
    // The icon name decides whether a slot counts as taken. Any real name such as this one makes
    // the change ask; "SUBFBD IO PIN" further down marks an empty slot.
    slotSig->mf_SetIconName("SWITCH");
    // Answering No has to leave the counts as they were, so the two inputs are still there after
    // the call.
    messages.answers = {kal::platform::IdNo};
    uf->mf_ChangePinCounts(1, 0, 1, 0);
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13101});
    EXPECT_EQ(uf->mfi_GetBitInputCount(), 2);
    // With the placeholder name back, the same change goes through without a question and the
    // count drops to 1.
    slotSig->mf_SetIconName("SUBFBD IO PIN");
    messages.shown.clear();
    uf->mf_ChangePinCounts(1, 0, 1, 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(uf->mfi_GetBitInputCount(), 1);
}

TEST_F(UserFunc, NestedUserFunctionsSavedAndOpenedUnchanged)
{
    CZNTProgram program = secondSeriesProgram();
    ASSERT_TRUE(program);
    CFBDDoc& fbd = *program.mp_Fbd;
    CZNTUserFunc* outer = addUserFunc(fbd, 0, 2, 1, 1, 0);
    const int outerSheet = int(outer->mfui_GetDeviceNo());
    // The inner function's block lies on the outer function's sheet, so the program has three
    // sheets: the main one, the outer one and the inner one.
    CZNTUserFunc* inner = addUserFunc(fbd, outerSheet, 1, 0, 1, 1, QPoint(150, 120));
    const int innerSheet = int(inner->mfui_GetDeviceNo());
    fbd.mfpC_GetFBDWindow(innerSheet)->mf_SetWndName("inner");
    const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);

    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(messages.shown.empty());
    CFBDDoc& back = *opened.mp_Fbd;
    EXPECT_EQ(back.mfi_GetNumFBDWnds(), 3);
    auto* outerBack = dynamic_cast<CZNTUserFunc*>(back.mfpC_GetBlockItem(outer->mfi_GetId()));
    auto* innerBack = dynamic_cast<CZNTUserFunc*>(back.mfpC_GetBlockItem(inner->mfi_GetId()));
    ASSERT_TRUE(outerBack && innerBack);
    // Block ids and sheet numbers must come back unchanged, because a nested block finds its place
    // and its own sheet by them.
    EXPECT_EQ(innerBack->mfi_GetWndId(), outerSheet);
    EXPECT_EQ(outerBack->mfC_GetInputKinds(), (QList<qint32>{1, 1, 0}));
    EXPECT_EQ(innerBack->mfC_GetOutputKinds(), (QList<qint32>{1, 0}));
    EXPECT_EQ(back.mfpC_GetFBDWindow(innerSheet)->mfC_GetWndName(), QByteArray("inner"));
    EXPECT_EQ(back.mfi_GetBlockItemCount(outerSheet), fbd.mfi_GetBlockItemCount(outerSheet));
    EXPECT_EQ(back.mfi_GetBlockItemCount(innerSheet), fbd.mfi_GetBlockItemCount(innerSheet));
    EXPECT_EQ(back.m_BlockItems.GetCount(), fbd.m_BlockItems.GetCount());
    // Writing the opened program again must give the same length, so the round trip neither adds
    // nor loses stored data.
    EXPECT_EQ(CZNTProgramFile::mfC_WriteContents(*opened.mp_Hmi).size(), saved.size());

    // Deleting the outer function takes both sub-sheets and their items.
    back.mf_RemoveBlockItem(outerBack->mfi_GetId());
    // mf_RemoveBlockItem takes the block out of the document without freeing it, so the caller
    // deletes it. Afterwards just the main sheet is left, as the inner function went along with
    // the sheet it lay on.
    delete outerBack;
    EXPECT_EQ(back.mfi_GetNumFBDWnds(), 1);
    EXPECT_EQ(back.mfi_GetBlockItemCount(innerSheet), 0);
}

// Wires a file holds without an id are dropped; one that left a sub-sheet's
// output pin signal is reported once for the program, and again for the
// next program read.
TEST_F(UserFunc, WiresStoredWithoutAnIdAreDroppedAndAnOutputPinsLossIsToldOnce)
{
    CZNTProgram program = secondSeriesProgram();
    ASSERT_TRUE(program);
    CFBDDoc& fbd = *program.mp_Fbd;
    CZNTUserFunc* uf = addUserFunc(fbd, 0, 1, 0, 2, 0);
    const int wnd = int(uf->mfui_GetDeviceNo());
    // Pin signals have ids in blocks of 30 per sheet. For sheet 1 the inputs start at 39970 + 30 +
    // 1 = 40001 and the outputs at 50001; for sheet 2 they start at 40031 and 50031.
    const int inPin = 39970 + 30 * wnd + 1, outPin = 49970 + 30 * wnd + 1;
    ASSERT_TRUE(fbd.mfpC_GetBlockItem(outPin));
    // (from id, from pin): the output pin signal's pin 1 twice, its pin 0,
    // and the input pin signal's pin 1.
    const std::vector<std::pair<int, int>> dropped{{outPin, 1}, {outPin + 1, 1}, {outPin, 0}, {inPin, 1}};
    for (const auto& [from, pin] : dropped) {
        auto* wire = new CZNTConnect(DocRect(), &fbd);
        // The map needs a usable key, so the wire is added under a real id and loses it
        // afterwards. What gets saved is then an entry whose wire says -1.
        const int key = fbd.mfi_CreateConnectObjsId();
        wire->mf_SetId(key);
        wire->mf_SetWndId(wnd);
        wire->mf_SetFromPin('B', 1, pin);
        wire->mf_SetFromPinId(from);
        wire->mf_SetToPin('B', 2, 0);
        wire->mf_SetToPinId(inPin);
        wire->mf_SetWidth(2);
        fbd.mf_AddConnectObj(key, wire);
        wire->mf_SetId(-1); // as an earlier writer left it
    }
    const QByteArray saved = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);

    // The same bytes are read twice. Two of the wires leave output pin signals, yet one message is
    // expected per reading; a "told already" mark that outlived the first program would leave the
    // second pass silent.
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        messages.shown.clear();
        CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(saved);
        ASSERT_TRUE(opened);
        // The four wires are gone from the sheet, the unreported ones as well.
        EXPECT_EQ(opened.mp_Fbd->mfi_GetConnectObjCount(wnd), 0);
        EXPECT_EQ(messages.shown, std::vector<unsigned>{61771});
    }
}

namespace {

// A function's sheet as its registration stores it.
QByteArray storeFunction(CFBDDoc& doc, int wnd)
{
    // The inner scope ends the archive and then the buffer, in reverse order of declaration,
    // before the bytes are returned.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        ar.setFormat(kal::test::programFormat());
        ar.setDocument(&doc);
        // The same call stores and loads, depending on the archive's mode; readFunction is its
        // counterpart. Format and document are set on the archive beforehand.
        CZNTSheetStorage::mfb_SerializeUserFunc(*doc.mfpC_GetFBDWindow(wnd), ar);
    }
    return bytes;
}

// A registered function's sheet: an input pin wired to a signal item.
QByteArray storedFunction(int& itemCount, const QByteArray& linkIcon = QByteArray())
{
    // Builds the function in a throwaway program, so that a test can read the bytes into a program
    // with ids of its own. `itemCount` reports how many items the sheet held, for comparison after
    // reading.
    CZNTProgram source = secondSeriesProgram();
    CFBDDoc& doc = *source.mp_Fbd;
    CZNTUserFunc* uf = addUserFunc(doc, 0, 1, 0, 1, 0);
    const int wnd = int(uf->mfui_GetDeviceNo());
    // The input pin's signal came into being together with the sub-sheet and is looked up by its
    // id, 40001 for sheet 1.
    CZNTBlockItem* inPin = doc.mfpC_GetBlockItem(39970 + 30 * wnd + 1);
    auto* item = new CZNTSig(QPoint(150, 100), "SWITCH", 'B', 0, 0, 0, &doc);
    const int id = doc.mfi_CreateBlockItemsId('B', 0);
    item->mf_SetId(id);
    // The signal's number equals its id here. A reader that gives out a new id has to renumber the
    // signal to match.
    item->mf_SetDeviceNum(unsigned(id));
    item->mf_SetWndId(wnd);
    doc.m_BlockItems.SetAt(quint16(id), item);
    auto* wire = new CZNTConnect(DocRect(), &doc);
    wire->mf_SetId(doc.mfi_CreateConnectObjsId());
    wire->mf_SetWndId(wnd);
    wire->mf_SetFromPin('I', 1, 0);
    wire->mf_SetFromPinId(inPin->mfi_GetId());
    wire->mf_SetToPin('B', unsigned(id), 0);
    wire->mf_SetToPinId(id);
    wire->mf_SetWidth(2);
    doc.m_ConnectItems.SetAt(quint16(wire->mfi_GetId()), wire);
    if (!linkIcon.isEmpty()) {
        auto* link = new CZNTSig(QPoint(150, 160), linkIcon, 'A', 1, 0, 1, &doc);
        // Link signals have the id 11400 plus their number, so link 1 gets 11401.
        link->mf_SetId(11401);
        link->mf_SetWndId(wnd);
        doc.m_BlockItems.SetAt(11401, link);
    }
    itemCount = doc.mfi_GetBlockItemCount(wnd);
    return storeFunction(doc, wnd);
}

// The sheet `wnd` must already exist, since it is dereferenced; addUserFunc makes it. A refused
// function gives false, while data that ends too early throws an ArchiveError.
bool readFunction(CFBDDoc& doc, int wnd, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    ar.setFormat(kal::test::programFormat());
    ar.setDocument(&doc);
    return CZNTSheetStorage::mfb_SerializeUserFunc(*doc.mfpC_GetFBDWindow(wnd), ar);
}

// A registered function's sheet holding one signal, as stored.
QByteArray functionHolding(const QByteArray& icon, unsigned letter, unsigned number, int kind, int id)
{
    // Number and id are set independently, so a test can store a signal whose number doesn't fit
    // its id.
    CZNTProgram source = secondSeriesProgram();
    CFBDDoc& from = *source.mp_Fbd;
    const int wnd = int(addUserFunc(from, 0, 1, 0, 1, 0)->mfui_GetDeviceNo());
    auto* sig = new CZNTSig(QPoint(150, 100), icon, letter, number, 0, kind, &from);
    sig->mf_SetId(id);
    sig->mf_SetWndId(wnd);
    from.m_BlockItems.SetAt(quint16(id), sig);
    return storeFunction(from, wnd);
}

} // namespace

// Both readings go into one program, so the ids stored in the bytes can't be used as they stand:
// the second copy would land on the first one's entries.
TEST_F(UserFunc, ARegisteredFunctionReadTwiceGetsDisjointIds)
{
    int items = 0;
    const QByteArray bytes = storedFunction(items);
    CZNTProgram program = secondSeriesProgram();
    CFBDDoc& doc = *program.mp_Fbd;
    std::vector<int> itemIds;
    for (int round = 0; round < 2; ++round) {
        CZNTUserFunc* uf = addUserFunc(doc, 0, 1, 0, 1, 0, QPoint(200, 100 + 100 * round));
        const int wnd = int(uf->mfui_GetDeviceNo());
        ASSERT_TRUE(readFunction(doc, wnd, bytes));
        // The new sheet already had pin signals of its own before the reading. The equal count
        // shows that the stored items took their place and weren't added to them.
        EXPECT_EQ(doc.mfi_GetBlockItemCount(wnd), items);
        ASSERT_EQ(doc.mfi_GetConnectObjCount(wnd), 1);
        CFBDWnd* sheet = doc.mfpC_GetFBDWindow(wnd);
        EXPECT_EQ(sheet->mfi_GetShowState(), 3);
        // The pin signal sits in its own slot of this sheet; the wire joins it
        // to the item's new id.
        const int pinId = 39970 + 30 * wnd + 1;
        // The stored pin id belongs to the sheet it was saved from and has to be moved to this
        // one: sheet 1 expects 40001, sheet 2 expects 40031.
        ASSERT_TRUE(doc.mfpC_GetBlockItem(pinId));
        EXPECT_TRUE(sheet->mfpC_GetIoRectById(pinId));
        CZNTConnect* wire = nullptr;
        // Reading gives the wire a new id, so it is found by its sheet. The asserted count of 1
        // guarantees that the search finds it before it is used.
        for (const auto& e : doc.m_ConnectItems)
            if (e.value->mfi_GetWndId() == wnd)
                wire = e.value;
        EXPECT_EQ(wire->mfi_GetFromId(), pinId);
        CZNTBlockItem* item = doc.mfpC_GetBlockItem(wire->mfi_GetToId());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->mfi_GetWndId(), wnd);
        // Number and id were equal when stored and must be equal again under the new id.
        EXPECT_EQ(int(item->mfui_GetDeviceNo()), item->mfi_GetId());
        itemIds.push_back(item->mfi_GetId());
    }
    EXPECT_NE(itemIds[0], itemIds[1]);
}

// A damaged function file's output signal whose number takes its id past the
// block map's keys: the function is refused, and the program's own signal
// under the id's lower 16 bits stays (it was replaced, and lost).
TEST_F(UserFunc, ASignalNumberPastTheBlockIdsRefusesTheFunction)
{
    const unsigned number = 0x10000 + 1; // 11000 + number is 11001 in 16 bits
    // The stored id 12345 is harmless in itself; the refusal has to come from the number, from
    // which reading derives the signal's id.
    const QByteArray bytes = functionHolding("OUTPUT S", 'O', number, 0, 12345);
    CZNTProgram program = secondSeriesProgram();
    CFBDDoc& doc = *program.mp_Fbd;
    CZNTBlockItem* own = doc.mfpC_GetBlockItem(11001);
    ASSERT_TRUE(own);
    const int wnd = int(addUserFunc(doc, 0, 1, 0, 1, 0)->mfui_GetDeviceNo());
    EXPECT_FALSE(readFunction(doc, wnd, bytes));
    // Comparing pointers also catches a signal replaced by another under the same id, which a mere
    // lookup would miss.
    EXPECT_EQ(doc.mfpC_GetBlockItem(11001), own);
    EXPECT_EQ(doc.mfi_GetBlockItemCount(wnd), 0);
}

TEST_F(UserFunc, AFunctionWhoseIdsRunOutLeavesNothingBehind)
{
    int items = 0;
    const QByteArray bytes = storedFunction(items);
    // Controller 0 belongs to the first series, where the 64 signals below use up the block ids.
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 0);
    CFBDDoc& doc = *program.mp_Fbd;
    // Every first-series block id is taken.
    for (int id = 1; id <= 64; ++id) {
        auto* b = new CZNTSig(QPoint(300, 300), "SWITCH", 'B', unsigned(id), 0, 0, &doc);
        b->mf_SetId(id);
        doc.m_BlockItems.SetAt(quint16(id), b);
    }
    // The counter stands just past the last id, as it would after handing out 1 to 64 in turn.
    doc.mfr_ProgramData().mi_NextBlockId = 65;
    // The function itself can still be added, because its id comes from a separate range that
    // starts above the block ids.
    CZNTUserFunc* uf = addUserFunc(doc, 0, 1, 0, 1, 0);
    const int wnd = int(uf->mfui_GetDeviceNo());
    // The new sheet's own items are left out of the count, since a refused reading empties that
    // sheet as well.
    const int blocks = doc.m_BlockItems.GetCount() - doc.mfi_GetBlockItemCount(wnd);
    const int wires = doc.m_ConnectItems.GetCount();
    messages.shown.clear();
    EXPECT_FALSE(readFunction(doc, wnd, bytes));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13078});
    EXPECT_EQ(doc.mfi_GetBlockItemCount(wnd), 0);
    EXPECT_EQ(doc.m_BlockItems.GetCount(), blocks);
    EXPECT_EQ(doc.m_ConnectItems.GetCount(), wires);
    // The reading mark on the document must be cleared on the failing path too, or it would still
    // be set for whatever the document does next.
    EXPECT_EQ(doc.mb_UserFuncRead, 0);

    // A damaged function is refused the same way.
    EXPECT_THROW(readFunction(doc, wnd, bytes.left(bytes.size() / 2)), kal::platform::ArchiveError);
    // The sheet was already empty after the first refusal, so this shows that items read before
    // the data broke off were removed despite the exception.
    EXPECT_EQ(doc.mfi_GetBlockItemCount(wnd), 0);
}

// The limit applies to bits and words of one side together. A refused OK shows the message for
// that side, keeps the dialog from finishing and puts the focus in the side's bit count.
TEST_F(UserFunc, PropertiesDialogAllowsThirtyPinsASide)
{
    struct Case {
        int bitIn, wordIn, bitOut, wordOut;
        unsigned message; // 0: accepted
        const char* focus;
    };
    // 30 + 1 inputs and 25 + 6 outputs both make 31 and are refused; 29 + 1 and 1 + 29 make
    // exactly 30 and pass. Thirty is also the number of pin signal ids a sheet has per side.
    const Case cases[] = {
        {30, 1, 1, 0, 61461, "IDC_8433"},
        {29, 1, 1, 0, 0, nullptr},
        {1, 0, 25, 6, 61462, "IDC_8436"},
        {1, 0, 1, 29, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitIn * 100 + c.bitOut);
        messages.shown.clear();
        CZNTUserFuncDlg dialog(CZNTUserFunc::Properties{});
        dialog.show();
        dialog.findChild<QSpinBox*>("IDC_8433")->setValue(c.bitIn);
        dialog.findChild<QSpinBox*>("IDC_8443")->setValue(c.wordIn);
        dialog.findChild<QSpinBox*>("IDC_8436")->setValue(c.bitOut);
        dialog.findChild<QSpinBox*>("IDC_8445")->setValue(c.wordOut);
        dialog.findChild<QLineEdit*>("IDC_8025")->setText(QStringLiteral("Насос"));
        dialog.accept();
        if (c.message) {
            EXPECT_EQ(messages.shown, std::vector<unsigned>{c.message});
            // Rejected is also the result of a dialog that hasn't finished, so this says that
            // accept() stopped at the check.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus));
            continue;
        }
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const CZNTUserFunc::Properties p = dialog.mfC_GetProperties();
        EXPECT_EQ(p.bitInputs + p.wordInputs, c.bitIn + c.wordIn);
        // The edit box holds Unicode, while the properties hold code page 1251 with one byte per
        // letter, so the five letters come back as five bytes.
        EXPECT_EQ(p.comment, kal::platform::toCp1251(QStringLiteral("Насос")));
    }
}

// A comment longer than the box takes (read from a file) is shown whole and
// comes back unchanged from OK; typing stops at 256 characters.
TEST_F(UserFunc, ALongStoredCommentComesBackWholeFromTheDialog)
{
    CZNTUserFunc::Properties start;
    start.comment = QByteArray(300, 'c');
    CZNTUserFuncDlg dialog(start);
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>("IDC_8025");
    // QLineEdit cuts text set from code to its maximum length. A fixed limit of 256 would lose 44
    // of the 300 characters as soon as the dialog was filled.
    EXPECT_EQ(edit->text().size(), 300);
    dialog.accept();
    EXPECT_EQ(dialog.mfC_GetProperties().comment, start.comment);

    CZNTUserFuncDlg typed(CZNTUserFunc::Properties{});
    typed.show();
    // Key clicks go through the box's input handling one character at a time, unlike setText. Of
    // the 300 typed, the first 256 are taken.
    QTest::keyClicks(typed.findChild<QLineEdit*>("IDC_8025"), QString(300, QLatin1Char('t')));
    typed.accept();
    EXPECT_EQ(typed.mfC_GetProperties().comment, QByteArray(256, 't'));
}

TEST_F(UserFunc, DoubleClickChangesCountsThroughTheDialogAndOpensTheSubSheet)
{
    CFBDDoc doc;
    CZNTUserFunc* uf = addUserFunc(doc, 0, 1, 0, 1, 0);
    ScriptedProperties dialog;
    TestServices program({&doc});
    // The dialog is declared before the services that point to it, so it outlives them.
    program.services.mp_UserFuncDialog = &dialog;
    dialog.answer = [](CZNTUserFunc::Properties& p) {
        p.bitInputs = 3;
        p.wordOutputs = 1;
        p.comment = "Mixer";
        return true;
    };
    uf->OnLButtonDblClk(0);
    EXPECT_EQ(uf->mfi_GetBitInputCount(), 3);
    EXPECT_EQ(uf->mfi_GetWordOutputCount(), 1);
    EXPECT_EQ(uf->mfC_GetComment(), QByteArray("Mixer"));
    EXPECT_EQ(uf->mi_DlgBitInputs, 3);
    EXPECT_TRUE(doc.IsModified());

    // A cancelled dialog changes nothing of the block, but the sheet opens
    // and the document is marked all the same.
    doc.SetModifiedFlag(false);
    // The script changes the value and then cancels. The block must still have 3 inputs, so the
    // edited values may be applied only after a true answer.
    dialog.answer = [](CZNTUserFunc::Properties& p) {
        p.bitInputs = 5;
        return false;
    };
    uf->OnLButtonDblClk(0);
    EXPECT_EQ(uf->mfi_GetBitInputCount(), 3);
    EXPECT_TRUE(doc.IsModified());

    // While a program runs no dialog opens, but the document is marked.
    doc.SetModifiedFlag(false);
    bool asked = false;
    // The assignment records the call and also gives the true result, so a dialog opened by
    // mistake would show up in `asked`.
    dialog.answer = [&asked](CZNTUserFunc::Properties&) { return asked = true; };
    TestRunState run({&doc});
    run.mf_SetSimulating(true);
    uf->OnLButtonDblClk(0);
    // Simulation is switched off before the checks, so the run state doesn't last beyond the
    // double click.
    run.mf_SetSimulating(false);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(doc.IsModified());
}

// The relocation copy is the whole program, the function's sheet included;
// the block map beside it holds the blocks only.
TEST_F(UserFunc, ARelocationCopyHoldsTheSubSheetsAndItsBlockMapLeavesThemOut)
{
    QTemporaryDir dir;
    CZNTProgram program = secondSeriesProgram();
    CZNTUserFunc* uf = addUserFunc(*program.mp_Fbd, 0, 2, 0, 1, 0);
    CFBDWnd* sheet = program.mp_Fbd->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
    ASSERT_TRUE(sheet);
    // The name serves as a marker that can be searched for in the written bytes.
    sheet->mf_SetWndName("INNER SHEET");
    const QByteArray whole = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    program.mp_Hmi->SetPathName(QStringLiteral("/somewhere/own.kal"));
    // A path and a set modified flag make the side effects visible: saving the copy must leave the
    // document's own path alone, yet the flag is expected to be cleared.
    program.mp_Hmi->SetModifiedFlag(true);
    const QString path = dir.filePath(QStringLiteral("copy.kal"));
    const QString map = dir.filePath(QStringLiteral("copy.CMP"));
    ASSERT_TRUE(program.mp_Hmi->mf_SaveCopyAsFile(path));
    ASSERT_TRUE(program.mp_Hmi->mf_SaveBlockMap(map));
    EXPECT_EQ(program.mp_Hmi->GetPathName(), QStringLiteral("/somewhere/own.kal"));
    EXPECT_FALSE(program.mp_Hmi->IsModified());
    // The block map mode is state on the document, so it has to be back at 0 once the map is
    // written.
    EXPECT_EQ(program.mp_Hmi->mb_BlockMapMode, 0);
    kal::platform::CompoundFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.stream(QStringLiteral("Contents")), whole);
    kal::platform::CompoundFile blocks;
    ASSERT_TRUE(blocks.Open(map));
    EXPECT_FALSE(blocks.stream(QStringLiteral("Contents")).contains("INNER SHEET"));
    // The function still owns its sheet.
    EXPECT_EQ(program.mp_Fbd->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo())), sheet);
}

TEST_F(UserFunc, AStoredFunctionWithASpecialOutputTheProgramHasIsNotInserted)
{
    // A stored function holding the LCD light controller.
    const QByteArray bytes = functionHolding("LCD LIGHT CONTROLLER", 'N', 3, 1, 11203);
    // A fresh buffer and archive are made per call, because reading uses up the stream. The result
    // is true when a conflict was found, the reverse of readFunction's meaning of success.
    auto check = [&bytes](CFBDDoc& doc) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
        ar.setFormat(kal::test::programFormat());
        ar.setDocument(&doc);
        return CZNTSheetStorage::mfb_CheckInsertConflicts(*doc.mfpC_GetFBDWindow(0), ar);
    };
    CZNTProgram target = secondSeriesProgram();
    CFBDDoc& doc = *target.mp_Fbd;
    const int blocks = doc.m_BlockItems.GetCount();
    // Without such a signal in the program there is no conflict and no message; once the program
    // has its own under id 11203, the same bytes are turned down.
    EXPECT_FALSE(check(doc));
    EXPECT_TRUE(messages.shown.empty());
    auto* own = new CZNTSig(QPoint(300, 100), "LCD LIGHT CONTROLLER", 'N', 3, 0, 1, &doc);
    own->mf_SetId(11203);
    doc.m_BlockItems.SetAt(11203, own);
    EXPECT_TRUE(check(doc));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{61708});
    // The one extra block is the signal added above. The check reads the stored function without
    // leaving its items or a sheet in the program.
    EXPECT_EQ(doc.m_BlockItems.GetCount(), blocks + 1);
    EXPECT_EQ(doc.mfi_GetNumFBDWnds(), 1);
}

TEST_F(UserFunc, LinkSignalsOfAStoredFunctionTakeTheNextFreeLinkNumbers)
{
    int items = 0;
    const QByteArray bytes = storedFunction(items, "ASI OUTPUT");
    CZNTProgram program = secondSeriesProgram();
    CFBDDoc& doc = *program.mp_Fbd;
    // The stored link has number 1. The first reading finds 1 free and gets id 11401; the second
    // finds it taken and moves on to number 2 with id 11402.
    for (int round = 1; round <= 2; ++round) {
        CZNTUserFunc* uf = addUserFunc(doc, 0, 1, 0, 1, 0, QPoint(200, 100 * round));
        ASSERT_TRUE(readFunction(doc, int(uf->mfui_GetDeviceNo()), bytes));
        CZNTBlockItem* link = doc.mfpC_GetBlockItem(11400 + round);
        ASSERT_TRUE(link);
        EXPECT_EQ(int(link->mfui_GetDeviceNo()), round);
        EXPECT_EQ(link->mfi_GetWndId(), int(uf->mfui_GetDeviceNo()));
    }
}
