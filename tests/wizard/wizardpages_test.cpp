// The wizard's pages on a real design, offscreen and driven by clicks:
// moving between the signal, function and order pages, the limits and
// refusals of the signal tabs, the typed signal numbers, drops on the waste
// bin, the time-switch tab, an input that needs no drive page, and the Word
// and Clear buttons of the parameter page.
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "common/userinput.h"
#include "wizardprogramtest.h"

#include "blocks/logic/delay.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/setreset.h"
#include "app/midreaders.h"
#include "sim/scan.h"
#include "sim/simport.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "platform/strings.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/model/arrangeitems.h"
#include "wizard/model/blockset.h"
#include "wizard/model/circuitnode.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/model/wizservices.h"
#include "wizard/trial/monitorworker.h"
#include "wizard/ui/autowizarddlg.h"
#include "wizard/ui/circuitlistbox.h"
#include "wizard/ui/functionpages.h"
#include "wizard/ui/orderpage.h"
#include "wizard/ui/settingpage.h"
#include "wizard/ui/simulatepage.h"
#include "wizard/ui/signalpages.h"
#include "wizard/ui/signaltabs.h"
#include "wizard/ui/timeswitchtab.h"
#include "wizard/ui/wizardentry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QDeadlineTimer>
#include <atomic>
#include <functional>

namespace {

using kal::platform::IdNo;
using kal::platform::IdYes;

void ClickRow(QListWidget* list, int row)
{
    kal::testfakes::ClickCell(list, row);
    QApplication::processEvents();
}

class WizardPages : public WizardProgramTest {
protected:
    void TearDown() override { kal::wizard::ReleaseWizard(wizard); }
    void open()
    {
        wizard = kal::wizard::GetWizard(&fbd());
        wizard->show();
        QApplication::processEvents();
    }
    CWizBlockSet* design() const { return wizard->GetDesignSet(); }
    void next()
    {
        QTest::mouseClick(wizard->Button(CZNTWizardSheet::kNext), Qt::LeftButton);
        QApplication::processEvents();
    }
    void back()
    {
        QTest::mouseClick(wizard->Button(CZNTWizardSheet::kBack), Qt::LeftButton);
        QApplication::processEvents();
    }
    bool nextOn() const { return wizard->Button(CZNTWizardSheet::kNext)->isEnabled(); }
    template <class P> P* page() const { return dynamic_cast<P*>(wizard->GetCurrentPage()); }
    CTerminalTab* terminals(int tab = 0)
    {
        auto* p = dynamic_cast<CSelectSignalPage*>(wizard->GetCurrentPage());
        return p ? dynamic_cast<CTerminalTab*>(p->Tab(tab)) : nullptr;
    }
    void clickTerminal(CTerminalTab* tab, const char* name) { ClickRow(tab->TerminalList(), tab->RowOf(name)); }
    // Page 1 with O01, page 2 with the functions of `rows`, page 3 with
    // those of `additional`.
    void chooseOutputAndFunctions(std::vector<int> rows, std::vector<int> additional = {})
    {
        clickTerminal(terminals(), "O01");
        next();
        auto* functions = page<CSelectFunctionPage>();
        ASSERT_NE(functions, nullptr);
        for (int row : rows)
            functions->Box(row)->setChecked(true);
        next();
        ASSERT_NE(page<CSelectFunctionPage>(), nullptr);
        for (int row : additional)
            page<CSelectFunctionPage>()->Box(row)->setChecked(true);
        next();
    }
    // O01 driven through a delay with a condition: the SET page.
    CDriveSignalPage* toDelaysSetPage()
    {
        chooseOutputAndFunctions({3});
        next();
        return page<CDriveSignalPage>();
    }
    // The tab at `position` of the current signal page, by a click on its title.
    void showTab(int position)
    {
        kal::testfakes::ClickTab(page<CSelectSignalPage>()->Tabs(), position);
        QApplication::processEvents();
    }
    static QPoint binCentre(QWidget* in, QLabel* bin) { return in->mapFromGlobal(bin->mapToGlobal(bin->rect().center())); }
    // The internal-signal tab of the page, a new signal made on it and its
    // slot pressed and moved: the drag under way. Null without the tab.
    CInternalSignalTab* dragNewSlot(CDriveSignalPage* drive)
    {
        showTab(2);
        auto* internal = dynamic_cast<CInternalSignalTab*>(drive->Tab(2));
        if (!internal)
            return nullptr;
        QTest::mouseClick(internal->NewSignalButton(), Qt::LeftButton);
        CItemButton* slot = internal->SlotButton(0);
        const QPoint start = slot->rect().center();
        QTest::mousePress(slot, Qt::LeftButton, {}, start);
        QTest::mouseMove(slot, start + QPoint(4, 4));
        return internal;
    }

