// The block dialogs reached as a person reaches them: a block placed from
// its palette onto the main sheet of the real window, double-clicked, its
// dialog filled in and confirmed, and the program saved and read again.
#include "common/scripteddialogs.h"
#include "common/savereopen.h"
#include "common/userinput.h"
#include "editorshell.h"

#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/subtraction.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/setreset.h"
#include "model/fbdbaserect.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using kal::testfakes::PressOk;
using kal::testfakes::TypeInto;

// Drives block dialogs through the real window and compares what the block holds afterwards with
// what was entered. A test places a block, stores a handler in run.always that fills the dialog
// and presses OK, and only then double-clicks, because the handler must be in place when the
// dialog appears. The opened list then tells which dialog came up, and messages tells whether the
// program complained.
class BlockDialogs : public EditorShell {
protected:
    // Places the palette's block and answers where it landed.
    CZNTBlockItem* place(int paletteId)
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        const int before = fbd()->mf_GetBlockItemsMap()->GetCount();
        // Each block on a place of its own, in rows across the sheet.
        const int slot = placed++;
        // Five columns 64 apart, rows 72 apart: slot 7 is column 2, row 1, so it lands at left +
        // 208, top + 132.
        CZNTBlockItem* block = placeFromPalette(paletteId, {base.left + 80 + (slot % 5) * 64, base.top + 60 + (slot / 5) * 72});
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value;
        // callers test the pointer themselves before using it.
        EXPECT_EQ(fbd()->mf_GetBlockItemsMap()->GetCount(), before + 1) << paletteId;
        return block;
    }

    kal::testfakes::ScriptedDialogs run;
    int placed = 0;
    const QStringList& opened = run.opened;
};

void Check(QDialog& d, int id)
{
    kal::testfakes::ClickControl(d, id);
}

} // namespace

