// The numbers a program read back from a controller is known by: the object
// id of each record by its block number, the ids of the signals the decoder
// adds for the devices that inputs read, and the link-device tables.
#include "decodetest.h"

#include "forge/decode.h"

#include <gtest/gtest.h>

using forgetest::Decoded;
using forgetest::Image;

namespace {

// A NOT gate under a block number, reading nothing.
std::vector<int> NumberedNot(int number)
{
    return {number & 0xFF, number >> 8, 0, 21, 0x43, number & 0xFF, number >> 8, 0, 0, 0};
}

struct NumberCase {
    int type;
    int number;
    int id; // 0: the read is refused with 11
    int typeAfter;
};

} // namespace

TEST(ReadBackNumbers, ObjectIdsByBlockNumber)
{
    const NumberCase cases[] = {
        {1, 5, 5, 1},         {1, 64, 64, 1},       {1, 65, 0, 1},        {4, 65, 65, 4},
        {4, 100, 100, 4},     {1, 100, 11000, 1},   {1, 101, 11001, 1},   {6, 450, 150, 6},
        {6, 401, 101, 6},     {6, 500, 200, 6},     {1, 450, 0, 1},       {4, 164, 11064, 4},
        {4, 165, 0, 4},       {4, 200, 11200, 4},   {4, 299, 11299, 4},   {4, 300, 11400, 4},
        {4, 363, 11463, 4},   {4, 364, 0, 4},       {1, 0, 0, 1},         {3, 601, 11007, 5},
        {3, 602, 11008, 5},   {5, 604, 11010, 5},   {6, 601, 11010, 8},   {7, 604, 11013, 8},
        {9, 601, 0, 9},       {1, 601, 0, 1},       {4, 605, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 number %2").arg(c.type).arg(c.number).toStdString());
        Decoded d(Image().Raw(NumberedNot(c.number)), c.type);
        if (c.id == 0) {
            EXPECT_EQ(d.result, 11);
            EXPECT_EQ(d.blocks.GetCount(), 0);
        } else {
            EXPECT_EQ(d.result, 0);
            ASSERT_NE(d.At(c.id), nullptr);
            EXPECT_EQ(d.At(c.id)->IsA(), 10321u);
        }
        EXPECT_EQ(d.decoder.mfi_GetPLCType(), c.typeAfter);
    }
}

TEST(ReadBackNumbers, SignalIdsFollowTheDiagramsScheme)
{
    CDecode decoder;
    const std::pair<unsigned, int> cases[] = {
        {'A', 11403}, {'B', 3}, {'E', 10203}, {'I', 10003}, {'J', 10003}, {0x4149, 10003},
        {'N', 11203}, {'O', 11003}, {'P', 11003}, {'M', 12000}, {'K', 12000},
    };
    for (const auto& [letter, id] : cases)
        EXPECT_EQ(decoder.mfui_CreateObjectId(letter, 3), id) << letter;
}

TEST(ReadBackNumbers, LinkDeviceTables)
{
    struct Case {
        int type;
        int mode;
        int bitAt, wordAt, entries; // entries 0: no tables read
    };
    const Case cases[] = {{4, 1, 4700, 4850, 50}, {9, 2, 4400, 4700, 100}, {1, 1, 4700, 4850, 0},
                          {4, 0, 4700, 4850, 0},  {4, 3, 4700, 4850, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 mode %2").arg(c.type).arg(c.mode).toStdString());
        Image image;
        image.header[0xDE] = std::uint8_t(c.mode);
        image.code.assign(8192, 0);
        const int count = c.entries ? c.entries : 50;
        // First and last entries; the word entry one past the last (the bit
        // table ends where the word table starts).
        for (int i : {0, count - 1, count}) {
            if (i < count) {
                image.code[size_t(c.bitAt + 3 * i)] = 0x43;
                image.code[size_t(c.bitAt + 3 * i + 1)] = std::uint8_t(5 + i);
                image.code[size_t(c.bitAt + 3 * i + 2)] = 0x01;
            }
            if (i < 100) {
                image.code[size_t(c.wordAt + 3 * i)] = 0x02;
                image.code[size_t(c.wordAt + 3 * i + 1)] = std::uint8_t(450 & 0xFF);
                image.code[size_t(c.wordAt + 3 * i + 2)] = std::uint8_t(450 >> 8);
            }
        }
        Decoded d(image, c.type);
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.info.mi_LinkMemory, c.mode);
        if (c.entries) {
            EXPECT_EQ(d.info.mw_BitLinkDevices[0], 5);
            EXPECT_EQ(d.info.mw_WordLinkDevices[0], 2 * 256 | 150);
            EXPECT_EQ(d.info.mw_BitLinkDevices[size_t(c.entries - 1)], 5 + c.entries - 1);
            EXPECT_EQ(d.info.mw_WordLinkDevices[size_t(c.entries - 1)], 2 * 256 | 150);
            if (c.entries < 100) {
                EXPECT_EQ(d.info.mw_WordLinkDevices[size_t(c.entries)], 0);
            }
        } else {
            for (size_t i = 0; i < 100; ++i) {
                EXPECT_EQ(d.info.mw_BitLinkDevices[i], 0);
                EXPECT_EQ(d.info.mw_WordLinkDevices[i], 0);
            }
        }
    }
}