    kal::testfakes::ScriptedMessages messages;
    CAutoWizardDlg* wizard = nullptr;
};

TEST_F(WizardPages, OutputPageSelectsAgainAndAsksBeforeDiscarding)
{
    open();
    EXPECT_FALSE(nextOn());
    EXPECT_FALSE(wizard->Button(CZNTWizardSheet::kBack)->isEnabled());
    clickTerminal(terminals(), "O01");
    EXPECT_TRUE(nextOn()) << "Next once a terminal is chosen";
    next();
    page<CSelectFunctionPage>()->Box(3)->setChecked(true); // the delay
    next();
    back();
    back();
    ASSERT_NE(page<COutputSignalPage>(), nullptr);
    EXPECT_TRUE(nextOn()) << "the output chosen before is selected again";
    EXPECT_EQ(terminals()->TerminalList()->selectedItems().size(), 1);

    // Taking the output's icon off asks first; No keeps everything.
    messages.answer(IdNo);
    terminals()->ClearTerminal(terminals()->RowOf("O01"));
    EXPECT_EQ(messages.ids(), QList<unsigned>{24665});
    EXPECT_EQ(design()->GetOutputItem(), design()->FindItem('O', 1));
    EXPECT_NE(design()->GetChain()->FindFunction(2004), nullptr);
}

TEST_F(WizardPages, MoreThanFourFunctionsAreRefusedAndBackKeepsThem)
{
    open();
    // Four functions on page 2 and one more on page 3: 24706, and Back
    // keeps the extra function.
    clickTerminal(terminals(), "O01");
    next();
    for (int row : {0, 2, 3, 4})
        page<CSelectFunctionPage>()->Box(row)->setChecked(true);
    next();
    auto* additional = page<CSelectFunctionPage>();
    additional->Box(2)->setChecked(true);
    next();
    EXPECT_EQ(messages.ids(), QList<unsigned>{24706});
    EXPECT_EQ(page<CSelectFunctionPage>(), additional);
    back();
    EXPECT_NE(design()->GetChain()->FindFunction(2008), nullptr) << "Back keeps the function";
}

// Four functions are as many as the wizard handles: Next goes on to the
// order page, however the four are spread over the two pages.
TEST_F(WizardPages, FourFunctionsGoOnToTheOrderPage)
{
    const auto clickBox = [](QCheckBox* box) {
        kal::testfakes::Click(box);
        QApplication::processEvents();
    };
    struct Case {
        std::vector<int> output, additional;
    } cases[] = {{{0, 2, 3, 4}, {}}, {{3, 4}, {2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output.size() << " on the first function page");
        open();
        clickTerminal(terminals(), "O01");
        next();
        for (int row : c.output)
            clickBox(page<CSelectFunctionPage>()->Box(row));
        next();
        ASSERT_NE(page<CSelectFunctionPage>(), nullptr);
        for (int row : c.additional)
            clickBox(page<CSelectFunctionPage>()->Box(row));
        next();
        EXPECT_TRUE(messages.ids().isEmpty());
        EXPECT_NE(page<CFunctionOrderPage>(), nullptr) << "Next goes on";
        EXPECT_EQ(design()->GetChain()->Items().size(), 5u) << "the output and four functions";
        kal::wizard::ReleaseWizard(wizard);
        wizard = nullptr;
    }
}

// The function pictures show whole: nothing on the page lies over them,
// even when a small dialog font makes the dialog units narrow.
TEST_F(WizardPages, FunctionPicturesShowWhole)
{
    struct FontGuard {
        QFont before = QApplication::font();
        ~FontGuard() { QApplication::setFont(before); }
    } guard;
    QFont narrow(QStringLiteral("DejaVu Sans"));
    narrow.setPixelSize(12);
    QApplication::setFont(narrow);
    auto expectWhole = [](QWidget* on, const QString& name) {
        auto* picture = on->findChild<QLabel*>(name);
        ASSERT_NE(picture, nullptr) << name.toStdString();
        EXPECT_FALSE(picture->pixmap().isNull()) << name.toStdString();
        EXPECT_TRUE(picture->rect().contains(QRect(QPoint(), picture->pixmap().size()))) << name.toStdString();
        for (QWidget* other : on->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != picture && other->isVisible()) {
                EXPECT_FALSE(other->geometry().intersects(picture->geometry()))
                    << other->objectName().toStdString() << " over " << name.toStdString();
            }
    };
    open();
    clickTerminal(terminals(), "O01");
    next();
    auto* functions = page<CSelectFunctionPage>();
    ASSERT_NE(functions, nullptr);
    for (int row = 0; row < 5; ++row)
        expectWhole(functions, QString::number(53270 + row));
    functions->Box(3)->setChecked(true);
    next();
    next();
    auto* condition = page<CLogicConditionPage>();
    ASSERT_NE(condition, nullptr);
    expectWhole(condition, QStringLiteral("53277"));
}

// The "?" of the counter row describes the counter, and Close ends it.
TEST_F(WizardPages, AboutButtonDescribesItsFunction)
{
    open();
    clickTerminal(terminals(), "O01");
    next();
    next();
    auto* additional = page<CSelectFunctionPage>();
    ASSERT_NE(additional, nullptr);
    QString title, text;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<CFunctionAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        title = about->windowTitle();
        text = about->Text();
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    QTest::mouseClick(additional->AboutButton(2), Qt::LeftButton);
    using kal::platform::LoadString;
    EXPECT_EQ(title, LoadString(24683).replace(QStringLiteral("%s"), LoadString(32765)));
    EXPECT_EQ(text, LoadString(32755));
    EXPECT_EQ(page<CSelectFunctionPage>(), additional);
}

TEST_F(WizardPages, OrderPageListsBothOrdersAndIsSkippedWithOneFunction)
{
    open();
    chooseOutputAndFunctions({3}); // the delay only
    EXPECT_NE(page<CLogicConditionPage>(), nullptr) << "one function: no order page";
    back();
    EXPECT_NE(page<CSelectFunctionPage>(), nullptr) << "skipped going back too";

    back();
    page<CSelectFunctionPage>()->Box(0)->setChecked(true); // and a set/reset
    next();
    next();
    auto* order = page<CFunctionOrderPage>();
    ASSERT_NE(order, nullptr);
    EXPECT_GE(order->List()->count(), 2) << "set/reset and delay in both orders";
    EXPECT_NE(order->List()->GetSelectedCircuit(), nullptr);
    next();
    auto* condition = page<CLogicConditionPage>();
    ASSERT_NE(condition, nullptr);
    EXPECT_TRUE(condition->Box(1)->isVisible());
}

// The order list draws the chosen order in the selection colours (its names
// on the highlight, its wires in it) and a disabled list greys every order;
// the colours are read off the drawn rows, inside their edges.
TEST_F(WizardPages, OrderListMarksTheChosenOrderAndAResetListNeedsOnlyItsEdges)
{
    open();
    chooseOutputAndFunctions({0, 3}); // set/reset and delay
    auto* order = page<CFunctionOrderPage>();
    ASSERT_NE(order, nullptr);
    CCircuitListBox* list = order->List();
    ASSERT_GE(list->count(), 2);
    ClickRow(list, 1);
    ASSERT_EQ(list->currentRow(), 1);
    const auto pixels = [list](int row, QPalette::ColorRole role) {
        const QImage image = list->viewport()->grab().toImage();
        const QRect inner = list->visualItemRect(list->item(row)).adjusted(4, 4, -4, -4);
        const QRgb colour = list->palette().color(role).rgb();
        int n = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(pixels(1, QPalette::Highlight), 0) << "the chosen order is marked";
    EXPECT_EQ(pixels(0, QPalette::Highlight), 0) << "the other order is not";
    const int darkEnabled = pixels(0, QPalette::Dark);
    list->setEnabled(false);
    EXPECT_GT(pixels(0, QPalette::Dark), darkEnabled) << "a disabled list draws its wires greyed";
    list->setEnabled(true);

    CCircuitListBox reset(nullptr);
    const QSize edges = reset.GetExtent();
    reset.AddCircuit(order->Arrangement(0));
    EXPECT_GT(reset.GetExtent().width(), edges.width());
    reset.Reset();
    EXPECT_EQ(reset.GetExtent(), edges);
    const int frame = 2 * reset.frameWidth();
    EXPECT_EQ(edges, QSize(frame + reset.verticalScrollBar()->sizeHint().width(), frame))
        << "an empty list needs its edges and a scroll bar, nothing more";
}

// A diagram whose output is fed by a set/reset behind a delay: as long as
// the chain is untouched, the order page offers that wiring first, though
// the other order suits the functions better; once the chain changed, the
// better order leads.
TEST_F(WizardPages, OrderPageOffersThePresentWiringFirstUntilTheChainChanges)
{
    using kal::testfakes::AddWire;
    auto* delay = kal::testfakes::AddBlock(fbd(), new CZNTFuncDelay(QPoint(100, 70), 1, &fbd()), 1);
    auto* latch = kal::testfakes::AddBlock(fbd(), new CZNTFuncSetReset(QPoint(200, 70), 2, &fbd()), 2);
    const int bitOut = kal::testfakes::PinOfType(delay, PIN_BIT_OUT);
    AddWire(fbd(), fbd().mfpC_GetBlockItem(10001), 0, delay, 0);
    AddWire(fbd(), delay, bitOut, latch, 0);
    AddWire(fbd(), fbd().mfpC_GetBlockItem(10002), 0, latch, 1);
    AddWire(fbd(), latch, kal::testfakes::PinOfType(latch, PIN_BIT_OUT), fbd().mfpC_GetBlockItem(11001), 0);
    open();
    // The kind of function that feeds the output in the order page's row.
    auto nearest = [this](int row) {
        CArrangeItems* a = page<CFunctionOrderPage>()->Arrangement(row);
        CWizBlockItem* out = a ? a->GetOutputItem() : nullptr;
        CWizBlockItem* fed = out ? a->FindPinConnected(out->GetPinObj(0)) : nullptr;
        return fed ? fed->IsA() : 0;
    };
    clickTerminal(terminals(), "O01");
    next();
    auto* functions = page<CSelectFunctionPage>();
    ASSERT_NE(functions, nullptr);
    EXPECT_TRUE(functions->Box(0)->isChecked() && functions->Box(3)->isChecked()) << "the diagram's functions";
    next();
    next();
    ASSERT_NE(page<CFunctionOrderPage>(), nullptr);
    const int rows = page<CFunctionOrderPage>()->List()->count();
    EXPECT_EQ(page<CFunctionOrderPage>()->List()->currentRow(), 0);
    EXPECT_EQ(nearest(0), 2003) << "the present wiring";
    bool delayFirst = false;
    for (int row = 1; row < rows; ++row)
        delayFirst = delayFirst || nearest(row) == 2004;
    EXPECT_TRUE(delayFirst) << "the other order is offered too";

    // The delay taken out and put back: the chain changed.
    back();
    back();
    page<CSelectFunctionPage>()->Box(3)->setChecked(false);
    next();
    back();
    page<CSelectFunctionPage>()->Box(3)->setChecked(true);
    next();
    next();
    ASSERT_NE(page<CFunctionOrderPage>(), nullptr);
    EXPECT_EQ(nearest(0), 2004);
}

// The wizard closed on a drive page with terminals chosen: the next wizard
// counts its own selections from none.
TEST_F(WizardPages, AWizardOpenedAgainCountsItsSelectionsAfresh)
{
    open();
    ASSERT_NE(toDelaysSetPage(), nullptr);
    for (const char* name : {"I01", "I02", "I03"})
        clickTerminal(terminals(0), name);
    kal::wizard::ReleaseWizard(wizard);
    open();
    ASSERT_NE(page<COutputSignalPage>(), nullptr);
    clickTerminal(terminals(), "O01");
    clickTerminal(terminals(), "O02");
    EXPECT_EQ(terminals()->TerminalList()->selectedItems().size(), 1);
}

TEST_F(WizardPages, TerminalTabLimitsAndRefusals)
{
    open();
    CTerminalTab* outputs = terminals();
    // Limit 1: the selection moves.
    clickTerminal(outputs, "O01");
    clickTerminal(outputs, "O02");
    EXPECT_EQ(outputs->TerminalList()->selectedItems().size(), 1);
    EXPECT_TRUE(outputs->TerminalList()->item(outputs->RowOf("O02"))->isSelected());

    // Limit 4 on a SET page with a condition: a fifth is refused with 24666.
    chooseOutputAndFunctions({3});
    next(); // the condition page keeps the delay's condition
    ASSERT_NE(page<CDriveSignalPage>(), nullptr);
    CTerminalTab* inputs = terminals(0);
    for (const char* name : {"I01", "I02", "I03", "I04"})
        clickTerminal(inputs, name);
    messages.clear();
    CTerminalTab* fifth = terminals(1);
    clickTerminal(fifth, "O02");
    EXPECT_EQ(messages.ids(), QList<unsigned>{24666});
    EXPECT_EQ(messages.last().text, QStringLiteral("Output can select 4"));
    EXPECT_FALSE(fifth->TerminalList()->item(fifth->RowOf("O02"))->isSelected());

    // The output of page 1 cannot lose its icon here.
    messages.clear();
    CTerminalTab* outs = terminals(1);
    outs->ClearTerminal(outs->RowOf("O01"));
    EXPECT_EQ(messages.ids(), QList<unsigned>{24704});

    // An analog terminal cannot drive a bit input.
    clickTerminal(inputs, "I04");
    messages.clear();
    CWizBlockItem* i04 = design()->GetTerminalMap(0)->FindItem('I', 4);
    ASSERT_NE(i04, nullptr);
    i04->SetIconName("METER");
    clickTerminal(inputs, "I04");
    EXPECT_EQ(messages.ids(), QList<unsigned>{24676});
    EXPECT_FALSE(inputs->TerminalList()->item(inputs->RowOf("I04"))->isSelected());
    EXPECT_EQ(CSignalTab::GetSelectCount(), 3);
}

// The keyboard chooses terminals as the mouse does: Space on the caret row
// toggles it and is counted (its icon, Next, the moving selection of page
// 1), the arrows only move the caret, and Ctrl+A takes rows up to the
// page's limit, refusing the rest with one message.
TEST_F(WizardPages, KeysChooseTerminalsAsTheMouseDoes)
{
    open();
    QListWidget* outputs = terminals()->TerminalList();
    ASSERT_GE(outputs->count(), 2);
    CWizBlockItem* o01 = design()->GetTerminalMap(1)->FindItem('O', 1);
    ASSERT_NE(o01, nullptr);
    outputs->setFocus();
    const auto key = [](QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    };
    const auto chosen = [](QListWidget* list) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                names << list->item(i)->text();
        return names;
    };
    key(outputs, Qt::Key_Home);
    key(outputs, Qt::Key_Space);
    EXPECT_EQ(chosen(outputs), QStringList{"O01"});
    EXPECT_EQ(CSignalTab::GetSelectCount(), 1);
    EXPECT_EQ(o01->GetIconName(), QByteArray("OUTPUT S"));
    EXPECT_TRUE(nextOn());
    key(outputs, Qt::Key_Down);
    EXPECT_EQ(chosen(outputs), QStringList{"O01"}) << "an arrow moves only the caret";
    key(outputs, Qt::Key_Space);
    EXPECT_EQ(chosen(outputs), QStringList{"O02"}) << "with one signal allowed the selection moves";
    EXPECT_EQ(CSignalTab::GetSelectCount(), 1);
    key(outputs, Qt::Key_Space);
    EXPECT_TRUE(chosen(outputs).isEmpty());
    EXPECT_EQ(CSignalTab::GetSelectCount(), 0);
    EXPECT_FALSE(nextOn());

    key(outputs, Qt::Key_Home);
    key(outputs, Qt::Key_Space);
    next();
    ASSERT_NE(page<CSelectFunctionPage>(), nullptr);
    page<CSelectFunctionPage>()->Box(3)->setChecked(true); // the delay
    for (int i = 0; i < 3; ++i)
        next(); // past the additional functions and the condition
    ASSERT_NE(page<CDriveSignalPage>(), nullptr);
    QListWidget* inputs = terminals(0)->TerminalList();
    ASSERT_EQ(inputs->count(), CSignalTab::GetMaxSelect());
    messages.clear();
    inputs->setFocus();
    key(inputs, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(chosen(inputs).size(), inputs->count());
    EXPECT_EQ(CSignalTab::GetSelectCount(), CSignalTab::GetMaxSelect());
    EXPECT_TRUE(messages.ids().isEmpty());
    showTab(1);
    QListWidget* outputsHere = terminals(1)->TerminalList();
    ASSERT_GE(outputsHere->count(), 2);
    outputsHere->setFocus();
    key(outputsHere, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(chosen(outputsHere).isEmpty()) << "the limit is reached";
    EXPECT_EQ(CSignalTab::GetSelectCount(), CSignalTab::GetMaxSelect());
    EXPECT_EQ(messages.ids(), QList<unsigned>{24666}) << "said once";
}

// An empty slot of the internal-signal tab shows only its picture, 3 pixels
// in from the button's corner; the chosen slot is ringed in the highlight
// colour, 2 pixels wide, right against the picture.
TEST_F(WizardPages, AnEmptySlotIsItsPictureRingedWhenChosen)
{
    open();
    ASSERT_NE(toDelaysSetPage(), nullptr);
    showTab(2);
    auto* internal = dynamic_cast<CInternalSignalTab*>(page<CDriveSignalPage>()->Tab(2));
    ASSERT_NE(internal, nullptr);
    CItemButton* chosen = internal->SlotButton(0);
    CItemButton* other = internal->SlotButton(1);
    ASSERT_EQ(chosen->Item(), nullptr);
    ASSERT_TRUE(chosen->IsSelected());
    ASSERT_FALSE(other->IsSelected());
    const QRgb highlight = chosen->palette().color(QPalette::Highlight).rgb();
    const QRgb window = chosen->palette().color(QPalette::Window).rgb();

    const QImage ringed = chosen->grab().toImage();
    const int w = ringed.width(), h = ringed.height();
    for (int x = 3; x < w - 3; ++x)
        for (int y : {1, 2, h - 3, h - 2})
            ASSERT_EQ(ringed.pixel(x, y), highlight) << x << "," << y;
    for (int y = 3; y < h - 3; ++y)
        for (int x : {1, 2, w - 3, w - 2})
            ASSERT_EQ(ringed.pixel(x, y), highlight) << x << "," << y;
    for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, h - 1)})
        EXPECT_EQ(ringed.pixel(corner), window) << "no button face around the picture";

    const QImage plain = other->grab().toImage();
    int marked = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            marked += plain.pixel(x, y) == highlight;
    EXPECT_EQ(marked, 0) << "an unchosen slot has no ring";
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(2, 2)})
        EXPECT_EQ(plain.pixel(p), window) << "nothing but the picture, which starts at (3, 3)";
}

