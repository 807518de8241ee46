// A paste into the schematic: a block from the FBD window loses its word
// inputs' references; a key signal with no id of its letter left is left out.
#include "hmishell.h"

#include "editor/clipformat.h"
#include "editor/pastecommon.h"
#include "model/sig.h"
#include "blocks/display/display.h"
#include "model/fbddoc.h"

#include <QClipboard>
#include <QDataStream>
#include <QMimeData>

namespace pasterest_checks {

using kal::editor::kClipFormatMime;

class PasteRest : public HmiShell {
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
    void putCopied(std::vector<CZNTDrawObj*> objects, bool foreign, unsigned copiedFlag = 1)
    {
        kal::editor::ZNTClipHeader h;
        h.mui_DocKind = 102;
        h.mui_ThreadId = foreign ? kal::editor::mfui_InstanceId() + 1 : kal::editor::mfui_InstanceId();
        h.mui_SelectionFlag = copiedFlag;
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
        command(57637);
    }
};


// A block copied in the FBD window comes into the schematic without the
// references its word inputs had.
TEST_F(PasteRest, AnFbdBlockComesWithoutItsWordInputReferences)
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
TEST_F(PasteRest, AKeySignalWithNoIdLeftIsLeftOut)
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

} // namespace pasterest_checks
