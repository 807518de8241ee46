// A user function made from blocks framed with the rubber band in the real
// window, chosen from the context menu: what it refuses, how many pins the
// new block gets, and where the group and its wires end up.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/fbddocservices.h"
#include "blocks/logic/fbdservices.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/wiregeometry.h"
#include "editor/undobuffer.h"
#include "editor/wordwalk.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/pin.h"
#include "model/userfunc.h"

#include <QLineEdit>
#include <QMenu>

#include <array>
#include <map>

namespace {

class MakeUserFunc : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        programGrid().mb_GridChecked = 0;
        sheet()->mf_EnlargeBaseRect(1800, 1400);
        view()->viewport()->resize(1600, 1200);
    }
    CZNTBlockItem* gate(QPoint at) { return addBlock<CZNTFuncAnd>(at); }
    CZNTConnect* wire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        CZNTConnect* w = kal::testfakes::AddWire(*fbd(), from, fromPin, to, toPin);
        w->mf_SetWidth(2);
        w->mf_Redraw();
        return w;
    }
    CZNTConnect* branch(CZNTConnect* parent, CZNTBlockItem* to, int toPin)
    {
        CZNTBlockItem* from = fbd()->mfpC_GetBlockItem(parent->mfi_GetFromId());
        CZNTConnect* b = kal::testfakes::AddWire(*fbd(), from, parent->mfi_GetFromPinNum(), to, toPin);
        from->mfpC_GetPinObj(parent->mfi_GetFromPinNum())->mf_SetPinConnect(parent->mfi_GetId());
        b->mf_SetParentWireId(parent->mfi_GetId());
        b->mf_SetWidth(2);
        parent->mf_AddSubWire(b->mfi_GetId());
        return b;
    }
    // A rubber band on empty ground around the rectangle, then "Create user function"
    // from the context menu there.
    void foldFramed(const DocRect& r)
    {
        drag(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
        std::unique_ptr<QMenu> menu(view()->mfpC_PrepareContextMenu(client(QPoint(r.left + 2, r.top + 2))));
        ASSERT_TRUE(menu);
        auto* make = menu->findChild<QAction*>(QStringLiteral("ID_33104"));
        ASSERT_TRUE(make);
        make->trigger();
    }
    // A source whose wire and branches reach `count` pins of eight framed
    // gates, folded; the messages shown.
    QList<unsigned> foldWithInputs(int count)
    {
        CZNTBlockItem* source = gate({300, 300});
        std::vector<CZNTBlockItem*> group;
        for (int g = 0; g < 8; ++g)
            group.push_back(gate({600 + 60 * g, 300}));
        CZNTConnect* top = nullptr;
        for (int k = 0; k < count; ++k) {
            CZNTBlockItem* to = group[std::size_t(k / 4)];
            if (!top)
                top = wire(source, 4, to, k % 4);
            else
                branch(top, to, k % 4);
        }
        wire(group.back(), 4, gate({1300, 300}), 0);
        foldFramed(DocRect(570, 270, 1090, 380));
        return messages.ids();
    }
    // Every wired input of a real block, on any sheet, with the real block
    // its value comes from through user functions and their pin icons.
    std::map<std::pair<int, int>, int> realSources() const
    {
        std::map<std::pair<int, int>, int> sources;
        CZNTWordWalk walk(fbd(), false);
        for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
            CZNTBlockItem* b = e.value;
            if (walk.mfb_IsSubFbdIcon(b) || walk.mfb_IsUserFunc(b))
                continue;
            for (int i = 0; i < b->mfi_GetNoOfPins(); ++i) {
                CZNTPin* pin = b->mfpC_GetPinObj(i);
                CZNTConnect* w = pin && pin->mfb_IsInputPin() ? fbd()->mfpC_GetConnectObj(pin->mfi_GetWireId()) : nullptr;
                if (!w)
                    continue;
                CZNTBlockItem* real = walk.mfpC_GetActualBlock(fbd()->mfpC_GetBlockItem(w->mfi_GetFromId()), w->mfi_GetFromPinNum());
                sources[{b->mfi_GetId(), i}] = real ? real->mfi_GetId() : -1;
            }
        }
        return sources;
    }
    CZNTUserFunc* made() const { return dynamic_cast<CZNTUserFunc*>(fbd()->mfpC_GetBlockItem(9900)); }
    // Three framed gates in a row `apart` from one another, each feeding
    // the next, the first also feeding a gate outside and the last
    // another, folded; the new sheet's number.
    int foldThreeInARow(int apart)
    {
        CZNTBlockItem* source = gate({300, 300});
        const std::array<CZNTBlockItem*, 3> g{gate({600, 300}), gate({600 + apart, 300}), gate({600 + 2 * apart, 300})};
        wire(source, 4, g[0], 0);
        wire(g[0], 4, g[1], 0);
        wire(g[1], 4, g[2], 0);
        wire(g[0], 4, gate({1100, 200}), 0);
        wire(g[2], 4, gate({1100, 400}), 0);
        foldFramed(DocRect(570, 270, 680 + 2 * apart, 380));
        return made() ? int(made()->mfui_GetDeviceNo()) : -1;
    }
    // Four gates in a row, each feeding the next: a source, the two to
    // fold, and one outside.
    std::array<CZNTBlockItem*, 4> chainOfFour()
    {
        std::array<CZNTBlockItem*, 4> g{gate({300, 300}), gate({600, 300}), gate({720, 300}), gate({1000, 300})};
        for (int i = 0; i < 3; ++i)
            wire(g[std::size_t(i)], 4, g[std::size_t(i) + 1], 0);
        return g;
    }
};

