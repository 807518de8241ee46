// The compare block's dialog: a value chosen in a list counts only on OK and
// comes back with its wire; an online change the controller refuses keeps
// the old operator and comment.
#include "blocks/logic/onlinechange.h"
#include "common/fbdwiring.h"
#include "common/testservices.h"
#include "editor/editorshell.h"

#include "blocks/analog/analogdialog.h"
#include "blocks/analog/compare.h"
#include "blocks/logic/delay.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class CompareAuditLink : public CZNTOnlineLinkService {
public:
    bool mfb_Open(CZNTBlockItem*) override { return true; }
    int mfi_ChangeParameter(CZNTBlockItem* block) override
    {
        sent.push_back(static_cast<CZNTFuncCompare*>(block)->mfui_GetOperator());
        return answer;
    }
    int mfi_ChangeCurrentValue(CZNTBlockItem*, int, int) override { return 0; }
    void mf_ShowLinkError() override {}
    void mf_Close() override {}
    bool mfb_WriteRadioClockToCntr(const CFBDDoc&) override { return false; }
    int answer = 0;
    std::vector<unsigned> sent;
};

class CompareBlock : public EditorShell {
protected:
    CZNTFuncCompare* placeCompare(QPoint at = {300, 200})
    {
        return dynamic_cast<CZNTFuncCompare*>(placeFromPalette(20309, at));
    }
    // Runs the block's dialog by a double click; `act` fills it in.
    void openDialog(CZNTBlockItem* block, std::function<void(QDialog*)> act)
    {
        dialogSeen = false;
        whenDialog([this, act](QDialog* d) {
            dialogSeen = true;
            act(d);
        });
        doubleClick(block);
    }
    static void type(QDialog* d, const char* name, const QString& text)
    {
        auto* e = d->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_TRUE(e) << name;
        e->selectAll();
        e->del();
        QTest::keyClicks(e, text);
    }
    static void press(QDialog* d, const char* name)
    {
        auto* b = d->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    }
    static void ok(QDialog* d)
    {
        auto* b = d->findChild<QAbstractButton*>(QStringLiteral("IDOK"));
        ASSERT_TRUE(b);
        b->click();
    }
    static void pickSecondEntry(QDialog* d, const char* name)
    {
        auto* combo = d->findChild<QComboBox*>(QLatin1String(name));
        ASSERT_TRUE(combo);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    }
    // A timer's output wired to an input as a loaded program has it.
    void timerWire(CZNTBlockItem* timer, CZNTBlockItem* to, int pin)
    {
        CZNTConnect* w = kal::testfakes::AddWire(*fbd(), timer, 1, to, pin);
        w->mfp_GetPoints() = {timer->mfC_GetPinPosition(1), to->mfC_GetPinPosition(pin)};
        to->mf_WireConnected(pin);
    }
    bool dialogSeen = false;
};

// A value list choice counts only when the dialog is closed with OK.
TEST_F(CompareBlock, ValueListChoiceCountsOnlyOnOk)
{
    CZNTFuncCompare* cmp = placeCompare({300, 260});
    auto* delay = addBlock<CZNTFuncDelay>({120, 180});
    ASSERT_TRUE(cmp && delay);
    timerWire(delay, cmp, 1);
    const int kind = cmp->mfps_GetInputA()->mi_Value;
    EXPECT_EQ(kind, 9);
    openDialog(cmp, [&](QDialog* d) {
        pickSecondEntry(d, "IDC_1121");
        d->reject();
    });
    EXPECT_EQ(cmp->mfps_GetInputA()->mi_Value, kind);
    openDialog(cmp, [&](QDialog* d) {
        pickSecondEntry(d, "IDC_1121");
        ok(d);
    });
    EXPECT_NE(cmp->mfps_GetInputA()->mi_Value, kind);
    const int chosen = cmp->mfps_GetInputA()->mi_Value;

    // The wire deleted and drawn again from the same source: the choice is back.
    const int wireId = cmp->mfpC_GetPinObj(1)->mfi_GetWireId();
    ASSERT_GE(wireId, 0);
    const QList<QPoint> pts = fbd()->mfpC_GetConnectObj(wireId)->mfp_GetPoints();
    ASSERT_GE(pts.size(), 2);
    click((pts[0] + pts[1]) / 2);
    view()->OnEditDelete();
    ASSERT_EQ(cmp->mfpC_GetPinObj(1)->mfi_GetWireId(), -1);
    EXPECT_EQ(std::tuple(cmp->mfps_GetInputA()->mi_SourceType, cmp->mfps_GetInputA()->mi_Value), std::tuple(0, 0));
    timerWire(delay, cmp, 1);
    EXPECT_EQ(cmp->mfps_GetInputA()->mi_Value, chosen);
}

// While the program runs: an unchanged dialog sends nothing; a refused write
// keeps the old operator and the old comment; a taken one changes both.
TEST_F(CompareBlock, OnlineChangeKeepsOldValuesWhenRefused)
{
    CZNTFuncCompare* cmp = placeCompare();
    ASSERT_TRUE(cmp);
    TestServices services({fbd(), fbd()->mfpC_GetPartnerDoc()});
    CompareAuditLink link;
    services.services.mp_OnlineLink = &link;
    theApp().mb_SimulationRunning = 1;

    openDialog(cmp, [&](QDialog* d) {
        type(d, "IDC_8025", "same");
        ok(d);
    });
    EXPECT_TRUE(link.sent.empty());
    EXPECT_EQ(cmp->mfC_GetComment(), "same");

    link.answer = -3;
    messages.clear();
    openDialog(cmp, [&](QDialog* d) {
        press(d, "IDC_1104");
        type(d, "IDC_8025", "refused");
        ok(d);
    });
    EXPECT_EQ(link.sent, std::vector<unsigned>{0});
    EXPECT_EQ(cmp->mfui_GetOperator(), 2u);
    EXPECT_EQ(cmp->mfC_GetComment(), "same");
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13144});

    link.answer = 0;
    openDialog(cmp, [&](QDialog* d) {
        press(d, "IDC_1108");
        type(d, "IDC_8025", "taken");
        ok(d);
    });
    theApp().mb_SimulationRunning = 0;
    EXPECT_EQ(cmp->mfui_GetOperator(), 4u);
    EXPECT_EQ(cmp->mfC_GetComment(), "taken");
}

} // namespace