// Signals dragged onto the waste bin: a slot's signal leaves and the later
// slots move up; a terminal loses its icon, but not the output chosen on
// page 1.
TEST_F(WizardPages, DropsOnTheWasteBin)
{
    open();
    CDriveSignalPage* drive = toDelaysSetPage();
    ASSERT_NE(drive, nullptr);
    showTab(2);
    auto* internal = dynamic_cast<CInternalSignalTab*>(drive->Tab(2));
    ASSERT_NE(internal, nullptr);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(internal->NewSignalButton(), Qt::LeftButton);
    ASSERT_EQ(internal->Selected().size(), 3u);
    const std::vector<CWizBlockItem*> made = internal->Selected();
    const unsigned firstNumber = made[0]->GetDeviceNumber();

    CItemButton* slot = internal->SlotButton(0);
    const QPoint start = slot->rect().center();
    QTest::mousePress(slot, Qt::LeftButton, {}, start);
    QTest::mouseMove(slot, start + QPoint(4, 4));
    QTest::mouseMove(internal, binCentre(internal, internal->WasteBin()));
    QTest::mouseRelease(internal, Qt::LeftButton, {}, binCentre(internal, internal->WasteBin()));
    QApplication::processEvents();
    EXPECT_EQ(internal->Selected(), (std::vector<CWizBlockItem*>{made[1], made[2]}));
    EXPECT_EQ(internal->SlotButton(0)->Item(), made[1]);
    EXPECT_EQ(internal->SlotButton(1)->Item(), made[2]);
    EXPECT_EQ(internal->SlotButton(2)->Item(), nullptr);
    EXPECT_EQ(design()->FindItem('B', firstNumber), nullptr) << "the new signal left the design";
    EXPECT_EQ(CSignalTab::GetSelectCount(), 2);

    // A drop beside the bin does nothing.
    QTest::mousePress(internal->SlotButton(0), Qt::LeftButton, {}, start);
    QTest::mouseMove(internal->SlotButton(0), start + QPoint(4, 4));
    QTest::mouseRelease(internal, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(internal->Selected().size(), 2u);

    // Terminals: I01 chosen and dropped, then the output O01.
    showTab(0);
    CTerminalTab* inputs = terminals(0);
    clickTerminal(inputs, "I01");
    const auto dragToBin = [](CTerminalTab* tab, const char* name) {
        QWidget* port = tab->TerminalList()->viewport();
        const QPoint at = tab->TerminalList()->visualItemRect(tab->TerminalList()->item(tab->RowOf(name))).center();
        QTest::mousePress(port, Qt::LeftButton, {}, at);
        QTest::mouseMove(port, binCentre(port, tab->WasteBin()));
        QTest::mouseRelease(port, Qt::LeftButton, {}, binCentre(port, tab->WasteBin()));
        QApplication::processEvents();
    };
    dragToBin(inputs, "I01");
    EXPECT_EQ(design()->GetTerminalMap(0)->FindItem('I', 1)->GetIconName(), QByteArray("VACANT WHITE"));
    EXPECT_FALSE(inputs->TerminalList()->item(inputs->RowOf("I01"))->isSelected());
    EXPECT_EQ(CSignalTab::GetSelectCount(), 2);

    showTab(1);
    messages.clear();
    dragToBin(terminals(1), "O01");
    EXPECT_EQ(messages.ids(), QList<unsigned>{24704});
    EXPECT_EQ(design()->GetTerminalMap(1)->FindItem('O', 1)->GetIconName(), QByteArray("OUTPUT S"));
}

// A terminal dragged to the waste bin across other terminals takes only its
// own icon off: the rows it passes over keep their selection, and the page's
// count and buttons follow.
TEST_F(WizardPages, ADragToTheWasteBinTogglesNoRowItCrosses)
{
    open();
    CTerminalTab* outputs = terminals();
    QListWidget* list = outputs->TerminalList();
    QWidget* port = list->viewport();
    ASSERT_GE(list->count(), 2);
    const QPoint first = list->visualItemRect(list->item(0)).center();
    const QPoint second = list->visualItemRect(list->item(1)).center();
    ASSERT_TRUE(port->rect().contains(second));
    QTest::mousePress(port, Qt::LeftButton, {}, first);
    QTest::mouseMove(port, first + QPoint(0, 4));
    QTest::mouseMove(port, second);
    QTest::mouseMove(port, binCentre(port, outputs->WasteBin()));
    QTest::mouseRelease(port, Qt::LeftButton, {}, binCentre(port, outputs->WasteBin()));
    QApplication::processEvents();
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(CSignalTab::GetSelectCount(), 0);
    EXPECT_FALSE(nextOn());

    // Dropped back on the list, the drag leaves the row it began on chosen.
    QTest::mousePress(port, Qt::LeftButton, {}, second);
    QTest::mouseMove(port, second + QPoint(0, 4));
    QTest::mouseMove(port, first);
    QTest::mouseRelease(port, Qt::LeftButton, {}, first);
    QApplication::processEvents();
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->row(list->selectedItems().first()), 1);
    EXPECT_TRUE(nextOn());

    // The terminal emptied on the bin, chosen again with no icon chosen,
    // takes the tab's default icon rather than staying blank.
    ASSERT_EQ(design()->GetTerminalMap(1)->FindItem('O', 1)->GetIconName(), QByteArray("VACANT WHITE"));
    ClickRow(list, 0);
    EXPECT_EQ(design()->GetTerminalMap(1)->FindItem('O', 1)->GetIconName(), QByteArray("OUTPUT S"));
}

