// The preview's clips as tables: a catalogue and the inputs give the frames
// and outputs; aliases count on in letters; the shared countdowns time the
// random clips.
#include "platform/profile.h"
#include "wizard/preview/aviclip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using kal::wizard::IncrementAlias;

TEST(PreviewAlias, CountsInLetters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"aaaa", "aaab"}, {"aaaz", "aaba"}, {"azzz", "baaa"}, {"zzzz", "aaaaa"}, {"aaaaz", "aaaba"}};
    for (const auto& [from, to] : cases)
        EXPECT_EQ(IncrementAlias(QString::fromLatin1(from)), QString::fromLatin1(to)) << from;
    const QString first = CAviClip().Alias();
    EXPECT_EQ(CAviClip().Alias(), IncrementAlias(first)) << "each clip its own alias";
}

class PreviewClip : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalogue = dir.filePath(QStringLiteral("Adata.Bin"));
        QFile file(catalogue);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A delay of two frames each way, a clip without frames, a clip
        // switching its own input, and set/reset with a reset input.
        file.write("[DELAY]\r\nFile=Delay.png\r\nFrames=4\r\nOnNextSec=DelayOn\r\nOffNextSec=DelayOff\r\n"
                   "OutputSec=DelayOut\r\n"
                   "[DelayOn]\r\n0=1\r\n1=2\r\n2=2\r\n3=2\r\n"
                   "[DelayOff]\r\n0=0\r\n1=0\r\n2=3\r\n3=0\r\n"
                   "[DelayOut]\r\n0=0\r\n1=0\r\n2=1\r\n3=1\r\n"
                   "[EMPTY]\r\nFile=Empty.png\r\nFrames=0\r\n"
                   "[TGL]\r\nFile=Tgl.png\r\nFrames=2\r\nType=2\r\nOnNextSec=TOn\r\nOffNextSec=TOff\r\nOutputSec=TOut\r\n"
                   "[TOn]\r\n0=1\r\n1=1\r\n[TOff]\r\n0=0\r\n1=0\r\n[TOut]\r\n0=0\r\n1=1\r\n"
                   "[SETRESET]\r\nFile=Sr.png\r\nFrames=2\r\nType=1\r\nOnNextSec=SOn\r\nOffNextSec=SOff\r\n"
                   "OutputSec=TOut\r\nOnNextSec2=SReset\r\nOffNextSec2=SReset\r\n"
                   "[SOn]\r\n0=1\r\n1=1\r\n[SOff]\r\n0=0\r\n1=1\r\n[SReset]\r\n0=0\r\n1=0\r\n");
        file.close();
        kal::wizard::ResetPreviewCountdowns();
    }
    void TearDown() override
    {
        kal::wizard::SetPreviewRandom([] { return 0; });
        kal::wizard::ResetPreviewCountdowns();
    }

    QTemporaryDir dir;
    QString catalogue;
};

TEST_F(PreviewClip, InputsDriveFramesAndOutputs)
{
    CAviClip clip;
    ASSERT_TRUE(clip.Load(catalogue, "DELAY", dir.path()));
    EXPECT_EQ(clip.Frames(), 4);
    EXPECT_EQ(clip.Path(), QDir(dir.path()).filePath(QStringLiteral("Delay.png")));
    struct Step {
        int input, frame, output;
    };
    const Step steps[] = {{0, 0, 0}, {1, 1, 0}, {1, 2, 1}, {1, 2, 1}, {0, 3, 1}, {0, 0, 0}, {1, 1, 0}};
    for (const Step& s : steps) {
        clip.SetInput(s.input);
        clip.Step();
        EXPECT_EQ(clip.CurrentFrame(), s.frame);
        EXPECT_EQ(clip.Output(), s.output) << "frame " << s.frame;
    }
    // Stop: back to the first frame with the inputs off.
    clip.Reset();
    EXPECT_EQ(clip.CurrentFrame(), 0);
    EXPECT_EQ(clip.Input(), 0);
    EXPECT_EQ(clip.Output(), 0);
}

