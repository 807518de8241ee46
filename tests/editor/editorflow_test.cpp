// A first program made the way a person makes it: palettes, clicks and
// drags on the real window, then saved and opened again.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/pin.h"
#include "common/savereopen.h"

#include <QFile>

namespace {

// The fixture reduces the document's wires to sorted text, so wiring can be compared by value
// across a save and a reopen. Its one test places a signal, two gates, an output and a comment
// with clicks, wires them in a chain, saves, closes, opens the saved path and checks wires, block
// kinds and the comment again.
class EditorFlow : public EditorShell {
protected:
    // (letter, number, pin) -> (letter, number, pin) of every wire, sorted.
    std::vector<std::string> wiring() const
    {
        std::vector<std::string> out;
        for (CZNTConnect* w : fbd()->mf_GetConnectObjs()) {
            const auto& f = w->mfC_GetFrom();
            const auto& t = w->mfC_GetTo();
            // A wire from pin 4 of B1 to pin 0 of B2 becomes "B1.4>B2.0".
            out.push_back(QStringLiteral("%1%2.%3>%4%5.%6")
                              .arg(QChar(f.letter)).arg(f.number).arg(f.pin)
                              .arg(QChar(t.letter)).arg(t.number).arg(t.pin)
                              .toStdString());
        }
        // Sorting makes the comparison independent of the order in which the document lists its
        // wires.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(EditorFlow, AFirstProgramSurvivesSaveAndOpen)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    arm(20201);
    click(slotCentre('I', 1));
    arm(20400);
    click({base.left + 150, base.top + 60});
    arm(20401);
    click({base.left + 150, base.top + 160});
    arm(20100);
    click(slotCentre('O', 1));
    editState().mf_SetTool(ZNTEditTool::Comment); // the comment command arms the comment tool
    click({base.left + 260, base.top + 30});
    ASSERT_TRUE(messages.shown().empty());

    CZNTBlockItem* in = slotOf('I', 1)->mfpC_GetItem();
    // Numbers follow placing order: the block armed with 20400 is B1, the one with 20401 is B2.
    CZNTBlockItem* andGate = fbd()->mfpC_GetBlockItem('B', 1);
    CZNTBlockItem* orGate = fbd()->mfpC_GetBlockItem('B', 2);
    CZNTBlockItem* out = slotOf('O', 1)->mfpC_GetItem();
    ASSERT_TRUE(in && andGate && orGate && out);

    // By drag with the wire tool ...
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::InsertWire);
    drag(on(in, 0), on(andGate, 0));
    drag(on(andGate, 4), on(orGate, 0));
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::InsertWire);
    // ... and by two clicks.
    click(on(orGate, 4));
    click(on(out, 0));
    ASSERT_TRUE(messages.shown().empty());
    const std::vector<std::string> wires = wiring();
    EXPECT_EQ(wires, (std::vector<std::string>{"B1.4>B2.0", "B2.4>O1.0", "I1.0>B1.0"}));

    const QString path = home.path() + "/first.kal";
    ASSERT_TRUE(SaveAs(shell, path));
    shell.OnFileClose();
    ASSERT_FALSE(shell.mfb_IsProgramOpen());
    // The callback supplies the path in place of a file dialog; it captures `path` by reference,
    // so it must not run after this test returns.
    shell.mfpC_MainFrame()->mfn_AskOpenPath = [&](const QString&) { return path; };
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::FileOpen);
    ASSERT_TRUE(shell.mfb_IsProgramOpen());
    // Blocks are looked up afresh from here on, since the earlier pointers belong to the closed
    // program.
    EXPECT_EQ(wiring(), wires);
    EXPECT_EQ(slotOf('I', 1)->mfpC_GetItem()->mfC_GetIconName(), QByteArray("BINARY INPUT DC"));
    // The wiring text holds only letters and numbers, so swapped gate kinds would show up only
    // here.
    EXPECT_EQ(fbd()->mfpC_GetBlockItem('B', 1)->IsA(), 316u);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem('B', 2)->IsA(), 318u);
    EXPECT_EQ(slotOf('O', 1)->mfpC_GetItem()->mfC_GetIconName(), QByteArray("BINARY OUTPUT"));
    EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1);
}

} // namespace