TEST_F(BlockDialogs, EachBlockOpensItsDialogByDoubleClickAndKeepsTheEntries)
{
    // One row per block: fill makes the entry, read fetches it back from the block as a number, so
    // that one comparison serves every kind.
    struct Case {
        int paletteId;
        QString dialog;
        std::function<void(QDialog&)> fill;
        std::function<qint64(CZNTBlockItem*)> read;
        qint64 expected;
    };
    // The null pointer only carries the block's type and is never dereferenced. The cast is
    // unchecked, so the type named in a row must match its palette id.
    auto params = [](auto* typed, int index) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return [index](CZNTBlockItem* b) { return static_cast<T*>(b)->mf_GetParams().values[size_t(index)]; };
    };
    const Case cases[] = {
        {20302, "IDD_2083", [](QDialog& d) { TypeInto(d, 8457, "25"); }, params((CZNTFuncDelay*)nullptr, 0), 25},
        {20303, "IDD_1422", [](QDialog& d) { TypeInto(d, 1096, "40"); }, params((CZNTFuncOneShot*)nullptr, 0), 40},
        {20308, "IDD_1423", [](QDialog& d) { TypeInto(d, 1076, "6"); }, params((CZNTFuncFlicker*)nullptr, 1), 6},
        {20306, "IDD_2017", [](QDialog& d) { TypeInto(d, 1074, "12"); }, params((CZNTFuncCounter*)nullptr, 0), 12},
        {20304, "IDD_2022", [](QDialog& d) { Check(d, 8108); }, params((CZNTFuncPulse*)nullptr, 0), 2},
        {20315, "IDD_2081", [](QDialog& d) { TypeInto(d, 8010, "3"); }, params((CZNTFuncRetTimer*)nullptr, 0), 3},
        {20301, "IDD_2006", [](QDialog& d) { Check(d, 8027); }, params((CZNTFuncSetReset*)nullptr, 0), 0},
        {20325, "IDD_2063", [](QDialog& d) { TypeInto(d, 8484, "3"); }, params((CZNTFuncRandomOneShot*)nullptr, 1), 3},
        {20326, "IDD_2061", [](QDialog& d) { TypeInto(d, 1076, "9"); }, params((CZNTFuncDelayOneShot*)nullptr, 1), 9},
        {20327, "IDD_2049", [](QDialog& d) { TypeInto(d, 1069, "5"); }, params((CZNTFuncDelayAlt*)nullptr, 0), 5},
        {20323, "IDD_2080", [](QDialog& d) { d.findChild<QLineEdit*>("IDC_8025")->setText("stage"); },
         [](CZNTBlockItem* b) { return qint64(b->mfC_GetComment() == "stage"); }, 1},
        {20305, "IDD_2020", [](QDialog& d) { Check(d, 8454); }, [](CZNTBlockItem* b) { return qint64(b->mfi_GetRetainOption()); }, 1},
        {20318, "IDD_1421", [](QDialog& d) { TypeInto(d, 8454, "-300"); },
         [](CZNTBlockItem* b) { return qint64(static_cast<CZNTFuncAddition*>(b)->mfi_GetResult()); }, -300},
        {20319, "IDD_2077", [](QDialog& d) { TypeInto(d, 8457, "9"); },
         [](CZNTBlockItem* b) { return qint64(static_cast<CZNTFuncSubtraction*>(b)->mfi_GetResult()); }, 9},
        {20320, "IDD_2078",
         [](QDialog& d) {
             // 300 * 300 = 90000 does not fit a signed 16-bit value; the expected result is the
             // limit 32767, not the wrapped 24464.
             TypeInto(d, 8457, "300");
             TypeInto(d, 8454, "300");
         },
         [](CZNTBlockItem* b) { return qint64(static_cast<CZNTFuncMultiplication*>(b)->mfi_GetResult()); }, 32767},
        {20321, "IDD_2079",
         [](QDialog& d) {
             TypeInto(d, 8457, "7");
             TypeInto(d, 8454, "-2");
         },
         [](CZNTBlockItem* b) {
             // Packs both results into one number: 7 / -2 gives quotient -3 and remainder 1, hence
             // -3 * 10 + 1 = -29. Rounding down instead would give -4 and -1, hence -41.
             qint32 q = 0, r = 0;
             static_cast<CZNTFuncDivision*>(b)->mfi_GetResult(q, r);
             return qint64(q * 10 + r);
         },
         -29},
        {20322, "IDD_2082",
         [](QDialog& d) {
             TypeInto(d, 1100, "100");
             for (int id : {1058, 1071, 1059})
                 QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(id)), Qt::LeftButton);
         },
         [](CZNTBlockItem* b) { return qint64(static_cast<CZNTFuncCalculation*>(b)->mfi_GetResult()); }, 100},
    };
    for (const Case& c : cases) {
        CZNTBlockItem* block = place(c.paletteId);
        ASSERT_TRUE(block) << c.paletteId;
        // Replaced in each round before the double-click, so a dialog is filled by its own row's
        // entries.
        run.always = [&c](QDialog& d) {
            c.fill(d);
            PressOk(d);
        };
        doubleClick(block);
        // value() yields an empty string when nothing has opened yet. Later, a dialog that fails
        // to open leaves the previous row's name last, which differs because no two rows share a
        // dialog.
        ASSERT_EQ(opened.value(opened.size() - 1), c.dialog) << c.paletteId;
        EXPECT_EQ(c.read(block), c.expected) << c.dialog.toStdString();
    }
    // Checked once after the loop, so a message raised by any of the rows fails the test.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(BlockDialogs, AnUnwiredBooleanBlockSaysWhyNothingOpens)
{
    CZNTBlockItem* block = place(20300);
    ASSERT_TRUE(block);
    doubleClick(block);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(shownIds(), std::vector<unsigned>{13049});
}

TEST_F(BlockDialogs, TheEnteredDelaysAreSavedWithTheProgram)
{
    CZNTBlockItem* block = place(20302);
    ASSERT_TRUE(block);
    // Taken before saving, because the block pointer must not be used once the program is closed;
    // the number finds the block again after reopening.
    const unsigned number = block->mfui_GetDeviceNo();
    run.always = [](QDialog& d) {
        TypeInto(d, 8461, "300");
        Check(d, 8463);
        PressOk(d);
    };
    doubleClick(block);
    const QString path = home.path() + "/delay.kal";
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    // Gives null both when the number is missing and when another kind of block came back under
    // it.
    auto* read = dynamic_cast<CZNTFuncDelay*>(fbd()->mfpC_GetBlockItem('B', number));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mfui_GetOffDelay(), 300u);
    EXPECT_EQ(read->mfui_GetTimeUnit(), 1u);
}