// Two framed gates: an outside gate feeds both inputs of the first, the
// second feeds three outside gates.
TEST_F(MakeUserFunc, AFramedGroupBecomesAFunctionWithItsBorderPins)
{
    CZNTBlockItem* source = gate({300, 300});
    CZNTBlockItem* g1 = gate({600, 300});
    CZNTBlockItem* g2 = gate({720, 300});
    CZNTBlockItem* o1 = gate({1000, 200});
    CZNTBlockItem* o2 = gate({1000, 320});
    CZNTBlockItem* o3 = gate({1000, 440});
    CZNTConnect* in = wire(source, 4, g1, 0);
    branch(in, g1, 1);
    CZNTConnect* inner = wire(g1, 4, g2, 0);
    CZNTConnect* out = wire(g2, 4, o1, 0);
    branch(out, o2, 0);
    branch(out, o3, 0);

    const auto sourcesBefore = realSources();
    ASSERT_EQ(sourcesBefore.size(), 6u);
    foldFramed(DocRect(570, 270, 800, 380));
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_EQ(realSources(), sourcesBefore) << "every input reads the same real block as before";
    CZNTUserFunc* uf = made();
    ASSERT_TRUE(uf);
    EXPECT_EQ(uf->mfi_GetBitInputCount(), 2);
    EXPECT_EQ(uf->mfi_GetBitOutputCount(), 3);
    EXPECT_EQ(uf->mfi_GetWndId(), 0);
    const int n = int(uf->mfui_GetDeviceNo());
    EXPECT_EQ(g1->mfi_GetWndId(), n);
    EXPECT_EQ(g2->mfi_GetWndId(), n);
    EXPECT_EQ(inner->mfi_GetWndId(), n);
    EXPECT_EQ(inner->mfi_GetFromId(), g1->mfi_GetId());
    EXPECT_EQ(inner->mfi_GetToId(), g2->mfi_GetId());
    const int left = std::min(g1->mfC_GetRect().left, g2->mfC_GetRect().left);
    const int top = std::min(g1->mfC_GetRect().top, g2->mfC_GetRect().top);
    EXPECT_EQ(QPoint(left, top), QPoint(80, 45));
    // Every outside gate is fed by an output of the new block.
    for (CZNTBlockItem* o : {o1, o2, o3}) {
        CZNTConnect* w = fbd()->mfpC_GetConnectObj(o->mfpC_GetPinObj(0)->mfi_GetWireId());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->mfi_GetFromId(), uf->mfi_GetId());
        EXPECT_EQ(w->mfi_GetWndId(), 0);
    }
    // The source feeds the new block, and its inputs feed the first gate.
    for (int pin : {0, 1}) {
        CZNTConnect* w = fbd()->mfpC_GetConnectObj(uf->mfpC_GetPinObj(pin)->mfi_GetWireId());
        ASSERT_TRUE(w) << pin;
        EXPECT_EQ(w->mfi_GetFromId(), source->mfi_GetId());
        CZNTConnect* insideWire = fbd()->mfpC_GetConnectObj(g1->mfpC_GetPinObj(pin)->mfi_GetWireId());
        ASSERT_TRUE(insideWire) << pin;
        EXPECT_EQ(insideWire->mfi_GetWndId(), n);
    }
    EXPECT_FALSE(view()->mfpC_GetUndoBuffer()->mfb_CanUndo());
    EXPECT_TRUE(view()->mfC_Selection().empty());
    // The new function's sheet opened with its own view; the user function
    // stays the armed palette item.
    EXPECT_TRUE(shell.mfpC_FbdFrame(n));
    EXPECT_EQ(editState().mfi_PaletteId(), int(cmd::UserFuncPalette));
}

