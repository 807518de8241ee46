// The diagnostics dialog as the controller operations open it, for both series.
#include "common/appstateguard.h"

#include "linkbox/plcdiagnosis.h"
#include "online/onlineuiimpl.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Nearly all values differ, so a row fed from the wrong field shows up; the analog inputs and the
// current scan time share "4". The two parameters set the used block count and the copy protection
// value.
CPLCDiagnosis DiagReportOfBothSeries(int usedBlocks, int copyProtection)
{
    CPLCDiagnosis d;
    d.mC_Version = "V2.1";
    d.mC_Inputs = "12";
    d.mC_AnalogInputs = "4";
    d.mC_Outputs = "8";
    d.mC_InputType = "DC";
    d.mC_Error = "0";
    d.mC_RunState = "Stop";
    d.mC_ProgramWrite = "Enabled";
    d.mC_ClockState = "OK";
    d.mi_UsedMemory = 120;
    d.mi_MemoryCapacity = 4096;
    d.mi_UsedBlocks = usedBlocks;
    d.mi_BlockCapacity = 200;
    d.mC_CMEError = "3";
    d.mC_CMSError = "5";
    d.mC_SignalLevel = "70";
    d.mC_DedicatedPortError = "1";
    d.mC_MaxScanTime = "9";
    d.mC_MinScanTime = "2";
    d.mC_CurScanTime = "4";
    d.mi_CopyProtection = copyProtection;
    d.mC_ProgramName = "PUMP.ZNT";
    return d;
}

// A copy of what the dialog showed, keyed by the number after "IDC_". Key 1 is borrowed for the
// close button and the dialog: text[1] is the button's caption, enabled[1] tells whether it is the
// default button, and visible[1] whether the dialog is still visible after the click.
struct DiagView {
    QString title;
    std::map<int, QString> text;
    std::map<int, bool> visible, enabled;
    std::vector<int> lit;
};

// Puts a lambda in the static ms_Exec hook, so mf_ShowDiagnosis hands its dialog to the lambda,
// which reads the widgets and clicks the button without waiting for a user.
DiagView OpenDiagnosisDialog(int series, const CPLCDiagnosis& d, int gsmStatus)
{
    DiagView v;
    auto saved = CZNTOnlineUiImpl::ms_Exec;
    CZNTOnlineUiImpl::ms_Exec = [&v](QDialog& dlg) {
        // A child widget counts as visible only while its window is shown, so the dialog has to be
        // up before the widgets are read.
        dlg.show();
        v.title = dlg.windowTitle();
        for (auto* w : dlg.findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (!name.startsWith(QLatin1String("IDC_")))
                continue;
            const int id = name.mid(4).toInt();
            if (auto* l = qobject_cast<QLabel*>(w)) {
                v.text[id] = l->text();
                // The eleven lamp labels have ids 8512 to 8522; one that holds a pixmap counts as
                // lit.
                if (id >= 8512 && id <= 8522 && !l->pixmap().isNull())
                    v.lit.push_back(id);
            } else if (auto* b = qobject_cast<QAbstractButton*>(w))
                v.text[id] = b->text();
            v.visible[id] = w->isVisible();
            v.enabled[id] = w->isEnabled();
        }
        auto* close = dlg.findChild<QPushButton*>(QStringLiteral("IDOK"));
        if (close) {
            v.text[1] = close->text();
            v.enabled[1] = close->isDefault();
            // The click comes after the readings because it closes the dialog, and its children
            // then stop being visible.
            QTest::mouseClick(close, Qt::LeftButton);
        }
        v.visible[1] = dlg.isVisible();
        return dlg.result();
    };
    CZNTOnlineUiImpl ui(nullptr);
    ui.mf_ShowDiagnosis(d, gsmStatus, series);
    // The hook is static and the lambda in it refers to the local v, so it must not stay in place
    // after this call.
    CZNTOnlineUiImpl::ms_Exec = saved;
    return v;
}

TEST(DiagnosisDialog, SecondSeriesShowsEveryRowWithALeadingSpace)
{
    AppStateGuard guard;
    const DiagView v = OpenDiagnosisDialog(1, DiagReportOfBothSeries(0, 1), 0);
    EXPECT_EQ(v.title, QStringLiteral("Диагностика контроллера"));
    const std::map<int, QString> expected = {
        {8191, " V2.1"}, {8192, " 12"}, {8193, " 4"}, {8194, " 8"}, {8195, " DC"}, {8199, " 0"},
        {8200, " Stop"}, {8203, " Enabled"}, {8202, " OK"}, {8267, " 120/4096"}, {8268, " 0/200"},
        {8269, " 9"}, {8272, " 2"}, {8273, " 4"}, {8197, " 3"}, {8190, " 5"}, {8196, " 70"},
        {8274, " 1"}, {8275, " Запрещено"}, {8276, " PUMP.ZNT"}};
    for (const auto& [id, text] : expected) {
        SCOPED_TRACE(id);
        // map::at() throws on a missing key, so a row that was not found ends the test here with
        // its id.
        ASSERT_TRUE(v.text.count(id));
        EXPECT_EQ(v.text.at(id), text);
        EXPECT_TRUE(v.visible.at(id));
        EXPECT_TRUE(v.enabled.at(id));
    }
    for (int id : {8374, 8535, 8536, 8497}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(v.visible.count(id));
        EXPECT_TRUE(v.visible.at(id));
        EXPECT_TRUE(v.enabled.at(id));
    }
    EXPECT_EQ(v.text.at(8374), QStringLiteral("Использованные блоки"));
    EXPECT_EQ(v.text.at(8201), QStringLiteral("Справка"));
    EXPECT_EQ(v.text.at(1), QStringLiteral("Закрыть"));
    EXPECT_TRUE(v.enabled.at(1)); // the default button
    EXPECT_FALSE(v.visible.at(1)); // and it closes
    // A status word of 0: only "the modem answers".
    EXPECT_EQ(v.lit, std::vector<int>{8512});
}

} // namespace
