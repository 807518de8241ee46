// What a drop brings takes ids that are free where it lands and changes
// nothing the target had: two running copies of the program, each with its
// own gates and wire under the same ids, and objects pulled from one into
// the other, each way, on controller types of both series.
#include "editorshell.h"

#include "common/fbdwiring.h"
#include "editdecisions.h"
#include "editor/hmiview.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "programdump.h"
#include "runningcopy.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <string>

namespace {

using kal::testfakes::DrawnGates;
using kal::testfakes::DrawGatesAndWire;
using kal::testfakes::Running;

constexpr int kOrPalette = 20401;

QPoint Centre(const DocRect& r)
{
    const DocRect n = r.Normalized();
    return {(n.left + n.right) / 2, (n.top + n.bottom) / 2};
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
    const DrawnGates here = DrawGatesAndWire(mine);
    const DrawnGates there = DrawGatesAndWire(theirs);
    ASSERT_NE(here.wire, -1);
    ASSERT_EQ(here.wire, there.wire);
    ASSERT_EQ(here.a->mfi_GetId(), there.a->mfi_GetId());
    struct Way {
        const char* what;
        const Running& from;
        const DrawnGates& pulled;
        const Running& into;
        const DrawnGates& kept;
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
        kal::testfakes::ExpectKept(before, w.into.dump());
        // The copy came unwired, under a number the target had free.
        for (const auto& e : *w.into.fbd()->mf_GetBlockItemsMap())
            if (!before.count("sheet 0 block " + std::to_string(e.key)) && e.value) {
                EXPECT_NE(e.key, w.kept.a->mfi_GetId());
                for (int pin = 0; pin < e.value->mfi_GetNoOfPins(); ++pin)
                    EXPECT_EQ(e.value->mfpC_GetPinObj(pin)->mfi_GetRawWireId(), -1) << "pin " << pin;
            }
        // The source is as it was.
        EXPECT_TRUE(w.from.dump() == sourceBefore) << kal::testfakes::DumpDifference(sourceBefore, w.from.dump());
        for (const Running* p : {&w.from, &w.into})
            kal::testfakes::ExpectEditDecisionsOnPurpose(*p->fbd());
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
    const DrawnGates here = DrawGatesAndWire(mine);
    const DrawnGates there = DrawGatesAndWire(theirs);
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
        const DrawnGates& drawn;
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
            kal::testfakes::ExpectKept(before, w.into.dump());
            EXPECT_TRUE(w.from.dump() == sourceBefore) << kal::testfakes::DumpDifference(sourceBefore, w.from.dump());
            for (const Running* side : {&w.from, &w.into})
                kal::testfakes::ExpectEditDecisionsOnPurpose(*side->fbd());
            messages.clear();
        }
    }
}

// The same gate copied in one copy and pasted into the other, each way:
// the paste takes a free number, comes unwired (its wire stayed behind) and
// leaves the target's wire of the same id and every record alone.
TEST_P(DropIds, AWiredBlockPastedFromAnotherCopyLeavesTheTargetsWireAlone)
{
    const DrawnGates here = DrawGatesAndWire(mine);
    const DrawnGates there = DrawGatesAndWire(theirs);
    ASSERT_NE(here.wire, -1);
    ASSERT_EQ(here.wire, there.wire);
    struct Way {
        const char* what;
        const Running& from;
        const DrawnGates& copied;
        const Running& into;
        const DrawnGates& kept;
    };
    for (const Way& w : {Way{"into the other copy", mine, here, theirs, there},
                         Way{"back from the other copy", theirs, there, mine, here}}) {
        SCOPED_TRACE(w.what);
        w.from.view()->mfi_SelectObj(nullptr, false);
        w.from.view()->mfi_SelectObj(w.copied.a, false);
        w.from.command(kal::app::cmd::EditCopy);
        const auto before = w.into.dump();
        const int blocks = w.into.fbd()->mf_GetBlockItemsMap()->GetCount();
        w.into.view()->mfi_SelectObj(nullptr, false);
        w.into.command(kal::app::cmd::EditPaste);
        ASSERT_EQ(w.into.fbd()->mf_GetBlockItemsMap()->GetCount(), blocks + 1);
        ASSERT_TRUE(w.into.fbd()->mfpC_GetConnectObj(w.kept.wire));
        EXPECT_EQ(w.kept.b->mfpC_GetPinObj(0)->mfi_GetRawWireId(), w.kept.wire);
        kal::testfakes::ExpectKept(before, w.into.dump());
        for (const auto& e : *w.into.fbd()->mf_GetBlockItemsMap()) {
            if (before.count("sheet 0 block " + std::to_string(e.key)) || !e.value)
                continue;
            for (int pin = 0; pin < e.value->mfi_GetNoOfPins(); ++pin) {
                EXPECT_EQ(e.value->mfpC_GetPinObj(pin)->mfi_GetRawWireId(), -1) << "pin " << pin;
            }
        }
        kal::testfakes::ExpectEditDecisionsOnPurpose(*w.into.fbd());
    }
}

INSTANTIATE_TEST_SUITE_P(ControllerTypes, DropIds, ::testing::Values(2, 3, 8));

} // namespace
