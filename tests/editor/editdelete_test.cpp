// Delete on the main sheet of the real window: blocks, wires and comments
// go into the undo store as one step, a signal leaves a vacant signal with
// its wires behind, user functions ask once, and the paste offsets reset.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/analog/compare.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "editor/wordinputs.h"
#include "editor/undobuffer.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/fbdwnd.h"
#include "model/userfunc.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QSpinBox>

namespace {

class EditDelete : public EditorShell {
protected:
    void del() { shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditDelete); }
    int wireCount() const { return int(fbd()->mf_GetConnectObjs().size()); }
    CZNTUndoBuffer* undo() const { return view()->mfpC_GetUndoBuffer(); }
    // Two new user functions from the palette (9900 and 9901); each one's
    // sheet comes up, the main sheet is made active again.
    void placeTwoUserFunctions()
    {
        for (int x : {150, 300}) {
            whenDialog([](QDialog* d) { d->accept(); });
            arm(cmd::UserFuncPalette);
            click({x, 150});
            shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
        }
    }
};

TEST_F(EditDelete, BlocksWiresAndCommentsGoAsOneUndoStep)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    dragWire(a, 4, b, 0);
    ASSERT_EQ(wireCount(), 1);
    auto* note = new CZNTComment(DocRect(300, 220, 400, 260), fbd());
    note->mf_SetWndId(0);
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    const int aId = a->mfi_GetId();
    view()->mfi_SelectObj(a, false);
    view()->mfi_SelectObj(note, true);
    del();
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(aId));
    EXPECT_EQ(wireCount(), 0);
    EXPECT_EQ(sheet()->mf_GetCommentMap().GetCount(), 0);
    EXPECT_TRUE(b->mfpC_GetPinObj(0)->mfb_IsPinVacant());
    EXPECT_TRUE(view()->mfC_Selection().empty());
    EXPECT_EQ(undo()->mfi_GetAction(), CZNTUndoBuffer::Delete);
    // The block, the wire it took with it and the comment.
    EXPECT_EQ(undo()->mfC_Kept().size(), 3u);
    EXPECT_TRUE(fbd()->IsModified());

    // A wire on its own.
    auto* c = addBlock<CZNTFuncAnd>({150, 250});
    dragWire(c, 4, b, 1);
    ASSERT_EQ(wireCount(), 1);
    view()->mfi_SelectObj(fbd()->mf_GetConnectObjs().front(), false);
    del();
    EXPECT_EQ(wireCount(), 0);
    EXPECT_TRUE(b->mfpC_GetPinObj(1)->mfb_IsPinVacant());
    EXPECT_TRUE(c->mfpC_GetPinObj(4)->mfb_IsPinVacant());
}

TEST_F(EditDelete, ASignalLeavesAVacantSignalHoldingItsWiresAndItsPictureGoes)
{
    CZNTBlockItem* sig = placeInSlot(20201, 'I', 3);
    ASSERT_TRUE(sig && !sig->mfb_IsVacantSig());
    auto* gate = addBlock<CZNTFuncAnd>({250, 200});
    dragWire(sig, 0, gate, 0);
    ASSERT_EQ(wireCount(), 1);
    CZNTDoc* schematic = fbd()->mfpC_GetPartnerDoc();
    ASSERT_TRUE(schematic);
    const int id = sig->mfi_GetId();
    view()->mfi_SelectObj(sig, false);
    del();
    CZNTBlockItem* vacant = slotOf('I', 3)->mfpC_GetItem();
    ASSERT_TRUE(vacant);
    EXPECT_TRUE(vacant->mfb_IsVacantSig());
    EXPECT_EQ(wireCount(), 1);
    EXPECT_EQ(vacant->mfpC_GetPinObj(0)->mfi_GetRawWireId(), fbd()->mf_GetConnectObjs().front()->mfi_GetId());
    if (CZNTBlockItem* picture = schematic->mfpC_GetBlockItem(id)) {
        EXPECT_TRUE(picture->mfb_IsVacantSig());
    }
}

TEST_F(EditDelete, AClickOnABlockMakesDeleteAvailable)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    QAction* del = shell.mfpC_MainFrame()->mfpC_Action(cmd::EditDelete);
    view()->mfi_SelectObj(nullptr, false);
    click({150, 100});
    EXPECT_FALSE(del->isEnabled());
    click(a->mfC_GetIconPos() + QPoint(18, 24));
    EXPECT_TRUE(del->isEnabled());
    del->trigger();
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(a->mfi_GetId()));
}

