// Pasting stored sheet contents into a program: fresh ids, fresh comment
// ids, and what the controller type cannot take left out with its wires.
#include "kinds/typecodes.h"
#include "fakes.h"

#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sheetstorage.h"
#include "model/userfunc.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <set>

namespace {

// A function block of the second series only, as far as pasting cares.
class SecondSeriesBlock : public CZNTBlockItem {
    // Needed, with the registration in SetUp, so that an archive can write the block and make it
    // again when the sheet is pasted.
    KAL_DECLARE_SERIAL(SecondSeriesBlock)
public:
    SecondSeriesBlock() = default;
    SecondSeriesBlock(QPoint at, CZNTDoc* doc) : CZNTBlockItem(at, 30, QByteArray("ADDITION"), 30, doc) {}
    unsigned IsA() const override { return TypeCode::Addition; }
};
KAL_IMPLEMENT_SERIAL(SecondSeriesBlock, CZNTBlockItem, 0)

// The program copied from, of the controller type the paste goes to.
struct Source {
    explicit Source(int type) { doc.mf_SetTargetPLC(unsigned(type)); }
    CFBDDoc doc;
    // Null until the test creates sheet 0; storedSheet dereferences it, so that must come first.
    CFBDWnd* sheet = nullptr;
};

// Puts a signal into the document under the id it also carries itself. Map key and item id must
// agree, as addWire takes the id from the item. The number sets the height too: number 7 lies at y
// 420.
CZNTSig* addSignal(CFBDDoc& doc, int wnd, unsigned letter, unsigned number, int id, QByteArray icon = "SWITCH")
{
    auto* sig = new CZNTSig(QPoint(100, 60 * int(number)), icon, letter, number, 0, 0, &doc);
    sig->mf_SetId(id);
    sig->mf_SetWndId(wnd);
    doc.m_BlockItems.SetAt(quint16(id), sig);
    return sig;
}

// Joins pin 0 of both items under a fresh wire id. Each end is stored twice, by letter and number
// and by item id, so both items need these before the call.
CZNTConnect* addWire(CFBDDoc& doc, int wnd, CZNTBlockItem* from, CZNTBlockItem* to)
{
    auto* wire = new CZNTConnect(DocRect(), &doc);
    const int id = doc.mfi_CreateConnectObjsId();
    wire->mf_SetId(id);
    wire->mf_SetWndId(wnd);
    wire->mf_SetFromPin(from->mfui_GetDeviceLetter(), from->mfui_GetDeviceNo(), 0);
    wire->mf_SetFromPinId(from->mfi_GetId());
    wire->mf_SetToPin(to->mfui_GetDeviceLetter(), to->mfui_GetDeviceNo(), 0);
    wire->mf_SetToPinId(to->mfi_GetId());
    wire->mf_SetWidth(2);
    doc.m_ConnectItems.SetAt(quint16(id), wire);
    return wire;
}

// The stored form of the main sheet of `source`.
QByteArray storedSheet(Source& source)
{
    // paste sets up its archive with the same format, since the bytes can be read only in the
    // layout they were written in.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
    ar.setFormat(kal::test::programFormat());
    ar.setDocument(&source.doc);
    CZNTSheetStorage::mf_Serialize(*source.sheet, ar);
    return bytes;
}

// Loads the bytes into sheet 0 of the document, which must exist. mb_Pasting is raised for just
// this load and marks it as a paste rather than the opening of a file.
void paste(CFBDDoc& doc, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
    ar.setFormat(kal::test::programFormat());
    ar.setDocument(&doc);
    doc.mb_Pasting = 1;
    // Set to 1 on every call, so a second paste into the same document starts from the same state
    // as the first, whatever the first left in them.
    doc.mb_PasteIdsLeft = doc.mb_PasteMsgShown = doc.mb_PasteRejectMsg = 1;
    CFBDWnd* sheet = doc.mfpC_GetFBDWindow(0);
    CZNTSheetStorage::mf_Serialize(*sheet, ar);
    doc.mb_Pasting = 0;
}

// Each test starts with type 3 and file version 350 and may switch type with useType. The picture
// painter is a static hook of CZNTDoc, so it is saved and put back; otherwise the stub would stay
// in force for later tests in the same process.
class Paste : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        kal::platform::registerClass(KAL_CLASS(SecondSeriesBlock));
        useType(3);
        // Every icon the pasted signals name has a built-in picture.
        savedPainter = CZNTDoc::ms_SystemIconPainter;
        CZNTDoc::ms_SystemIconPainter = [](QPainter*, const QByteArray&, int, int, QPoint, QSize) { return true; };
    }
    void TearDown() override { CZNTDoc::ms_SystemIconPainter = savedPainter; }
    // Call it before making a Source or calling target(), which take the type at creation;
    // documents already made are not changed.
    void useType(int controllerType)
    {
        type = controllerType;
        kal::test::recordFileVersion() = 350;
    }
    CZNTProgram target()
    {
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, type);
        program.mp_Fbd->mb_RegisterDevices = 0;
        return program;
    }
    int type = 3;
    FakeMessages messages;
    decltype(CZNTDoc::ms_SystemIconPainter) savedPainter;
};

} // namespace

