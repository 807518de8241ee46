// Palette items placed on the schematic and objects pulled off its sheet.
#include "hmishell.h"

#include "editor/clipformat.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/comment.h"

#include <QMimeData>

namespace {
constexpr int kBoolBlock = 20300;
constexpr int kSpecialOutput1 = 20113;
constexpr int kAnalogInput = 20202;
constexpr int kComment = 33103;
} // namespace

class HmiPlace : public HmiShell {
protected:
    void TearDown() override
    {
        CZNTView::ms_DragLoop = nullptr;
        HmiShell::TearDown();
    }
    int itemCount() const { return hmi()->mC_SignalItems.GetCount(); }
};

TEST_F(HmiPlace, AClickPlacesTheArmedItemWhichStays)
{
    hmi()->SetModifiedFlag(false);
    arm(kBoolBlock);
    EXPECT_EQ(CZNTView::mi_EditMode, 1);
    hclick(QPoint(120, 100));
    ASSERT_EQ(itemCount(), 1);
    const CZNTBlockItem* block = hmi()->mC_SignalItems.begin()->value;
    EXPECT_EQ(block->mfui_GetDeviceLetter(), unsigned('B'));
    EXPECT_EQ(block->mfi_GetWndId(), -1);
    EXPECT_TRUE(block->mfC_GetRect().Normalized().PtInRect(QPoint(130, 110)));
    EXPECT_EQ(CZNTView::mi_EditMode, 0);
    EXPECT_EQ(CZNTView::mi_PaletteId, 0);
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
        EXPECT_EQ(CZNTView::mi_EditMode, 0);
    }
    EXPECT_TRUE(hmi()->mfpC_GetBlockItem(11201));
}

TEST_F(HmiPlace, SignalsAndCommentsPulledOffTheSheetStartADragShapesDoNot)
{
    int drags = 0;
    QByteArray dragged;
    CZNTView::ms_DragLoop = [&](CZNTView*, QMimeData* data) {
        ++drags;
        dragged = data->data(kal::editor::kDragFormatMime);
        return Qt::IgnoreAction;
    };
    command(kComment);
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

    CZNTDrawObj* rect = drawShape(kDrawRect, QPoint(100, 250), QPoint(150, 290));
    ASSERT_TRUE(rect);
    hdrag(QPoint(100, 270), QPoint(-100, 270));
    EXPECT_EQ(drags, 2);
}