TEST_F(EditDelete, VacantSignalsAloneRemoveNothing)
{
    CZNTBlockItem* vacant = slotOf('I', 1)->mfpC_GetItem();
    ASSERT_TRUE(vacant && vacant->mfb_IsVacantSig());
    const int count = fbd()->mf_GetBlockItemsMap()->GetCount();
    view()->mfi_SelectObj(vacant, false);
    del();
    EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), count);
    EXPECT_EQ(slotOf('I', 1)->mfpC_GetItem(), vacant);
    EXPECT_TRUE(undo()->mfC_Kept().empty());
    EXPECT_TRUE(view()->mfC_Selection().empty());
    EXPECT_TRUE(fbd()->IsModified());
}

TEST_F(EditDelete, TwoUserFunctionsAskOnceAndTakeTheirSheets)
{
    placeTwoUserFunctions();
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9900));
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9901));
    // Each new function's sheet came up; back to the main sheet.
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    view()->mfi_SelectObj(fbd()->mfpC_GetBlockItem(9900), false);
    view()->mfi_SelectObj(fbd()->mfpC_GetBlockItem(9901), true);

    messages.answer(kal::platform::IdNo);
    del();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13298});
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(9900));

    messages.clear();
    view()->mfi_SelectObj(fbd()->mfpC_GetBlockItem(9900), false);
    view()->mfi_SelectObj(fbd()->mfpC_GetBlockItem(9901), true);
    messages.answer(kal::platform::IdYes);
    del();
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13298});
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(9900));
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(9901));
    EXPECT_TRUE(fbd()->mfpC_GetFBDWindow(1)->mfb_IsDeleted());
    EXPECT_TRUE(fbd()->mfpC_GetFBDWindow(2)->mfb_IsDeleted());
    // What stays on the closed sheet are its own pin signals.
    for (const auto& entry : *fbd()->mf_GetBlockItemsMap())
        if (entry.value->mfi_GetWndId() == 1) {
            EXPECT_TRUE(entry.value->mfb_IsSubFbdIoPin());
        }
    EXPECT_TRUE(undo()->mfb_HoldsUserFunc());
}

// Writing, verifying, simulating and monitoring all take the diagram apart
// for code generation: a deleted user function is not offered back after it,
// while another view's undo of something else stays.
TEST_F(EditDelete, CodeGenerationForgetsADeletedUserFunction)
{
    placeTwoUserFunctions();
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    view()->mfi_SelectObj(fbd()->mfpC_GetBlockItem(9900), false);
    messages.answer(kal::platform::IdYes);
    del();
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    ASSERT_TRUE(undo()->mfb_HoldsUserFunc());

    fbd()->mf_GenerateMapsForForge();
    fbd()->mf_UpdateAfterForge();
    EXPECT_FALSE(view()->mfb_CanEditUndo());
    EXPECT_TRUE(undo()->mfC_Kept().empty());
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(9900));
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(9901));

    // A deleted plain block stays undoable through code generation.
    auto* a = addBlock<CZNTFuncAnd>({150, 300});
    const int aId = a->mfi_GetId();
    view()->mfi_SelectObj(a, false);
    del();
    fbd()->mf_GenerateMapsForForge();
    fbd()->mf_UpdateAfterForge();
    ASSERT_TRUE(view()->mfb_CanEditUndo());
    view()->OnEditUndo();
    EXPECT_TRUE(fbd()->mfpC_GetBlockItem(aId));
}

// The value of a deleted block went into a user function: the compare
// reading it inside the function's sheet forgets it, not only the block
// at the wire's end.
TEST_F(EditDelete, ADeletedWordSourceIsForgottenInsideTheUserFunctionItFeeds)
{
    auto* source = addBlock<CZNTFuncAddition>({150, 110});
    const int ufId = fbd()->mfi_CreateBlockItemsId('F', 0);
    const int number = ufId - 9899;
    auto* uf = new CZNTUserFunc(QPoint(300, 110), unsigned(number), 1, 1, 1, 1, CZNTUserFunc::mfi_IconHeightFor(2, 2), fbd());
    uf->mf_SetId(ufId);
    uf->mf_SetWndId(0);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(ufId, uf));
    CFBDWnd* inside = fbd()->mfpC_NewFbdWnd(number, 1, 1, 1, 1);
    CZNTBlockItem* icon = fbd()->mfpC_GetBlockItem(inside->mfi_GetIoRectIdOfPin(1));
    ASSERT_TRUE(icon);
    auto* reader = kal::testfakes::NewBlock<CZNTFuncCompare>(*fbd(), {200, 200}, number);
    ASSERT_TRUE(reader);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), icon, 0, reader, 1), true);
    const int out = kal::testfakes::PinOfType(source, PIN_WORD_OUT);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), source, out, uf, 1), true);
    ASSERT_EQ(reader->mfps_GetInputA()->mi_SourceType, 'B');
    ASSERT_EQ(unsigned(reader->mfps_GetInputA()->mi_SourceNo), source->mfui_GetDeviceNo());

    view()->mfi_SelectObj(source, false);
    del();
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(source->mfi_GetId()));
    EXPECT_EQ(reader->mfps_GetInputA()->mi_SourceType, 0) << "the reader inside forgot the deleted block";
}

