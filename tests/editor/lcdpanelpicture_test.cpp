// The LCD panel picture of the schematic: its frame and cells, the file form,
// and the key strip and screen navigation while a program runs.
#include "controlscreens.h"
#include "hmishell.h"

#include "appstate/commandids.h"
#include "common/savereopen.h"
#include "common/testservices.h"
#include "model/charcodeconv.h"
#include "model/onlineservices.h"
#include "model/sig.h"
#include "model/speclcdimg.h"

#include "platform/fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <thread>

namespace {

// Writes of key devices as the running program's link would make them.
class LcdKeyWrites : public CZNTOnlineServices {
public:
    int mfi_WriteOwnDevice(CZNTBlockItem* block, int value) override
    {
        unsigned letter = 0, number = 0;
        block->mf_GetDeviceInfo(letter, number);
        writes.push_back({letter, number, value});
        return 0;
    }
    bool mfb_MonitoringRealController() const override { return false; }
    struct Write {
        unsigned letter;
        unsigned number;
        int value;
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> writes;
};

class LcdPanelPicture : public HmiShell {
protected:
    void TearDown() override
    {
        theApp().mb_SimulationRunning = 0;
        theApp().mb_MonitoringRunning = 0;
        theApp().mi_SimLCDPage = 0;
        for (auto& b : theApp().mi_SimLCDBlocks)
            b = 0;
        HmiShell::TearDown();
    }
    CZNTSpecLCDImg* insertLcd()
    {
        command(cmd::InsertLcdImage);
        return hmi()->mfpC_GetSpecLCDImg();
    }
    void paint() { hport()->grab(); }
    QImage image() { return hport()->grab().toImage(); }
    QPoint pixelOf(QPoint doc) const { return hclient(doc); }
    // The screens: 5 (first) leads down to 7, right to 8, left to 9, by IN2
    // to 8; 7 owns display blocks 20 and 21, and 21 is also shown on 5 as a
    // copy; 8 lists nothing; 9 lists a block that does not exist.
    void screens()
    {
        AddScreen(fbd(), 5, "Вниз", "(B07) Sta");
        CZNTControlDisplay* five = static_cast<CZNTControlDisplay*>(fbd()->mfpC_GetBlockItem(5));
        five->mf_SetKeysAndTargets({cp("Вниз"), cp("Вправо"), cp("Влево"), cp("IN2")},
                                   {"(B07) Sta", "(B08)", "(B09)", "(B08)"});
        AddScreen(fbd(), 7, "Вверх", "(B05)");
        AddScreen(fbd(), 8, "Никакой", "");
        AddScreen(fbd(), 9, "Никакой", "");
        AddScreenText(fbd(), 20, 7, "A");
        AddScreenText(fbd(), 21, 7, "B");
        auto& rows = fbd()->mf_GetDispManagerTable().mC_Rows;
        rows[0].mC_Cells[0] = ZNTDispManagerCell{1, 21, 1};
        rows[3].mC_Cells[0] = ZNTDispManagerCell{1, 99, 0};
        fbd()->mf_GetDispManagerTable().mi_RowCount = 4;
        fbd()->mf_GetDispManagerTable().mf_SetEmpty(false);
    }
    // A click on the key strip at `x` from the LCD area's left, `dy` below
    // its bottom.
    void clickStrip(CZNTSpecLCDImg* lcd, int x, int dy = 10)
    {
        const DocRect s = lcd->mfC_GetSavedRect();
        hclick({s.left + x, s.bottom + dy});
    }
    static std::vector<int> simBlocks()
    {
        std::vector<int> out;
        for (auto& b : theApp().mi_SimLCDBlocks)
            out.push_back(b.load());
        return out;
    }
    static bool dark(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }
    // TRUE when the document rectangle holds a dark pixel.
    bool inkIn(const QImage& img, DocRect r) const
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QPoint p = hclient({x, y});
                if (img.rect().contains(p) && dark(img.pixel(p)))
                    return true;
            }
        return false;
    }
};