// The icons to put on terminals stand side by side in an icon view, each
// label under its picture, in the order of the tab's table.
TEST_F(WizardPages, TheIconListIsAnIconView)
{
    open();
    QListWidget* icons = terminals()->IconList();
    ASSERT_GE(icons->count(), 13);
    EXPECT_EQ(icons->item(0)->text(), kal::platform::LoadString(13013));
    const QRect first = icons->visualItemRect(icons->item(0));
    const QRect second = icons->visualItemRect(icons->item(1));
    EXPECT_EQ(second.top(), first.top());
    EXPECT_GT(second.left(), first.left());
    EXPECT_GT(first.height(), icons->iconSize().height() + icons->fontMetrics().height()) << "the label under the picture";
}

// A signal dragged towards the waste bin carries the drag cursor from its
// first move until the drop, on the terminal list and from a slot.
TEST_F(WizardPages, ADraggedSignalCarriesTheDragCursorUntilTheDrop)
{
    const auto dragging = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::DragMoveCursor;
    };
    open();
    CDriveSignalPage* drive = toDelaysSetPage();
    ASSERT_NE(drive, nullptr);
    CTerminalTab* inputs = terminals(0);
    QWidget* port = inputs->TerminalList()->viewport();
    const QPoint row = inputs->TerminalList()->visualItemRect(inputs->TerminalList()->item(0)).center();
    QTest::mousePress(port, Qt::LeftButton, {}, row);
    EXPECT_FALSE(dragging()) << "a press alone is a click";
    QTest::mouseMove(port, row + QPoint(4, 4));
    EXPECT_TRUE(dragging());
    QTest::mouseRelease(port, Qt::LeftButton, {}, binCentre(port, inputs->WasteBin()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    CInternalSignalTab* internal = dragNewSlot(drive);
    ASSERT_NE(internal, nullptr);
    EXPECT_TRUE(dragging());
    QTest::mouseRelease(internal, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(internal->Selected().size(), 1u) << "dropped beside the bin";
}

// A key that turns the page or shows another tab while a signal is dragged
// ends the drag with no drop: the drag cursor goes, the mouse is free, and
// the signal dragged stays where it was.
TEST_F(WizardPages, AKeyThatTurnsThePageMidDragEndsTheDrag)
{
    const auto dragging = [] { return QApplication::overrideCursor() != nullptr; };
    open();
    // A terminal dragged from the list, Return turning the page.
    CTerminalTab* outputs = terminals();
    clickTerminal(outputs, "O01");
    QWidget* port = outputs->TerminalList()->viewport();
    const QPoint row = outputs->TerminalList()->visualItemRect(outputs->TerminalList()->item(outputs->RowOf("O01"))).center();
    QTest::mousePress(port, Qt::LeftButton, {}, row);
    QTest::mouseMove(port, row + QPoint(4, 4));
    ASSERT_TRUE(dragging());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(outputs->isVisible()) << "the page turned";
    EXPECT_FALSE(dragging());
    back();
    EXPECT_EQ(design()->GetTerminalMap(1)->FindItem('O', 1)->GetIconName(), QByteArray("OUTPUT S"));
}

TEST_F(WizardPages, AKeyThatShowsAnotherTabMidDragEndsTheDrag)
{
    // A slot dragged, Ctrl+Tab showing the next tab.
    const auto dragging = [] { return QApplication::overrideCursor() != nullptr; };
    open();
    CDriveSignalPage* drive = toDelaysSetPage();
    ASSERT_NE(drive, nullptr);
    CInternalSignalTab* internal = dragNewSlot(drive);
    ASSERT_NE(internal, nullptr);
    ASSERT_TRUE(dragging());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FALSE(internal->isVisible()) << "another tab shows";
    EXPECT_FALSE(dragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(internal->Selected().size(), 1u);
}

// The terminal column looks like the sheet's input rectangle: a strip in
// the program's base colour under the icons, closed by a black edge 10
// pixels into the first and the last row, which are 10 pixels taller.
TEST_F(WizardPages, TheTerminalColumnIsTheSheetsRectangleClosedAtItsEnds)
{
    open();
    ASSERT_NE(toDelaysSetPage(), nullptr);
    QListWidget* list = terminals(0)->TerminalList();
    ASSERT_GE(list->count(), 3);
    list->resize(list->width(), 4000);
    QApplication::processEvents();
    const QImage shot = list->viewport()->grab().toImage();
    const QRect top = list->visualItemRect(list->item(0));
    const QRect middle = list->visualItemRect(list->item(1));
    const QRect end = list->visualItemRect(list->item(list->count() - 1));
    EXPECT_EQ(top.height(), middle.height() + 10);
    EXPECT_EQ(end.height(), middle.height() + 10);

    const QColor base(255, 255, 128); // the program's base colour
    const QColor window = list->palette().color(QPalette::Base);
    const int x = std::min(middle.right(), shot.width() - 1) - 2; // right of the icons, in the strip
    const auto at = [&shot, x](int y) { return shot.pixelColor(x, y); };
    EXPECT_EQ(at(middle.center().y()), base);
    EXPECT_EQ(at(top.top() + 5), window) << "above the column";
    EXPECT_EQ(at(top.top() + 10), QColor(Qt::black)) << "its top edge";
    EXPECT_EQ(at(top.top() + 12), base);
    EXPECT_EQ(at(end.bottom() - 5), window) << "below the column";
    EXPECT_TRUE(at(end.bottom() - 10) == QColor(Qt::black) || at(end.bottom() - 9) == QColor(Qt::black))
        << "its bottom edge";
    EXPECT_EQ(at(end.bottom() - 13), base);
}

// The time-switch tab makes a time switch in the design while its box is
// checked, takes it out again when cleared, and counts against the page's
// limit.
TEST_F(WizardPages, TimeSwitchTabMakesAndDropsItsItem)
{
    open();
    CDriveSignalPage* drive = toDelaysSetPage();
    ASSERT_NE(drive, nullptr);
    showTab(3);
    auto* tab = dynamic_cast<CTimeSwitchTab*>(drive->Tab(3));
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(nextOn());
    QCheckBox* box = tab->CreateCheck();
    kal::testfakes::Click(box);
    QApplication::processEvents();
    CWizBlockItem* clock = tab->Item();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->IsA(), 2010);
    const unsigned number = clock->GetDeviceNumber();
    EXPECT_EQ(design()->FindItem('B', number), clock);
    EXPECT_TRUE(tab->SetButton()->isEnabled());
    EXPECT_TRUE(nextOn());
    kal::testfakes::Click(box);
    QApplication::processEvents();
    EXPECT_EQ(tab->Item(), nullptr);
    EXPECT_EQ(design()->FindItem('B', number), nullptr);
    EXPECT_FALSE(tab->SetButton()->isEnabled());
    EXPECT_FALSE(nextOn());
    EXPECT_EQ(CSignalTab::GetSelectCount(), 0);

    // With the limit reached the box is refused, then disabled while shown.
    showTab(0);
    for (const char* name : {"I01", "I02", "I03", "I04"})
        clickTerminal(terminals(0), name);
    messages.clear();
    box->click();
    EXPECT_EQ(messages.ids(), QList<unsigned>{24666});
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(tab->Item(), nullptr);
    showTab(3);
    EXPECT_FALSE(box->isEnabled());
}

// A flicker without a condition runs always: its drive page is skipped
// going forward and back.
TEST_F(WizardPages, AlwaysActiveInputSkipsItsDrivePage)
{
    open();
    chooseOutputAndFunctions({4});
    auto* condition = page<CLogicConditionPage>();
    ASSERT_NE(condition, nullptr);
    ASSERT_TRUE(condition->Box(0)->isEnabled());
    if (condition->Box(0)->isChecked())
        QTest::mouseClick(condition->Box(0), Qt::LeftButton, {}, QPoint(6, condition->Box(0)->height() / 2));
    next();
    EXPECT_NE(page<CSettingFunctionPage>(), nullptr) << "no drive page";
    back();
    EXPECT_EQ(page<CLogicConditionPage>(), condition) << "skipped going back too";
}

TEST_F(WizardPages, TypedInternalSignals)
{
    open();
    CDriveSignalPage* drive = toDelaysSetPage();
    ASSERT_NE(drive, nullptr);
    auto* internal = dynamic_cast<CInternalSignalTab*>(drive->Tab(2));
    ASSERT_NE(internal, nullptr);
    struct Case {
        const char* typed;
        unsigned message; // 0: an item
    };
    const Case cases[] = {{"B", 24697}, {"I01", 24698}, {"K09", 24699}, {"K01", 0}};
    for (const Case& c : cases) {
        messages.clear();
        bool isNew = false;
        CWizBlockItem* item = internal->ValidateSignal(QString::fromLatin1(c.typed), isNew);
        EXPECT_EQ(item != nullptr, c.message == 0) << c.typed;
        if (c.message) {
            EXPECT_EQ(messages.ids(), QList<unsigned>{c.message}) << c.typed;
        }
    }
    // Typed in lower case, a number arrives in upper case.
    CSignalNumberDlg dialog(nullptr);
    QTest::keyClicks(dialog.Edit(), "b5");
    EXPECT_EQ(dialog.Text(), QStringLiteral("B5"));

    // "New Signal" twice with one slot left: the second replaces the first.
    CSignalTab::SetMaxSelect(1);
    internal->ClearSelection();
    internal->Open();
    internal->NewSignal();
    const unsigned first = internal->Selected().at(0)->GetDeviceNumber();
    internal->NewSignal();
    ASSERT_EQ(internal->Selected().size(), 1u);
    EXPECT_NE(internal->Selected().at(0)->GetDeviceNumber(), first);
    EXPECT_EQ(design()->FindItem('B', first), nullptr) << "the first new signal left the design";
}

} // namespace

namespace {

// The Word and Clear buttons of a circuit with a delay, a counter and a
// compare, one choice after the other: each row is a button, what the user
// types and presses in "Select Signal", the questions' answers, the
// messages shown and the signal the input has then.
// Both signal-number boxes turn letters to upper case as they are typed; a
// letter typed between others stays where it was typed.
TEST(SignalNumberBoxes, TypeInUpperCaseWhereTheCursorIs)
{
    CSignalNumberDlg numberDialog(nullptr);
    CSelectSignalDlg selectDialog(CSelectSignalDlg::OfferSelect, nullptr);
    for (QLineEdit* edit : {numberDialog.Edit(), selectDialog.Edit()}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        QTest::keyClicks(edit, "b5");
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClicks(edit, "k1");
        EXPECT_EQ(edit->text(), QStringLiteral("BK15"));
        EXPECT_EQ(edit->cursorPosition(), 3);
    }
}

TEST_F(WizardPages, WordAndClearButtonsChooseTheSignalsOfTheirInputs)
{
    open();
    chooseOutputAndFunctions({3}, {2, 3});
    for (int guard = 0; guard < 6 && !page<CSettingFunctionPage>(); ++guard) {
        if (page<CDriveSignalPage>())
            clickTerminal(terminals(0), "I01");
        next();
    }
    auto* setting = page<CSettingFunctionPage>();
    ASSERT_NE(setting, nullptr);
    CWizBlockItem* delay = design()->GetChain()->FindFunction(2004);
    CWizBlockItem* counter = design()->GetChain()->FindFunction(2008);
    CWizBlockItem* compare = design()->GetChain()->FindFunction(2009);
    ASSERT_TRUE(delay && counter && compare);
    EXPECT_EQ(design()->FindSpecialSig(1), nullptr);

    enum Press { New = 53320, Select = 1, Remove = 53301 };
    struct Row {
        const char* what;
        CWizBlockItem* item;
        int pin;
        Press press;
        QString typed;
        QList<int> answers;
        QList<unsigned> shown;
        QString source; // "" none; "B?" a new signal
    };
    const QString counterName = counter->GetDeviceName();
    // I02's icon was taken off on the waste bin.
    design()->GetTerminalMap(0)->FindItem('I', 2)->SetIconName("VACANT WHITE");
    const Row rows[] = {
        {"New on Clear", delay, 1, New, "", {}, {}, "B?"},
        {"M01 made on first use", delay, 1, Select, "m01", {}, {}, "M01"},
        {"an empty input terminal takes an icon", counter, 1, Select, "I03", {IdYes}, {24713}, "I03"},
        {"No keeps the signal", counter, 1, Select, "O02", {IdNo}, {24713}, "I03"},
        {"Remove on Clear", counter, 1, Remove, "", {}, {}, ""},
        {"an emptied input terminal is asked about as an empty one", counter, 1, Select, "I02", {IdYes}, {24713}, "I02"},
        {"I04 as word source becomes an analog input", compare, 1, Select, "I04", {IdYes}, {24713}, "I04"},
        {"an analog signal cannot clear", counter, 1, Select, "I04", {}, {24676}, ""},
        {"an empty output terminal has no word output", compare, 2, Select, "O02", {}, {24716, 24715}, ""},
        {"no such block", compare, 2, Select, "B99", {}, {24712}, ""},
        {"too short", compare, 2, Select, "B", {}, {24697}, ""},
        {"a function's word output", compare, 2, Select, counterName, {}, {}, counterName},
        {"Remove on Word", compare, 1, Remove, "", {}, {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QPushButton* button = setting->ButtonOf(r.item, r.pin);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), kal::platform::LoadString(r.item == compare ? 24711 : 24710));
        CWizBlockItem* before = design()->FindConnected(r.item, r.pin);
        // A new signal replaced or removed is deleted: keep its name only.
        const QString beforeName = before ? before->GetDeviceName() : QString();
        setting->mfn_RunSelect = [&](CSelectSignalDlg& d) {
            d.show();
            EXPECT_EQ(d.Button(New)->isEnabled(), r.item != compare) << "New only for a bit input";
            EXPECT_EQ(d.Button(Remove)->isEnabled(), before != nullptr);
            QTest::keyClicks(d.Edit(), r.typed);
            QTest::mouseClick(d.Button(r.press), Qt::LeftButton);
            return d.result();
        };
        messages.clear();
        for (int answer : r.answers)
            messages.answer(answer);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.ids(), r.shown);
        CWizBlockItem* source = design()->FindConnected(r.item, r.pin);
        if (r.source.isEmpty()) {
            EXPECT_EQ(source ? source->GetDeviceName() : QString(), r.press == Remove ? QString() : beforeName);
        } else if (r.source == "B?") {
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetIconName(), QByteArray("INPUT S"));
            EXPECT_EQ(source->GetDeviceCode(), unsigned('B'));
        } else {
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetDeviceName(), r.source);
        }
        if (beforeName.startsWith(QLatin1Char('B')) && (!source || source->GetDeviceName() != beforeName)) {
            EXPECT_EQ(design()->FindItem('B', beforeName.mid(1).toUInt()), nullptr) << "a new signal no longer used leaves the design";
        }
    }
    EXPECT_NE(design()->FindSpecialSig(1), nullptr);
    CWizBlockItem* i04 = design()->GetTerminalMap(0)->FindItem('I', 4);
    EXPECT_EQ(i04->GetIconName(), QByteArray("METER"));
    EXPECT_EQ(i04->GetPinObj(0)->GetPinType(), CWizPin::WordOut);
    EXPECT_EQ(design()->GetTerminalMap(0)->FindItem('I', 3)->GetIconName(), QByteArray("INPUT S"));
    EXPECT_EQ(design()->GetTerminalMap(0)->FindItem('I', 2)->GetIconName(), QByteArray("INPUT S"));
}

} // namespace

