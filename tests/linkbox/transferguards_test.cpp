// Reading a program back: the reads stay inside the image the controller
// type allows, whatever size the controller reports, and fetch the link tables.
#include "linktestsupport.h"

#include "appstate/zntapp.h"
#include "common/appstateguard.h"
#include "forge/decode.h"
#include "linkbox/linkbox.h"

#include <vector>

namespace {

// Each test starts with the link open on "com1", both ends set to controller type 3 and the
// password 0xFFFF on both sides.
class TransferGuardTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The password is a static of CLinkbox shared by every link in the process, so the old
        // value is put back in TearDown.
        savedPassword = CLinkbox::mui_PLCPassword;
        CLinkbox::mui_PLCPassword = 0xFFFF;
        link.mf_SetControllerType(3);
        controller->setType(3);
        controller->setMemory(50, QByteArray("\xff\xff", 2));
        ASSERT_EQ(link.Open("com1"), 0);
    }
    void TearDown() override
    {
        link.Close();
        CLinkbox::mui_PLCPassword = savedPassword;
        LinkTest::TearDown();
    }

    // The program memory reads: (address, length) of each.
    std::vector<std::pair<int, int>> reads() const
    {
        std::vector<std::pair<int, int>> found;
        // A read frame carries its address low byte first in f[1] and f[2], and its length in the
        // single byte f[3].
        for (const QByteArray& f : framesOf(0x20))
            found.push_back({std::uint8_t(f[1]) | std::uint8_t(f[2]) << 8, std::uint8_t(f[3])});
        return found;
    }

    // Declared ahead of link, so it is destroyed after the link.
    AppStateGuard appState;
    CLinkbox link;
    std::uint16_t savedPassword = 0xFFFF;
};

} // namespace

TEST_F(TransferGuardTest, ReadNeverGoesBeyondTheImageAndFetchesTheLinkTables)
{
    QByteArray stored(6000, 0);
    // Stepping by 7 gives 256 different bytes before the pattern repeats, so data stored at a
    // wrong offset shows unless it is off by a multiple of 256.
    for (int i = 0; i < stored.size(); ++i)
        stored[i] = char(i * 7 + 3);
    // The whole image replaces the memory set in SetUp, so the password bytes must be 0xFF again.
    stored[50] = char(0xFF);
    stored[51] = char(0xFF);
    struct Case {
        int type, size, linkMemory;
        std::vector<std::pair<int, int>> extra; // reads after the program's own
        int readEnd;                            // where the program's own reads stop
    };
    // A reported size past the type's limit is cut: 3000 to 1756 and 6000 to 5256. The link tables
    // end at 5256: 246 + 54 = 300 bytes from 4956, or 246 + 246 + 108 = 600 from 4656.
    const Case cases[] = {
        {1, 3000, 0, {}, 1756},
        {3, 6000, 0, {}, 5256},
        {3, 600, 1, {{4956, 246}, {5202, 54}}, 600},
        {3, 600, 2, {{4656, 246}, {4902, 246}, {5148, 108}}, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " size " << c.size << " link " << c.linkMemory);
        stored[222] = char(c.linkMemory);
        controller->setMemory(0, stored);
        controller->setType(c.type);
        controller->setWord(19, c.size);
        controller->setWord(7, 1);
        controller->clearLog();
        ASSERT_EQ(link.ReadProgram(0), 0);
        int end = 0;
        std::vector<std::pair<int, int>> extra;
        for (const auto& [address, count] : reads()) {
            if (address < 256 && count <= 2)
                continue; // the password and the link-memory byte
            // A read that starts where the last one stopped belongs to the program; one that
            // starts elsewhere is a link table, unless it is at 222.
            if (address == end)
                end += count;
            else if (address != 222)
                extra.push_back({address, count});
        }
        EXPECT_EQ(end, c.readEnd);
        EXPECT_EQ(extra, c.extra);
        std::uint8_t* header = nullptr;
        std::uint8_t* code = nullptr;
        int size = 0;
        CDecode& decoder = link.mfr_Decode();
        decoder.mf_GetExeHeaderInfo(header, size);
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(header), 256), stored.left(256));
        decoder.mf_GetExeCodeInfo(code, size);
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(code), c.readEnd - 256), stored.mid(256, c.readEnd - 256));
        if (c.linkMemory == 1) {
            // The code buffer starts after the 256-byte header, so its offset 4700 is image
            // address 4956.
            EXPECT_EQ(QByteArray(reinterpret_cast<char*>(code) + 4700, 300), stored.mid(4956, 300));
        }
        EXPECT_EQ(decoder.mfi_GetInputType(), 1);
    }
}
