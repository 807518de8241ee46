// The formula editor keeps the expression it shows and refuses what it
// cannot store: tokens go where the user points and nowhere in the head,
// OK refuses a write-protected controller, an invalid or oversized formula
// and a formula that converts to no code, and while the program runs only
// the values change.
#include "arithdialogtest.h"

#include "appstate/zntapp.h"
#include "blocks/arith/calcdialog.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/register.h"
#include "blocks/arith/wordeditdialogs.h"
#include "blocks/logic/logicclasses.h"
#include "blocks/logic/tokenrow.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "model/fbddoc.h"
#include "model/register.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace formulaparams_checks {

using kal::platform::MessageIcon;
using kal::testfakes::Control;
using kal::testfakes::Press;
using kal::testfakes::ScriptedMessages;
using kal::testfakes::WhenDialog;
using kal::testfakes::TypeOver;
using kal::testfakes::WhenDialogs;

// Works the formula block's dialog the way a user does, with button presses, clicks and keys, and
// checks what reaches the block. A test places a block, double-clicks it and passes a callback
// that acts on the open dialog; once the dialog has closed, the block is compared with what was
// expected. Messages, the code size and the write to the controller are scripted, so each refusal
// can be provoked on demand. The token row begins with three fixed items, the block icon, "Y" and
// "=", so character k of the expression, counted from 0, is item k + 3.
class ScriptedFormulaEdit : public CZNTWordEditDialogs {
public:
    // Takes its copies during the call, so they show what the editor had already put into the
    // block when the write began. A later restore of the block does not alter them. The cast
    // relies on these tests passing nothing but calculation blocks.
    bool mfb_ChangeParamInCntr(CZNTBlockItem* block) override
    {
        ++changes;
        auto* calc = static_cast<CZNTFuncCalculation*>(block);
        sentResult = calc->mfi_GetResult();
        sentOverflow = calc->mfb_GetOverFlow();
        sentThirdA = calc->mfs_GetInputA()->mi_Value;
        return accept;
    }
    // The answer given to the editor: true lets the write succeed, false makes it fail, after
    // which the editor has to undo what it changed.
    bool accept = true;
    // Counts refused writes too.
    int changes = 0;
    qint32 sentResult = 0;
    int sentOverflow = 0;
    qint32 sentThirdA = 0;
};

class FormulaParams : public ArithDialogTest<ScriptedFormulaEdit> {
protected:
    void SetUp() override
    {
        // The base has to be set up first; after that the code size service is pointed at this
        // fixture's own script. It is held by address, which is why codeSize is a member and not a
        // local of SetUp.
        ArithDialogTest::SetUp();
        services.services.mp_CodeSize = &codeSize;
    }

    CZNTFuncCalculation* calc(unsigned number)
    {
        auto* block = put(new CZNTFuncCalculation(QPoint(40 * int(number), 100), number, &doc), number);
        // Pins are created only if the block has none yet, so a block that already has them does
        // not get a second set.
        if (block->mfi_GetNoOfPins() == 0)
            block->mf_CreatePins();
        return block;
    }
    // Presses the insert buttons of the tokens in `tokens`.
    static void tokens(QDialog* d, const char* text)
    {
        for (const char* c = text; *c; ++c) {
            // The text may hold only the eleven characters listed in the switch, since for
            // anything else no button name is set. Each press inserts behind the token before it,
            // so "A+B" arrives in reading order.
            const char* name = nullptr;
            switch (*c) {
            case 'A': name = "IDC_1058"; break;
            case 'B': name = "IDC_1059"; break;
            case 'C': name = "IDC_1062"; break;
            case 'D': name = "IDC_1063"; break;
            case '(': name = "IDC_1066"; break;
            case ')': name = "IDC_1067"; break;
            case '*': name = "IDC_8456"; break;
            case '/': name = "IDC_1069"; break;
            case '%': name = "IDC_1070"; break;
            case '+': name = "IDC_1071"; break;
            case '-': name = "IDC_1072"; break;
            }
            Press(*d, name);
        }
    }
    static kal::logic::CZNTTokenRow* row(QDialog* d) { return Control<kal::logic::CZNTTokenRow>(d, "IDC_8476"); }
    // The index counts the three head items as well: in "A+B", item 3 is "A" and item 5 is "B".
    // With Ctrl as modifier the click adds an item to the selection or takes it out again.
    static void clickItem(QDialog* d, int index, Qt::KeyboardModifiers mods = {})
    {
        auto* r = row(d);
        QTest::mouseClick(r->viewport(), Qt::LeftButton, mods, r->visualItemRect(r->item(index)).center());
    }
    // Gives the text without its "Y=". The dialog must be the formula editor, because the result
    // of the cast is used unchecked.
    static QByteArray expression(QDialog* d) { return qobject_cast<CZNTFuncCalculationDlg*>(d)->mfC_GetExpression(); }

