// The display manager's part of a second-series program's record: its
// control displays, then its table of screens and cells.
#include "editorshell.h"

#include "common/recordbytes.h"
#include "model/controldisplay.h"

#include <QtEndian>

namespace {

class DispManagerRecord : public EditorShell {
protected:
    // One control display (screen 1) on the display manager's layer.
    CZNTControlDisplay* addControlDisplay()
    {
        auto* cd = new CZNTControlDisplay(QPoint(0, 0), 1, fbd());
        const int id = fbd()->mfi_CreateBlockItemsId(cd->mfui_GetDeviceLetter(), cd->mfui_GetDeviceNo());
        cd->mf_SetId(id);
        cd->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        EXPECT_TRUE(fbd()->mf_AddBlockItem(id, cd));
        return cd;
    }
    // Where the display-manager items start: after the settings of
    // fields 1..19 (three strings among them).
    int itemsOffset() const
    {
        const CFBDDoc& d = *fbd();
        return 4 + 6 + 2 + 4 + 1 + int(d.mC_ModemInitStr.size()) + 1 + int(d.mC_GSMInitStr.size()) + 4 + 4 + 1 + 1
            + int(d.mC_PinCode.size()) + 7 * 4 + 2 + 4;
    }
    static std::vector<qint32> dwords(const QByteArray& bytes, int offset, int count)
    {
        std::vector<qint32> out;
        for (int i = 0; i < count && offset + 4 * i + 4 <= bytes.size(); ++i)
            out.push_back(qFromLittleEndian<qint32>(bytes.constData() + offset + 4 * i));
        return out;
    }
    static ZNTDispManagerRow dmrRow(int cdp, int display)
    {
        ZNTDispManagerRow row;
        row.mi_Used = 1;
        row.mi_CDPNum = cdp;
        row.mC_Cells[0] = {1, display, 1};
        row.mC_Cells[10] = {1, display + 4, 0};
        return row;
    }
};

} // namespace

TEST_F(DispManagerRecord, ControlDisplaysThenTheTableOfTheirScreens)
{
    kal::test::FileVersion v350(350);
    CZNTControlDisplay* cd = addControlDisplay();
    ZNTDispManagerTable& table = fbd()->mf_GetDispManagerTable();
    table.mi_RowCount = 3; // the control displays present decide
    for (int i = 0; i < ZNTDispManagerTable::kSettings; ++i)
        table.mC_Settings[size_t(i)] = 101 + i;
    table.mC_Rows.resize(ZNTDispManagerTable::kMaxRows);
    table.mC_Rows[0] = dmrRow(1, 5);
    table.mC_Rows[1] = dmrRow(2, 6);

    const QByteArray bytes = kal::test::store(*fbd());
    const int items = itemsOffset();
    ASSERT_GT(bytes.size(), items + 4);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + items), 1u);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + items + 2), quint16(cd->mfi_GetId()));
    // The table follows the control display's record.
    QByteArray head = kal::test::words({1});
    for (int i = 0; i < 12; ++i)
        head += kal::test::words({101 + i});
    const int tableAt = int(bytes.indexOf(head, items + 4 + 16));
    ASSERT_GT(tableAt, items + 4);
    EXPECT_TRUE(bytes.mid(items + 4, tableAt - items - 4).contains("CZNTControlDisplay"));
    std::vector<qint32> expected{1};
    for (int i = 0; i < 12; ++i)
        expected.push_back(101 + i);
    expected.insert(expected.end(), {1, 1});
    for (int cell = 0; cell < 11; ++cell) {
        const ZNTDispManagerCell& c = table.mC_Rows[0].mC_Cells[size_t(cell)];
        expected.insert(expected.end(), {c.mi_Used, c.mi_DisplayNo, c.mi_CopyFlag});
    }
    EXPECT_EQ(dwords(bytes, tableAt, int(expected.size())), expected);
    EXPECT_EQ(table.mi_RowCount, 1);

    // Control displays the display manager made and the program has not
    // taken yet: their rows come from the manager's working copy.
    ZNTDispManagerTable working = table;
    working.mC_Rows[0] = dmrRow(1, 8);
    fbd()->mfr_ProgramData().mC_ReadOutTable = working;
    fbd()->mfr_ProgramData().mb_ReadOutTableInUse = 1;
    const QByteArray pending = kal::test::store(*fbd());
    fbd()->mfr_ProgramData().mb_ReadOutTableInUse = 0;
    const QByteArray taken = kal::test::store(*fbd());
    const int rowAt = tableAt + 4 * 13;
    EXPECT_EQ(dwords(pending, rowAt + 8, 3), (std::vector<qint32>{1, 8, 1}));
    EXPECT_EQ(dwords(taken, rowAt + 8, 3), (std::vector<qint32>{1, 5, 1}));
}
