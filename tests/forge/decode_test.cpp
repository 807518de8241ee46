// The decoder as a whole: buffers, the record walk, ids, word inputs, the
// second pass and its wires, the header and the controller-type fit.
#include "decodetest.h"

#include <gtest/gtest.h>

using namespace kal::forge;
using forgetest::Decoded;
using forgetest::Image;

namespace {
// A record with the frame bytes: block number, length (filled in), kind,
// its own reference, then the rest.
std::vector<int> Rec(int number, int kind, std::vector<int> rest, std::vector<int> own = {0x43, -1, -1})
{
    // An own reference left at its default is worked out from the block number: block 450 becomes
    // B150, so 43 96 00. Signal records pass theirs in, as they stand for a device and not for a
    // block.
    if (own[1] < 0) {
        const int self = number > 400 ? number - 300 : number; // blocks 401..500 are B101..B200
        own = {0x43, self & 0xFF, self >> 8};
    }
    std::vector<int> bytes{number & 0xFF, number >> 8, 0, kind, own[0], own[1], own[2]};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}
// A NOT block reading the reference given.
std::vector<int> Not(int number, std::vector<int> ref) { return Rec(number, 21, ref); }
// A compare block whose input A is the reference given.
std::vector<int> CompareA(int number, std::vector<int> ref)
{
    // An empty pin reference and a parameter byte of 1 come before input A; the constant 0
    // appended last is the second input.
    std::vector<int> rest{0, 0, 0, 1};
    rest.insert(rest.end(), ref.begin(), ref.end());
    rest.insert(rest.end(), {0x62, 0, 0});
    return Rec(number, 9, rest);
}
// Two empty references, then two values with code 64, namely 5 and 0. The record exists to give a
// compare block something to read.
std::vector<int> DelayRec(int number) { return Rec(number, 3, {0, 0, 0, 0, 0, 0, 0x64, 5, 0, 0x64, 0, 0}); }
} // namespace

TEST(Decoder, BuffersCopyAtMostTheirSize)
{
    CDecode decoder;
    std::vector<std::uint8_t> big(9000, 0x11);
    // 9000 bytes are more than the code area holds. The copy has to fill the area up to its last
    // byte and stop there.
    decoder.mf_WriteExeCode(big.data(), 9000);
    EXPECT_EQ(decoder.mB_DecodeCode.back(), 0x11);
    std::vector<std::uint8_t> small(100, 0x22);
    // A shorter program must also clear what the longer one left behind. Otherwise the record walk
    // could run on from byte 100 into old code.
    decoder.mf_WriteExeCode(small.data(), 100);
    EXPECT_EQ(decoder.mB_DecodeCode[99], 0x22);
    EXPECT_EQ(decoder.mB_DecodeCode[100], 0);
    EXPECT_EQ(decoder.mB_DecodeCode.back(), 0);
    // The header is cut in the same way, at 256 bytes.
    decoder.mf_WriteHeader(big.data(), 9000);
    std::uint8_t* header = nullptr;
    int size = 0;
    decoder.mf_GetExeHeaderInfo(header, size);
    EXPECT_EQ(size, 256);
    EXPECT_EQ(header[255], 0x11);
    EXPECT_EQ(decoder.mf_GetExecodeStatus(), 1);
}

