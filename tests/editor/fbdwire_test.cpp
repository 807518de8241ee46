// Wires drawn with the mouse on the main sheet of the real window: by drag
// with the wire tool and by two clicks, the pin-kind rules, and every
// refusal leaving neither a wire nor a used id behind.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/gates.h"
#include "editor/undobuffer.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/grid.h"
#include "model/pin.h"

#include <QImage>

namespace {

enum Kind { Add, And, Alt };

class FbdWire : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        sheet()->mf_EnlargeBaseRect(1800, 1200);
        programGrid().mb_GridChecked = 1;
    }
    CZNTBlockItem* make(Kind kind, QPoint at)
    {
        switch (kind) {
        case Add: return addBlock<CZNTFuncAddition>(at);
        case And: return addBlock<CZNTFuncAnd>(at);
        default: return addBlock<CZNTFuncAlt>(at);
        }
    }
    int nextWireId() const
    {
        const int id = fbd()->mfi_CreateConnectObjsId();
        fbd()->mf_DecreamentConnectObjsId();
        return id;
    }
    int wireCount() const { return int(fbd()->mf_GetConnectObjs().size()); }
    void wireTool()
    {
        if (editState().mfe_Tool() != ZNTEditTool::Wire)
            shell.mfpC_MainFrame()->mf_OnCommand(cmd::InsertWire);
    }
    void command(int id) { shell.mfpC_MainFrame()->mf_OnCommand(id); }
    CZNTConnect* onlyWire() const { return wireCount() == 1 ? fbd()->mf_GetConnectObjs().front() : nullptr; }
};

// Start pin type against end pin type, by real drags with the wire tool.
TEST_F(FbdWire, PinKindsDecideByDrag)
{
    struct Case {
        Kind from;
        int fromPin; // Add: 0 bit in, 1 word in, 3 bit out, 4 word out; And: 0 in, 4 out; Alt: 1 second bit in
        Kind to;
        int toPin;
        unsigned message; // 0: connected
    };
    const Case cases[] = {
        {And, 0, And, 4, 0},     {And, 0, Add, 4, 13057}, {And, 0, And, 1, 13051}, {And, 0, Add, 1, 13051},
        {And, 0, Alt, 1, 13051}, {Add, 1, Add, 4, 0},     {Add, 1, And, 4, 13081}, {Add, 1, And, 0, 13051},
        {And, 4, And, 0, 0},     {And, 4, Alt, 1, 0},     {And, 4, Add, 1, 13081}, {And, 4, And, 4, 13058},
        {Add, 4, Add, 1, 0},     {Add, 4, And, 0, 13057}, {Add, 4, Add, 4, 13058},
    };
    int row = 0;
    for (const Case& c : cases) {
        const QPoint at(120 + 420 * (row / 7), 90 + 110 * (row % 7));
        ++row;
        CZNTBlockItem* a = make(c.from, at);
        CZNTBlockItem* b = make(c.to, at + QPoint(200, 0));
        messages.clear();
        const int wires = wireCount();
        const int nextId = nextWireId();
        const bool couldUndo = view()->mfpC_GetUndoBuffer()->mfb_CanUndo();
        wireTool();
        drag(on(a, c.fromPin), on(b, c.toPin));
        if (c.message == 0) {
            EXPECT_TRUE(messages.shown().empty()) << row;
            ASSERT_EQ(wireCount(), wires + 1) << row;
            EXPECT_EQ(view()->mfpC_GetUndoBuffer()->mfi_GetAction(), CZNTUndoBuffer::Add) << row;
        } else {
            EXPECT_EQ(shownIds(), std::vector<unsigned>{c.message}) << row;
            EXPECT_EQ(wireCount(), wires) << row;
            EXPECT_EQ(nextWireId(), nextId) << row;
            // A wire refused never joined the store: the step before stays.
            EXPECT_EQ(view()->mfpC_GetUndoBuffer()->mfb_CanUndo(), couldUndo) << row;
        }
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Wire) << row;
    }
}

