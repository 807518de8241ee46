// The wizard sheet, offscreen, with small pages of its own: moving between
// pages (declining pages skipped both ways, a page refusing to be left),
// the buttons and keys, captions and guidance, the size around a page, and
// the wizard dialog finishing into the diagram or ending on an abort.
#include "common/fbdwiring.h"
#include "common/scriptedmessages.h"
#include "wizardprogramtest.h"

#include "blocks/logic/gates.h"
#include "blocks/logic/logicclasses.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "platform/strings.h"
#include "wizard/apply/wizardapply.h"
#include "wizard/model/blockset.h"
#include "wizard/model/wizservices.h"
#include "wizard/ui/autowizarddlg.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/guidancewnd.h"
#include "wizard/ui/wizardentry.h"
#include "wizard/ui/wizardpage.h"
#include "wizard/ui/wizardsheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using kal::platform::LoadString;

// A page whose answers the tests set: mb_Declines makes it turn down being shown, mb_Refuses makes
// it hold on to the user, and onLeave lets a test act while it is being left. What it does not
// decide itself goes on to CZNTWizardPage, so the sheet under test deals with the ordinary page
// behaviour.
class TestPage : public CZNTWizardPage {
public:
    explicit TestPage(bool declines = false, int height = kPageHeight) : mb_Declines(declines), mi_Height(height) {}
    bool OnSetActive() override
    {
        // Counted before the answer, so mi_Shown is the number of times the page was asked,
        // declined requests included, and not the number of times it appeared.
        ++mi_Shown;
        return !mb_Declines && CZNTWizardPage::OnSetActive();
    }
    bool OnKillActive(bool forward) override
    {
        // Runs first, ahead of both the refusal and the base class, so a change that onLeave makes
        // to the design is in place when CZNTWizardPage::OnKillActive looks at the page. It also
        // runs when the page then refuses.
        if (onLeave)
            onLeave(forward);
        if (mb_Refuses)
            return false;
        return CZNTWizardPage::OnKillActive(forward);
    }
    bool mb_Declines;
    bool mb_Refuses = false;
    int mi_Shown = 0;
    std::function<void(bool)> onLeave;
    QLineEdit* edit = nullptr;

protected:
    bool CreateControls() override
    {
        // The only control this class adds itself. KeysMoveFinishAndCancel expects it to hold the
        // focus once the sheet is active.
        edit = new QLineEdit(this);
        edit->setGeometry(20, 60, 100, 20);
        // mi_Height is in dialog units, so it is converted to pixels through the page before
        // resizing. The width stays as it was.
        resize(width(), CWizDialogUnits(this).Y(mi_Height));
        return true;
    }

private:
    int mi_Height;
};

// A sheet with the wizard's numbered texts.
class NumberedSheet : public CZNTWizardSheet {
public:
    explicit NumberedSheet(CFBDDoc* doc) : CZNTWizardSheet(doc, nullptr)
    {
        // The title and guidance tests depend on these bases: page i takes title 32700 + i, while
        // guidance text and help topic move on by 128 a page. Page 1 thus has title 32701,
        // guidance text 29128 and topic 0x30180.
        mi_HelpContext = 0x30000;
        mi_SubContextBase = 0x30100;
        mi_TitleBase = 32700;
        mi_GuidanceBase = 29000;
    }
};

class WizardSheet : public WizardProgramTest {
protected:
    void SetUp() override
    {
        WizardProgramTest::SetUp();
        // The guidance flag is static and outlives any one sheet. It is cleared before and after
        // each test because GuidanceFollowsThePageAndTheWindow ends with it switched on, which
        // would open the guidance window in whichever test ran next.
        CZNTWizardSheet::SetGuidanceFlag(false);
    }
    void TearDown() override { CZNTWizardSheet::SetGuidanceFlag(false); }

