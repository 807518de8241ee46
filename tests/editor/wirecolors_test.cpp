// The wire colours chosen in the Options menu's dialog: every wire takes the
// new edit colour on the sheet, and the three colours stay chosen for the
// next program.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/savereopen.h"
#include "model/connect.h"

#include <QAction>
#include <QColorDialog>
#include <QPushButton>

namespace {

// Packs a colour with red in the lowest byte, green in the next and blue in the third, the order
// in which mf_GetWireClrInfo reports the wire colours. QColor(200, 30, 40) gives 200 + 30 * 256 +
// 40 * 65536 = 2629320, or 0x281EC8.
unsigned ref(const QColor& c) { return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16; }

class WireColors : public EditorShell {
protected:
    // In the wire colour dialog, the button's colour dialog takes `color`.
    static void choose(QDialog* dlg, int button, const QColor& color)
    {
        // Registered ahead of the click that opens the colour dialog. The lambda keeps its own
        // copy of the colour, so a temporary passed by the caller will do.
        whenDialog([color](QDialog* d) {
            auto* chooser = qobject_cast<QColorDialog*>(d);
            ASSERT_TRUE(chooser);
            chooser->setCurrentColor(color);
            chooser->accept();
        });
        dlg->findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(button))->click();
    }
    // Counts only exact matches in the grabbed viewport; a pixel blended with the background at a
    // line's edge is not counted.
    int pixelsOf(const QColor& color) const
    {
        const QImage shot = view()->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y).rgb() == color.rgb();
        return count;
    }
};

TEST_F(WireColors, TheDialogChangesTheThreeColoursWhichAreDrawnAndKept)
{
    useGrid(false);
    CZNTBlockItem* from = addBlock<CZNTFuncAnd>({150, 110});
    CZNTBlockItem* to = addBlock<CZNTFuncAnd>({400, 110});
    dragWire(from, 4, to, 0);
    ASSERT_EQ(fbd()->mf_GetConnectObjs().size(), 1u);
    CZNTConnect* wire = fbd()->mf_GetConnectObjs().front();
    const QColor on(200, 30, 40), off(20, 40, 210), edit(10, 170, 60);
    // The edit colour must be absent at first, or the count after the change would prove nothing.
    ASSERT_EQ(pixelsOf(edit), 0);

    QAction* action = shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::OptWireColors);
    ASSERT_TRUE(action);
    shell.mfpC_MainFrame()->mf_UpdateCommandStates();
    ASSERT_TRUE(action->isEnabled());
    // Handlers nest here: while this one runs inside the wire colour dialog, each choose()
    // registers another for the colour dialog its button opens.
    whenDialog([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("IDD_2024"));
        choose(d, 8116, on);
        choose(d, 8119, off);
        choose(d, 8121, edit);
        d->findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    });
    action->trigger();

    unsigned onRef = 0, offRef = 0, editRef = 0;
    fbd()->mf_GetWireClrInfo(onRef, offRef, editRef);
    EXPECT_EQ(onRef, ref(on));
    EXPECT_EQ(offRef, ref(off));
    EXPECT_EQ(editRef, ref(edit));
    EXPECT_EQ(wire->mfui_GetColor(), ref(edit));
    EXPECT_GT(pixelsOf(edit), 20) << "the wire is drawn in the new edit colour";

    // The wire pointer belongs to the program closed here, so from now on only values fetched anew
    // through fbd() are checked.
    ASSERT_TRUE(SaveCloseAndReopen(shell, home.filePath(QStringLiteral("colours.kal"))));
    fbd()->mf_GetWireClrInfo(onRef, offRef, editRef);
    EXPECT_EQ(onRef, ref(on));
    EXPECT_EQ(offRef, ref(off));
    EXPECT_EQ(editRef, ref(edit));
}

// The inner colour dialog is accepted and only the outer one rejected, so a picked colour must not
// reach the document before OK.
TEST_F(WireColors, CancelKeepsTheColours)
{
    unsigned before[3] = {}, after[3] = {};
    fbd()->mf_GetWireClrInfo(before[0], before[1], before[2]);
    whenDialog([&](QDialog* d) {
        choose(d, 8121, QColor(1, 2, 3));
        d->reject();
    });
    shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::OptWireColors)->trigger();
    fbd()->mf_GetWireClrInfo(after[0], after[1], after[2]);
    EXPECT_TRUE(std::equal(before, before + 3, after));
}

} // namespace