TEST_F(LcdPanelPicture, TheKeyStripNavigatesTheSimulatedScreens)
{
    screens();
    CZNTSpecLCDImg* lcd = insertLcd();
    ASSERT_TRUE(lcd);
    CZNTBlockItem* downKey = placeFromPalette(20224 + 5, {300, 200});
    LcdKeyWrites online;
    TestServices program({fbd(), hmi()});
    program.services.mp_Online = &online;
    lcd->mb_NavigationOff = 0;
    lcd->mi_StartCDP = 5;
    theApp().mb_SimulationRunning = 1;
    paint();
    EXPECT_EQ(lcd->mi_CurrentCDP, 5);
    EXPECT_GT(lcd->mi_StartLoaded, 0);
    EXPECT_EQ(theApp().mi_SimLCDPage, 5);
    EXPECT_EQ(simBlocks(), (std::vector<int>{21, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(lcd->mfb_ShowsKeyStrip());
    struct Case {
        const char* what;
        int x;
        int dy;
        int page;
    } cases[] = {
        {"down", 30, 10, 7},         {"right", 80, 10, 8},         {"left: listed blocks missing", 64, 10, 5},
        {"up: key not used", 13, 10, 5}, {"between up and down", 22, 10, 5}, {"above the strip", 30, 2, 5},
        {"below the strip", 30, 19, 5},  {"ESC not used", 120, 10, 5},    {"OK not used", 200, 10, 5},
    };
    for (const Case& c : cases) {
        lcd->mi_CurrentCDP = 5;
        theApp().mi_SimLCDPage = 5;
        clickStrip(lcd, c.x, c.dy);
        EXPECT_EQ(lcd->mi_CurrentCDP, c.page) << c.what;
        EXPECT_EQ(theApp().mi_SimLCDPage, c.page) << c.what;
    }
    ASSERT_TRUE(downKey);
    unsigned keyLetter = 0, keyNumber = 0;
    downKey->mf_GetDeviceInfo(keyLetter, keyNumber);
    EXPECT_EQ(keyLetter, unsigned('K'));
    EXPECT_EQ(keyNumber, 6u);
    const LcdKeyWrites::Write down{'K', 6, 1};
    EXPECT_EQ(std::count(online.writes.begin(), online.writes.end(), down), 1) << "one click on the down key";
    EXPECT_EQ(hmi()->mi_PendingLCDKey, 0) << "no pending key while simulating";
    // Pressing a panel key as a forced key signal does
    lcd->mi_CurrentCDP = 5;
    lcd->mf_PressKey(6);
    EXPECT_EQ(lcd->mi_CurrentCDP, 7);
    EXPECT_EQ(simBlocks(), std::vector<int>(10, 0)) << "screen 7 shows no copies";
    lcd->mf_PressKey(9);
    EXPECT_EQ(lcd->mi_CurrentCDP, 7);
    // navigation by inputs
    lcd->mi_CurrentCDP = 5;
    lcd->mf_GoToCDPByInput(2);
    EXPECT_EQ(lcd->mi_CurrentCDP, 8);
    theApp().mi_SimLCDPage = 0;
    lcd->mf_GoToCDPByInput(9);
    EXPECT_EQ(lcd->mi_CurrentCDP, 8);
    EXPECT_EQ(theApp().mi_SimLCDPage, 8) << "published again";
    // forced signals: an input and a key signal navigate, N04 switches
    lcd->mi_CurrentCDP = 5;
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'I', 2, 1);
    EXPECT_EQ(lcd->mi_CurrentCDP, 8);
    lcd->mi_CurrentCDP = 5;
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'K', 6, 1);
    EXPECT_EQ(lcd->mi_CurrentCDP, 7);
    lcd->mi_StartLoaded = 3;
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'N', 4, 0);
    EXPECT_EQ(lcd->mb_NavigationOff, 1);
    EXPECT_EQ(lcd->mi_StartLoaded, 0);
    lcd->mi_StartLoaded = 3;
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'N', 4, 1);
    EXPECT_EQ(lcd->mb_NavigationOff, 0);
    EXPECT_EQ(lcd->mi_StartLoaded, 0);
    // not simulating: a panel key does nothing
    theApp().mb_SimulationRunning = 0;
    lcd->mi_CurrentCDP = 5;
    lcd->mf_PressKey(6);
    EXPECT_EQ(lcd->mi_CurrentCDP, 5);
}

TEST_F(LcdPanelPicture, VisibleOnlyWhenPaintedInViewWhileRunning)
{
    CZNTSpecLCDImg* lcd = insertLcd();
    ASSERT_TRUE(lcd);
    hmi()->mf_EnlargeBaseRect(4000, 4000);
    hview()->mf_FitScrollToBase();
    paint();
    EXPECT_FALSE(lcd->mfb_IsVisible()) << "editing leaves the flag";
    theApp().mb_SimulationRunning = 1;
    paint();
    EXPECT_TRUE(lcd->mfb_IsVisible());
    hview()->horizontalScrollBar()->setValue(hview()->horizontalScrollBar()->maximum());
    hview()->verticalScrollBar()->setValue(hview()->verticalScrollBar()->maximum());
    paint();
    EXPECT_FALSE(lcd->mfb_IsVisible());
}