// Runs of wires of two outputs on one sheet that lie on one line over some
// length, and runs that enter a block other than at the wire's own pins.
struct Overlaid {
    int shared = 0, throughBlocks = 0;
};
Overlaid overlaid(CFBDDoc& doc, int sheet)
{
    struct Run {
        QPoint a, b;
        long net;
    };
    QList<Run> runs;
    Overlaid found;
    for (const CZNTConnect* w : doc.mf_GetConnectObjs()) {
        if (w->mfi_GetWndId() != sheet)
            continue;
        const QList<QPoint>& p = w->mfp_GetPoints();
        for (qsizetype i = 0; i + 1 < p.size(); ++i) {
            runs.append({p[i], p[i + 1], long(w->mfi_GetFromId()) * 100 + w->mfi_GetFromPinNum()});
            for (const auto& e : *doc.mf_GetBlockItemsMap()) {
                const CZNTBlockItem* b = e.value;
                const bool ownEnd = (i == 0 && b->mfi_GetId() == w->mfi_GetFromId()) || (i + 2 == p.size() && b->mfi_GetId() == w->mfi_GetToId());
                found.throughBlocks += b->mfi_GetWndId() == sheet && !ownEnd && kal::testfakes::entersInside(p[i], p[i + 1], b->mfC_GetIconRect());
            }
        }
    }
    for (qsizetype i = 0; i < runs.size(); ++i)
        for (qsizetype j = i + 1; j < runs.size(); ++j) {
            const Run &s = runs[i], &t = runs[j];
            const bool rows = s.a.y() == s.b.y() && t.a.y() == t.b.y() && s.a.y() == t.a.y();
            const bool columns = s.a.x() == s.b.x() && t.a.x() == t.b.x() && s.a.x() == t.a.x();
            const auto low = [rows](const Run& r) { return rows ? std::min(r.a.x(), r.b.x()) : std::min(r.a.y(), r.b.y()); };
            const auto high = [rows](const Run& r) { return rows ? std::max(r.a.x(), r.b.x()) : std::max(r.a.y(), r.b.y()); };
            found.shared += s.net != t.net && s.a != s.b && t.a != t.b && (rows || columns) && std::min(high(s), high(t)) > std::max(low(s), low(t));
        }
    return found;
}

// Two framed gates fed by six outputs (the lowest to the first pin),
// feeding six gates: on the main
// sheet the new block's six inputs and six outputs each join a net of their
// own, and on the new sheet six input pins do, right beside one another, as
// many as the editor's routes have columns to choose from. No two nets lie
// on one line on either sheet, and no wire runs through a block; a wire the
// fold left clean keeps its way.
TEST_F(MakeUserFunc, TheFoldedWiresLieCleanOnBothSheets)
{
    CZNTBlockItem* g1 = gate({600, 300});
    CZNTBlockItem* g2 = gate({720, 300});
    for (int k = 0; k < 6; ++k)
        wire(gate({300, 100 + 70 * k}), 4, k < 3 ? g2 : g1, 2 - k % 3);
    wire(g1, 4, g2, 3);
    CZNTConnect* out = wire(g2, 4, gate({1000, 100}), 0);
    for (int k = 1; k < 6; ++k)
        branch(out, gate({1000, 100 + 90 * k}), 0);
    const CZNTConnect* kept = wire(gate({300, 900}), 4, gate({600, 900}), 0);
    const QList<QPoint> keptWay = kept->mfp_GetPoints();

    foldFramed(DocRect(570, 270, 800, 380));
    ASSERT_TRUE(made()) << messages.ids().size();
    for (int sheet : {0, int(made()->mfui_GetDeviceNo())}) {
        const Overlaid found = overlaid(*fbd(), sheet);
        EXPECT_EQ(found.shared, 0) << "sheet " << sheet;
        EXPECT_EQ(found.throughBlocks, 0) << "sheet " << sheet;
    }
    EXPECT_EQ(kept->mfp_GetPoints(), keptWay);
}

