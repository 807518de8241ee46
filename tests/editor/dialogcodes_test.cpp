// Every block's parameter dialog, opened by a double click, answers its own
// dialog code.
#include "editorshell.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/subtraction.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/rtc.h"
#include "blocks/display/smr.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "model/paramset.h"

#include <functional>

namespace {

// Double-clicks one block of each listed type and compares the code its dialog reports with a
// table of expected codes. codeOf reads the code by two routes that write the same local: a hook
// on the scripted dialogs, and a timer that looks for an active modal dialog. The test makes a
// block, checks it and removes it before it goes on to the next row.
class DialogCodes : public EditorShell {
protected:
    // The code of the dialog a double click on the block opens (0: none).
    unsigned codeOf(CZNTBlockItem* block)
    {
        unsigned code = 0;
        // The second cast goes by the C++ type, so it also finds a CZNTParamSet that the
        // meta-object cast does not report. A dialog that is neither leaves code as it was.
        auto take = [&code](QDialog& d) {
            if (auto* set = qobject_cast<CZNTParamSet*>(&d))
                code = set->IsA();
            else if (auto* set = dynamic_cast<CZNTParamSet*>(&d))
                code = set->IsA();
        };
        kal::testfakes::ScriptedDialogs scripted;
        scripted.always = take;
        std::function<void()> poll;
        int tries = 200;
        // A modal dialog holds doubleClick until it closes, so it has to be read and rejected from
        // a timer event.
        poll = [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                take(*d);
                d->reject();
                return;
            }
            // Tries falls from 200 to 0 at 5 ms a shot, so the polling gives up after about a
            // second.
            if (--tries > 0)
                QTimer::singleShot(5, poll);
        };
        // Armed before the click, because nothing after doubleClick runs while a modal dialog is
        // open.
        QTimer::singleShot(0, poll);
        doubleClick(block);
        // With tries at 0, a poll that still runs counts down to -1 and sets no further shot.
        tries = 0;
        QApplication::processEvents();
        return code;
    }
};

} // namespace

// A second-series program: delay, one-shot and flicker open their series
// variants (904, 905, 906) and the display its own (830).
TEST_F(DialogCodes, EachBlockDialogAnswersItsCode)
{
    struct Row {
        const char* name;
        std::function<CZNTBlockItem*()> make;
        unsigned code;
    };
    auto at = [](auto* block) { return static_cast<CZNTBlockItem*>(block); };
    // The Boolean dialog wants one of its inputs wired.
    auto wiredBool = [&]() -> CZNTBlockItem* {
        auto* source = addBlock<CZNTFuncSetReset>({150, 200});
        auto* gate = addBlock<CZNTFuncBool>({300, 200});
        int out = -1, in = -1;
        // Without a break the last output pin wins, while the input loop below runs backwards and
        // so ends on the lowest input pin.
        for (int i = 0; i < source->mfi_GetNoOfPins(); ++i)
            if (!source->mfpC_GetPinObj(i)->mfb_IsInputPin())
                out = i;
        for (int i = gate->mfi_GetNoOfPins() - 1; i >= 0; --i)
            if (gate->mfpC_GetPinObj(i)->mfb_IsInputPin())
                in = i;
        kal::testfakes::AddWire(*fbd(), source, out, gate, in);
        return gate;
    };
// The lambda delays making the block until the loop reaches its row. ROW(CZNTFuncGain, 812) gives
// the name "CZNTFuncGain", a maker and the code 812.
#define ROW(cls, code) Row{#cls, [&] { return at(addBlock<cls>({300, 200})); }, code}
    // Codes may repeat: 800 and 818 each stand in two rows. The Boolean row is written out because
    // ROW would add its block without a wire.
    const std::vector<Row> rows{
        ROW(CZNTFnCallDetect, 800),   ROW(CZNTFuncRTC, 800),           ROW(CZNTFnSMR, 834),
        ROW(CZNTFuncGSMSMS, 829),     ROW(CZNTFuncDisplay, 830),       ROW(CZNTFuncAddition, 823),
        ROW(CZNTFuncSubtraction, 824), ROW(CZNTFuncMultiplication, 825), ROW(CZNTFuncDivision, 826),
        ROW(CZNTFuncCalculation, 828), ROW(CZNTFuncShift, 827),        ROW(CZNTFuncDelayAlt, 818),
        ROW(CZNTFuncDelayOneShot, 818), ROW(CZNTFuncAlt, 807),          ROW(CZNTFuncOneShot, 905),
        ROW(CZNTFuncRetTimer, 816),   ROW(CZNTFuncDelay, 904),         Row{"CZNTFuncBool", [&] { return wiredBool(); }, 802},
        ROW(CZNTFuncCounter, 809),    ROW(CZNTFuncSetReset, 803),      ROW(CZNTFuncFlicker, 906),
        ROW(CZNTFuncPulse, 806),      ROW(CZNTFuncCompare, 810),       ROW(CZNTFuncAnalogOutput, 833),
        ROW(CZNTFuncPWM, 822),        ROW(CZNTFuncZoneCmp, 814),       ROW(CZNTFuncSchmitt, 813),
        ROW(CZNTFuncPID, 832),        ROW(CZNTFuncGain, 812),          ROW(CZNTFuncSpeedDetect, 821),
        ROW(CZNTFuncUDCounter, 817),
    };
#undef ROW
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CZNTBlockItem* block = row.make();
        ASSERT_TRUE(block);
        EXPECT_EQ(codeOf(block), row.code);
        EXPECT_TRUE(shownIds().empty());
        messages.clear();
        // The block leaves the document's map before it is deleted, so the map holds no pointer to
        // a freed block.
        fbd()->mf_RemoveBlockItem(block->mfi_GetId());
        delete block;
    }
}
