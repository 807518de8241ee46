// Blocks and gates chosen from the menus of the real window: placed at the
// context menu's point, armed for the next click, put in place of a wired
// block, and put into a wire; the display manager's cells follow.
#include "kinds/typecodes.h"
#include "editorshell.h"
#include "programdump.h"

#include "common/fbdwiring.h"

#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "editor/undobuffer.h"
#include "editor/wordinputs.h"
#include "model/comment.h"
#include "model/comninput.h"
#include "model/connect.h"
#include "model/dispmgrcell.h"
#include "model/fbdbaserect.h"
#include "model/grid.h"
#include "model/fbdwnd.h"
#include "model/pin.h"
#include "model/userfunc.h"
#include "platform/codepage.h"

#include <QMenu>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

// A display-manager cell as the display blocks keep one.
class TestCell : public CZNTBlockItem, public CZNTDisplayManagerCell {
public:
    explicit TestCell(CZNTDoc* doc) : CZNTBlockItem(QPoint(0, 0), 36, 36, doc) { mf_SetWndId(kWndId); }
    unsigned IsA() const override { return TypeCode::Display; }
    void mf_GetShownDevice(unsigned& l, unsigned& n, int& k) const override { l = letter, n = number, k = kind; }
    void mf_SetConDetailsofDP(int l, int n, int k, int c) override
    {
        letter = unsigned(l), number = unsigned(n), kind = k, connected = c;
    }
    unsigned letter = 0, number = 0;
    int kind = 0, connected = 0;
};

// Only its kind matters to the Edit menu.
class StandInUserFunc : public CZNTBlockItem {
public:
    StandInUserFunc(QPoint at, unsigned, CZNTDoc* doc) : CZNTBlockItem(at, 36, 36, doc) {}
    unsigned IsA() const override { return TypeCode::UserFunc; }
};

class MenuPlace : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        useGrid(true);
        sheet()->mf_EnlargeBaseRect(1400, 900);
    }
    // A context menu at a document point, and one of its items chosen.
    void fromContextMenu(QPoint doc, int command)
    {
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(doc)));
        ASSERT_TRUE(menu);
        auto* action = menu->findChild<QAction*>(QStringLiteral("ID_%1").arg(command));
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    // An item of one of the Edit menu's four popups.
    void fromEditMenu(const char* popup, int command)
    {
        auto* menu = shell.mfpC_MainFrame()->findChild<QMenu*>(QString::fromLatin1(popup));
        ASSERT_TRUE(menu);
        auto* action = menu->findChild<QAction*>(QStringLiteral("ID_%1").arg(command));
        ASSERT_TRUE(action);
        menu->setActiveAction(action);
        QMetaObject::invokeMethod(menu, "triggered", Q_ARG(QAction*, action));
    }
    // A routed wire of the from pin's kind.
    CZNTConnect* wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        CZNTConnect* w = kal::testfakes::AddWire(*fbd(), from, fromPin, to, toPin);
        w->mf_SetWidth(from->mfpC_GetPinObj(fromPin)->mfb_IsBitPin() ? 2 : 4);
        w->mf_Redraw();
        return w;
    }
    // (from block, from pin, to block, to pin) of every wire.
    using Link = std::tuple<int, int, int, int>;
    std::set<Link> links() const
    {
        std::set<Link> all;
        for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
            all.insert({w->mfi_GetFromId(), w->mfi_GetFromPinNum(), w->mfi_GetToId(), w->mfi_GetToPinNum()});
        return all;
    }
    // AND gates a and b feed the two inputs of `old`, whose output feeds `target`.
    struct GateChain {
        CZNTBlockItem *a, *b, *old, *target;
    };
    GateChain gateChain()
    {
        GateChain g{addBlock<CZNTFuncAnd>({200, 120}), addBlock<CZNTFuncAnd>({200, 300}),
                    addBlock<CZNTFuncAnd>({420, 200}), addBlock<CZNTFuncAnd>({640, 200})};
        wire(g.a, 4, g.old, 0);
        wire(g.b, 4, g.old, 1);
        wire(g.old, 4, g.target, 0);
        return g;
    }
    int blockCount() const { return fbd()->mf_GetBlockItemsMap()->GetCount(); }
    QPoint centre(const CZNTBlockItem* b) const { return b->mfC_GetIconPos() + QPoint(12, 12); }
    int nextBlockNumber() const
    {
        const int n = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
        fbd()->mf_DecrementId('B');
        return n;
    }
};

