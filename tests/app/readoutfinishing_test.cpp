// What a program read from the controller is given once its blocks and
// wires are made: display texts show their patterns again, the LCD screens
// know their display blocks, new blocks and markers take numbers after the
// read ones, and a stored copy is taken only when every block is in it.
// Storing the copy after a write leaves the program's own file and its
// unsaved changes alone.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "blocks/analog/compare.h"
#include "blocks/arith/addition.h"
#include "blocks/display/display.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/paramdialogs.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/savereopen.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "editor/controlscreens.h"
#include "editor/fbdview.h"
#include "app/childframe.h"
#include "model/comninput.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "online/plcreader.h"
#include "online/relfileinfo.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kal::testfakes;

namespace {

constexpr int kFinBitOut = 0, kFinWordOut = 1, kFinBitIn = 2, kFinWordIn = 3;

// Block `number` on the main sheet under the object id the editor gives it
// (its number).
template <class Block>
Block* finBlock(CFBDDoc& doc, unsigned number, QPoint at = QPoint(0, 0))
{
    auto* block = new Block(at, number, &doc);
    block->mf_SetId(int(number));
    block->mf_SetWndId(0);
    doc.mf_AddBlockItem(int(number), block);
    return block;
}

class ReadOutFinishing : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        QDir(CZNTRelFileInfo().mfC_Folder()).removeRecursively();
        gridBefore = programGrid().mb_GridChecked;
        programGrid().mb_GridChecked = 0;
    }
    void TearDown() override
    {
        programGrid().mb_GridChecked = gridBefore;
        ControllerShell::TearDown();
    }
    bool write(int relocation)
    {
        QStringList notices;
        CollectedNotices collect(shell.mfr_Services(), notices);
        ui.relocation = relocation;
        ui.start = 0;
        action(kal::app::cmd::WriteToController)->trigger();
        if (notices.size() != 1)
            for (unsigned id : messages.ids())
                ADD_FAILURE() << "the write showed " << id;
        return notices.size() == 1;
    }
    // A new program of controller `type` in place of the open one, unsaved.
    bool freshProgram(int type)
    {
        CloseTestProgram(shell);
        return NewTestProgram(shell, type);
    }
    // The read command; `choice` tells whether the build-or-copy question
    // came (answered with the automatic build).
    void read(bool& choice)
    {
        for (CZNTDoc* doc : {shell.mfpC_Program()->mfpC_FbdDoc(), shell.mfpC_Program()->mfpC_SchematicDoc()})
            doc->SetModifiedFlag(false);
        auto asked = std::make_shared<bool>(false);
        WhenDialogs({{"IDD_1014", [asked](QDialog* d) {
                          *asked = true;
                          auto* automatic = Control<QRadioButton>(d, "IDC_8185");
                          kal::testfakes::Click(automatic);
                          QTest::mouseClick(Control<QPushButton>(d, "IDOK"), Qt::LeftButton);
                      }}});
        action(kal::app::cmd::ReadFromController)->trigger();
        QApplication::processEvents();
        choice = *asked;
        ASSERT_TRUE(shell.mfb_IsProgramOpen());
    }
    CZNTBlockItem* item(int id) const { return fbd()->mfpC_GetBlockItem(id); }
    template <class T>
    T* itemAs(int id) const
    {
        auto* b = dynamic_cast<T*>(item(id));
        EXPECT_TRUE(b) << "no object " << id << " of its kind";
        return b;
    }
    CFBDView* view() const { return qobject_cast<CFBDView*>(shell.mfpC_FbdFrame(0)->widget()); }
    // A free place on the main sheet, away from every block.
    QPoint freePlace() const
    {
        const DocRect f = fbd()->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect();
        for (int y = f.top + 60; y < f.bottom - 60; y += 20)
            for (int x = f.left + 150; x < f.right - 60; x += 20) {
                const DocRect around(x - 40, y - 40, x + 40, y + 40);
                bool clear = true;
                for (const auto& e : *fbd()->mf_GetBlockItemsMap())
                    if (e.value->mfi_GetWndId() == 0 && e.value->mfC_GetRect().Intersects(around))
                        clear = false;
                if (clear)
                    return {x, y};
            }
        ADD_FAILURE() << "no free place on the sheet " << f.left << "," << f.top << "," << f.right << "," << f.bottom;
        return {};
    }
    // A palette item placed by a click at a free place; the object it made.
    CZNTBlockItem* placeFromPalette(int paletteId)
    {
        QSet<int> before;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            before.insert(e.key);
        QPoint at = freePlace();
        view()->mf_DocToClient(at);
        shell.mfpC_MainFrame()->mf_OnCommand(paletteId);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (!before.contains(e.key))
                return e.value;
        return nullptr;
    }

