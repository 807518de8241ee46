// The Set Rule dialog and the rules list, offscreen, driven by clicks: rules
// made by clicking the picture, the compiler's questions, duplicates and
// conflicts, and the rows of the rules list.
#include "wizardnewprogram.h"

#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"

#include "blocks/analog/register.h"
#include "blocks/analog/compare.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/logicclasses.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "platform/strings.h"
#include "wizard/model/blockset.h"
#include "wizard/model/circuitmap.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/model/wizsig.h"
#include "synthesis/rule.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/itemdialogs.h"
#include "wizard/ui/ruleediting.h"
#include "wizard/ui/rulesetdlg.h"
#include "wizard/ui/rulewindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <string>
#include <tuple>
#include <vector>

namespace {

using kal::testfakes::AddWire;
using kal::testfakes::NewBlock;
using kal::testfakes::PinOfType;

class RuleDialogs : public WizardNewProgramTest {
protected:
    // I01 and I02 on a Boolean block in front of O01, through `between`.
    void design(CZNTBlockItem* between = nullptr)
    {
        auto* logic = NewBlock<CZNTFuncBool>(fbd(), {200, 100}); // as the editor numbers blocks
        const unsigned number = logic->mfui_GetDeviceNo();
        AddWire(fbd(), in(1), 0, logic, 0);
        AddWire(fbd(), in(2), 0, logic, 1);
        CZNTBlockItem* last = logic;
        if (between) {
            AddWire(fbd(), logic, PinOfType(logic, PIN_BIT_OUT), between, 0);
            last = between;
        }
        AddWire(fbd(), last, PinOfType(last, PIN_BIT_OUT), fbd().mfpC_GetBlockItem(11001), 0);
        set.SetDocument(&fbd());
        ASSERT_TRUE(set.SetOutputItem(set.FindItem('O', 1)));
        item = dynamic_cast<CWizBool*>(set.FindItem('B', unsigned(number)));
        ASSERT_NE(item, nullptr);
    }
    std::unique_ptr<CRuleSetDlg> open()
    {
        auto dialog = std::make_unique<CRuleSetDlg>(&set, item, nullptr);
        EXPECT_TRUE(dialog->Prepare());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << "the rules list opens with it";
        return dialog;
    }
    static void click(CRuleSetDlg& dialog, CWizCircuitNode* node)
    {
        ASSERT_NE(node, nullptr);
        const DocRect icon = node->GetItem()->GetItemRect(node->GetRect());
        QTest::mouseClick(dialog.RuleTab(), Qt::LeftButton, {}, QPoint(icon.left + 5, icon.top + 5));
    }
    static CRule* rule(int target, std::vector<std::pair<int, int>> conditions)
    {
        auto* r = new CRule;
        r->SetTargetState(target);
        for (auto [input, state] : conditions)
            r->SetNewAssoc(input, state);
        return r;
    }

