// The editing context menu on the main sheet: what the two insert
// submenus are called and whether they can be used, by what lies under the
// pointer; and a comment put at the menu point.
#include "editorshell.h"

#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/grid.h"
#include "platform/strings.h"

#include <QMenu>

namespace {

class ContextMenu : public EditorShell {
protected:
    struct Shown {
        QString function, logic;
        bool enabled = false;
        int mode = 0; // 1 at the point, 2 into a wire, 3 change of function
    };
    Shown menuAt(QPoint doc)
    {
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(doc)));
        Shown s;
        if (!menu)
            return s;
        auto* f = menu->findChild<QMenu*>("InsertFunction");
        auto* l = menu->findChild<QMenu*>("InsertLogic");
        s.function = f->title();
        s.logic = l->title();
        s.enabled = f->isEnabled() && l->isEnabled();
        s.mode = view()->mb_ChangeFunction ? 3 : view()->mb_InsertOnWire ? 2 : view()->mb_InsertAtMenuPoint ? 1 : 0;
        return s;
    }
};

TEST_F(ContextMenu, TheInsertSubmenusFollowWhatIsUnderThePointer)
{
    using kal::platform::LoadString;
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    auto* timer = addBlock<CZNTFuncDelay>({200, 120});
    auto* gate = addBlock<CZNTFuncAnd>({200, 260});
    auto* wire = new CZNTConnect(DocRect(0, 0, 0, 0), fbd());
    wire->mf_SetWndId(0);
    wire->mfp_GetPoints() = {QPoint(300, 400), QPoint(420, 400)};
    fbd()->mf_AddConnectObj(fbd()->mfi_CreateConnectObjsId(), wire);
    struct Case {
        const char* what;
        QPoint at;
        unsigned function, logic;
        bool enabled;
        int mode;
    };
    const Case cases[] = {
        {"empty ground", {base.left + 200, base.top + 200}, 13290, 13289, true, 1},
        {"wire", {360, 400}, 13290, 13289, true, 2},
        {"single timer", timer->mfC_GetIconPos() + QPoint(18, 18), 13311, 13312, true, 3},
        {"signal", slotCentre('I', 1), 13290, 13289, false, 1},
        {"right edge", {base.right - 10, base.top + 200}, 13290, 13289, false, 0},
        {"below the frame", {base.left + 200, base.bottom - 10}, 13290, 13289, false, 0},
    };
    for (const Case& c : cases) {
        view()->mfi_SelectObj(nullptr, false);
        const Shown s = menuAt(c.at);
        EXPECT_EQ(s.function, LoadString(c.function)) << c.what;
        EXPECT_EQ(s.logic, LoadString(c.logic)) << c.what;
        EXPECT_EQ(s.enabled, c.enabled) << c.what;
        EXPECT_EQ(s.mode, c.mode) << c.what;
    }
    // Two blocks selected and a click on empty ground: nowhere to insert.
    view()->mfi_SelectObj(timer, false);
    view()->mfi_SelectObj(gate, true);
    EXPECT_FALSE(menuAt({base.left + 200, base.top + 200}).enabled);
    // While the program runs.
    view()->mfi_SelectObj(nullptr, false);
    RunStateOf(shell).mf_SetSimulating(1);
    const Shown running = menuAt({base.left + 200, base.top + 200});
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_FALSE(running.enabled);
    // Off the sheet (left of x = 20 too, above or below the frame): no menu at all.
    EXPECT_TRUE(menuAt({base.right + 40, base.top + 100}).function.isEmpty());
    EXPECT_TRUE(menuAt({15, base.top + 200}).function.isEmpty());
    EXPECT_TRUE(menuAt({base.left + 200, base.bottom + 20}).function.isEmpty());
    EXPECT_TRUE(menuAt({base.left + 200, base.top - 20}).function.isEmpty());
}

TEST_F(ContextMenu, TheFirstSeriesListsItsSixteenFunctionsDirectly)
{
    const int type = fbd()->mfui_GetTargetPLC();
    fbd()->mf_SetTargetPLC(0);
    std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client({300, 200})));
    fbd()->mf_SetTargetPLC(unsigned(type));
    ASSERT_TRUE(menu);
    auto* f = menu->findChild<QMenu*>("InsertFunction");
    EXPECT_EQ(f->actions().size(), 16);
    EXPECT_FALSE(f->actions().front()->menu());
}