private:
    int gridBefore = 1;
};

// Display texts are the patterns of what they show; the display blocks of
// the screens stay bound to their sources (on no sheet, no wire feeds them)
// and know their home screens, a copy shown on another screen included.
TEST_F(ReadOutFinishing, DisplaysShowTheirPatternsAndScreensKnowTheirBlocks)
{
    controller->setType(3);
    ASSERT_TRUE(freshProgram(3));
    CFBDDoc& doc = *fbd();
    auto* sum = finBlock<CZNTFuncAddition>(doc, 2, QPoint(0, 0));
    auto* value = finBlock<CZNTFuncDisplay>(doc, 3, QPoint(0, 0));
    const int valueIn = PinOfType(value, kFinWordIn);
    AddWire(doc, sum, PinOfType(sum, kFinWordOut), value, valueIn);
    value->mf_WireConnected(valueIn);
    const QByteArray valuePattern = value->mfC_GetText();
    ASSERT_TRUE(valuePattern.contains('#')) << valuePattern.constData();

    AddScreen(&doc, 20, "Никакой", QByteArray());
    AddScreen(&doc, 30, "Никакой", QByteArray());
    CZNTFuncDisplay* bound = AddScreenText(&doc, 21, 20, "x");
    const int kind = CZNTComnInput::mfi_GetDefaultIVal(sum);
    bound->mf_SetConDetailsofDP('B', 2, kind, 1);
    const QByteArray boundPattern = bound->mfC_GetText();
    AddScreenText(&doc, 22, 20, "HOME");
    AddScreenText(&doc, 23, 30, "OTHER");
    for (ZNTDispManagerRow& row : doc.mf_GetDispManagerTable().mC_Rows)
        if (row.mi_CDPNum == 30)
            row.mC_Cells[1] = ZNTDispManagerCell{1, 21, 1}; // 21 also shown on screen 30
    doc.mf_GetDispManagerTable().mi_RowCount = 2;
    doc.mf_GetDispManagerTable().mf_SetEmpty(false);
    ASSERT_TRUE(write(0));

    ASSERT_TRUE(freshProgram(3));
    bool choice = false;
    read(choice);
    ASSERT_TRUE(choice);

    auto* readValue = itemAs<CZNTFuncDisplay>(3);
    auto* readBound = itemAs<CZNTFuncDisplay>(21);
    auto* home = itemAs<CZNTFuncDisplay>(22);
    auto* other = itemAs<CZNTFuncDisplay>(23);
    auto* first = itemAs<CZNTControlDisplay>(20);
    auto* second = itemAs<CZNTControlDisplay>(30);
    ASSERT_TRUE(readValue && readBound && home && other && first && second);
    EXPECT_EQ(readValue->mfC_GetText(), valuePattern);
    EXPECT_EQ(readBound->mfi_GetWndId(), -12);
    EXPECT_EQ(readBound->mfs_GetWordInput()->mi_SourceType, int('B'));
    EXPECT_EQ(readBound->mfs_GetWordInput()->mi_SourceNo, 2);
    EXPECT_EQ(readBound->mfs_GetWordInput()->mi_Value, kind);
    EXPECT_EQ(readBound->mfC_GetText(), boundPattern);
    EXPECT_EQ(first->mi_OwnCDP, 20);
    EXPECT_EQ(second->mi_OwnCDP, 30);
    EXPECT_EQ(readBound->mfui_GetCDPNum(), 20u);
    EXPECT_EQ(home->mfui_GetCDPNum(), 20u);
    EXPECT_EQ(other->mfui_GetCDPNum(), 30u);
}