    kal::testfakes::ScriptedMessages messages;
    CWizBlockSet set;
    CWizBool* item = nullptr;
};

TEST_F(RuleDialogs, ClickedRulesAndAnsweredQuestionsGiveTheExpression)
{
    design();
    auto dialog = open();
    EXPECT_EQ(dialog->GetInputMode(0), CRuleSetDlg::Level);
    EXPECT_FALSE(dialog->OkButton()->isEnabled()) << "no rule yet";

    // I01 alone ON -> ON, then I02 alone ON -> ON.
    click(*dialog, dialog->PicturedNode(0));
    click(*dialog, dialog->ItemNode());
    EXPECT_EQ(dialog->Map().GetNodeState(dialog->PicturedNode(0)), CRule::StyleOn);
    QTest::mouseClick(dialog->RuleTab()->SetRuleButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->RuleTab()->Rules().GetCount(), 1);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    QTest::mouseClick(dialog->RuleTab()->SetRuleButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->RuleTab()->Rules().GetCount(), 1) << "the same pattern again is not added";
    click(*dialog, dialog->PicturedNode(0));
    click(*dialog, dialog->PicturedNode(1));
    QTest::mouseClick(dialog->RuleTab()->SetRuleButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->RuleTab()->Rules().GetCount(), 2);

    // OK asks about both ON; the rows are frozen meanwhile.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(dialog->RuleTab()->YesButton()->isVisible());
    EXPECT_FALSE(dialog->RuleTab()->SetRuleButton()->isVisible());
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_EQ(dialog->Map().GetNodeState(dialog->PicturedNode(0)), CRule::StyleOn);
    EXPECT_EQ(dialog->Map().GetNodeState(dialog->PicturedNode(1)), CRule::StyleOn);
    for (CRuleView* row : dialog->RuleWindow()->Rows()) {
        EXPECT_FALSE(row->ModifyButton()->isEnabled());
        EXPECT_FALSE(row->DeleteButton()->isEnabled());
    }
    QTest::mouseClick(dialog->RuleTab()->NoButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(item->GetLogicalExp(), QByteArray("4=!0*1+0*!1")) << "No made both ON an OFF rule";
    ASSERT_EQ(item->GetPendingRules().size(), 3);
    int offRules = 0;
    for (const CRule* r : item->GetPendingRules())
        offRules += r->GetTargetState() == CRule::Off ? 1 : 0;
    EXPECT_EQ(offRules, 1);
    EXPECT_EQ(set.FindConnected(item, 0), set.FindItem('I', 1)) << "level inputs get no pulse";
}

// Both inputs judged by their changes: the compiler asks twice, and the
// design's item gets pulse items that turn OFF->ON edges into pulses.
TEST_F(RuleDialogs, EdgeRulesGivePulseItems)
{
    design();
    auto dialog = open();
    dialog->Tabs()->setCurrentIndex(1);
    QTest::mouseClick(dialog->PatternTab()->Edge(0), Qt::LeftButton);
    QTest::mouseClick(dialog->PatternTab()->Edge(1), Qt::LeftButton);
    ASSERT_EQ(dialog->GetInputMode(1), CRuleSetDlg::Edge);
    EXPECT_TRUE(messages.shown().empty());
    dialog->Tabs()->setCurrentIndex(0);
    click(*dialog, dialog->PicturedNode(0));
    EXPECT_EQ(dialog->Map().GetNodeState(dialog->PicturedNode(0)), CRule::StyleOffToOn);
    click(*dialog, dialog->ItemNode());
    QTest::mouseClick(dialog->RuleTab()->SetRuleButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->RuleTab()->YesButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog->isVisible()) << "a second question";
    QTest::mouseClick(dialog->RuleTab()->YesButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(item->GetLogicalExp(), QByteArray("4=1+0"));
    // The item keeps the rules as the user made them, edges included.
    ASSERT_EQ(item->GetPendingRules().size(), 3);
    for (const CRule* rule : item->GetPendingRules()) {
        int edges = 0;
        for (int i = 0; i < rule->GetAssocCount(); ++i)
            edges += rule->GetAssoc(i)->GetState() == CRule::OffToOn;
        EXPECT_GT(edges, 0);
    }
    for (int pin : {0, 1}) {
        auto* pulse = dynamic_cast<CWizSwitch*>(set.FindConnected(item, pin));
        ASSERT_NE(pulse, nullptr) << pin;
        EXPECT_EQ(pulse->GetSwitchOption(), 1u) << "OFF->ON";
        EXPECT_EQ(set.FindConnected(pulse, 0), set.FindItem('I', unsigned(pin + 1)));
        EXPECT_EQ(pulse->GetOperationFlag(), 2);
    }
}

TEST_F(RuleDialogs, EditParamOpensTheDialogAndSetByLogicAsksForTheExpression)
{
    design();
    CRuleEditingUi rules;
    struct Expressions : kal::wizard::CWizItemDialogs {
        bool mfb_EditItem(CWizBlockItem*, CWizCircuitMap*, QWidget*, WizItemDialogResult& r) override
        {
            r.expression = "4=0&1";
            return true;
        }
    } expressions;
    TestServices withDialogs({program.mp_Fbd.get(), program.mp_Hmi.get()});
    withDialogs.services.mp_RuleEditing = &rules;
    withDialogs.services.mp_ItemDialogs = &expressions;
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<CRuleSetDlg*>(w); dialog && dialog->isVisible())
                QTest::mouseClick(dialog->RuleTab()->SetByLogicButton(), Qt::LeftButton);
        }
    });
    item->EditParam(set.GetCircuitMap(), nullptr);
    EXPECT_EQ(item->GetLogicalExp(), QByteArray("4=0&1"));
}

