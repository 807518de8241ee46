// Undo takes back the last move, addition or deletion only: any other change
// of the program (a block's values, a signal's comment, a colour, a setting)
// empties the undo store, so the next Undo takes back nothing; a dialog
// cancelled changes nothing and leaves the last step to undo.
#include "common/scripteddialogs.h"
#include "editorshell.h"
#include "hmishell.h"
#include "scriptedviewdialogs.h"

#include "appstate/commandids.h"
#include "blocks/logic/delay.h"
#include "editor/undobuffer.h"
#include "model/fbdbaserect.h"
#include "model/shape.h"
#include "programdump.h"

#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QScopeGuard>

#include <memory>

namespace {

using kal::testfakes::PressOk;
using kal::testfakes::TypeInto;

class UndoEmptied : public WithViewDialogs<EditorShell> {
protected:
    // Places a delay timer from the palette: the addition Undo takes back.
    CZNTBlockItem* placeDelay()
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        return placeFromPalette(20302, {base.left + 200, base.top + 100});
    }
    static QPoint middle(const CZNTBlockItem* block)
    {
        const DocRect r = block->mfC_GetIconRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    CZNTUndoBuffer* undo() const { return view()->mfpC_GetUndoBuffer(); }

    kal::testfakes::ScriptedDialogs run;
};

struct Change {
    const char* name;
    // Makes the change on the placed delay or elsewhere in the program.
    std::function<void(CZNTBlockItem* delay)> make;
    // The change is still there after the Undo command.
    std::function<bool(CZNTBlockItem* delay)> kept;
};

} // namespace

TEST_F(UndoEmptied, EveryChangeButAMoveAnAdditionOrADeletionEmptiesTheStore)
{
    CZNTBlockItem* input = placeInSlot(20201, 'I', 1);
    ASSERT_TRUE(input);
    const auto delayOf = [](CZNTBlockItem* b) { return static_cast<CZNTFuncDelay*>(b)->mf_GetParams().values[0]; };

    const Change changes[] = {
        {"a delay's value in its dialog, opened by a double click",
         [&](CZNTBlockItem* delay) {
             run.always = [](QDialog& d) {
                 TypeInto(d, 8457, "25");
                 PressOk(d);
             };
             doubleClick(delay);
         },
         [&](CZNTBlockItem* delay) { return delayOf(delay) == 25; }},
        {"a comment in the dialog the context menu's Properties opens",
         [&](CZNTBlockItem* delay) {
             run.always = [](QDialog& d) {
                 d.findChild<QLineEdit*>(QStringLiteral("IDC_8025"))->setText(QStringLiteral("pump"));
                 PressOk(d);
             };
             click(middle(delay)); // selects it: no move
             command(kal::app::cmd::OpenParams);
         },
         [](CZNTBlockItem* delay) { return delay->mfC_GetComment() == "pump"; }},
        {"an input signal's comment in the signal dialog",
         [&](CZNTBlockItem*) {
             whenDialog([](QDialog* d) {
                 d->findChild<QLineEdit*>(QStringLiteral("IDC_8025"))->setText(QStringLiteral("start"));
                 PressOk(*d);
             });
             doubleClick(input);
         },
         [&](CZNTBlockItem*) { return input->mfC_GetComment() == "start"; }},
        {"the sheets' colour",
         [&](CZNTBlockItem*) {
             dialogs->color = [](unsigned& c) {
                 c = 0x00A0B0C0;
                 return true;
             };
             command(cmd::BaseRectColor);
         },
         [&](CZNTBlockItem*) { return sheet()->mfui_GetBaseRectColor() == 0x00A0B0C0u; }},
        {"the wire colours",
         [&](CZNTBlockItem*) {
             whenDialog([](QDialog* d) { PressOk(*d); });
             command(kal::app::cmd::OptWireColors);
         },
         [](CZNTBlockItem*) { return true; }},
        {"the display font of the program",
         [&](CZNTBlockItem*) {
             whenDialog([](QDialog* d) { d->accept(); });
             command(kal::app::cmd::OptDisplayFont);
         },
         [](CZNTBlockItem*) { return true; }},
    };
    for (const Change& c : changes) {
        CZNTBlockItem* delay = placeDelay();
        ASSERT_TRUE(delay) << c.name;
        ASSERT_TRUE(undo()->mfb_CanUndo()) << c.name;
        c.make(delay);
        EXPECT_FALSE(undo()->mfb_CanUndo()) << c.name;
        command(kal::app::cmd::EditUndo);
        if (fbd()->mfpC_GetBlockItem(delay->mfi_GetId()) != delay) {
            ADD_FAILURE() << c.name << ": the placing was undone";
            continue;
        }
        EXPECT_TRUE(c.kept(delay)) << c.name;
        // Out of the way of the next one (a deletion Undo would take back).
        click(middle(delay));
        key(Qt::Key_Delete);
    }
    EXPECT_EQ(shownIds(), std::vector<unsigned>{});
}