TEST_F(PreviewClip, NoFramesNoClipWhileTheOthersStep)
{
    CAviClip empty, missing, delay;
    EXPECT_FALSE(empty.Load(catalogue, "EMPTY", dir.path()));
    EXPECT_FALSE(missing.Load(catalogue, "COUNTER", dir.path()));
    ASSERT_TRUE(delay.Load(catalogue, "DELAY", dir.path()));
    empty.SetInput(1);
    delay.SetInput(1);
    EXPECT_FALSE(empty.Step()) << "no table: no output";
    EXPECT_EQ(empty.CurrentFrame(), 0);
    delay.Step();
    EXPECT_EQ(delay.CurrentFrame(), 1);
    EXPECT_TRUE(delay.IsFromSection(catalogue, "DELAY", dir.path()));
    EXPECT_FALSE(delay.IsFromSection(catalogue, "TGL", dir.path()));
}

// The frame count of a catalogue is outside input: a damaged count is
// refused with a reason at once instead of reading a key per frame.
TEST_F(PreviewClip, FrameCountsBoundedByWhatAClipHolds)
{
    struct Case {
        const char* frames;
        bool loads;
        int kept;
        bool refused;
    };
    const int most = CAviClip::kMaxFrames;
    const QByteArray largest = QByteArray::number(most);
    const QByteArray oneMore = QByteArray::number(most + 1);
    const Case cases[] = {
        {"0", false, 0, false},
        {"1", true, 1, false},
        {largest.constData(), true, most, false},
        {oneMore.constData(), false, 0, true},
        {"2147483647", false, 0, true},
        {"-3", false, 0, false},
        {"many", false, 0, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(kal::platform::WriteProfileString(catalogue, "DELAY", "Frames", c.frames));
        CAviClip clip;
        EXPECT_EQ(clip.Load(catalogue, "DELAY", dir.path()), c.loads) << c.frames;
        EXPECT_EQ(std::max(clip.Frames(), 0), c.kept) << c.frames;
        EXPECT_EQ(!clip.Refusal().isEmpty(), c.refused) << c.frames;
        if (c.refused) {
            EXPECT_TRUE(clip.Refusal().contains(QString::fromLatin1(c.frames))) << "the reason names the count";
            EXPECT_TRUE(clip.Refusal().contains(QString::number(most))) << "and the most a clip holds";
        }
    }
    // At the largest count the tables still read to their last frame.
    ASSERT_TRUE(kal::platform::WriteProfileString(catalogue, "DELAY", "Frames", largest));
    ASSERT_TRUE(kal::platform::WriteProfileString(catalogue, "DelayOn", "2", QByteArray::number(most - 1)));
    ASSERT_TRUE(kal::platform::WriteProfileString(catalogue, "DelayOn", QByteArray::number(most - 1), "3"));
    CAviClip clip;
    ASSERT_TRUE(clip.Load(catalogue, "DELAY", dir.path()));
    clip.SetInput(1);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        clip.Step();
        frames.push_back(clip.CurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, most - 1, 3}));
}

TEST_F(PreviewClip, RandomClipsAndSecondInputs)
{
    // Countdown A starts at r / 1000 + 1 = 3 and the input flips when it
    // has run out.
    kal::wizard::SetPreviewRandom([] { return 2500; });
    CAviClip toggle;
    ASSERT_TRUE(toggle.Load(catalogue, "TGL", dir.path()));
    std::vector<int> outputs;
    for (int i = 0; i < 8; ++i) {
        toggle.Step();
        outputs.push_back(toggle.Output());
    }
    EXPECT_EQ(outputs, (std::vector<int>{0, 0, 0, 1, 1, 1, 0, 0}));

    // Set/reset: the second input takes the second tables (reset).
    CAviClip latch;
    ASSERT_TRUE(latch.Load(catalogue, "SETRESET", dir.path()));
    latch.SetInput(1);
    latch.Step();
    EXPECT_EQ(latch.Output(), 1);
    latch.SetInput(0);
    latch.Step();
    EXPECT_EQ(latch.Output(), 1) << "kept without reset";
    latch.SetInput2(1);
    latch.Step();
    EXPECT_EQ(latch.Output(), 0) << "reset";
}

} // namespace
