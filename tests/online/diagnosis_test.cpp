// The controller's diagnosis: read through the access object and shown by the
// diagnostics dialog, whose rows and GSM lamps follow the controller series.
#include "onlinefixture.h"

#include "online/controllerdiagdlg.h"
#include "online/plcaccess.h"

#include <QGroupBox>
#include <QLabel>

namespace {

// Labels carry their control number in the object name, so value(dlg, 8268) looks for "IDC_8268".
// The result is null if no such label exists, and the tests dereference it at once, so the id must
// name a label the dialog creates.
QLabel* value(QDialog& dlg, int control)
{
    return dlg.findChild<QLabel*>(QStringLiteral("IDC_%1").arg(control));
}

CPLCDiagnosis sampleDiagnosis()
{
    CPLCDiagnosis d;
    d.mC_Version = QStringLiteral("2.30");
    d.mi_UsedMemory = 120;
    d.mi_MemoryCapacity = 5000;
    // Zero is a real count and shows as " 0/200"; the first-series case below sets -1, which
    // stands for no count.
    d.mi_UsedBlocks = 0;
    d.mi_BlockCapacity = 200;
    d.mC_MaxScanTime = QStringLiteral("12");
    d.mC_CMEError = QStringLiteral("no errors");
    d.mi_CopyProtection = 1;
    // These are single-byte characters that the dialog has to decode: row 8276 is expected to read
    // "Насос.kal".
    d.mC_ProgramName = QByteArray("\xCD\xE0\xF1\xEE\xF1.kal"); // Cyrillic, as the controller stores it
    return d;
}

} // namespace

TEST(ControllerDiagDlg, LampsFollowTheGsmStatusWord)
{
    // Lamp 0 is inverted and lights while bit 0 is clear. Lamps 1 to 6 follow bits 1 to 6 and
    // lamps 7 to 10 follow bits 12 to 15, so 0x1000 lights 0 and 7, and 0xF07F, with bit 0 set,
    // lights 1 to 10.
    struct Case {
        int status;
        QList<int> lit; // lamp indexes
    } cases[] = {
        {0x0000, {0}},                      // only "the modem answers"
        {0x0001, {}},                       // the modem does not answer
        {0x0002, {0, 1}},
        {0x0F80, {0}},                      // bits 7..11 have no lamp
        {0x1000, {0, 7}},
        {0xF07F, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        QList<int> lit;
        for (int lamp = 0; lamp < 11; ++lamp)
            if (CZNTControllerDiagDlg::mfb_LampLit(c.status, lamp))
                lit.append(lamp);
        EXPECT_EQ(lit, c.lit) << std::hex << c.status;
    }
}

TEST(ControllerDiagDlg, RowsFollowTheSeries)
{
    const CPLCDiagnosis d = sampleDiagnosis();
    {
        CZNTControllerDiagDlg dlg(d, 0x0000, 1, nullptr);
        EXPECT_EQ(value(dlg, 8191)->text(), QStringLiteral(" 2.30"));
        EXPECT_EQ(value(dlg, 8267)->text(), QStringLiteral(" 120/5000"));
        EXPECT_EQ(value(dlg, 8268)->text(), QStringLiteral(" 0/200"));
        // The dialog is not shown in this test, so isVisible() would be false for each label;
        // isHidden() tells whether the row itself was hidden.
        EXPECT_FALSE(value(dlg, 8268)->isHidden());
        EXPECT_EQ(value(dlg, 8269)->text(), QStringLiteral(" 12"));
        EXPECT_EQ(value(dlg, 8197)->text(), QStringLiteral(" no errors"));
        EXPECT_EQ(value(dlg, 8275)->text(), QStringLiteral(" Запрещено"));
        EXPECT_EQ(value(dlg, 8276)->text(), QStringLiteral(" Насос.kal"));
        EXPECT_FALSE(value(dlg, 8276)->isHidden());
        EXPECT_FALSE(value(dlg, 8512)->pixmap().isNull()) << "status 0: the modem answers";
        EXPECT_TRUE(value(dlg, 8513)->pixmap().isNull());
    }
    {
        CPLCDiagnosis first = d;
        first.mi_UsedBlocks = -1;
        CZNTControllerDiagDlg dlg(first, 0x0000, 0, nullptr);
        EXPECT_TRUE(value(dlg, 8268)->isHidden()) << "no block count: the row goes";
        EXPECT_TRUE(value(dlg, 8374)->isHidden());
        // These two rows are greyed and emptied instead of hidden, although the report still
        // carries "12" and "no errors" for them.
        for (int control : {8269, 8197}) {
            EXPECT_FALSE(value(dlg, control)->isEnabled()) << control;
            EXPECT_TRUE(value(dlg, control)->text().isEmpty()) << control;
        }
        EXPECT_TRUE(value(dlg, 8275)->isHidden());
        EXPECT_TRUE(value(dlg, 8276)->isHidden());
        EXPECT_FALSE(dlg.findChild<QGroupBox*>(QStringLiteral("IDC_8497"))->isEnabled());
        // Status 0 lit lamp 0 for series 1 above, so an empty pixmap here comes from the series
        // and not from the status word.
        EXPECT_TRUE(value(dlg, 8512)->pixmap().isNull()) << "no lamps on the first series";
    }
}

TEST_F(OnlineTest, DiagnosisIsReadFromTheControllerAndShown)
{
    controller->setWord(2, 0x0087);
    {
        // Without an open program any model is taken; the dialog is laid
        // out for the series the command was given, not the one chosen last.
        CZNTPLCAccess access(QStringLiteral("COM1"), &ui, 3);
        ASSERT_TRUE(access.mfb_ShowDiagnosis());
    }
    EXPECT_EQ(ui.diagnosisShown, 1);
    EXPECT_EQ(ui.diagnosisSeries, 1);
    EXPECT_EQ(ui.diagnosis.mC_Version, QStringLiteral("1.35"));
    EXPECT_EQ(ui.diagnosis.mC_Inputs, QStringLiteral("4"));
    EXPECT_TRUE(messages.ids().isEmpty());

    controller->queueFault(FakeController::Fault::Drop, 40); // the line goes dead
    CZNTPLCAccess access(QStringLiteral("COM1"), &ui, 0);
    EXPECT_FALSE(access.mfb_ShowDiagnosis());
    // The count is still the 1 of the first read, so the failed one did not reach the dialog.
    EXPECT_EQ(ui.diagnosisShown, 1) << "nothing to show after a failed read";
    EXPECT_FALSE(messages.ids().isEmpty()) << "the link error";
}