TEST(Decoder, RecordWalkCases)
{
    // One image with the expected result of decoding it. The check looks at the decoded objects
    // and may stay empty, as it does for the images refused with 11.
    struct Case {
        const char* name;
        int type;
        Image image;
        int result;
        std::function<void(const Decoded&)> check;
    };
    const Case cases[] = {
        {"no records", 1, Image(), 0, [](const Decoded& d) { EXPECT_EQ(d.blocks.GetCount() + d.wires.GetCount(), 0); }},
        {"block 5 twice", 3, Image().Raw(Not(5, {0, 0, 0})).Raw(Not(5, {0, 0, 0})), 11, {}},
        {"block 65 on type 1", 1, Image().Raw(Not(65, {0, 0, 0})), 11, {}},
        {"block 65 on type 4", 4, Image().Raw(Not(65, {0, 0, 0})), 0,
         [](const Decoded& d) { EXPECT_EQ(d.At(65)->mui_DevNumber, 65u); }},
        {"block 450 read by a compare on type 6", 6, Image().Raw(DelayRec(450)).Raw(CompareA(1, {4, 450 & 0xFF, 450 >> 8})), 0,
         [](const Decoded& d) {
             // Block number 450 in the image is block 150 once decoded, because 401 to 500 stand
             // for B101 to B200. The reference 04 C2 01 in the compare block has to be converted
             // in the same way, or its wire would lead nowhere.
             ASSERT_NE(d.At(150), nullptr);
             const auto* cmp = d.As<CMidFuncCompare>(1);
             ASSERT_NE(cmp, nullptr);
             EXPECT_EQ(cmp->mv.a, (_compareInput{'B', 150, 9})) << "on-delay setting";
             const CMidConnect* wire = d.WireTo(1, 1);
             ASSERT_NE(wire, nullptr);
             EXPECT_EQ(wire->mi_FromBlockId, 150);
             EXPECT_EQ(wire->mi_FromPin, 3) << "the delay's word output";
         }},
        {"a word input naming a block that is not there", 3, Image().Raw(CompareA(1, {4, 12, 0})), 0,
         [](const Decoded& d) {
             // A reference to a missing block is not an error: the decode still returns 0, but the
             // input falls back to the parameter letter and gets no wire.
             EXPECT_EQ(d.As<CMidFuncCompare>(1)->mv.a.mi_SourceType, int(kLetterParameter));
             EXPECT_EQ(d.WireTo(1, 1), nullptr);
         }},
        {"record 602 on type 3", 3, Image().Raw(Rec(602, 15, {0x43, 1, 0}, {0x42, 129, 0})).Raw(Not(1, {0, 0, 0})), 0,
         [](const Decoded& d) {
             // The output reference 129 is an expansion output, so the type moves from 3 to 5. Its
             // number is 129 - 128 = 1 counted on from the six outputs of the base unit, which
             // gives P7.
             EXPECT_EQ(d.decoder.mfi_GetPLCType(), 5);
             ASSERT_NE(d.At(11008), nullptr);
             EXPECT_EQ(d.At(11008)->mui_DevLetter, unsigned('P'));
             EXPECT_EQ(d.At(11008)->mui_DevNumber, 7u);
         }},
        {"expansion input and output", 3, Image().Raw(Not(1, {0x41, 129, 0})).Raw(Not(2, {0x42, 130, 0})), 15, {}},
        {"three readers of M01", 3,
         Image().Raw(Not(1, {0x40, 1, 0})).Raw(Not(2, {0x40, 1, 0})).Raw(Not(3, {0x40, 1, 0})), 0,
         [](const Decoded& d) {
             // Each reader gets a marker signal of its own, with ids counted up from 12000,
             // instead of all three sharing one. That is why there are three wires, each from a
             // different item.
             for (int id : {12000, 12001, 12002}) {
                 ASSERT_NE(d.At(id), nullptr) << id;
                 EXPECT_EQ(d.At(id)->mC_IconName, "CONTINUOUS ON");
             }
             for (int block : {1, 2, 3}) {
                 const CMidConnect* wire = d.WireTo(block, 0);
                 ASSERT_NE(wire, nullptr);
                 EXPECT_GE(wire->mi_FromBlockId, 12000);
             }
             EXPECT_EQ(d.wires.GetCount(), 3);
         }},
        {"constant -1 and an analog input", 3, Image().Raw(CompareA(1, {0x61, 3, 0})).Raw(CompareA(2, {0x62, 0xFF, 0xFF})), 0,
         [](const Decoded& d) {
             // The two value bytes are read as a signed number, so FF FF is -1 and not 65535.
             EXPECT_EQ(d.As<CMidFuncCompare>(2)->mv.a, (_compareInput{0, 0, -1}));
             EXPECT_EQ(d.As<CMidFuncCompare>(1)->mv.a, (_compareInput{'I', 3, 8}));
             // No record describes the analog input. The decoder makes the signal from the
             // reference 61 03 00 alone, under id 10003, and wires it to the word pin of the
             // compare block.
             const CMidBlockItem* analog = d.At(10003);
             ASSERT_NE(analog, nullptr);
             EXPECT_EQ(analog->mi_DevType, 1);
             ASSERT_NE(d.WireTo(1, 1), nullptr);
             EXPECT_EQ(d.WireTo(1, 1)->mi_FromBlockId, 10003);
             EXPECT_EQ(d.At(1)->mfpC_GetPinObj(1)->mui_DependLetter, unsigned('I'));
         }},
        {"a length byte of 0", 3, Image().Raw(Not(1, {0, 0, 0})).Patch(2, 0), 11, {}},
        {"a record shorter than its kind's head", 3, Image().Raw(Rec(1, 3, {0, 0, 0})), 11, {}},
        {"a kind code of 0", 3, Image().Raw(Rec(1, 0, {0, 0, 0})), 11, {}},
        {"a kind code of 47", 3, Image().Raw(Rec(1, 47, {0, 0, 0})), 11, {}},
        {"a signal naming no device", 3, Image().Raw(Rec(101, 15, {0, 0, 0}, {0, 0, 0})), 11, {}},
        {"a boolean token 5", 3, Image().Raw(Rec(1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5})), 11, {}},
        {"SMS text length past its record", 3, Image().Raw(Rec(1, 36, {0, 0, 0, 1, 9, 'a'})), 11, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d(c.image, c.type);
        EXPECT_EQ(d.result, c.result);
        // The check runs just when the result is the expected one, since it reads objects that a
        // failed decode does not hand over.
        if (c.check && d.result == c.result)
            c.check(d);
    }
}

