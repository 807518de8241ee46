// A wire begun from a pin with a click is dropped when the user turns to
// another window before the second click.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "model/connect.h"

#include <QMdiArea>

namespace {

class PendingPinWire : public EditorShell {};

TEST_F(PendingPinWire, AnotherWindowDropsIt)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    addBlock<CZNTFuncAnd>({300, 200});
    click(on(a, 4));
    ASSERT_TRUE(view()->mfb_IsPinWireMode());
    ASSERT_TRUE(view()->mfpC_WireBeingDrawn());
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    area->setActiveSubWindow(shell.mfpC_SchematicFrame());
    area->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    QApplication::processEvents();
    EXPECT_FALSE(view()->mfb_IsPinWireMode());
    EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 0);
    EXPECT_TRUE(a->mfpC_GetPinObj(4)->mfb_IsPinVacant());
}

} // namespace

namespace {

// Turning to another window gives up the wire being drawn, not the wire
// tool: the next drag draws again.
TEST_F(PendingPinWire, TheWireToolStaysArmedWhenAnotherWindowTakesTheWire)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    auto* b = addBlock<CZNTFuncAnd>({300, 200});
    QWidget* main = shell.mfpC_MainFrame();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    for (const char* how : {"drag", "click"}) {
        SCOPED_TRACE(how);
        press(on(a, 4));
        if (how == std::string("drag"))
            moveTo({250, 260});
        else
            release(on(a, 4));
        ASSERT_TRUE(view()->mfpC_WireBeingDrawn());
        area->setActiveSubWindow(shell.mfpC_SchematicFrame());
        area->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        QApplication::processEvents();
        EXPECT_FALSE(view()->mfpC_WireBeingDrawn());
        EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 0);
        if (how == std::string("drag"))
            release({250, 260});
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Wire);
        EXPECT_EQ(editState().mfb_WireToolHeld(), 1);
    }
    drag(on(a, 4), on(b, 0));
    EXPECT_EQ(fbd()->mf_GetConnectItemsMap().GetCount(), 1);
}

} // namespace

namespace {

// A wire waiting for its second click follows the pointer over a slot of
// the frame, whichever tool clicked its first pin.
TEST_F(PendingPinWire, FollowsThePointerOverASlot)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 200});
    for (const bool wireTool : {false, true}) {
        SCOPED_TRACE(wireTool ? "wire tool" : "select tool");
        if (wireTool)
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
        click(on(a, 4));
        ASSERT_TRUE(view()->mfb_IsPinWireMode());
        const CZNTConnect* wire = static_cast<const CZNTConnect*>(view()->mfC_Selection().back());
        moveTo(on(a, 4) + QPoint(60, 40));
        const QList<QPoint> beside = wire->mfp_GetPoints();
        moveTo(slotCentre('I', 5));
        EXPECT_NE(wire->mfp_GetPoints(), beside);
        key(Qt::Key_Escape);
        ASSERT_FALSE(view()->mfb_IsPinWireMode());
    }
}

} // namespace