TEST_F(MenuPlace, TheContextMenuPlacesAGateAtItsPointOnTheGrid)
{
    const int before = blockCount();
    const int number = nextBlockNumber();
    fromContextMenu({100, 101}, 13038);
    ASSERT_EQ(blockCount(), before + 1);
    CZNTBlockItem* block = fbd()->mfpC_GetBlockItem('B', unsigned(number));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->IsA(), unsigned(TypeCode::Or));
    EXPECT_EQ(block->mfi_GetId(), number);
    EXPECT_EQ(view()->mC_MenuPoint, QPoint(102, 98));
    EXPECT_TRUE(view()->mfC_Selection().empty());
    EXPECT_EQ(view()->mb_InsertAtMenuPoint, 0);
    ASSERT_TRUE(view()->mfpC_GetUndoBuffer());
    EXPECT_TRUE(view()->mfpC_GetUndoBuffer()->mfb_CanUndo());
    EXPECT_EQ(view()->mfpC_GetUndoBuffer()->mfi_GetAction(), CZNTUndoBuffer::Add);
}

// The corner must stay clear of the frame's bottom by 62 for most gates,
// 50 for NOR; a refused point keeps the menu point for the next command.
TEST_F(MenuPlace, ThePointMustKeepClearOfTheFrame)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    struct Case {
        const char* what;
        QPoint at;
        int command;
        bool placed;
    };
    const int y = base.bottom - 1 - 56;
    const Case cases[] = {
        {"NOR 56 above the bottom", {base.left + 200, y}, 13042, true},
        {"AND 56 above the bottom", {base.left + 200 + 160, y}, 13037, false},
        {"left margin", {base.left + 30, base.top + 200}, 13037, false},
        {"right margin", {base.right - 40, base.top + 200}, 13037, false},
    };
    programGrid().mb_GridChecked = 0;
    for (const Case& c : cases) {
        messages.clear();
        const int before = blockCount();
        fromContextMenu(c.at, c.command);
        EXPECT_EQ(blockCount(), before + (c.placed ? 1 : 0)) << c.what;
        EXPECT_EQ(messages.ids(), c.placed ? QList<unsigned>{} : QList<unsigned>{13068}) << c.what;
        EXPECT_EQ(view()->mb_InsertAtMenuPoint, c.placed ? 0 : 1) << c.what;
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select) << c.what;
    }
}