TEST_F(RuleDialogs, RowsScrollMoveUpAndTheLastRemovedDisablesOk)
{
    design();
    auto dialog = open();
    CRuleWindow* window = dialog->RuleWindow();
    QTest::mouseClick(dialog->RuleTab()->SetRuleButton(), Qt::LeftButton); // all OFF -> OFF
    ASSERT_TRUE(dialog->OkButton()->isEnabled());
    for (int n = 1; n < 3; ++n)
        ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, n % 2}, {1, n / 2}})));
    EXPECT_FALSE(window->ScrollBar()->isVisible());
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(0, {{0, 1}, {1, 1}})));
    EXPECT_TRUE(window->ScrollBar()->isVisible());
    EXPECT_EQ(window->ScrollBar()->minimum(), 0);
    EXPECT_EQ(window->ScrollBar()->maximum(), 1);
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(0, {{0, 0}})));

    std::vector<int> tops, keys;
    for (CRuleView* row : window->Rows()) {
        tops.push_back(row->y());
        keys.push_back(row->GetKey());
    }
    QTest::mouseClick(window->Rows().front()->DeleteButton(), Qt::LeftButton);
    QTRY_COMPARE(int(window->Rows().size()), 4);
    const int step = window->Rows().front()->height() + 5;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(window->Rows()[i]->y(), tops[i + 1] - step);
        EXPECT_EQ(window->Rows()[i]->GetKey(), keys[i + 1]) << "keys do not move up";
    }
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    while (!window->Rows().empty()) {
        const int before = int(window->Rows().size());
        QTest::mouseClick(window->Rows().front()->DeleteButton(), Qt::LeftButton);
        QTRY_COMPARE(int(window->Rows().size()), before - 1);
    }
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
}

TEST_F(RuleDialogs, ModifyingIntoADuplicateAsksBeforeDeletingTheOther)
{
    design();
    auto dialog = open();
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 1}, {1, 0}})));
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(0, {{0, 0}, {1, 0}})));
    CRuleWindow* window = dialog->RuleWindow();
    CRuleView* second = window->FindRow(1);
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second->ModifyButton(), Qt::LeftButton);
    EXPECT_FALSE(window->FindRow(0)->isEnabled());
    EXPECT_FALSE(dialog->Tabs()->isEnabled() || dialog->OkButton()->isEnabled())
        << "the dialog waits while a rule is modified";
    EXPECT_TRUE(second->isEnabled() && second->ModifyButton()->isEnabled());
    QTest::mouseClick(second, Qt::LeftButton, {}, second->SlotRect(0).center()); // OFF -> ON: now equal
    EXPECT_EQ(second->GetInputStyle(0), CRule::StyleOn);

    messages.answer(kal::platform::IdCancel);
    QTest::mouseClick(second->ModifyButton(), Qt::LeftButton);
    EXPECT_EQ(messages.ids(), QList<unsigned>{24668});
    EXPECT_TRUE(second->ModifyButton()->isChecked()) << "Cancel keeps the rule under modification";
    EXPECT_EQ(dialog->RuleTab()->Rules().GetCount(), 2);

    messages.answer(kal::platform::IdOk);
    QTest::mouseClick(second->ModifyButton(), Qt::LeftButton);
    EXPECT_FALSE(second->ModifyButton()->isChecked());
    EXPECT_EQ(dialog->RuleTab()->Rules().GetCount(), 1);
    EXPECT_EQ(window->FindRow(0), nullptr) << "OK deleted the other rule and its row";
    EXPECT_TRUE(dialog->Tabs()->isEnabled() && dialog->OkButton()->isEnabled());
}

// A row deleted while the list is scrolled to its end: the bar's position
// shrinks with the range, and the rows follow it, the row at the new position
// standing 5 below the top with nothing blank under the last one.
TEST_F(RuleDialogs, RowsFollowTheScrollBarWhenARowGoesAtTheEnd)
{
    design();
    auto dialog = open();
    CRuleWindow* window = dialog->RuleWindow();
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, n % 2}, {1, n / 2}})));
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(0, {{0, 0}})));
    QScrollBar* bar = window->ScrollBar();
    QTest::keyClick(bar, Qt::Key_End);
    ASSERT_EQ(bar->value(), 2);
    ASSERT_EQ(window->Rows()[2]->y(), 5);
    QTest::mouseClick(window->Rows().back()->DeleteButton(), Qt::LeftButton);
    QTRY_COMPARE(int(window->Rows().size()), 4);
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(window->Rows()[1]->y(), 5);
    EXPECT_EQ(window->Rows()[3]->y(), window->Rows()[1]->y() + 2 * (window->Rows()[1]->height() + 5));
}

