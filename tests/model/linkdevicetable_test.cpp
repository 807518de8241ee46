// The link-device table of a second-series program: the header bytes it
// hands to code generation and its stored form, in a file and on its own.
#include "common/stateguard.h"
#include "fakes.h"

#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/virtualdevice.h"

#include <gtest/gtest.h>

namespace {

// Checks the table of station number and device setting that a program's FBD document holds: the
// bytes it puts into a 256-byte header, its serialized layout, and its way through a written and
// reopened program. SetUp makes a program of type 3, whose series reads 1, and a failed assertion
// there keeps the test body from running. The first two tests use tables of their own, the last
// the program's.
class LinkDeviceTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 3);
        ASSERT_TRUE(program.mp_Fbd && program.mp_Hmi);
        ASSERT_EQ(program.mp_Fbd->mfi_Series(), 1);
        table = program.mp_Fbd->mfpC_GetVirtualDevice();
        ASSERT_NE(table, nullptr);
    }

    StateGuard guard;
    FakeMessages messages;
    CZNTProgram program;
    // Borrowed from the program's FBD document; the fixture never deletes it.
    CZNTVirtualDevice* table = nullptr;
};

TEST_F(LinkDeviceTable, HeaderGetsStationAndSettingLowBytes)
{
    CZNTVirtualDevice fresh(program.mp_Fbd.get());
    fresh.mf_SetStationNo(0x1207);
    fresh.mf_SetDevice(2);
    std::array<quint8, 256> header;
    // The filler differs from both expected values, so a byte written anywhere else shows up.
    // Station 0x1207 must leave only 0x07 at 130, with its high byte 0x12 nowhere.
    header.fill(0xAA);
    fresh.mf_PassParamToForge(header.data());
    for (int i = 0; i < 256; ++i) {
        if (i == 130)
            EXPECT_EQ(header[size_t(i)], 0x07);
        else if (i == 222)
            EXPECT_EQ(header[size_t(i)], 2);
        else
            EXPECT_EQ(header[size_t(i)], 0xAA) << i;
    }
}

TEST_F(LinkDeviceTable, StoredFormIsSettingStationThenFourMaps)
{
    CZNTVirtualDevice fresh(program.mp_Fbd.get());
    fresh.mf_SetDevice(1);
    fresh.mf_SetStationNo(0x01020304);
    const QByteArray bytes = storeBytes([&](kal::platform::Archive& ar) { fresh.Serialize(ar); });
    // Setting and station take four bytes each, then each empty map is a 16-bit zero count. The
    // station's four different bytes would reveal a changed byte order.
    EXPECT_EQ(bytes, Bytes().i32(1).i32(0x01020304).u16(0).u16(0).u16(0).u16(0).data);

    CZNTVirtualDevice read;
    loadBytes(bytes, [&](kal::platform::Archive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.mui_GetDevice(), 1u);
    EXPECT_EQ(read.mui_GetStationNo(), 0x01020304);
}

TEST_F(LinkDeviceTable, SettingsAndBindingsSurviveTheProgramFile)
{
    table->mf_SetDevice(2);
    table->mf_SetStationNo(9);
    // Written through the schematic document, though the table hangs on the FBD document, so the
    // contents must cover both.
    const QByteArray contents = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
    CZNTProgram reread = CZNTProgramFile::mfC_OpenContents(contents);
    ASSERT_TRUE(reread);
    CZNTVirtualDevice* back = reread.mp_Fbd->mfpC_GetVirtualDevice();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mui_GetDevice(), 2u);
    EXPECT_EQ(back->mui_GetStationNo(), 9);
}

} // namespace
