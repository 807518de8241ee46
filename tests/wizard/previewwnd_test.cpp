// The behaviour preview of the function pages: a delay in front of the
// output, fed by an input that is always on. Sources stand left of what
// they feed; each step works on the outputs from before it, so the lamp
// lights one step after the delay's output comes on.
#include "wizardnewprogram.h"

#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "blocks/logic/logicclasses.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizsig.h"
#include "wizard/preview/aviclip.h"
#include "wizard/ui/previewwnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

int OutputPin(const CWizBlockItem& item)
{
    for (int i = 0; i < item.GetNoOfPins(); ++i)
        if (item.GetPinObj(i)->GetPinType() == CWizPin::BitOut)
            return i;
    return -1;
}

class Preview : public WizardOutputTest {
protected:
    void SetUp() override
    {
        WizardOutputTest::SetUp();
        delay.InitNewItem(program.mp_Fbd.get());
        ASSERT_TRUE(delay.Connect(OutputPin(delay), &output, 0));
        preview.resize(300, 100);
    }
    // As the logical-condition page sets it up; the layout is the delayed
    // timer's work, run here at once.
    void show(bool showInputs)
    {
        preview.AddItem(&delay);
        preview.AddItem(&output);
        preview.SetOutput(&output, 0, showInputs);
        preview.SetInputMode(delay.GetPinObj(0), false);
        preview.Play();
        ASSERT_FALSE(preview.IsPlaying()) << "playing waits for the layout";
        preview.Layout();
    }
    CAviClip* input() { return preview.InputClipOf(delay.GetPinObj(0)); }

    // The delay first: the preview steps it before the lamp, so a lamp that
    // saw the delay's new output would show it.
    CWizDelay delay;
    CPreviewWnd preview{nullptr};
};

TEST_F(Preview, SourcesStandLeftOfWhatTheyFeedAndEachStepUsesTheOutputsBeforeIt)
{
    show(false);
    CAviClip* lamp = preview.ClipOf(&output);
    CAviClip* timer = preview.ClipOf(&delay);
    ASSERT_TRUE(lamp && timer && input());
    const QRect l = preview.ClipRect(lamp), d = preview.ClipRect(timer), i = preview.ClipRect(input());
    EXPECT_EQ(d.right() + 1, l.left());
    EXPECT_EQ(i.right() + 1, d.left());
    EXPECT_EQ(i.top(), l.top());
    EXPECT_LE(std::abs(i.united(l).center().x() - preview.rect().center().x()), 1) << "centred";
    const QImage shown = preview.grab().toImage();
    for (int y = i.top(); y <= i.bottom(); y += 4)
        for (int x = i.left(); x <= i.right(); x += 4)
            ASSERT_EQ(shown.pixel(x, y), qRgb(255, 255, 255)) << "an input clip stays hidden";

    EXPECT_TRUE(preview.IsPlaying());
    EXPECT_FALSE(preview.Button(CPreviewWnd::kPlay)->isEnabled());
    EXPECT_TRUE(preview.Button(CPreviewWnd::kStop)->isEnabled());
    int steps = 0;
    while (timer->Output() == 0 && steps < 20) {
        preview.StepAll();
        ++steps;
    }
    ASSERT_EQ(timer->Output(), 1);
    EXPECT_EQ(lamp->Output(), 0) << "the lamp saw the delay's output from before the step";
    preview.StepAll();
    EXPECT_EQ(lamp->Output(), 1);

    QTest::mouseClick(preview.Button(CPreviewWnd::kStop), Qt::LeftButton);
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_TRUE(preview.Button(CPreviewWnd::kPlay)->isEnabled());
    for (CAviClip* clip : {lamp, timer, input()})
        EXPECT_EQ(std::make_pair(clip->CurrentFrame(), clip->Input()), std::make_pair(0, 0));
}

// The input's mode picks its clip; asking for the mode it has keeps it.
TEST_F(Preview, AChangedInputModeReplacesTheInputsClip)
{
    show(true);
    CAviClip* always = input();
    preview.SetInputMode(delay.GetPinObj(0), false);
    EXPECT_EQ(input(), always);
    preview.SetInputMode(delay.GetPinObj(0), true);
    ASSERT_NE(input(), always);
    EXPECT_EQ(input()->Type(), 2) << "switching on and off by itself";
    EXPECT_FALSE(preview.ClipRect(input()).isNull()) << "laid out again at once";
}

// Items of kinds without a strip of their own (a Boolean item, a gain)
// play the lamp's strip, each with a clip of its own: each stands in its own
// place and steps once a step.
TEST(PreviewClasses, EveryItemClassHasItsOwnClip)
{
    RegisterModelClasses();
    RegisterLogicClasses();
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
    CWizSig output;
    output.SetDeviceInfo('O', 1);
    CWizBool logic;
    CWizGain gain;
    for (CWizBlockItem* item : std::initializer_list<CWizBlockItem*>{&output, &logic, &gain})
        item->InitNewItem(program.mp_Fbd.get());
    ASSERT_TRUE(logic.Connect(OutputPin(logic), &output, 0));
    CPreviewWnd preview{nullptr};
    preview.resize(400, 200);
    preview.AddItem(&logic);
    preview.AddItem(&gain);
    preview.AddItem(&output);
    preview.SetOutput(&output, 0, true);
    preview.Layout();
    CAviClip* lamp = preview.ClipOf(&output);
    CAviClip* boolean = preview.ClipOf(&logic);
    ASSERT_TRUE(lamp && boolean && preview.ClipOf(&gain));
    EXPECT_NE(boolean, lamp);
    EXPECT_NE(preview.ClipOf(&gain), lamp);
    EXPECT_NE(preview.ClipOf(&gain), boolean);
    EXPECT_EQ(preview.ClipRect(boolean).right() + 1, preview.ClipRect(lamp).left()) << "the Boolean item feeds the lamp";
}

} // namespace