// A row's picture stands in a frame of its own, from x 32 of the row, and
// clicks on the picture still reach the row.
TEST_F(RuleDialogs, ARowsPictureStandsInItsFrame)
{
    design();
    auto dialog = open();
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 1}, {1, 0}})));
    CRuleView* row = dialog->RuleWindow()->Rows().front();
    const auto* frame = row->findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr) << "no frame around the picture";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->x(), CWizDialogUnits(row).X(32));
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(frame->geometry().contains(row->SlotRect(slot))) << "slot " << slot;
    EXPECT_TRUE(frame->geometry().contains(row->ArrowRect()));
    EXPECT_TRUE(frame->geometry().contains(row->OutputRect()));
    EXPECT_FALSE(frame->geometry().intersects(row->ModifyButton()->geometry()));

    // Through the window system, as the user clicks: the frame lies over the picture.
    CRuleWindow* window = dialog->RuleWindow();
    QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, row->mapTo(window, row->OutputRect().center()));
    EXPECT_EQ(row->GetTargetStyle(), CRule::StyleOff) << "a click on the framed picture reaches the row";
    QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
}

// A row's ground is the halftone of cyan on light grey, cyan where the
// halftone's first pixel stands.
TEST_F(RuleDialogs, ARowsGroundIsCyanHalftoneOnGrey)
{
    design();
    auto dialog = open();
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 1}})));
    const QImage ground = dialog->RuleWindow()->Rows().front()->grab().toImage();
    const QRgb cyan = qRgb(0, 255, 255), grey = qRgb(192, 192, 192);
    for (const auto& [x, y, colour] : std::vector<std::tuple<int, int, QRgb>>{
             {0, 0, cyan}, {1, 0, grey}, {0, 1, grey}, {1, 1, cyan}, {2, 0, cyan}, {7, 2, grey}})
        EXPECT_EQ(ground.pixel(x, y) & 0xFFFFFF, colour & 0xFFFFFF) << x << "," << y;
}

// The arrow's 32 x 32 picture stands centred in the arrow area, also where
// the dialog font makes that area an even number of pixels wide or high. Its
// shaft (navy from (3, 12) of the picture) tells where the picture stands.
TEST_F(RuleDialogs, TheArrowStandsCentredInItsArea)
{
    design();
    auto dialog = open();
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 1}})));
    CRuleWindow* window = dialog->RuleWindow();
    CRuleView* row = window->Rows().front();
    bool evenMet = false;
    for (int pixels = 9; pixels <= 20; ++pixels) {
        QFont font = window->font();
        font.setPixelSize(pixels);
        window->setFont(font);
        const QRect area = row->ArrowRect();
        if (!row->rect().contains(area))
            continue; // the row keeps the size it was made with
        evenMet = evenMet || area.width() % 2 == 0 || area.height() % 2 == 0;
        const QImage image = row->grab().toImage();
        QPoint shaft(-1, -1);
        for (int x = area.left(); x <= area.right() && shaft.x() < 0; ++x)
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QRgb c = image.pixel(x, y);
                if (qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) > 100) {
                    shaft = QPoint(x, y);
                    break;
                }
            }
        ASSERT_GE(shaft.x(), 0) << "no arrow at " << pixels << " px";
        const QPoint corner = shaft - QPoint(3, 12);
        const QPoint centred = area.topLeft() + QPoint((area.width() - 32) / 2, (area.height() - 32) / 2);
        EXPECT_EQ(corner.x(), centred.x()) << pixels << " px font, area " << area.width() << " x " << area.height();
        EXPECT_EQ(corner.y(), centred.y()) << pixels << " px font, area " << area.width() << " x " << area.height();
    }
    EXPECT_TRUE(evenMet) << "no font gave an even area";
}

