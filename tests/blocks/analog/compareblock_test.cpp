// The compare block's dialog: a value chosen in a list counts only on OK and
// comes back with its wire; an online change the controller refuses keeps
// the old operator and comment.
#include "blocks/logic/onlinechange.h"
#include "common/fbdwiring.h"
#include "common/userinput.h"
#include "placeddialogs.h"

#include "blocks/analog/analogdialog.h"
#include "blocks/analog/compare.h"
#include "blocks/logic/delay.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using kal::testfakes::Press;
using kal::testfakes::TypeOver;

class CompareBlock : public analogdialogs::BlockDialogShell {
protected:
    CZNTFuncCompare* placeCompare(QPoint at = {300, 200})
    {
        return dynamic_cast<CZNTFuncCompare*>(placeFromPalette(20309, at));
    }
    static void pickSecondEntry(QDialog* d, const char* name)
    {
        kal::testfakes::PressKey(d->findChild<QComboBox*>(QLatin1String(name)), Qt::Key_Down);
    }
    // A timer's output wired to an input as a loaded program has it.
    void timerWire(CZNTBlockItem* timer, CZNTBlockItem* to, int pin)
    {
        CZNTConnect* w = kal::testfakes::AddWire(*fbd(), timer, 1, to, pin);
        w->mfp_GetPoints() = {timer->mfC_GetPinPosition(1), to->mfC_GetPinPosition(pin)};
        to->mf_WireConnected(pin);
    }
};

// A stored value that names no entry of any list (a file from elsewhere)
// selects nothing in the source's list and survives a plain OK.
TEST_F(CompareBlock, AStoredValueNoListOffersSurvivesOk)
{
    CZNTFuncCompare* cmp = placeCompare({300, 260});
    auto* delay = addBlock<CZNTFuncDelay>({120, 180});
    ASSERT_TRUE(cmp && delay);
    timerWire(delay, cmp, 1);
    for (int stored : {999, -5}) {
        cmp->mfps_GetInputA()->mi_Value = stored;
        openDialog(cmp, [&](QDialog* d) {
            EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("IDC_1121"))->currentIndex(), -1) << stored;
            Press(*d, "IDOK");
        });
        EXPECT_EQ(cmp->mfps_GetInputA()->mi_Value, stored);
    }
}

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
        Press(*d, "IDOK");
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
    std::vector<unsigned> sent;
    link.onParameter = [&](CZNTBlockItem* b) { sent.push_back(static_cast<CZNTFuncCompare*>(b)->mfui_GetOperator()); };
    RunStateOf(shell).mf_SetSimulating(1);

    openDialog(cmp, [&](QDialog* d) {
        TypeOver(*d, 8025, "same");
        Press(*d, "IDOK");
    });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(cmp->mfC_GetComment(), "same");

    link.paramResult = -3;
    messages.clear();
    openDialog(cmp, [&](QDialog* d) {
        Press(*d, "IDC_1104");
        TypeOver(*d, 8025, "refused");
        Press(*d, "IDOK");
    });
    EXPECT_EQ(sent, std::vector<unsigned>{0});
    EXPECT_EQ(cmp->mfui_GetOperator(), 2u);
    EXPECT_EQ(cmp->mfC_GetComment(), "same");
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13144});

    link.paramResult = 0;
    openDialog(cmp, [&](QDialog* d) {
        Press(*d, "IDC_1108");
        TypeOver(*d, 8025, "taken");
        Press(*d, "IDOK");
    });
    RunStateOf(shell).mf_SetSimulating(0);
    EXPECT_EQ(cmp->mfui_GetOperator(), 4u);
    EXPECT_EQ(cmp->mfC_GetComment(), "taken");
}

} // namespace
