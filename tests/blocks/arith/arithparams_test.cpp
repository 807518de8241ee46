// The parameter dialog of the arithmetic blocks refuses or keeps what the
// user did not mean to change: a write-protected controller, a constant
// out of range, a reference to a device that has gone.
#include "arithdialogtest.h"

#include "appstate/zntapp.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/register.h"
#include "blocks/arith/subtraction.h"
#include "blocks/arith/wordeditdialogs.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/logicclasses.h"
#include "common/fbdwiring.h"
#include "common/modaldialogs.h"
#include "common/scriptedmessages.h"
#include "common/testservices.h"
#include "common/userinput.h"
#include "model/fbddoc.h"
#include "model/register.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace arithparams_checks {

using kal::platform::MessageIcon;
using kal::testfakes::Control;
using kal::testfakes::Press;
using kal::testfakes::TypeOver;
using kal::testfakes::WhenDialog;

// Lets one loop put the same checks to all four blocks; a new kind needs a row in kArithInfos and
// a case in NewArith.
enum class ArithKind { Add, Sub, Mul, Div };

struct ArithInfo {
    ArithKind kind;
    // Serves only as the trace label that tells which block a failure belongs to.
    const char* icon;
};

const ArithInfo kArithInfos[] = {
    {ArithKind::Add, "ADDITION"},
    {ArithKind::Sub, "SUBTRACTION"},
    {ArithKind::Mul, "MULTIPLICATION"},
    {ArithKind::Div, "DIVISION"},
};

// Hands a heap block to the caller. Removing it from the document does not free it, so a test that
// takes it out also deletes it, as the loop below does.
CZNTArithBlock* NewArith(ArithKind kind, QPoint at, unsigned number, CZNTDoc* doc)
{
    switch (kind) {
    case ArithKind::Add: return new CZNTFuncAddition(at, number, doc);
    case ArithKind::Sub: return new CZNTFuncSubtraction(at, number, doc);
    case ArithKind::Mul: return new CZNTFuncMultiplication(at, number, doc);
    case ArithKind::Div: return new CZNTFuncDivision(at, number, doc);
    }
    // Reached only by a value outside the four kinds. With no default case the compiler can warn
    // when an enumerator is left out of the switch.
    return nullptr;
}

// Y, or Q and R for the division block.
std::vector<qint32> ArithResults(CZNTArithBlock* block)
{
    // Two entries for a division and one for the rest, so a comparison of before and after covers
    // the remainder too.
    if (auto* div = dynamic_cast<CZNTFuncDivision*>(block)) {
        qint32 q = 0, r = 0;
        div->mfi_GetResult(q, r);
        return {q, r};
    }
    // Unchecked cast: it holds because each kind NewArith makes, apart from the division, has a
    // single result.
    return {static_cast<CZNTSingleResultBlock*>(block)->mfi_GetResult()};
}

class ArithParams : public ArithDialogTest<CZNTWordEditDialogs> {
protected:
    CZNTArithBlock* arith(ArithKind kind, unsigned number)
    {
        // put makes the number the block's id as well; blocks are spread by 40 along x, so number
        // 10 stands at (400, 100).
        return put(NewArith(kind, QPoint(40 * int(number), 100), number, &doc), number);
    }
    CZNTFuncDelay* delay(unsigned number) { return put(new CZNTFuncDelay(QPoint(40 * int(number), 200), number, &doc), number); }
};

TEST_F(ArithParams, WriteProtectAndBadConstantsKeepTheDialogOpen)
{
    for (const ArithInfo& info : kArithInfos) {
        SCOPED_TRACE(info.icon);
        CZNTArithBlock* block = arith(info.kind, 4);
        const std::vector<qint32> before = ArithResults(block);
        // A copy, not the pointer, since the dialog could change the record behind it. B is
        // compared with its own start because that differs by kind: a new division shows 1, the
        // others 0.
        const _compareInput recordB = *block->mfs_GetInputB();
        block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 1;
        messages.clear();
        doubleClick(block, [&](QDialog* d) {
            TypeOver(*d, "IDC_8457", "9");
            Press(*d, "IDOK");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(messages.ids(), QList<unsigned>{13347});
            // The EXPECT above does not stop the script, and last() needs at least one message.
            if (!messages.shown().empty()) {
                EXPECT_EQ(messages.last().icon, MessageIcon::Error);
            }
            // Lifting the protection inside the same open dialog leaves the constant as the only
            // reason for the next refusal; -32769 is one below the range.
            block->mfpC_GetDocument()->mfr_ProgramData().mi_PLCWriteProtect = 0;
            messages.clear();
            TypeOver(*d, "IDC_8457", "-32769");
            Press(*d, "IDOK");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(messages.shown().size(), 1u);
            messages.clear();
            // A now holds the lowest value accepted, so the one message that follows is due to the
            // text in B.
            TypeOver(*d, "IDC_8457", "-32768");
            TypeOver(*d, "IDC_8454", "x");
            Press(*d, "IDOK");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(messages.shown().size(), 1u);
            // Leaves without OK, so nothing typed above may reach the block.
            d->reject();
        });
        EXPECT_EQ(block->mfi_GetValueA(), 0);
        EXPECT_EQ(*block->mfs_GetInputA(), (_compareInput{0, 0, 0}));
        EXPECT_EQ(*block->mfs_GetInputB(), recordB);
        EXPECT_EQ(ArithResults(block), before);
        // Removed before it is deleted so that the document keeps no pointer to a freed block, and
        // so that id 4 is free for the next turn.
        doc.mf_RemoveBlockItem(4);
        delete block;
    }
}

// A reference whose device the document no longer holds: the dialog lists
// the values of the source the wire leads to and keeps the chosen kind.
TEST_F(ArithParams, AStaleReferenceKeepsItsValueKind)
{
    CZNTFuncDelay* timer = delay(6);
    CZNTArithBlock* block = arith(ArithKind::Add, 10);
    kal::testfakes::AddWire(doc, timer, 1, block, 1);
    block->mf_WireConnected(1);
    *block->mfs_GetInputA() = {'B', 44, 10}; // a device the document does not hold
    // The record names B44 while the wire leads to timer 6: the label must follow the wire and
    // show B06, while the combo must follow the record's kind 10, which is OffDelay.
    doubleClick(block, [](QDialog* d) {
        auto* combo = Control<QComboBox>(d, "IDC_8455");
        // A failed ASSERT leaves only this lambda, not the test: OK is then not pressed and the
        // checks after the double click still run.
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->currentText(), "OffDelay");
        EXPECT_EQ(Control<QLabel>(d, "IDC_1101")->text(), "B06");
        Press(*d, "IDOK");
    });
    EXPECT_EQ(block->mfC_GetValueName(1), "OffDelay");
    // OK must not replace the kind with the first one in the list.
    EXPECT_EQ(block->mfs_GetInputA()->mi_Value, 10);
}

} // namespace arithparams_checks
