// The FBD sheet as a person sees it: slots, a signal, a wire and a comment
// drawn where the model puts them, at 100 % and at 50 %.
#include "editor/fbdview.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/fbdbaserect.h"
#include "model/fbdhost.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/sig.h"
#include "platform/codepage.h"
#include "viewimage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <map>

namespace {

// A document with sheets and wires, as the FBD document offers them.
class SheetDoc : public CZNTDoc, public CZNTFbdHost {
public:
    // The sheets go first, while the wire list and the block map can still answer their removal
    // calls. What no sheet has taken out is deleted afterwards, so no object is deleted twice.
    ~SheetDoc() override
    {
        // A sheet takes its wires and blocks with it.
        for (auto& [id, sheet] : sheets)
            delete sheet;
        for (CZNTConnect* w : wires)
            delete w;
        blocks.deleteAll();
    }
    unsigned IsA() const override { return 101; }
    // The key is cut to 16 bits, so ids have to stay below 65536; the signal's 10001 does.
    bool mf_AddBlockItem(int id, CZNTBlockItem* item) override
    {
        blocks.SetAt(quint16(id), item);
        return true;
    }
    void mf_RemoveBlockItem(int id) override { blocks.RemoveKey(quint16(id)); }
    CZNTBlockMap* mf_GetBlockItemsMap() const override { return const_cast<CZNTBlockMap*>(&blocks); }
    // Colours carry red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
    void mf_GetWireClrInfo(unsigned& on, unsigned& off, unsigned& edit) const override
    {
        on = 0x0000FF;
        off = 0xFF0000;
        edit = 0x000000;
    }
    bool mfb_IsGeneratingCode() const override { return false; }
    bool mfb_IsRestoringLayout() const override { return false; }
    int mfi_GetPasteVersion() const override { return 350; }
    std::vector<CZNTConnect*> mf_GetConnectObjs() const override { return wires; }
    void mf_AddConnectObj(int, CZNTConnect* wire) override { wires.push_back(wire); }
    // Only takes the pointer out of the list; the wire itself is not deleted here and stays with
    // the caller.
    void mf_RemoveConnectObj(int id) override
    {
        std::erase_if(wires, [id](CZNTConnect* w) { return w->mfi_GetId() == id; });
    }
    // The object arrives by unique_ptr and nothing keeps it, so it is destroyed when the call
    // ends.
    void mf_SaveDeletedForUndo(int, std::unique_ptr<CZNTDrawObj>) override {}
    void mf_AddToUpdateList(CZNTConnect*) override {}
    // An unknown id gives null; find() is used so that asking does not add an empty entry.
    CFBDWnd* mfpC_GetFbdWnd(int wndId) const override
    {
        const auto it = sheets.find(wndId);
        return it == sheets.end() ? nullptr : it->second;
    }
    int mfui_GetTargetPLC() const override { return target; }
    void mf_CalculateIO(int, int& inputs, int& outputs) const override { inputs = 4; outputs = 2; }
    bool mfb_IsUserFuncBitPin(int, bool, int) const override { return true; }
    bool mfb_GetAskOnce() const override { return false; }
    void mf_SetAskOnce(bool) override {}

    CZNTBlockMap blocks;
    std::vector<CZNTConnect*> wires;
    std::map<int, CFBDWnd*> sheets;
    int target = 0; // the controller type
};

constexpr QSize kSheetImage(700, 500);

// Builds one sheet holding a comment, a horizontal wire and an input signal, all placed relative
// to the sheet's base rectangle. The tests reckon their sample points from the same rectangle, so
// they do not depend on where the sheet puts it.
class FbdSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.sheets[0] = new CFBDWnd(&doc, 0, 4, 0, 2, 0, 0, 0);
        sheet = doc.sheets[0];
        base = sheet->mfpC_GetBaseRect()->mfC_GetRect();

        comment = new CZNTComment(DocRect(base.left + 150, base.top + 40, base.left + 260, base.top + 70), &doc);
        // The text is handed over as CP1251 bytes, so the Cyrillic literal has to be converted
        // first.
        comment->mf_SetText(kal::platform::toCp1251(u"НАСОС 1"));
        sheet->mf_AddComment(12500, comment);

        auto* wire = new CZNTConnect(DocRect(base.left + 100, base.top + 150, base.left + 100, base.top + 150), &doc);
        // The wire runs from 100 to 300 units right of the base edge, at a height of 150; its
        // middle at 200 is the point the tests look at.
        wire->mfp_GetPoints() = {QPoint(base.left + 100, base.top + 150), QPoint(base.left + 300, base.top + 150)};
        wire->mf_SetColor(0x0000FF);
        wire->mf_SetWidth(3);
        doc.mf_AddConnectObj(0, wire);

        // Input I01 in its slot; its picture is a green square here.
        slot = sheet->mf_GetColumn(true).first();
        auto* sig = new CZNTSig(slot->mfC_GetRect().TopLeft(), "BINARY INPUT AC", 'I', 1, 0, 0, &doc);
        sig->mf_SetWndId(0);
        sig->mf_SetId(10001);
        doc.mf_AddBlockItem(10001, sig);
        // Paints a solid 24 x 24 square whatever icon or size is asked for, in a green that can be
        // told from the rest of the sheet.
        CZNTDoc::ms_SystemIconPainter = [](QPainter* p, const QByteArray&, int, int, QPoint pos, QSize) {
            p->fillRect(QRect(pos, QSize(24, 24)), QColor(0, 160, 0));
            return true;
        };
    }
    // The painter hook is static and would outlive this test, so it is taken out again.
    void TearDown() override { CZNTDoc::ms_SystemIconPainter = nullptr; }

    SheetDoc doc;
    CFBDWnd* sheet = nullptr;
    DocRect base;
    CZNTComment* comment = nullptr;
    CZNTFbdIoRect* slot = nullptr;
};

