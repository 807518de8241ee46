// The drive page's signal tabs as the user meets their warnings: the limit
// message and the refusal to take off the circuit's output terminal stand
// under their own caption "WARNING", not the application's name.
#include "wizardprogramtest.h"

#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizservices.h"
#include "wizard/ui/signalpages.h"
#include "wizard/ui/signaltabs.h"
#include "wizard/ui/timeswitchtab.h"
#include "wizard/ui/wizardsheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

// Builds a wizard sheet with one drive-signal page over a small design, works its tabs, and checks
// which message was raised and what state was left behind. The design's output has four drive
// slots, and the tabs count their selections against that limit through static members of
// CSignalTab, so a signal chosen on one tab uses up room on the others. The tests overrun the
// limit or try to clear the output's own terminal, then read the recorded message and confirm that
// the refused action changed nothing.
class SignalWarnings : public WizardProgramTest {
protected:
    // The order matters: the output and its chain must exist before a condition can give drive
    // slots, and the page is built on the finished design. A fatal assertion here keeps the test
    // body from running.
    void SetUp() override
    {
        WizardProgramTest::SetUp();
        kal::wizard::ClearWizardAborted();
        design.SetDocument(&fbd());
        output = design.FindItem('O', 1);
        ASSERT_TRUE(output);
        ASSERT_TRUE(design.SetOutputItem(output));
        ASSERT_TRUE(design.GetChain()->AddFunction(2004)); // a delay: one input
        design.AddCondition(0);                            // four drive slots
        ASSERT_EQ(design.GetNoOfDriveSlots(0), 4);
        sheet = std::make_unique<CZNTWizardSheet>(&fbd(), &design);
        page = new CDriveSignalPage(0);
        sheet->AddPage(page);
        sheet->show();
        ASSERT_TRUE(sheet->SetCurrentPage(0));
        QApplication::processEvents();
        ASSERT_EQ(CSignalTab::GetMaxSelect(), 4);
    }
    void TearDown() override
    {
        // The sheet was given pointers to the document and the design, so it goes before the base
        // class tears down; page must not be used afterwards.
        sheet.reset();
        WizardProgramTest::TearDown();
    }
    // Brings the tab of a type to the front by clicking its title.
    CSignalTab* ShowTab(int type)
    {
        QTabWidget* tabs = page->Tabs();
        for (int i = 0; i < page->TabCount(); ++i) {
            if (page->Tab(i)->TabType() != type)
                continue;
            kal::testfakes::ClickTab(tabs, i);
            QApplication::processEvents();
            return page->Tab(i);
        }
        // No tab has this type; callers assert on the result before using it.
        return nullptr;
    }
    void ClickRow(QListWidget* list, int row)
    {
        kal::testfakes::ClickCell(list, row);
        QApplication::processEvents();
    }

    kal::testfakes::ScriptedMessages messages;
    CWizBlockSet design;
    CWizBlockItem* output = nullptr;
    std::unique_ptr<CZNTWizardSheet> sheet;
    // Handed to the sheet by AddPage and not deleted here.
    CDriveSignalPage* page = nullptr;
};

TEST_F(SignalWarnings, FifthTerminalRefusedUnderWarningCaption)
{
    auto* tab = static_cast<CTerminalTab*>(ShowTab(CSignalTab::InputTerminals));
    ASSERT_TRUE(tab);
    QListWidget* list = tab->TerminalList();
    ASSERT_GE(list->count(), 4);
    // Rows 0 to 3 use up all four selections, and reaching the limit exactly raises no message.
    for (int row = 0; row < 4; ++row)
        ClickRow(list, row);
    ASSERT_EQ(CSignalTab::GetSelectCount(), 4);
    ASSERT_TRUE(messages.shown().empty());

    // The fifth signal, an output terminal on the next tab.
    tab = static_cast<CTerminalTab*>(ShowTab(CSignalTab::OutputTerminals));
    list = tab->TerminalList();
    ASSERT_GE(list->count(), 2);
    // Picks a row that is not the output's own terminal: if that stands in row 0, row 1 is
    // clicked, otherwise row 0. This is why the list needs two rows.
    int row = tab->RowOf(output->GetDeviceName()) == 0 ? 1 : 0;
    ClickRow(list, row);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().stringId, 24666u);
    EXPECT_EQ(messages.last().text, QString("Output can select 4"));
    EXPECT_EQ(messages.last().captionId, 24660u);
    EXPECT_FALSE(list->item(row)->isSelected());
    EXPECT_EQ(CSignalTab::GetSelectCount(), 4);
}

TEST_F(SignalWarnings, OutputTerminalKeptUnderWarningCaption)
{
    auto* tab = static_cast<CTerminalTab*>(ShowTab(CSignalTab::OutputTerminals));
    ASSERT_TRUE(tab);
    int row = tab->RowOf(output->GetDeviceName());
    ASSERT_GE(row, 0);
    QString iconBefore = output->GetIconName();
    tab->ClearTerminal(row);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().stringId, 24704u);
    EXPECT_EQ(messages.last().captionId, 24660u);
    EXPECT_EQ(design.GetOutputItem(), output);
    EXPECT_EQ(output->GetIconName(), iconBefore);
}

TEST_F(SignalWarnings, TimeSwitchOverLimitRefusedUnderWarningCaption)
{
    auto* tab = static_cast<CTimeSwitchTab*>(ShowTab(CSignalTab::TimeSwitch));
    ASSERT_TRUE(tab);
    ASSERT_TRUE(tab->CreateCheck()->isEnabled());
    // Another tab of the page fills the limit while this one is shown.
    while (CSignalTab::IncSelect()) {
    }
    // The loop raised only the shared counter, up to the point where IncSelect returns false. The
    // box was enabled beforehand, so the click meets the limit when it tries to create the switch.
    QTest::mouseClick(tab->CreateCheck(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().stringId, 24666u);
    EXPECT_EQ(messages.last().text, QString("Output can select 4"));
    EXPECT_EQ(messages.last().captionId, 24660u);
    EXPECT_FALSE(tab->CreateCheck()->isChecked());
    EXPECT_FALSE(tab->CreateCheck()->isEnabled());
    // The refusal leaves no time switch item behind, and the box ends up both cleared and
    // disabled.
    EXPECT_EQ(tab->Item(), nullptr);
}
