// User pictures: fitting to the size of their use, the fill colour, the
// ".bmp" checks and the stored form.
#include <gtest/gtest.h>

#include "bmpfiles.h"
#include "common/scriptedmessages.h"
#include "platform/archive.h"
#include "userfunc/userdib.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>

using bmptest::makeBmp;
using bmptest::pixelAt;

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);

// A picture whose pixel index is 1 + (x + y) % 5, so every kept pixel can
// be told from the fill.
bmptest::Spec picture(int w, int h, int bits)
{
    // The indices 1 to 5 fit both depths and stay clear of both fills, 15 at 4 bits and 255 at 8.
    bmptest::Spec s;
    s.width = w;
    s.height = h;
    s.bits = bits;
    s.pixel = [](int x, int y) { return 1 + (x + y) % 5; };
    return s;
}

// Takes the row layout from the header, so x is expected to lie within the header's width; the
// test of a cut 4-bit row calls pixelAt itself for that reason.
int px(const CZNTUserDIB& dib, int x, int y)
{
    const auto& h = dib.mfs_GetHeader();
    return pixelAt(dib.mfps_GetBits(), h.width, h.height, h.bitCount, x, y);
}

} // namespace

TEST(UserDib, PicturesAreFittedKeepingTheirTopLeftCorner)
{
    struct Case {
        int w, h, bits, W, H;
        int keptW, keptH; // picture area kept; the rest is fill
    };
    // The kept area is the smaller of picture and target on each axis: 40x30 into 36x36 keeps 36
    // by 30.
    const Case cases[] = {
        {10, 10, 8, 24, 24, 10, 10}, // padded right and below
        {40, 30, 8, 36, 36, 36, 30}, // cropped to 36 wide, 6 rows of fill below
        {30, 40, 8, 36, 36, 30, 36}, // top 36 rows kept, 6 columns of fill
        {36, 36, 8, 36, 36, 36, 36}, // already fitting
        {7, 5, 4, 24, 24, 7, 5},     // 16 colours, odd width padded
    };
    // One recorder spans all the cases, so the check after the loop proves that neither padding
    // nor cropping shows a message.
    kal::testfakes::ScriptedMessages messages;
    for (const Case& c : cases) {
        CZNTUserDIB dib;
        ASSERT_TRUE(dib.mfb_LoadBmpBytes(makeBmp(picture(c.w, c.h, c.bits)), c.W, c.H)) << c.w << "x" << c.h;
        const auto& h = dib.mfs_GetHeader();
        EXPECT_EQ(h.width, c.W);
        EXPECT_EQ(h.height, c.H);
        // Rows are padded to four bytes: 24 pixels at 4 bits take 12 bytes, so 24 rows make 288.
        EXPECT_EQ(int(h.sizeImage), c.H * kal::userfunc::mfi_PaddedRowBytes(c.W, c.bits));
        EXPECT_EQ(dib.mfps_GetBits().size(), qsizetype(h.sizeImage));
        const int fill = c.bits == 4 ? 15 : 255;
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                const int want = (x < c.keptW && y < c.keptH) ? 1 + (x + y) % 5 : fill;
                // ASSERT leaves the test at the first wrong pixel, so one misplaced row does not
                // report hundreds of failures.
                ASSERT_EQ(px(dib, x, y), want) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(UserDib, SixteenColourWidthsKeepWholeBytes)
{
    kal::testfakes::ScriptedMessages messages;
    // Width 35 grown to 36: the half byte beyond the picture shows index 15.
    CZNTUserDIB grown;
    ASSERT_TRUE(grown.mfb_LoadBmpBytes(makeBmp(picture(35, 36, 4)), 36, 36));
    for (int y = 0; y < 36; ++y)
        EXPECT_EQ(px(grown, 35, y), 15);
    // Pixel 34 is the high half of the byte whose low half was just checked as fill, so it must
    // still read 1 + 4 = 5.
    EXPECT_EQ(px(grown, 34, 0), 1 + 34 % 5);

    // Width 40 cut to 35: the header says 35 and each row keeps 36 pixels
    // of the picture before its fill.
    CZNTUserDIB cut;
    ASSERT_TRUE(cut.mfb_LoadBmpBytes(makeBmp(picture(40, 36, 4)), 35, 36));
    EXPECT_EQ(cut.mfs_GetHeader().width, 35);
    // Reading with width 36 brings pixel 35 into range. The row length does not change, since 35
    // and 36 pixels both take 18 bytes, padded to 20. In row 0 the pixel is 1 + 35 % 5 = 1.
    for (int y = 0; y < 36; ++y)
        EXPECT_EQ(pixelAt(cut.mfps_GetBits(), 36, 36, 4, 35, y), 1 + (35 + y) % 5);
}

TEST(UserDib, TheFillIsTheHighestPureWhite)
{
    // Builds a 256-entry table that is one dark colour except at the listed indices, so the result
    // can come only from those entries or from the fallback.
    auto table = [](std::initializer_list<int> whites) {
        QList<QRgb> colours(256, qRgb(10, 20, 30));
        for (int i : whites)
            colours[i] = kWhite;
        QByteArray bytes;
        for (QRgb c : colours)
            {
            // Bitmap tables store blue, green, red and a zero byte, the reverse of the order in
            // which qRgb takes them.
            const char e[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
            bytes += QByteArray(e, 4);
        }
        return bytes;
    };
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(8, table({7, 255})), 255);
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(8, table({7})), 7);
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(8, table({})), 255);
    // The white at entry 7 is ignored at 4 bits; 0xFF puts index 15 in both pixels of a byte.
    EXPECT_EQ(CZNTUserDIB::mfs_FillByte(4, table({7})), 0xFF);
}

