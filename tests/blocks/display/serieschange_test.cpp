// Display blocks when the program moves between the controller series through
// Options: value patterns and divisors follow the LCD, characters the first
// series cannot show go, a date or time keeps to its row, and the field width
// is set again on the way back.
#include "appstate/commandids.h"
#include "blocks/analog/gain.h"
#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/counter.h"
#include "editor/editorshell.h"
#include "common/testshell.h"

#include <QAction>

namespace {

class DisplaySeriesChange : public EditorShell {
protected:
    void changeTo(int type)
    {
        AnswerControllerType(shell, type);
        messages.answer(kal::platform::IdYes);
        shell.mfpC_MainFrame()->mfpC_Action(kal::app::cmd::OptControllerType)->trigger();
        ASSERT_EQ(fbd()->mfui_GetTargetPLC(), unsigned(type));
    }
    CZNTFuncDisplay* display(int slot, int userOption, unsigned x, const QByteArray& text)
    {
        auto* block = addBlock<CZNTFuncDisplay>({300, 60 + 60 * slot});
        block->mfui_SetTextDateTimeOpt(unsigned(userOption));
        block->mfui_SetPositionX(x);
        block->mfC_SetText(text);
        return block;
    }
    CZNTFuncDisplay* valueOf(int slot, const CZNTBlockItem* source, unsigned ratio)
    {
        CZNTFuncDisplay* block = display(slot, 0, 1, "######");
        block->mf_SetWordInput(int(source->mfui_GetDeviceLetter()), int(source->mfui_GetDeviceNo()), 20);
        block->mfui_SetRatio(ratio);
        return block;
    }
};

TEST_F(DisplaySeriesChange, DisplaysFollowTheSeriesThereAndBack)
{
    auto* counter = addBlock<CZNTFuncCounter>({100, 60});
    auto* gain = addBlock<CZNTFuncGain>({100, 160});
    CZNTFuncDisplay* counted = valueOf(0, counter, 100);
    CZNTFuncDisplay* gained = valueOf(1, gain, 10);
    CZNTFuncDisplay* orphan = display(2, 0, 1, "#####");
    orphan->mf_SetWordInput('B', 99, 20);
    // "t°C Да" in the controller's codes: the degree sign and the Cyrillic go.
    CZNTFuncDisplay* text = display(3, 0, 4, QByteArray("t\xDF" "C \xA0\xE0", 6));
    CZNTFuncDisplay* date = display(4, 1, 3, "yy/mm/dd");
    CZNTFuncDisplay* time = display(5, 2, 8, "hh:mm");
    const QByteArray gainText = gained->mfC_GetText();

    changeTo(0);
    EXPECT_EQ(counted->mfui_GetRatio(), 0u);
    EXPECT_EQ(counted->mfC_GetText(), "######");
    EXPECT_EQ(gained->mfui_GetRatio(), 10u);
    EXPECT_EQ(gained->mfC_GetText(), gainText);
    EXPECT_EQ(orphan->mfps_GetWordInput()->mi_SourceType, 0);
    EXPECT_TRUE(orphan->mfC_GetText().isEmpty());
    EXPECT_EQ(text->mfC_GetText(), "tC ");
    EXPECT_EQ(date->mfui_GetPositionX(), 1u);
    EXPECT_EQ(time->mfui_GetPositionX(), 6u);

    changeTo(3);
    EXPECT_EQ(counted->mfui_GetRatio(), 100u);
    EXPECT_EQ(counted->mfC_GetText(), "####.##");
    EXPECT_EQ(gained->mfui_GetRatio(), 10u);
    EXPECT_EQ(date->mfui_GetPositionL(), 10u);
    EXPECT_EQ(time->mfui_GetPositionL(), 5u);
    EXPECT_EQ(text->mfui_GetPositionL(), 1u);
    // A value that never left keeps its divisor.
    counted->mfui_SetRatio(1000);
    changeTo(5);
    EXPECT_EQ(counted->mfui_GetRatio(), 1000u);
}

TEST_F(DisplaySeriesChange, TheFirstSeriesKeepsSpaceToBraceAndDateAndTimeColumnsItCanShow)
{
    struct Case {
        int option; // 0 text, 1 date, 2 time
        unsigned x;
        QByteArray text;
        unsigned xAfter;
        QByteArray textAfter;
    };
    const QByteArray date = CZNTFuncDisplay::mfC_GetDateFormatStr(fbd());
    const std::vector<Case> cases{
        {0, 9, QByteArray("25\xB0" "C", 4), 9, "25C"},  // a degree sign of the PC's code page
        {0, 1, "a}~b", 1, "a}b"},                       // '}' is the last one kept
        {0, 1, QByteArray("\x1F" " x\x7F", 4), 1, " x"}, // control characters go
        {1, 1, date, 1, date},
        {1, 2, date, 1, date},
        {2, 6, "hh:mm", 6, "hh:mm"},
        {2, 7, "hh:mm", 6, "hh:mm"},
    };
    std::vector<CZNTFuncDisplay*> blocks;
    for (size_t i = 0; i < cases.size(); ++i)
        blocks.push_back(display(int(i), cases[i].option, cases[i].x, cases[i].text));
    changeTo(0);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(blocks[i]->mfC_GetText(), cases[i].textAfter) << "row " << i;
        EXPECT_EQ(blocks[i]->mfui_GetPositionX(), cases[i].xAfter) << "row " << i;
    }
}

// A time switch leaves its word output and its maintenance check behind in
// the first series; the way back gives it the word output again, unchecked.
TEST_F(DisplaySeriesChange, ATimeSwitchLosesItsWordOutputAndMaintenanceCheck)
{
    auto* clock = addBlock<CZNTFuncRTC>({100, 60});
    ASSERT_EQ(clock->mfi_GetNoOfPins(), 2);
    clock->mf_SetMainte(1);
    changeTo(0);
    EXPECT_EQ(clock->mfi_GetNoOfPins(), 1);
    EXPECT_EQ(clock->mfi_GetMainte(), 0);
    changeTo(3);
    EXPECT_EQ(clock->mfi_GetNoOfPins(), 2);
    EXPECT_EQ(clock->mfi_GetMainte(), 0);
}

} // namespace