TEST(Decoder, WalkNeverReadsPastTheCodeArea)
{
    // Records of 255 bytes fill the area; the 33rd starts 32 bytes before
    // its end and claims 255.
    Image image;
    // 32 records of 255 bytes take 8160 of the 8192 bytes, so the last one has 32 bytes left for
    // the 255 it claims.
    for (int n = 1; n <= 33; ++n) {
        std::vector<int> record = Not(n, {0, 0, 0});
        record.resize(255);
        image.Raw(record);
    }
    // Cuts the image from 33 * 255 = 8415 bytes back to the size of the code area, which leaves
    // the last record incomplete.
    image.code.resize(8192);
    Decoded d(image, 6);
    EXPECT_EQ(d.result, 11);
    // The 32 complete records are dropped as well: a refused image hands over no blocks at all.
    EXPECT_EQ(d.blocks.GetCount(), 0);
}

TEST(Decoder, DevicesAndExpansionNumbers)
{
    struct Case {
        int type;
        std::array<std::uint8_t, 3> ref;
        unsigned letter, number;
        int typeAfter;
    };
    // Numbers above 128 are expansion devices and count on from the base unit. On type 3, 130 is
    // input 8 + 2 = 10 and turns the type into 4; on type 6, 129 is output 9 + 1 = 10 and turns it
    // into 8. Type 1 has no expansion, so 130 stays as it is.
    const Case cases[] = {
        {3, {0x41, 130, 0}, 'J', 10, 4}, {1, {0x41, 130, 0}, 'J', 130, 1}, {6, {0x42, 129, 0}, 'P', 10, 8},
        {3, {0x40, 1, 0}, 'M', 1, 3},    {3, {0x61, 3, 0}, kLetterAnalog, 3, 3},
        {3, {0x64, 5, 0}, ('C' << 16) | ('d' << 8) | 's', 5, 3},
    };
    for (const Case& c : cases) {
        // A new decoder for each case, because reading an expansion device changes its controller
        // type and would alter the numbers of the next case.
        CDecode d;
        d.mf_SetPLCType(c.type);
        unsigned letter = 0, number = 0;
        EXPECT_TRUE(d.GetPLCDevice(c.ref.data(), letter, number));
        EXPECT_EQ(letter, c.letter);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(d.mfi_GetPLCType(), c.typeAfter);
    }
    CDecode d;
    unsigned letter = 0, number = 0;
    const std::uint8_t none[3] = {0, 0, 0}, unknown[3] = {0x50, 1, 0};
    // Neither an empty reference nor one with an unknown code names a device, and the caller
    // learns this from the return value.
    EXPECT_FALSE(d.GetPLCDevice(none, letter, number));
    EXPECT_FALSE(d.GetPLCDevice(unknown, letter, number));
}