namespace {

std::atomic<std::uint64_t> g_Clock{7'000'000};

bool WaitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The dialogs of the parameter page answer at once: an on-delay of 0.5 s,
// and the condition follows its input.
struct QuickSettings : kal::wizard::CWizItemDialogs, CWizRuleEditing {
    bool mfb_EditItem(CWizBlockItem*, CWizCircuitMap*, QWidget*, WizItemDialogResult& result) override
    {
        result.values = {5, 0};
        return true;
    }
    bool mfb_EditRules(CWizBool* item, CWizCircuitMap*, QWidget*, bool& byLogic) override
    {
        byLogic = false;
        item->SetLogicalExp("4=0");
        return true;
    }
};

// The trial run of O01 behind a half-second on-delay driven by I01, on the
// simulator's clock of the test.
class WizardTrialPage : public WizardPages {
protected:
    void SetUp() override
    {
        WizardPages::SetUp();
        services.mp_ItemDialogs = &settings;
        services.mp_RuleEditing = &settings;
        DestroySim();
        SimEngine().mf_SetTickSource([] { return g_Clock.load(); });
        // The run's states come at the next poll: a short period keeps the
        // waits for them short.
        CWizMonitorWorker::msi_PollMs = 10;
    }
    void TearDown() override
    {
        WizardPages::TearDown();
        DestroySim();
        SimEngine().mf_SetTickSource(nullptr);
        CWizMonitorWorker::msi_PollMs = CWizMonitorWorker::kPollMs;
    }
    // Through the pages to the trial run, each function marked by the
    // arrow double-clicked on the parameter page.
    CSimulateSettingsPage* toTrialRun()
    {
        if (!toDelaysSetPage())
            return nullptr;
        clickTerminal(terminals(0), "I01");
        next();
        auto* setting = page<CSettingFunctionPage>();
        if (!setting)
            return nullptr;
        for (int guard = 0; setting->Target() && guard < 4; ++guard) {
            CWizCircuitNode* node = nullptr;
            if (!design()->GetCircuitMap()->FindNode(setting->Target(), node))
                return nullptr;
            QTest::mouseDClick(setting, Qt::LeftButton, {}, setting->Target()->GetItemRect(node->GetRect()).toQRect().center());
        }
        if (!nextOn())
            return nullptr;
        next();
        return page<CSimulateSettingsPage>();
    }
    int state(unsigned letter, unsigned number) { return design()->GetCircuitMap()->GetItemState(design()->FindItem(letter, number)); }
    void click(CSimulateSettingsPage* trial, unsigned letter, unsigned number)
    {
        CWizBlockItem* item = design()->FindItem(letter, number);
        CWizCircuitNode* node = nullptr;
        ASSERT_TRUE(design()->GetCircuitMap()->FindNode(item, node));
        QTest::mouseClick(trial, Qt::LeftButton, {}, item->GetItemRect(node->GetRect()).toQRect().center());
    }
    // No simulator client is left: the first slot can be had again.
    static void expectNoClient()
    {
        int slot = -1;
        ASSERT_EQ(SimOpen(slot), 1);
        EXPECT_EQ(slot, 0);
        SimClose(slot);
    }

