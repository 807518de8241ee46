// The first-series hour meter's dialog as a person opens it: the hours and
// minutes stand in the group "Установка времени", and its change-current-value
// button reads as its template has it.
#include "blocks/logic/rettimer.h"
#include "common/appstateguard.h"
#include "common/scripteddialogs.h"
#include "editor/editorshell.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using kal::testfakes::ScriptedDialogs;

class HourMeterDialog : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        guard = std::make_unique<AppStateGuard>();
        timer = static_cast<CZNTFuncRetTimer*>(placeFromPalette(20315, QPoint(300, 200)));
        ASSERT_TRUE(timer);
    }
    void TearDown() override { guard.reset(); }

    std::unique_ptr<AppStateGuard> guard;
    ScriptedDialogs dialogs;
    CZNTFuncRetTimer* timer = nullptr;
};

TEST_F(HourMeterDialog, FirstSeriesDialogShowsTheTimeSettingGroupAndItsOwnButtonCaption)
{
    fbd()->mf_SetTargetPLC(0);
    dialogs.next([](QDialog& d) {
        QGroupBox* group = nullptr;
        for (auto* g : d.findChildren<QGroupBox*>())
            if (g->title() == "Установка времени")
                group = g;
        ASSERT_TRUE(group);
        for (const char* edit : {"IDC_8010", "IDC_8080"})
            EXPECT_TRUE(group->findChild<QLineEdit*>(edit)) << edit;
        auto* change = d.findChild<QPushButton*>("IDC_1111");
        ASSERT_TRUE(change);
        EXPECT_EQ(change->text(), "Измененить текущие значения");
        d.reject();
    });
    doubleClick(timer);
    EXPECT_EQ(dialogs.opened, QStringList({"IDD_1300"}));
}

} // namespace