// A word input whose wire could not be made no longer names a source; one
// whose wire was made keeps it.
TEST_F(ReadOutFinishing, AWordInputWithoutItsWireForgetsItsSource)
{
    CFBDDoc& doc = *fbd();
    auto* gate = finBlock<CZNTFuncAnd>(doc, 1, QPoint(0, 0));
    auto* sum = finBlock<CZNTFuncAddition>(doc, 2, QPoint(0, 0));
    auto* lost = finBlock<CZNTFuncCompare>(doc, 3, QPoint(0, 0));
    auto* kept = finBlock<CZNTFuncCompare>(doc, 4, QPoint(0, 0));
    const int inA = PinOfType(lost, kFinWordIn);
    for (CZNTFuncCompare* c : {lost, kept}) {
        AddWire(doc, sum, PinOfType(sum, kFinWordOut), c, inA);
        c->mf_WireConnected(inA);
        ASSERT_EQ(c->mfs_GetInputA()->mi_SourceNo, 2);
    }
    ASSERT_TRUE(write(0));

    CZNTPLCReader reader;
    ASSERT_EQ(reader.mfi_ReadFromPLC("COM1", &ui, fbd()->mfi_ControllerType()), 1);
    CMidConnect* toLost = nullptr;
    for (const auto& entry : reader.mfr_GetMidWires())
        if (entry.value->mi_ToBlockId == 3)
            toLost = entry.value;
    ASSERT_TRUE(toLost);
    toLost->mi_FromBlockId = 1; // fed by a bit output now: the wire cannot be made
    toLost->mui_FromNumber = 1;
    toLost->mi_FromPin = PinOfType(gate, kFinBitOut);
    ASSERT_TRUE(freshProgram(0));
    reader.mp_Doc = fbd();
    reader.mfi_BuildDocument();

    auto* readLost = itemAs<CZNTFuncCompare>(3);
    auto* readKept = itemAs<CZNTFuncCompare>(4);
    ASSERT_TRUE(readLost && readKept);
    EXPECT_EQ(readLost->mfpC_GetPinObj(inA)->mfi_GetRawWireId(), -1);
    EXPECT_EQ(readLost->mfs_GetInputA()->mi_SourceType, 0);
    EXPECT_EQ(readLost->mfs_GetInputA()->mi_SourceNo, 0);
    EXPECT_EQ(readKept->mfs_GetInputA()->mi_SourceType, int('B'));
    EXPECT_EQ(readKept->mfs_GetInputA()->mi_SourceNo, 2);
}