    QuickSettings settings;
};

TEST_F(WizardTrialPage, EachVisitLoadsTheCircuitAgainAndCancelEndsTheRun)
{
    open();
    CSimulateSettingsPage* trial = toTrialRun();
    ASSERT_NE(trial, nullptr);
    ASSERT_TRUE(WaitFor([&] { return state('I', 1) == 4 && state('O', 1) == 4; })) << "the first poll";
    click(trial, 'I', 1);
    ASSERT_TRUE(WaitFor([&] { return state('I', 1) == 3; }));
    EXPECT_EQ(state('O', 1), 4) << "the delay runs";
    g_Clock += 600;
    ASSERT_TRUE(WaitFor([&] { return state('O', 1) == 3; }));

    // Back to the parameters and here again: the forced input is off.
    back();
    next();
    ASSERT_EQ(page<CSimulateSettingsPage>(), trial);
    EXPECT_TRUE(WaitFor([&] { return state('I', 1) == 4 && state('O', 1) == 4; }));

    QTest::mouseClick(wizard->Button(CZNTWizardSheet::kCancel), Qt::LeftButton);
    EXPECT_FALSE(wizard->isVisible());
    kal::wizard::ReleaseWizard(wizard);
    wizard = nullptr;
    expectNoClient();
}

// Opened, run and cancelled again and again: each run's worker and link go
// with its wizard.
TEST_F(WizardTrialPage, RepeatedRunsCancelledLeaveNothingBehind)
{
    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        open();
        CSimulateSettingsPage* trial = toTrialRun();
        ASSERT_NE(trial, nullptr);
        if (cycle % 4 == 0) {
            ASSERT_TRUE(WaitFor([&] { return state('I', 1) == 4; }));
            click(trial, 'I', 1);
        }
        QTest::mouseClick(wizard->Button(CZNTWizardSheet::kCancel), Qt::LeftButton);
        kal::wizard::ReleaseWizard(wizard);
        wizard = nullptr;
    }
    EXPECT_FALSE(fbd().IsModified());
    expectNoClient();
}

} // namespace
