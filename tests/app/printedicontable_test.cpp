// The order of the printed icon-information table: slot signals, numbered
// blocks, special signals, and on the second series the blocks of the
// display manager's screens last, each screen before its displays.
#include "editor/editorshell.h"

#include "blocks/logic/gates.h"
#include "common/printedicons.h"
#include "model/dispmanagertable.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class PrintedIconTable : public EditorShell {
protected:
    QStringList printIconTable() { return kal::testfakes::PrintedIconTable(fbd(), home.filePath("p.pdf")); }
};

TEST_F(PrintedIconTable, OrderWithTheDisplayManagersBlocksLast)
{
    CZNTBlockItem* in = placeInSlot(20200, 'I', 1);
    ASSERT_FALSE(in->mfb_IsVacantSig());
    CZNTBlockItem* outSig = placeInSlot(20100, 'O', 1);
    ASSERT_FALSE(outSig->mfb_IsVacantSig());
    std::vector<CZNTBlockItem*> gates;
    for (int i = 0; i < 4; ++i)
        gates.push_back(addBlock<CZNTFuncAnd>({200, 150 + 80 * i}));
    CZNTBlockItem* n1 = placeFromPalette(20113, {300, 420});
    ASSERT_TRUE(n1);
    // Blocks 2 and 3 are a screen and its display in the table.
    ZNTDispManagerTable& t = fbd()->mf_GetDispManagerTable();
    t.mC_Rows.resize(ZNTDispManagerTable::kUsedRows);
    t.mC_Rows[0].mi_Used = 1;
    t.mC_Rows[0].mi_CDPNum = int(gates[1]->mfui_GetDeviceNo());
    t.mC_Rows[0].mC_Cells[0] = {1, int(gates[2]->mfui_GetDeviceNo()), 0};
    t.mi_RowCount = 1;
    const QString text = printIconTable().join(" ");
    auto at = [&text](const QString& name) { return text.indexOf(QRegularExpression("\\b" + name + "\\b")); };
    const QString b1 = QString("B%1").arg(gates[0]->mfui_GetDeviceNo(), 2, 10, QChar('0'));
    const QString b2 = QString("B%1").arg(gates[1]->mfui_GetDeviceNo(), 2, 10, QChar('0'));
    const QString b3 = QString("B%1").arg(gates[2]->mfui_GetDeviceNo(), 2, 10, QChar('0'));
    const QString b4 = QString("B%1").arg(gates[3]->mfui_GetDeviceNo(), 2, 10, QChar('0'));
    ASSERT_GE(at("I01"), 0) << text.toStdString();
    EXPECT_LT(at("I01"), at("O01")) << text.toStdString();
    EXPECT_LT(at("O01"), at(b1));
    EXPECT_LT(at(b1), at(b4));
    EXPECT_LT(at(b4), at("N01"));
    EXPECT_LT(at("N01"), at(b2));
    EXPECT_LT(at(b2), at(b3));
    // The screen's first display is listed once, with its screen.
    EXPECT_EQ(text.count(QRegularExpression("\\b" + b3 + "\\b")), 1);
}

} // namespace