// While a row modifies its rule the Set Rule dialog takes no input: Escape
// and its close box leave it open, and the rules list stays with it.
TEST_F(RuleDialogs, WhileARowModifiesEscapeClosesNeitherWindow)
{
    design();
    auto dialog = open();
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 1}, {1, 0}})));
    CRuleWindow* window = dialog->RuleWindow();
    CRuleView* row = window->Rows().front();
    QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
    ASSERT_TRUE(row->IsModifying());

    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << "Escape closed the dialog while a rule was modified";
    EXPECT_FALSE(dialog->close()) << "the close box closed it";
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Escape hid the rules list";
    EXPECT_TRUE(row->IsModifying());

    QTest::mouseClick(row->ModifyButton(), Qt::LeftButton);
    ASSERT_FALSE(row->IsModifying());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "the list comes and goes only with the dialog";
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << "Escape cancels again once the rule is released";
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
}

// The dialog runs modal; clicks reach the rules list through the window
// system, which drops them on windows a modal dialog blocks.
TEST_F(RuleDialogs, RulesListTakesClicksWhileTheDialogRunsModal)
{
    design();
    CRuleSetDlg dialog(&set, item, nullptr);
    bool modal = false;
    int rowsLeft = -1;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << "the rules list opens with it";
        modal = QApplication::activeModalWidget() == &dialog;
        CRuleWindow* window = dialog.RuleWindow();
        if (dialog.RuleTab()->AddRule(rule(1, {{0, 1}})) && window->isVisible()) {
            QPushButton* remove = window->Rows().front()->DeleteButton();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, remove->mapTo(window, remove->rect().center()));
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            rowsLeft = int(window->Rows().size());
        }
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(modal);
    EXPECT_EQ(rowsLeft, 0) << "Delete in the rules list removed the rule";
    EXPECT_TRUE(dialog.RuleTab()->Rules().IsEmpty());
}

TEST_F(RuleDialogs, SwitchingToEdgesAsksForEveryConflictingRule)
{
    design();
    auto dialog = open();
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 1}, {1, 0}})));
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(0, {{0, 1}, {1, 1}})));
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(0, {{0, 0}, {1, 1}})));
    dialog->Tabs()->setCurrentIndex(1);
    CInputPatternTab* tab = dialog->PatternTab();
    EXPECT_TRUE(tab->Level(0)->isChecked());
    EXPECT_FALSE(tab->Level(2)->isEnabled()) << "input 2 has no source";

    messages.answer(kal::platform::IdOk);
    messages.answer(kal::platform::IdCancel);
    QTest::mouseClick(tab->Edge(0), Qt::LeftButton);
    EXPECT_EQ(messages.ids(), (QList<unsigned>{24669, 24669}));
    EXPECT_TRUE(tab->Level(0)->isChecked()) << "Cancel keeps the mode";
    EXPECT_EQ(dialog->GetInputMode(0), CRuleSetDlg::Level);
    EXPECT_EQ(dialog->RuleTab()->Rules().GetCount(), 2) << "the first conflicting rule was deleted on OK";

    messages.clear();
    messages.answer(kal::platform::IdOk);
    QTest::mouseClick(tab->Edge(0), Qt::LeftButton);
    EXPECT_EQ(messages.ids(), QList<unsigned>{24669});
    EXPECT_EQ(dialog->GetInputMode(0), CRuleSetDlg::Edge);
    EXPECT_EQ(dialog->RuleTab()->Rules().GetCount(), 1);
    EXPECT_TRUE(dialog->PicturedNode(0)->GetItem()->IsSignal()) << "pictured behind its new pulse";
}

// While a question is open the compiler reads the rules of the dialog, so
// the input-pattern tab, whose mode changes delete conflicting rules, must be
// out of reach, by the keyboard too.
TEST_F(RuleDialogs, AnOpenQuestionKeepsTheSignalSettingTabOutOfReach)
{
    design();
    auto dialog = open();
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 1}, {1, 0}})));
    ASSERT_TRUE(dialog->RuleTab()->AddRule(rule(1, {{0, 0}, {1, 1}})));
    dialog->EnableOk(true);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QPushButton* yes = dialog->RuleTab()->YesButton();
    ASSERT_TRUE(yes->isVisible()) << "both ON is asked";
    yes->setFocus();
    QTest::keyClick(yes, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(dialog->Tabs()->currentIndex(), 0);
    ASSERT_FALSE(dialog->PatternTab()->Edge(0)->isEnabled());
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(item->GetLogicalExp(), QByteArray("4=1+0"));
}