    // Pages of which those listed decline.
    std::vector<TestPage*> fill(CZNTWizardSheet& sheet, std::vector<bool> declining)
    {
        // Plain pointers for looking at the pages after they have been handed to the sheet; the
        // index in this vector equals the page index in the sheet.
        std::vector<TestPage*> pages;
        for (bool d : declining) {
            pages.push_back(new TestPage(d));
            sheet.AddPage(pages.back());
        }
        return pages;
    }
    // A wizard dialog with the test's pages instead of the wizard's.
    CAutoWizardDlg* Wizard()
    {
        // The aborted state is kept outside the dialog, so an abort in one run would still be set
        // in the next unless it is cleared here. The caller adds the pages, runs DoModal and then
        // hands the dialog to ReleaseWizard.
        kal::wizard::ClearWizardAborted();
        auto* dialog = new CAutoWizardDlg(&fbd());
        kal::wizard::TrackRun(dialog);
        return dialog;
    }
    // isVisibleTo asks whether the button itself has been hidden within the sheet, so the answer
    // does not depend on the sheet being on screen.
    static bool shows(CZNTWizardSheet& sheet, int id) { return sheet.Button(id)->isVisibleTo(&sheet); }

    kal::testfakes::ScriptedMessages messages;
};

TEST_F(WizardSheet, NextAndBackSkipDecliningPagesBothWays)
{
    NumberedSheet sheet(&fbd());
    // Only page 1 declines. Next from page 0 therefore lands on 2, and Back from 2 lands on 0; the
    // move between 2 and 3 does not touch page 1.
    std::vector<TestPage*> pages = fill(sheet, {false, true, false, false});
    sheet.show();
    struct Step {
        int button;      // 0: none, the state after opening
        int index;       // the page shown after it
        bool back, next, finish;
    };
    const Step steps[] = {
        {0, 0, false, true, false},
        {CZNTWizardSheet::kNext, 2, true, true, false},
        {CZNTWizardSheet::kNext, 3, true, false, true},
        {CZNTWizardSheet::kBack, 2, true, true, false},
        {CZNTWizardSheet::kBack, 0, false, true, false},
    };
    for (const Step& s : steps) {
        // The first step clicks nothing, so the loop body checks the state right after opening
        // with the same expectations as the later ones.
        if (s.button)
            QTest::mouseClick(sheet.Button(s.button), Qt::LeftButton);
        SCOPED_TRACE(s.index);
        EXPECT_EQ(sheet.GetCurrentIndex(), s.index);
        EXPECT_TRUE(pages[size_t(s.index)]->isVisible());
        EXPECT_EQ(sheet.windowTitle(), LoadString(unsigned(32700 + s.index)));
        EXPECT_EQ(sheet.Button(CZNTWizardSheet::kBack)->isEnabled(), s.back);
        // Next and Finish take turns: exactly one of them is shown, and on the last page Next is
        // disabled as well as hidden.
        EXPECT_EQ(shows(sheet, CZNTWizardSheet::kNext), !s.finish);
        EXPECT_EQ(sheet.Button(CZNTWizardSheet::kNext)->isEnabled(), s.next);
        EXPECT_EQ(shows(sheet, CZNTWizardSheet::kFinish), s.finish);
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i]->isVisible(), int(i) == s.index) << "one page at a time";
    }
    // One request comes from Next on page 0 and one from Back on page 2. A sheet that asked pages
    // ahead of time, for instance to decide whether Next is enabled, would push this count above
    // 2.
    EXPECT_EQ(pages[1]->mi_Shown, 2) << "asked once each way";
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(WizardSheet, RefusingPageKeepsNextButNotFinishOrCancel)
{
    for (int button : {CZNTWizardSheet::kNext, CZNTWizardSheet::kFinish, CZNTWizardSheet::kCancel}) {
        NumberedSheet sheet(&fbd());
        std::vector<TestPage*> pages = fill(sheet, {false, false});
        sheet.show();
        // Finish is offered on the last page, so the Finish and Cancel cases first move from page
        // 0 to page 1. The Next case stays on page 0, where there is still a page to go to.
        if (button != CZNTWizardSheet::kNext)
            QTest::mouseClick(sheet.Button(CZNTWizardSheet::kNext), Qt::LeftButton);
        TestPage* page = pages[size_t(sheet.GetCurrentIndex())];
        // Set only after that move, and on the page now current, so the refusal affects just the
        // click being tested.
        page->mb_Refuses = true;
        QTest::mouseClick(sheet.Button(button), Qt::LeftButton);
        if (button == CZNTWizardSheet::kNext) {
            EXPECT_EQ(sheet.GetCurrentIndex(), 0);
            EXPECT_TRUE(sheet.isVisible());
        } else {
            EXPECT_FALSE(sheet.isVisible()) << button;
            // Both buttons close the sheet over the page's refusal and differ only in the result
            // they leave.
            EXPECT_EQ(sheet.result(), button == CZNTWizardSheet::kFinish ? QDialog::Accepted : QDialog::Rejected);
        }
    }
}