// The deleted block fed a function whose sheet passes the value on, through
// a branch, into a second function inside: the readers on the branches in
// that one forget it too.
TEST_F(EditDelete, ADeletedSourceIsForgottenOnTheBranchesOfAFunctionInsideAFunction)
{
    using namespace kal::testfakes;
    auto compareOn = [this](int wnd) { return NewBlock<CZNTFuncCompare>(*fbd(), {200, 200}, wnd); };
    auto iconOf = [this](CZNTUserFunc* uf) {
        return fbd()->mfpC_GetBlockItem(fbd()->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()))->mfi_GetIoRectIdOfPin(1));
    };
    auto branch = [this](CZNTConnect* parent, CZNTBlockItem* to, int toPin) {
        CZNTBlockItem* from = fbd()->mfpC_GetBlockItem(parent->mfi_GetFromId());
        CZNTConnect* b = AddWire(*fbd(), from, parent->mfi_GetFromPinNum(), to, toPin);
        from->mfpC_GetPinObj(parent->mfi_GetFromPinNum())->mf_SetPinConnect(parent->mfi_GetId());
        b->mf_SetParentWireId(parent->mfi_GetId());
        parent->mf_AddSubWire(b->mfi_GetId());
        return b;
    };
    auto* source = addBlock<CZNTFuncAddition>({150, 110});
    CZNTUserFunc* outer = AddUserFunction(*fbd(), QPoint(300, 110));
    const int outerSheet = int(outer->mfui_GetDeviceNo());
    auto* reader = compareOn(outerSheet);
    CZNTUserFunc* inner = AddUserFunction(*fbd(), QPoint(300, 110), outerSheet);
    auto* deep = compareOn(int(inner->mfui_GetDeviceNo()));
    auto* side = compareOn(int(inner->mfui_GetDeviceNo()));
    AddWire(*fbd(), source, PinOfType(source, PIN_WORD_OUT), outer, 1);
    CZNTConnect* toReader = AddWire(*fbd(), iconOf(outer), 0, reader, 1);
    branch(toReader, inner, 1);
    CZNTConnect* toDeep = AddWire(*fbd(), iconOf(inner), 0, deep, 1);
    CZNTConnect* toSide = branch(toDeep, side, 1);
    // Each reader drawn last finds the block behind the functions.
    for (CZNTConnect* w : {toReader, toDeep, toSide})
        kal::editor::TellWordInputs(fbd(), w, true);
    for (CZNTFuncCompare* c : {reader, deep, side})
        ASSERT_EQ(unsigned(c->mfps_GetInputA()->mi_SourceNo), source->mfui_GetDeviceNo()) << c->mfi_GetId();

    view()->mfi_SelectObj(source, false);
    del();
    EXPECT_EQ(reader->mfps_GetInputA()->mi_SourceType, 0);
    EXPECT_EQ(deep->mfps_GetInputA()->mi_SourceType, 0);
    EXPECT_EQ(side->mfps_GetInputA()->mi_SourceType, 0) << "on a branch inside the inner function";
}

TEST_F(EditDelete, PasteOffsetsFollowTheGrid)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    programGrid().mb_GridChecked = 1;
    programGrid().mi_HorzSpace = 8;
    programGrid().mi_VertSpace = 8;
    view()->mfi_SelectObj(a, false);
    del();
    EXPECT_EQ(fbd()->mC_GridPasteOffset, QPoint(28, 16));
    auto* b = addBlock<CZNTFuncAnd>({150, 110});
    programGrid().mb_GridChecked = 0;
    view()->mfi_SelectObj(b, false);
    del();
    programGrid().mb_GridChecked = 1;
    EXPECT_EQ(fbd()->mC_PasteOffset, QPoint(10, 10));
}

} // namespace

namespace {

TEST_F(EditDelete, DetachingTheSheetEmptiesUndoAndSelection)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    view()->mfi_SelectObj(a, false);
    del();
    ASSERT_TRUE(undo()->mfb_CanUndo());
    view()->mf_DetachFbdWnd();
    EXPECT_FALSE(undo()->mfb_CanUndo());
    EXPECT_TRUE(undo()->mfC_Kept().empty());
    EXPECT_TRUE(view()->mfC_Selection().empty());
}

} // namespace

