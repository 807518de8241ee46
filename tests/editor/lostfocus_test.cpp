// A popup taking the focus while the button is held, on the sheet and on
// the schematic alike: the gesture is given up, what it moved goes back,
// and the release that follows does nothing.
#include "hmishell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"

#include <QFocusEvent>

namespace {

class LostFocus : public HmiShell {
protected:
    void SetUp() override
    {
        HmiShell::SetUp();
        activateMain();
    }
    // A popup takes the focus for a moment (a menu of the menu bar opened
    // by its keys) and gives it back.
    static void aPopupTakesTheFocus(CZNTView& view)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(&view, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
        QApplication::sendEvent(&view, &in);
    }
};

TEST_F(LostFocus, GivesUpTheMoveAndTheReleaseDoesNothing)
{
    for (const bool schematic : {false, true}) {
        SCOPED_TRACE(schematic ? "the schematic" : "the sheet");
        QMdiSubWindow* frame = schematic ? static_cast<QMdiSubWindow*>(shell.mfpC_SchematicFrame())
                                         : static_cast<QMdiSubWindow*>(shell.mfpC_FbdFrame(0));
        frame->mdiArea()->setActiveSubWindow(frame);
        arm(20400);
        const QPoint at = schematic ? QPoint(base().left + 200, base().top + 150) : QPoint(300, 200);
        schematic ? hclick(at) : click(at);
        CZNTView* v = schematic ? static_cast<CZNTView*>(hview()) : static_cast<CZNTView*>(view());
        ASSERT_EQ(v->mfC_Selection().size(), 0u);
        CZNTBlockItem* gate = nullptr;
        for (const auto& e : *(schematic ? static_cast<CZNTDoc*>(hmi()) : fbd())->mf_GetBlockItemsMap())
            if (e.value->mfui_GetDeviceLetter() == 'B')
                gate = e.value;
        ASSERT_TRUE(gate);
        const DocRect placed = gate->mfC_GetRect();
        const DocRect icon = gate->mfC_GetIconRect();
        const QPoint grip((icon.left + icon.right) / 2, icon.top + 4);
        const bool couldUndo = v->mfb_CanEditUndo();
        schematic ? hpress(grip) : press(grip);
        schematic ? hmove(grip + QPoint(20, 15)) : moveTo(grip + QPoint(20, 15));
        schematic ? hmove(grip + QPoint(40, 30)) : moveTo(grip + QPoint(40, 30));
        aPopupTakesTheFocus(*v);
        EXPECT_EQ(gate->mfC_GetRect(), placed) << "the move was not given up";
        schematic ? hrelease(grip + QPoint(40, 30)) : release(grip + QPoint(40, 30));
        EXPECT_EQ(gate->mfC_GetRect(), placed) << "the release moved the block";
        EXPECT_EQ(v->mfb_CanEditUndo(), couldUndo);
    }
}

} // namespace

namespace {

// The press on a pin was given up with the focus: its release begins no
// wire, as it ends nothing on the schematic.
TEST_F(LostFocus, APressOnAPinGivenUpBeginsNoWire)
{
    shell.mfpC_FbdFrame(0)->mdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    auto* gate = addBlock<CZNTFuncAnd>({300, 200});
    press(on(gate, 4));
    aPopupTakesTheFocus(*view());
    release(on(gate, 4));
    EXPECT_FALSE(view()->mfb_IsPinWireMode());
    EXPECT_FALSE(view()->mfpC_WireBeingDrawn());
}

} // namespace