// The new block is as tall as its pins need and reaches below the band: a
// wire of two outside gates that ran clean under the framed gates is laid
// around the block that now stands on it.
TEST_F(MakeUserFunc, AWireTheNewBlockComesToStandOnIsLaidAroundIt)
{
    CZNTBlockItem* g1 = gate({600, 300});
    CZNTBlockItem* g2 = gate({720, 300});
    wire(gate({300, 300}), 4, g1, 0);
    wire(g1, 4, g2, 0);
    CZNTConnect* out = wire(g2, 4, gate({1000, 100}), 0);
    for (int k = 1; k < 6; ++k)
        branch(out, gate({1000, 100 + 90 * k}), 0);
    const CZNTConnect* under = wire(gate({300, 380}), 4, gate({880, 390}), 0);
    ASSERT_EQ(overlaid(*fbd(), 0).throughBlocks, 0) << "clean before the fold";

    foldFramed(DocRect(570, 270, 800, 380));
    ASSERT_TRUE(made()) << messages.ids().size();
    ASSERT_TRUE(made()->mfC_GetRect().Normalized().bottom > 400) << "the block reaches below the band";
    EXPECT_EQ(overlaid(*fbd(), 0).throughBlocks, 0);
    for (qsizetype i = 0; i + 1 < under->mfp_GetPoints().size(); ++i)
        EXPECT_FALSE(kal::testfakes::entersInside(under->mfp_GetPoints()[i], under->mfp_GetPoints()[i + 1], made()->mfC_GetIconRect())) << i;
}

// Every wire of the sheet leaves its output pin, or a wire of that pin
// which leaves it in turn: no wire hangs in the air off a wire that
// branches off it.
void expectRootedTrees(CFBDDoc& doc, int sheet)
{
    for (const CZNTConnect* w : doc.mf_GetConnectObjs()) {
        if (w->mfi_GetWndId() != sheet)
            continue;
        const CZNTConnect* root = w;
        for (size_t step = 0; root->mfi_GetParentWireId() != -1 && step < doc.mf_GetConnectObjs().size(); ++step) {
            root = doc.mfpC_GetConnectObj(root->mfi_GetParentWireId());
            ASSERT_TRUE(root) << "wire " << w->mfi_GetId();
            ASSERT_NE(root, w) << "wire " << w->mfi_GetId() << " branches off itself";
        }
        ASSERT_EQ(root->mfi_GetParentWireId(), -1) << "wire " << w->mfi_GetId();
        const CZNTBlockItem* from = doc.mfpC_GetBlockItem(root->mfi_GetFromId());
        ASSERT_TRUE(from);
        EXPECT_EQ(root->mfp_GetPoints().first(), from->mfC_GetPinPosition(root->mfi_GetFromPinNum())) << "wire " << w->mfi_GetId();
    }
}

// The gates reach past the new sheet's first width: its output pins stand
// just right of the last gate, in the row of the first gate's output. The
// first gate's wire to its output pin runs round the other two, not
// through them, and the last gate's wire keeps off it.
TEST_F(MakeUserFunc, AWireToAnOutputPinRunsRoundTheGatesBesideIt)
{
    const int sheet = foldThreeInARow(200);
    ASSERT_GT(sheet, 0) << messages.ids().size();
    const Overlaid found = overlaid(*fbd(), sheet);
    EXPECT_EQ(found.throughBlocks, 0);
    EXPECT_EQ(found.shared, 0);
    expectRootedTrees(*fbd(), sheet);
}

// Gates close together: the first gate's wire to the second is laid as a
// branch of its wire to the output pin, and that wire then anew. It
// still leaves the pin, and the branch a wire that does.
TEST_F(MakeUserFunc, AWireLaidAnewKeepsItsBranches)
{
    const int sheet = foldThreeInARow(80);
    ASSERT_GT(sheet, 0) << messages.ids().size();
    expectRootedTrees(*fbd(), sheet);
}