TEST_F(LcdPanelPicture, DuringMonitoringAKeyGoesToTheControllerAndIsPending)
{
    screens();
    CZNTSpecLCDImg* lcd = insertLcd();
    ASSERT_TRUE(lcd);
    LcdKeyWrites online;
    TestServices program({fbd(), hmi()});
    program.services.mp_Online = &online;
    lcd->mb_NavigationOff = 0;
    lcd->mi_StartCDP = 5;
    theApp().mb_MonitoringRunning = 1;
    theApp().mi_SimLCDPage = 44;
    paint();
    EXPECT_EQ(theApp().mi_SimLCDPage, 44) << "monitoring loads no start screen";
    ASSERT_TRUE(lcd->mfb_ShowsKeyStrip());
    clickStrip(lcd, 120); // ESC
    EXPECT_EQ(hmi()->mi_PendingLCDKey, 2);
    EXPECT_EQ(online.writes, (std::vector<LcdKeyWrites::Write>{{'K', 2, 1}}));
    EXPECT_EQ(lcd->mb_KeySent, 0) << "no key signal on the schematic";
    // with the key signal on the schematic, that one is pressed and written
    online.writes.clear();
    auto* esc = new CZNTSig(QPoint(300, 300), "ESC KEY", 'K', 2, 0, 0, hmi());
    esc->mf_SetId(500);
    ASSERT_TRUE(hmi()->mf_AddBlockItem(500, esc));
    const int released = esc->mfi_GetIconState();
    clickStrip(lcd, 120);
    EXPECT_EQ(online.writes, (std::vector<LcdKeyWrites::Write>{{'K', 2, 1}}));
    EXPECT_EQ(lcd->mb_KeySent, 1);
    EXPECT_NE(esc->mfi_GetIconState(), released);
}

TEST_F(LcdPanelPicture, TextFromTheControllerAndTheResetAfterMonitoring)
{
    CZNTSpecLCDImg* lcd = insertLcd();
    ASSERT_TRUE(lcd);
    QByteArray controller(72, ' ');
    for (int i = 0; i < 72; ++i)
        controller[i] = char(0x20 + (i * 5) % 0xDF);
    QByteArray expected = controller;
    ASSERT_TRUE(CZNTCharCodeConv().mfb_ConvRKCodeToWinCode(expected));
    lcd->mf_SetLCDText(controller);
    EXPECT_EQ(lcd->mfC_GetLCDText(), expected);
    // text handed in by another thread while the view paints
    std::atomic<bool> done{false};
    std::thread monitor([&] {
        for (int i = 0; i < 3000; ++i)
            lcd->mf_SetLCDText(QByteArray(1 + i % 72, char('A' + i % 26)));
        done = true;
    });
    while (!done)
        paint();
    monitor.join();
    EXPECT_EQ(lcd->mfC_GetLCDText().size(), 1 + 2999 % 72);
    // after monitoring: the LCD area alone, no text, start to be loaded again
    lcd->mi_StartLoaded = 4;
    lcd->mf_SetRect(DocRect(10, 10, 236, 116));
    hmi()->mf_ResetSpecLCDImg();
    EXPECT_EQ(lcd->mfC_GetRect(), lcd->mfC_GetSavedRect());
    EXPECT_TRUE(lcd->mfC_GetLCDText().isEmpty());
    EXPECT_EQ(lcd->mi_StartLoaded, 0);
}

} // namespace

// When the navigation goes off, the key strip leaves the picture with its
// drawing: the picture is the LCD area again and a click where a key stood
// presses nothing.
TEST_F(LcdPanelPicture, TheStripsPlaceIsNoKeyOnceTheStripIsGone)
{
    screens();
    CZNTSpecLCDImg* lcd = insertLcd();
    ASSERT_TRUE(lcd);
    LcdKeyWrites online;
    TestServices program({fbd(), hmi()});
    program.services.mp_Online = &online;
    lcd->mb_NavigationOff = 0;
    lcd->mi_StartCDP = 5;
    theApp().mb_SimulationRunning = 1;
    paint();
    ASSERT_TRUE(lcd->mfb_ShowsKeyStrip());
    CZNTSpecLCDImg::mf_OnSignalForced(fbd(), 'N', 4, 0);
    paint();
    EXPECT_FALSE(lcd->mfb_ShowsKeyStrip());
    EXPECT_EQ(lcd->mfC_GetRect(), lcd->mfC_GetSavedRect());
    lcd->mi_CurrentCDP = 5;
    clickStrip(lcd, 30); // the down key's place
    EXPECT_EQ(lcd->mi_CurrentCDP, 5);
    EXPECT_TRUE(online.writes.empty());
}