TEST(Decoder, DecodingTwiceGivesTheSameObjectsAndStaleExpansionIsForgotten)
{
    Image expIn;
    expIn.Raw(Not(1, {0x41, 129, 0}));
    Decoded d(expIn, 3);
    ASSERT_EQ(d.result, 0);
    EXPECT_TRUE(d.decoder.mfb_IsExpInPresent());
    // An image with an expansion output decodes through the same decoder.
    Image expOut;
    expOut.Raw(Not(1, {0x42, 129, 0})).Raw(Not(2, {0x40, 2, 0}));
    expOut.Store(d.decoder);
    // The first image had an expansion input, which moves the controller type on, so the type is
    // set back before the second image is decoded.
    d.decoder.mf_SetPLCType(3);
    CMidBlockMap blocks;
    CMidConnectMap wires;
    __UserProgramInfo info;
    info.mi_TargetPLC = 3;
    EXPECT_EQ(d.decoder.mfi_DecodeToMiddle(info, blocks, wires), 0);
    // The second run uses the same decoder and the same maps. A block number used twice in one
    // image gives 11, so a result of 0 shows that the blocks of the first run do not count as
    // duplicates.
    EXPECT_EQ(d.decoder.mfi_DecodeToMiddle(info, blocks, wires), 0);
    // The expansion input belonged to the first image; its flag must not survive into the second,
    // which has an expansion output alone.
    EXPECT_FALSE(d.decoder.mfb_IsExpInPresent());
    EXPECT_TRUE(d.decoder.mfb_IsExpOpPresent());
}

TEST(Decoder, WirePoolRunsOutWithAnError)
{
    // 200 gates reading four markers each make 800 wires; every output-side
    // signal fed by a marker makes one more.
    const auto program = [](int signals) {
        Image image;
        const std::vector<int> markers{0x40, 1, 0, 0x40, 2, 0, 0x40, 3, 0, 0x40, 4, 0};
        // Blocks 1 to 100 and 401 to 500 are used, which makes 200 gates with four marker inputs
        // each, hence 800 wires.
        for (int n = 1; n <= 100; ++n)
            image.Raw(Rec(n, 16, markers)).Raw(Rec(400 + n, 16, markers));
        for (int s = 0; s < signals; ++s) {
            // The signals fill three runs of record numbers in turn: 64 from 101, 100 from 200 and
            // the rest from 300. For s = 63 the record is 164 with code 42 and device 164 % 100 =
            // 64, which is the output O64 named below.
            const int number = s < 64 ? 101 + s : s < 164 ? 200 + s - 64 : 300 + s - 164;
            const int code = s < 64 ? 0x42 : s < 164 ? 0x47 : 0x46;
            image.Raw(Rec(number, 15, {0x40, 5, 0}, {code, number % 100, 0}));
        }
        return image;
    };
    // 800 gate wires and 224 signal wires come to exactly 1024, the most the pool gives out.
    Decoded full(program(224), 6);
    EXPECT_EQ(full.result, -1) << "O64 fits no controller, yet the objects are handed over";
    EXPECT_EQ(full.wires.GetCount(), 1024);
    // One more signal asks for wire 1025. Now the decode fails with 11, where the full pool still
    // handed its objects over.
    Decoded over(program(225), 6);
    EXPECT_EQ(over.result, 11);
    EXPECT_EQ(over.wires.GetCount(), 0);
    EXPECT_EQ(over.blocks.GetCount(), 0) << "the caller gets nothing; the decoder frees what it built";
}