TEST_F(MakeUserFunc, SelectionsAndGroupsThatCannotBeFolded)
{
    const auto [source, g1, g2, outside] = chainOfFour();

    // Picked by clicks (the second with Shift): not a rubber band.
    click(g1->mfC_GetIconPos() + QPoint(10, 10));
    click(g2->mfC_GetIconPos() + QPoint(10, 10), Qt::ShiftModifier);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::MakeUserFunc);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13304});

    // A path that leaves the group and comes back into it.
    wire(outside, 4, g1, 1);
    messages.clear();
    foldFramed(DocRect(570, 270, 800, 380));
    EXPECT_EQ(messages.ids(), QList<unsigned>{61456});
    EXPECT_FALSE(made());

    // Everything, by select-all: not a rubber band either.
    messages.clear();
    shell.mfpC_MainFrame()->mf_OnCommand(kal::app::cmd::EditSelectAll);
    ASSERT_GT(view()->mfC_Selection().size(), 2u);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::MakeUserFunc);
    EXPECT_EQ(messages.ids(), QList<unsigned>{13304});
    EXPECT_FALSE(made());
}

// A path that leaves the group through two outside gates: coming back
// into the group, on a wire of its own or on a branch, makes the function
// feed itself; going on outside does not.
TEST_F(MakeUserFunc, APathOutOfTheGroupMustNotComeBack)
{
    enum Back { ByWire, ByBranch, Never };
    int y = 200;
    for (const Back back : {ByWire, ByBranch, Never}) {
        SCOPED_TRACE(back);
        CZNTBlockItem* source = gate({300, y});
        CZNTBlockItem* g1 = gate({600, y});
        CZNTBlockItem* g2 = gate({720, y});
        CZNTBlockItem* out1 = gate({1000, y});
        CZNTBlockItem* out2 = gate({1200, y});
        wire(source, 4, g1, 0);
        wire(g1, 4, g2, 0);
        wire(g2, 4, out1, 0);
        CZNTConnect* onward = wire(out1, 4, out2, 0);
        if (back == ByWire)
            wire(out2, 4, g1, 1);
        else if (back == ByBranch)
            branch(onward, g1, 1);
        messages.clear();
        foldFramed(DocRect(570, y - 30, 800, y + 80));
        EXPECT_EQ(messages.ids(), back == Never ? QList<unsigned>{} : QList<unsigned>{61456});
        EXPECT_EQ(made() != nullptr, back == Never);
        y += 250;
    }
}

// A function needs a bit input: a group fed by word wires only stays.
TEST_F(MakeUserFunc, AGroupFedByWordWiresOnlyStays)
{
    CZNTBlockItem* source = addBlock<CZNTFuncAddition>({300, 300});
    CZNTBlockItem* first = addBlock<CZNTFuncAddition>({600, 300});
    CZNTBlockItem* second = addBlock<CZNTFuncAddition>({720, 300});
    CZNTBlockItem* outside = gate({1000, 300});
    wire(source, 4, first, 1)->mf_SetWidth(4);
    wire(first, 4, second, 1)->mf_SetWidth(4);
    wire(second, 3, outside, 0);
    foldFramed(DocRect(570, 270, 800, 400));
    EXPECT_EQ(messages.ids(), QList<unsigned>{61456});
    EXPECT_FALSE(made());
    EXPECT_EQ(first->mfi_GetWndId(), 0);
}

// One source with branches into the group: 30 inputs pass, 31 do not.
TEST_F(MakeUserFunc, ThirtyInputsAtMost)
{
    EXPECT_EQ(foldWithInputs(31), QList<unsigned>{61461});
    EXPECT_FALSE(made());
}

TEST_F(MakeUserFunc, ThirtyInputsPass)
{
    EXPECT_TRUE(foldWithInputs(30).isEmpty());
    ASSERT_TRUE(made());
    EXPECT_EQ(made()->mfi_GetBitInputCount(), 30);
}

// Every wire crossing the border needs a new wire: without enough free
// wire ids nothing is folded, since a half-made fold would cut the logic.
TEST_F(MakeUserFunc, WithoutAWireIdForEveryCrossingNothingIsFolded)
{
    const auto [source, g1, g2, outside] = chainOfFour();
    // Unconnected wires standing for the rest of a full program: one id
    // is left where the fold needs two.
    std::vector<CZNTConnect*> fillers;
    while (fbd()->mf_GetConnectObjs().size() < 998) {
        auto* w = new CZNTConnect(DocRect(), fbd());
        w->mf_SetId(fbd()->mfi_CreateConnectObjsId());
        w->mf_SetWndId(0);
        w->mfp_GetPoints() = {QPoint(1500, 900), QPoint(1540, 900)};
        fbd()->mf_AddConnectObj(w->mfi_GetId(), w);
        fillers.push_back(w);
    }
    foldFramed(DocRect(570, 270, 800, 380));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13306});
    EXPECT_FALSE(made());
    EXPECT_EQ(g1->mfi_GetWndId(), 0);
    EXPECT_EQ(fbd()->mf_GetConnectObjs().size(), 998u);

    // With two ids left it goes.
    fbd()->mf_RemoveConnectObj(fillers.back()->mfi_GetId());
    delete fillers.back();
    messages.clear();
    foldFramed(DocRect(570, 270, 800, 380));
    EXPECT_TRUE(messages.ids().isEmpty());
    EXPECT_TRUE(made());
}