// Every function and gate the context menu offers, the time switch among
// them, placed at the menu point is one change of the program and one step
// of the undo store, whose Undo gives the program back as it was; at a
// point too near the frame's bottom the placing is refused and the program
// and its change count stay as they were.
TEST_F(MenuPlace, EveryKindPlacedFromTheContextMenuIsOneUndoStep)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    const QPoint free{base.left + 300, base.top + 300};
    const QPoint nearBottom{base.left + 300, base.bottom - 30};
    programGrid().mb_GridChecked = 0;
    std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(free)));
    ASSERT_TRUE(menu);
    std::vector<int> kinds;
    for (const char* list : {"InsertFunction", "InsertLogic"})
        for (QAction* a : menu->findChild<QMenu*>(QString::fromLatin1(list))->findChildren<QAction*>())
            if (a->isEnabled() && !a->menu() && a->data().toInt())
                kinds.push_back(a->data().toInt());
    menu.reset();
    ASSERT_GE(kinds.size(), 38u);
    ASSERT_NE(std::find(kinds.begin(), kinds.end(), 13035), kinds.end());

    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        const kal::testfakes::ProgramDump before = kal::testfakes::DumpProgram(*fbd());
        const unsigned changes = fbd()->mfu_GetChangeCount();
        messages.clear();
        fromContextMenu(nearBottom, kind);
        EXPECT_EQ(messages.ids(), QList<unsigned>{13068});
        EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before);
        EXPECT_EQ(fbd()->mfu_GetChangeCount(), changes);

        fromContextMenu(free, kind);
        const kal::testfakes::ProgramDump placed = kal::testfakes::DumpProgram(*fbd());
        EXPECT_FALSE(placed == before);
        EXPECT_EQ(fbd()->mfu_GetChangeCount(), changes + 1);
        ASSERT_TRUE(view()->mfb_CanEditUndo());
        EXPECT_EQ(view()->mfpC_GetUndoBuffer()->mfi_GetAction(), CZNTUndoBuffer::Add);
        shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditUndo);
        EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == before)
            << kal::testfakes::DumpDifference(before, kal::testfakes::DumpProgram(*fbd()));
        EXPECT_FALSE(view()->mfb_CanEditUndo());
    }

    // The same menu on a block changes its function; chosen for the block's
    // own kind it puts an equal block in its place, and the store, whose step
    // was the old block's placing, is emptied.
    const int number = nextBlockNumber();
    fromContextMenu(free, 13035);
    CZNTBlockItem* timeSwitch = fbd()->mfpC_GetBlockItem('B', unsigned(number));
    ASSERT_TRUE(timeSwitch);
    const kal::testfakes::ProgramDump placed = kal::testfakes::DumpProgram(*fbd());
    fromContextMenu(centre(timeSwitch), 13035);
    EXPECT_TRUE(kal::testfakes::DumpProgram(*fbd()) == placed);
    EXPECT_FALSE(view()->mfb_CanEditUndo());
}

// With nothing or a comment selected the Edit menu arms the place tool; the
// comment is left alone and the next click places the block.
TEST_F(MenuPlace, TheEditMenuArmsThePlaceToolForTheNextClick)
{
    view()->mb_InsertAtMenuPoint = 0;
    auto* comment = new CZNTComment(DocRect(600, 500, 700, 550), fbd());
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), comment);
    for (CZNTDrawObj* selected : std::initializer_list<CZNTDrawObj*>{nullptr, comment}) {
        view()->mfi_SelectObj(selected, false);
        fromEditMenu("EditInsertLogic", 13039);
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Place);
        EXPECT_EQ(editState().mfi_PaletteId(), 20402);
        EXPECT_EQ(comment->mfC_GetRect(), DocRect(600, 500, 700, 550));
    }
    const int before = blockCount();
    click({400, 300});
    EXPECT_EQ(blockCount(), before + 1);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
}

TEST_F(MenuPlace, AChangedGateKeepsItsWiresAndNumber)
{
    const auto [a, b, old, target] = gateChain();
    const int id = old->mfi_GetId();
    const std::set<Link> before = links();
    fbd()->SetModifiedFlag(false);
    const QPoint at = centre(old);
    fromContextMenu(at, 13038);
    CZNTBlockItem* now = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->IsA(), unsigned(TypeCode::Or));
    EXPECT_EQ(now->mfui_GetDeviceNo(), unsigned(id));
    EXPECT_EQ(links(), before);
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_TRUE(fbd()->IsModified());
    EXPECT_FALSE(view()->mfpC_GetUndoBuffer()->mfb_CanUndo());
    EXPECT_TRUE(view()->mfC_Selection().empty());

    // From the Edit menu with the block selected: OR back into AND.
    view()->mb_InsertAtMenuPoint = 0;
    view()->mfi_SelectObj(now, false);
    fromEditMenu("EditChangeLogic", 13037);
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(id));
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(id)->IsA(), unsigned(TypeCode::And));
    EXPECT_EQ(links(), before);
}

// A change of function cannot be undone, but the edit after it can: a
// block moved next comes back at Undo.
TEST_F(MenuPlace, TheEditAfterAChangeOfFunctionCanBeUndone)
{
    const auto [a, b, old, target] = gateChain();
    const int id = old->mfi_GetId(); // the change of function deletes the old block
    fromContextMenu(centre(old), 13038);
    ASSERT_EQ(fbd()->mfpC_GetBlockItem(id)->IsA(), unsigned(TypeCode::Or));
    const DocRect was = target->mfC_GetRect();
    drag(centre(target), centre(target) + QPoint(0, 80));
    ASSERT_NE(target->mfC_GetRect(), was);
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::EditUndo);
    EXPECT_EQ(target->mfC_GetRect(), was);
}

