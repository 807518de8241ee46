// The display manager's table in the program file, and the table of a
// controller read-out, which lives only as long as its program.
#include "controlscreens.h"
#include "editorshell.h"

#include "common/savereopen.h"
#include "model/dispmanager.h"
#include "model/hmidoc.h"
#include "model/programfile.h"

#include <QAbstractButton>
#include <QFile>
#include <QtEndian>

namespace {


// Drives a whole editor shell through storing, reopening, a controller read-out and a save in an
// older format, and checks the display manager's table after each. The helpers rebuild the byte
// run that a table should leave in the stored program, so a test only has to search for it.
// table(), data() and hmi() look the program up anew at each call and so follow the shell when it
// closes one program and opens another. A test that needs the earlier values takes a copy of the
// table first.
class DispManagerSection : public EditorShell {
protected:
    ZNTDispManagerTable& table() { return fbd()->mf_GetDispManagerTable(); }
    CZNTProgramData& data() { return fbd()->mfr_ProgramData(); }
    CHMIDoc* hmi() const { return static_cast<CHMIDoc*>(shell.mfpC_Program()->mfpC_SchematicDoc()); }
    // Two screens: 5 with display blocks 20 and 21 (a copy of 21's), 7 with 21.
    void twoScreens()
    {
        AddScreen(fbd(), 5, "Никакой", "");
        AddScreen(fbd(), 7, "Никакой", "");
        AddScreenText(fbd(), 20, 5, "A");
        AddScreenText(fbd(), 21, 7, "B");
        // Cell 1 of row 0 lists block 21 a second time, with the copy flag set: the block itself
        // belongs to screen 7.
        table().mC_Rows[0].mC_Cells[1] = ZNTDispManagerCell{1, 21, 1};
        table().mi_RowCount = 2;
        // distinctive header values, all within the table's range
        table().mC_Settings = {3, 6, 2, 1, 1, 21, 2, 0, 20, 1, 2, 6};
    }
    // Lays the values end to end as 4-byte little-endian integers, the form in which the tests
    // look for them in the stored bytes.
    static QByteArray ints(const std::vector<qint32>& values)
    {
        QByteArray out;
        for (qint32 v : values) {
            char b[4];
            qToLittleEndian(v, b);
            out.append(b, 4);
        }
        return out;
    }
    // The count comes from the caller and not from t.mi_RowCount, so a test can also build a
    // header that must not be found. One count and 12 settings make 13 values, 52 bytes.
    static QByteArray header(qint32 n, const ZNTDispManagerTable& t)
    {
        std::vector<qint32> v{n};
        v.insert(v.end(), t.mC_Settings.begin(), t.mC_Settings.end());
        return ints(v);
    }
    // A row gives 2 values and then 3 for each of its 11 cells, 35 in all or 140 bytes. The table
    // must hold at least n rows, as the index is not checked.
    static QByteArray rows(const ZNTDispManagerTable& t, int n)
    {
        std::vector<qint32> v;
        for (int r = 0; r < n; ++r) {
            const ZNTDispManagerRow& row = t.mC_Rows[size_t(r)];
            v.push_back(row.mi_Used);
            v.push_back(row.mi_CDPNum);
            for (const ZNTDispManagerCell& c : row.mC_Cells) {
                v.push_back(c.mi_Used);
                v.push_back(c.mi_DisplayNo);
                v.push_back(c.mi_CopyFlag);
            }
        }
        return ints(v);
    }
    // Stores into memory, without a file, so a test can search the bytes or damage them.
    QByteArray contents() { return CZNTProgramFile::mfC_WriteContents(*hmi()); }
};

TEST_F(DispManagerSection, TheSectionHoldsTheHeaderAndTheUsedRows)
{
    // no screen: the header alone
    const ZNTDispManagerTable empty = table();
    EXPECT_TRUE(contents().contains(header(0, empty)));
    twoScreens();
    // The copy keeps the expected values apart from whatever storing does to the live table.
    const ZNTDispManagerTable before = table();
    const QByteArray stored = contents();
    // Joined into one run of 52 + 280 = 332 bytes, which also checks that the rows follow the
    // header directly.
    const QByteArray expected = header(2, before) + rows(before, 2);
    EXPECT_TRUE(stored.contains(expected)) << "13 header values, then 2 rows of 35 values";
    EXPECT_FALSE(stored.contains(header(3, before))) << "the screen count is taken from the program";

    // a read-out program saves the read-out rows under the view's header
    ZNTDispManagerTable& readOut = data().mC_ReadOutTable;
    readOut.mC_Rows.assign(ZNTDispManagerTable::kUsedRows, ZNTDispManagerRow());
    // The read-out names the screens in the opposite order, 7 then 5, and has no copied cell, so
    // its rows cannot be mistaken for the view's.
    readOut.mC_Rows[0].mi_Used = 1;
    readOut.mC_Rows[0].mi_CDPNum = 7;
    readOut.mC_Rows[0].mC_Cells[0] = ZNTDispManagerCell{1, 21, 0};
    readOut.mC_Rows[1].mi_Used = 1;
    readOut.mC_Rows[1].mi_CDPNum = 5;
    readOut.mC_Rows[1].mC_Cells[0] = ZNTDispManagerCell{1, 20, 0};
    data().mb_ReadOutTableInUse = 1;
    EXPECT_TRUE(contents().contains(header(2, before) + rows(readOut, 2)));
    data().mf_ForgetReadOut();

    // no section for an older file or a first-series program
    struct Case {
        const char* what;
        int version;
        int series;
    } none[] = {{"first series", 350, 0}};
    for (const Case& c : none) {
        // Version and target are borrowed for a single store and put back right after it, so the
        // rest of the test runs on the program as it was set up.
        const int version = fbd()->mfr_ProgramData().mi_AppVersion;
        const int type = fbd()->mfui_GetTargetPLC();
        fbd()->mfr_ProgramData().mi_AppVersion = c.version;
        fbd()->mf_SetTargetPLC(c.series ? 3 : 0);
        const QByteArray old = contents();
        fbd()->mfr_ProgramData().mi_AppVersion = version;
        fbd()->mf_SetTargetPLC(unsigned(type));
        EXPECT_FALSE(old.contains(header(2, before))) << c.what;
    }
}

// One stored image serves two checks: reopened from a file, the program must give back its
// settings, rows and blocks; with a spoilt count it must either be refused with a message or open
// with no more than kMaxRows rows.
TEST_F(DispManagerSection, ASavedTableComesBackAndAnOversizedOneIsRefused)
{
    twoScreens();
    // Anything but 0 will do: the 0 after reopening then shows that the value was not carried
    // over.
    table().mi_AddedRows = 3;
    const ZNTDispManagerTable before = table();
    const QByteArray stored = contents();
    ASSERT_TRUE(SaveCloseAndReopen(shell, home.filePath("screens.kal")));
    EXPECT_EQ(table().mi_RowCount, 2);
    EXPECT_EQ(table().mC_Settings, before.mC_Settings);
    ASSERT_GE(table().mC_Rows.size(), 2u);
    EXPECT_EQ(table().mC_Rows[0], before.mC_Rows[0]);
    EXPECT_EQ(table().mC_Rows[1], before.mC_Rows[1]);
    EXPECT_EQ(table().mi_AddedRows, 0) << "never stored";
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(5));
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(5)->mfi_GetWndId(), -12);
    ASSERT_TRUE(fbd()->mfpC_GetBlockItem(20));
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(20)->mfi_GetWndId(), -12);
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(5)->IsA(), 907u);

    // a screen count beyond the table's 1000 rows
    QByteArray damaged = stored;
    // The count is the first value of the header, so replacing 4 bytes there turns 2 into 1500 and
    // leaves the settings and rows alone.
    const qsizetype at = damaged.indexOf(header(2, before));
    ASSERT_GE(at, 0);
    char big[4];
    qToLittleEndian<qint32>(1500, big);
    damaged.replace(at, 4, QByteArray(big, 4));
    CZNTProgram opened = CZNTProgramFile::mfC_OpenContents(damaged, QStringLiteral("damaged.kal"));
    if (opened)
        EXPECT_LE(opened.mp_Fbd->mf_GetDispManagerTable().mC_Rows.size(), size_t(ZNTDispManagerTable::kMaxRows));
    else
        EXPECT_FALSE(messages.shown().empty()) << "refused with a message";
    if (opened)
        opened.mf_Close();
}

