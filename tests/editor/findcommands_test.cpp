// The search dialogs and the find and renumber commands of the real window.
#include "controlscreens.h"
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "editor/searchdlgs.h"
#include "editor/undobuffer.h"

#include <gmock/gmock.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Drives the find and renumber commands through the main window's command handler and judges them
// by the selection left in the views and the message ids shown. A search runs in one call: a
// handler for the dialog is set up, the command opens the dialog, and the handler types, clicks
// and closes it. The two shorthands differ only in the command and the control ids they pass.
// Messages pile up in a shared list, so a test that checks several searches clears it between
// them.
class FindCommands : public EditorShell {
protected:
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    // Types `text` into the next search dialog and presses its search
    // button (and Cancel should it stay open).
    void search(int id, const QString& text, int editId, int findId)
    {
        // Set up before the command is given, since the dialog appears while the command runs. The
        // captures are copies, so the handler does not lean on this call's locals.
        whenDialog([=](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(editId))->setText(text);
            d->findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(findId))->click();
            if (d->isVisible())
                d->reject();
        });
        command(id);
    }
    void byComment(const QString& text) { search(cmd::FindByComment, text, 8151, 8155); }
    void byNumber(const QString& text) { search(cmd::FindByNumber, text, 8161, 8158); }
};

TEST(SignalSearchParse, LettersAndNumbers)
{
    struct Case {
        QString text;
        bool ok;
        unsigned letter;
        int number;
    };
    // The 42 put into number beforehand shows what parsing leaves alone: "7" and "M" keep it,
    // while the refused "A65" and "A-1" still hand back 65 and -1. A filled output is therefore no
    // sign of success; only the result is. The letter comes back in upper case, and A ends at 64
    // while E takes 99.
    for (const Case& c : {Case{"i3", true, 'I', 3}, Case{" B12 ", true, 'B', 12}, Case{"A64", true, 'A', 64},
                          Case{"A65", false, 'A', 65}, Case{"A-1", false, 'A', -1}, Case{"X1", false, 'X', 1},
                          Case{"7", false, '7', 42}, Case{"M", true, 'M', 42}, Case{"E99", true, 'E', 99},
                          Case{"C5", false, 'C', 5}}) {
        unsigned letter = 0;
        int number = 42;
        EXPECT_EQ(CZNTSignalSearchDlg::mfb_Parse(c.text, letter, number), c.ok) << c.text.toStdString();
        EXPECT_EQ(letter, c.letter) << c.text.toStdString();
        EXPECT_EQ(number, c.number) << c.text.toStdString();
    }
}

TEST_F(FindCommands, ACommentSearchSelectsEveryMatchIgnoringCaseAndBlanks)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    auto* c = addBlock<CZNTFuncOr>({300, 250});
    auto* d = addBlock<CZNTFuncAnd>({150, 250});
    auto* e = addBlock<CZNTFuncAnd>({150, 390});
    a->mf_SetComment("Pump");
    b->mf_SetComment("PUMP");
    c->mf_SetComment("Valve");
    d->mf_SetComment("pump ");
    e->mf_SetComment("\tPump");
    // Case and outer blanks are ignored in the search text and in the comments alike, so this text
    // meets "PUMP", "pump " and "\tPump"; only c stays out.
    byComment(QStringLiteral("  pump "));
    EXPECT_THAT(view()->mfC_Selection(), testing::UnorderedElementsAre(a, b, d, e));

    messages.clear();
    byComment(QStringLiteral("Fan"));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13093});
    // A search that finds nothing also drops the four blocks selected before.
    EXPECT_TRUE(view()->mfC_Selection().empty());

    messages.clear();
    byComment(QStringLiteral("   "));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13080});
}

TEST_F(FindCommands, ANumberSearchFindsTheDeviceOrSaysWhyNot)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    byNumber(QStringLiteral("b%1").arg(a->mfui_GetDeviceNo()));
    // Fatal, because the next check reads element 0.
    ASSERT_EQ(view()->mfC_Selection().size(), 1u);
    EXPECT_EQ(view()->mfC_Selection()[0], a);

    struct Case {
        QString text;
        unsigned message;
    };
    // Three refusals with a message each: no text, a letter the search does not take, and a B
    // number that no block here has.
    for (const Case& c : {Case{"", 13091}, Case{"Q5", 13092}, Case{"B199", 13094}}) {
        messages.clear();
        byNumber(c.text);
        EXPECT_EQ(shownIds(), std::vector<unsigned>{c.message}) << c.text.toStdString();
    }
}

