// The main sheet's title block after a change of controller type: the full
// 400 units on the first series, 320 on the second, where the
// display-manager button takes the rest.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "model/fbdtitlerect.h"

namespace {

class TitleWidth : public EditorShell {
protected:
    void chooseType(int type) { chooseControllerType(type, 4); }
};

TEST_F(TitleWidth, FollowsTheSeriesOfTheChosenType)
{
    const struct {
        int type, width;
    } steps[] = {{1, 400}, {6, 320}, {0, 400}, {9, 320}};
    for (const auto& s : steps) {
        chooseType(s.type);
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), s.type);
        const DocRect t = sheet()->mfpC_GetTitleRect()->mfC_GetRect();
        EXPECT_EQ(t.right - t.left, s.width) << s.type;
    }
}

// A change the user refuses leaves the program on its series, and the
// title block keeps that series' width.
TEST_F(TitleWidth, ARefusedChangeKeepsTheWidthOfTheProgramsSeries)
{
    chooseType(3);
    messages.clear();
    answerControllerType(1);
    messages.answer(kal::platform::IdNo);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::OptControllerType);
    ASSERT_EQ(fbd()->mfui_GetTargetPLC(), 3) << ::testing::PrintToString(shownIds());
    const DocRect t = sheet()->mfpC_GetTitleRect()->mfC_GetRect();
    EXPECT_EQ(t.right - t.left, 320);
}

} // namespace
