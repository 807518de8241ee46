// The extended display dialog's preview of value displays: which cells the
// edited value's pattern takes, which it leaves to the composed screen, and
// what a bar redraw leaves behind. The real dialog, offscreen.
#include "blocks/display/display.h"
#include "blocks/display/displayextdlg.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/display/rtc.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/scripteddialogs.h"
#include "common/stateguard.h"
#include "common/testservices.h"
#include "dialogbuttons.h"
#include "displayprogram.h"

#include <QTest>
#include <optional>
#include <gtest/gtest.h>

namespace {

using namespace kal::testfakes;

const QColor kPreviewRed(255, 0, 0);
const QColor kPreviewBlue(0, 0, 255);
const QColor kPreviewCleared(0, 255, 0);

template <class Block>
Block* PutPreviewBlock(CFBDDoc& doc, Block* block, unsigned number)
{
    AddBlock(doc, block, number);
    if (block->mfi_GetNoOfPins() == 0)
        block->mf_CreatePins();
    return block;
}

CZNTFuncDisplay* PreviewDisplay(CFBDDoc& doc, unsigned number)
{
    return PutPreviewBlock(doc, new CZNTFuncDisplay(QPoint(300, 60 * int(number)), number, &doc), number);
}

// Wires the source's word output to the display's word input, as drawing the
// wire does.
void FeedPreviewDisplay(CFBDDoc& doc, CZNTBlockItem* source, CZNTFuncDisplay* display)
{
    AddWire(doc, source, PinOfType(source, 1), display, 1);
    display->mf_WireConnected(1);
}

struct PreviewCells {
    int red = 0, blue = 0;
};
// The characters of row `row` (0..3) from column `from` on, by their colour.
PreviewCells CountPreviewCells(const CZNTLcdGrid* grid, int row, int from)
{
    PreviewCells n;
    for (int c = from; c < 12; ++c) {
        const auto& cell = grid->mfC_Cell(row, c);
        if (cell.ch == u' ')
            continue;
        n.red += cell.fore == kPreviewRed;
        n.blue += cell.fore == kPreviewBlue;
    }
    return n;
}

class ValuePreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.reset();
        program = kal::test::NewDisplayProgram(1);
        services.emplace(std::initializer_list<CZNTDoc*>{program.mp_Fbd.get()});
        services->services.mp_CodeSize = &codeSize;
    }
    CFBDDoc& doc() { return *program.mp_Fbd; }
    static CZNTLcdGrid* grid(QDialog& d) { return d.findChild<CZNTLcdGrid*>(QStringLiteral("IDC_8488")); }

    StateGuard guard;
    CZNTProgram program;
    ScriptedCodeSize codeSize;
    std::optional<TestServices> services;
};

// The edited value's pattern is drawn red over the composed screen only when
// the value owns its wire and its bar length fits from its column; otherwise
// the composed (blue) pattern stays.
TEST_F(ValuePreview, EditedPatternIsRedOnlyWhenWiredAndItsBarLengthFits)
{
    struct Case {
        const char* name;
        unsigned x, lg;
        bool unwire;
        bool red;
    };
    const Case cases[] = {
        {"wired, fits", 3, 1, false, true},
        {"LG + X above 13, no bar graph", 10, 5, false, false},
        {"word-input wire gone", 3, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto* delay = PutPreviewBlock(doc(), new CZNTFuncDelay(QPoint(40, 40), 1, &doc()), 1);
        auto* display = PreviewDisplay(doc(), 2);
        FeedPreviewDisplay(doc(), delay, display);
        display->mfui_SetPositionX(c.x);
        display->mfui_SetPositionY(2);
        display->mfui_SetPositionLG(c.lg);
        ASSERT_FALSE(display->mfb_GetCheckOption2());
        if (c.unwire)
            display->mfpC_GetPinObj(1)->mf_SetPinConnect(-1);

        CZNTFuncDisplayExtDlg dlg(display);
        dlg.show();
        const PreviewCells cells = CountPreviewCells(grid(dlg), 1, int(c.x) - 1);
        EXPECT_GT(cells.red + cells.blue, 0) << "the pattern is on the screen";
        if (c.red)
            EXPECT_EQ(cells.blue, 0);
        else
            EXPECT_EQ(cells.red, 0);
    }
}

// A display fed by a time switch that has no rows shows nothing and keeps no
// set time as its text.
TEST_F(ValuePreview, TimeSwitchWithoutRowsShowsNothing)
{
    auto* rtc = PutPreviewBlock(doc(), new CZNTFuncRTC(QPoint(40, 40), 1, &doc()), 1);
    ASSERT_TRUE(rtc->mfpC_GetRowArray().empty());
    auto* display = PreviewDisplay(doc(), 2);
    FeedPreviewDisplay(doc(), rtc, display);
    display->mfui_SetPositionX(4);
    display->mfui_SetPositionY(2);

    CZNTFuncDisplayExtDlg dlg(display);
    dlg.show();
    EXPECT_EQ(grid(dlg)->mfC_Text().trimmed(), QString()) << grid(dlg)->mfC_Text().toStdString();
    PressTemplateButton(dlg, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(display->mfC_GetText().trimmed(), QByteArray());
}

// Moving a bar clears the whole screen to green, puts the other blocks back
// and paints the bar red at its new place.
TEST_F(ValuePreview, MovedBarRepaintsTheScreenFromCleared)
{
    auto* text = PreviewDisplay(doc(), 1);
    text->mfC_SetText("AB");
    text->mfui_SetPositionL(2);
    auto* delay = PutPreviewBlock(doc(), new CZNTFuncDelay(QPoint(40, 40), 3, &doc()), 3);
    auto* bar = PreviewDisplay(doc(), 2);
    FeedPreviewDisplay(doc(), delay, bar);
    bar->mfui_SetPositionX(3);
    bar->mfui_SetPositionY(2);
    bar->mfb_SetCheckOption2(true);
    bar->mfui_SetPositionLG(4);

    CZNTFuncDisplayExtDlg dlg(bar);
    dlg.show();
    ASSERT_EQ(dlg.mfC_GetGroupIds().size(), 2u);
    TypeInto(dlg, CZNTFuncDisplayExtDlg::IDC_X, QStringLiteral("2"));

    const CZNTLcdGrid* g = grid(dlg);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 12; ++c) {
            const bool inBar = r == 1 && c >= 1 && c <= 4;
            EXPECT_EQ(g->mfC_Cell(r, c).back, inBar ? kPreviewRed : kPreviewCleared) << r << "," << c;
        }
    EXPECT_EQ(g->mfC_Cell(0, 0).ch, u'A');
    EXPECT_EQ(g->mfC_Cell(0, 1).ch, u'B');
    EXPECT_EQ(g->mfC_Cell(0, 0).fore, kPreviewBlue);
}

// A display whose place lies off the screen is not drawn as the edited block.
TEST_F(ValuePreview, EditedTextOffTheScreenIsNotDrawn)
{
    const struct {
        unsigned x, y;
    } places[] = {{13, 1}, {1, 5}};
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        SetUp();
        auto* display = PreviewDisplay(doc(), 1);
        display->mfC_SetText("HELLO");
        display->mfui_SetPositionL(5);
        display->mfui_SetPositionX(p.x);
        display->mfui_SetPositionY(p.y);
        CZNTFuncDisplayExtDlg dlg(display);
        dlg.show();
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(CountPreviewCells(grid(dlg), r, 0).red, 0) << r;
    }
}

} // namespace
