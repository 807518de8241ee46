// The flicker timer's current-values dialog as a person opens it from the
// parameter dialog while a program runs: the count group follows the
// block's option, and for continuous flicker the whole group is greyed.
#include "blocks/logic/flicker.h"
#include "common/appstateguard.h"
#include "common/scripteddialogs.h"
#include "common/testservices.h"
#include "editor/editorshell.h"
#include "logicfakes.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using kal::testfakes::ClickControl;
using kal::testfakes::ScriptedDialogs;

// Looks the child up by object name, so id 8246 becomes "IDC_8246"; an id the dialog lacks gives
// null, which the scripts below dereference unless they assert first.
QWidget* flkcv_Control(QDialog& d, int id) { return d.findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id)); }

// Titles come in the order findChildren meets the boxes, and the tests index by it: position 2 is
// the count group.
QStringList flkcv_GroupTitles(QDialog& d)
{
    QStringList titles;
    for (auto* g : d.findChildren<QGroupBox*>())
        titles << g->title();
    return titles;
}

class FlickerCurValDialog : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        guard = std::make_unique<AppStateGuard>();
        services = std::make_unique<TestServices>(std::initializer_list<CZNTDoc*>{fbd()});
        services->services.mp_OnlineLink = &link;
        flicker = static_cast<CZNTFuncFlicker*>(placeFromPalette(20308, QPoint(300, 200)));
        ASSERT_TRUE(flicker);
    }
    void TearDown() override
    {
        // Dropped here and not left to the destructor: link is declared after services, so it
        // would be destroyed first while services still pointed at it.
        services.reset();
        guard.reset();
    }
    // Opens the current-values dialog through the parameter dialog's button
    // while simulating, on a block with option `mode`.
    void openCurVal(unsigned mode, std::function<void(QDialog&)> script)
    {
        RunStateOf(shell).mf_SetSimulating(1);
        flicker->mf_SetParams({{1, 1, mode, 9, 2}, {}});
        // Both scripts must be queued before the double click. The first answers the parameter
        // dialog and presses 1105, which brings up the current-values dialog for the second; then
        // the parameter dialog is rejected too.
        dialogs.next([](QDialog& d) {
            ClickControl(d, 1105);
            d.reject();
        });
        dialogs.next(std::move(script));
        doubleClick(flicker);
    }

    std::unique_ptr<AppStateGuard> guard;
    std::unique_ptr<TestServices> services;
    FakeLink link;
    ScriptedDialogs dialogs;
    CZNTFuncFlicker* flicker = nullptr;
};

TEST_F(FlickerCurValDialog, CountGroupFollowsTheOptionAndIsGreyedForContinuousFlicker)
{
    openCurVal(1, [](QDialog& d) {
        EXPECT_EQ(flkcv_GroupTitles(d), QStringList({"Текущее время включения", "Текущее время выключеня", "CycleCount"}));
        EXPECT_FALSE(flkcv_Control(d, 8246)->isVisible());
        d.reject();
    });
    openCurVal(2, [](QDialog& d) {
        // value(2) yields an empty string when there are fewer than three groups, so a lost group
        // fails the comparison and doesn't index out of range.
        EXPECT_EQ(flkcv_GroupTitles(d).value(2), "TimeCount");
        EXPECT_TRUE(flkcv_Control(d, 8246)->isVisible());
        d.reject();
    });
    openCurVal(0, [](QDialog& d) {
        const auto groups = d.findChildren<QGroupBox*>();
        ASSERT_EQ(groups.size(), 3);
        EXPECT_FALSE(groups[2]->isEnabled());
        for (int id : {1078, 1084, 8246, 1103}) {
            ASSERT_TRUE(flkcv_Control(d, id)) << id;
            EXPECT_FALSE(flkcv_Control(d, id)->isEnabled()) << id;
        }
        // Proves that the greying stops at the count group and doesn't cover the whole dialog.
        EXPECT_TRUE(flkcv_Control(d, 1107)->isEnabled());
        d.reject();
    });
    // Each of the three openings adds two entries, parameter dialog first, current values second.
    EXPECT_EQ(dialogs.opened, QStringList({"IDD_1423", "IDD_524", "IDD_1423", "IDD_524", "IDD_1423", "IDD_524"}));
}

} // namespace
