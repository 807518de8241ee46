// Commands that change the program without a step of their own leave no
// step in any window's undo store: an Undo in the diagram or in the
// schematic would otherwise take back something over a program it no
// longer knows.
#include "hmishell.h"

#include "blocks/logic/gates.h"
#include "model/fbdbaserect.h"
#include "model/hmidoc.h"

#include <QAction>
#include <QMenu>
#include <QSpinBox>

#include <memory>

namespace {

class CommandStores : public HmiShell {
protected:
    void activate(QMdiSubWindow* frame) { shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(frame); }
    // The step each view of the program holds, both windows, every sheet.
    std::vector<unsigned> steps() const
    {
        std::vector<unsigned> held;
        for (CZNTDoc* doc : {static_cast<CZNTDoc*>(fbd()), static_cast<CZNTDoc*>(hmi())})
            for (const CZNTViewServices* v : doc->mf_GetViews())
                held.push_back(v->mfu_StandingUndoStep());
        return held;
    }
    // A step in each window's store: a block placed on the main sheet, a
    // rectangle drawn in the schematic.
    void stepInBothWindows()
    {
        activate(shell.mfpC_FbdFrame(0));
        mi_Sheet = 0;
        const int n = hmi()->mC_Shapes.GetCount();
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        ASSERT_TRUE(placeFromPalette(20302, {base.left + 200 + 120 * n, base.top + 350}));
        activate(shell.mfpC_SchematicFrame());
        ASSERT_TRUE(drawShape(cmd::DrawRect, QPoint(40 + 20 * n, 300), QPoint(60 + 20 * n, 330)));
        activate(shell.mfpC_FbdFrame(0));
        ASSERT_NE(view()->mfu_StandingUndoStep(), 0u);
        ASSERT_NE(hview()->mfu_StandingUndoStep(), 0u);
    }
    // Two gates in a row between two others, framed and folded.
    void foldMiddleGates()
    {
        CZNTBlockItem* gates[] = {addBlock<CZNTFuncAnd>({300, 150}), addBlock<CZNTFuncAnd>({450, 150}),
                                  addBlock<CZNTFuncAnd>({570, 150}), addBlock<CZNTFuncAnd>({720, 150})};
        for (int i = 0; i < 3; ++i) {
            CZNTConnect* w = kal::testfakes::AddWire(*fbd(), gates[i], 4, gates[i + 1], 0);
            w->mf_SetWidth(2);
            w->mf_Redraw();
        }
        drag(QPoint(400, 100), QPoint(670, 260));
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(QPoint(402, 102))));
        ASSERT_TRUE(menu);
        auto* make = menu->findChild<QAction*>(QStringLiteral("ID_33104"));
        ASSERT_TRUE(make);
        ASSERT_TRUE(make->isEnabled());
        make->trigger();
    }
    CZNTUserFunc* userFunction() const
    {
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (auto* uf = dynamic_cast<CZNTUserFunc*>(e.value))
                return uf;
        return nullptr;
    }
};

} // namespace

TEST_F(CommandStores, ACommandThatChangedTheProgramWithoutAStepEmptiesEveryStore)
{
    const struct {
        const char* name;
        std::function<void()> run;
        // The change is there afterwards.
        std::function<bool()> done;
    } commands[] = {
        {"the display manager left with OK",
         [&] {
             fbd()->SetModifiedFlag(false);
             inDisplayManager([](QDialog* d) {
                 d->accept();
                 if (d->isVisible())
                     d->reject(); // OK refused: the check below fails
             });
         },
         [&] { return fbd()->IsModified(); }},
        {"a rubber-band selection folded into a user function", [&] { foldMiddleGates(); },
         [&] { return userFunction() != nullptr; }},
        {"the pins of a user function changed from its sheet",
         [&] {
             CZNTUserFunc* uf = userFunction();
             ASSERT_TRUE(uf);
             QMdiSubWindow* subSheet = shell.mfpC_FbdFrame(int(uf->mfui_GetDeviceNo()));
             ASSERT_TRUE(subSheet);
             subSheet->showNormal();
             activate(subSheet);
             ASSERT_EQ(shell.mfpC_MainFrame()->mfpC_MdiArea()->activeSubWindow(), subSheet);
             whenDialog([](QDialog* d) {
                 d->findChild<QSpinBox*>("IDC_8433")->setValue(3);
                 d->accept();
             });
             command(cmd::OptSubSheetPins);
         },
         [&] { return userFunction() && userFunction()->mfi_GetBitInputCount() == 3; }},
    };
    for (const auto& c : commands) {
        ASSERT_NO_FATAL_FAILURE(stepInBothWindows()) << c.name;
        c.run();
        EXPECT_TRUE(c.done()) << c.name;
        EXPECT_EQ(steps(), std::vector<unsigned>(steps().size(), 0u)) << c.name;
    }
}