TEST_F(ContextMenu, ACommentGoesToTheMenuPointOnTheGrid)
{
    programGrid().mb_GridChecked = 1;
    programGrid().mi_HorzSpace = 8;
    programGrid().mi_VertSpace = 8;
    std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client({100, 101})));
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>("ID_33103")->trigger();
    ASSERT_EQ(sheet()->mf_GetCommentMap().GetCount(), 1);
    EXPECT_EQ(sheet()->mf_GetCommentMap().begin()->value->mfC_GetRect(), DocRect(102, 98, 202, 148));

    // Just under the frame's top the comment goes one grid step lower, as a
    // block placed there would, and fits.
    const int top = sheet()->mfpC_GetBaseRect()->mfC_GetRect().top;
    menu.reset(view()->mfpC_PrepareContextMenu(client({300, top + 8})));
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>("ID_33103")->trigger();
    EXPECT_TRUE(shownIds().empty());
    ASSERT_EQ(sheet()->mf_GetCommentMap().GetCount(), 2);
    bool lower = false;
    for (const auto& e : sheet()->mf_GetCommentMap())
        lower = lower || e.value->mfC_GetRect().TopLeft() == QPoint(302, top + 16);
    EXPECT_TRUE(lower);
}

} // namespace

#include "editor/hmiview.h"
#include "model/hmidoc.h"

namespace {

// Context menus of both views built over a selected object and let go
// without being shown, in any order: nothing they leave outlives its owner,
// so closing the program afterwards is safe.
TEST_F(ContextMenu, MenusLetGoUnshownLeaveNothingBehind)
{
    auto* gate = addBlock<CZNTFuncAnd>({200, 260});
    const QPoint onGate = gate->mfC_GetIconPos() + QPoint(12, 12);
    auto* schematic = qobject_cast<CHMIView*>(shell.mfpC_SchematicFrame()->widget());
    ASSERT_TRUE(schematic);
    schematic->resize(900, 700);
    CZNTBlockItem* picture = schematic->mfpC_GetHmiDoc()->mfpC_GetBlockItem(gate->mfi_GetId());
    auto inSchematic = [schematic](QPoint doc) {
        schematic->mf_DocToClient(doc);
        return doc;
    };

    std::vector<QMenu*> menus;
    view()->mfi_SelectObj(gate, false);
    menus.push_back(view()->mfpC_PrepareContextMenu(client(onGate)));
    view()->mfi_SelectObj(gate, false);
    menus.push_back(view()->mfpC_PrepareContextMenu(client({400, 400})));
    if (picture) {
        schematic->mfi_SelectObj(picture, false);
        menus.push_back(schematic->mfpC_PrepareContextMenu(inSchematic(picture->mfC_GetRect().TopLeft() + QPoint(5, 5))));
    }
    schematic->mfi_SelectObj(nullptr, false);
    menus.push_back(schematic->mfpC_PrepareContextMenu(inSchematic({100, 100})));
    for (QMenu* m : menus)
        ASSERT_TRUE(m);
    // Let go in another order than built.
    delete menus[1];
    delete menus.back();
    menus.pop_back();
    delete menus[0];
    for (std::size_t i = 2; i < menus.size(); ++i)
        delete menus[i];
    messages.answer(kal::platform::IdNo); // not saved
    shell.OnFileClose();
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
}

} // namespace

namespace {

// A menu still held when its program closes can be let go afterwards.
TEST_F(ContextMenu, AMenuHeldWhileTheProgramClosesCanBeLetGoAfter)
{
    auto* gate = addBlock<CZNTFuncAnd>({200, 260});
    view()->mfi_SelectObj(gate, false);
    std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client({400, 400})));
    ASSERT_TRUE(menu);
    messages.answer(kal::platform::IdNo); // not saved
    shell.OnFileClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shell.mfb_IsProgramOpen());
    menu.reset();
}

} // namespace
