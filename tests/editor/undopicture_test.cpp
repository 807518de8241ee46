// Undo and redo put the picture back: after an undo the sheet shows what it
// showed before the command, every wire on its points and every junction
// where it was; after a redo what it showed after the command.
#include "hmishell.h"
#include "viewimage.h"

#include "appstate/commandids.h"
#include "blocks/analog/compare.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/gates.h"
#include "common/modaldialogs.h"
#include "model/connect.h"

#include <QRadioButton>

#include <functional>
#include <map>

namespace {

using kal::testfakes::Control;

// What a sheet shows: its rendering and the course of each wire.
struct SheetPicture {
    QImage image;
    // The wires are keyed by id, so a wire that came back under another id would count as a
    // difference even if it ran the same course. The int is the id of the parent wire.
    std::map<int, std::pair<QList<QPoint>, int>> wires; // id -> points, parent

    bool operator==(const SheetPicture& other) const { return image == other.image && wires == other.wires; }
};

int differingPixels(const QImage& a, const QImage& b)
{
    // Images of unequal size have no pixels to pair up. The -1 can't equal the 0 the callers
    // expect, so the check fails without reading outside the smaller image.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The align dialog's answer: `edge` chosen, OK.
std::function<void(QDialog*)> chooseEdge(int edge)
{
    return [edge](QDialog* d) {
        // The radio button's id is 8190 plus the edge: 0 gives IDC_8190, 2 gives IDC_8192 and 3
        // gives IDC_8193.
        Control<QRadioButton>(d, QStringLiteral("IDC_%1").arg(8190 + edge).toLatin1().constData())->setChecked(true);
        d->accept();
    };
}

// One command of a table: its name and what the user does.
template <class Fixture>
struct Command {
    // The name becomes part of the test's name through commandName, so googletest needs it unique
    // within its table and made of letters and digits, without spaces.
    const char* name;
    std::function<void(Fixture&)> run;
};
template <class Fixture>
std::string commandName(const ::testing::TestParamInfo<Command<Fixture>>& info)
{
    return info.param.name;
}

// Undo twice and redo twice: the pictures alternate between before and after.
template <class Fixture>
void expectUndoRedoPictures(Fixture& t, const SheetPicture& before, const SheetPicture& after)
{
    // A command that did nothing would let all the comparisons below pass, so it is ruled out
    // first.
    ASSERT_FALSE(after == before) << "the command changed nothing";
    // The second round starts from a redone state, not from the command itself, so it shows that a
    // redo leaves a step that can be undone again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        t.command(cmd::EditUndo);
        const SheetPicture undone = t.picture();
        // Wires and pixels are checked apart, so a failure tells whether a wire's course or only
        // the drawing is off, and by how many pixels.
        EXPECT_EQ(undone.wires, before.wires);
        EXPECT_EQ(differingPixels(undone.image, before.image), 0);
        t.command(cmd::EditRedo);
        const SheetPicture redone = t.picture();
        EXPECT_EQ(redone.wires, after.wires);
        EXPECT_EQ(differingPixels(redone.image, after.image), 0);
    }
}

// The members are public because the table's lambdas and expectUndoRedoPictures use them from
// outside the class.
class UndoPicture : public EditorShell, public ::testing::WithParamInterface<Command<UndoPicture>> {
public:
    using EditorShell::drag;
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    static QPoint inside(CZNTBlockItem* block) { return block->mfC_GetIconPos() + QPoint(18, 18); }
    void select(std::initializer_list<CZNTBlockItem*> blocks)
    {
        // Passing null with false empties the selection. The blocks are then added one by one with
        // true, in the order of the list.
        view()->mfi_SelectObj(nullptr, false);
        for (CZNTBlockItem* b : blocks)
            view()->mfi_SelectObj(b, true);
    }
    void align(int edge)
    {
        // The answer has to be waiting before the command runs, since the command opens the
        // dialog.
        whenDialog(chooseEdge(edge));
        command(cmd::Align);
    }

