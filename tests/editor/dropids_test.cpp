// What a drop brings takes ids that are free where it lands and changes
// nothing the target had: two running copies of the program, each with its
// own gates and wire under the same ids, and objects pulled from one into
// the other, each way, on controller types of both series.
#include "editorshell.h"

#include "common/fbdwiring.h"
#include "editor/hmiview.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "programdump.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <string>

namespace {

constexpr int kAndPalette = 20400;
constexpr int kOrPalette = 20401;

// One running copy of the program, reached as a user reaches it: through
// its main window's commands and the mouse on its main sheet.
struct Running {
    CZNTAppShell& app;

    CFBDView* view() const { return qobject_cast<CFBDView*>(app.mfpC_FbdFrame(0)->widget()); }
    CHMIView* hview() const { return qobject_cast<CHMIView*>(app.mfpC_SchematicFrame()->widget()); }
    CFBDDoc* fbd() const { return static_cast<CFBDDoc*>(app.mfpC_Program()->mfpC_FbdDoc()); }
    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(fbd()->mfpC_GetPartnerDoc()); }
    CFBDWnd* sheet() const { return fbd()->mfpC_GetFBDWindow(0); }
    void command(int id) const { app.mfpC_MainFrame()->mf_OnCommand(id); }
    kal::testfakes::ProgramDump dump() const { return kal::testfakes::DumpProgram(*fbd()); }

    QPoint client(CZNTView* v, QPoint doc) const
    {
        v->mf_DocToClient(doc);
        return doc;
    }
    void moveTo(CZNTView* v, QPoint doc) const
    {
        QMouseEvent move(QEvent::MouseMove, client(v, doc), v->viewport()->mapToGlobal(client(v, doc)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &move);
    }
    // A drag in a few steps, as a hand makes it.
    void drag(CZNTView* v, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) const
    {
        QTest::mousePress(v->viewport(), Qt::LeftButton, keys, client(v, from));
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            moveTo(v, from + step * i);
        moveTo(v, to);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, keys, client(v, to));
    }
    CZNTBlockItem* place(int paletteId, QPoint at) const
    {
        std::set<int> before;
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            before.insert(e.key);
        command(paletteId);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, client(view(), at));
        for (const auto& e : *fbd()->mf_GetBlockItemsMap())
            if (!before.count(e.key))
                return e.value;
        return nullptr;
    }
    void drawWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin) const
    {
        command(kal::app::cmd::InsertWire);
        drag(view(), pinPoint(from, fromPin), pinPoint(to, toPin));
        command(kal::app::cmd::InsertWire);
    }
    static QPoint pinPoint(CZNTBlockItem* block, int pin)
    {
        const bool input = block->mfpC_GetPinObj(pin)->mfb_IsInputPin();
        return block->mfC_GetPinPosition(pin) + (input ? QPoint(-2, 0) : QPoint(4, 0));
    }
    // The next drag out of this program goes to `target`'s window `into`
    // at document point `doc`: enter, move and drop, as between two
    // processes, where the source learns only the answer to the last move.
    void dragsInto(CZNTView* into, QPoint doc) const
    {
        view()->mfr_EditState().mfn_DragLoop = [into, doc](CZNTView*, QMimeData* data) {
            QPoint at = doc;
            into->mf_DocToClient(at);
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            QWidget* port = into->viewport();
            QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &enter);
            if (!enter.isAccepted())
                return Qt::IgnoreAction;
            QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
            if (!move.isAccepted())
                return Qt::IgnoreAction;
            QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, Qt::NoModifier);
            drop.setDropAction(move.dropAction());
            QApplication::sendEvent(port, &drop);
            return move.dropAction();
        };
    }
};

QPoint Centre(const DocRect& r)
{
    const DocRect n = r.Normalized();
    return {(n.left + n.right) / 2, (n.top + n.bottom) / 2};
}

// What `after` must keep of `before`: every record as it was.
void ExpectKept(const kal::testfakes::ProgramDump& before, const kal::testfakes::ProgramDump& after)
{
    for (const auto& [name, bytes] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            ADD_FAILURE() << name << " is gone";
        else
            EXPECT_EQ(found->second, bytes) << name << " changed";
    }
}

