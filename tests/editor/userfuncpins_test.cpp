// A user function's properties changed by a double click: a new comment
// reaches the pins of the functions wired to it, and a wire a pin-count
// change deletes leaves no reference at either end.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/userfunc.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>

namespace {

class UserFuncPins : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
    }
    QPoint inside(int dx, int dy) const
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        return {base.left + dx, base.top + dy};
    }
    // A new function from the tool with the given bit and word inputs.
    CZNTUserFunc* placeFunction(QPoint at, int bitInputs, int wordInputs)
    {
        whenDialog([bitInputs, wordInputs](QDialog* d) {
            d->findChild<QSpinBox*>("IDC_8433")->setValue(bitInputs);
            d->findChild<QSpinBox*>("IDC_8443")->setValue(wordInputs);
            d->accept();
        });
        const int id = fbd()->mfr_ProgramData().mi_NextUserFuncId;
        arm(cmd::UserFuncPalette);
        click(at);
        auto* uf = dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(id));
        // Back to the main sheet, which the new function's sheet covered.
        shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        return uf;
    }
};

TEST_F(UserFuncPins, ANewCommentReachesTheFunctionsWiredToIt)
{
    CZNTUserFunc* first = placeFunction(inside(80, 100), 1, 0);
    CZNTUserFunc* second = placeFunction(inside(240, 100), 1, 0);
    ASSERT_TRUE(first && second);
    dragWire(first, 1, second, 0);
    ASSERT_NE(second->mfpC_GetPinObj(0)->mfi_GetRawWireId(), -1);

    const bool opened = openBlockDialog(first, [](QDialog* d) {
        d->findChild<QLineEdit*>("IDC_8025")->setText(QStringLiteral("PUMP"));
        d->accept();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(first->mfC_GetComment(), QByteArray("PUMP"));
    // The second function's input pin inside its sheet shows the comment.
    CFBDWnd* inner = fbd()->mfpC_GetFBDWindow(int(second->mfui_GetDeviceNo()));
    ASSERT_TRUE(inner);
    CZNTBlockItem* pinSignal = fbd()->mfpC_GetBlockItem(inner->mfi_GetIoRectIdOfPin(0));
    ASSERT_TRUE(pinSignal);
    EXPECT_EQ(pinSignal->mfC_GetComment(), QByteArray("PUMP"));
}

TEST_F(UserFuncPins, AWireAPinCountChangeDeletesLeavesNoReferenceAtItsSource)
{
    CZNTBlockItem* gate = placeFromPalette(20400, inside(60, 100));
    CZNTUserFunc* uf = placeFunction(inside(240, 100), 2, 1);
    ASSERT_TRUE(gate && uf);
    const int out = gate->mfi_GetNoOfPins() - 1;
    dragWire(gate, out, uf, 1);
    const int wireId = uf->mfpC_GetPinObj(1)->mfi_GetRawWireId();
    ASSERT_NE(wireId, -1);
    ASSERT_EQ(gate->mfpC_GetPinObj(out)->mfi_GetRawWireId(), wireId);

    // 2 bit + 1 word inputs become 1 bit + 2 word: pin 1 turns word, and
    // its bit wire goes.
    const bool opened = openBlockDialog(uf, [](QDialog* d) {
        d->findChild<QSpinBox*>("IDC_8433")->setValue(1);
        d->findChild<QSpinBox*>("IDC_8443")->setValue(2);
        d->accept();
    });
    ASSERT_TRUE(opened);
    EXPECT_FALSE(fbd()->mfpC_GetConnectObj(wireId));
    EXPECT_EQ(uf->mfpC_GetPinObj(1)->mfi_GetRawWireId(), -1);
    EXPECT_EQ(gate->mfpC_GetPinObj(out)->mfi_GetRawWireId(), -1);
}

// Cancel in the properties changes nothing of the function, yet its sheet
// opens and the program is marked, as after OK.
TEST_F(UserFuncPins, CancelInThePropertiesOpensTheSheetAndMarksTheProgram)
{
    CZNTUserFunc* uf = placeFunction(inside(80, 100), 2, 0);
    ASSERT_TRUE(uf);
    QMdiSubWindow* inner = shell.mfpC_FbdFrame(int(uf->mfui_GetDeviceNo()));
    ASSERT_TRUE(inner);
    inner->showMinimized();
    fbd()->SetModifiedFlag(false);
    const bool opened = openBlockDialog(uf, [](QDialog* d) {
        d->findChild<QSpinBox*>("IDC_8433")->setValue(5);
        d->reject();
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(uf->mfi_GetBitInputCount(), 2);
    EXPECT_FALSE(inner->isMinimized());
    EXPECT_EQ(shell.mfpC_MainFrame()->mfpC_MdiArea()->activeSubWindow(), inner);
    EXPECT_TRUE(fbd()->IsModified());
}

} // namespace