TEST_F(FindCommands, RenumberClosesTheGapsAfterAQuestion)
{
    auto* a = addBlock<CZNTFuncAnd>({150, 110});
    auto* b = addBlock<CZNTFuncOr>({300, 110});
    auto* c = addBlock<CZNTFuncOr>({300, 250});
    view()->mfi_SelectObj(b, false);
    command(cmd::EditDelete);
    // With b deleted, a holds n and c still n + 2; this is the gap to close.
    ASSERT_EQ(c->mfui_GetDeviceNo(), a->mfui_GetDeviceNo() + 2);
    // The answer is laid ready first, because the question comes up inside the command.
    messages.answer(kal::platform::IdNo);
    command(cmd::Renumber);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13095});
    EXPECT_EQ(c->mfui_GetDeviceNo(), a->mfui_GetDeviceNo() + 2);
    messages.answer(kal::platform::IdYes);
    command(cmd::Renumber);
    EXPECT_EQ(c->mfui_GetDeviceNo(), a->mfui_GetDeviceNo() + 1);
    // Nothing is left to undo after renumbering, the deletion of b included.
    EXPECT_FALSE(view()->mfpC_GetUndoBuffer()->mfb_CanUndo());
}

// Matches on two sub-sheets open both; each is selected in the window of
// its own sheet, and two matches on one sheet stay selected together.
TEST_F(FindCommands, MatchesOnSubSheetsAreSelectedInTheWindowsOfTheirSheets)
{
    whenDialog([](QDialog* d) { d->accept(); });
    arm(cmd::UserFuncPalette);
    click({300, 150});
    whenDialog([](QDialog* d) { d->accept(); });
    arm(cmd::UserFuncPalette);
    click({300, 400});
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(9900) && fbd()->mfpC_GetBlockItem(9901));
    // Closed where they exist, so that the views of sheets 1 and 2 found below must have been
    // opened by the search.
    for (int wnd : {1, 2})
        if (QMdiSubWindow* frame = shell.mfpC_FbdFrame(wnd))
            frame->close();
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
    auto onSheet = [this](int wnd, QPoint at) {
        // The block is added first and given its window number afterwards, which lets blocks of
        // different sheets share the point 150, 110.
        auto* block = addBlock<CZNTFuncAnd>(at);
        block->mf_SetWndId(wnd);
        block->mf_SetComment("Pump");
        return block;
    };
    CZNTBlockItem* main = onSheet(0, {150, 110});
    CZNTBlockItem* first = onSheet(1, {150, 110});
    CZNTBlockItem* second = onSheet(1, {150, 250});
    CZNTBlockItem* other = onSheet(2, {150, 110});
    byComment(QStringLiteral("pump"));
    // The cast of a null view gives null, so a sheet whose window was not opened fails the
    // assertion below.
    auto viewOf = [this](int wnd) { return dynamic_cast<CZNTView*>(fbd()->mfpC_GetFBDWindow(wnd)->mfpC_GetView()); };
    ASSERT_TRUE(viewOf(1) && viewOf(2)) << "both sheets were opened";
    EXPECT_EQ(view()->mfC_Selection(), std::vector<CZNTDrawObj*>{main});
    EXPECT_THAT(viewOf(1)->mfC_Selection(), testing::UnorderedElementsAre(first, second));
    EXPECT_EQ(viewOf(2)->mfC_Selection(), std::vector<CZNTDrawObj*>{other});
}

// Objects of the display manager are not shown on a sheet: finding one
// says whose it is, and renumbering is refused while they exist.
TEST_F(FindCommands, DisplayManagerObjectsAreNamedNotShownAndStopTheRenumbering)
{
    AddScreen(fbd(), 5, "OK", QByteArray());
    CZNTFuncDisplay* display = AddScreenText(fbd(), 11, 5, "A");
    display->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    display->mf_SetComment("Level");
    byNumber(QStringLiteral("B11"));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61774});
    messages.clear();
    byComment(QStringLiteral("Level"));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61776});
    EXPECT_TRUE(view()->mfC_Selection().empty());
    messages.clear();
    messages.answer(kal::platform::IdYes);
    command(cmd::Renumber);
    // Yes does not help here: the refusal 61772 follows the question, and the block keeps its id
    // 11.
    EXPECT_EQ(shownIds(), (std::vector<unsigned>{13095, 61772}));
    EXPECT_EQ(display->mfi_GetId(), 11);
}

} // namespace
