// User pictures: only 16 and 256 colours load; a loaded picture keeps its
// top-left corner at the size of its use and fills the rest with the fill
// index; a user icon's substitute states; the bytes of a written picture.
#include "bmpfiles.h"

#include "common/scriptedmessages.h"
#include "userfunc/userdib.h"
#include "userfunc/usericon.h"

#include <gtest/gtest.h>

namespace {

using bmptest::makeBmp;
using bmptest::pixelAt;
using bmptest::Spec;

// Row length and depth come from the picture's own header, so a wrong header also shows up as
// wrong pixels.
int pixel(const CZNTUserDIB& d, int x, int y)
{
    const auto& h = d.mfs_GetHeader();
    return pixelAt(d.mfps_GetBits(), h.width, h.height, h.bitCount, x, y);
}

TEST(PictureFit, OtherDepthsAreRefusedWithTheirMessage)
{
    for (int bits : {1, 24}) {
        // A fresh recorder for each depth, in place before the load, so an id left by the first
        // depth cannot satisfy the second.
        kal::testfakes::ScriptedMessages messages;
        Spec s;
        s.bits = bits;
        // A 24-bit bitmap holds colours in its pixels instead of indices, so the full table is
        // asked for only at 1 bit.
        s.fullTable = bits != 24;
        CZNTUserDIB d;
        EXPECT_FALSE(d.mfb_LoadBmpBytes(makeBmp(s), 24, 24)) << bits;
        EXPECT_TRUE(messages.ids().contains(13066u)) << bits;
        EXPECT_TRUE(d.mfb_IsEmpty());
    }
}

TEST(PictureFit, ThePictureKeepsItsTopLeftCorner)
{
    struct Case {
        int w, h, W, H;
    };
    for (Case c : {Case{10, 10, 24, 24}, Case{40, 30, 36, 36}, Case{30, 40, 36, 36}}) {
        Spec s;
        s.width = c.w;
        s.height = c.h;
        // Indices run from 1 to 5, so a kept pixel cannot be mistaken for the fill index 255.
        s.pixel = [](int x, int y) { return (x + y) % 5 + 1; };
        for (int i = 0; i < 256; ++i)
            s.colours << qRgb(i, 0, 0); // no pure white: the fill index is 255
        CZNTUserDIB d;
        ASSERT_TRUE(d.mfb_LoadBmpBytes(makeBmp(s), c.W, c.H));
        EXPECT_EQ(d.mfs_GetHeader().width, c.W);
        EXPECT_EQ(d.mfs_GetHeader().height, c.H);
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                // With 40x30 put into 36x36, pixel (35,29) keeps 64 % 5 + 1 = 5, while (0,30) lies
                // below the picture and must be 255.
                const int expected = x < c.w && y < c.h ? (x + y) % 5 + 1 : 255;
                ASSERT_EQ(pixel(d, x, y), expected) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

TEST(PictureFit, TheFillIndexIsTheHighestPureWhite)
{
    // All 256 four-byte entries start black; with no white to find, the answer falls back to 255.
    QByteArray table(256 * 4, '\0');
    auto white = [&](int i) { table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = char(0xFF); };
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(8, table), 255);
    white(7);
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(8, table), 7);
    white(255);
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(8, table), 255);
    // Entry 7 is still white in these 16 entries, yet the result is 0xFF, index 15 in both halves
    // of a byte: at 4 bits the table does not decide the fill.
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(4, table.left(64)), 0xFF);
}

TEST(PictureFit, SixteenColourOddWidths)
{
    Spec s;
    s.bits = 4;
    s.width = 35;
    s.height = 36;
    s.pixel = [](int, int) { return 3; };
    CZNTUserDIB d;
    ASSERT_TRUE(d.mfb_LoadBmpBytes(makeBmp(s), 36, 36));
    // Pixels 34 and 35 share a byte, so the fill may change only its low half.
    EXPECT_EQ(pixel(d, 34, 0), 3);
    EXPECT_EQ(pixel(d, 35, 0), 15);

    s.width = 40;
    s.pixel = [](int x, int) { return x % 16; };
    CZNTUserDIB crop;
    ASSERT_TRUE(crop.mfb_LoadBmpBytes(makeBmp(s), 35, 36));
    EXPECT_EQ(crop.mfs_GetHeader().width, 35);
    // Pixel 35 lies outside the 35-pixel header width but inside the row's 18th byte, which is
    // copied whole; 35 % 16 is 3.
    EXPECT_EQ(pixel(crop, 35, 0), 35 % 16) << "the byte's second pixel stays";
}

TEST(PictureFit, SubstituteStatesByKind)
{
    // A substitute of -1 means that no other state may stand in. In kind 2, states 2 and 3 stand
    // in for each other.
    const struct {
        int kind, state, substitute;
    } cases[] = {{2, 3, 2}, {2, 2, 3}, {2, 1, 0}, {2, 4, -1}, {0, 0, 1}, {1, 1, 0}, {0, 5, 0}, {3, 0, -1}, {3, 1, -1}};
    for (auto c : cases)
        EXPECT_EQ(CZNTUserIcon::mfi_Substitute(c.kind, c.state), c.substitute) << c.kind << " " << c.state;
}

TEST(PictureFit, AWrittenPictureHasItsHeaderTableAndRows)
{
    Spec s;
    s.width = 36;
    s.height = 36;
    CZNTUserDIB d;
    ASSERT_TRUE(d.mfb_LoadBmpBytes(makeBmp(s), 36, 36));
    const QByteArray file = d.mfC_BmpFileBytes();
    // 14 + 40 bytes of headers, 256 * 4 of table and 36 * 36 of pixels make 2374; the pixels start
    // at 1078.
    EXPECT_EQ(file.size(), 2374);
    EXPECT_EQ(file.left(2), QByteArray("BM"));
    // Each byte goes through quint8 first, since a signed char of 0x80 or more would spread its
    // sign over the higher bytes.
    auto u32 = [&](int at) { return quint32(quint8(file[at])) | quint32(quint8(file[at + 1])) << 8 |
                                    quint32(quint8(file[at + 2])) << 16 | quint32(quint8(file[at + 3])) << 24; };
    EXPECT_EQ(u32(2), 2374u);
    EXPECT_EQ(u32(10), 1078u);
}

} // namespace