// After a read, a block placed from the palette takes the number after the
// highest read one, and a marker a new id; icons follow the read values.
TEST_F(ReadOutFinishing, NewBlocksAndMarkersTakeNumbersAfterTheReadOnes)
{
    CFBDDoc& doc = *fbd();
    CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
    auto* andGate = finBlock<CZNTFuncAnd>(doc, 1, QPoint(0, 0));
    auto* orGate = finBlock<CZNTFuncOr>(doc, 2, QPoint(0, 0));
    auto* delay = finBlock<CZNTFuncDelay>(doc, 5, QPoint(0, 0));
    ZNTBlockParams params = delay->mf_GetParams();
    params.values[0] = 0;
    params.values[1] = 3; // off-delay only
    delay->mf_SetParams(params);
    CZNTBlockItem* marker = placeFromPalette(20216);
    ASSERT_TRUE(marker);
    ASSERT_EQ(marker->mfui_GetDeviceLetter(), unsigned('M'));
    AddWire(doc, i1, 0, andGate, PinOfType(andGate, kFinBitIn));
    AddWire(doc, andGate, PinOfType(andGate, kFinBitOut), orGate, PinOfType(orGate, kFinBitIn));
    AddWire(doc, marker, 0, orGate, PinOfType(orGate, kFinBitIn, 1));
    AddWire(doc, orGate, PinOfType(orGate, kFinBitOut), delay, PinOfType(delay, kFinBitIn));
    ASSERT_TRUE(write(0));

    ASSERT_TRUE(freshProgram(0));
    bool choice = false;
    read(choice);
    std::set<int> readIds;
    std::set<unsigned> readNumbers;
    int readMarkers = 0;
    CZNTFuncDelay* readDelay = nullptr;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
        readIds.insert(e.key);
        if (e.value->mfui_GetDeviceLetter() == 'B')
            readNumbers.insert(e.value->mfui_GetDeviceNo());
        readMarkers += e.value->mfui_GetDeviceLetter() == 'M';
        if (e.value->mfui_GetDeviceLetter() == 'B' && e.value->mfui_GetDeviceNo() == 5)
            readDelay = dynamic_cast<CZNTFuncDelay*>(e.value);
    }
    ASSERT_EQ(readMarkers, 1);
    ASSERT_EQ(readNumbers, (std::set<unsigned>{1, 2, 5}));
    ASSERT_TRUE(readDelay);
    EXPECT_EQ(readDelay->mfC_GetIconLogicalName(), QByteArray("OFF DELAY"));

    // Two gates placed after the read: the numbers after the highest read one.
    for (int n = 6; n <= 7; ++n) {
        CZNTBlockItem* placed = placeFromPalette(20400);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->mfi_GetId(), n);
        EXPECT_FALSE(readIds.count(placed->mfi_GetId())) << placed->mfi_GetId();
        EXPECT_FALSE(readNumbers.count(placed->mfui_GetDeviceNo())) << placed->mfui_GetDeviceNo();
        readIds.insert(placed->mfi_GetId());
        readNumbers.insert(placed->mfui_GetDeviceNo());
    }
    CZNTBlockItem* clock = placeFromPalette(20218);
    ASSERT_TRUE(clock);
    EXPECT_FALSE(readIds.count(clock->mfi_GetId())) << clock->mfi_GetId();
    int markers = 0;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        markers += e.value->mfui_GetDeviceLetter() == 'M';
    EXPECT_EQ(markers, 2);
    EXPECT_TRUE(messages.shown().empty());
}