TEST_F(Paste, ContentsPastedTwiceGetDisjointIds)
{
    Source source(type);
    source.sheet = source.doc.mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    CZNTSig* a = addSignal(source.doc, 0, 'B', 1, 1);
    CZNTSig* b = addSignal(source.doc, 0, 'B', 2, 2);
    addWire(source.doc, 0, a, b);
    const QByteArray bytes = storedSheet(source);

    CZNTProgram program = target();
    CFBDDoc& doc = *program.mp_Fbd;
    std::vector<std::set<int>> blockIds, wireIds;
    for (int round = 0; round < 2; ++round) {
        // Ids present before the paste are set aside, so that what remains afterwards is what this
        // round added: two blocks and one wire.
        std::set<int> before;
        for (const auto& e : doc.m_BlockItems)
            before.insert(e.key);
        std::set<int> beforeWires;
        for (const auto& e : doc.m_ConnectItems)
            beforeWires.insert(e.key);
        paste(doc, bytes);
        std::set<int> added, addedWires;
        for (const auto& e : doc.m_BlockItems)
            if (!before.count(e.key))
                added.insert(e.key);
        for (const auto& e : doc.m_ConnectItems)
            if (!beforeWires.count(e.key))
                addedWires.insert(e.key);
        ASSERT_EQ(added.size(), 2u);
        ASSERT_EQ(addedWires.size(), 1u);
        // The wire joins the two items of its own paste.
        CZNTConnect* wire = doc.mfpC_GetConnectObj(*addedWires.begin());
        EXPECT_TRUE(added.count(wire->mfi_GetFromId()));
        EXPECT_TRUE(added.count(wire->mfi_GetToId()));
        for (int id : added) {
            // A plain block's number equals its id, so renumbering has to change both together.
            EXPECT_EQ(int(doc.mfpC_GetBlockItem(id)->mfui_GetDeviceNo()), id);
            EXPECT_EQ(doc.mfpC_GetBlockItem(id)->mfi_GetWndId(), 0);
        }
        blockIds.push_back(added);
        wireIds.push_back(addedWires);
    }
    for (int id : blockIds[0])
        EXPECT_FALSE(blockIds[1].count(id));
    EXPECT_NE(*wireIds[0].begin(), *wireIds[1].begin());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Paste, APastedCommentGetsTheNextId)
{
    Source source(type);
    source.sheet = source.doc.mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    auto* note = new CZNTComment(DocRect(10, 10, 90, 40), &source.doc);
    note->mf_SetId(3);
    note->mf_SetWndId(0);
    source.sheet->mf_AddComment(3, note);
    const QByteArray bytes = storedSheet(source);

    CZNTProgram program = target();
    CFBDDoc& doc = *program.mp_Fbd;
    doc.mi_CommentListId = 8; // the last comment had id 7
    paste(doc, bytes);
    CFBDWnd* main = doc.mfpC_GetFBDWindow(0);
    ASSERT_EQ(main->mf_GetCommentMap().GetCount(), 1);
    // The counter stood at 8, so the comment stored as 3 becomes 8, and the next new one must lie
    // beyond it.
    EXPECT_TRUE(main->mfpC_GetComment(8));
    EXPECT_EQ(main->mfpC_GetComment(8)->mfi_GetWndId(), 0);
    EXPECT_GT(doc.mfi_CreateCommentListId(), 8);
}

