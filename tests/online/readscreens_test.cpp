// A program read from a controller that has LCD screens: the control
// displays take their keys and targets, the display blocks their home
// screens, and the display manager's table of the read-out is rebuilt.
#include "onlinefixture.h"

#include "blocks/display/display.h"
#include "common/testservices.h"
#include "forge/midobjects.h"
#include "app/midreaders.h"
#include "kinds/typecodes.h"
#include "model/controldisplay.h"
#include "model/dispmanager.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "online/plcreader.h"
#include "platform/codepage.h"

#include <memory>
#include <vector>

namespace {

class ReadScreens : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        program = CZNTProgramFile::mfC_NewProgram();
        ASSERT_TRUE(program);
        reader.mp_Doc = program.mp_Fbd.get();
    }
    void TearDown() override
    {
        reader.mfr_GetMidBlocks().RemoveAll();
        program.mf_Close();
        OnlineTest::TearDown();
    }
    // A control display record: keys and targets, whether it is the first
    // screen, and its display list (number, copy flag).
    void addScreen(int number, std::array<int, 4> keys, std::array<int, 4> targets, bool first,
                   std::vector<std::pair<int, int>> displays)
    {
        auto record = std::make_unique<CMidFuncControlDisplay>(
            number, unsigned(number), *kal::forge::FindMidKind(TypeCode::Mid(TypeCode::ControlDisplay)));
        record->mv.keys = keys;
        record->mv.targets = targets;
        record->mv.firstScreen = first ? number : 0;
        record->mv.displayCount = int(displays.size());
        record->mv.displays = std::move(displays);
        reader.mfr_GetMidBlocks().SetAt(quint16(number), record.get());
        records.push_back(std::move(record));
    }
    CMidFuncDisplay& addDisplayItem(int number)
    {
        auto record = std::make_unique<CMidFuncDisplay>(number, unsigned(number) + 1000);
        CMidFuncDisplay& added = *record;
        reader.mfr_GetMidBlocks().SetAt(quint16(number), record.get());
        records.push_back(std::move(record));
        return added;
    }

    CZNTProgram program;
    CZNTPLCReader reader;
    std::vector<std::unique_ptr<CMidBlockItem>> records;
};

