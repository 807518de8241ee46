// A program moved from the second series to the first: the link memory,
// the station and every word value bound to a link point go, since the
// first series has no dedicated connection; blocks above 64 are renumbered.
#include "appstate/zntapp.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "fakes.h"

#include "model/fbddoc.h"
#include "model/fbdservices.h"
#include "model/fbdwnd.h"
#include "model/grid.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/virtualdevice.h"
#include "newprogramoftype.h"

#include <gtest/gtest.h>

namespace {

// Answers the document's requests without opening a window. Questions to the user are answered
// with a refusal, and the palette reloads, pane texts and memory queries are recorded for a test
// to look at.
class ScriptedFbdServices : public CZNTFbdDocServices {
public:
    bool mfb_ConnectPhoneLine() override { return true; }
    int mfi_WriteToPLC(CFBDDoc*) override { return 0; }
    int mfi_VerifyPLCData(CFBDDoc*) override { return 0; }
    int mfi_GetUsedMemoryRate(CFBDDoc*) override { ++rateAsked; return 10; }
    void mf_ShowUsedMemory(CFBDDoc*) override {}
    void mf_SetMemoryPaneText(const QString& text) override { pane << text; }
    bool mfb_AskPassword(int, unsigned&, int&) override { return false; }
    bool mfb_AskWireColors(unsigned&, unsigned&, unsigned&) override { return false; }
    void mf_RunWizard(CFBDDoc*) override {}
    void mf_ReloadUserFuncPalette(int series) override { palettes << series; }
    bool mfb_RefreshFunctionMenus() override { return true; }
    void mf_OpenSubFbdWnd(CFBDDoc*, CFBDWnd*) override {}
    QList<int> palettes;
    QStringList pane;
    int rateAsked = 0;
};

int ReadRegistry(const QString& name)
{
    // Starts at -1, which cannot be taken for a controller type such as 0 or 3.
    int value = -1;
    CZNTRegistry().mfb_ReadInt(name, &value);
    return value;
}

class ControllerTypeChange : public ::testing::Test {
protected:
    // Call this first in a test, since fbd() and put() rely on the program made here. It returns
    // void because the ASSERT macro can leave it early.
    void open(int type)
    {
        program = NewProgramOfType(type);
        ASSERT_TRUE(program.mp_Fbd && program.mp_Hmi);
        fbd().mf_SetTargetPLC(unsigned(type));
        main = fbd().mfpC_GetFBDWindow(0);
        fbd().mfr_Grid().mb_GridChecked = 0;
        program.mp_Hmi->mfr_Grid().mb_GridChecked = 0;
        // The services take pointers to both documents, so they are set up after the program
        // exists.
        services.emplace(std::initializer_list<CZNTDoc*>{program.mp_Fbd.get(), program.mp_Hmi.get()});
        services->services.mp_FbdDoc = &fbdServices;
        services->services.mp_CodeSize = &codeSize;
        // Done last, so that a modified flag found later comes from the change under test and not
        // from this preparation.
        fbd().SetModifiedFlag(false);
    }
    CFBDDoc& fbd() { return *program.mp_Fbd; }
    // Enters the block straight into the document's map under its id, skipping whatever placing by
    // hand would do, so numbers above 64 can be set up directly.
    CodedBlock* put(CZNTDoc& doc, unsigned code, int id, unsigned letter, unsigned number)
    {
        auto* b = new CodedBlock(code, id, &doc);
        b->mf_SetDeviceInfo(letter, number);
        b->mf_SetWndId(0);
        doc.mf_GetBlockItemsMap()->SetAt(quint16(id), b);
        return b;
    }

    StateGuard guard;
    FakeMessages messages;
    CZNTProgram program;
    CFBDWnd* main = nullptr;
    ScriptedFbdServices fbdServices;
    ScriptedCodeSize codeSize;
    // Declared last and so destroyed first, while the documents and fakes it points to still
    // exist.
    std::optional<TestServices> services;
};

TEST_F(ControllerTypeChange, MoveToTheFirstSeriesConvertsAndRenumbers)
{
    open(3);
    codeSize.size = [](CZNTDoc&) { ZNTCodeSize z; z.mi_Used = 100; z.mi_Blocks = 2; z.mi_Capacity = 5000; return z; };
    // Device, station, temperature scale and menu flags get values that differ from those expected
    // afterwards, so each reset is visible.
    fbd().mfpC_GetVirtualDevice()->mf_SetDevice(2);
    fbd().mfpC_GetVirtualDevice()->mf_SetStationNo(5);
    fbd().mi_TempScale = 1;
    fbd().mb_MenuRefresh = 0;
    fbd().mb_MenuPending = 1;
    CodedBlock* counter = put(fbd(), TypeCode::Counter, 69, 'B', 69);
    counter->mfC_GetParamInfo() = {_paramInfo{0, "N", 1, 3}};
    // The counter is entered as a word bound to the link. The change must clear both this map and
    // the link flag in the counter's parameter.
    fbd().mfpC_GetVirtualDevice()->mf_GetBoundWords().SetAt(69, counter);
    put(fbd(), TypeCode::And, 70, 'B', 70);
    put(*program.mp_Hmi, TypeCode::And, 70, 'B', 70);
    // Yes answers the first message, 32926, and OK the second, 13095.
    messages.answers = {kal::platform::IdYes, kal::platform::IdOk};
    EXPECT_TRUE(fbd().mf_ChangeTargetPLC(0));
    EXPECT_EQ(messages.shown, std::vector<unsigned>({32926, 13095}));
    EXPECT_EQ(messages.last.buttons, kal::platform::Message().buttons);
    EXPECT_EQ(fbd().mfui_GetTargetPLC(), 0);
    EXPECT_EQ(fbd().mfi_Series(), 0);
    // The type left behind, 3, is remembered in the registry.
    EXPECT_EQ(ReadRegistry("SecondLastOrlanControllerType"), 3);
    EXPECT_EQ(fbd().mfpC_GetVirtualDevice()->mui_GetDevice(), 0u);
    EXPECT_EQ(fbd().mfpC_GetVirtualDevice()->mui_GetStationNo(), 0);
    EXPECT_EQ(fbd().mi_TempScale, 0);
    EXPECT_EQ(counter->mfC_GetParamInfo()[0].mi_LinkFlag, 0);
    EXPECT_TRUE(fbd().mfpC_GetVirtualDevice()->mf_GetBoundWords().IsEmpty());
    // The two blocks are renumbered from 1 in their old order: 69 becomes 1 and 70 becomes 2. The
    // map key and the device number change together, and nothing stays under the old id.
    EXPECT_EQ(fbd().mfpC_GetBlockItem(70), nullptr);
    CZNTBlockItem* moved = fbd().mfpC_GetBlockItem(2);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->mfui_GetDeviceNo(), 2u);
    EXPECT_EQ(counter->mfui_GetDeviceNo(), 1u);
    EXPECT_EQ(fbdServices.palettes, QList<int>({0}));
    EXPECT_TRUE(fbd().IsModified());
    EXPECT_EQ(fbd().mb_MenuRefresh, 1);
    EXPECT_EQ(fbd().mb_MenuPending, 0);
}

} // namespace