// The dialog's frame can be dragged larger: OK keeps to the bottom edge and
// Cancel to the bottom right corner, by what the dialog exceeds its template.
TEST_F(RuleDialogs, OkAndCancelFollowTheDialogsEdgesWhenItIsResized)
{
    design();
    auto dialog = open();
    const CWizDialogUnits du(dialog.get());
    dialog->resize(du.Size(251, 266) + QSize(40, 30));
    QApplication::processEvents();
    EXPECT_EQ(dialog->OkButton()->pos(), QPoint(du.X(7), du.Y(245) + 30));
    EXPECT_EQ(dialog->findChild<QPushButton*>("IDCANCEL")->pos(), QPoint(du.X(194) + 40, du.Y(245) + 30));
}

// Each tab's line of text stretches with the tab, whose page the tab control
// makes larger than its template, and "Set by Logic" keeps its place from the
// page's bottom right corner; the longer line shows whole, and so do the
// radio buttons' texts in the font this system has.
TEST_F(RuleDialogs, TheTabsTextsStretchWithTheTabAndShowWhole)
{
    design();
    auto dialog = open();
    const CWizDialogUnits du(dialog.get());
    for (int tab : {1, 0}) {
        SCOPED_TRACE(tab);
        dialog->Tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        QWidget* page = dialog->Tabs()->widget(tab);
        ASSERT_GT(page->width(), du.X(215));
        auto* text = page->findChild<QLabel*>("IDC_53258");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->width(), du.X(201) + page->width() - du.X(215));
        EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
    }
    const QWidget* page = dialog->RuleTab();
    EXPECT_EQ(dialog->RuleTab()->SetByLogicButton()->pos(),
              QPoint(du.X(145), du.Y(174)) + QPoint(page->width() - du.X(215), page->height() - du.Y(195)));
    for (int i = 0; i < 4; ++i) {
        for (QRadioButton* radio : {dialog->PatternTab()->Level(i), dialog->PatternTab()->Edge(i)}) {
            EXPECT_GE(radio->width(), radio->sizeHint().width()) << i << " " << radio->text().toStdString();
            EXPECT_EQ(radio->pos(), du.Rect(60, 0, 1, 1).topLeft() + QPoint(0, radio->y()));
        }
    }
}

TEST_F(RuleDialogs, ContinuousOnStaysLevelInFrontOfAnAlternate)
{
    auto* alt = NewBlock<CZNTFuncAlt>(fbd(), {300, 100});
    design(alt);
    // I01 gives way to the special relay "CONTINUOUS ON" on input 0.
    CWizBlockItem* always = set.FindSpecialSig(1);
    if (!always) {
        auto* sig = new CWizSig;
        sig->SetIdMap(&set);
        sig->SetSpecialSig(1, &fbd());
        set.AddItem(sig);
        always = sig;
    }
    set.GetCircuitMap()->InsertItem(always);
    ASSERT_TRUE(always->Connect(0, item, 0));
    auto dialog = open();
    EXPECT_EQ(dialog->GetInputMode(0), CRuleSetDlg::Level);
    EXPECT_EQ(dialog->GetInputMode(1), CRuleSetDlg::Edge) << "the alternate counts changes of I02";
}

} // namespace