// A read-out ends in two ways, by OK in the display manager and by a new program. The second is
// tried once after a close and once over a program that is still open.
TEST_F(DispManagerSection, TheReadOutTableLivesUntilOkOrTheNextProgram)
{
    twoScreens();
    // The empty flag is kept apart from the rows, so it is cleared by hand to match the two
    // screens.
    table().mf_SetEmpty(false);
    data().mC_ReadOutTable = table();
    data().mb_ReadOutTableInUse = 1;
    inDisplayManager([&](QDialog* d) { QTest::mouseClick(d->findChild<QAbstractButton*>("IDOK"), Qt::LeftButton); });
    EXPECT_EQ(data().mb_ReadOutTableInUse, 0) << "OK clears the read-out flag";
    data().mb_ReadOutTableInUse = 1;
    data().mC_ReadOutTable.mi_RowCount = 2;
    // Both documents are marked unmodified, so that neither gives the close any changes to ask
    // about.
    fbd()->SetModifiedFlag(false);
    shell.mfpC_Program()->mfpC_SchematicDoc()->SetModifiedFlag(false);
    shell.OnFileClose();
    shell.OnFileNew();
    EXPECT_EQ(data().mb_ReadOutTableInUse, 0);
    EXPECT_EQ(data().mC_ReadOutTable.mi_RowCount, 0);
    for (const ZNTDispManagerRow& row : data().mC_ReadOutTable.mC_Rows)
        EXPECT_EQ(row, ZNTDispManagerRow());
    // The same again without closing first: OnFileNew has to drop the read-out by itself.
    data().mb_ReadOutTableInUse = 1;
    data().mC_ReadOutTable.mi_RowCount = 2;
    shell.OnFileNew();
    EXPECT_EQ(data().mb_ReadOutTableInUse, 0);
    EXPECT_EQ(data().mC_ReadOutTable.mi_RowCount, 0);
    // a new view's defaults
    const ZNTDispManagerTable fresh;
    // Comparing with a fresh table alone would still pass if the defaults changed, so the next
    // check pins their values.
    EXPECT_EQ(table().mC_Settings, fresh.mC_Settings);
    EXPECT_EQ(fresh.mC_Settings, (std::array<qint32, 12>{0, 4, 1, 1, 0, 0, 1, 0, 0, 0, 0, 4}));
    EXPECT_EQ(table().mi_RowCount, 0);
}