TEST(UserDib, FilesNotOfSixteenOrTwoHundredFiftySixColoursAreRefused)
{
    const QByteArray good = makeBmp(picture(10, 10, 8));
    // Overwrites bytes in a copy without changing its length, so each case differs from the good
    // file in one field and the other offsets still hold.
    auto with = [&](int offset, QByteArray bytes) {
        QByteArray f = good;
        f.replace(offset, bytes.size(), bytes);
        return f;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian<quint16>(v, b.data());
        return b;
    };
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian<quint32>(v, b.data());
        return b;
    };
    struct Case {
        const char* what;
        QByteArray file;
        bool message; // 13066, else a silent failure
    };
    // The offsets are those of the standard headers: 10 pixel offset, 14 header size, 18 width, 22
    // height, 28 depth, 30 compression, 46 colours used. A pixel offset of 60 falls inside the
    // table, which starts at 54. A file of 40 bytes ends before the 54 bytes of headers do, and
    // that failure is silent.
    const Case cases[] = {
        {"24 bits", with(28, le16(24)), true},
        {"1 bit", with(28, le16(1)), true},
        {"not BM", with(0, "XY"), true},
        {"other header size", with(14, le32(12)), true},
        {"run-length", with(30, le32(1)), true},
        {"top-down", with(22, le32(quint32(-10))), true},
        {"zero width", with(18, le32(0)), true},
        {"huge", with(18, le32(100000)), true},
        {"too many colours", with(46, le32(300)), true},
        {"rows beyond the file", good.left(good.size() - 1), true},
        {"pixel offset inside the table", with(10, le32(60)), true},
        {"shorter than its headers", good.left(40), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) {
        kal::testfakes::ScriptedMessages messages;
        CZNTUserDIB dib;
        EXPECT_FALSE(dib.mfb_LoadBmpBytes(c.file, 36, 36)) << c.what;
        EXPECT_TRUE(dib.mfb_IsEmpty()) << c.what;
        // The whole list is compared, so a second message for the same file would fail as well as
        // a missing one.
        EXPECT_EQ(messages.ids(), c.message ? QList<unsigned>{13066} : QList<unsigned>{}) << c.what;
    }
}

