// Displays read back from a controller: the number picture a value display
// shows follows the kind of value its word input names once that is resolved
// against the block it reads; a second-series display's mode word gives its
// scaling, key check and bar graph.
#include "decodetest.h"

#include "forge/decode.h"

#include <gtest/gtest.h>

using forgetest::Decoded;
using forgetest::Image;

namespace {

// One record: block number, length (filled in by Image::Raw), kind, its own
// reference, then what is appended.
struct PictureRec {
    std::vector<int> b;
    PictureRec(int number, int kind) { b = {number & 0xFF, number >> 8, 0, kind, 0x43, number & 0xFF, number >> 8}; }
    PictureRec& ref(int code, int n)
    {
        b.insert(b.end(), {code, n & 0xFF, (n >> 8) & 0xFF});
        return *this;
    }
    PictureRec& bytes(std::vector<int> more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    operator std::vector<int>() const { return b; }
};

struct PictureCase {
    const char* name;
    int type;
    PictureRec block;   // block 60, the value's source
    PictureRec display; // block 5
    const char* text;
    unsigned ratio;
};

} // namespace

TEST(ReadBackDisplays, PictureFollowsTheValueShown)
{
    const PictureRec gain = PictureRec(60, 11).ref(0, 0).ref(0, 0).bytes(std::vector<int>(15, 0));
    const PictureRec flicker = PictureRec(60, 7).ref(0, 0).ref(0x64, 1).ref(0x64, 1).ref(0x62, 1);
    const PictureRec pwm = PictureRec(60, 25).ref(0, 0).ref(0x62, 1).ref(0x62, 1);
    const PictureRec counter = PictureRec(60, 8).ref(0, 0).ref(0, 0).ref(0x62, 10);
    // First series: column 1, row 1, the format byte, the value reference.
    auto first = [](int format, int code) { return PictureRec(5, 12).ref(0x41, 1).bytes({1, 1, format}).ref(code, 60); };
    const PictureCase cases[] = {
        // A gain's value by the decimals of the format byte.
        {"gain, no decimals code", 1, gain, first(0x80, 1), "", 0},
        {"gain, whole", 1, gain, first(0x81, 1), "######", 1},
        {"gain, one decimal", 1, gain, first(0x82, 1), "#####.#", 10},
        {"gain, two decimals", 1, gain, first(0xC3, 1), "####.##", 100},
        {"gain, three decimals", 1, gain, first(0x84, 1), "###.###", 1000},
        {"gain, other code", 1, gain, first(0x85, 1), "", 1},
        // Other blocks by the kind of value.
        {"flicker cycles", 1, flicker, first(0x80, 7), "######", 1},
        {"flicker current cycles", 1, flicker, first(0x80, 8), "######", 1},
        {"flicker on-time", 1, flicker, first(0x80, 3), "####.#", 1},
        {"flicker current off-time", 1, flicker, first(0x80, 6), "####.#", 1},
        {"counter setting", 1, counter, first(0x80, 4), "#####", 1},
        {"counter current", 1, counter, first(0x80, 5), "#####", 1},
        {"pwm period", 1, pwm, first(0x80, 3), "", 1},
        // A second-series value display reads the same way.
        {"extended value", 4, counter, PictureRec(5, 34).ref(0x41, 1).bytes({3, 1, 0x80, 0x01}).ref(5, 60), "#####", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        image.Raw(c.block).Raw(c.display);
        Decoded d(image, c.type);
        ASSERT_EQ(d.result, 0);
        auto* display = d.As<CMidFuncDisplay>(5);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->mv.word.mi_SourceType, 'B');
        EXPECT_EQ(display->mv.word.mi_SourceNo, 60);
        EXPECT_EQ(display->mv.text, QByteArray(c.text));
        EXPECT_EQ(display->mui_Ratio1, c.ratio);
        ASSERT_NE(d.WireTo(5, 1), nullptr);
        EXPECT_EQ(d.WireTo(5, 1)->mi_FromBlockId, 60);
    }
}

namespace {
struct ModeWordCase {
    unsigned mode;
    std::vector<int> tail; // after the value reference
    unsigned ratio;
    int key;
    unsigned level;
    int bar;
    unsigned barLength;
};
} // namespace

TEST(ReadBackDisplays, ModeWordOfASecondSeriesValueDisplay)
{
    const std::vector<int> bar = {0x62, 0xF6, 0xFF, 0x62, 0x2C, 0x01}; // limits -10 and 300
    const ModeWordCase cases[] = {
        {0x0180, {}, 1, 0, 1, 0, 0},          {0x0280, {}, 10, 0, 1, 0, 0},
        {0x0380, {}, 100, 0, 1, 0, 0},        {0x0480, {}, 1000, 0, 1, 0, 0},
        {0x0780, {}, 1, 0, 1, 0, 0},          {0x5B80, {}, 100, 1, 3, 0, 0},
        {0x8A80, bar, 1, 0, 1, 1, 10},
        // A bar graph has no key check, whatever the bits above its length say.
        {0xCA80, bar, 1, 0, 1, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1").arg(c.mode, 0, 16).toStdString());
        Image image;
        image.Raw(PictureRec(60, 8).ref(0, 0).ref(0, 0).ref(0x62, 10));
        image.Raw(PictureRec(5, 34).ref(0x41, 1).bytes({1, 1, int(c.mode & 0xFF), int(c.mode >> 8)}).ref(5, 60).bytes(c.tail));
        Decoded d(image, 4);
        ASSERT_EQ(d.result, 0);
        auto* display = d.As<CMidFuncDisplay>(5);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->mw_Mode, c.mode);
        EXPECT_EQ(display->mv.ratio, c.ratio);
        EXPECT_EQ(display->mv.keyCombination, c.key);
        EXPECT_EQ(display->mv.level, c.level);
        EXPECT_EQ(display->mv.barGraph, c.bar);
        EXPECT_EQ(display->mv.barLength, c.barLength);
        if (c.bar) {
            EXPECT_EQ(display->mv.gmax, -10);
            EXPECT_EQ(display->mv.gmin, 300);
        }
        EXPECT_EQ(display->mv.word.mi_SourceNo, 60);
    }
}

// A display showing a row of time switch 60: any bit in the high byte of its
// mode word turns the key check on, with the level in bits 11..12, not only
// the bit the program's own writing sets.
TEST(ReadBackDisplays, ModeWordOfATimeSwitchRowDisplay)
{
    const struct {
        unsigned mode;
        int key;
        unsigned level;
    } cases[] = {
        {0x00A0, 0, 1}, {0x58A0, 1, 3}, {0x18A0, 1, 3}, {0x08A0, 1, 1}, {0x50A0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1").arg(c.mode, 0, 16).toStdString());
        Image image;
        image.Raw(PictureRec(60, 10).bytes({1, 0x80, 0xFF, 0xF0, 0x01}));
        image.Raw(PictureRec(5, 34).ref(0x41, 1).bytes({1, 1, int(c.mode & 0xFF), int(c.mode >> 8)}).ref(3 + 2, 60));
        Decoded d(image, 4);
        ASSERT_EQ(d.result, 0);
        auto* display = d.As<CMidFuncDisplay>(5);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->mv.stime, 3u);
        EXPECT_EQ(display->mv.keyCombination, c.key);
        EXPECT_EQ(display->mv.level, c.level);
    }
}
