// Palette items placed on the schematic and objects pulled off its sheet.
#include "appstate/commandids.h"
#include "hmishell.h"

#include "editor/clipformat.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"

#include <QMimeData>

class HmiPlace : public HmiShell {
protected:
    // Palette items the tests arm.
    static constexpr int kBoolBlock = 20300;
    static constexpr int kSpecialOutput1 = 20113;
    static constexpr int kAnalogInput = 20202;
    static constexpr int kOrGate = 20401;
    static constexpr int kSystemSignal = 20216;

    int itemCount() const { return hmi()->mC_SignalItems.GetCount(); }
};

TEST_F(HmiPlace, AClickPlacesTheArmedItemWhichStays)
{
    hmi()->SetModifiedFlag(false);
    arm(kBoolBlock);
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Place);
    hclick(QPoint(120, 100));
    ASSERT_EQ(itemCount(), 1);
    const CZNTBlockItem* block = hmi()->mC_SignalItems.begin()->value;
    EXPECT_EQ(block->mfui_GetDeviceLetter(), unsigned('B'));
    EXPECT_EQ(block->mfi_GetWndId(), -1);
    EXPECT_TRUE(block->mfC_GetRect().Normalized().PtInRect(QPoint(130, 110)));
    EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    EXPECT_EQ(editState().mfi_PaletteId(), 0);
    EXPECT_TRUE(hview()->mfC_Selection().empty());
    EXPECT_TRUE(hmi()->IsModified());
    EXPECT_TRUE(shownIds().empty());
}

TEST_F(HmiPlace, WhatTheSchematicCannotHoldIsRefused)
{
    struct Case {
        const char* what;
        int palette;
        QPoint at;
        int items;
        unsigned message;
    };
    // The special output is placed once: the second one is refused.
    const Case cases[] = {
        {"special output", kSpecialOutput1, {100, 100}, 1, 0},
        {"special output again", kSpecialOutput1, {200, 100}, 1, 61708},
        {"special output again, over the edge", kSpecialOutput1, {base().right - 10, 100}, 1, 61708},
        {"analog input", kAnalogInput, {100, 200}, 1, 13139},
        {"off the sheet", kBoolBlock, {base().right + 30, 100}, 1, 13082},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        arm(c.palette);
        hclick(c.at);
        EXPECT_EQ(itemCount(), c.items);
        EXPECT_EQ(shownIds(), c.message ? std::vector<unsigned>{c.message} : std::vector<unsigned>{});
        EXPECT_EQ(editState().mfe_Tool(), ZNTEditTool::Select);
    }
    EXPECT_TRUE(hmi()->mfpC_GetBlockItem(11201));
}