// What changes nothing in the program leaves the last step to undo.
TEST_F(UndoEmptied, WhatChangesNothingLeavesTheLastStepToUndo)
{
    const struct {
        const char* name;
        std::function<void(CZNTBlockItem*)> act;
    } cases[] = {
        {"a block's dialog cancelled",
         [&](CZNTBlockItem* delay) {
             run.always = [](QDialog& d) { TypeInto(d, 8457, "25"); }; // left open: cancelled
             doubleClick(delay);
             EXPECT_EQ(run.opened.value(run.opened.size() - 1), QStringLiteral("IDD_2083"));
         }},
        {"a block's dialog whose OK its range refused, then cancelled",
         [&](CZNTBlockItem* delay) {
             run.always = [](QDialog& d) {
                 TypeInto(d, 8457, "99999");
                 PressOk(d); // refused: left open, so cancelled
             };
             doubleClick(delay);
             EXPECT_EQ(shownIds().back(), 61713u);
         }},
        {"the schematic window shown and closed",
         [&](CZNTBlockItem*) {
             command(kal::app::cmd::ViewSchematic);
             command(kal::app::cmd::ViewSchematic);
             // Back to the diagram's window, where its Undo is.
             shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(0));
         }},
    };
    for (const auto& c : cases) {
        CZNTBlockItem* delay = placeDelay();
        ASSERT_TRUE(delay) << c.name;
        const int id = delay->mfi_GetId();
        c.act(delay);
        ASSERT_TRUE(undo()->mfb_CanUndo()) << c.name;
        command(kal::app::cmd::EditUndo);
        EXPECT_FALSE(fbd()->mfpC_GetBlockItem(id)) << c.name;
    }
}

// The schematic's own changes: a shape's pen width and colours and the
// picture's colour. Each marks the program, so closing asks to save it.
class SchematicUndoEmptied : public WithViewDialogs<HmiShell> {};

TEST_F(SchematicUndoEmptied, APenWidthAColourOrTheBaseColourEmptiesTheStore)
{
    const auto pick = [this](unsigned color) {
        dialogs->color = [color](unsigned& c) {
            c = color;
            return true;
        };
    };
    const struct {
        const char* name;
        std::function<void()> make;
    } changes[] = {
        {"the selected shape's pen width", [&] { command(cmd::PenThick); }},
        {"the picture's colour",
         [&] {
             pick(0x00102030);
             command(cmd::SchematicBaseRectColor);
         }},
        {"the selected shape's line colour",
         [&] {
             pick(0x000000FF);
             command(cmd::LineColor);
         }},
        {"the selected shape's fill colour",
         [&] {
             pick(0x0000FF00);
             command(cmd::BrushColor);
         }},
        // The colour new shapes get stays; the shape, read from a file, had
        // another.
        {"a line colour the window already had, new to the shape",
         [&] {
             for (CZNTDrawObj* obj : hview()->mfC_Selection())
                 static_cast<CZNTShape*>(obj)->mf_SetLineColor(0x00808080);
             hmi()->SetModifiedFlag(false);
             pick(0x000000FF);
             command(cmd::LineColor);
         }},
    };
    for (const auto& c : changes) {
        CZNTDrawObj* shape = drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(120, 90));
        ASSERT_TRUE(shape) << c.name;
        ASSERT_TRUE(hview()->mfpC_GetUndoBuffer()->mfb_CanUndo()) << c.name;
        hclick(QPoint(40, 60)); // selects it on its edge: no move
        hmi()->SetModifiedFlag(false);
        c.make();
        EXPECT_TRUE(hmi()->IsModified()) << c.name;
        EXPECT_FALSE(hview()->mfpC_GetUndoBuffer()->mfb_CanUndo()) << c.name;
        command(kal::app::cmd::EditUndo);
        EXPECT_EQ(hmi()->mC_Shapes.GetCount(), int(&c - changes) + 1) << c.name << ": the drawing was undone";
    }
}

// "Import picture" from the context menu, ended without a picture: nothing
// changed, and Undo takes back the shape drawn before it.
TEST_F(SchematicUndoEmptied, AnImportEndedWithoutAPictureLeavesTheDrawingToUndo)
{
    const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
    ASSERT_TRUE(drawShape(cmd::DrawRect, QPoint(40, 40), QPoint(120, 90)));
    const kal::testfakes::ProgramDump drawn = kal::testfakes::DumpProgram(*fbd());
    dialogs->imageOpenPath = [] { return QString(); };
    std::unique_ptr<QMenu> menu(hview()->mfpC_PrepareContextMenu(hclient(QPoint(300, 300))));
    ASSERT_TRUE(menu);
    QAction* import = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == cmd::ImportImageAtMenu)
            import = a;
    ASSERT_TRUE(import && import->isEnabled());
    import->trigger();
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == drawn);
    ASSERT_TRUE(hview()->mfb_CanEditUndo());
    command(kal::app::cmd::EditUndo);
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before)
        << kal::testfakes::DumpDifference(before, kal::testfakes::DumpProgram(*fbd()));
}

