// Controller bytes are outside input: images cut short, with bytes changed
// and made of random records decode to one of the documented results and
// never read outside their buffers (run under the sanitizer build too).
#include "decodetest.h"

#include <gtest/gtest.h>

#include <random>

using namespace kal::forge;
using forgetest::Image;

using forgetest::Wired;

namespace {
// Builds one well-formed program image with the encoders, checks that it decodes to 0, then runs
// the decoder on 100000 cases: that image cut short, that image with a few bytes overwritten, and
// images of random records. DecodeOnce copies each image into a new decoder and returns the
// result, which the test holds against a fixed list of codes. One generator with a fixed seed
// serves the whole run, so adding or moving a draw changes the cases after it.
RecordHead Head(int n) { return {n, 'B', unsigned(n), 0}; }
using Enc = std::function<int(EncodeContext&, std::uint8_t*)>;

// A valid image with records of most kinds, on a second-series type.
Image ValidImage()
{
    Image image;
    const std::array<PinSource, 2> two{Wired('I', 1), Wired('M', 2)};
    const _compareInput analog{'I', 2, 8}, block{'B', 3, 9};
    DisplayValues text{Head(20), Wired('I', 1)};
    text.text = "TEXT", text.fixedFlickerScroll = 2, text.scrollVal = 3;
    text.x = 1, text.y = 1, text.length = 4; // a layout on the screen
    SmrValues smr{Head(21), {Wired('I', 1), Wired('K', 1)}, 0, 1, 1, 0, "+123"};
    smr.bitOn = "ON", smr.bitOff = "OFF", smr.maxValue = 100;
    TimeSwitchRow weekly{0, 1};
    weekly.weekday[1] = 1, weekly.week = {1, 1, 1, 1, 1}; // Mondays
    ControlDisplayValues screen{Head(22)};
    screen.keys = {150, 158, 166, 166};
    screen.displays = {{20, 1}};
    // The lambdas refer to the locals above and are called in the loop below, while those are
    // still alive. Their order here is the order of the records in the image.
    const Enc records[] = {
        [&](auto& c, auto* d) { return EncBOOL({Head(1), {Wired('I', 1), Wired('I', 2)}, "4=0*!1"}, c, d); },
        [&](auto& c, auto* d) { return EncSETRESET({Head(2), two, 1, 1}, c, d); },
        [&](auto& c, auto* d) { return EncDELAY({Head(3), two, 1, 10, 20}, c, d); },
        [&](auto& c, auto* d) { return EncFLICKER({Head(4), Wired('J', 9), 2, 1, 2, 1, 3}, c, d); },
        [&](auto& c, auto* d) { return EncCOMPARE({Head(5), {Wired('I', 1)}, 1, analog, block}, c, d); },
        [&](auto& c, auto* d) { return EncRTC({Head(6), 0, {weekly, TimeSwitchRow{1, 1, 2010, 5, 5}}}, c, d); },
        [&](auto& c, auto* d) { return EncGAIN({Head(7), {Wired('I', 1), Wired('I', 3)}, 2, 3}, c, d); },
        [&](auto& c, auto* d) { return EncCALCULATION({Head(8), {Wired('I', 1)}, {analog, block}, "Y=A*B"}, c, d); },
        [&](auto& c, auto* d) { return EncPID({Head(9), {Wired('I', 1)}, 1, 1, 1, analog, block}, c, d); },
        [&](auto& c, auto* d) { return EncDISPLAY(text, c, d); },
        [&](auto& c, auto* d) { return EncSMR(smr, c, d); },
        [&](auto& c, auto* d) { return EncCD({Head(10), two, 0, 1, 0, "0123"}, c, d); },
        [&](auto& c, auto* d) { return EncGSMSMS({Head(11), Wired('I', 4), 2, "a@b.c"}, c, d); },
        [&](auto& c, auto* d) { return EncCONTROLDISPLAY(screen, c, d); },
        [&](auto& c, auto* d) { return EncUDCounter({Head(12), {Wired('I', 1)}, block}, c, d); },
        [&](auto& c, auto* d) { return EncSIG({{11001, 'O', 1, 0}, true, Wired('B', 3)}, c, d); },
        [&](auto& c, auto* d) { return EncSIG({{11201, 'N', 1, 0}, true, Wired('B', 2)}, c, d); },
    };
    // Type 4 is also the type of the undamaged decode in the test. Encoded expects a length above
    // 0, so an encoder that refuses its values shows up here.
    for (const Enc& e : records)
        image.Encoded(e, 4);
    image.header[0xDE] = 1;
    // The SMS block's destination 2 has its number, "12".
    image.header[0xB9] = 2, image.header[0xBA] = 0x81, image.header[0xBB] = 0x21;
    return image;
}

// A result code added to the decoder has to be added here too, or the first case that returns it
// is reported as a failure.
bool Documented(int result) { return result == 0 || result == 10 || result == 11 || result == 15 || result == -1; }

int DecodeOnce(const Image& image, int type)
{
    // Decoder, program info and both maps are new for each case, so nothing left by one damaged
    // image can change the result of the next.
    CDecode decoder;
    image.Store(decoder);
    decoder.mf_SetPLCType(type);
    __UserProgramInfo info;
    info.mi_TargetPLC = type;
    CMidBlockMap blocks;
    CMidConnectMap wires;
    return decoder.mfi_DecodeToMiddle(info, blocks, wires);
}
} // namespace

TEST(DecoderFuzz, DamagedImagesGiveDocumentedResults)
{
    const Image valid = ValidImage();
    ASSERT_EQ(DecodeOnce(valid, 4), 0);
    std::mt19937 random(22);
    int cases = 0;
    const auto check = [&](const Image& image, int type) {
        const int result = DecodeOnce(image, type);
        ++cases;
        if (!Documented(result))
            ADD_FAILURE() << "result " << result << " in case " << cases;
    };
    // Cut at every length.
    for (size_t n = 0; n <= valid.code.size(); ++n) {
        // Only the bytes shrink: `records` keeps the full count, so the header announces records
        // that are no longer there.
        Image cut = valid;
        cut.code.resize(n);
        check(cut, 4);
    }
    // Bytes changed in the header or the records, on every type.
    while (cases < 60000) {
        // Starting from the valid image again keeps the damage from adding up. The limit of 60000
        // includes the cuts above.
        Image flipped = valid;
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i) {
            const std::uint8_t value = std::uint8_t(random());
            if (random() % 8 == 0)
                flipped.header[random() % 256] = value;
            else
                flipped.code[random() % flipped.code.size()] = value;
        }
        check(flipped, int(random() % 10));
    }
    // Records of random bytes with a plausible frame.
    while (cases < 100000) {
        Image image;
        const int count = 1 + int(random() % 12);
        for (int r = 0; r < count; ++r) {
            // 4 to 63 bytes: bytes 1 to 3 are set afterwards, so fewer than four would not do.
            std::vector<int> record(size_t(4 + random() % 60));
            for (int& b : record)
                b = int(random() & 0xFF);
            record[1] = int(random() % 3);
            record[3] = int(1 + random() % 47);
            image.Raw(record);
        }
        // Store writes the count over header bytes 4 and 5, so a false count has to go through
        // `records`. At most 12 + 399 = 411 is claimed, stored as 9B 01.
        if (random() % 4 == 0)
            image.records += int(random() % 400);
        check(image, int(random() % 10));
    }
    EXPECT_EQ(cases, 100000);
}