TEST(UserDib, DamagedFilesNeverCrash)
{
    // Every cut and every flipped byte of a small file: a picture or a
    // refusal, nothing else.
    kal::testfakes::ScriptedMessages messages;
    const QByteArray good = makeBmp(picture(9, 7, 4));
    // The bound includes the full size, so the undamaged file is run too. The result is ignored
    // because either outcome is allowed here.
    for (int n = 0; n <= good.size(); ++n) {
        CZNTUserDIB dib;
        dib.mfb_LoadBmpBytes(good.left(n), 24, 24);
    }
    // 118 bytes are the 54 of headers and the 16 * 4 of the colour table; flips in the pixels
    // would only change indices.
    for (int i = 0; i < 118; ++i)
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray f = good;
            f[i] = char(f[i] ^ (1 << bit));
            CZNTUserDIB dib;
            if (dib.mfb_LoadBmpBytes(f, 24, 24)) {
                EXPECT_EQ(dib.mfs_GetHeader().width, 24);
                // Each copy has a single bit flipped, and turning depth 4 into 8 would take two,
                // so a picture that loads still has rows of 12 bytes.
                EXPECT_EQ(dib.mfps_GetBits().size(), 24 * 12);
            }
        }
}

TEST(UserDib, AWrittenBitmapFileHasTheStandardLayout)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTUserDIB dib;
    ASSERT_TRUE(dib.mfb_LoadBmpBytes(makeBmp(picture(36, 36, 8)), 36, 36));
    const QByteArray file = dib.mfC_BmpFileBytes();
    // 54 bytes of headers, 1024 of table and 1296 of pixels; the pixel offset checked below is the
    // first two together, 1078.
    EXPECT_EQ(file.size(), 2374);
    EXPECT_EQ(file.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 2), 2374u);
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 10), 1078u);
    CZNTUserDIB again;
    // The target equals the stored size, so nothing is padded or cropped and the rows must come
    // back byte for byte.
    ASSERT_TRUE(again.mfb_LoadBmpBytes(file, 36, 36));
    EXPECT_EQ(again.mfps_GetBits(), dib.mfps_GetBits());
}

TEST(UserDib, StoredPicturesReadBackAndDamagedOnesAreFormatErrors)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTUserDIB dib;
    ASSERT_TRUE(dib.mfb_LoadBmpBytes(makeBmp(picture(10, 10, 4)), 24, 24));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The archive lives in its own block so that it is finished before the buffer is read.
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        dib.Serialize(ar);
    }
    const QByteArray stored = buffer.data();
    // The stored form has no 14-byte file header: 2 bytes of depth, 40 of header, 64 of table and
    // 288 of pixels, 394 in all.
    EXPECT_EQ(stored.size(), 2 + 40 + 64 + 24 * 12);

    // Errors pass straight through, so the callers can expect ArchiveError from a damaged picture.
    auto read = [](const QByteArray& bytes, CZNTUserDIB& into) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        kal::platform::Archive ar(&in, kal::platform::Archive::Mode::Load);
        into.Serialize(ar);
    };
    CZNTUserDIB back;
    read(stored, back);
    EXPECT_EQ(back.mfps_GetBits(), dib.mfps_GetBits());
    // Pixel (3,2) was 1 + (3 + 2) % 5 = 1, which shows that the image has the right row order as
    // well as the right bytes.
    EXPECT_EQ(back.mfC_GetImage().pixelIndex(3, 2), 1 + 5 % 5);

    // Steps of 7 sample cuts in the depth, the header, the table and the rows without trying all
    // 394 lengths.
    for (int n = 0; n < stored.size(); n += 7) {
        CZNTUserDIB cut;
        EXPECT_THROW(read(stored.left(n), cut), kal::platform::ArchiveError) << n;
    }
    QByteArray huge = stored;
    // The width starts at byte 6, after the depth and the header size. Setting its second byte
    // turns 0x18 into 0x118, or 280, while the image size and the rows still belong to a width of
    // 24.
    huge[7] = char(0x01); // width 24 + 256
    CZNTUserDIB refused;
    EXPECT_THROW(read(huge, refused), kal::platform::ArchiveError);
}