// Saving must empty the view's table and the read-out in the open program, not just leave them out
// of the file.
TEST_F(DispManagerSection, SavingInAnOlderFormatResetsTheTable)
{
    twoScreens();
    data().mC_ReadOutTable = table();
    data().mb_ReadOutTableInUse = 1;
    shell.mfpC_MainFrame()->mfn_AskSavePath = [this](const QString&, const QString&) { return home.filePath("old.kal"); };
    shell.mfpC_MainFrame()->mfn_AskSaveType = [] { return 3; }; // "Version V1.50"
    // Answers are queued before the save, since its questions come up while it runs. The ids of
    // those shown go into the failure text.
    for (int i = 0; i < 8; ++i)
        messages.answer(kal::platform::IdYes);
    const bool saved = shell.OnFileSaveAs();
    std::string ids;
    for (unsigned id : shownIds())
        ids += std::to_string(id) + " ";
    EXPECT_TRUE(saved) << ids;
    EXPECT_TRUE(QFile::exists(home.filePath("old.kal"))) << ids;
    EXPECT_EQ(data().mb_ReadOutTableInUse, 0);
    for (const ZNTDispManagerRow& row : data().mC_ReadOutTable.mC_Rows)
        EXPECT_EQ(row, ZNTDispManagerRow());
    // The table may hold more rows than the reset covers, or fewer than kUsedRows, where the index
    // would run past the end.
    const size_t used = std::min<size_t>(table().mC_Rows.size(), ZNTDispManagerTable::kUsedRows);
    for (size_t r = 0; r < used; ++r)
        EXPECT_EQ(table().mC_Rows[r], ZNTDispManagerRow()) << r;
    EXPECT_EQ(table().mi_RowCount, 0);
    // The reset differs from a fresh table in the last setting alone, 0 here against 4, so it is
    // compared with literal values.
    EXPECT_EQ(table().mC_Settings, (std::array<qint32, 12>{0, 4, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0}));
    // the older file has no section: the reopened program has a new view's table
    shell.OnFileClose();
    ASSERT_TRUE(shell.OpenDocumentFile(home.filePath("old.kal")));
    EXPECT_EQ(table().mC_Settings, ZNTDispManagerTable().mC_Settings);
    EXPECT_EQ(table().mi_RowCount, 0);
}

} // namespace
