// The LCD panel picture dragged off the schematic picture comes back, and
// shows there from then on.
#include "hmishell.h"

#include "model/speclcdimg.h"

namespace {

class LcdPicturePutBack : public HmiShell {};

} // namespace

// The LCD panel picture dragged off the picture comes back and keeps the
// rectangle it came back to as its saved one.
TEST_F(LcdPicturePutBack, LcdPictureBroughtBackSavesItsRectangle)
{
    CZNTSpecLCDImg* lcd = hmi()->mf_InsertSpecLCDImg();
    ASSERT_TRUE(lcd);
    const DocRect before = lcd->mfC_GetRect();
    const QPoint grip((before.left + before.right) / 2, (before.top + before.bottom) / 2);
    hclick(grip);
    hdrag(grip, QPoint(base().right + 400, base().bottom + 400));
    const DocRect after = lcd->mfC_GetRect();
    EXPECT_FALSE(lcd->mfb_IsOutOfBaseRect()) << "it came back";
    EXPECT_EQ(lcd->mfC_GetSavedRect(), after);
}