// While the wire tool draws, the wire is the view's to paint and none of
// the sheet's wires: the program is untouched until the release makes it
// one step, and a wire given up leaves nothing to take out.
TEST_F(FbdWire, AWireBeingDrawnStaysOutOfTheSheetUntilItsRelease)
{
    CZNTBlockItem* a = make(And, {150, 100});
    CZNTBlockItem* b = make(And, {450, 100});
    for (const bool givenUp : {true, false}) {
        SCOPED_TRACE(givenUp ? "given up" : "let go on a pin");
        const unsigned changes = fbd()->mfu_GetChangeCount();
        const int nextId = nextWireId();
        wireTool();
        press(on(a, 4));
        const QImage pressed = port()->grab().toImage();
        moveTo({300, 160});
        moveTo({320, 180});
        EXPECT_EQ(wireCount(), 0);
        EXPECT_EQ(fbd()->mfu_GetChangeCount(), changes) << "the program changed under the wire's preview";
        EXPECT_NE(port()->grab().toImage(), pressed) << "the view paints no wire";
        if (givenUp) {
            key(Qt::Key_Escape);
            release({320, 180});
            EXPECT_EQ(wireCount(), 0);
            EXPECT_EQ(nextWireId(), nextId);
            EXPECT_EQ(fbd()->mfu_GetChangeCount(), changes);
            continue;
        }
        release(on(b, 0));
        ASSERT_EQ(wireCount(), 1);
        EXPECT_TRUE(view()->mfb_CanEditUndo());
        command(cmd::EditUndo);
        EXPECT_EQ(wireCount(), 0);
    }
}

TEST_F(FbdWire, AWireDrawnFromTheInputSideStoresTheOutputAsItsFromEnd)
{
    CZNTBlockItem* a = make(And, {150, 100});
    CZNTBlockItem* b = make(Add, {350, 100});
    wireTool();
    drag(on(b, 1), on(a, 4)); // word input to bit output: refused
    EXPECT_EQ(wireCount(), 0);
    drag(on(b, 0), on(a, 4));
    CZNTConnect* wire = onlyWire();
    ASSERT_TRUE(wire);
    EXPECT_EQ(wire->mfi_GetFromId(), a->mfi_GetId());
    EXPECT_EQ(wire->mfi_GetFromPinNum(), 4);
    EXPECT_EQ(wire->mfi_GetToId(), b->mfi_GetId());
    EXPECT_EQ(wire->mfi_GetToPinNum(), 0);
    EXPECT_EQ(wire->mfi_GetWireThickness(), 2);
    EXPECT_EQ(b->mfpC_GetPinObj(0)->mfi_GetRawWireId(), wire->mfi_GetId());
}

TEST_F(FbdWire, RefusalsAroundPinsLeaveNoWire)
{
    CZNTBlockItem* a = make(And, {150, 100});
    CZNTBlockItem* b = make(And, {350, 100});
    wireTool();
    drag(on(a, 4), on(b, 0));
    ASSERT_EQ(wireCount(), 1);
    const int nextId = nextWireId();
    struct Case {
        QPoint from, to;
        std::vector<unsigned> messages;
    };
    const DocRect br = b->mfC_GetRect();
    const Case cases[] = {
        {on(b, 0), on(a, 4), {13062}},                                   // the start input is taken
        {on(a, 4), on(b, 0), {13062}},                                   // the end input is taken
        {on(a, 4), {br.left + 30, br.top + 3}, {13085}},                 // no pin there
        {on(a, 4), {br.right + 200, br.top}, {13085}},                   // nothing there
        {on(a, 4), on(a, 4) + QPoint(1, 0), {}},                         // back on the start pin
        {a->mfC_GetIconPos() + QPoint(18, 24), on(b, 1), {13085}},       // on the block, beside any pin
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        messages.clear();
        drag(c.from, c.to);
        EXPECT_EQ(shownIds(), c.messages) << row;
        EXPECT_EQ(wireCount(), 1) << row;
        EXPECT_EQ(nextWireId(), nextId) << row;
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Wire) << row;
    }
}