TEST_F(FbdSheet, SlotsWireAndCommentAppearWhereTheModelPutsThemAtBothZooms)
{
    CFBDView view(&doc, 0);
    ASSERT_EQ(view.mfpC_GetCurFbdWnd(), sheet);
    const QList<CZNTFbdIoRect*> inputs = sheet->mf_GetColumn(true);
    const QList<CZNTFbdIoRect*> outputs = sheet->mf_GetColumn(false);
    // The counts are asserted first; with an empty list the slot loop below would pass without
    // checking anything.
    ASSERT_EQ(inputs.size(), 4);
    ASSERT_EQ(outputs.size(), 2);
    for (int zoom : {2, 4}) {
        const double s = zoom == 2 ? 1.0 : 0.5;
        // Rounds to the nearest pixel: at 50 % a coordinate of 75 becomes 37.5 and lands on 38.
        auto at = [s](int v) { return int(v * s + 0.5); };
        const QImage image = renderView(view, zoom, kSheetImage);
        // The wire's middle is its red.
        const QColor mid = image.pixelColor(at(base.left + 200), at(base.top + 150));
        EXPECT_GT(mid.red(), 200) << zoom;
        EXPECT_LT(mid.green(), 80) << zoom;
        // Every slot's left edge is drawn.
        for (CZNTFbdIoRect* slot : inputs + outputs) {
            const DocRect r = slot->mfC_GetRect();
            // The strip is three pixels wide to allow for rounding at 50 %. It leaves out the
            // slot's top and bottom rows, so their lines alone cannot stand in for the left edge.
            EXPECT_TRUE(anyDark(image, QRect(QPoint(at(r.left) - 1, at(r.top) + 1), QPoint(at(r.left) + 1, at(r.bottom) - 2))))
                << "zoom " << zoom << " slot at " << r.top;
        }
        // The comment's text lies inside its box, in its upper left part.
        const DocRect c = comment->mfC_GetRect();
        // Starting two pixels inside the box keeps its frame out of the search, so the dark pixels
        // must come from the text.
        EXPECT_TRUE(anyDark(image, QRect(QPoint(at(c.left) + 2, at(c.top) + 2), QPoint(at(c.left + 60), at(c.bottom) - 2)))) << zoom;
        // The signal's picture sits in its slot.
        const DocRect r = slot->mfC_GetRect();
        bool green = false;
        for (int y = at(r.top); y < at(r.bottom); ++y)
            for (int x = at(r.left); x < at(r.right); ++x)
                green = green || image.pixelColor(x, y) == QColor(0, 160, 0);
        EXPECT_TRUE(green) << zoom;
        // Below the sheet nothing is drawn.
        EXPECT_EQ(image.pixelColor(at(base.left + 200), at(base.bottom + 20)), QColor(Qt::white)) << zoom;
    }
}

TEST_F(FbdSheet, TheTitleBlockLeavesRoomForTheDisplayManagerButtonOnTheSecondSeriesMainSheet)
{
    CFBDView view(&doc, 0);
    // The title block is laid out while drawing, so each change of controller type is followed by
    // a render before the rectangle is read. The title ends 80 units before the base edge and the
    // button starts 70 before it, which leaves a gap of 10.
    doc.target = 3;
    renderView(view, 2, kSheetImage);
    EXPECT_EQ(sheet->mfpC_GetTitleRect()->mfC_GetRect().right, base.right - 80);
    EXPECT_EQ(view.mfC_DispMgrButton().left, base.right - 70);
    doc.target = 0;
    renderView(view, 2, kSheetImage);
    EXPECT_EQ(sheet->mfpC_GetTitleRect()->mfC_GetRect().right, base.right);
}

TEST_F(FbdSheet, HelpAtAPointNamesTheObjectThere)
{
    CFBDView view(&doc, 0);
    view.mf_SetZoom(4); // 50 %
    // At 50 % and without scrolling, a client point is half the document point: 300 becomes 150.
    auto client = [](QPoint doc) { return QPoint(doc.x() / 2, doc.y() / 2); };
    slot->mf_SetIconPresent(true);
    EXPECT_EQ(view.mfi_GetHelpIdAtPoint(client(slot->mfC_GetRect().toQRect().center())), 78726);
    EXPECT_EQ(view.mfi_GetHelpIdAtPoint(client(comment->mfC_GetRect().toQRect().center())), 98639);
    EXPECT_EQ(view.mfi_GetHelpIdAtPoint(client(QPoint(base.left + 200, base.top + 150))), 98464);
    // This point lies 70 units below the wire and outside the slot and the comment, so there is no
    // help id for it.
    EXPECT_EQ(view.mfi_GetHelpIdAtPoint(client(QPoint(base.left + 200, base.top + 220))), -1);
}

TEST_F(FbdSheet, ScrollSizesFollowTheBaseRectangle)
{
    CFBDView view(&doc, 0);
    view.OnInitialUpdate();
    EXPECT_EQ(view.mfC_GetScrollSize(), kal::editor::mfC_FbdInitialScrollSize(base));
    // Zoom 0 doubles the sheet, and the margins of 92 and 42 are doubled with it: a right edge at
    // 600 would give a width of 1384.
    view.mf_SetZoom(0);
    EXPECT_EQ(view.mfC_GetScrollSize(), QSize(2 * (base.right + 92), 2 * (base.bottom + 42)));
}

} // namespace
