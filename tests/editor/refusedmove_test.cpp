// Moves and renumberings the controller's memory decides on: a refused move
// puts the signal back where it was and gives its block number back once,
// and putting an item back or giving it another key is never refused, even
// when the program is already over its code size.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "common/testservices.h"
#include "kinds/typecodes.h"
#include "model/fbdbaserect.h"
#include "model/sig.h"

#include <QDialog>
#include <QMdiArea>
#include <QSpinBox>

namespace {

class RefusedMove : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(false);
        shell.mfr_Services().mp_CodeSize = &codeSize;
    }
    int itemCount() const { return fbd()->mf_GetBlockItemsMap()->GetCount(); }
    CZNTBlockItem* itemIn(unsigned letter, int number) const { return slotOf(letter, number)->mfpC_GetItem(); }
    DocRect base() const { return sheet()->mfpC_GetBaseRect()->mfC_GetRect(); }
    QPoint inside(int dx, int dy) const { return {base().left + dx, base().top + dy}; }
    // A free signal costs more than the controller has room for.
    void refuseFreeSignals()
    {
        codeSize.fits = [](CZNTDoc& doc) {
            for (const auto& e : *doc.mf_GetBlockItemsMap())
                if (e.value && e.value->IsA() == TypeCode::Sig && e.value->mfui_GetDeviceLetter() == 'B')
                    return false;
            return true;
        };
    }
    void overCodeSize()
    {
        codeSize.fits = [](CZNTDoc&) { return false; };
    }
    // Checks the input signal `sig` still sits in slot I`number`.
    void expectInSlot(CZNTBlockItem* sig, int number)
    {
        EXPECT_EQ(itemIn('I', number), sig);
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(10000 + number), sig);
        EXPECT_EQ(sig->mfui_GetDeviceLetter(), unsigned('I'));
        EXPECT_EQ(int(sig->mfui_GetDeviceNo()), number);
    }

    ScriptedCodeSize codeSize;
};

TEST_F(RefusedMove, ARefusedDetachGivesItsNumberBackOnce)
{
    ASSERT_TRUE(placeFromPalette(20400, inside(150, 60)));
    ASSERT_TRUE(placeFromPalette(20400, inside(250, 60)));
    CZNTBlockItem* sig = placeInSlot(20201, 'I', 1);
    ASSERT_FALSE(sig->mfb_IsVacantSig());
    refuseFreeSignals();

    drag(slotCentre('I', 1), inside(150, 160));
    expectInSlot(sig, 1);

    // The next block from the palette gets the next free number.
    const int before = itemCount();
    CZNTBlockItem* next = placeFromPalette(20400, inside(250, 160));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->mfi_GetId(), 3);
    EXPECT_EQ(itemCount(), before + 1);
}

TEST_F(RefusedMove, OverCodeSizeNoMoveLosesASignal)
{
    CZNTBlockItem* sig = placeInSlot(20201, 'I', 1);
    CZNTBlockItem* other = placeInSlot(20201, 'I', 3);
    drag(slotCentre('I', 3), inside(150, 160));
    ASSERT_EQ(other->mfui_GetDeviceLetter(), unsigned('B'));
    const int freeId = other->mfi_GetId();
    overCodeSize();
    const int before = itemCount();

    // Out of its slot: refused, back in its slot.
    drag(slotCentre('I', 1), inside(250, 160));
    expectInSlot(sig, 1);

    // A free signal into an empty slot: nothing is lost on the way.
    const DocRect r = other->mfC_GetIconRect();
    drag({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, slotCentre('I', 2));
    // Its new key leaves the program's size as it was: it takes the slot,
    // and the slot's vacant signal goes.
    expectInSlot(other, 2);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(freeId));
    EXPECT_EQ(itemCount(), before - 1);

    // A new signal from the palette is refused; the slot keeps its vacant
    // signal.
    CZNTBlockItem* vacant = itemIn('I', 4);
    EXPECT_EQ(placeInSlot(20201, 'I', 4), vacant);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(10004), vacant);
}

TEST_F(RefusedMove, RenumberingOverCodeSizeKeepsEveryItem)
{
    ASSERT_TRUE(placeFromPalette(20400, inside(100, 60)));
    ASSERT_TRUE(placeFromPalette(20400, inside(180, 60)));
    CZNTBlockItem* third = placeFromPalette(20400, inside(260, 60));
    ASSERT_TRUE(third);
    for (int n = 0; n < 2; ++n) {
        whenDialog([](QDialog* d) { d->accept(); });
        arm(cmd::UserFuncPalette);
        click(inside(100 + 120 * n, 150));
    }
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9900) && fbd()->mfpC_GetBlockItem(9901));
    // B2 and the first function go; the third block and the second
    // function close the gaps.
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    for (int id : {2, 9900}) {
        CZNTBlockItem* gone = fbd()->mfpC_GetBlockItem(id);
        const DocRect r = gone->mfC_GetIconRect();
        click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        messages.answer(kal::platform::IdYes);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete); // Edit, Delete
        ASSERT_FALSE(fbd()->mfpC_GetBlockItem(id)) << id;
    }
    overCodeSize();
    CZNTBlockItem* pinIn = fbd()->mfpC_GetBlockItem(40031);
    CZNTBlockItem* pinOut = fbd()->mfpC_GetBlockItem(50031);
    ASSERT_TRUE(pinIn && pinOut);

    messages.answer(kal::platform::IdYes);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Renumber);

    EXPECT_EQ(fbd()->mfpC_GetBlockItem(2), third);
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9900));
    // The renumbered function's sheet keeps its pin signals.
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(40001), pinIn);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(50001), pinOut);
}

TEST_F(RefusedMove, UndoOverCodeSizePutsADeletedBlockBack)
{
    CZNTBlockItem* gate = placeFromPalette(20400, inside(150, 60));
    ASSERT_TRUE(gate);
    const int id = gate->mfi_GetId();
    const DocRect r = gate->mfC_GetIconRect();
    click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete); // Edit, Delete
    ASSERT_FALSE(fbd()->mfpC_GetBlockItem(id));
    overCodeSize();

    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo); // Edit, Undo
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(id), gate);
}

} // namespace