// The sheet holds what the user sees of an item, its icon: an item pressed
// inside stays while its icon lies on the sheet, near any edge, and goes
// away with 13082 when its icon hangs over the edge.
TEST_F(HmiPlace, AnItemStaysWhileItsIconLiesOnTheSheet)
{
    struct Case {
        const char* what;
        int palette;
        QPoint at;   // the press, the icon's top-left corner
        QSize icon;
        bool stays;
    };
    const DocRect b = base();
    const Case cases[] = {
        {"OR 75 above the bottom", kOrGate, {200, b.bottom - 75}, {36, 48}, true},
        {"OR just above the bottom", kOrGate, {120, b.bottom - 49}, {36, 48}, true},
        {"OR on the bottom edge", kOrGate, {280, b.bottom - 48}, {36, 48}, false},
        {"OR in the top-left corner", kOrGate, {b.left + 1, b.top + 1}, {36, 48}, true},
        {"OR just left of the right edge", kOrGate, {b.right - 37, 100}, {36, 48}, true},
        {"OR over the right edge", kOrGate, {b.right - 20, 180}, {36, 48}, false},
        {"signal just above the bottom", kSystemSignal, {360, b.bottom - 25}, {24, 24}, true},
        {"signal over the bottom", kSystemSignal, {400, b.bottom - 10}, {24, 24}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const int before = itemCount();
        arm(c.palette);
        hclick(c.at);
        EXPECT_EQ(itemCount(), before + (c.stays ? 1 : 0));
        EXPECT_EQ(shownIds(), c.stays ? std::vector<unsigned>{} : std::vector<unsigned>{13082});
        if (c.stays) {
            EXPECT_NE(hmi()->mfpC_HitTest(c.at + QPoint(c.icon.width() / 2, c.icon.height() - 2)), nullptr);
        }
    }
}

// A move ends by the same test: an icon dragged to the very edge stays (and
// the sheet grows to give its texts room), one dragged over the edge goes
// back; a comment, drawn as its box, likewise stays at the very edge.
TEST_F(HmiPlace, AMoveKeepsWhatEndsWithItsPictureOnTheSheet)
{
    const DocRect b = base();
    arm(kOrGate);
    hclick({100, 100});
    ASSERT_EQ(itemCount(), 1);
    CZNTBlockItem* gate = hmi()->mC_SignalItems.begin()->value;
    command(cmd::Comment);
    hclick({250, 60});
    ASSERT_EQ(hmi()->mC_Comments.GetCount(), 1);
    CZNTComment* comment = hmi()->mC_Comments.begin()->value;
    hclick({400, 280});

    hdrag({110, 110}, {110, 110 + (b.bottom - 2 - 148)});
    EXPECT_EQ(gate->mfC_GetIconRect().bottom, b.bottom - 2);
    EXPECT_EQ(base().bottom, gate->mfC_GetRect().bottom + 10);
    EXPECT_TRUE(shownIds().empty());

    const DocRect was = gate->mfC_GetRect();
    const int past = base().bottom - gate->mfC_GetIconRect().bottom + 1;
    hdrag({110, b.bottom - 20}, {110, b.bottom - 20 + past});
    EXPECT_EQ(gate->mfC_GetRect(), was);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13082});

    messages.clear();
    const int toEdge = b.right - 3 - comment->mfC_GetRect().right;
    hdrag({260, 70}, {260 + toEdge, 70});
    EXPECT_EQ(comment->mfC_GetRect().right, b.right - 3);
    EXPECT_TRUE(shownIds().empty());
}

TEST_F(HmiPlace, SignalsAndCommentsPulledOffTheSheetStartADragShapesDoNot)
{
    int drags = 0;
    QByteArray dragged;
    editState().mfn_DragLoop = [&](CZNTView*, QMimeData* data) {
        ++drags;
        dragged = data->data(kal::editor::kDragFormatMime);
        return Qt::IgnoreAction;
    };
    command(cmd::Comment);
    hclick(QPoint(100, 100));
    ASSERT_EQ(hmi()->mC_Comments.GetCount(), 1);
    CZNTComment* comment = hmi()->mC_Comments.begin()->value;
    hclick(QPoint(300, 300));
    // Above the sheet: a drag, which nobody takes, so the comment stays.
    hdrag(QPoint(120, 110), QPoint(120, -60));
    EXPECT_EQ(drags, 1);
    EXPECT_FALSE(dragged.isEmpty());
    EXPECT_EQ(hmi()->mC_Comments.GetCount(), 1);
    EXPECT_EQ(hmi()->mfpC_GetComment(comment->mfi_GetId()), comment);

    arm(kBoolBlock);
    hclick(QPoint(200, 200));
    hclick(QPoint(300, 300));
    hdrag(QPoint(210, 210), QPoint(-80, 210));
    EXPECT_EQ(drags, 2);

    CZNTDrawObj* rect = drawShape(cmd::DrawRect, QPoint(100, 250), QPoint(150, 290));
    ASSERT_TRUE(rect);
    hdrag(QPoint(100, 270), QPoint(-100, 270));
    EXPECT_EQ(drags, 2);
}