// A stored copy in which a block of the controller's program is found under
// another object id is not the controller's program, even with the same
// blocks and wires: nothing of it changes and the build is offered. A marker
// that feeds two blocks comes back from the controller twice; the copy with
// its one marker is still taken, as is the copy of a program whose block
// numbers have gaps.
TEST_F(ReadOutFinishing, AStoredCopyIsTakenOnlyWithEveryBlockOfTheController)
{
    CFBDDoc& doc = *fbd();
    CZNTSig* i1 = PutInputSignal(doc, 1, "SWITCH");
    auto* delay = finBlock<CZNTFuncDelay>(doc, 1, QPoint(300, 200));
    ZNTBlockParams params = delay->mf_GetParams();
    params.values[0] = 5;
    delay->mf_SetParams(params);
    AddWire(doc, i1, 0, delay, PinOfType(delay, kFinBitIn));
    finBlock<CZNTFuncAnd>(doc, 2, QPoint(300, 100));
    ASSERT_TRUE(write(1));
    quint8 stamp[6];
    doc.mf_GetTimeStamp(stamp);
    const QString copy = CZNTRelFileInfo().mfC_Folder() + "/" + RelocationName(stamp);
    ASSERT_TRUE(QFile::exists(copy));

    // The copy: the AND gate B02 under object id 30, the delay's value 9.
    CloseTestProgram(shell);
    const QString program = QDir(kal::platform::baseDir()).filePath("copy.kal");
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(copy, program));
    ASSERT_TRUE(shell.OpenDocumentFile(program));
    {
        CFBDDoc& c = *fbd();
        CZNTBlockItem* moved = c.mfpC_GetBlockItem(2);
        ASSERT_TRUE(moved);
        c.mf_RemoveBlockItem(2);
        moved->mf_SetId(30);
        c.mf_AddBlockItem(30, moved);
        auto* d = dynamic_cast<CZNTFuncDelay*>(c.mfpC_GetBlockItem(1));
        ASSERT_TRUE(d);
        ZNTBlockParams p = d->mf_GetParams();
        p.values[0] = 9;
        d->mf_SetParams(p);
        c.SetModifiedFlag(true);
        ASSERT_TRUE(shell.OnFileSave());
    }
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QFile::copy(program, copy));
    QFile::remove(program);
    CZNTPLCReader reader;
    ASSERT_EQ(reader.mfi_ReadFromPLC("COM1", &ui, fbd()->mfi_ControllerType()), 1);
    reader.mp_Doc = fbd();
    EXPECT_EQ(reader.mfi_CopyMidToDoc(), 0);
    auto* kept = dynamic_cast<CZNTFuncDelay*>(fbd()->mfpC_GetBlockItem(1));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->mf_GetParams().values[0], 9);
    CloseTestProgram(shell);

    ASSERT_TRUE(freshProgram(0));
    bool choice = false;
    read(choice);
    EXPECT_TRUE(choice);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(30));
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(2));

    // One marker feeding two blocks.
    ASSERT_TRUE(freshProgram(0));
    CFBDDoc& m = *fbd();
    auto* a = finBlock<CZNTFuncAnd>(m, 1, QPoint(200, 100));
    auto* o = finBlock<CZNTFuncOr>(m, 5, QPoint(200, 200)); // B02..B04 deleted before
    a->mf_SetComment("drawn");
    CZNTBlockItem* marker = placeFromPalette(20216);
    ASSERT_TRUE(marker);
    AddWire(m, marker, 0, a, PinOfType(a, kFinBitIn));
    AddWire(m, marker, 0, o, PinOfType(o, kFinBitIn));
    ASSERT_TRUE(write(1));
    ASSERT_TRUE(freshProgram(0));
    read(choice);
    EXPECT_FALSE(choice) << "the copy was not taken";
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(1));
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(1)->mfC_GetComment(), QByteArray("drawn"));
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(5));
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(5)->mfui_GetDeviceNo(), 5u);
}

// Storing the copy after a write changes neither the program's own file nor
// its unsaved state.
TEST_F(ReadOutFinishing, TheStoredCopyLeavesTheProgramsFileAndChangesAlone)
{
    const QString path = QDir(kal::platform::baseDir()).filePath("pump.kal");
    QFile::remove(path);
    finBlock<CZNTFuncAnd>(*fbd(), 1, QPoint(200, 100));
    ASSERT_TRUE(SaveAs(shell, path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    const QDateTime written = QFileInfo(path).lastModified();

    fbd()->mfpC_GetBlockItem(1)->mf_SetComment("unsaved");
    fbd()->SetModifiedFlag(true);
    ASSERT_TRUE(write(1));
    quint8 stamp[6];
    fbd()->mf_GetTimeStamp(stamp);
    ASSERT_TRUE(QFile::exists(CZNTRelFileInfo().mfC_Folder() + "/" + RelocationName(stamp)));
    EXPECT_TRUE(fbd()->IsModified());
    EXPECT_EQ(fbd()->GetPathName(), path);
    EXPECT_EQ(shell.mfpC_Program()->mfpC_SchematicDoc()->GetPathName(), path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    QFile::remove(path);
}

} // namespace