TEST_F(ReadScreens, ScreensTheirDisplaysAndTheReadOutTableComeBack)
{
    // Screen 2 starts; it shows display 4 (its own) and display 5 (screen
    // 3's) and leads to screen 3 with "Down". Screen 3 shows display 5.
    addScreen(3, {166, 166, 166, 166}, {0, 0, 0, 0}, false, {{5, 0}, {0, 0}});
    addScreen(2, {155, 150, 166, 166}, {3, 0, 0, 0}, true, {{4, 0}, {5, 1}, {0, 0}});
    addDisplayItem(4);
    addDisplayItem(5);
    TestServices reading{program.mp_Fbd.get()};
    kal::app::MidSourceReader sourceReader; // the decoded values, as the program reads them
    sourceReader.mf_Serve(reading.services);
    ScriptedCodeSize codeSize;
    reading.services.mp_CodeSize = &codeSize;
    reader.mfi_BuildDocument();

    CFBDDoc& doc = *program.mp_Fbd;
    auto* start = dynamic_cast<CZNTControlDisplay*>(doc.mfpC_GetBlockItem(2));
    auto* other = dynamic_cast<CZNTControlDisplay*>(doc.mfpC_GetBlockItem(3));
    ASSERT_TRUE(start && other);
    EXPECT_EQ(start->mfi_GetWndId(), CFBDDoc::kDispManagerWndId);
    EXPECT_EQ(start->mfC_GetArrow(1), kal::platform::toCp1251(QString::fromUtf8("Вниз")));
    EXPECT_EQ(start->mfC_GetCDP(1), QByteArray("(B03)"));
    EXPECT_EQ(start->mfC_GetArrow(2), QByteArray("OK"));
    EXPECT_EQ(start->mfC_GetCDP(2), QByteArray("(B00)")); // no target, still screen 0
    EXPECT_EQ(start->mfi_GetCDPCombo(2, 2), 0);
    EXPECT_EQ(start->mb_TableSource, 0);
    EXPECT_EQ(doc.mfr_ProgramData().mb_ReadOutTableInUse, 1);

    for (auto [number, home] : {std::pair{4, 2u}, std::pair{5, 3u}}) {
        auto* d = dynamic_cast<CZNTFuncDisplay*>(doc.mfpC_GetBlockItem(number));
        ASSERT_TRUE(d) << number;
        EXPECT_TRUE(d->mfb_IsDisplayItem());
        EXPECT_EQ(d->mfui_GetCDPNum(), home) << number;
    }

    const ZNTDispManagerTable& table = doc.mfr_ProgramData().mC_ReadOutTable;
    EXPECT_EQ(table.mC_Rows[0].mi_CDPNum, 2); // the first screen leads
    EXPECT_EQ(table.mC_Rows[1].mi_CDPNum, 3);
    EXPECT_EQ(table.mC_Rows[0].mC_Cells[0], (ZNTDispManagerCell{1, 4, 0}));
    EXPECT_EQ(table.mC_Rows[0].mC_Cells[1], (ZNTDispManagerCell{1, 5, 1}));
    EXPECT_EQ(table.mC_Rows[0].mC_Cells[2].mi_Used, 0);
    EXPECT_EQ(table.mC_Rows[1].mC_Cells[0], (ZNTDispManagerCell{1, 5, 0}));
    EXPECT_EQ(table.mC_Rows[2].mi_Used, 0);
    // The screens answer from the read-out table.
    EXPECT_EQ(start->mfi_GetFirstCDP(), 2);
    EXPECT_EQ(start->mfC_GetDPDeviceNumsPerCDPWithCopies(2), (std::vector<int>{4, 5}));
    EXPECT_EQ(start->mfC_GetDPFlagsPerCDP(2), (std::vector<int>{0, 1}));
    EXPECT_FALSE(doc.mf_GetDispManagerTable().mfb_IsEmpty());
}

// An analog input that only a screen's display shows has no signal record
// of its own: the read program gets it as an analog input in its slot, so
// the display stays bound to it.
TEST_F(ReadScreens, AnAnalogInputOnlyAScreenShowsComesBackInItsSlot)
{
    TestServices reading{program.mp_Fbd.get()};
    kal::app::MidSourceReader sourceReader; // the decoded values, as the program reads them
    sourceReader.mf_Serve(reading.services);
    ScriptedCodeSize codeSize;
    reading.services.mp_CodeSize = &codeSize;
    addScreen(2, {166, 166, 166, 166}, {0, 0, 0, 0}, true, {{4, 0}, {0, 0}});
    CMidFuncDisplay& shown = addDisplayItem(4);
    shown.mv.word = {'I', 3, 8};
    shown.mv.x = 1, shown.mv.y = 1;
    reader.mfi_BuildDocument();

    CFBDDoc& doc = *program.mp_Fbd;
    auto* display = dynamic_cast<CZNTFuncDisplay*>(doc.mfpC_GetBlockItem(4));
    ASSERT_TRUE(display && display->mfb_IsDisplayItem());
    EXPECT_EQ(display->mfi_GetConnectionType(), 2);
    CZNTBlockItem* input = doc.mfpC_GetBlockItem(10003);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->mfC_GetIconName(), QByteArray("ANALOG INPUT DC"));
    EXPECT_EQ(input->mfui_GetDeviceLetter(), unsigned('I'));
    EXPECT_EQ(input->mfui_GetDeviceNo(), 3u);
    EXPECT_EQ(input->mfi_GetWndId(), 0);
    const CZNTFbdIoRect* slot = doc.mfpC_GetFbdWnd(0)->mfpC_GetIoRect('I', 3);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->mfpC_GetItem(), input);
    // An input the screens do not show keeps its vacant signal.
    EXPECT_TRUE(doc.mfpC_GetBlockItem(10002)->mfb_IsVacantSig());
}

} // namespace