// Each case stores a refused item with id 1, a plain signal with id 2 and a wire between them.
// After pasting, only the signal may arrive, with one message: blocks grow by one and wires by
// none.
TEST_F(Paste, WhatTheControllerCannotTakeIsLeftOutWithItsWires)
{
    struct Case {
        const char* name;
        int type;
        unsigned letter;
        bool secondSeriesBlock;
        bool linkInputsUsed;
        unsigned message;
    };
    const Case cases[] = {
        {"series-2 function on a series-1 controller", 1, 'B', true, false, 61709},
        {"link input with all four in use", 3, 'E', false, true, 33059},
        {"special output twice", 3, 'N', false, false, 61708},
        {"link input on a small series-1 controller", 0, 'E', false, false, 33054},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useType(c.type);
        Source source(type);
        source.sheet = source.doc.mfpC_NewFbdWnd(0, 0, 0, 0, 0);
        CZNTBlockItem* odd;
        if (c.secondSeriesBlock) {
            odd = new SecondSeriesBlock(QPoint(200, 100), &source.doc);
            odd->mf_SetId(1);
            odd->mf_SetDeviceInfo('B', 1);
            odd->mf_SetWndId(0);
            source.doc.m_BlockItems.SetAt(1, odd);
        } else {
            odd = addSignal(source.doc, 0, c.letter, 2, 1, c.letter == 'N' ? "LCD LIGHT CONTROLLER" : "LINK");
        }
        CZNTSig* plain = addSignal(source.doc, 0, 'B', 7, 2);
        addWire(source.doc, 0, plain, odd);
        const QByteArray bytes = storedSheet(source);

        CZNTProgram program = target();
        CFBDDoc& doc = *program.mp_Fbd;
        // Fills the target beforehand so that the pasted item finds no free device: link inputs 1
        // to 4 take ids 10201 to 10204.
        if (c.linkInputsUsed)
            for (unsigned n = 1; n <= 4; ++n)
                addSignal(doc, 0, 'E', n, 10200 + int(n), "LINK");
        if (c.letter == 'N')
            addSignal(doc, 0, 'N', 2, 11202, "LCD LIGHT CONTROLLER");
        // Counted after the fill, since those signals and whatever a new program already holds
        // must not count as pasted.
        const int blocks = doc.m_BlockItems.GetCount();
        const int wires = doc.m_ConnectItems.GetCount();
        // The cases share one recorder, so messages of the previous case have to go first.
        messages.shown.clear();
        paste(doc, bytes);
        EXPECT_EQ(messages.shown, std::vector<unsigned>{c.message});
        EXPECT_EQ(doc.m_BlockItems.GetCount(), blocks + 1);
        EXPECT_EQ(doc.m_ConnectItems.GetCount(), wires);
    }
}

TEST_F(Paste, APastedUserFunctionGetsAFreshIdAndSubSheet)
{
    Source source(type);
    source.sheet = source.doc.mfpC_NewFbdWnd(0, 0, 0, 0, 0);
    const int sourceId = source.doc.mfi_CreateBlockItemsId('F', 0);
    // Function ids and numbers differ by a fixed 9899: id 9900 is function 1. The number is also
    // the window number of the function's sub-sheet, which is why both the function and the new
    // sheet below get it.
    const int sourceNumber = sourceId - 9899;
    source.doc.mb_UFKindsFromLists = 0;
    auto* uf = new CZNTUserFunc(QPoint(200, 100), sourceNumber, 1, 0, 1, 0, 30, &source.doc);
    source.doc.mfpC_NewFbdWnd(sourceNumber, 1, 0, 1, 0);
    source.doc.m_BlockItems.SetAt(quint16(sourceId), uf);
    const QByteArray bytes = storedSheet(source);

    CZNTProgram program = target();
    CFBDDoc& doc = *program.mp_Fbd;
    std::vector<int> numbers;
    for (int round = 0; round < 2; ++round) {
        // Emptied so that the single entry found below belongs to this round and not to the
        // previous one.
        doc.m_PastedUserFuncs.RemoveAll();
        paste(doc, bytes);
        ASSERT_EQ(doc.m_PastedUserFuncs.GetCount(), 1);
        auto* pasted = static_cast<CZNTUserFunc*>(doc.m_PastedUserFuncs.begin()->value);
        EXPECT_EQ(pasted->mfi_GetPastedFromId(), sourceId);
        EXPECT_EQ(int(pasted->mfui_GetDeviceNo()), pasted->mfi_GetId() - 9899);
        EXPECT_EQ(doc.mfpC_GetBlockItem(pasted->mfi_GetId()), pasted);
        CFBDWnd* sheet = doc.mfpC_GetFBDWindow(int(pasted->mfui_GetDeviceNo()));
        ASSERT_TRUE(sheet);
        // The function was made with 1, 0, 1, 0, so its new sub-sheet must come with two slots and
        // two items.
        EXPECT_EQ(sheet->mf_GetIoRectsMap().GetCount(), 2);
        EXPECT_EQ(doc.mfi_GetBlockItemCount(int(pasted->mfui_GetDeviceNo())), 2);
        numbers.push_back(int(pasted->mfui_GetDeviceNo()));
    }
    // Equal numbers would mean that both pasted functions share one sub-sheet.
    EXPECT_NE(numbers[0], numbers[1]);
}