TEST_F(FbdWire, TwoClicksMakeAWireThatFollowsThePointer)
{
    CZNTBlockItem* a = make(And, {150, 100});
    CZNTBlockItem* b = make(And, {350, 100});
    const int firstId = nextWireId();
    click(on(a, 4));
    ASSERT_TRUE(view()->mfb_IsPinWireMode());
    EXPECT_EQ(wireCount(), 0);
    CZNTConnect* wire = view()->mfpC_WireBeingDrawn();
    ASSERT_TRUE(wire);
    moveTo({300, 160});
    EXPECT_EQ(wire->mfp_GetPoints().last(), view()->mfC_SnapPoint({300, 160}));
    click(on(b, 2));
    EXPECT_FALSE(view()->mfb_IsPinWireMode());
    ASSERT_EQ(wireCount(), 1);
    EXPECT_EQ(wire->mfi_GetToId(), b->mfi_GetId());
    EXPECT_EQ(wire->mfi_GetToPinNum(), 2);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_TRUE(view()->mfpC_GetUndoBuffer()->mfb_CanUndo());
    // The room for one more wire is asked for with a real id, which is
    // spent: the wire keeps its own and the next one comes after both.
    EXPECT_EQ(wire->mfi_GetId(), firstId);
    EXPECT_EQ(nextWireId(), firstId + 2);
}

TEST_F(FbdWire, ClickToClickRefusalsDiscardTheWire)
{
    CZNTBlockItem* a = make(And, {150, 100});
    const int nextId = nextWireId();
    struct Case {
        QPoint second;
        std::vector<unsigned> messages;
    };
    const Case cases[] = {
        {on(a, 4), {13058}},       // the start output again
        {on(a, 0), {}},            // an output may feed its own block's input
        {{700, 500}, {13085}},     // nothing
    };
    int row = 0;
    for (const Case& c : cases) {
        ++row;
        messages.clear();
        click(on(a, 4));
        ASSERT_TRUE(view()->mfb_IsPinWireMode()) << row;
        click(c.second);
        EXPECT_FALSE(view()->mfb_IsPinWireMode()) << row;
        if (row == 2) {
            EXPECT_TRUE(messages.shown().empty());
            EXPECT_EQ(wireCount(), 1);
            continue;
        }
        EXPECT_EQ(shownIds(), c.messages) << row;
        EXPECT_EQ(nextWireId(), nextId + (row > 2 ? 2 : 0)) << row;
    }
    // Clicking an input first: the input is the start, a second click on
    // another input refuses.
    CZNTBlockItem* b = make(And, {350, 100});
    messages.clear();
    click(on(b, 1));
    click(on(b, 1));
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13051});
}

TEST_F(FbdWire, EscapeAndLostFocusDropTheWireBeingDrawn)
{
    CZNTBlockItem* a = make(And, {150, 100});
    const int nextId = nextWireId();
    wireTool();
    press(on(a, 4));
    moveTo({400, 200});
    ASSERT_TRUE(view()->mfpC_WireBeingDrawn());
    key(Qt::Key_Escape);
    EXPECT_FALSE(view()->mfpC_WireBeingDrawn());
    EXPECT_EQ(wireCount(), 0);
    EXPECT_EQ(nextWireId(), nextId);
    release({400, 200});
    EXPECT_EQ(wireCount(), 0);

    click(on(a, 4));
    ASSERT_TRUE(view()->mfb_IsPinWireMode());
    key(Qt::Key_Escape);
    EXPECT_FALSE(view()->mfb_IsPinWireMode());
    EXPECT_EQ(wireCount(), 0);
    EXPECT_EQ(nextWireId(), nextId);
}

} // namespace
