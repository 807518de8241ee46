// A first-series program that reads analog inputs, written to the controller
// and compared with it straight after, parameters included.
#include "onlinefixture.h"

#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "common/fbdwiring.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/sig.h"
#include "online/plcaccess.h"
#include "platform/paths.h"

#include <QDir>

namespace {

// Builds a small program around two analog inputs, writes it to the fake controller and compares
// the two. The blocks are placed and wired through the fixture's helpers, then write() and
// verify() each open their own access object on the port with the document's controller type.
// Writing must come first, since the compare reads back what it stored.
class AnalogInputVerify : public OpenProgramTest {
protected:
    CFBDDoc& fbd() { return *program.mp_Fbd; }
    // An analog input from the palette's "ANALOG INPUT DC" in slot I<n>.
    CZNTSig* AnalogInput(unsigned n) { return kal::testfakes::PutInputSignal(fbd(), n, "ANALOG INPUT DC"); }
    // A wire as the editor draws it: only between pins whose kinds fit.
    void EditorWire(CZNTBlockItem* from, int fromPin, CZNTBlockItem* to, int toPin)
    {
        // Rule 0 means the two pins may be joined; any other value ends this helper before the
        // wire is added.
        ASSERT_EQ(CZNTPin::mfui_ConnectionRule(from->mfpC_GetPinObj(fromPin)->mfi_GetPinType(),
                                               to->mfpC_GetPinObj(toPin)->mfi_GetPinType()),
                  0u);
        kal::testfakes::AddWire(fbd(), from, fromPin, to, toPin);
        to->mf_WireConnected(toPin);
    }
    int write()
    {
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, fbd().mfi_ControllerType());
        return access.mfi_WriteToPLC(&fbd());
    }
    int verify(int parameters)
    {
        // Clears what the write showed, so an id printed on a failed compare belongs to that
        // compare.
        messages.clear();
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, fbd().mfi_ControllerType());
        return access.mfi_VerifyPLCData(&fbd(), parameters);
    }

};

} // namespace

TEST_F(AnalogInputVerify, AnalogInputsReadAsValuesCompareEqualAfterWriting)
{
    CZNTSig* i1 = AnalogInput(1);
    CZNTSig* i2 = AnalogInput(2);
    // The pin is looked up by type, and a negative result would mean the input has no word output.
    const int word = kal::testfakes::PinOfType(i1, PIN_WORD_OUT);
    ASSERT_GE(word, 0);

    auto* compare = kal::testfakes::AddBlock(fbd(), new CZNTFuncCompare(QPoint(200, 100), 1, &fbd()), 1);
    EditorWire(i1, word, compare, 1);
    *compare->mfps_GetInputA() = {'I', 1, 8};
    *compare->mfps_GetInputB() = {0, 0, 300};
    EditorWire(compare, kal::testfakes::PinOfType(compare, PIN_BIT_OUT), fbd().mfpC_GetBlockItem('O', 1), 0);

    auto* gain = kal::testfakes::AddBlock(fbd(), new CZNTFuncGain(QPoint(200, 200), 2, &fbd()), 2);
    gain->mf_SetParams(2, 3, 4, 900, -900);
    EditorWire(i2, kal::testfakes::PinOfType(i2, PIN_WORD_OUT), gain, 1);

    // last() needs a message to exist, so the failure text prints 0 when none was shown.
    ASSERT_EQ(write(), 1) << (messages.shown().empty() ? 0u : messages.last().stringId);
    EXPECT_EQ(verify(0), 1) << messages.ids().value(0);
    EXPECT_EQ(verify(1), 1) << messages.ids().value(0);
}