TEST_F(WizardSheet, NextFinishesWhenEveryLaterPageDeclines)
{
    NumberedSheet sheet(&fbd());
    fill(sheet, {false, false, true});
    sheet.show();
    QTest::mouseClick(sheet.Button(CZNTWizardSheet::kNext), Qt::LeftButton);
    // The first click reaches page 1. This one finds only page 2 ahead, which declines, so the
    // sheet closes with the same result as Finish instead of staying on page 1.
    QTest::mouseClick(sheet.Button(CZNTWizardSheet::kNext), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(WizardSheet, KeysMoveFinishAndCancel)
{
    using Key = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    // index is compared only when the sheet is expected to stay open; in the cases that close it
    // the value just notes the page reached. Three Enters on three pages go 0 to 1, 1 to 2, and
    // then accept.
    struct Case {
        std::vector<Key> keys;
        int index;
        int result; // -1: still open
    };
    const Key enter{Qt::Key_Return, Qt::NoModifier};
    const Case cases[] = {
        {{enter}, 1, -1},
        {{enter, enter, enter}, 2, QDialog::Accepted},
        {{{Qt::Key_Escape, Qt::NoModifier}}, 0, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        NumberedSheet sheet(&fbd());
        std::vector<TestPage*> pages = fill(sheet, {false, false, false});
        sheet.show();
        sheet.activateWindow();
        // Qt reports a focus widget only for an active window, so without this wait the focus
        // check below could see null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        EXPECT_EQ(QApplication::focusWidget(), pages[0]->edit) << "the page's first control has the focus";
        for (const Key& k : c.keys) {
            // Looked up again for every key, because a page change moves the focus and the edit of
            // the previous page is then hidden. With no focus widget the key goes to the sheet
            // itself.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &sheet;
            QTest::keyClick(target, k.first, k.second);
        }
        SCOPED_TRACE(int(&c - cases));
        if (c.result == -1) {
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_EQ(sheet.GetCurrentIndex(), c.index);
        } else {
            EXPECT_FALSE(sheet.isVisible());
            EXPECT_EQ(sheet.result(), c.result);
        }
    }
}

TEST_F(WizardSheet, NextAndBackHaveTheirMnemonics)
{
    NumberedSheet sheet(&fbd());
    // Qt derives the Alt shortcut from the letter after the ampersand, so changing the caption
    // would change the key too. The sheet need not be shown for this.
    EXPECT_EQ(sheet.Button(CZNTWizardSheet::kNext)->text(), QStringLiteral("&Next >"));
    EXPECT_EQ(sheet.Button(CZNTWizardSheet::kNext)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));
    EXPECT_EQ(sheet.Button(CZNTWizardSheet::kBack)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_B));
}

TEST_F(WizardSheet, GuidanceFollowsThePageAndTheWindow)
{
    NumberedSheet sheet(&fbd());
    std::vector<TestPage*> pages = fill(sheet, {false, false});
    sheet.show();
    // Finds the guidance label by its object name inside the given page, since each page has a
    // label of its own.
    auto text = [&](int i) { return pages[size_t(i)]->findChild<QLabel*>(QStringLiteral("53258"))->text(); };
    EXPECT_EQ(text(0), LoadString(29000));
    QTest::mouseClick(sheet.Button(CZNTWizardSheet::kNext), Qt::LeftButton);
    EXPECT_EQ(text(1), LoadString(29000 + 128));

    // The check box opens the window on the page's topic.
    QCheckBox* check = pages[1]->GuidanceCheck();
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_NE(sheet.GuidanceWindow(), nullptr);
    EXPECT_TRUE(sheet.GuidanceWindow()->isVisible());
    EXPECT_EQ(sheet.GuidanceWindow()->SubTopic(), 0x30100 + 128);
    EXPECT_TRUE(check->isChecked());

    // Closing the window by hand turns guidance off at once.
    sheet.GuidanceWindow()->close();
    // Lets events posted by the closing run before the check box and the flag are read.
    QApplication::processEvents();
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(CZNTWizardSheet::GuidanceFlag());

    // Switched on, it lasts into the next wizard of the program run.
    QTest::mouseClick(check, Qt::LeftButton);
    // Rejecting removes the window but leaves the static flag on. That flag is what makes the next
    // sheet open its own guidance window on show, at the topic of its page 0.
    sheet.reject();
    EXPECT_EQ(sheet.GuidanceWindow(), nullptr) << "the window goes with the wizard";
    NumberedSheet next(&fbd());
    std::vector<TestPage*> again = fill(next, {false});
    next.show();
    EXPECT_TRUE(again[0]->GuidanceCheck()->isChecked());
    ASSERT_NE(next.GuidanceWindow(), nullptr);
    EXPECT_EQ(next.GuidanceWindow()->SubTopic(), 0x30100);
}

TEST_F(WizardSheet, SheetFitsAroundItsPage)
{
    struct Case {
        int pageHeight; // dialog units
        int sheetHeight;
    };
    // A sheet needs 28 units more than its page and is at least 225 tall: 195 + 28 = 223 is raised
    // to 225, while 300 + 28 = 328 stands.
    for (Case c : {Case{100, 225}, Case{195, 225}, Case{300, 328}}) {
        NumberedSheet sheet(&fbd());
        sheet.AddPage(new TestPage(false, c.pageHeight));
        sheet.show();
        const CWizDialogUnits du(&sheet);
        EXPECT_NEAR(sheet.height(), du.Y(c.sheetHeight), du.Y(2)) << c.pageHeight;
        EXPECT_GE(sheet.width(), du.X(212));
        // Buttons stand in a row at the bottom right.
        const QRect cancel = sheet.Button(CZNTWizardSheet::kCancel)->geometry();
        const QRect next = sheet.Button(CZNTWizardSheet::kNext)->geometry();
        const QRect back = sheet.Button(CZNTWizardSheet::kBack)->geometry();
        // QRect::right() is the last pixel inside the rectangle. Back and Next may touch, or even
        // share one pixel column, while Next has to end before Cancel begins.
        EXPECT_LT(back.right(), next.left() + 1);
        EXPECT_LT(next.right(), cancel.left());
        EXPECT_NEAR(cancel.bottom(), sheet.height() - du.Y(7), du.Y(2) + 1) << "within the rounding to dialog units";
    }
}

// The page's right and bottom edges lie just past its last pixel; a page
// exactly 8 x k units tall ends k character heights down and the sheet's
// client area is then exactly 8 x k + 28 units tall.
TEST_F(WizardSheet, SheetSizeTakesThePageEdgesPastItsLastPixel)
{
    // The first height gives 192 + 28 = 220 and falls to the minimum of 225; the others give 296 +
    // 28 = 324 and 320 + 28 = 348.
    for (int pageHeight : {8 * 24, 8 * 37, 8 * 40}) {
        NumberedSheet sheet(&fbd());
        auto* page = new TestPage(false, pageHeight);
        sheet.AddPage(page);
        sheet.show();
        const CWizDialogUnits du(&sheet);
        // Four horizontal units make one character width and eight vertical units one character
        // height, so these are the base sizes in pixels. With a base height of 16, a page of 24
        // characters is 384 pixels and 384 * 8 / 16 = 192 units; measured to its last pixel, 383,
        // the division would give 191 and the sheet would come out a unit short.
        const int baseX = du.X(4), baseY = du.Y(8);
        const int right = page->width() * 4 / baseX, bottom = page->height() * 8 / baseY;
        ASSERT_EQ(bottom, pageHeight) << "the page's height is whole character heights";
        EXPECT_EQ(sheet.height(), du.Y(std::max(bottom + 28, 225))) << pageHeight;
        EXPECT_EQ(sheet.width(), du.X(std::max(right, 212))) << pageHeight;
    }
}

TEST_F(WizardSheet, NoDocumentNoWizard)
{
    NumberedSheet sheet(nullptr);
    fill(sheet, {false});
    // Without a document DoModal returns kAbort at once, with no click needed to end it, although
    // the sheet does have a page.
    EXPECT_EQ(sheet.DoModal(), CZNTWizardSheet::kAbort);
    EXPECT_FALSE(sheet.isVisible());
    kal::wizard::ReleaseWizard(nullptr);
}

// Finish writes the design into the diagram; an abort from the design model
// ends the wizard with one message and leaves the diagram alone.
TEST_F(WizardSheet, FinishAppliesAndAbortLeavesTheProgram)
{
    // The first page chooses O01 as the output and keeps it always on.
    auto run = [this](std::function<void()> onFirstLeave) {
        CAutoWizardDlg* dialog = Wizard();
        auto* page = new TestPage;
        page->onLeave = [onFirstLeave](bool) { onFirstLeave(); };
        dialog->AddPage(page);
        // DoModal blocks in its own event loop, so the click must be queued beforehand; the zero
        // timer fires once that loop runs. With the dialog as context, the timer's call is dropped
        // if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog] { dialog->Button(CZNTWizardSheet::kFinish)->click(); });
        const int result = dialog->DoModal();
        kal::wizard::ReleaseWizard(dialog);
        return result;
    };
    CWizBlockSet* design = nullptr;
    // Nothing is chosen on leaving, so Finish is accepted with an empty design and the document
    // must stay unmodified.
    int result = run([&] {});
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(fbd().IsModified()) << "nothing designed, nothing applied";

    // A design: O01 always on.
    {
        CAutoWizardDlg* dialog = Wizard();
        // The design set comes from this particular dialog and is fetched again for every new one;
        // the page's lambda copies the pointer.
        design = dialog->GetDesignSet();
        auto* page = new TestPage;
        page->onLeave = [design](bool) {
            design->SetOutputItem(design->FindItem('O', 1));
            design->SetAlwaysActive(0);
        };
        dialog->AddPage(page);
        QTimer::singleShot(0, dialog, [dialog] { dialog->Button(CZNTWizardSheet::kFinish)->click(); });
        EXPECT_EQ(dialog->DoModal(), QDialog::Accepted);
        kal::wizard::ReleaseWizard(dialog);
    }
    ASSERT_NE(fbd().mfpC_GetBlockItem('M', 1), nullptr);
    // 11001 is the block id of O01. Its input pin 0 must now be driven by the M01 block that
    // applying the design created.
    EXPECT_EQ(fbd().mfpC_GetBlockItem(11001)->mfpC_GetConnectBlk(0), fbd().mfpC_GetBlockItem('M', 1));

    // An output fed by an AND gate: the wizard cannot take it over.
    program = CZNTProgramFile::mfC_NewProgram(&services);
    auto* gate = new CZNTFuncAnd(QPoint(100, 100), 1, &fbd());
    // The id has to be set before the block is added, because the document files the block under
    // mfi_GetId().
    gate->mf_SetId(fbd().mfi_CreateBlockItemsId('B', 0));
    fbd().mf_AddBlockItem(gate->mfi_GetId(), gate);
    kal::testfakes::AddWire(fbd(), fbd().mfpC_GetBlockItem(10001), 0, gate, 0);
    kal::testfakes::AddWire(fbd(), gate, 4, fbd().mfpC_GetBlockItem(11001), 0);
    // Building the circuit may itself mark the document as modified. Clearing the flag and noting
    // the wire count makes the checks at the end show only what the wizard did.
    fbd().SetModifiedFlag(false);
    const int wires = fbd().mf_GetConnectItemsMap().GetCount();
    {
        CAutoWizardDlg* dialog = Wizard();
        design = dialog->GetDesignSet();
        auto* first = new TestPage;
        first->onLeave = [design](bool) { design->SetOutputItem(design->FindItem('O', 1)); };
        dialog->AddPage(first);
        // A second page keeps Next available on the first. It is never clicked: choosing O01 on
        // leaving the first page already ends DoModal with Rejected.
        dialog->AddPage(new TestPage);
        QTimer::singleShot(0, dialog, [dialog] { dialog->Button(CZNTWizardSheet::kNext)->click(); });
        EXPECT_EQ(dialog->DoModal(), QDialog::Rejected);
        kal::wizard::ReleaseWizard(dialog);
    }
    // Comparing the whole list also proves that no second message followed the first.
    EXPECT_EQ(messages.ids(), QList<unsigned>{24670});
    EXPECT_FALSE(fbd().IsModified());
    EXPECT_EQ(fbd().mf_GetConnectItemsMap().GetCount(), wires);
    EXPECT_EQ(fbd().mfpC_GetBlockItem(11001)->mfpC_GetConnectBlk(0), gate);
}

} // namespace
