// OK of a retentive timer's dialog while the controller's data are
// write-protected: the first-series dialog closes as usual, the second-series
// dialog (which stores its entries at once) refuses with 13347 and stays open.
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/rettimer.h"
#include "common/appstateguard.h"
#include "common/scriptedmessages.h"
#include "logicfakes.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(RetentiveTimerWriteProtect, OnlySecondSeriesOkIsRefused)
{
    struct Case {
        int dialogId;
        bool accepted;
    };
    for (const Case& c : {Case{1300, true}, Case{2081, false}}) {
        SCOPED_TRACE(c.dialogId);
        AppStateGuard state;
        theApp().mi_PLCWriteProtect = 1;
        LogicProgram program;
        CZNTFuncRetTimer timer(QPoint(0, 0), 1, &program.fbd);
        kal::testfakes::ScriptedMessages messages;
        bool stillOpen = false;
        const auto exec = CZNTLogicParamDialogs::ms_Exec;
        CZNTLogicParamDialogs::ms_Exec = [&](QDialog& dialog) {
            dialog.show();
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("IDOK"));
            if (!ok)
                return int(QDialog::Rejected);
            QTest::mouseClick(ok, Qt::LeftButton);
            stillOpen = dialog.isVisible();
            if (stillOpen)
                dialog.reject();
            return dialog.result();
        };
        ZNTParamDialogData data;
        data.params = timer.mf_GetParams();
        const bool accepted = CZNTLogicParamDialogs().mfb_RunParamDialog(&timer, c.dialogId, data);
        CZNTLogicParamDialogs::ms_Exec = exec;
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(stillOpen, !c.accepted);
        EXPECT_EQ(messages.ids().contains(13347u), !c.accepted);
    }
}