namespace {

TEST_F(RuleDialogs, SetByLogicOpensTheBooleanDialogOverTheDesignsItems)
{
    design();
    CWizItemDialogsUi itemDialogs;
    kal::testfakes::ScriptedDialogs dialogs;
    WizItemDialogResult result;
    // The expression in letters, the inputs named after the items wired to the pins.
    item->SetLogicalExp("4=0*!1");
    dialogs.next([](QDialog& d) {
        auto& dialog = static_cast<CZNTFuncBoolDlg&>(d);
        EXPECT_EQ(dialog.mfC_GetTempFormula(), QByteArray("Z=A*!B"));
        EXPECT_EQ(dialog.mfC_GetFormula().remove(QLatin1Char(' ')), QStringLiteral("B01=I01*!I02"));
        EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("IDC_1075"))->text(), kal::platform::LoadString(32834))
            << "the wizard opens the dialog in operator style 1";
        dialog.mf_Insert('+');
        dialog.mf_Insert('A');
        dialog.accept();
    });
    ASSERT_TRUE(itemDialogs.mfb_EditItem(item, set.GetCircuitMap(), nullptr, result));
    EXPECT_EQ(result.expression, QByteArray("4=0*!1+0"));

    // Cancel leaves the item as it was; an expression too long for the formula starts from "Z=".
    item->SetLogicalExp("4=" + QByteArray(254, '0'));
    dialogs.next([](QDialog& d) { EXPECT_EQ(static_cast<CZNTFuncBoolDlg&>(d).mfC_GetTempFormula(), QByteArray("Z=")); });
    EXPECT_FALSE(itemDialogs.mfb_EditItem(item, set.GetCircuitMap(), nullptr, result));

    // An expression over an input that has lost its wire starts over too.
    item->SetLogicalExp("4=0*!1");
    ASSERT_TRUE(item->GetPinObj(1) && item->GetPinObj(1)->Disconnect());
    dialogs.next([](QDialog& d) { EXPECT_EQ(static_cast<CZNTFuncBoolDlg&>(d).mfC_GetTempFormula(), QByteArray("Z=")); });
    EXPECT_FALSE(itemDialogs.mfb_EditItem(item, set.GetCircuitMap(), nullptr, result));

    // Without a wired input the dialog does not open.
    for (int pin = 0; pin < 4; ++pin)
        if (CWizPin* p = item->GetPinObj(pin))
            p->Disconnect();
    messages.clear();
    EXPECT_FALSE(itemDialogs.mfb_EditItem(item, set.GetCircuitMap(), nullptr, result));
    EXPECT_EQ(messages.ids(), QList<unsigned>{13049});
    EXPECT_EQ(dialogs.opened.size(), 3);
}

// The wizard's Boolean dialog opens with Delete off: the Delete key pressed
// at once takes no token away.
TEST_F(RuleDialogs, TheWizardsBooleanDialogOpensWithNothingToDelete)
{
    design();
    CWizItemDialogsUi itemDialogs;
    kal::testfakes::ScriptedDialogs dialogs;
    WizItemDialogResult result;
    item->SetLogicalExp("4=0*!1");
    bool deleteOff = false;
    QByteArray formula;
    dialogs.next([&](QDialog& d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        deleteOff = !d.findChild<QPushButton*>(QStringLiteral("IDC_1099"))->isEnabled();
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Delete);
        formula = static_cast<CZNTFuncBoolDlg&>(d).mfC_GetTempFormula();
        d.reject();
    });
    itemDialogs.mfb_EditItem(item, set.GetCircuitMap(), nullptr, result);
    EXPECT_TRUE(deleteOff);
    EXPECT_EQ(formula, QByteArray("Z=A*!B"));
}

} // namespace

namespace {

TEST_F(RuleDialogs, CompareItemShowsItsFeedingItemAndKeepsAnOpenInputsConstant)
{
    RegisterAnalogClasses();
    kal::app::MidSourceReader reader;
    TestServices reading({program.mp_Fbd.get(), program.mp_Hmi.get()});
    reader.mf_Serve(reading.services);
    // A counter item on input A, input B open.
    CWizCounter counterItem;
    counterItem.InitNewItem(&fbd());
    CWizCompare compareItem;
    compareItem.InitNewItem(&fbd());
    ASSERT_TRUE(counterItem.Connect(3, &compareItem, 1));
    CWizCircuitMap circuit;
    circuit.InsertItem(&counterItem);
    circuit.InsertItem(&compareItem);
    const int counterNo = int(counterItem.GetDeviceNumber());
    CWizCompare* wizCompare = &compareItem;

    CWizItemDialogsUi itemDialogs;
    kal::testfakes::ScriptedDialogs dialogs;
    dialogs.next([&](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("IDD_531"));
        auto* source = d.findChild<QLabel*>(QStringLiteral("IDC_8495"));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->text(), QStringLiteral("B%1").arg(counterNo, 2, 10, QLatin1Char('0')));
        EXPECT_GT(d.findChild<QComboBox*>(QStringLiteral("IDC_1121"))->count(), 0);
        auto* constant = d.findChild<QLineEdit*>(QStringLiteral("IDC_1103"));
        ASSERT_TRUE(constant && constant->isVisibleTo(&d));
        EXPECT_EQ(constant->maxLength(), 6);
        constant->selectAll();
        QTest::keyClicks(constant, QStringLiteral("-5"));
        d.findChild<QPushButton*>(QStringLiteral("IDOK"))->click();
    });
    WizItemDialogResult result;
    ASSERT_TRUE(itemDialogs.mfb_EditItem(wizCompare, &circuit, nullptr, result));
    ASSERT_EQ(result.values.size(), 7u);
    EXPECT_EQ(result.values[0], 'B');
    EXPECT_EQ(result.values[1], counterNo);
    EXPECT_EQ((std::vector<qint64>{result.values[3], result.values[4], result.values[5]}), (std::vector<qint64>{0, 0, -5}));
    circuit.RemoveItem(&counterItem);
    circuit.RemoveItem(&compareItem);
}

} // namespace

