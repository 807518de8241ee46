// Controller types 0..9 and the radios of the controller-type dialog.
#include "app/controllertype.h"
#include "app/controllertypedlg.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRadioButton>

using namespace kal::app;

namespace {

// Each row is checked both ways, choice to type and type to choice. In the second series the rows
// follow 3 + 3 * base + expansion: type 7 is 3 + 3 * 1 + 1.
TEST(ControllerType, EveryTypeHasItsRadios)
{
    struct Row { int type, series, firstBase, secondBase, expansion; };
    const Row rows[] = {{0, 0, 0, -1, -1}, {1, 0, 1, -1, -1}, {2, 0, 2, -1, -1}, {3, 1, -1, 0, 0},
                        {4, 1, -1, 0, 1}, {5, 1, -1, 0, 2}, {6, 1, -1, 1, 0}, {7, 1, -1, 1, 1},
                        {8, 1, -1, 1, 2}, {9, 1, -1, 2, 0}};
    for (const Row& r : rows) {
        const ZNTControllerChoice c{r.series, r.firstBase, r.secondBase, r.expansion};
        EXPECT_EQ(mfi_ControllerTypeOf(c), r.type);
        EXPECT_EQ(mfs_ChoiceOfType(r.type), c) << r.type;
    }
    // A 6/4 base of the second series is type 9 whatever the expansion says.
    EXPECT_EQ(mfi_ControllerTypeOf({1, -1, 2, 2}), 9);
    // A second-series base without an expansion (-1) has no type, and neither has a choice without
    // a series, even with the other groups filled in.
    EXPECT_EQ(mfi_ControllerTypeOf({1, -1, 1, -1}), -1);
    EXPECT_EQ(mfi_ControllerTypeOf({-1, 0, 0, 0}), -1);
}

class Dialog : public ::testing::Test {
protected:
    // One test stores this setting, so it is removed before each test; a leftover 2 would
    // preselect another radio in the first series.
    void SetUp() override { kal::platform::SettingsStore().Remove("SecondLastOrlanControllerType"); }
    bool checked(int id) const { return dlg.findChild<QRadioButton*>(QStringLiteral("IDC_%1").arg(id))->isChecked(); }
    QRadioButton* radio(int id) const { return dlg.findChild<QRadioButton*>(QStringLiteral("IDC_%1").arg(id)); }
    QGroupBox* box(int id) const { return dlg.findChild<QGroupBox*>(QStringLiteral("IDC_%1").arg(id)); }
    CZNTControllerTypeDlg dlg;
};

TEST_F(Dialog, StartTypeSevenShowsTheSecondSeriesAndTheFirstSeriesKeepsItsDefault)
{
    dlg.mf_SetControllerType(7);
    dlg.OnInitDialog();
    EXPECT_TRUE(checked(1001));
    EXPECT_TRUE(checked(1007));
    EXPECT_TRUE(checked(1004));
    // The dialog is never shown here, so isVisible() would be false for both boxes; isHidden()
    // tells which one was hidden explicitly.
    EXPECT_TRUE(box(1108)->isHidden());
    EXPECT_FALSE(box(1110)->isHidden());
    radio(1000)->click();
    EXPECT_FALSE(box(1108)->isHidden());
    EXPECT_TRUE(checked(1002)); // 4/2: nothing stored for the other series
}

TEST_F(Dialog, TheStoredSecondLastTypeWaitsInTheOtherSeries)
{
    // Type 2 is first series, base 2, radio 1010. It comes into view only when the click below
    // switches the series away from type 5.
    kal::platform::SettingsStore().WriteInt("SecondLastOrlanControllerType", 2);
    dlg.mf_SetControllerType(5);
    dlg.OnInitDialog();
    EXPECT_TRUE(checked(1005));
    radio(1000)->click();
    EXPECT_TRUE(checked(1010));
    dlg.accept();
    EXPECT_EQ(mfi_ControllerTypeOf(dlg.mfs_Choice()), 2);
}

TEST_F(Dialog, TypeNineDisablesTheExpansionUntilAnotherBaseIsChosen)
{
    dlg.mf_SetControllerType(9);
    dlg.OnInitDialog();
    EXPECT_TRUE(checked(8585));
    EXPECT_TRUE(checked(1009));
    // Type 9 means expansion 0, so radio 1009 stays checked while its group is disabled, and is
    // still checked once another base enables the group.
    EXPECT_FALSE(box(8454)->isEnabled());
    EXPECT_FALSE(radio(1004)->isEnabled());
    radio(1006)->click();
    EXPECT_TRUE(box(8454)->isEnabled());
    EXPECT_TRUE(radio(1005)->isEnabled());
    EXPECT_TRUE(checked(1009));
}

TEST_F(Dialog, OkWithTheSecondSeriesEightSixAndFourOutputsGivesTypeFive)
{
    dlg.mf_SetControllerType(0);
    dlg.OnInitDialog();
    // Series 1, base 0 and expansion 2 give 3 + 3 * 0 + 2 = 5.
    radio(1001)->click();
    radio(1006)->click();
    radio(1005)->click();
    dlg.accept();
    EXPECT_EQ(dlg.mi_Series, 1);
    EXPECT_EQ(dlg.mi_SecondBase, 0);
    EXPECT_EQ(dlg.mi_Expansion, 2);
    EXPECT_EQ(mfi_ControllerTypeOf(dlg.mfs_Choice()), 5);
}

} // namespace