    ScriptedCodeSize codeSize;
};

TEST_F(FormulaParams, TokensGoAfterTheFocusAndNeverIntoTheHead)
{
    CZNTFuncCalculation* block = calc(5);
    doubleClick(block, [&](QDialog* d) {
        tokens(d, "A+B");
        EXPECT_EQ(expression(d), QByteArray("A+B"));
        // Items 0, 1 and 2 all lead to the same insertion point, directly behind "=". Each of the
        // next three rounds therefore puts its token in front of the whole expression, whichever
        // head item was clicked.
        clickItem(d, 0); // the block icon: at the start
        tokens(d, "C");
        EXPECT_EQ(expression(d), QByteArray("CA+B"));
        clickItem(d, 1); // Y
        tokens(d, "D");
        EXPECT_EQ(expression(d), QByteArray("DCA+B"));
        clickItem(d, 2); // =
        tokens(d, "(");
        EXPECT_EQ(expression(d), QByteArray("(DCA+B"));
        clickItem(d, row(d)->count() - 1); // the last token: at the end
        tokens(d, ")");
        EXPECT_EQ(expression(d), QByteArray("(DCA+B)"));
        // Three head items plus the seven characters of "(DCA+B)".
        EXPECT_EQ(row(d)->count(), 10);

        // Delete: the chosen tokens and their characters go; the head stays.
        clickItem(d, 4);
        // Items 4 and 5 are "D" and "C", so both leave in one step and 3 + 5 = 8 items remain. The
        // Delete key then takes item 3, the opening parenthesis.
        clickItem(d, 5, Qt::ControlModifier);
        EXPECT_TRUE(Control<QWidget>(d, "IDC_1099")->isEnabled());
        Press(*d, "IDC_1099");
        EXPECT_EQ(expression(d), QByteArray("(A+B)"));
        EXPECT_EQ(row(d)->count(), 8);
        clickItem(d, 3);
        QTest::keyClick(row(d), Qt::Key_Delete);
        EXPECT_EQ(expression(d), QByteArray("A+B)"));
        clickItem(d, 1);
        EXPECT_FALSE(Control<QWidget>(d, "IDC_1099")->isEnabled());
        // With "Y" chosen the button is disabled, and pressing it must leave all 7 items in place.
        Press(*d, "IDC_1099");
        EXPECT_EQ(row(d)->count(), 7);
        d->reject();
    });
    // Rejecting the dialog discards the edits: the block's formula is still empty.
    EXPECT_EQ(block->mfs_GetFormula(), QByteArray());
}

TEST_F(FormulaParams, AClickThatLeavesNoTokenChosenChoosesTheEqualsSign)
{
    CZNTFuncCalculation* block = calc(5);
    doubleClick(block, [&](QDialog* d) {
        tokens(d, "A+B");
        auto* r = row(d);
        // Beside the last token: nothing is chosen there, so the "=" is.
        const QRect last = r->visualItemRect(r->item(r->count() - 1));
        // The click lands 60 pixels to the right of the last token. "C" then goes to the front,
        // not behind "B", which shows that the focus did not stay at the end.
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, QPoint(last.right() + 60, last.center().y()));
        tokens(d, "C");
        EXPECT_EQ(expression(d), QByteArray("CA+B"));
        // The chosen token taken back by Ctrl: the same.
        clickItem(d, r->count() - 1);
        clickItem(d, r->count() - 1, Qt::ControlModifier);
        tokens(d, "D");
        EXPECT_EQ(expression(d), QByteArray("DCA+B"));
        // A band drawn over tokens chooses them, wherever the focus was.
        clickItem(d, 3);
        // The band starts in the empty space right of the last token and ends just below the
        // middle of the one before it, held inside the viewport. The end point must lie on no
        // item, so that the selection can come only from the area the band covers.
        const QRect end = r->visualItemRect(r->item(r->count() - 1));
        const QPoint from(end.right() + 60, end.center().y());
        const QRect before = r->visualItemRect(r->item(r->count() - 2));
        const QPoint to(before.center().x(), std::min(before.bottom() + 6, r->viewport()->height() - 2));
        ASSERT_EQ(r->itemAt(to), nullptr);
        QTest::mousePress(r->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(r->viewport(), to);
        QTest::mouseRelease(r->viewport(), Qt::LeftButton, {}, to);
        std::vector<int> chosen;
        for (int i = 0; i < r->count(); ++i)
            if (r->item(i)->isSelected())
                chosen.push_back(i);
        // The row holds 3 + 5 = 8 items for "DCA+B", so items 6 and 7 are chosen, and item 3,
        // clicked before, no longer is.
        EXPECT_EQ(chosen, (std::vector<int>{r->count() - 2, r->count() - 1}));
        d->reject();
    });
}