    // Two inputs feeding a counter and a gate, the counter's outputs feeding
    // a compare and a second gate: every output pin with a branch, so the
    // sheet shows junctions.
    void build()
    {
        in1 = placeInSlot(20201, 'I', 1);
        in2 = placeInSlot(20201, 'I', 2);
        counter = addBlock<CZNTFuncCounter>({200, 100});
        compare = addBlock<CZNTFuncCompare>({360, 100});
        gate = addBlock<CZNTFuncAnd>({200, 240});
        orGate = addBlock<CZNTFuncOr>({360, 240});
        // Both inputs and the counter's pin 2 feed two wires each, the counter's pin 3 and the
        // gate's pin 4 one each: 3 * 2 + 2 = 8, the count asserted below.
        dragWire(in1, 0, counter, 0);
        dragWire(in1, 0, gate, 0);
        dragWire(in2, 0, counter, 1);
        dragWire(in2, 0, gate, 1);
        dragWire(counter, 2, orGate, 0);
        dragWire(counter, 2, compare, 0);
        dragWire(counter, 3, compare, 1);
        dragWire(gate, 4, orGate, 1);
        ASSERT_EQ(fbd()->mf_GetConnectObjs().size(), 8u);
        view()->mfi_SelectObj(nullptr, false);
    }

    SheetPicture picture()
    {
        // Selection marks would show up as differing pixels. Taking a picture therefore drops the
        // selection, and a command that needs one has to make it itself.
        view()->mfi_SelectObj(nullptr, false);
        SheetPicture p;
        // The arguments are the same for every picture, so any two can be compared pixel by pixel.
        p.image = renderView(*view(), 2, {900, 600});
        for (CZNTConnect* w : fbd()->mf_GetConnectObjs())
            p.wires[w->mfi_GetId()] = {w->mfp_GetPoints(), w->mfi_GetParentWireId()};
        return p;
    }