// A delay whose current on-delay feeds an addition becomes a counter: the
// counter offers no such value, so the input takes the counter's own first
// value instead of naming one the counter does not have.
TEST_F(MenuPlace, AChangedSourceGivesTheWordInputItFedAValueOfItsOwn)
{
    auto* delay = addBlock<CZNTFuncDelay>({200, 200});
    auto* add = addBlock<CZNTFuncAddition>({500, 200});
    wire(delay, 3, add, 1);
    add->mf_WireConnected(1);
    add->mfs_GetInputA()->mi_Value = 0; // "CurOnDelay", as its dialog chooses it
    const int id = delay->mfi_GetId();
    fromContextMenu(centre(delay), 13033);
    CZNTBlockItem* counter = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(counter);
    ASSERT_EQ(counter->IsA(), unsigned(TypeCode::Counter));
    EXPECT_EQ(*add->mfs_GetInputA(), (_compareInput{'B', id, 15}));
    EXPECT_EQ(add->mfC_GetValueName(1), QStringLiteral("Count"));
    EXPECT_EQ(kal::platform::fromCp1251(add->mfC_GetMonitorText()).section('\n', 0, 0),
              QStringLiteral("B%1:Count").arg(id, 2, 10, QLatin1Char('0')));
}

// NOT has one input: the second input wire cannot follow, and the user is
// asked first. No leaves everything as it was.
TEST_F(MenuPlace, AChangeThatDropsWiresAsksFirst)
{
    const auto [a, b, old, target] = gateChain();
    const int id = old->mfi_GetId();
    const std::set<Link> before = links();
    messages.answer(kal::platform::IdNo);
    fromContextMenu(centre(old), 13039);
    EXPECT_EQ(messages.ids(), QList<unsigned>{61734});
    EXPECT_EQ(messages.last().argument, QStringLiteral("1"));
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(id), old);
    EXPECT_EQ(links(), before);

    messages.answer(kal::platform::IdYes);
    fromContextMenu(centre(old), 13039);
    CZNTBlockItem* now = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->IsA(), unsigned(TypeCode::Not));
    const std::set<Link> expected{{a->mfi_GetId(), 4, id, 0}, {id, 1, target->mfi_GetId(), 0}};
    EXPECT_EQ(links(), expected);
    EXPECT_TRUE(b->mfpC_GetPinObj(4)->mfb_IsPinVacant());
}

TEST_F(MenuPlace, ANotGateGoesIntoABitWire)
{
    auto* a = addBlock<CZNTFuncAnd>({200, 200});
    auto* target = addBlock<CZNTFuncAnd>({700, 200});
    CZNTConnect* w = wire(a, 4, target, 0);
    const int number = nextBlockNumber();
    const QPoint on = w->mfp_GetPoints().front() + QPoint(40, 0);
    fromContextMenu(on, 13039);
    CZNTBlockItem* gate = fbd()->mfpC_GetBlockItem('B', unsigned(number));
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->IsA(), unsigned(TypeCode::Not));
    const std::set<Link> expected{{a->mfi_GetId(), 4, number, 0}, {number, 1, target->mfi_GetId(), 0}};
    EXPECT_EQ(links(), expected);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_EQ(view()->mb_InsertOnWire, 0);
}

