// A user function copied and pasted brings its sheet along: the word blocks
// inside read the pasted copies of their sources, under the copies' numbers,
// and keep the value each had chosen of its source.
#include "placeddialogs.h"

#include "appstate/commandids.h"
#include "blocks/analog/pid.h"
#include "blocks/arith/addition.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "kinds/typecodes.h"

#include <set>
#include <tuple>

namespace {

using kal::testfakes::AddUserFunction;
using kal::testfakes::AddWire;
using kal::testfakes::PinOfType;

// Builds a user function whose sheet holds two timers, an addition and a PID block, then copies
// and pastes it through the main frame's commands. The pasted function is found by comparing the
// block map with the keys noted beforehand, and its inner blocks by their window id. Each inner
// block must then be wired to a timer on the pasted sheet, and its input record must name that
// timer and the value chosen in the original.
class PastedFunctionSources : public analogdialogs::BlockDialogShell {};

TEST_F(PastedFunctionSources, ItsBlocksReadThePastedTimersAndKeepTheValuesChosen)
{
    CZNTUserFunc* uf = AddUserFunction(*fbd(), QPoint(200, 150));
    // A user function's device number serves as the window id of its sheet, so blocks added with
    // it lie inside the function.
    const int wnd = int(uf->mfui_GetDeviceNo());
    auto* timerA = addBlock<CZNTFuncDelay>(QPoint(100, 100), wnd);
    auto* timerB = addBlock<CZNTFuncDelay>(QPoint(100, 250), wnd);
    auto* add = addBlock<CZNTFuncAddition>(QPoint(250, 100), wnd);
    auto* pid = addBlock<CZNTFuncPID>(QPoint(250, 250), wnd);
    AddWire(*fbd(), timerA, PinOfType(timerA, PIN_WORD_OUT), add, 1);
    add->mf_WireConnected(1);
    AddWire(*fbd(), timerB, PinOfType(timerB, PIN_WORD_OUT), pid, 3);
    pid->mf_WireConnected(3);
    ASSERT_EQ(add->mfs_GetInputA()->mi_SourceNo, int(timerA->mfui_GetDeviceNo()));
    ASSERT_EQ(pid->mfs_GetInputA()->mi_SourceNo, int(timerB->mfui_GetDeviceNo()));
    // Set only after the wires are connected, when the inputs already name their timers. The two
    // choices differ, so a paste that put the same value into both inputs would fail for one of
    // them.
    add->mfs_GetInputA()->mi_Value = 0; // "CurOnDelay"
    pid->mfs_GetInputA()->mi_Value = 1; // "CurOffDelay"

    // The keys present before the paste are the only way to tell the pasted function from the
    // original, which has the same type.
    std::set<int> before;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        before.insert(e.key);
    const DocRect r = uf->mfC_GetIconRect();
    // A click on the middle of the icon selects the function, so that the copy command has
    // something to take.
    click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditCopy);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::EditPaste);
    QApplication::processEvents();

    CZNTUserFunc* pasted = nullptr;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap())
        if (!before.count(e.key) && e.value->IsA() == TypeCode::UserFunc)
            pasted = static_cast<CZNTUserFunc*>(e.value);
    ASSERT_TRUE(pasted) << "nothing pasted; messages " << ::testing::PrintToString(messages.ids());
    const int pastedWnd = int(pasted->mfui_GetDeviceNo());
    CZNTFuncAddition* add2 = nullptr;
    CZNTFuncPID* pid2 = nullptr;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
        // The map also holds the original's blocks; only those on the pasted sheet count.
        if (e.value->mfi_GetWndId() != pastedWnd)
            continue;
        if (e.value->IsA() == TypeCode::Addition)
            add2 = static_cast<CZNTFuncAddition*>(e.value);
        if (e.value->IsA() == TypeCode::PID)
            pid2 = static_cast<CZNTFuncPID*>(e.value);
    }
    ASSERT_TRUE(add2 && pid2);
    // Each entry gives a block, its wired pin and the value chosen above: 0 for the addition on
    // pin 1, 1 for the PID on pin 3.
    for (auto [block, pin, kind] : {std::tuple<CZNTBlockItem*, int, int>{add2, 1, 0}, {pid2, 3, 1}}) {
        unsigned letter = 0, number = 0;
        ASSERT_TRUE(block->mfb_GetConnectDeviceInfo(pin, letter, number)) << block->IsA();
        const CZNTBlockItem* source = fbd()->mfpC_GetBlockItem(letter, number);
        fbd()->mf_SetWndId(0);
        // The wire must lead to a timer on the pasted sheet; one on the original's sheet would
        // have another window id.
        ASSERT_TRUE(source && source->IsA() == TypeCode::Delay && source->mfi_GetWndId() == pastedWnd);
        const _compareInput* record = block->IsA() == TypeCode::PID ? pid2->mfs_GetInputA() : add2->mfs_GetInputA();
        EXPECT_EQ(record->mi_SourceType, int('B')) << block->IsA();
        EXPECT_EQ(record->mi_SourceNo, int(number)) << block->IsA();
        EXPECT_EQ(record->mi_Value, kind) << block->IsA();
    }
    // Wire and record could agree and still name the old timer, so the number itself must have
    // changed.
    EXPECT_NE(add2->mfs_GetInputA()->mi_SourceNo, int(timerA->mfui_GetDeviceNo()));
}

} // namespace
