// The summer-time rule on the controller: Write puts it in the program's
// header, Verify compares only the values the rule uses, Read takes the
// controller's rule for the program.
#include "controllershell.h"

#include "appstate/commandids.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/summertime.h"
#include "online/onlineuiimpl.h"
#include "platform/paths.h"

#include <QDialog>
#include <QDir>

using namespace kal::app;

namespace {

// The values in order: enabled, rule, start month, start day, end month, end day, adjustment,
// change hour. All eight must be given, as the indexes are not checked.
CZNTSummerTime ControllerSummerRule(std::vector<int> v)
{
    CZNTSummerTime r;
    r.mi_Enabled = v[0], r.mi_Rule = v[1], r.mi_StartMonth = v[2], r.mi_StartDay = v[3], r.mi_EndMonth = v[4];
    r.mi_EndDay = v[5], r.mi_Adjustment = v[6], r.mi_ChangeHour = v[7];
    return r;
}

class SummerRuleOnTheController : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        // Stored copies left by an earlier test must not be found by this one's read.
        QDir(kal::platform::relDir()).removeRecursively();
        // The hook is static and outlives the test, so the previous one is kept for TearDown to
        // put back.
        exec = CZNTOnlineUiImpl::ms_Exec;
        // Dialogs run through the hook are accepted at once; none waits for a user.
        CZNTOnlineUiImpl::ms_Exec = [](QDialog&) { return int(QDialog::Accepted); };
    }
    void TearDown() override
    {
        CZNTOnlineUiImpl::ms_Exec = exec;
        ControllerShell::TearDown();
    }
    void drawDelay()
    {
        auto* delay = kal::testfakes::AddBlock(*fbd(), new CZNTFuncDelay(QPoint(300, 200), 1, fbd()), 1);
        delay->mf_SetParams({{12, 0, 3}, {}});
        kal::testfakes::AddWire(*fbd(), fbd()->mfpC_GetBlockItem('I', 1), 0, delay, 0);
    }
    // A write must ask for its options exactly once. If it does not, the assertion leaves this
    // helper before the modified flags are cleared, and the test itself runs on.
    void write()
    {
        const int before = ui.optionAsks;
        action(cmd::WriteToController)->trigger();
        ASSERT_EQ(ui.optionAsks, before + 1) << (messages.ids().isEmpty() ? 0u : messages.ids().last());
        fbd()->SetModifiedFlag(false);
        shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    }
    // Clearing first means the returned ids come from this comparison alone.
    QList<unsigned> verify()
    {
        messages.clear();
        action(cmd::VerifyController)->trigger();
        return messages.ids();
    }
    QByteArray bytes(int at, int n) const { return controller->memory(at, n); }

    std::function<int(QDialog&)> exec;
};

} // namespace

TEST_F(SummerRuleOnTheController, FirstSeriesHeaderVerifyAndRead)
{
    fbd()->mf_SetSummerTime(ControllerSummerRule({1, 0, 4, 5, 9, 6, 30, 2}));
    drawDelay();
    write();
    // Start 4 and 5, end 9 and 6, then the adjustment: 30 is 0x1e. The change hour, 2, is not
    // among these six bytes.
    EXPECT_EQ(bytes(0x2C, 6).toHex(), QByteArray("01040509061e"));
    // 13181 alone is the answer when program and controller agree.
    EXPECT_EQ(verify(), QList<unsigned>{13181});
    // Values a fixed-date rule does not use are not compared.
    fbd()->mf_SetSummerTime(ControllerSummerRule({1, 0, 4, 5, 9, 6, 30, 3}));
    EXPECT_EQ(verify(), QList<unsigned>{13181});
    // One minute of adjustment, 31 against the written 30, is enough to differ.
    fbd()->mf_SetSummerTime(ControllerSummerRule({1, 0, 4, 5, 9, 6, 31, 2}));
    EXPECT_NE(verify(), QList<unsigned>{13181});
    // Same dates and adjustment, but another rule kind.
    fbd()->mf_SetSummerTime(ControllerSummerRule({1, 3, 4, 5, 9, 6, 30, 2}));
    EXPECT_NE(verify(), QList<unsigned>{13181});
    // Read: the program-wide rule becomes the controller's.
    fbd()->mf_SetSummerTime(ControllerSummerRule({0, 2, 1, 1, 1, 1, 1, 1}));
    messages.clear();
    action(cmd::ReadFromController)->trigger();
    const CZNTSummerTime& got = *fbd()->mfpC_GetSummerTime();
    EXPECT_EQ(got.mi_Enabled, 1);
    EXPECT_EQ(got.mi_Rule, 0);
    EXPECT_EQ(got.mi_StartMonth, 4);
    EXPECT_EQ(got.mi_StartDay, 5);
    EXPECT_EQ(got.mi_EndMonth, 9);
    EXPECT_EQ(got.mi_EndDay, 6);
    EXPECT_EQ(got.mi_Adjustment, 30);
}

