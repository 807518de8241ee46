// What a display block of a screen can show: the candidates of each kind of
// connection, and the dialog that chooses one.
#include "editorshell.h"

#include "blocks/arith/singleresult.h"
#include "blocks/display/display.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/rettimer.h"
#include "common/fbdwiring.h"
#include "editor/displaysources.h"
#include "editor/setconnectiondlg.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using kal::editor::DisplaySourceRows;
using kal::testfakes::AddBlock;

namespace {

// The id is made from the letter and number, then set on the signal before it is registered under
// that same id, so the document's key and the item's own id agree.
CZNTSig* addInput(CFBDDoc& doc, unsigned number, const QByteArray& icon, int deviceType)
{
    auto* sig = new CZNTSig(QPoint(0, 0), icon, 'I', number, deviceType, 0, &doc);
    const int id = doc.mfi_CreateBlockItemsId('I', number);
    sig->mf_SetId(id);
    doc.mf_AddBlockItem(id, sig);
    return sig;
}

// Joins kind, label and comment with single spaces, in the order DisplaySourceRows gives them. A
// row with an empty comment therefore keeps a trailing space, as in "DELAY B4 ".
QStringList rowsOf(const CFBDDoc& doc, int type)
{
    QStringList out;
    for (const auto& row : DisplaySourceRows(&doc, type))
        out << row.kind + " " + row.label + " " + row.comment;
    return out;
}

} // namespace

// Blocks go in as 9, 4, 5, 6, 12 and inputs as 3, 1, 2, so the sorted lists expected below cannot
// come from insertion order.
TEST(DisplaySources, EachKindOfConnectionListsItsCandidatesByNumber)
{
    CFBDDoc doc;
    AddBlock(doc, new CZNTFuncRetTimer(QPoint(0, 0), 9, &doc), 9)->mf_SetCommentInfo("pump", 1, 1, 1);
    AddBlock(doc, new CZNTFuncDelay(QPoint(0, 0), 4, &doc), 4);
    AddBlock(doc, new CZNTFuncAnd(QPoint(0, 0), 5, &doc), 5);
    AddBlock(doc, new CZNTFuncRTC(QPoint(0, 0), 6, &doc), 6); // no rows: nothing to show
    // One default row is enough to make this block a candidate, while B6 above, without rows,
    // stays out.
    auto* withRows = AddBlock(doc, new CZNTFuncRTC(QPoint(0, 0), 12, &doc), 12);
    ZNTRtcRows rows;
    rows.push_back(std::make_unique<CZNTrtcRowInfo>());
    withRows->mf_SetRows(rows);
    // A display block of a screen never shows another.
    auto* item = new CZNTFuncDisplay(QPoint(0, 0), 2, &doc, 1);
    item->mf_SetId(50);
    ASSERT_TRUE(doc.mf_AddBlockItem(50, item));
    // I03 and I01 have device type 1 and are expected for connection type 2; I02 has device type 0
    // and must be missing from it.
    addInput(doc, 3, "METER", 1);
    addInput(doc, 1, "ANALOG INPUT PT100", 1);
    addInput(doc, 2, "BINARY INPUT AC", 0);

    struct Case {
        int type;
        QStringList rows;
    };
    for (const Case& c : {
             // Type 0 is the free display, so it has no candidates. The gate B5 must not appear
             // under type 1.
             Case{0, {}},
             Case{1, {"DELAY B4 ", "СЧЕТЧИК МОТОЧАСОВ B9 pump", "РЕЛЕ ВРЕМЕНИ B12 "}},
             Case{2, {"ANALOG INPUT PT100 I01 ", "АНАЛОГОВЫЙ ВХОД I03 "}},
         }) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(rowsOf(doc, c.type), c.rows);
    }
}

class SetConnection : public EditorShell {
protected:
    // A display block of screen 1 bound to `source` (0: unbound).
    CZNTFuncDisplay* screenDisplay(unsigned source)
    {
        auto* item = new CZNTFuncDisplay(QPoint(0, 0), 30, fbd(), 1);
        item->mf_SetId(30);
        // EXPECT, not ASSERT: a fatal gtest assertion needs a function that returns void, and this
        // one returns the item.
        EXPECT_TRUE(fbd()->mf_AddBlockItem(30, item));
        if (source) {
            item->mfi_SetConnectionType(1);
            item->mf_SetConDetailsofDP('B', int(source), 0, 1);
        }
        return item;
    }
    static QTreeWidget* list(QDialog* dlg) { return dlg->findChild<QTreeWidget*>("IDC_8534"); }
    static QPushButton* ok(QDialog* dlg) { return dlg->findChild<QPushButton*>("IDOK"); }
};

TEST_F(SetConnection, ABoundDisplayOpensOnItsSourceAndFreeClearsIt)
{
    // Two delays, with the display bound to the second, so that a dialog merely selecting its
    // first row would fail the check of the selected label.
    addBlock<CZNTFuncDelay>(QPoint(300, 200));
    CZNTFuncDelay* second = addBlock<CZNTFuncDelay>(QPoint(300, 300));
    CZNTFuncDisplay* item = screenDisplay(second->mfui_GetDeviceNo());
    ZNTDisplayConnection chosen;
    // The answers are set up before mfb_Run, which returns only once the dialog has been closed by
    // the OK click at the end.
    whenDialog([&](QDialog* dlg) {
        ASSERT_EQ(list(dlg)->topLevelItemCount(), 2);
        ASSERT_EQ(list(dlg)->selectedItems().size(), 1);
        EXPECT_EQ(list(dlg)->selectedItems().front()->text(1), QStringLiteral("B%1").arg(second->mfui_GetDeviceNo()));
        // No analog input in the program: nothing to choose, no OK.
        dlg->findChild<QRadioButton*>("IDC_8537")->click();
        EXPECT_EQ(list(dlg)->topLevelItemCount(), 0);
        EXPECT_FALSE(ok(dlg)->isEnabled());
        // The free choice needs no row: the list is disabled, yet OK comes back after the empty
        // analog list had disabled it.
        dlg->findChild<QRadioButton*>("IDC_8535")->click();
        EXPECT_FALSE(list(dlg)->isEnabled());
        EXPECT_TRUE(ok(dlg)->isEnabled());
        ok(dlg)->click();
    });
    ASSERT_TRUE(CZNTSetConnectionDlg::mfb_Run(item, nullptr, chosen));
    EXPECT_EQ(chosen.type, 0);
    EXPECT_EQ(chosen.letter, 0u);
    EXPECT_EQ(chosen.number, 0u);
}

TEST_F(SetConnection, AnUnboundDisplayTakesTheFirstCandidateWithItsValueKind)
{
    CZNTFuncDelay* first = addBlock<CZNTFuncDelay>(QPoint(300, 200));
    CZNTFuncDisplay* item = screenDisplay(0);
    ZNTDisplayConnection chosen;
    // No row is clicked here, so OK must take the candidate the dialog selects by itself once the
    // block list is chosen.
    whenDialog([&](QDialog* dlg) {
        dlg->findChild<QRadioButton*>("IDC_8536")->click();
        ok(dlg)->click();
    });
    ASSERT_TRUE(CZNTSetConnectionDlg::mfb_Run(item, nullptr, chosen));
    EXPECT_EQ(chosen.type, 1);
    EXPECT_EQ(chosen.letter, unsigned('B'));
    EXPECT_EQ(chosen.number, first->mfui_GetDeviceNo());
    // The expected value kind is asked of the delay itself, so the test holds whatever default
    // that block has.
    EXPECT_EQ(chosen.valueKind, CZNTComnInput::mfi_GetDefaultIVal(first));
}