TEST_F(FormulaParams, OkRefusals)
{
    CZNTFuncCalculation* block = calc(5);
    block->mf_SetFormula("Y=A");
    // One dialog stays open through all the refusals. Each cause is removed before the next is set
    // up, and the messages are cleared in between because the list accumulates.
    doubleClick(block, [&](QDialog* d) {
        EXPECT_EQ(expression(d), QByteArray("A"));
        EXPECT_EQ(row(d)->count(), 4);
        // The expression is already the invalid "A+" when write protection is tried. Only 13347
        // appears, so protection is checked before the formula.
        tokens(d, "+");
        block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
        Press(*d, "IDOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
        block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
        messages.clear();
        Press(*d, "IDOK"); // "A+" is no formula
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.ids(), QList<unsigned>{61528});
        // Reading the last message needs at least one in the list; without this test a missing
        // message would break the run instead of just failing the check above.
        if (!messages.shown().empty()) {
            EXPECT_EQ(messages.last().icon, MessageIcon::Error);
        }
        EXPECT_EQ(expression(d), QByteArray("A+"));
        messages.clear();
        tokens(d, "B");
        TypeOver(*d, "IDC_1100", "40000");
        Press(*d, "IDOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.shown().size(), 1u);
        // The formula "A+B" and the values are acceptable again, so the next refusal can come only
        // from the scripted code size.
        TypeOver(*d, "IDC_1100", "1");
        messages.clear();
        codeSize.size = [](CZNTDoc&) { return ZNTCodeSize{100, 99, 1, 0}; };
        Press(*d, "IDOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.ids(), QList<unsigned>{13325});
        codeSize.size = [](CZNTDoc&) { return ZNTCodeSize{}; };
        messages.clear();
        // Seven nested parentheses: the nesting message, then 61528.
        clickItem(d, 2);
        // With "=" clicked, the seven opening parentheses go in front of "A+B"; the closing ones
        // follow the last token.
        for (int i = 0; i < 7; ++i)
            tokens(d, "(");
        clickItem(d, row(d)->count() - 1);
        for (int i = 0; i < 7; ++i)
            tokens(d, ")");
        Press(*d, "IDOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.ids(), (QList<unsigned>{61527, 61528}));
        d->reject();
    });
    EXPECT_EQ(block->mfs_GetFormula(), QByteArray("Y=A"));
}

TEST_F(FormulaParams, OutsideEditModeOnlyTheValuesChange)
{
    CZNTFuncCalculation* block = calc(5);
    block->mf_SetFormula("Y=A+B");
    // The dialog is opened while the program is simulated, which locks the token buttons and
    // Delete but leaves the value fields, the comment and OK usable.
    runState.mf_SetSimulating(1);
    doubleClick(block, [&](QDialog* d) {
        for (const char* name : {"IDC_1058", "IDC_1059", "IDC_1062", "IDC_1063", "IDC_1066", "IDC_1067", "IDC_8456",
                                 "IDC_1069", "IDC_1070", "IDC_1071", "IDC_1072", "IDC_1099"})
            EXPECT_FALSE(Control<QWidget>(d, name)->isEnabled()) << name;
        for (const char* name : {"IDC_1100", "IDC_8025", "IDC_1074", "IDOK"})
            EXPECT_TRUE(Control<QWidget>(d, name)->isEnabled()) << name;
        clickItem(d, 3);
        // The key is a second way to delete besides the disabled button, so it has to be blocked
        // as well.
        QTest::keyClick(row(d), Qt::Key_Delete);
        EXPECT_EQ(expression(d), QByteArray("A+B"));
        TypeOver(*d, "IDC_1100", "5");
        TypeOver(*d, "IDC_1103", "6");
        Press(*d, "IDOK");
    });
    EXPECT_EQ(edit.changes, 1);
    // 5 + 6 = 11: the result was computed from the new values before the write was asked for.
    EXPECT_EQ(edit.sentResult, 11);
    EXPECT_EQ(edit.sentThirdA, 5);
    EXPECT_EQ(block->mfi_GetResult(), 11);
    EXPECT_EQ(block->mfs_GetFormula(), QByteArray("Y=A+B"));

    // Refused: the third words come back; the result and the flags are those
    // the block held when the write began, which the editor's OK computed
    // from the values it wrote into the block.
    edit.accept = false;
    doubleClick(block, [&](QDialog* d) {
        TypeOver(*d, "IDC_1100", "30000");
        TypeOver(*d, "IDC_1103", "30000");
        TypeOver(*d, "IDC_8025", "refused");
        Press(*d, "IDOK");
    });
    // 30000 + 30000 = 60000 sets the overflow flag, yet the result is kept as 60000. After the
    // refusal input A's third word is back at 5 and the typed comment is dropped, while the value
    // of input 1 stays at 30000.
    EXPECT_EQ(edit.sentOverflow, 1);
    EXPECT_EQ(block->mfs_GetInputA()->mi_Value, 5);
    EXPECT_EQ(block->mfi_GetValue(1), 30000);
    EXPECT_EQ(block->mfi_GetResult(), edit.sentResult);
    EXPECT_EQ(edit.sentResult, 60000);
    EXPECT_EQ(block->mfb_GetOverFlow(), 1);
    EXPECT_EQ(block->mfC_GetComment(), QByteArray());
}


// A ')' before its '(' balances the count but converts to no code: the
// editor refuses it as it refuses any formula it cannot compute.
TEST_F(FormulaParams, AClosingParenthesisBeforeItsOpeningIsRefused)
{
    CZNTFuncCalculation* block = calc(5);
    block->mf_SetFormula("Y=A+B");
    QStringList simulated;
    // Both dialogs get a handler in advance, because the button pressed inside the editor could
    // open the second one. That handler notes the text it finds, so an empty list afterwards
    // proves that the simulation never opened.
    WhenDialogs({{"IDD_2082",
                  [&](QDialog* d) {
                      // Items 3, 5 and 4 are "A", "B" and "+"; with all of them chosen, one press
                      // empties the expression and leaves the head.
                      clickItem(d, 3);
                      clickItem(d, 5, Qt::ControlModifier);
                      clickItem(d, 4, Qt::ControlModifier);
                      Press(*d, "IDC_1099");
                      ASSERT_EQ(expression(d), QByteArray());
                      tokens(d, "A)+(B");
                      Press(*d, "IDC_1074");
                      EXPECT_EQ(messages.ids(), QList<unsigned>{61528});
                      messages.clear();
                      Press(*d, "IDOK");
                      EXPECT_TRUE(d->isVisible());
                      EXPECT_EQ(messages.ids(), QList<unsigned>{61528});
                      d->reject();
                  }},
                 {"IDD_1441", [&](QDialog* s) {
                      simulated << Control<QWidget>(s, "IDC_8483")->property("text").toString();
                      s->reject();
                  }}});
    block->OnLButtonDblClk(0);
    EXPECT_TRUE(simulated.isEmpty());
    EXPECT_EQ(block->mfs_GetFormula(), QByteArray("Y=A+B"));
    // The static check gives the same verdict without a dialog: both texts have as many "(" as
    // ")", and only the order differs.
    EXPECT_EQ(CZNTFuncCalculation::mfC_FormulaIsValid("A)+(B"), 0);
    EXPECT_EQ(CZNTFuncCalculation::mfC_FormulaIsValid("(A)+(B)"), 1);
}

} // namespace formulaparams_checks
