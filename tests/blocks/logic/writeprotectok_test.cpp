// OK of a timer's dialog while the controller's data are write-protected: the
// first-series hour meter, flicker and one-shot dialogs close as usual, the
// second-series dialogs (which store their entries at once) and the counter's
// refuse with 13347 and stay open.
#include "blocks/logic/counter.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/rettimer.h"
#include "common/appstateguard.h"
#include "common/scriptedmessages.h"
#include "logicfakes.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>


#include <gtest/gtest.h>

namespace {

// Runs a real parameter dialog, clicks its OK button and records how the dialog took it.
// ClickOkWhileProtected() puts its own function in place of the dialogs' ms_Exec, so the click
// happens where the dialog would otherwise wait for a user. Write protection itself is set by the
// tests, on the program, before they call it. Each test then checks that the three flags agree:
// accepted goes with a closed dialog and no message 13347.
struct OkOutcome {
    bool accepted = false;
    bool stillOpen = false;
    bool refused = false;
};

// Clicks OK in the block's dialog `dialogId` with the controller's data
// write-protected.
OkOutcome ClickOkWhileProtected(CZNTBlockItem& block, const ZNTBlockParams& params, int dialogId)
{
    kal::testfakes::ScriptedMessages messages;
    OkOutcome out;
    // ms_Exec is static and shared by all uses of the dialogs, so the former function is kept and
    // put back below.
    const auto exec = CZNTLogicParamDialogs::ms_Exec;
    CZNTLogicParamDialogs::ms_Exec = [&](QDialog& dialog) {
        dialog.show();
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("IDOK"));
        // Without an OK button stillOpen stays false, so a case that expects a refusal fails
        // instead of passing on the Rejected result.
        if (!ok)
            return int(QDialog::Rejected);
        QTest::mouseClick(ok, Qt::LeftButton);
        // Read before reject(), which hides the dialog and would make a refusal look like a normal
        // close.
        out.stillOpen = dialog.isVisible();
        if (out.stillOpen)
            dialog.reject();
        return dialog.result();
    };
    ZNTParamDialogData data;
    data.params = params;
    out.accepted = CZNTLogicParamDialogs().mfb_RunParamDialog(&block, dialogId, data);
    // The replacement holds references to this function's locals and must not stay in place after
    // the return.
    CZNTLogicParamDialogs::ms_Exec = exec;
    out.refused = messages.ids().contains(13347u);
    return out;
}

} // namespace

TEST(TimerWriteProtect, FirstSeriesFlickerAndOneShotOkCloses)
{
    struct Case {
        int dialogId;
        bool accepted;
    };
    // Flicker has 2014 and 1423, the one-shot 2015 and 1422, each pair with the first-series
    // dialog first; 2017 is the counter's.
    for (const Case& c : {Case{2014, true}, Case{1423, false}, Case{2015, true}, Case{1422, false}, Case{2017, false}}) {
        SCOPED_TRACE(c.dialogId);
        // A new program for each case, so nothing an accepted dialog stored reaches the next one.
        LogicProgram program;
        program.fbd.mfr_ProgramData().mi_PLCWriteProtect = 1;
        CZNTFuncFlicker flicker(QPoint(0, 0), 1, &program.fbd);
        CZNTFuncOneShot oneShot(QPoint(0, 40), 2, &program.fbd);
        CZNTFuncCounter counter(QPoint(0, 80), 3, &program.fbd);
        // The dialog must be run on the block type it belongs to; 2015 and 1422 fall through to
        // the one-shot.
        const OkOutcome out = c.dialogId == 2014 || c.dialogId == 1423
            ? ClickOkWhileProtected(flicker, flicker.mf_GetParams(), c.dialogId)
            : c.dialogId == 2017 ? ClickOkWhileProtected(counter, counter.mf_GetParams(), c.dialogId)
                                 : ClickOkWhileProtected(oneShot, oneShot.mf_GetParams(), c.dialogId);
        EXPECT_EQ(out.accepted, c.accepted);
        EXPECT_EQ(out.stillOpen, !c.accepted);
        EXPECT_EQ(out.refused, !c.accepted);
    }
}

TEST(RetentiveTimerWriteProtect, OnlySecondSeriesOkIsRefused)
{
    struct Case {
        int dialogId;
        bool accepted;
    };
    // Program, flag and timer are made alike in both cases, so the dialog id alone decides between
    // closing and refusing.
    for (const Case& c : {Case{1300, true}, Case{2081, false}}) {
        SCOPED_TRACE(c.dialogId);
        LogicProgram program;
        program.fbd.mfr_ProgramData().mi_PLCWriteProtect = 1;
        CZNTFuncRetTimer timer(QPoint(0, 0), 1, &program.fbd);
        const OkOutcome out = ClickOkWhileProtected(timer, timer.mf_GetParams(), c.dialogId);
        EXPECT_EQ(out.accepted, c.accepted);
        EXPECT_EQ(out.stillOpen, !c.accepted);
        EXPECT_EQ(out.refused, !c.accepted);
    }
}