// The rules list opens to the right of the dialog; where the screen's right
// edge leaves no room, both move left so the list ends at that edge. Moving
// the dialog later takes the list along, still inside the screen.
TEST_F(RuleDialogs, TheRulesListStandsBesideTheDialogInsideTheScreen)
{
    design();
    CRuleSetDlg dialog(&set, item, nullptr);
    ASSERT_TRUE(dialog.Prepare());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const int screenRight = work.x() + work.width(); // one past the last column
    dialog.move(screenRight - dialog.width() - 20, work.y() + 40);
    dialog.show();
    QApplication::processEvents();
    CRuleWindow* list = dialog.RuleWindow();
    auto insideScreen = [&](const char* when) {
        const QRect box = list->frameGeometry();
        const QRect beside = dialog.frameGeometry();
        EXPECT_EQ(box.x() + box.width(), screenRight) << when << ": the list ends at the screen's right edge";
        EXPECT_EQ(beside.left(), std::max(0, box.left() - beside.width())) << when << ": the dialog stands left of it";
        EXPECT_EQ(box.top(), beside.top()) << when;
    };
    insideScreen("opening");
    dialog.hide();
    dialog.move(screenRight - dialog.width() - 20, work.bottom() - dialog.height() / 2);
    dialog.show();
    QApplication::processEvents();
    insideScreen("opening low");
    EXPECT_EQ(dialog.frameGeometry().top(), std::max(0, work.height() - dialog.frameGeometry().height()))
        << "a dialog opening below the screen's bottom is lifted onto it";
    for (int left : {work.x() + 10, screenRight - dialog.frameGeometry().width()}) {
        dialog.move(left, work.y() + 60);
        QApplication::processEvents();
        const QRect box = list->frameGeometry();
        EXPECT_EQ(box.left(), std::min(dialog.frameGeometry().right() + 1, screenRight - box.width()))
            << "a dialog moved to " << left << " takes the list along, beside it where the screen has room";
        EXPECT_EQ(box.top(), dialog.frameGeometry().top());
    }
    dialog.reject();
}

// A window manager stacks a window shown before the window it belongs to is
// on the screen as a stranger's: the wizard behind the dialog then covers the
// rules list. The list is the dialog's own window, shown once the dialog is
// on the screen, raised then, and opened again the same way.
TEST_F(RuleDialogs, TheRulesListOpensInFrontOfTheDialogItBelongsTo)
{
    design();
    QWidget wizard;
    wizard.resize(600, 400);
    wizard.show();
    CRuleSetDlg dialog(&set, item, &wizard);
    ASSERT_TRUE(dialog.Prepare());
    CRuleWindow* list = dialog.RuleWindow();
    struct Watch : QObject {
        const QWidget* dialog = nullptr;
        std::vector<std::string> seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                seen.push_back(dialog->windowHandle() && dialog->windowHandle()->isExposed() ? "shown" : "shown early");
            else if (event->type() == QEvent::ZOrderChange && !seen.empty())
                seen.push_back("raised");
            return false;
        }
    } watch;
    watch.dialog = &dialog;
    list->installEventFilter(&watch);
    for (const char* opening : {"first", "again"}) {
        watch.seen.clear();
        QTimer::singleShot(0, &dialog, [&] {
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            dialog.reject();
        });
        dialog.exec();
        EXPECT_EQ(watch.seen, (std::vector<std::string>{"shown", "raised"})) << opening;
        ASSERT_NE(list->windowHandle(), nullptr);
        EXPECT_EQ(list->windowHandle()->transientParent(), dialog.windowHandle()) << opening;
        EXPECT_FALSE(list->isVisible()) << opening << ": closed with the dialog";
    }
}
