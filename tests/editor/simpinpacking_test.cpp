// The SIM PIN of a program read from its file is packed as the controller
// takes it: a length byte, then the digits in BCD, last digit first, low
// nibble first.
#include "editorshell.h"

#include "common/savereopen.h"

namespace {

class SimPinPacking : public EditorShell {};

} // namespace

TEST_F(SimPinPacking, ReadProgramPacksItsPin)
{
    fbd()->mC_PinCode = "1234";
    fbd()->mC_PinCodeBCD.fill(0);
    ASSERT_TRUE(SaveCloseAndReopen(shell, home.filePath("pin.kal")));
    EXPECT_EQ(fbd()->mC_PinCode, QByteArray("1234"));
    const std::array<quint8, 6> packed{4, 0x34, 0x12, 0, 0, 0};
    EXPECT_EQ(fbd()->mC_PinCodeBCD, packed);
}