    CZNTBlockItem *in1 = nullptr, *in2 = nullptr, *counter = nullptr, *compare = nullptr, *gate = nullptr,
                  *orGate = nullptr;
};

TEST_P(UndoPicture, UndoShowsTheSheetAsBeforeAndRedoAsAfter)
{
    build();
    const SheetPicture before = picture();
    GetParam().run(*this);
    // The second picture is taken here, after the command has run and before the first undo.
    expectUndoRedoPictures(*this, before, picture());
}

// The table exists before any fixture does, so its lambdas capture nothing and get the running
// test's fixture as t.
const Command<UndoPicture> kFbdCommands[] = {
    {"CounterDraggedOntoTheCompare", [](UndoPicture& t) { t.drag(t.inside(t.counter), t.inside(t.compare)); }},
    {"GateDraggedDown", [](UndoPicture& t) { t.drag(t.inside(t.gate), t.inside(t.gate) + QPoint(40, 96)); }},
    {"TwoBlocksDragged",
     [](UndoPicture& t) {
         // Both blocks are selected, but the pointer takes hold of the counter only.
         t.select({t.counter, t.gate});
         t.drag(t.inside(t.counter), t.inside(t.counter) + QPoint(-48, 32));
     }},
    {"SelectAllDelete",
     [](UndoPicture& t) {
         t.command(cmd::EditSelectAll);
         t.command(cmd::EditDelete); // Delete
     }},
    {"CounterDeleted",
     [](UndoPicture& t) {
         t.select({t.counter});
         t.command(cmd::EditDelete); // Delete
     }},
    {"GateCut",
     [](UndoPicture& t) {
         t.select({t.gate});
         t.command(cmd::EditCut);
     }},
    {"TwoBlocksPasted",
     [](UndoPicture& t) {
         // These two are joined by two wires, from the counter's pins 2 and 3 to the compare's
         // pins 0 and 1.
         t.select({t.counter, t.compare});
         t.command(cmd::EditCopy);
         t.command(cmd::EditPaste);
     }},
    {"AlignedTop",
     [](UndoPicture& t) {
         t.select({t.gate, t.compare});
         t.align(2);
     }},
    {"AlignedLeft",
     [](UndoPicture& t) {
         t.select({t.compare, t.gate});
         t.align(0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Fbd, UndoPicture, ::testing::ValuesIn(kFbdCommands), commandName<UndoPicture>);

// The schematic: shapes, a comment and a block picture.
class SchematicUndoPicture : public HmiShell, public ::testing::WithParamInterface<Command<SchematicUndoPicture>> {
public:
    using HmiShell::command;
    using HmiShell::hdrag;
    void select(std::initializer_list<CZNTDrawObj*> objects)
    {
        hview()->mfi_SelectObj(nullptr, false);
        for (CZNTDrawObj* obj : objects)
            hview()->mfi_SelectObj(obj, true);
    }
    void align(int edge)
    {
        whenDialog(chooseEdge(edge));
        command(cmd::Align);
    }
    void build()
    {
        box = drawShape(cmd::DrawRect, {40, 40}, {120, 90});
        ring = drawShape(cmd::DrawOval, {200, 60}, {260, 130});
        line = drawShape(cmd::DrawLine, {60, 200}, {180, 240});
        command(cmd::Comment);
        hclick({300, 40});
        arm(20401);
        hclick({330, 170});
        ASSERT_TRUE(box && ring && line);
        ASSERT_EQ(hmi()->mC_Comments.GetCount(), 1);
        ASSERT_EQ(hmi()->mC_SignalItems.GetCount(), 1);
        // The click that places the block returns no pointer, so it is fetched from the map. The
        // count of 1 asserted above makes the first entry the right one.
        gate = hmi()->mC_SignalItems.begin()->value;
        hview()->mfi_SelectObj(nullptr, false);
    }
    SheetPicture picture()
    {
        hview()->mfi_SelectObj(nullptr, false);
        // The wires stay empty here, so on the schematic the pixels alone decide whether two
        // pictures are equal.
        SheetPicture p;
        // A new QImage has undefined pixels, so the comparison relies on mf_Render painting the
        // whole rectangle it is given.
        p.image = QImage(QSize(900, 600), QImage::Format_RGB32);
        QPainter painter(&p.image);
        hview()->mf_Render(painter, p.image.rect());
        return p;
    }

    CZNTDrawObj *box = nullptr, *ring = nullptr, *line = nullptr, *gate = nullptr;
};

TEST_P(SchematicUndoPicture, UndoShowsThePictureAsBeforeAndRedoAsAfter)
{
    build();
    const SheetPicture before = picture();
    GetParam().run(*this);
    expectUndoRedoPictures(*this, before, picture());
}

// The drag points follow from the coordinates in build. (80, 60) lies inside the box, which spans
// (40, 40) to (120, 90), so that drag moves it by (70, 110); (120, 90) is its corner, so that drag
// resizes it. The block was placed by a click at (330, 170) and is taken hold of 15 further right
// and down. Changing build means changing these too.
const Command<SchematicUndoPicture> kSchematicCommands[] = {
    {"RectDragged", [](SchematicUndoPicture& t) { t.hdrag({80, 60}, {150, 170}); }},
    {"GateDragged", [](SchematicUndoPicture& t) { t.hdrag({345, 185}, {165, 135}); }},
    {"RectResized", [](SchematicUndoPicture& t) { t.hdrag({120, 90}, {170, 150}); }},
    {"SelectAllDelete",
     [](SchematicUndoPicture& t) {
         t.command(cmd::EditSelectAll);
         t.command(cmd::EditDelete); // Delete
     }},
    {"OvalCut",
     [](SchematicUndoPicture& t) {
         t.select({t.ring});
         t.command(cmd::EditCut);
     }},
    {"AlignedLeft",
     [](SchematicUndoPicture& t) {
         t.select({t.ring, t.line, t.box});
         t.align(0);
     }},
    {"AlignedBottom",
     [](SchematicUndoPicture& t) {
         // This selection mixes drawn shapes with the block picture, so one undo step has to cover
         // both kinds.
         t.select({t.box, t.gate, t.ring});
         t.align(3);
     }},
};

INSTANTIATE_TEST_SUITE_P(Schematic, SchematicUndoPicture, ::testing::ValuesIn(kSchematicCommands),
                         commandName<SchematicUndoPicture>);

} // namespace
