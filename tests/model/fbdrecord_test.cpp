// The diagram's own part of a program file: the program settings that open
// it, the second-series settings that close it, by version and series, and
// what a read gives back.
#include "appstate/zntapp.h"
#include "common/recordbytes.h"
#include "common/stateguard.h"
#include "fakes.h"

#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "newprogramoftype.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Builds a program, fills its settings and compares the bytes written with bytes put together by
// hand. A test has to call open() first, since fbd() dereferences the document without a check.
class FbdRecord : public ::testing::Test {
protected:
    void open(int type)
    {
        program = NewProgramOfType(type);
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on.
        ASSERT_TRUE(program.mp_Fbd && program.mp_Hmi);
        fbd().mf_SetTargetPLC(unsigned(type));
        fbd().mfr_Grid().mb_GridChecked = 0;
        program.mp_Hmi->mfr_Grid().mb_GridChecked = 0;
    }
    CFBDDoc& fbd() { return *program.mp_Fbd; }
    // These values come back as literals in head() and in the tails of the tests, so a change here
    // needs the same change there.
    void fill()
    {
        const quint8 stamp[6] = {1, 2, 3, 4, 5, 6};
        fbd().mf_SetTimeStamp(stamp);
        fbd().mf_SetUserPassword(0x1234);
        fbd().mi_ModemDelay = 7;
        fbd().mC_ModemInitStr = "AT";
        fbd().mC_GSMInitStr = "ATG";
        fbd().mi_GSMDelay = 8;
        fbd().mi_LineSelection = 2;
        fbd().mb_RemoteAccess = 1;
        fbd().mC_PinCode = "1234";
        fbd().mi_ModemModel = 3;
        fbd().mi_GSMModel = 4;
        fbd().mi_Parity = 1;
        fbd().mi_DataBits = 0;
        fbd().mi_StopBits = 1;
        fbd().mi_ModemBaud = 2;
        fbd().mi_OtherBaud = 5;
        fbd().mw_ComFormat = 0x8123;
        fbd().mi_ZoomIndex = 4;
        fbd().mb_UseDCF77 = 1;
        fbd().mi_AntennaInput = 5;
        fbd().md_RadioClockOffset = 1.5;
        fbd().mi_TempScale = 1;
        fbd().mb_CopyToMemProt = 1;
        fbd().mi_SMSTimeZone = 3;
        fbd().mui_SMSPassword = 0x4321;
        fbd().mi_RingNumber = 4;
        fbd().mb_PinInQuotes = 1;
        fbd().mi_MenuKeys = 2;
        fbd().mi_DisplayLanguage = 6;
    }
    // The version is shared state that storing depends on, so it is set before the archive is
    // written, and it stays set until the next call.
    QByteArray write(int version)
    {
        kal::test::recordFileVersion() = version;
        return storeBytes([&](kal::platform::Archive& ar) { fbd().Serialize(ar); }, program.mp_Hmi.get());
    }
    // With v300 the block from the GSM string to the communication format stands between the modem
    // string and the zoom index; without it the two follow each other directly.
    static Bytes head(int type, bool v300)
    {
        Bytes b;
        b.i32(type);
        for (int i = 1; i <= 6; ++i)
            b.u8(i);
        b.u16(0x1234).i32(7).str("AT");
        if (v300)
            b.str("ATG").i32(8).i32(2).u8(1).str("1234").i32(3).i32(4).i32(1).i32(0).i32(1).i32(2).i32(5).u16(0x8123);
        b.i32(4);
        return b;
    }
    // Takes the double's eight raw bytes in the host's byte order.
    static QByteArray dbl(double d)
    {
        QByteArray out(8, 0);
        std::memcpy(out.data(), &d, 8);
        return out;
    }

    // Declared first, so it is built before the program and destroyed after it.
    StateGuard guard;
    FakeMessages messages;
    CZNTProgram program;
};

TEST_F(FbdRecord, FieldsByVersionAndSeries)
{
    open(3);
    fill();
    QByteArray bytes = write(350);
    EXPECT_TRUE(bytes.startsWith(head(3, true).data));
    Bytes tail350;
    // The closing settings take 46 bytes at version 350. At 330 the part ends with the radio clock
    // offset, which is the first 16 of them.
    tail350.i32(1).i32(5);
    tail350.data += dbl(1.5);
    tail350.i32(1).i32(1).i32(3).u16(0x4321).i32(4).i32(1).i32(2).i32(6);
    EXPECT_TRUE(bytes.endsWith(tail350.data)) << bytes.right(50).toHex().constData();
    // Storing has to leave the document unmodified, although fill() has just changed it.
    EXPECT_FALSE(fbd().IsModified());

    bytes = write(330);
    Bytes tail330;
    tail330.i32(1).i32(5);
    tail330.data += dbl(1.5);
    EXPECT_TRUE(bytes.endsWith(tail330.data)) << bytes.right(30).toHex().constData();

    bytes = write(200);
    EXPECT_TRUE(bytes.startsWith(head(3, false).data));
}

TEST_F(FbdRecord, FirstSeriesKeepsOnlyThePinQuotesAtTheEnd)
{
    open(0);
    fill();
    const QByteArray v350 = write(350);
    const QByteArray v330 = write(330);
    // 350 adds only the quotes flag (and 340 the same), nothing of the second series.
    EXPECT_EQ(v350.size(), v330.size() + 4);
    EXPECT_TRUE(v350.endsWith(Bytes().i32(1).data));
    // The long head depends on the version and not on the series: type 0 carries it just as type 3
    // does.
    EXPECT_TRUE(v350.startsWith(head(0, true).data));
}

TEST_F(FbdRecord, Version101ShiftsInputsOnlyInTheFile)
{
    open(0);
    CZNTBlockItem* input = fbd().mfpC_GetBlockItem(10001);
    ASSERT_NE(input, nullptr);
    // A copy taken before writing, to show that the input is back in its place, or never left it,
    // once the contents are written.
    const DocRect at = input->mfC_GetRect();
    fbd().mi_SaveFormat = 2;
    const QByteArray contents = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    EXPECT_EQ(input->mfC_GetRect(), at);
    EXPECT_EQ(fbd().mfpC_GetFBDWindow(0)->mfpC_GetBaseRect() != nullptr, true);
    // The stored input's left edge is 5 less: its rectangle bytes appear shifted.
    Bytes shifted;
    shifted.i32(at.left - 5).i32(at.top).i32(at.right - 5).i32(at.bottom);
    EXPECT_TRUE(contents.contains(shifted.data));
    // Reading undoes the shift: the frame's left edge must equal that of the program still in
    // memory, not a value 5 less.
    CZNTProgram back = CZNTProgramFile::mfC_OpenContents(contents);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.mp_Fbd->mfpC_GetFBDWindow(0)->mfC_GetFramePlacement().TopLeft(), QPoint(20, 20));
    EXPECT_EQ(back.mp_Fbd->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect().left,
              fbd().mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mfC_GetRect().left);
}

} // namespace