// From the Edit menu with a wire selected, the wire clicked last takes the
// gate, not the first one drawn.
TEST_F(MenuPlace, TheEditMenuPutsTheGateIntoTheWireClickedLast)
{
    auto* a = addBlock<CZNTFuncAnd>({200, 200});
    auto* b = addBlock<CZNTFuncAnd>({200, 400});
    auto* ta = addBlock<CZNTFuncAnd>({700, 200});
    auto* tb = addBlock<CZNTFuncAnd>({700, 400});
    wire(a, 4, ta, 0);
    CZNTConnect* second = wire(b, 4, tb, 0);
    click(second->mfp_GetPoints().front() + QPoint(40, 0));
    ASSERT_EQ(view()->mfC_Selection(), std::vector<CZNTDrawObj*>{second});
    const int number = nextBlockNumber();
    fromEditMenu("EditInsertLogic", 13039);
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem('B', unsigned(number)));
    const std::set<Link> expected{{a->mfi_GetId(), 4, ta->mfi_GetId(), 0},
                                  {b->mfi_GetId(), 4, number, 0},
                                  {number, 1, tb->mfi_GetId(), 0}};
    EXPECT_EQ(links(), expected);
}

// A NOT gate has no word pins: refused in a word wire, and nothing is left
// behind.
TEST_F(MenuPlace, ABlockWithoutPinsOfTheWiresKindIsRefused)
{
    auto* a = addBlock<CZNTFuncAddition>({200, 200});
    auto* target = addBlock<CZNTFuncAddition>({700, 200});
    CZNTConnect* w = wire(a, 4, target, 1);
    const std::set<Link> before = links();
    const int blocks = blockCount(), number = nextBlockNumber();
    const int wireId = fbd()->mfi_CreateConnectObjsId();
    fbd()->mf_DecreamentConnectObjsId();
    fromContextMenu(w->mfp_GetPoints().front() + QPoint(40, 0), 13039);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13297});
    EXPECT_EQ(blockCount(), blocks);
    EXPECT_EQ(links(), before);
    EXPECT_EQ(nextBlockNumber(), number);
    EXPECT_EQ(fbd()->mfi_CreateConnectObjsId(), wireId);
}

// The word rules hold for a block put into a word wire: a gain block takes
// only an input signal, a time switch feeds only display blocks.
TEST_F(MenuPlace, AWordWireTakesOnlyABlockItsRulesAllow)
{
    using kal::testfakes::PinOfType;
    struct Case {
        const char* what;
        int from, to; // palette ids of the wire's ends
        int insert;   // context-menu command
        QList<unsigned> refused;
    };
    const Case cases[] = {
        {"an addition between additions", 20318, 20318, 33149, {}},
        {"a gain fed by an addition", 20318, 20318, 13036, {13146}},
        {"an addition in front of a gain", 20318, 20311, 33149, {13146}},
        {"an addition fed by a time switch", 20310, 20314, 33149, {13339}},
    };
    int y = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CZNTBlockItem* from = placeFromPalette(c.from, {200, y});
        CZNTBlockItem* to = placeFromPalette(c.to, {700, y});
        ASSERT_TRUE(from && to);
        CZNTConnect* w = wire(from, PinOfType(from, PIN_WORD_OUT), to, PinOfType(to, PIN_WORD_IN));
        const int blocks = blockCount();
        messages.clear();
        fromContextMenu(w->mfp_GetPoints().front() + QPoint(40, 0), c.insert);
        EXPECT_EQ(messages.ids(), c.refused);
        EXPECT_EQ(blockCount(), blocks + (c.refused.isEmpty() ? 1 : 0));
        y += 160;
    }
}

// A wire into a user function whose sheet passes the value on to a gain
// block: the refusal names the gain rule as an error, and the reader the
// wire fed keeps its source.
TEST_F(MenuPlace, AWireLeadingToAGainInsideAUserFunctionTakesNoBlock)
{
    using kal::testfakes::PinOfType;
    CZNTBlockItem* from = placeFromPalette(20318, {200, 120});
    ASSERT_TRUE(from);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(700, 120));
    const int number = int(uf->mfui_GetDeviceNo());
    CFBDWnd* inside = fbd()->mfpC_GetFBDWindow(number);
    ASSERT_TRUE(inside);
    CZNTBlockItem* icon = fbd()->mfpC_GetBlockItem(inside->mfi_GetIoRectIdOfPin(1));
    ASSERT_TRUE(icon);
    auto* gain = kal::testfakes::NewBlock<CZNTFuncGain>(*fbd(), {300, 200}, number);
    ASSERT_TRUE(gain);
    kal::testfakes::AddWire(*fbd(), icon, 0, gain, PinOfType(gain, PIN_WORD_IN));
    CZNTConnect* w = wire(from, PinOfType(from, PIN_WORD_OUT), uf, 1);
    const std::set<Link> before = links();
    const int blocks = blockCount();
    messages.clear();
    fromContextMenu(w->mfp_GetPoints().front() + QPoint(40, 0), 33149);
    ASSERT_EQ(messages.ids(), QList<unsigned>{13146});
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    EXPECT_EQ(blockCount(), blocks);
    EXPECT_EQ(links(), before);
}