// A comment box inside the band goes into the new sheet with the blocks,
// keeping its place beside them, and the sheet grows to hold it.
TEST_F(MakeUserFunc, ACommentInTheBandGoesIntoTheNewSheet)
{
    [[maybe_unused]] const auto [source, g1, g2, outside] = chainOfFour();
    auto* note = new CZNTComment(DocRect(620, 360, 700, 390), fbd());
    note->mf_SetWndId(0);
    const int noteId = fbd()->mfi_CreateCommentListId();
    sheet()->mf_AddComment(noteId, note);
    const QPoint fromGate = note->mfC_GetRect().TopLeft() - g1->mfC_GetRect().TopLeft();
    foldFramed(DocRect(570, 270, 800, 400));
    ASSERT_TRUE(made());
    const int n = int(made()->mfui_GetDeviceNo());
    CFBDWnd* inside = fbd()->mfpC_GetFBDWindow(n);
    ASSERT_TRUE(inside);
    EXPECT_EQ(note->mfi_GetWndId(), n);
    EXPECT_TRUE(inside->mf_GetCommentMap().Contains(quint16(noteId)));
    EXPECT_FALSE(sheet()->mf_GetCommentMap().Contains(quint16(noteId)));
    EXPECT_EQ(note->mfC_GetRect().TopLeft() - g1->mfC_GetRect().TopLeft(), fromGate);
    const DocRect frame = inside->mfpC_GetBaseRect()->mfC_GetRect();
    EXPECT_GE(frame.right, note->mfC_GetRect().right);
    EXPECT_GE(frame.bottom, note->mfC_GetRect().bottom);
}

// The signals inside a function show the comments of the blocks wired to
// it; a changed comment reaches them from either end of a wire.
TEST_F(MakeUserFunc, ChangedCommentsReachTheSignalsInsideTheFunction)
{
    CZNTBlockItem* source = gate({300, 300});
    CZNTBlockItem* g1 = gate({600, 300});
    CZNTBlockItem* g2 = gate({720, 300});
    CZNTBlockItem* o1 = gate({1000, 200});
    CZNTBlockItem* o2 = gate({1000, 320});
    wire(source, 4, g1, 0);
    wire(g1, 4, g2, 0);
    branch(wire(g2, 4, o1, 0), o2, 0);
    foldFramed(DocRect(570, 270, 800, 380));
    CZNTUserFunc* uf = made();
    ASSERT_TRUE(uf);
    CFBDWnd* inside = fbd()->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
    ASSERT_TRUE(inside);
    auto signalOf = [&](int pin) { return fbd()->mfpC_GetBlockItem(inside->mfi_GetIoRectIdOfPin(pin)); };
    ASSERT_TRUE(signalOf(0) && signalOf(1));

    CZNTFbdServices* services = kal::logic::FbdDocServices(fbd());
    source->mf_SetComment("PUMP");
    services->mf_UpdateUserFuncComments(source);
    EXPECT_EQ(signalOf(0)->mfC_GetComment(), QByteArray("PUMP"));
    // From a block fed by another output of the function.
    o1->mf_SetComment("VALVE");
    services->mf_UpdateUserFuncComments(o2);
    int feedsO1 = -1;
    for (int k = 1; k < uf->mfi_GetNoOfPins(); ++k)
        if (CZNTConnect* w = fbd()->mfpC_GetConnectObj(uf->mfpC_GetPinObj(k)->mfi_GetRawWireId()); w && w->mfi_GetToId() == o1->mfi_GetId())
            feedsO1 = k;
    ASSERT_GT(feedsO1, 0);
    EXPECT_EQ(signalOf(feedsO1)->mfC_GetComment(), QByteArray("VALVE"));
    // Not while the program runs.
    source->mf_SetComment("FAN");
    RunStateOf(shell).mf_SetSimulating(1);
    services->mf_UpdateUserFuncComments(source);
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_EQ(signalOf(0)->mfC_GetComment(), QByteArray("PUMP"));
}

