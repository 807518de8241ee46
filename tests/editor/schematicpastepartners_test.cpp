// A paste into the schematic checks each signal and block against the FBD
// program's item of the same number, takes a block from the FBD window without
// its word inputs' references, and stops when block or key ids run out.
#include "hmishell.h"

#include "appstate/commandids.h"
#include "editor/clipformat.h"
#include "editor/pastecommon.h"
#include "kinds/blockkinds.h"
#include "blocks/display/display.h"
#include "model/fbddoc.h"
#include "model/sig.h"

#include <QClipboard>
#include <QMimeData>

namespace {

using kal::editor::kClipFormatMime;

class SchematicPastePartners : public HmiShell {
protected:
    QPoint inside(int dx, int dy) const { return {base().left + dx, base().top + dy}; }
    CZNTSig* letterSig(unsigned letter, unsigned number, int id, const QByteArray& icon = "BINARY INPUT AC",
                       int deviceType = 0, int kind = 0)
    {
        auto* s = new CZNTSig(inside(40, 40), icon, letter, number, deviceType, kind, hmi());
        s->mf_SetId(id);
        s->mf_SetWndId(-1);
        return s;
    }
    // Puts `objects` on the clipboard as a schematic of this program
    // (or of another running one) copied them, then frees them.
    void putCopied(std::vector<CZNTDrawObj*> objects, bool foreign)
    {
        kal::editor::ZNTClipHeader h;
        h.mui_DocKind = 102;
        h.mui_ThreadId = foreign ? kal::editor::mfui_InstanceId() + 1 : kal::editor::mfui_InstanceId();
        h.mui_SelectionFlag = 1;
        auto* data = new QMimeData;
        data->setData(kClipFormatMime, kal::editor::mfC_WriteClipData(hmi(), h, {}, objects, {}));
        QApplication::clipboard()->setMimeData(data);
        for (CZNTDrawObj* o : objects)
            delete o;
    }
    std::set<int> itemIds() const
    {
        std::set<int> ids;
        for (const auto& e : hmi()->mC_SignalItems)
            ids.insert(e.key);
        return ids;
    }
    CZNTBlockItem* newItem(const std::set<int>& before) const
    {
        for (const auto& e : hmi()->mC_SignalItems)
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    }
    void paste()
    {
        messages.clear();
        command(cmd::EditPaste);
    }
};

TEST_F(SchematicPastePartners, AnInputWhoseFbdTwinIsAnotherBlockIsRefused)
{
    CZNTBlockItem* out1 = fbd()->mfpC_GetBlockItem('O', 1u);
    ASSERT_TRUE(out1);
    // the FBD's Q1 becomes a real output, and the pasted input claims its id
    CZNTBlockItem* placed = placeInSlot(20100, 'O', 1);
    ASSERT_TRUE(placed && !placed->mfb_IsVacantSig());
    const int items = hmi()->mC_SignalItems.GetCount();
    putCopied({letterSig('I', 1, placed->mfi_GetId())}, false);
    paste();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{32941});
    EXPECT_TRUE(messages.last().argument.contains(" : ")) << messages.last().argument.toStdString();
    EXPECT_EQ(hmi()->mC_SignalItems.GetCount(), items);
}

TEST_F(SchematicPastePartners, AnFbdBlockChangedSinceTheCopyIsRefused)
{
    CZNTBlockItem* f = placeFromPalette(FindBlockKind(304)->paletteCommand, {200, 200});
    ASSERT_TRUE(f);
    const int id = f->mfi_GetId();
    view()->mfi_SelectObj(f, false);
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    command(cmd::EditCopy);
    // the FBD's block changes after the copy
    f->mf_SetComment("pump 2");
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
    paste();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{32941});
    EXPECT_FALSE(hmi()->mfpC_GetBlockItem(id));
}

// ---- copied in another running program

TEST_F(SchematicPastePartners, AForeignInputNeedsTheFbdsItemOfItsIdAndIcon)
{
    CZNTBlockItem* twin = fbd()->mfpC_GetBlockItem('I', 2u);
    ASSERT_TRUE(twin);
    // no FBD item under the id
    putCopied({letterSig('I', 2, 9998)}, true);
    paste();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13231});
    // the FBD's item is not vacant and has another icon
    CZNTBlockItem* placed = placeInSlot(20200, 'I', 2);
    ASSERT_TRUE(placed && !placed->mfb_IsVacantSig());
    putCopied({letterSig('I', 2, placed->mfi_GetId(), "METER")}, true);
    paste();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13231});
    EXPECT_FALSE(hmi()->mfpC_GetBlockItem(placed->mfi_GetId()));
}