class DropIds : public EditorShell, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ms_ControllerType = GetParam();
        EditorShell::SetUp();
        ASSERT_NO_FATAL_FAILURE(startWithNewProgram(other));
        other.mfpC_MainFrame()->resize(1200, 900);
        useGrid(false);
        for (Running* p : {&mine, &theirs}) {
            p->view()->viewport()->resize(1000, 700);
            p->fbd()->mfr_Grid().mb_GridChecked = 0;
        }
    }
    void TearDown() override
    {
        other.ExitInstance();
        EditorShell::TearDown();
        ms_ControllerType = 3;
    }

    // Two gates and a wire drawn between them with the wire tool: the
    // first program's and the second's take the same ids.
    struct Drawn {
        CZNTBlockItem* a = nullptr;
        CZNTBlockItem* b = nullptr;
        int wire = -1;
    };
    static Drawn drawGatesAndWire(const Running& p)
    {
        Drawn d;
        d.a = p.place(kAndPalette, {150, 110});
        d.b = p.place(kOrPalette, {300, 110});
        if (!d.a || !d.b)
            return d;
        const size_t wires = p.fbd()->mf_GetConnectObjs().size();
        p.drawWire(d.a, d.a->mfi_GetNoOfPins() - 1, d.b, 0);
        if (p.fbd()->mf_GetConnectObjs().size() == wires + 1)
            d.wire = d.a->mfpC_GetPinObj(d.a->mfi_GetNoOfPins() - 1)->mfi_GetRawWireId();
        return d;
    }

    CZNTAppShell other;
    Running mine{shell};
    Running theirs{other};
};

// The wired gate pulled out of one copy onto the other's sheet: the target
// takes an unwired copy under a number of its own and keeps its own wire,
// whose id the source's wire shares, with both its pins; every record it
// had stays as it was. Each way.
TEST_P(DropIds, AWiredBlockDroppedFromAnotherCopyLeavesTheTargetsWireAlone)
{
    const Drawn here = drawGatesAndWire(mine);
    const Drawn there = drawGatesAndWire(theirs);
    ASSERT_NE(here.wire, -1);
    ASSERT_EQ(here.wire, there.wire);
    ASSERT_EQ(here.a->mfi_GetId(), there.a->mfi_GetId());
    struct Way {
        const char* what;
        const Running& from;
        const Drawn& pulled;
        const Running& into;
        const Drawn& kept;
    };
    for (const Way& w : {Way{"into the other copy", mine, here, theirs, there},
                         Way{"back from the other copy", theirs, there, mine, here}}) {
        SCOPED_TRACE(w.what);
        const auto before = w.into.dump();
        const auto sourceBefore = w.from.dump();
        const int blocks = w.into.fbd()->mf_GetBlockItemsMap()->GetCount();
        w.from.dragsInto(w.into.view(), {250, 300});
        const QPoint grip = w.pulled.a->mfC_GetIconPos() + QPoint(18, 24);
        w.from.drag(w.from.view(), grip, {-200, grip.y()});

        EXPECT_TRUE(messages.ids().isEmpty());
        CZNTConnect* wire = w.into.fbd()->mfpC_GetConnectObj(w.kept.wire);
        ASSERT_TRUE(wire) << "the target's wire is gone";
        const int out = w.kept.a->mfi_GetNoOfPins() - 1;
        EXPECT_EQ(w.kept.a->mfpC_GetPinObj(out)->mfi_GetRawWireId(), w.kept.wire);
        EXPECT_EQ(w.kept.b->mfpC_GetPinObj(0)->mfi_GetRawWireId(), w.kept.wire);
        ASSERT_EQ(w.into.fbd()->mf_GetBlockItemsMap()->GetCount(), blocks + 1);
        ExpectKept(before, w.into.dump());
        // The copy came unwired, under a number the target had free.
        for (const auto& e : *w.into.fbd()->mf_GetBlockItemsMap())
            if (!before.count("sheet 0 block " + std::to_string(e.key)) && e.value) {
                EXPECT_NE(e.key, w.kept.a->mfi_GetId());
                for (int pin = 0; pin < e.value->mfi_GetNoOfPins(); ++pin)
                    EXPECT_EQ(e.value->mfpC_GetPinObj(pin)->mfi_GetRawWireId(), -1) << "pin " << pin;
            }
        // The source is as it was.
        EXPECT_TRUE(w.from.dump() == sourceBefore) << kal::testfakes::DumpDifference(sourceBefore, w.from.dump());
    }
}

// A program with a wired input signal in its first slot, a comment on its
// main sheet and a gate's picture on the schematic: the other program's
// have the same ids.
struct Furnished {
    CZNTBlockItem* input = nullptr;
    CZNTComment* note = nullptr;
    CZNTBlockItem* picture = nullptr;
};