// The comment typed in the signal dialog of a gate that feeds a function
// shows on the function's pin signal at once.
TEST_F(MakeUserFunc, ACommentTypedInTheSignalDialogReachesThePinSignalInside)
{
    [[maybe_unused]] const auto [source, g1, g2, outside] = chainOfFour();
    foldFramed(DocRect(570, 270, 800, 380));
    CZNTUserFunc* uf = made();
    ASSERT_TRUE(uf);
    CFBDWnd* inside = fbd()->mfpC_GetFBDWindow(int(uf->mfui_GetDeviceNo()));
    ASSERT_TRUE(inside);
    CZNTBlockItem* pinSignal = fbd()->mfpC_GetBlockItem(inside->mfi_GetIoRectIdOfPin(0));
    ASSERT_TRUE(pinSignal);

    whenDialog([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("IDC_8025"))->setText(QStringLiteral("PUMP"));
        d->accept();
    });
    doubleClick(source);
    EXPECT_EQ(source->mfC_GetComment(), QByteArray("PUMP"));
    EXPECT_EQ(pinSignal->mfC_GetComment(), QByteArray("PUMP"));
}

} // namespace

namespace {

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// While code generation has the diagram taken apart the sheet keeps its
// picture (the user function and its wires stay on it), and once the
// diagram is whole again the sheet is painted anew without a click.
TEST_F(MakeUserFunc, TheSheetIsNeverDrawnFromTheDiagramTakenApartForCode)
{
    CZNTBlockItem* source = gate({300, 300});
    CZNTBlockItem* g1 = gate({600, 300});
    CZNTBlockItem* g2 = gate({720, 300});
    CZNTBlockItem* o1 = gate({1000, 300});
    wire(source, 4, g1, 0);
    wire(g1, 4, g2, 0);
    wire(g2, 4, o1, 0);
    foldFramed(DocRect(570, 270, 800, 380));
    ASSERT_TRUE(made()) << messages.ids().size();
    QApplication::processEvents();
    const QImage whole = view()->viewport()->grab().toImage();

    PaintCounter counter(view()->viewport());
    {
        CZNTForgeMaps forge(fbd());
        ASSERT_TRUE(fbd()->mfb_IsGeneratingCode());
        ASSERT_FALSE(fbd()->mfpC_GetBlockItem(9900)) << "the function is taken apart";
        view()->viewport()->repaint();
        EXPECT_EQ(view()->viewport()->grab().toImage(), whole);
    }
    counter.paints = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000)) << "painted again by itself";
    EXPECT_EQ(view()->viewport()->grab().toImage(), whole);
}

// On the new function's sheet, a block dragged away and back onto the
// press point lies where it lay and leaves no step to undo, with the grid
// and without.
TEST_F(MakeUserFunc, ABlockDraggedBackOnTheNewSheetStaysPut)
{
    CZNTBlockItem* g1 = gate({600, 300});
    CZNTBlockItem* g2 = gate({720, 300});
    wire(gate({300, 300}), 4, g1, 0);
    wire(g1, 4, g2, 0);
    wire(g2, 4, gate({1000, 300}), 0);
    foldFramed(DocRect(570, 270, 800, 380));
    ASSERT_TRUE(made());
    mi_Sheet = int(made()->mfui_GetDeviceNo());
    ASSERT_TRUE(shell.mfpC_FbdFrame(mi_Sheet));
    shell.mfpC_MainFrame()->mfpC_MdiArea()->setActiveSubWindow(shell.mfpC_FbdFrame(mi_Sheet));
    key(Qt::Key_Escape);
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        programGrid().mb_GridChecked = grid ? 1 : 0;
        for (CZNTBlockItem* block : {g1, g2}) {
            const DocRect was = block->mfC_GetRect();
            const unsigned step = view()->mfu_StandingUndoStep();
            const QPoint at = block->mfC_GetIconRect().TopLeft() + QPoint(9, 11);
            press(at);
            for (const QPoint by : {QPoint(20, 14), QPoint(47, 33), QPoint(20, 14), QPoint(0, 0)})
                moveTo(at + by);
            release(at);
            EXPECT_EQ(block->mfC_GetRect(), was);
            EXPECT_EQ(view()->mfu_StandingUndoStep(), step);
        }
    }
}
