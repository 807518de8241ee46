// The display-manager table: its reset, the repair of files from before
// display blocks were tied to their screens, and the button that shows
// whether the program has screens.
#include "editor/dispmgrrepair.h"

#include "controlscreens.h"
#include "editorshell.h"
#include "viewimage.h"

#include "blocks/display/display.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"

#include <gtest/gtest.h>

namespace {

// Checks what mfb_RemoveInvalidDPs removes, what the table's reset clears, and that the editor
// paints its display manager button by the table's empty flag. The repair tests use a bare
// document and add blocks and table rows separately, so a screen can exist without a row. The
// later ones use a whole editor shell, and the last saves and reopens real files. ScreenBlock
// reports through IsA() whatever kind it is given, so one helper makes both screens and ordinary
// blocks posing as screens.
class ScreenBlock : public CZNTBlockItem {
public:
    ScreenBlock(CFBDDoc* doc, unsigned kind) : CZNTBlockItem(QPoint(10, 10), 30, 30, doc), mui_Kind(kind) {}
    unsigned IsA() const override { return mui_Kind; }

private:
    unsigned mui_Kind;
};

class DispMgrRepair : public ::testing::Test {
protected:
    // Adds the block alone, without a table row; a test that wants the screen listed calls row()
    // as well.
    int screen(int id, unsigned kind = TypeCode::ControlDisplay)
    {
        auto* b = new ScreenBlock(&doc, kind);
        b->mf_SetId(id);
        b->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        doc.mf_AddBlockItem(id, b);
        return id;
    }
    // cdp is the id of the screen the block belongs to. It is taken as given, so a display can
    // also name a block that is no screen.
    int display(int id, int cdp)
    {
        auto* b = new CZNTFuncDisplay(QPoint(0, 0), unsigned(id), &doc, unsigned(cdp));
        b->mf_SetId(id);
        b->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        doc.mf_AddBlockItem(id, b);
        return id;
    }
    // Row `r` shows screen `cdp` with `dp` in its first cell.
    void row(int r, int cdp, int dp, int copy)
    {
        ZNTDispManagerTable& t = doc.mf_GetDispManagerTable();
        if (int(t.mC_Rows.size()) <= r)
            t.mC_Rows.resize(size_t(r) + 1);
        t.mC_Rows[size_t(r)].mi_Used = 1;
        t.mC_Rows[size_t(r)].mi_CDPNum = cdp;
        t.mC_Rows[size_t(r)].mC_Cells[0] = {1, dp, copy};
        // The flag is not worked out from the rows, so it has to be cleared along with filling
        // one.
        t.mf_SetEmpty(false);
    }
    bool has(int id) const { return doc.mfpC_GetBlockItem(id) != nullptr; }

    CFBDDoc doc;
};

} // namespace

TEST_F(DispMgrRepair, DisplaysOfMissingOrWrongScreensGo)
{
    // A screen that is an ordinary block: its display goes, the block stays.
    screen(12010, TypeCode::Addition);
    display(12011, 12010);
    EXPECT_TRUE(kal::editor::mfb_RemoveInvalidDPs(&doc));
    EXPECT_FALSE(has(12011));
    EXPECT_TRUE(has(12010));
    // Nothing cleared the flag in this test, so the repair must leave it set for a program without
    // screens.
    EXPECT_TRUE(doc.mf_GetDispManagerTable().mfb_IsEmpty());
}

// The two screens differ only in the table: 12030 has a row and stays with its display, 12020 has
// none and both its blocks go.
TEST_F(DispMgrRepair, AScreenWithoutARowGoesWithItsDisplays)
{
    screen(12020);
    display(12021, 12020);
    screen(12030);
    display(12031, 12030);
    row(0, 12030, 12031, 0);
    EXPECT_TRUE(kal::editor::mfb_RemoveInvalidDPs(&doc));
    EXPECT_FALSE(has(12020));
    EXPECT_FALSE(has(12021));
    EXPECT_TRUE(has(12030) && has(12031));
    EXPECT_FALSE(doc.mf_GetDispManagerTable().mfb_IsEmpty());
}

// The first call finds only the copy listing, returns false and changes nothing. The second also
// finds display 12051 on an ordinary block, returns true, and this time takes 12041 away too.
TEST_F(DispMgrRepair, ACopyOnlyListingIsMendedOnlyWithAnotherRepair)
{
    screen(12040);
    display(12041, 12040);
    row(0, 12040, 12041, 1); // listed only as a copy
    EXPECT_FALSE(kal::editor::mfb_RemoveInvalidDPs(&doc));
    EXPECT_TRUE(has(12041));

    screen(12050, TypeCode::Addition);
    display(12051, 12050);
    EXPECT_TRUE(kal::editor::mfb_RemoveInvalidDPs(&doc));
    EXPECT_FALSE(has(12041));
    EXPECT_FALSE(has(12051));
    // The screen keeps its row; the removed block leaves its cell.
    const ZNTDispManagerRow& r = doc.mf_GetDispManagerTable().mC_Rows[0];
    EXPECT_EQ(r.mi_Used, 1);
    EXPECT_EQ(r.mi_CDPNum, 12040);
    EXPECT_EQ(r.mC_Cells[0], ZNTDispManagerCell());
}