// A block put into a word wire that feeds a user function: the reader on
// the function's sheet takes its value from the new block.
TEST_F(MenuPlace, AReaderInsideAUserFunctionTakesTheBlockPutIntoItsWire)
{
    using kal::testfakes::PinOfType;
    CZNTBlockItem* from = placeFromPalette(20318, {200, 120});
    ASSERT_TRUE(from);
    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd(), QPoint(700, 120));
    const int sheetNo = int(uf->mfui_GetDeviceNo());
    CZNTBlockItem* icon = fbd()->mfpC_GetBlockItem(fbd()->mfpC_GetFBDWindow(sheetNo)->mfi_GetIoRectIdOfPin(1));
    ASSERT_TRUE(icon);
    auto* reader = kal::testfakes::NewBlock<CZNTFuncCompare>(*fbd(), {200, 200}, sheetNo);
    ASSERT_TRUE(reader);
    kal::editor::TellWordInputs(fbd(), kal::testfakes::AddWire(*fbd(), icon, 0, reader, 1), true);
    CZNTConnect* w = wire(from, PinOfType(from, PIN_WORD_OUT), uf, 1);
    kal::editor::TellWordInputs(fbd(), w, true);
    ASSERT_EQ(unsigned(reader->mfps_GetInputA()->mi_SourceNo), from->mfui_GetDeviceNo());
    const int number = nextBlockNumber();
    fromContextMenu(w->mfp_GetPoints().front() + QPoint(40, 0), 33149);
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem('B', unsigned(number)));
    EXPECT_EQ(reader->mfps_GetInputA()->mi_SourceType, 'B');
    EXPECT_EQ(reader->mfps_GetInputA()->mi_SourceNo, number);
}

// A cell that showed the changed block shows the new one with the new
// block's default value kind; a deleted block leaves its cell empty.
TEST_F(MenuPlace, DisplayManagerCellsFollowTheBlock)
{
    auto* old = addBlock<CZNTFuncAddition>({420, 200});
    auto* cell = new TestCell(fbd());
    const int cellId = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
    cell->mf_SetId(cellId);
    fbd()->mf_AddBlockItem(cellId, cell);
    const int id = old->mfi_GetId();
    cell->letter = 'B', cell->number = old->mfui_GetDeviceNo(), cell->kind = 1;
    fromContextMenu(centre(old), 33154);
    CZNTBlockItem* now = fbd()->mfpC_GetBlockItem(id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->IsA(), unsigned(TypeCode::Multiplication));
    EXPECT_EQ(cell->letter, unsigned('B'));
    EXPECT_EQ(cell->kind, CZNTComnInput::mfi_GetDefaultIVal(now));
    EXPECT_EQ(cell->connected, 1);

    view()->mfi_SelectObj(now, false);
    view()->OnEditDelete();
    EXPECT_EQ(cell->number, 0u);
    EXPECT_EQ(cell->connected, 0);
}