namespace {

// Two functions with their windows; the first is deleted and Renumber
// makes the second one F01. Its window follows it (places on sheet 1),
// and the first one's window goes with its sheet.
TEST_F(EditDelete, RenumberingMovesTheWindowsWithTheirSheets)
{
    placeTwoUserFunctions();
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9901));
    QPointer<CChildFrame> firstFrame = shell.mfpC_FbdFrame(1);
    CChildFrame* secondFrame = shell.mfpC_FbdFrame(2);
    auto* secondView = qobject_cast<CFBDView*>(secondFrame->widget());
    ASSERT_TRUE(firstFrame && secondView);

    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    view()->mfi_SelectObj(fbd()->mfpC_GetBlockItem(9900), false);
    messages.answer(kal::platform::IdYes);
    del();
    messages.answer(kal::platform::IdYes);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::Renumber);
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9900));
    ASSERT_FALSE(fbd()->mfpC_GetFBDWindow(2));
    CFBDWnd* renumbered = fbd()->mfpC_GetFBDWindow(1);
    ASSERT_TRUE(renumbered);

    EXPECT_EQ(shell.mfpC_FbdFrame(1), secondFrame);
    EXPECT_FALSE(shell.mfpC_FbdFrame(2));
    EXPECT_EQ(secondFrame->mfi_GetWndId(), 1);
    EXPECT_EQ(secondFrame->windowTitle(), QStringLiteral("Sub FBD (F01)"));
    EXPECT_EQ(secondView->mfi_GetCurWndId(), 1);
    EXPECT_EQ(secondView->mfpC_GetCurFbdWnd(), renumbered);
    EXPECT_EQ(renumbered->mfpC_GetView(), static_cast<CZNTViewServices*>(secondView));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(firstFrame);

    // What the user draws in the window lands on the function's sheet.
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(secondFrame);
    secondView->viewport()->resize(800, 600);
    std::set<int> before;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        before.insert(e.key);
    shell.mfpC_MainFrame()->mf_OnCommand(20318);
    QPoint at(200, 110);
    secondView->mf_DocToClient(at);
    QTest::mouseClick(secondView->viewport(), Qt::LeftButton, {}, at);
    int placed = 0;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (!before.count(e.key)) {
            ++placed;
            EXPECT_EQ(e.value->mfi_GetWndId(), 1) << e.key;
        }
    EXPECT_EQ(placed, 1);
}

} // namespace

namespace {

// A user function deleted while its sheet's window is open: the window
// goes, and the main sheet's window is the one in front and active again,
// so the next two blocks armed on the palette and clicked where the user
// sees the main sheet both land on it.
TEST_F(EditDelete, AfterAUserFunctionGoesTheMainSheetStaysInFrontForPlacing)
{
    QMdiArea* area = shell.mfpC_MainFrame()->mfpC_MdiArea();
    CChildFrame* main = shell.mfpC_FbdFrame(0);
    shell.mfpC_MainFrame()->show();
    whenDialog([](QDialog* d) { d->accept(); });
    arm(cmd::UserFuncPalette);
    click({150, 150});
    CChildFrame* sub = shell.mfpC_FbdFrame(1);
    ASSERT_TRUE(sub && sub->isVisible());
    ASSERT_EQ(area->activeSubWindow(), sub);
    // The user goes back to the main sheet and deletes the function there.
    area->setActiveSubWindow(main);
    view()->mfi_SelectObj(fbd()->mfpC_GetBlockItem(9900), false);
    messages.answer(kal::platform::IdYes);
    del();
    ASSERT_FALSE(fbd()->mfpC_GetBlockItem(9900));
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(area->activeSubWindow(), main);

    const int schematicItems = fbd()->mfpC_GetPartnerDoc()->mf_GetBlockItemsMap()->GetCount();
    for (QPoint at : {QPoint(300, 110), QPoint(300, 250)}) {
        SCOPED_TRACE(at.y());
        std::set<int> before;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            before.insert(e.key);
        arm(20318);
        // The click goes to whatever window is in front at that place.
        const QPoint global = port()->mapToGlobal(client(at));
        QWidget* under = QApplication::widgetAt(global);
        ASSERT_TRUE(under);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(global));
        int placed = 0;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (!before.count(e.key)) {
                ++placed;
                EXPECT_EQ(e.value->mfi_GetWndId(), 0);
            }
        EXPECT_EQ(placed, 1);
        EXPECT_EQ(area->activeSubWindow(), main);
    }
    EXPECT_EQ(fbd()->mfpC_GetPartnerDoc()->mf_GetBlockItemsMap()->GetCount(), schematicItems);
    EXPECT_TRUE(messages.shown().size() == 1) << messages.last().stringId;
}

} // namespace
