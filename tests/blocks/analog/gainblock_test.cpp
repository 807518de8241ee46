// The gain block while the program runs: an online change of its
// parameters, and the single click that forces its value, which the word
// blocks reading it then take.
#include "blocks/logic/onlinechange.h"
#include "placeddialogs.h"

#include "blocks/analog/analogdialog.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/gain.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

class GainBlock : public analogdialogs::BlockDialogShell {
protected:
    CZNTFuncGain* placeGain(QPoint at = {300, 200}) { return dynamic_cast<CZNTFuncGain*>(placeFromPalette(20311, at)); }
    static QString text(QDialog* d, int id)
    {
        if (auto* l = d->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id)))
            return l->text();
        if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id)))
            return e->text();
        return QStringLiteral("<none>");
    }
};

using kal::testfakes::Press;
using kal::testfakes::TypeOver;

// While the program runs: the double click opens the dialog in the
// schematic too; a refused write keeps the old values and comment.
TEST_F(GainBlock, OnlineParameterChange)
{
    CZNTFuncGain* g = placeGain();
    ASSERT_TRUE(g);
    std::vector<int> sent;
    link.onParameter = [&](CZNTBlockItem* b) { sent.push_back(static_cast<CZNTFuncGain*>(b)->mfi_GetGainNumerator()); };
    RunStateOf(shell).mf_SetSimulating(1);
    link.paramResult = -3;
    openDialog(g, [&](QDialog* d) {
        TypeOver(*d, 8002, "4");
        TypeOver(*d, 8025, "refused");
        Press(*d, "IDOK");
    });
    EXPECT_EQ(sent, std::vector<int>{4});
    EXPECT_EQ(g->mfi_GetGainNumerator(), 1);
    EXPECT_EQ(g->mfC_GetComment(), "");
    link.paramResult = 0;
    openDialog(g, [&](QDialog* d) {
        TypeOver(*d, 8002, "5");
        TypeOver(*d, 8025, "taken");
        Press(*d, "IDOK");
    });
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_EQ(g->mfi_GetGainNumerator(), 5);
    EXPECT_EQ(g->mfC_GetComment(), "taken");

    // In the schematic the gain's dialog opens (edit mode: values taken).
    CZNTFuncGain twin(QPoint(50, 50), g->mfui_GetDeviceNo(), fbd()->mfpC_GetPartnerDoc());
    bool opened = false;
    whenDialog([&](QDialog* d) {
        opened = true;
        d->reject();
    });
    twin.OnLButtonDblClk(0);
    EXPECT_TRUE(opened);
}

// The single click while running: write-protected data stop it; else the
// analog value dialog asks, the value goes out as kind 7 and the block
// takes it.
TEST_F(GainBlock, SingleClickForcesTheValue)
{
    CZNTFuncGain* g = placeGain();
    ASSERT_TRUE(g);
    g->mf_SetAnalogValue(12);
    auto* out = dynamic_cast<CZNTFuncAnalogOutput*>(placeFromPalette(20328, {380, 420}));
    ASSERT_TRUE(out) << "out";
    dragWire(g, 2, out, 0);
    EXPECT_EQ(out->mfps_GetInputA()->mi_SourceType, int('B'));
    RunStateOf(shell).mf_SetSimulating(1);

    g->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
    bool opened = false;
    whenDialog([&](QDialog* d) {
        opened = true;
        d->reject();
    });
    g->mf_TestDevice();
    QApplication::processEvents();
    g->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
    EXPECT_FALSE(opened);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13347});

    QString caption, start;
    int valueHelp = 0;
    bool sliderShown = true;
    int maxLength = 0;
    whenDialog([&](QDialog* d) {
        caption = d->windowTitle();
        if (auto* help = d->findChild<QAbstractButton*>(QStringLiteral("IDC_8130")))
            valueHelp = help->property("helpContext").toInt();
        start = text(d, 8140);
        if (auto* s = d->findChild<QSlider*>(QStringLiteral("IDC_8216")))
            sliderShown = s->isVisible();
        if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("IDC_8140")))
            maxLength = e->maxLength();
        TypeOver(*d, 8140, "-321");
        Press(*d, "IDOK");
    });
    g->mf_TestDevice();
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_EQ(caption, "GainAnalogVal");
    EXPECT_EQ(valueHelp, 0x20000 + 2026);
    EXPECT_EQ(start, "12");
    EXPECT_FALSE(sliderShown);
    EXPECT_EQ(maxLength, 6);
    EXPECT_EQ(link.values, (std::vector<std::pair<int, int>>{{7, -321}}));
    EXPECT_EQ(g->mfi_GetAnalogValue(), -321);
    EXPECT_EQ(g->mfC_GetMonitorText(), "y =  1 x\nval = -321");
    EXPECT_EQ(out->mfi_GetValue(1), -321);

    // A refused write: its message, and the block keeps the value entered.
    link.valueResult = -3;
    messages.clear();
    RunStateOf(shell).mf_SetSimulating(1);
    whenDialog([&](QDialog* d) {
        TypeOver(*d, 8140, "44");
        Press(*d, "IDOK");
    });
    g->mf_TestDevice();
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13142});
    EXPECT_EQ(g->mfi_GetAnalogValue(), 44);

    // The parameter dialog's OK refreshes the word blocks that read the gain.
    g->mf_SetAnalogValue(55);
    openDialog(g, [&](QDialog* d) { Press(*d, "IDOK"); });
    EXPECT_EQ(out->mfi_GetValue(1), 55);

    // In the schematic without an FBD twin: message 13215.
    messages.clear();
    RunStateOf(shell).mf_SetSimulating(1);
    CZNTFuncGain orphan(QPoint(50, 50), 77, fbd()->mfpC_GetPartnerDoc());
    orphan.mf_SetId(9977);
    orphan.mf_TestDevice();
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13215});
}

} // namespace
