// A move of many selected objects by the mouse: each object moves by the
// pointer's one offset or, refused at the frame's edge, not at all; the
// view scrolls with the object under the pointer, and Undo takes back only
// what moved.
#include "hmishell.h"
#include "programdump.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"

#include <QAction>

#include <map>
#include <set>
#include <vector>

namespace {

class SelectionMove : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    }
    // A hand's drag on `port`: the pointer goes `by` device pixels from
    // `at` in four steps, wherever the view scrolls meanwhile.
    static void handDrag(QWidget* port, QPoint at, QPoint by)
    {
        QTest::mousePress(port, Qt::LeftButton, {}, at);
        for (int i = 1; i <= 4; ++i) {
            const QPoint p = at + by * i / 4;
            QMouseEvent move(QEvent::MouseMove, p, port->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
        }
        QTest::mouseRelease(port, Qt::LeftButton, {}, at + by);
    }
    // The keys go to the main window, active as a user's is.
    void keys(Qt::Key k)
    {
        CMainFrame* frame = shell.mfpC_MainFrame();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, k, Qt::ControlModifier);
    }
};

} // namespace

// 200 gates on a sheet larger than the window, 20 of them at the frame's
// right edge, every third one wired to the next: all selected with
// Ctrl+A and dragged 20 units right by hand.
TEST_F(SelectionMove, ASelectAllDragMovesEachGateByOneOffsetOrNotAtAll)
{
    useGrid(true);
    sheet()->mf_EnlargeBaseRect(1700, 2300);
    view()->mf_FitScrollToBase();
    const DocRect f = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    std::vector<CZNTBlockItem*> gates;
    std::set<CZNTBlockItem*> atEdge;
    // Icon corners on the grid, as the palette puts them.
    auto add = [&](int x, int row) {
        gates.push_back(addBlock<CZNTFuncAnd>({x - x % 8 + 6, f.top + 40 + row * 72}));
    };
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 9; ++col)
            add(f.left + 60 + col * 150, row);
    // The edge's gates stand below the output slots.
    for (int row = 10; row < 30; ++row) {
        add(f.right - 60, row);
        atEdge.insert(gates.back());
    }
    for (size_t i = 0; i + 1 < gates.size(); i += 3)
        kal::testfakes::AddWire(*fbd(), gates[i], 4, gates[i + 1], 0)->mf_Redraw();
    std::map<CZNTBlockItem*, QPoint> start;
    for (CZNTBlockItem* g : gates)
        start[g] = g->mfC_GetRect().TopLeft();
    const auto before = kal::testfakes::DumpProgram(*fbd());

    keys(Qt::Key_A);
    ASSERT_EQ(view()->mfC_Selection().size(), gates.size());
    // A gate near the window's top left, where the pointer takes it.
    const DocRect icon = gates[10]->mfC_GetIconRect();
    ASSERT_TRUE(port()->rect().contains(client(icon.TopLeft())));
    const QPoint scroll = view()->mfC_GetScrollPos();
    handDrag(port(), client({(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2}), {20, 0});

    // One message box for each gate the edge refused.
    EXPECT_EQ(shownIds(), std::vector<unsigned>(atEdge.size(), 13068u));
    EXPECT_EQ(view()->mfC_GetScrollPos(), scroll);
    std::set<std::pair<int, int>> offsets;
    for (CZNTBlockItem* g : gates) {
        const QPoint d = g->mfC_GetRect().TopLeft() - start[g];
        if (atEdge.count(g))
            EXPECT_EQ(d, QPoint(0, 0));
        else
            offsets.insert({d.x(), d.y()});
    }
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_EQ(offsets.begin()->second, 0);
    EXPECT_GT(offsets.begin()->first, 0);
    // Every wire still joins its own two pins.
    for (CZNTConnect* wire : fbd()->mf_GetConnectObjs()) {
        EXPECT_EQ(wire->mfp_GetPoints().front(), fbd()->mfpC_GetBlockItem(wire->mfi_GetFromId())->mfC_GetPinPosition(4));
        EXPECT_EQ(wire->mfp_GetPoints().back(), fbd()->mfpC_GetBlockItem(wire->mfi_GetToId())->mfC_GetPinPosition(0));
    }

    // Ctrl+Z takes back the 180 that moved and leaves the 20 as they are;
    // Ctrl+Y moves the 180 again.
    const auto moved = kal::testfakes::DumpProgram(*fbd());
    keys(Qt::Key_Z);
    const auto undone = kal::testfakes::DumpProgram(*fbd());
    EXPECT_TRUE(undone == before) << kal::testfakes::DumpDifference(before, undone);
    keys(Qt::Key_Y);
    for (CZNTBlockItem* g : gates)
        EXPECT_EQ(g->mfC_GetRect().TopLeft() - start[g],
                  atEdge.count(g) ? QPoint(0, 0) : QPoint(offsets.begin()->first, 0));
    command(cmd::EditUndo); // Edit, Undo
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before);
    command(cmd::EditRedo); // Edit, Redo
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == moved)
        << kal::testfakes::DumpDifference(moved, kal::testfakes::DumpProgram(*fbd()));
}

// On the schematic the same: rectangles all over a picture larger than the
// window move together by the pointer's offset, and the view stays put.
TEST_F(SelectionMove, SchematicObjectsAllOverThePictureMoveTogether)
{
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_SchematicFrame());
    DocRect grown = base();
    grown.right = grown.left + 2000;
    grown.bottom = grown.top + 2000;
    hmi()->mfpC_GetBaseRect()->mf_SetRect(grown);
    hview()->mf_FitScrollToBase();
    std::vector<CZNTDrawObj*> shapes;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) {
            const QPoint at(grown.left + 40 + col * 320, grown.top + 40 + row * 320);
            hview()->mf_SetScrollPos({std::max(0, at.x() - 100), std::max(0, at.y() - 100)});
            shapes.push_back(drawShape(cmd::DrawRect, at, at + QPoint(60, 40)));
            ASSERT_TRUE(shapes.back());
        }
    hview()->mf_SetScrollPos({0, 0});
    std::map<CZNTDrawObj*, QPoint> start;
    for (CZNTDrawObj* s : shapes)
        start[s] = s->mfC_GetRect().TopLeft();
    command(cmd::EditSelectAll);
    ASSERT_EQ(hview()->mfC_Selection().size(), shapes.size());
    handDrag(hport(), hclient(start[shapes[7]] + QPoint(30, 20)), {20, 10});
    EXPECT_EQ(hview()->mfC_GetScrollPos(), QPoint(0, 0));
    for (CZNTDrawObj* s : shapes)
        EXPECT_EQ(s->mfC_GetRect().TopLeft() - start[s], QPoint(20, 10));
}