// Delete and the display manager's cells: a gate (no word output) deleted
// on the sheet leaves a cell that names it alone; a user function deleted
// takes the cells of every block on its sheet, gates included.
TEST_F(MenuPlace, DeletingAUserFunctionFreesTheCellsOfItsSheetsBlocks)
{
    auto addCell = [this](const CZNTBlockItem* shown) {
        auto* cell = new TestCell(fbd());
        const int cellId = fbd()->mfi_CreateBlockItemsId('B', 0, nullptr);
        cell->mf_SetId(cellId);
        fbd()->mf_AddBlockItem(cellId, cell);
        cell->letter = 'B', cell->number = shown->mfui_GetDeviceNo(), cell->kind = 1, cell->connected = 1;
        return cell;
    };
    auto* gate = addBlock<CZNTFuncAnd>({420, 200});
    TestCell* gateCell = addCell(gate);
    view()->mfi_SelectObj(gate, false);
    view()->OnEditDelete();
    EXPECT_EQ(gateCell->number, gate->mfui_GetDeviceNo()) << "a gate has no value to show: its cell stays";
    EXPECT_EQ(gateCell->connected, 1);

    const int ufId = fbd()->mfi_CreateBlockItemsId('F', 0);
    const int number = ufId - 9899;
    auto* uf = new CZNTUserFunc(QPoint(300, 300), unsigned(number), 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), fbd());
    uf->mf_SetId(ufId);
    uf->mf_SetWndId(0);
    ASSERT_TRUE(fbd()->mf_AddBlockItem(ufId, uf));
    fbd()->mfpC_NewFbdWnd(number, 1, 0, 1, 0);
    auto* inner = kal::testfakes::NewBlock<CZNTFuncAnd>(*fbd(), {200, 200}, number);
    ASSERT_TRUE(inner);
    TestCell* innerCell = addCell(inner);
    messages.answer(kal::platform::IdYes);
    view()->mfi_SelectObj(uf, false);
    view()->OnEditDelete();
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(ufId));
    EXPECT_EQ(innerCell->number, 0u) << "the cell of a gate inside the function shows nothing";
    EXPECT_EQ(innerCell->connected, 0);
}

// The four popups of the Edit menu follow the selection when it opens:
// insert while nothing or one wire is selected, change for one function
// block or gate, nothing for anything else.
TEST_F(MenuPlace, TheEditMenuOffersInsertOrChangeByTheSelection)
{
    auto* gate = addBlock<CZNTFuncAnd>({200, 120});
    auto* adder = addBlock<CZNTFuncAddition>({420, 120});
    auto* other = addBlock<CZNTFuncOr>({200, 300});
    auto* uf = addBlock<StandInUserFunc>({420, 300});
    CZNTConnect* link = wire(gate, 4, other, 0);
    auto* note = new CZNTComment(DocRect(600, 500, 700, 550), fbd());
    sheet()->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    CZNTDrawObj* signal = slotOf('I', 1)->mfpC_GetItem();
    ASSERT_TRUE(signal);

    QMenu* edit = qobject_cast<QMenu*>(shell.mfpC_MainFrame()->findChild<QMenu*>("EditInsertFunction")->parentWidget());
    ASSERT_TRUE(edit);
    auto offered = [&] {
        Q_EMIT edit->aboutToShow();
        std::string on;
        for (const char* name : {"EditInsertFunction", "EditChangeFunction", "EditInsertLogic", "EditChangeLogic"})
            on += shell.mfpC_MainFrame()->findChild<QMenu*>(QString::fromLatin1(name))->menuAction()->isEnabled() ? '1' : '0';
        return on;
    };
    const struct {
        const char* what;
        std::vector<CZNTDrawObj*> selected;
        const char* on; // insert function, change function, insert logic, change logic
    } cases[] = {
        {"nothing", {}, "1010"},
        {"two gates", {gate, other}, "0000"},
        {"a comment", {note}, "0000"},
        {"a user function", {uf}, "0000"},
        {"a wire", {link}, "1010"},
        {"a function block", {adder}, "0101"},
        {"a gate", {gate}, "0101"},
        {"an input signal", {signal}, "0000"},
    };
    for (const auto& c : cases) {
        view()->mfi_SelectObj(nullptr, false);
        for (CZNTDrawObj* obj : c.selected)
            view()->mfi_SelectObj(obj, true);
        EXPECT_EQ(offered(), c.on) << c.what;
    }
    // Nothing is offered while the program runs.
    view()->mfi_SelectObj(nullptr, false);
    RunStateOf(shell).mf_SetSimulating(1);
    EXPECT_EQ(offered(), "0000");
    RunStateOf(shell).mf_SetSimulating(0);
}

} // namespace
