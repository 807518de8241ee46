/*
 * Checks which pins may be joined, how many wires a pin takes and what becomes of a wire id with
 * no wire behind it. Pins look their wire up in the document, so FakeDoc's wires map and
 * rebuilding flag steer the results, and refusals are read from FakeMessages.
 */
#include "fakes.h"
#include "model/pin.h"

#include <gtest/gtest.h>

TEST(Pin, ConnectionRules)
{
    // this pin type, other pin type, message (0 allowed)
    const std::tuple<int, int, unsigned> table[] = {
        {PIN_BIT_IN, PIN_BIT_OUT, 0},       {PIN_BIT_IN, PIN_WORD_OUT, 13057},   {PIN_BIT_IN, PIN_BIT_IN, 13051},
        {PIN_BIT_IN, PIN_WORD_IN, 13051},   {PIN_BIT_IN2, PIN_BIT_OUT, 0},       {PIN_BIT_IN2, PIN_BIT_IN2, 13051},
        {PIN_WORD_IN, PIN_BIT_OUT, 13081},  {PIN_WORD_IN, PIN_WORD_OUT, 0},      {PIN_WORD_IN, PIN_BIT_IN, 13051},
        {PIN_WORD_IN, PIN_WORD_IN, 13051},  {PIN_BIT_OUT, PIN_BIT_OUT, 13058},   {PIN_BIT_OUT, PIN_WORD_OUT, 13058},
        {PIN_BIT_OUT, PIN_BIT_IN, 0},       {PIN_BIT_OUT, PIN_BIT_IN2, 0},       {PIN_BIT_OUT, PIN_WORD_IN, 13081},
        {PIN_WORD_OUT, PIN_BIT_OUT, 13058}, {PIN_WORD_OUT, PIN_WORD_OUT, 13058}, {PIN_WORD_OUT, PIN_BIT_IN, 13057},
        {PIN_WORD_OUT, PIN_WORD_IN, 0},
    };
    FakeMessages messages;
    FakeDoc doc(101);
    // The message follows the pairing, not the direction: two inputs give 13051, two outputs
    // 13058, a bit input with a word output 13057, a word input with a bit output 13081.
    for (const auto& [mine, other, message] : table) {
        messages.shown.clear();
        CZNTPin pin(&doc);
        pin.mf_SetPinInfo(0, 0, 0, 0, mine);
        EXPECT_EQ(pin.mfb_IsValidConnection(other), message == 0) << mine << " to " << other;
        EXPECT_EQ(messages.shown, message ? std::vector<unsigned>{message} : std::vector<unsigned>{}) << mine << " to " << other;
    }
}

TEST(Pin, InputsTakeOneWireOutputsMany)
{
    FakeMessages messages;
    FakeDoc doc(101);
    auto* wire = new CZNTConnect(DocRect(), &doc);
    doc.wires[4] = wire;
    CZNTPin in(&doc), out(&doc);
    in.mf_SetPinInfo(0, 0, 0, 0, PIN_BIT_IN);
    out.mf_SetPinInfo(1, 0, 0, 1, PIN_BIT_OUT);
    ASSERT_EQ(in.mf_SetPinConnect(4), 0);
    ASSERT_EQ(out.mf_SetPinConnect(4), 0);
    // The types would match, so 13056 comes from the wire the input already has.
    EXPECT_FALSE(in.mfb_IsValidConnection(PIN_BIT_OUT));
    EXPECT_EQ(messages.shown, std::vector<unsigned>{13056});
    EXPECT_TRUE(out.mfb_IsValidConnection(PIN_BIT_IN));
}

TEST(Pin, StaleWireIdsAreDroppedExceptWhileRebuilding)
{
    FakeDoc doc(101);
    CZNTPin pin(&doc);
    pin.mf_SetPinInfo(0, 0, 0, 0, PIN_WORD_IN);
    EXPECT_EQ(pin.mf_SetPinConnect(9), -1); // no such wire
    EXPECT_EQ(pin.mfi_GetWireId(), -1);

    // While rebuilding, an id is accepted before its wire exists. Once the flag falls, the same id
    // 9 counts as no wire: the pin is vacant and reports -1.
    doc.rebuilding = true;
    EXPECT_EQ(pin.mf_SetPinConnect(9), 0);
    EXPECT_EQ(pin.mfi_GetWireId(), 9);
    EXPECT_FALSE(pin.mfb_IsPinVacant());
    doc.rebuilding = false;
    EXPECT_TRUE(pin.mfb_IsPinVacant());
    EXPECT_EQ(pin.mfi_GetWireId(), -1);
    unsigned letter = 0, number = 0;
    EXPECT_FALSE(pin.mfb_GetConnectDeviceInfo('B', 1, letter, number));
    EXPECT_EQ(pin.mfi_GetConnectedPin(1), -1);
}
