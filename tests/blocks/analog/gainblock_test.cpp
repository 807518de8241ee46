// The gain block while the program runs: an online change of its
// parameters, and the single click that forces its value, which the word
// blocks reading it then take.
#include "blocks/logic/onlinechange.h"
#include "common/testservices.h"
#include "editor/editorshell.h"

#include "blocks/analog/analogdialog.h"
#include "blocks/analog/analogoutput.h"
#include "blocks/analog/gain.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

class GainAuditLink : public CZNTOnlineLinkService {
public:
    bool mfb_Open(CZNTBlockItem*) override { return true; }
    int mfi_ChangeParameter(CZNTBlockItem* block) override
    {
        sent.push_back(static_cast<CZNTFuncGain*>(block)->mfi_GetGainNumerator());
        return paramAnswer;
    }
    int mfi_ChangeCurrentValue(CZNTBlockItem*, int kind, int value) override
    {
        values.emplace_back(kind, value);
        return valueAnswer;
    }
    void mf_ShowLinkError() override {}
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return false; }
    int paramAnswer = 0, valueAnswer = 0;
    std::vector<int> sent;
    std::vector<std::pair<int, int>> values;
};

class GainBlock : public EditorShell {
protected:
    CZNTFuncGain* placeGain(QPoint at = {300, 200}) { return dynamic_cast<CZNTFuncGain*>(placeFromPalette(20311, at)); }
    void openDialog(CZNTBlockItem* block, std::function<void(QDialog*)> act)
    {
        dialogSeen = false;
        whenDialog([this, act](QDialog* d) {
            dialogSeen = true;
            act(d);
        });
        doubleClick(block);
    }
    static void type(QDialog* d, int id, const QString& text)
    {
        auto* e = d->findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id));
        ASSERT_TRUE(e) << id;
        e->selectAll();
        e->del();
        QTest::keyClicks(e, text);
    }
    static void press(QDialog* d, const QString& name)
    {
        auto* b = d->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    static QString text(QDialog* d, int id)
    {
        if (auto* l = d->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id)))
            return l->text();
        if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id)))
            return e->text();
        return QStringLiteral("<none>");
    }
    bool dialogSeen = false;
};

// While the program runs: the double click opens the dialog in the
// schematic too; a refused write keeps the old values and comment.
TEST_F(GainBlock, OnlineParameterChange)
{
    CZNTFuncGain* g = placeGain();
    ASSERT_TRUE(g);
    TestServices services({fbd(), fbd()->mfpC_GetPartnerDoc()});
    GainAuditLink link;
    services.services.mp_OnlineLink = &link;
    theApp().mb_SimulationRunning = 1;
    link.paramAnswer = -3;
    openDialog(g, [&](QDialog* d) {
        type(d, 8002, "4");
        type(d, 8025, "refused");
        press(d, "IDOK");
    });
    EXPECT_EQ(link.sent, std::vector<int>{4});
    EXPECT_EQ(g->mfi_GetGainNumerator(), 1);
    EXPECT_EQ(g->mfC_GetComment(), "");
    link.paramAnswer = 0;
    openDialog(g, [&](QDialog* d) {
        type(d, 8002, "5");
        type(d, 8025, "taken");
        press(d, "IDOK");
    });
    theApp().mb_SimulationRunning = 0;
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
    TestServices services({fbd(), fbd()->mfpC_GetPartnerDoc()});
    GainAuditLink link;
    services.services.mp_OnlineLink = &link;
    theApp().mb_SimulationRunning = 1;

    theApp().mi_PLCWriteProtect = 1;
    bool opened = false;
    whenDialog([&](QDialog* d) {
        opened = true;
        d->reject();
    });
    g->mf_TestDevice();
    QApplication::processEvents();
    theApp().mi_PLCWriteProtect = 0;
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
        type(d, 8140, "-321");
        press(d, "IDOK");
    });
    g->mf_TestDevice();
    theApp().mb_SimulationRunning = 0;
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
    link.valueAnswer = -3;
    messages.clear();
    theApp().mb_SimulationRunning = 1;
    whenDialog([&](QDialog* d) {
        type(d, 8140, "44");
        press(d, "IDOK");
    });
    g->mf_TestDevice();
    theApp().mb_SimulationRunning = 0;
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13142});
    EXPECT_EQ(g->mfi_GetAnalogValue(), 44);

    // The parameter dialog's OK refreshes the word blocks that read the gain.
    g->mf_SetAnalogValue(55);
    openDialog(g, [&](QDialog* d) { press(d, "IDOK"); });
    EXPECT_EQ(out->mfi_GetValue(1), 55);

    // In the schematic without an FBD twin: message 13215.
    messages.clear();
    theApp().mb_SimulationRunning = 1;
    CZNTFuncGain orphan(QPoint(50, 50), 77, fbd()->mfpC_GetPartnerDoc());
    orphan.mf_SetId(9977);
    orphan.mf_TestDevice();
    theApp().mb_SimulationRunning = 0;
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13215});
}

} // namespace