TEST_F(SchematicPastePartners, WhenBlockNumbersRunOutTheRestOfThePasteIsSkipped)
{
    arm(FindBlockKind(304)->paletteCommand);
    hclick(inside(60, 60));
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), 1);
    hview()->mfi_SelectObj(hmi()->mC_SignalItems.begin()->value, false);
    command(cmd::EditCopy);
    int last = -1;
    for (int i = 0; i < 1000 && hmi()->mC_SignalItems.GetCount() != last; ++i) {
        last = hmi()->mC_SignalItems.GetCount();
        paste();
    }
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), last) << "block numbers ran out";
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13078}) << "the numbering says so itself";
    // a block and, after it, a key signal that would have a number
    CZNTBlockItem* any = hmi()->mC_SignalItems.begin()->value;
    hview()->mfi_SelectObj(any, false);
    command(cmd::EditCopy);
    QByteArray blockBytes = QApplication::clipboard()->mimeData()->data(kClipFormatMime);
    ASSERT_FALSE(blockBytes.isEmpty());
    const std::set<int> before = itemIds();
    putCopied({letterSig('K', 1, 4500)}, false);
    paste();
    ASSERT_EQ(itemIds().size(), before.size() + 1) << "a key alone still has a number";
    hview()->mfi_SelectObj(hmi()->mfpC_GetBlockItem(*std::prev(itemIds().end())), false);
    hview()->mfi_SelectObj(any, true);
    command(cmd::EditCopy);
    const size_t count = itemIds().size();
    paste();
    EXPECT_EQ(itemIds().size(), count) << "the block found no number, the key after it was skipped";
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13078});
}

// A block copied in the FBD window comes into the schematic without the
// references its word inputs had.
TEST_F(SchematicPastePartners, AnFbdBlockComesWithoutItsWordInputReferences)
{
    auto* display = new CZNTFuncDisplay(inside(200, 60), 7, fbd());
    display->mf_SetId(7);
    display->mf_SetWndId(0);
    display->mf_SetWordInput('B', 9, 7);
    display->mfC_SetText("####");
    kal::editor::ZNTClipHeader h;
    h.mui_DocKind = 101;
    h.mui_ThreadId = kal::editor::mfui_InstanceId();
    h.mui_SelectionFlag = 1;
    auto* data = new QMimeData;
    data->setData(kClipFormatMime, kal::editor::mfC_WriteClipData(fbd(), h, {}, {display}, {}));
    QApplication::clipboard()->setMimeData(data);
    delete display;
    const std::set<int> before = itemIds();
    paste();
    auto* pasted = dynamic_cast<CZNTFuncDisplay*>(newItem(before));
    ASSERT_TRUE(pasted) << (shownIds().empty() ? 0u : shownIds().front());
    EXPECT_EQ(pasted->mfps_GetWordInput()->mi_SourceType, 0);
    EXPECT_EQ(pasted->mfps_GetWordInput()->mi_SourceNo, 0);
}

// With every id of the key letters taken a pasted key signal is left out.
TEST_F(SchematicPastePartners, AKeySignalWithNoIdLeftIsLeftOut)
{
    putCopied({letterSig('K', 1, 4100)}, false);
    const int first = hmi()->mC_SignalItems.GetCount();
    paste();
    ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), first + 1) << "the key signal itself is taken";
    std::vector<int> filled;
    for (int id = 12000; id <= 32767; ++id)
        if (!hmi()->mfpC_GetBlockItem(id)) {
            auto* s = new CZNTSig(inside(0, 0), "BINARY INPUT AC", 'M', 99, 0, 0, hmi());
            s->mf_SetId(id);
            hmi()->mf_AddBlockItem(id, s);
            filled.push_back(id);
        }
    putCopied({letterSig('K', 1, 4100)}, false);
    const int items = hmi()->mC_SignalItems.GetCount();
    paste();
    EXPECT_EQ(hmi()->mC_SignalItems.GetCount(), items);
    for (unsigned id : shownIds())
        EXPECT_NE(id, 13155u);
    for (int id : filled) {
        CZNTBlockItem* s = hmi()->mfpC_GetBlockItem(id);
        hmi()->mf_RemoveBlockItem(id);
        delete s;
    }
}

} // namespace