TEST(DecodedHeader, Fields)
{
    struct Case {
        const char* name;
        int type;
        std::vector<std::pair<int, int>> bytes;
        std::function<void(const __UserProgramInfo&)> check;
    };
    const Case cases[] = {
        {"summer rule 3", 3, {{0x2C, 4}}, [](const __UserProgramInfo& i) {
             // The byte holds the rule plus one, so 4 means switched on with rule 3.
             EXPECT_EQ(i.mi_SummerOn, 1);
             EXPECT_EQ(i.mi_SummerRule, 3);
         }},
        {"summer byte 9 keeps the caller's", 3, {{0x2C, 9}}, [](const __UserProgramInfo& i) {
             // 9 is no valid rule, so both fields keep the 7 that the loop below puts in before
             // decoding.
             EXPECT_EQ(i.mi_SummerOn, 7);
             EXPECT_EQ(i.mi_SummerRule, 7);
         }},
        {"password 9999 first series", 0, {{0x32, 9999 & 0xFF}, {0x33, 9999 >> 8}},
         [](const __UserProgramInfo& i) { EXPECT_EQ(i.mw_Password, 9999); }},
        {"password 10000 first series", 0, {{0x32, 10000 & 0xFF}, {0x33, 10000 >> 8}},
         [](const __UserProgramInfo& i) { EXPECT_EQ(i.mw_Password, 0xFFFF); }},
        {"password 19999 first series", 0, {{0x32, 19999 & 0xFF}, {0x33, 19999 >> 8}},
         [](const __UserProgramInfo& i) { EXPECT_EQ(i.mw_Password, 0xFFFF); }},
        {"password 9999 second series", 3, {{0x32, 9999 & 0xFF}, {0x33, 9999 >> 8}},
         [](const __UserProgramInfo& i) { EXPECT_EQ(i.mw_Password, 9999); }},
        {"password 10000 second series", 3, {{0x32, 10000 & 0xFF}, {0x33, 10000 >> 8}},
         [](const __UserProgramInfo& i) { EXPECT_EQ(i.mw_Password, 10000); }},
        {"password 19999 second series", 3, {{0x32, 19999 & 0xFF}, {0x33, 19999 >> 8}},
         [](const __UserProgramInfo& i) { EXPECT_EQ(i.mw_Password, 19999); }},
        {"password 20000 second series", 3, {{0x32, 20000 & 0xFF}, {0x33, 20000 >> 8}},
         [](const __UserProgramInfo& i) { EXPECT_EQ(i.mw_Password, 0xFFFF); }},
        {"delay 10", 3, {{0x34, 10}}, [](const __UserProgramInfo& i) { EXPECT_EQ(i.mi_ModemDelay, 10); }},
        {"delay 11", 3, {{0x34, 11}}, [](const __UserProgramInfo& i) { EXPECT_EQ(i.mi_ModemDelay, 0); }},
        {"copy protection and options", 3, {{0xE4, 0x07}, {0xEA, 0x03}}, [](const __UserProgramInfo& i) {
             // The byte 7 has to come out as 3, so it is not copied over whole.
             EXPECT_EQ(i.mi_CopyProtect, 3);
             EXPECT_EQ(i.mi_OptionFlag0, 1);
             EXPECT_EQ(i.mi_Option4, 0);
         }},
        {"second-series fields left alone on the first", 1, {{0xD9, 0x10}, {0xE4, 0x07}},
         [](const __UserProgramInfo& i) {
             // On a first-series type these header bytes are not read, and both fields keep the
             // values that a new program info starts with.
             EXPECT_EQ(i.mby_SmsValidity, 167);
             EXPECT_EQ(i.mi_CopyProtect, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // Just the named bytes change; the rest of the header is what a new image holds. Two-byte
        // values are given low byte first, so 9999 is 0F 27.
        for (auto [at, value] : c.bytes)
            image.header[size_t(at)] = std::uint8_t(value);
        CDecode d;
        d.mf_SetPLCType(c.type);
        __UserProgramInfo info;
        // 7 is a value that no case expects from the header, so a field left untouched can be told
        // from one that was decoded.
        info.mi_SummerOn = info.mi_SummerRule = 7;
        d.mf_DecodeHeader(kal::HeaderView(image.header.data()), &info);
        c.check(info);
    }
}

TEST(DecodedHeader, ProgramNameOf32Bytes)
{
    Image image;
    // The name fills its field from 0C to 2B without a closing zero, so its length has to come
    // from the field size of 32.
    for (int i = 0; i < 32; ++i)
        image.header[size_t(0x0C + i)] = std::uint8_t('A' + i % 26);
    // The byte right behind the name is the summer-time setting, kept at 0 here.
    image.header[0x2C] = 0;
    Decoded d(image, 3);
    EXPECT_EQ(d.info.mC_ProgramName.size(), 32);
}

TEST(DecodedHeader, LinkDevicesAndAnalogTypes)
{
    Image image;
    image.header[0xDE] = 1;
    // Each half of the byte describes one analog input, the low half first: 21 gives kind 1 to the
    // first input and kind 2 to the second, as the end of this test confirms.
    image.header[0xDF] = 0x21;
    image.code.assign(5000, 0);
    // Link devices lie at fixed places in the code area, bit links from 4700 and word links from
    // 4850, three bytes each. 43 05 01 must give device 5, so the last byte is no part of a bit
    // link's number, while the word link's 450 comes out as 662.
    image.code[4700] = 0x43, image.code[4701] = 0x05, image.code[4702] = 0x01;
    image.code[4850] = 0x02, image.code[4851] = 450 & 0xFF, image.code[4852] = 450 >> 8;
    // The compare block reads I1 so that an analog signal appears in the result, whose icon then
    // shows the kind taken from the header.
    image.Raw(CompareA(1, {0x61, 1, 0}));
    // The record goes first: move it to the front of the code area.
    std::vector<std::uint8_t> record(image.code.begin() + 5000, image.code.end());
    image.code.resize(5000);
    std::copy(record.begin(), record.end(), image.code.begin());
    {
        Decoded d(image, 3);
        ASSERT_EQ(d.result, 0);
        EXPECT_EQ(d.info.mw_BitLinkDevices[0], 5);
        EXPECT_EQ(d.info.mw_WordLinkDevices[0], 662);
        EXPECT_EQ(d.info.mw_WordLinkDevices[1], 0);
        EXPECT_EQ(d.At(10001)->mC_IconName, "ANALOG INPUT TC");
    }
    {
        // The same image on a first-series type: the bytes at 4700 are still there but must not be
        // taken for link devices.
        Decoded d(image, 1);
        EXPECT_EQ(d.info.mw_BitLinkDevices[0], 0) << "no link devices on the first series";
    }
    const std::uint8_t bytes[5] = {0x21, 0, 0, 0, 0};
    const kal::AnalogInputConfig config = kal::UnpackAnalogInputs(bytes);
    EXPECT_EQ(config.kinds[0], 1);
    EXPECT_EQ(config.kinds[1], 2);
}

TEST(DecodedHeader, ControllerTypeFit)
{
    struct Row {
        int inputs, outputs, expIn, expOut;
        std::array<int, 6> results; // from types 0, 1, 2, 3, 6, 9
    };
    // Each row is a demand for inputs, outputs and expansion units, and each column the type it
    // starts from; -1 means that no type fits. Five inputs lift type 0 to 1, and eight inputs with
    // six outputs lift 0 and 1 to 2. An expansion input turns 3 into 4 and 6 into 7, an expansion
    // output turns them into 5 and 8.
    const Row rows[] = {
        {4, 2, 0, 0, {0, 1, 2, 3, 6, 9}},
        {5, 2, 0, 0, {1, 1, 2, 3, 6, 9}},
        {8, 6, 0, 0, {2, 2, 2, 3, 6, 3}},
        {8, 6, 1, 0, {-1, -1, -1, 4, 7, 4}},
        {8, 6, 0, 1, {-1, -1, -1, 5, 8, 5}},
        {16, 0, 0, 0, {-1, -1, -1, -1, -1, -1}},
        {0, 10, 0, 0, {-1, -1, -1, -1, -1, -1}},
    };
    const int types[] = {0, 1, 2, 3, 6, 9};
    for (const Row& r : rows) {
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << r.inputs << "/" << r.outputs << " exp " << r.expIn << r.expOut
                                            << " on type " << types[i]);
            // The function writes the new type into the info, so each combination starts with its
            // own.
            __UserProgramInfo info;
            info.mi_TargetPLC = types[i];
            const int result = CDecode::mfi_ModifyPLCtype(&info, r.inputs, r.outputs, r.expIn, r.expOut);
            // A result other than 0 is mapped to -1, so that one table can hold both the fitted
            // types and the refusals.
            EXPECT_EQ(result == 0 ? info.mi_TargetPLC : -1, r.results[size_t(i)]);
            if (result != 0) {
                EXPECT_EQ(info.mi_TargetPLC, types[i]) << "left unchanged";
            }
        }
    }
}