TEST(UserDib, AStoredPictureWhateverItsHeaderSizeWritesABitmapFileThatReadsBack)
{
    kal::testfakes::ScriptedMessages messages;
    CZNTUserDIB dib;
    ASSERT_TRUE(dib.mfb_LoadBmpBytes(makeBmp(picture(10, 10, 8)), 10, 10));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
        dib.Serialize(ar);
    }
    // The loader refuses a file whose header size is 12, so a written file must not simply repeat
    // the size that was stored.
    for (const quint32 size : {12u, 0u, 124u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(size);
        // A new copy on each pass, so that one altered size does not carry over into the next.
        QByteArray stored = buffer.data();
        qToLittleEndian<quint32>(size, stored.data() + 2); // the header size after the depth
        QBuffer in;
        in.setData(stored);
        in.open(QIODevice::ReadOnly);
        CZNTUserDIB back;
        kal::platform::Archive ar(&in, kal::platform::Archive::Mode::Load);
        back.Serialize(ar);
        CZNTUserDIB file;
        ASSERT_TRUE(file.mfb_LoadBmpBytes(back.mfC_BmpFileBytes(), 10, 10));
        EXPECT_EQ(file.mfps_GetBits(), dib.mfps_GetBits());
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(UserDib, DrawingFillsWhiteAndStretches)
{
    kal::testfakes::ScriptedMessages messages;
    bmptest::Spec s = picture(24, 24, 8);
    // Every entry is black, so any drawn pixel stands out from the red canvas whatever its index.
    s.colours = QList<QRgb>(256, qRgb(0, 0, 0));
    s.pixel = [](int, int) { return 0; };
    CZNTUserDIB dib;
    ASSERT_TRUE(dib.mfb_LoadBmpBytes(makeBmp(s), 24, 24));
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    {
        // The painter must end before the canvas is read and before a second painter is opened on
        // it.
        QPainter p(&canvas);
        EXPECT_TRUE(dib.mfb_Draw(&p, 2, 2));                    // natural size
        // The rectangle gives the size and the two numbers give the place: 48 pixels from 40 cover
        // 40 to 87, so 88 is still red. The natural-size picture covers 2 to 25 in the same way.
        EXPECT_TRUE(dib.mfb_Draw(&p, 40, 40, QRect(0, 0, 48, 48))); // stretched
    }
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(25, 25), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(26, 26), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(87, 87), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(88, 88), qRgb(255, 0, 0));
    CZNTUserDIB empty;
    QPainter p(&canvas);
    EXPECT_FALSE(empty.mfb_Draw(&p, 0, 0));
}

// Bytes between the colour table and the pixel offset belong to no row:
// the rows are read from where the file header says they start.
TEST(UserDib, RowsStartAtThePixelOffset)
{
    const QByteArray plain = makeBmp(picture(8, 4, 8));
    const quint32 offset = qFromLittleEndian<quint32>(plain.constData() + 10);
    QByteArray gapped = plain;
    // 0x11 is index 17, which the picture does not use, so a reader that started right after the
    // table would show it in the bottom row, the first one stored.
    gapped.insert(offset, QByteArray(4, char(0x11)));
    // Both the pixel offset and the file size grow by 4, so the file stays consistent and only the
    // gap is being tested.
    qToLittleEndian<quint32>(offset + 4, gapped.data() + 10);
    qToLittleEndian<quint32>(quint32(gapped.size()), gapped.data() + 2);
    CZNTUserDIB dib;
    ASSERT_TRUE(dib.mfb_LoadBmpBytes(gapped, 8, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(px(dib, x, y), 1 + (x + y) % 5) << x << "," << y;
}