// The rows lie on both sides of the reset's edge: 0 and 200 are cleared, while 201 keeps its 9 and
// the table still counts as empty.
TEST(DispMgrTable, ResetClearsTheUsedRowsAndKeepsTheRest)
{
    ZNTDispManagerTable t;
    EXPECT_TRUE(t.mfb_IsEmpty()); // a new program has no screens
    t.mC_Rows.resize(202);
    for (int r : {0, 200, 201})
        t.mC_Rows[size_t(r)] = {1, 9, {}};
    // The last of the 11 cells, so a clearing that stops short is noticed.
    t.mC_Rows[0].mC_Cells[10] = {1, 7, 1};
    t.mi_RowCount = 3;
    t.mC_Settings.fill(5);
    t.mf_ClearDisplayManagerTable();
    EXPECT_EQ(t.mi_RowCount, 0);
    EXPECT_EQ(t.mC_Settings, (std::array<qint32, 12>{0, 4, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t.mC_Rows[0], ZNTDispManagerRow());
    EXPECT_EQ(t.mC_Rows[200], ZNTDispManagerRow());
    EXPECT_EQ(t.mC_Rows[201].mi_CDPNum, 9);
    EXPECT_TRUE(t.mfb_IsEmpty());
}

class DispMgrButton : public EditorShell {};

TEST_F(DispMgrButton, IsLitWhileTheProgramHasScreensAndOffAfterTheReset)
{
    std::vector<int> states;
    // The painter is static and outlives the test, while the recorder refers to local variables,
    // so the old one must be put back at the end.
    const auto painter = CZNTDoc::ms_SystemIconPainter;
    CZNTDoc::ms_SystemIconPainter = [&](QPainter* p, const QByteArray& name, int state, int set, QPoint pos, QSize size) {
        if (name == "DISPLAY MANAGER FBD")
            states.push_back(state);
        return painter && painter(p, name, state, set, pos, size);
    };
    ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    for (bool screens : {false, true}) {
        table.mf_SetEmpty(!screens);
        states.clear();
        renderView(*view(), 2, {1200, 900});
        // One entry exactly: the button is painted once per rendering, with state 1 for screens
        // and 0 for none.
        EXPECT_EQ(states, std::vector<int>{screens ? 1 : 0});
    }
    table.mf_ClearDisplayManagerTable();
    states.clear();
    renderView(*view(), 2, {1200, 900});
    EXPECT_EQ(states, std::vector<int>{0});
    CZNTDoc::ms_SystemIconPainter = painter;
}

// A program written by a release before version 331 goes through the repair
// when it is opened; a current file keeps what it holds.
class DispMgrOldFile : public EditorShell {};

TEST_F(DispMgrOldFile, AVersion330FileLosesTheDisplaysOfAScreenWithoutARow)
{
    for (const int version : {330, 350}) {
        SCOPED_TRACE(version);
        shell.OnFileNew();
        AddScreen(fbd(), 1, "OK", QByteArray());
        AddScreenText(fbd(), 11, 1, "A");
        // Screen 2 lost its row; its display block still names it.
        auto* lost = new CZNTControlDisplay(QPoint(0, 0), 2, fbd());
        lost->mf_SetId(2);
        lost->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        ASSERT_TRUE(fbd()->mf_AddBlockItem(2, lost));
        AddScreenText(fbd(), 12, 2, "B");
        fbd()->mf_GetDispManagerTable().mf_SetEmpty(false);

        const QString path = home.path() + QStringLiteral("/v%1.kal").arg(version);
        shell.mfpC_MainFrame()->mfn_AskSavePath = [&](const QString&, const QString&) { return path; };
        // Set for this save only and returned to 0 afterwards, so it does not carry over into the
        // next round.
        fbd()->mi_SaveVersion = version;
        ASSERT_TRUE(shell.OnFileSaveAs());
        fbd()->mi_SaveVersion = 0;
        shell.OnFileClose();
        ASSERT_TRUE(shell.OpenDocumentFile(path));
        // Makes sure the file really carries the version asked for; otherwise the two rounds could
        // be testing the same path.
        EXPECT_EQ(fbd()->mfr_ProgramData().mi_FileVersion, version);
        const bool repaired = version < 331;
        EXPECT_TRUE(fbd()->mfpC_GetBlockItem(1));
        EXPECT_TRUE(fbd()->mfpC_GetBlockItem(11));
        // At 330 screen 2 and its display 12 must be gone, at 350 both must still be there.
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(2) == nullptr, repaired);
        EXPECT_EQ(fbd()->mfpC_GetBlockItem(12) == nullptr, repaired);
        shell.OnFileClose();
    }
}