Furnished Furnish(const Running& p, const CZNTBlockItem* gate)
{
    Furnished f;
    const DocRect slot = p.sheet()->mfpC_GetIoRect('I', 1)->mfC_GetRect();
    p.command(20201);
    QTest::mouseClick(p.view()->viewport(), Qt::LeftButton, {}, p.client(p.view(), Centre(slot)));
    f.input = p.sheet()->mfpC_GetIoRect('I', 1)->mfpC_GetItem();
    if (f.input && gate)
        kal::testfakes::AddWire(*p.fbd(), f.input, 0, const_cast<CZNTBlockItem*>(gate), 1);
    f.note = new CZNTComment(DocRect(400, 300, 520, 340), p.fbd());
    f.note->mf_SetText("PUMP ROOM");
    f.note->mf_SetWndId(0);
    f.note->mf_SetId(p.fbd()->mfi_CreateCommentListId());
    p.sheet()->mf_AddComment(f.note->mfi_GetId(), f.note);
    p.command(kOrPalette);
    const QPoint at = p.hmi()->mfpC_GetBaseRect()->mfC_GetRect().TopLeft() + QPoint(120, 120);
    QTest::mouseClick(p.hview()->viewport(), Qt::LeftButton, {}, p.client(p.hview(), at));
    f.picture = dynamic_cast<CZNTBlockItem*>(p.hmi()->mfpC_HitTest(at + QPoint(16, 16)));
    return f;
}

// A signal, a comment and a picture pulled from one copy into the other,
// onto the sheet and onto the schematic, each way: whatever the target
// takes comes under ids free there, and every record it had stays.
TEST_P(DropIds, SignalsCommentsAndPicturesDroppedFromAnotherCopyChangeNothingTheTargetHad)
{
    const Drawn here = drawGatesAndWire(mine);
    const Drawn there = drawGatesAndWire(theirs);
    const Furnished mineHas = Furnish(mine, here.b);
    const Furnished theirsHave = Furnish(theirs, there.b);
    for (const Furnished* f : {&mineHas, &theirsHave}) {
        ASSERT_TRUE(f->input && f->picture);
        ASSERT_TRUE(f->input->mfpC_GetPinObj(0)->mfi_GetRawWireId() != -1);
    }
    ASSERT_EQ(mineHas.input->mfi_GetId(), theirsHave.input->mfi_GetId());
    ASSERT_EQ(mineHas.note->mfi_GetId(), theirsHave.note->mfi_GetId());
    ASSERT_EQ(mineHas.picture->mfi_GetId(), theirsHave.picture->mfi_GetId());
    enum Kind { Input, Note, Picture, Gate };
    struct Pull {
        const char* what;
        Kind kind;
        bool fromSchematic;
        bool intoSchematic;
    };
    const Pull pulls[] = {
            {"a wired input signal onto the sheet", Input, false, false},
            {"a comment onto the sheet", Note, false, false},
            {"a comment onto the schematic", Note, false, true},
            {"a picture onto the sheet", Picture, true, false},
            {"a picture onto the schematic", Picture, true, true},
            {"a wired gate onto the schematic", Gate, false, true},
    };
    struct Way {
        const char* what;
        const Running& from;
        const Furnished& has;
        const Drawn& drawn;
        const Running& into;
    };
    for (const Way& w : {Way{"into the other copy", mine, mineHas, here, theirs},
                         Way{"back from the other copy", theirs, theirsHave, there, mine}}) {
        for (size_t i = 0; i < std::size(pulls); ++i) {
            const Pull& p = pulls[i];
            SCOPED_TRACE(std::string(w.what) + ": " + p.what);
            CZNTDrawObj* const objects[] = {w.has.input, w.has.note, w.has.picture, w.drawn.a};
            CZNTDrawObj* pulled = objects[p.kind];
            const auto before = w.into.dump();
            const auto sourceBefore = w.from.dump();
            CZNTView* from = p.fromSchematic ? static_cast<CZNTView*>(w.from.hview()) : w.from.view();
            CZNTView* into = p.intoSchematic ? static_cast<CZNTView*>(w.into.hview()) : w.into.view();
            const QPoint at = p.intoSchematic ? w.into.hmi()->mfpC_GetBaseRect()->mfC_GetRect().TopLeft() + QPoint(300, 200)
                                              : QPoint(250, 300 + 60 * int(i));
            w.from.dragsInto(into, at);
            from->mfi_SelectObj(nullptr, false);
            from->mfi_SelectObj(pulled, false);
            QPoint grip = Centre(pulled->mfC_GetRect());
            from->mf_DocToClient(grip);
            from->mfi_DragObject(pulled, 0, grip);
            from->mfi_SelectObj(nullptr, false);
            ExpectKept(before, w.into.dump());
            EXPECT_TRUE(w.from.dump() == sourceBefore) << kal::testfakes::DumpDifference(sourceBefore, w.from.dump());
            messages.clear();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ControllerTypes, DropIds, ::testing::Values(2, 3, 8));

} // namespace
